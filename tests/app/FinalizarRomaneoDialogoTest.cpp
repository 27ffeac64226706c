// "--finalizar-romaneo=<lot>" with the launcher's hand-over, answered in the real
// login dialog as the operator answers it: the password typed, "Conectar"
// clicked. On a workstation without saved connections the first "Conectar" also
// registers the connection; what the operator typed is what the confirmation reads.
#include "EntornoInicio.h"
#include "app/FinalizarRomaneoLinea.h"
#include "data/GlobalesSesion.h"
#include "platform/ui/Dialogs.h"
#include "startup/DialogoAcceso.h"
#include "startup/widgets/InterfazInicio.h"
#include "startup/widgets/frmAcceso.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

const QString kEntrega = QStringLiteral("@Server=(local);@DbName=demo;@Usuario=admin;@Password=demo;@Caja=1;");

class FinalizarRomaneoDialogo : public EntornoInicio {
protected:
    // Each login dialog that shows gets the next password typed and "Conectar"
    // clicked; what its boxes and list held then is kept in the fixture, which
    // outlives the timer that writes it.
    struct Vista {
        QString usuario, lista;
    };
    const std::vector<Vista>& responder(const QStringList& claves)
    {
        m_vistas.clear();
        auto* reloj = new QTimer(qApp);
        QObject::connect(reloj, &QTimer::timeout, reloj, [&vistas = m_vistas, claves, reloj] {
            auto* d = qobject_cast<frmAcceso*>(QApplication::activeModalWidget());
            if (!d || !d->isVisible())
                return;
            vistas.push_back({d->TxtUserId->text(), d->lstBases->currentItem() ? d->lstBases->currentItem()->text() : QString()});
            // A dialog more than expected is cancelled.
            if (vistas.size() > size_t(claves.size())) {
                QTest::mouseClick(d->bcCancelar, Qt::LeftButton);
                return;
            }
            QTest::keyClicks(d->TxtUserPassword, claves[int(vistas.size()) - 1]);
            QTest::mouseClick(d->bcAceptar, Qt::LeftButton);
        });
        reloj->start(5);
        delete m_reloj;
        m_reloj = reloj;
        return m_vistas;
    }
    void basesGuardadas(const QByteArray& contenido)
    {
        QFile f(QDir(carpetaPrograma.path()).filePath("BASES.TXT"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenido);
    }
    QByteArray bases()
    {
        QFile f(QDir(carpetaPrograma.path()).filePath("BASES.TXT"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void TearDown() override
    {
        delete m_reloj;
        m_reloj = nullptr;
        EntornoInicio::TearDown();
    }
    QTimer* m_reloj = nullptr;
    std::vector<Vista> m_vistas;
};

TEST_F(FinalizarRomaneoDialogo, LaClaveCorrectaSeAceptaLaPrimeraVezConYSinConexionesGuardadas)
{
    const QString errada = QStringLiteral("La contrase\u00f1a no es correcta. Intente nuevamente.");
    const QString cerrada = QStringLiteral("Romaneo de la tropa 1004 finalizado");
    const struct {
        const char* caso;
        QByteArray guardadas; // BASES.TXT before the run; empty: none
        QStringList claves;   // typed in each dialog
        QStringList mensajes;
    } casos[] = {
        {"no saved connections: the first Conectar registers", {}, {"admin"}, {cerrada}},
        {"another connection saved first", "PLANTA / SRV01,planta,planta,x,srv01\r\n", {"admin"}, {cerrada}},
        {"no saved connections, a wrong password first", {}, {"demo", "admin"}, {errada, cerrada}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        TearDown();
        SetUp();
        QFile::remove(QDir(carpetaPrograma.path()).filePath("BASES.TXT"));
        if (!c.guardadas.isEmpty())
            basesGuardadas(c.guardadas);
        ModGlobal::InstalarDialogoAcceso(&ModGlobal::MostrarFrmAcceso);
        TestDialogs dialogos;
        for (const QString& m : c.mensajes)
            dialogos.expectMessage(ui::vbOK, m);
        const std::vector<Vista>& vistas = responder(c.claves);
        EXPECT_EQ(app::FinalizarRomaneoLinea(QStringLiteral("1004"), kEntrega), 0);
        EXPECT_TRUE(dialogos.allConsumed());
        EXPECT_EQ(vistas.size(), size_t(c.claves.size()));
        for (const Vista& v : vistas)
            EXPECT_EQ(v.usuario, QStringLiteral("admin")) << "the dialog asks for the handed-over user's password";
        EXPECT_EQ(gUsuarioActual, QStringLiteral("admin"));
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Control_Acceso WHERE ModoIngreso = 'ENTREGA CON CLAVE CONFIRMADA'")), 1);
        // The connection is saved by the first "Conectar" on a new workstation, once.
        if (c.guardadas.isEmpty())
            EXPECT_EQ(bases().count("DEMO / (LOCAL),demo,"), 1) << bases().toStdString();
        else
            EXPECT_EQ(bases(), c.guardadas);
    }
}

} // namespace
