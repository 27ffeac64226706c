// A statement that waits for another station's lock: the window keeps running and
// its status bar says so, then goes back to what it said; the operator's keys to
// it are refused, and a box shown meanwhile (the program's own) takes a click or
// a key and closes at its button.
#include "DemoDatabase.h"
#include "platform/ado/LockWait.h"
#include "platform/ui/qt/QtDialogs.h"
#include "startup/widgets/EsperaBaseDatos.h"
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>

namespace {

class EsperaBaseDatos : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(demo.isValid());
        campo = new QLineEdit(&ventana);
        auto* barra = new QStatusBar(&ventana);
        panel = new QLabel(QStringLiteral("Listo"), barra);
        panel->setObjectName(QStringLiteral("MENSAJE"));
        barra->addWidget(panel);
        auto* capa = new QVBoxLayout(&ventana);
        capa->addWidget(campo);
        capa->addWidget(barra);
        ventana.show();
        ventana.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));
        ModGlobal::InstalarAvisoEsperaBase();
        estacion = demo.open();
        otra = demo.open();
        otra.BeginTrans(); // another station holds the write lock
        otra.Execute(QStringLiteral("UPDATE V_MV_TROPA_CUARTEODESP SET KG = KG WHERE ID = 9"));
    }
    void TearDown() override { ado::installLockWaitNotice({}); }

    DemoDatabase demo;
    QWidget ventana;
    QLabel* panel = nullptr;
    QLineEdit* campo = nullptr;
    ado::Connection estacion;
    ado::Connection otra;
};

TEST_F(EsperaBaseDatos, LaVentanaSigueYLaBarraDiceQueEspera)
{
    QString durante;
    bool rechazada = false;
    QTimer::singleShot(400, [&] {
        durante = panel->text();
        // Nothing reaches the waiting connection from inside the wait.
        try {
            estacion.Execute(QStringLiteral("SELECT 1"));
        } catch (const RuntimeError&) {
            rechazada = true;
        }
        otra.CommitTrans();
    });
    estacion.Execute(QStringLiteral("UPDATE V_MV_TROPA_CUARTEODESP SET KG = 21.5 WHERE ID = 9"));
    EXPECT_EQ(durante, ModGlobal::kEsperandoBaseDatos) << "the timer ran during the wait";
    EXPECT_TRUE(rechazada);
    EXPECT_EQ(panel->text(), "Listo");
    ado::Recordset rs = estacion.Execute(QStringLiteral("SELECT KG FROM V_MV_TROPA_CUARTEODESP WHERE ID = 9"));
    EXPECT_DOUBLE_EQ(rs.Fields(0).Value().toDouble(), 21.5);
}

TEST_F(EsperaBaseDatos, AlVencerElTiempoDaElErrorDeBloqueoYLaBarraVuelve)
{
    estacion.setCommandTimeout(1);
    int avisos = 0;
    QTimer tic;
    QObject::connect(&tic, &QTimer::timeout, [&] { avisos += panel->text() == ModGlobal::kEsperandoBaseDatos; });
    tic.start(100);
    EXPECT_THROW(estacion.Execute(QStringLiteral("UPDATE V_MV_TROPA_CUARTEODESP SET KG = 1 WHERE ID = 9")), RuntimeError);
    ASSERT_EQ(estacion.Errors().Count(), 1);
    EXPECT_EQ(estacion.Errors()[0].NativeError(), 1222);
    EXPECT_GT(avisos, 3);
    EXPECT_EQ(panel->text(), "Listo");
    otra.RollbackTrans();
    ado::Recordset rs = estacion.Execute(QStringLiteral("SELECT KG FROM V_MV_TROPA_CUARTEODESP WHERE ID = 9"));
    EXPECT_NE(rs.Fields(0).Value().toDouble(), 1.0);
}

TEST_F(EsperaBaseDatos, UnaCajaQueAparecePorUnTimerDuranteLaEsperaSeCierraConUnClicOUnaTecla)
{
    ui::QtDialogs qt;
    ui::Dialogs* antes = ui::installDialogs(&qt);
    // The keys typed into the waiting window are an entry refused: the Enter that
    // follows them within a second is its last key, refused too, and the next one,
    // after a pause, closes the box. A click or Esc is no part of it. The keys carry their times,
    // as the window system sends them.
    quint64 ms = 1'000'000;
    const auto tecla = [&](QWidget* ventana, int codigo, const QString& texto) {
        for (QEvent::Type tipo : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent evento(tipo, codigo, Qt::NoModifier, texto);
            evento.setTimestamp(ms += 10);
            QApplication::sendEvent(ventana->windowHandle(), &evento);
        }
    };
    struct Caso {
        const char* nombre;
        std::function<void(QMessageBox&)> cerrar;
        int intentos;
    };
    const Caso casos[] = {
        {"click", [](QMessageBox& caja) { QTest::mouseClick(caja.buttons().front(), Qt::LeftButton); }, 1},
        // The operator reads the box before the next Enter: a box takes no key
        // typed on without a pause from those before it.
        {"Enter",
         [&](QMessageBox& caja) {
             tecla(&caja, Qt::Key_Return, QStringLiteral("\r"));
             ms += 60'000;
         },
         2},
        {"Esc", [](QMessageBox& caja) { QTest::keyClick(&caja, Qt::Key_Escape); }, 1},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        int intentos = 0;
        bool cerrada = false;
        QString tecleado = QStringLiteral("sin probar");
        // Once the statement waits, a timer shows a box; the operator types into
        // the waiting window, then closes the box.
        QTimer caja;
        caja.setSingleShot(true);
        QObject::connect(&caja, &QTimer::timeout, [&] {
            QTimer operador;
            QObject::connect(&operador, &QTimer::timeout, [&] {
                auto* abierta = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (!abierta)
                    return;
                if (intentos++ == 0) {
                    campo->setFocus();
                    tecla(&ventana, Qt::Key_9, QStringLiteral("9"));
                    tecla(&ventana, Qt::Key_9, QStringLiteral("9"));
                    tecleado = campo->text();
                }
                caso.cerrar(*abierta);
            });
            operador.start(10);
            ui::MsgBox(QStringLiteral("Aviso del timer"), ui::vbOKOnly);
            cerrada = true;
            otra.CommitTrans();
        });
        QTimer inicio;
        QObject::connect(&inicio, &QTimer::timeout, [&] {
            if (panel->text() == ModGlobal::kEsperandoBaseDatos && !caja.isActive() && !cerrada && intentos == 0) {
                inicio.stop();
                caja.start(0);
            }
        });
        inicio.start(5);
        estacion.Execute(QStringLiteral("UPDATE V_MV_TROPA_CUARTEODESP SET KG = 21.5 WHERE ID = 9"));
        EXPECT_TRUE(cerrada);
        EXPECT_EQ(intentos, caso.intentos) << "the box took more clicks or keys";
        EXPECT_EQ(tecleado, "") << "the waiting window took the operator's keys";
        EXPECT_EQ(panel->text(), "Listo");
        otra.BeginTrans();
        otra.Execute(QStringLiteral("UPDATE V_MV_TROPA_CUARTEODESP SET KG = KG WHERE ID = 9"));
    }
    otra.RollbackTrans();
    ui::installDialogs(antes);
}

} // namespace
