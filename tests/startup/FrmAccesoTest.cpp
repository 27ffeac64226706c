// The login dialog driven offscreen: saved connections, hints, keys, registering,
// and its picture for a look.
#include "CierreModal.h"
#include "EntornoInicio.h"
#include "TestPaths.h"
#include "startup/AccesoDirecto.h"
#include "startup/CadenaParametros.h"
#include "startup/widgets/InterfazInicio.h"
#include "startup/widgets/frmAcceso.h"
#include "data/DB_Dll.h"
#include "data/GlobalesSesion.h"
#include "platform/suite/UtilidadesComunes.h"
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// Fixture for the login dialog. basesGuardadas writes the saved-connections file BASES.TXT into
// the program folder before the dialog is built. bases reads it back, or gives an empty array when
// it is absent, and registro builds one line of it.
class FrmAcceso : public EntornoInicio {
protected:
    void basesGuardadas(const QByteArray& contenido)
    {
        QFile f(carpetaPrograma.filePath("BASES.TXT"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenido);
    }
    QByteArray bases()
    {
        QFile f(carpetaPrograma.filePath("BASES.TXT"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static QByteArray registro(const char* nombre, const char* base, const char* servidor)
    {
        // Builds five comma-separated fields: the name, the database name twice, the database name
        // passed through CodificarClave, and the server, ended by CRLF.
        return QByteArray(nombre) + ',' + base + ',' + base + ','
             + gUtilidades().CodificarClave(QString::fromLatin1(base)).toLatin1() + ',' + servidor + "\r\n";
    }
};

TEST_F(FrmAcceso, CargaLaListaYElegirUnaConexionLlenaLasCajas)
{
    // Two well-formed lines and one without commas. The broken line is dropped, so the list holds
    // two entries.
    basesGuardadas(registro("PLANTA / SRV01", "planta", "srv01:1500") + registro("DEMO / (LOCAL)", "demo", "(local)")
                   + "linea rota\r\n");
    frmAcceso dialogo;
    ASSERT_EQ(dialogo.lstBases->count(), 2);
    EXPECT_EQ(dialogo.lstBases->currentRow(), 0);
    // The first entry was chosen on load: server without its port, port apart.
    EXPECT_EQ(dialogo.TxtServidor->text(), "SRV01");
    EXPECT_EQ(dialogo.TxtPuerto->text(), "1500");
    EXPECT_EQ(dialogo.TxtDbName->text(), "planta");
    EXPECT_TRUE(dialogo.TxtUserId->text().isEmpty());
    EXPECT_FALSE(dialogo.Aceptar);

    // A user typed before picking another entry is cleared when the entry is picked, as the last
    // check shows.
    dialogo.TxtUserId->setText("ana");
    dialogo.lstBases->setCurrentRow(1);
    EXPECT_EQ(dialogo.TxtServidor->text(), "(local)");
    // "(local)" has no port, so the port box still shows the 1500 left by the first entry.
    EXPECT_EQ(dialogo.TxtPuerto->text(), "1500"); // a server without a port keeps the port shown
    EXPECT_TRUE(dialogo.TxtUserId->text().isEmpty());
}

TEST_F(FrmAcceso, LasPistasSonMarcadoresNoValores)
{
    frmAcceso dialogo;
    EXPECT_EQ(dialogo.TxtDbName->placeholderText(), "ingrese el nombre de la base de datos");
    EXPECT_EQ(dialogo.TxtServidor->placeholderText(), "ingrese el nombre del servidor e instancia");
    EXPECT_EQ(dialogo.TxtUserId->placeholderText(), "Ingrese el usuario");
    EXPECT_TRUE(dialogo.TxtDbName->text().isEmpty());
    EXPECT_EQ(dialogo.TxtUserPassword->echoMode(), QLineEdit::Password);
    EXPECT_EQ(dialogo.TxtUserId->toolTip(), "Ingrese el nombre de usuario");
    EXPECT_EQ(dialogo.CboPlataformaDB->itemText(1), "ORACLE");
}

TEST_F(FrmAcceso, EnterRecorreLasCajasYEscapeCancela)
{
    basesGuardadas(registro("DEMO / (LOCAL)", "demo", "(local)"));
    frmAcceso dialogo;
    dialogo.show();
    // The dialog is made the active window so the key clicks below reach the focused box.
    QApplication::setActiveWindow(&dialogo);
    dialogo.TxtUserId->setFocus();
    QTest::keyClick(dialogo.TxtUserId, Qt::Key_Return);
    EXPECT_TRUE(dialogo.TxtUserPassword->hasFocus());
    QTest::keyClick(dialogo.TxtUserPassword, Qt::Key_Return);
    EXPECT_TRUE(dialogo.TxtDbName->hasFocus());
    QTest::keyClick(dialogo.TxtDbName, Qt::Key_Return);
    // Return in the database box moves on to the server box, and Return there moves to the accept
    // button.
    QTest::keyClick(dialogo.TxtServidor, Qt::Key_Return);
    EXPECT_TRUE(dialogo.bcAceptar->hasFocus());
    EXPECT_TRUE(dialogo.isVisible()); // moving to "Conectar" does not press it
    // Escape closes the dialog without accepting, even with the accept button focused.
    QTest::keyClick(&dialogo, Qt::Key_Escape);
    EXPECT_FALSE(dialogo.isVisible());
    EXPECT_FALSE(dialogo.Aceptar);
}

TEST_F(FrmAcceso, DobleClicLlenaLasCajasYNoConectaSinUsuario)
{
    basesGuardadas(registro("DEMO / (LOCAL)", "demo", "(local)"));
    frmAcceso dialogo;
    dialogo.show();
    QListWidgetItem* item = dialogo.lstBases->item(0);
    const QRect zona = dialogo.lstBases->visualItemRect(item);
    // A double-click on the row's centre fills the boxes from it. With no user typed, the dialog
    // stays open and Aceptar stays false.
    QTest::mouseDClick(dialogo.lstBases->viewport(), Qt::LeftButton, {}, zona.center());
    EXPECT_FALSE(dialogo.Aceptar);
    EXPECT_TRUE(dialogo.isVisible());
    EXPECT_EQ(dialogo.TxtDbName->text(), "demo");
}

TEST_F(FrmAcceso, ConectarGuardaUsuarioYClaveYRegistraLaPrimeraVez)
{
    frmAcceso dialogo;
    dialogo.TxtUserId->setText("operador");
    // The blanks around the password and the database name show that the globals and the boxes
    // keep the text untrimmed. The saved line holds "demo" without blanks.
    dialogo.TxtUserPassword->setText(" clave con blancos ");
    dialogo.TxtDbName->setText(" demo ");
    dialogo.TxtServidor->setText("(local)");
    dialogo.show();
    dialogo.bcAceptar->click();
    EXPECT_TRUE(dialogo.Aceptar);
    EXPECT_FALSE(dialogo.isVisible());
    EXPECT_EQ(gUsuarioActual, "operador");
    EXPECT_EQ(gPassword, " clave con blancos ");
    // The saved name is built from the database and the server, upper-cased and joined by " / ".
    EXPECT_TRUE(bases().startsWith("DEMO / (LOCAL),demo,demo,"));
    EXPECT_FALSE(gDB().gOpenFlag); // registering never touches the main connection
    // The caller reads the boxes as the operator typed them; the list shows the
    // connection just saved.
    EXPECT_EQ(dialogo.TxtUserId->text(), "operador");
    EXPECT_EQ(dialogo.TxtUserPassword->text(), " clave con blancos ");
    EXPECT_EQ(dialogo.TxtDbName->text(), " demo ");
    ASSERT_TRUE(dialogo.lstBases->currentItem());
    EXPECT_EQ(dialogo.lstBases->currentItem()->text(), "DEMO / (LOCAL)");
}

TEST_F(FrmAcceso, RegistrarUnaConexionRepetidaAvisaYNoEscribe)
{
    basesGuardadas(registro("DEMO / (LOCAL)", "demo", "(local)"));
    const QByteArray antes = bases();
    frmAcceso dialogo;
    TestDialogs dialogos;
    dialogos.expectMessage(ui::vbOK, "La conexion que intenta registrar ya existe");
    // "Demo" and "(local):1433" differ from the saved line only in case and in a port. They still
    // count as the same connection, so the file is left unchanged.
    dialogo.TxtDbName->setText("Demo");
    dialogo.TxtServidor->setText("(local):1433");
    dialogo.CmdRegistrar->click();
    EXPECT_EQ(bases(), antes);
}

TEST_F(FrmAcceso, RegistrarUnServidorInalcanzableAvisa)
{
    frmAcceso dialogo;
    TestDialogs dialogos;
    // The connection object's own failure box says why; "No" gives up.
    dialogos.expectMessage(ui::vbNo, "No existe la base de datos \"no_existe\"");
    dialogos.expectMessage(ui::vbOK, "NO SE PUDO CONECTAR AL SERVIDOR (local) VERIFIQUE");
    dialogo.TxtDbName->setText("no_existe");
    dialogo.TxtServidor->setText("(local)");
    dialogo.CmdRegistrar->click();
    ASSERT_EQ(dialogos.shown().size(), 2u);
    // The title's leading blank is part of the text that is compared.
    EXPECT_EQ(dialogos.shown()[0].title, " Error de Conexion a Base de Datos");
    EXPECT_TRUE(bases().isEmpty());
}

TEST_F(FrmAcceso, AccesoDirectoSinClaveYUnaSolaVez)
{
    QTemporaryDir escritorio;
    // The second call finds the file the first call made and returns YaExiste instead of writing
    // another.
    ASSERT_EQ(AccesoDirecto::Crear("srv 1", "planta", "ana", escritorio.path()), AccesoDirecto::Resultado::Creado);
    ASSERT_EQ(AccesoDirecto::Crear("srv 1", "planta", "ana", escritorio.path()), AccesoDirecto::Resultado::YaExiste);
    QFile f(AccesoDirecto::RutaAcceso(escritorio.path()));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(f.readAll());
    // The launch line carries server, database and user, and leaves @Password empty.
    EXPECT_TRUE(texto.contains("@server=srv 1; @dbname=planta; @usuario=ana; @Password=;")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("[Desktop Entry]"));
}

TEST_F(FrmAcceso, SeVeLegible)
{
    basesGuardadas(registro("PLANTA / SRV01", "planta", "srv01:1500") + registro("DEMO / (LOCAL)", "demo", "(local)"));
    frmAcceso dialogo;
    dialogo.TxtUserId->setText("operador");
    dialogo.TxtUserPassword->setText("operador");
    dialogo.show();
    // A short wait lets the shown dialog lay itself out before it is grabbed.
    QTest::qWait(30);
    const QString ruta = testpaths::screenshotFile("startup-frmAcceso.png");
    ASSERT_TRUE(dialogo.grab().save(ruta));
    // Every label fits its text.
    for (QLabel* l : dialogo.findChildren<QLabel*>()) {
        // Labels starting with '<' hold rich text, whose markup is wider than what they show, so
        // they are skipped.
        if (!l->text().isEmpty() && !l->text().startsWith('<')) {
            EXPECT_GE(l->width(), l->fontMetrics().horizontalAdvance(l->text())) << l->text().toStdString();
        }
    }
}

// Asked again for a password before an administrator's action, the dialog says
// why in a line of its own (plain text, wrapped) and waits in the password box.
TEST_F(FrmAcceso, UnMotivoDiceParaQueSePideLaClave)
{
    // The reason contains a tag, so a plain-text label must show it literally. The loop also runs
    // with an empty reason, as an ordinary login.
    const QString motivo = "Solo un administrador puede finalizar el romaneo de la tropa <b>1004</b>. El usuario admin "
                           "ingres\u00f3 desde el lanzador: confirme su contrase\u00f1a.";
    for (const QString& m : {motivo, QString()}) {
        SCOPED_TRACE(m.isEmpty() ? "an ordinary login" : "a reason");
        DatosDialogoAcceso datos;
        datos.DbName = "demo";
        datos.Servidor = "(local)";
        datos.UserId = "admin";
        datos.Motivo = m;
        bool visto = false;
        // A zero-delay timer runs once the modal dialog's event loop is going. cierre.ventana()
        // gives the window on screen, which is checked and then cancelled so MostrarFrmAcceso
        // returns.
        QTimer::singleShot(0, [&] {
            CierreModal cierre;
            auto* d = qobject_cast<frmAcceso*>(cierre.ventana());
            ASSERT_TRUE(d);
            visto = true;
            // The visibility check runs inside the timer, while the dialog is on screen. The label
            // shows only when there is a reason.
            EXPECT_EQ(d->lblMotivo->isVisible(), !m.isEmpty());
            EXPECT_EQ(d->lblMotivo->text(), m);
            EXPECT_EQ(d->lblMotivo->textFormat(), Qt::PlainText);
            if (!m.isEmpty()) {
                // A wrapped label ends inside the dialog, however long the reason is.
                EXPECT_LE(d->lblMotivo->geometry().right(), d->width()) << "wrapped inside the dialog";
                EXPECT_EQ(d->focusWidget(), d->TxtUserPassword);
                QTest::qWait(30);
                ASSERT_TRUE(d->grab().save(testpaths::screenshotFile("startup-frmAcceso-motivo.png")));
            }
            d->bcCancelar->click();
        });
        ModGlobal::MostrarFrmAcceso(datos);
        EXPECT_TRUE(visto);
        // Cancelling leaves Aceptar false on the data passed in.
        EXPECT_FALSE(datos.Aceptar);
    }
}

} // namespace
