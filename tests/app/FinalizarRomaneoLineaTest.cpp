// "--finalizar-romaneo=<lot>": an administrator closes the lot, anyone else is
// refused, and a lot that does not exist changes nothing. A login the launcher
// handed over is asked for the administrator's password first.
#include "EntornoInicio.h"
#include "app/FinalizarRomaneoLinea.h"
#include "data/GlobalesSesion.h"
#include "platform/ui/Dialogs.h"
#include "startup/DialogoAcceso.h"
#include <optional>

namespace {

// The user's name fills both "@Usuario" and "@Password", so the password is the user's own and
// never "demo", the "@DbName"; that keeps these runs apart from the launcher's hand-over.
const QString kParametros = QStringLiteral("@Server=(local);@DbName=demo;@Usuario=%1;@Password=%1;@Caja=1;");

class FinalizarRomaneoLinea : public EntornoInicio {
protected:
    // Joins three counts as "open lots/lot stock rows/stock rows", so one string comparison before
    // and after a run shows whether any of the three changed.
    QString estado()
    {
        return valor(QStringLiteral("SELECT CAST(COUNT(*) AS varchar(10)) FROM V_MV_TROPA WHERE fechahorafinromaneo IS NULL"))
               + QLatin1Char('/') + valor(QStringLiteral("SELECT CAST(COUNT(*) AS varchar(10)) FROM V_MV_TROPA_STOCK"))
               + QLatin1Char('/') + valor(QStringLiteral("SELECT CAST(COUNT(*) AS varchar(10)) FROM V_MV_STOCK"));
    }
};

TEST_F(FinalizarRomaneoLinea, ElAdministradorCierraLaTropa)
{
    TestDialogs dialogos;
    // The expected texts are parts of each box's text, so this one also pins the receipt number
    // the closing issues.
    dialogos.expectMessage(ui::vbOK, QStringLiteral("Romaneo de la tropa 1004 finalizado. Comprobante IR: 000100000001X"));
    EXPECT_EQ(app::FinalizarRomaneoLinea(QStringLiteral("1004"), kParametros.arg(QStringLiteral("admin"))), 0);
    EXPECT_FALSE(valor(QStringLiteral("SELECT fechahorafinromaneo FROM V_MV_TROPA WHERE IDTROPA = 1004")).isEmpty());
    // Closing lot 1004 of the demo database leaves 20 of its stock rows.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM V_MV_TROPA_STOCK WHERE IDTROPA = 1004")), 20);
    // Closed once: asked again, it says so and fails.
    dialogos.expectMessage(ui::vbOK, QStringLiteral("ya estaba finalizado"));
    // The second closing of the same lot answers 1, the failed exit code, and its box carries only
    // these words.
    EXPECT_EQ(app::FinalizarRomaneoLinea(QStringLiteral("1004"), kParametros.arg(QStringLiteral("admin"))), 1);
}

TEST_F(FinalizarRomaneoLinea, LosRechazosNoCambianNada)
{
    // One run of the program per case, each on a fresh copy of the demo database.
    struct Caso {
        const char* usuario;
        QString tropa;
        QString mensaje;
    };
    // A lot far too long to be one is named cut, so its box fits on the screen.
    const QString larguisima(100000, QLatin1Char('7'));
    // The cases are a non-administrator, a missing lot, a lot name holding SQL (it is looked up
    // only as a name, so nothing is deleted), and a 100000-character name shown as its first 40
    // characters plus "... (100000 caracteres)".
    for (const Caso& c : {Caso{"operador", QStringLiteral("1004"), QStringLiteral("Solo un administrador puede finalizar el romaneo")},
                          Caso{"admin", QStringLiteral("9999"), QStringLiteral("La tropa '9999' no existe.")},
                          Caso{"admin", QStringLiteral("1004; DELETE FROM V_MV_TROPA"),
                               QStringLiteral("La tropa '1004; DELETE FROM V_MV_TROPA' no existe.")},
                          Caso{"admin", larguisima,
                               QStringLiteral("La tropa '%1... (100000 caracteres)' no existe.").arg(QString(40, QLatin1Char('7')))}}) {
        SCOPED_TRACE(c.mensaje.left(80).toStdString());
        // Ending and starting the fixture again gives each case its own database, so a change made
        // by one case cannot hide another's.
        TearDown();
        SetUp();
        const QString antes = estado();
        TestDialogs dialogos;
        dialogos.expectMessage(ui::vbOK, c.mensaje);
        EXPECT_EQ(app::FinalizarRomaneoLinea(c.tropa, kParametros.arg(QString::fromLatin1(c.usuario))), 1);
        // A refusal with answer 1 must also leave the lots and stock exactly as they were.
        EXPECT_EQ(estado(), antes);
    }
}

TEST_F(FinalizarRomaneoLinea, UnaEntregaDelLanzadorPideLaClaveDelAdministrador)
{
    // "@Password" equal to "@DbName": the launcher's hand-over.
    const QString entrega = QStringLiteral("@Server=(local);@DbName=demo;@Usuario=%1;@Password=demo;@Caja=1;");
    const QString errada = QStringLiteral("La contrase\u00f1a no es correcta.");
    const QString otroUsuario = QStringLiteral("Debe confirmar la contrase\u00f1a del usuario admin en esta base de datos.");
    const QString otraVez = QStringLiteral(" Intente nuevamente.");
    const QString noSePuede = QStringLiteral(" No se puede finalizar el romaneo de la tropa 1004.");
    struct Respuesta {
        const char* usuario;
        const char* clave;
    };
    const struct {
        const char* caso;
        const char* usuario;                // handed over
        std::optional<Respuesta> respuesta; // what is typed in the login dialog, each time; nullopt: cancelled
        int dialogos;                       // login dialogs shown
        QStringList mensajes;               // every box, in order
        bool cerrada;
        // Zero when no dialog is shown at all, one per dialog that was cancelled or answered
        // wrongly.
        int filasSinClave; // access rows "ENTREGA SIN CLAVE CONFIRMADA" after the start-up's
    } casos[] = {
        {"the administrator's password", "admin", Respuesta{"admin", "admin"}, 1,
         {QStringLiteral("Romaneo de la tropa 1004 finalizado")}, true, 0},
        {"the user name in capitals", "admin", Respuesta{"ADMIN", "admin"}, 1,
         {QStringLiteral("Romaneo de la tropa 1004 finalizado")}, true, 0},
        {"the dialog cancelled", "admin", std::nullopt, 1, {}, false, 1},
        {"a wrong password, twice", "admin", Respuesta{"admin", "demo"}, 2, {errada + otraVez, errada + noSePuede}, false, 2},
        {"an empty password, twice", "admin", Respuesta{"admin", ""}, 2, {errada + otraVez, errada + noSePuede}, false, 2},
        {"another user's own password, twice", "admin", Respuesta{"operador", "operador"}, 2,
         {otroUsuario + otraVez, otroUsuario + noSePuede}, false, 2},
        {"no administrator: refused without asking", "operador", std::nullopt, 0,
         {QStringLiteral("Solo un administrador puede finalizar el romaneo de una tropa.")}, false, 0},
    };
    // A wrong answer is asked once more: two dialogs, the first box ending in "Intente
    // nuevamente." and the second in the refusal for lot 1004.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        TearDown();
        SetUp();
        int mostrados = 0;
        // Stands in for the login dialog: it counts each showing and checks that the dialog names
        // the handed-over user, shows no password and explains why it asks.
        ModGlobal::InstalarDialogoAcceso([&](DatosDialogoAcceso& d) {
            ++mostrados;
            EXPECT_EQ(d.UserId, QString::fromLatin1(c.usuario)) << "the dialog asks for this user's password";
            EXPECT_EQ(d.UserPassword, QString()) << "no password shown";
            EXPECT_EQ(d.Motivo, QStringLiteral("Solo un administrador puede finalizar el romaneo de la tropa 1004. El usuario "
                                               "admin ingres\u00f3 desde el lanzador: confirme su contrase\u00f1a."));
            // Leaving "Aceptar" false is how a cancelled dialog is told apart from an answered
            // one.
            d.Aceptar = c.respuesta.has_value();
            if (!c.respuesta)
                return;
            // As the real dialog's "Conectar" does.
            d.UserId = QString::fromLatin1(c.respuesta->usuario);
            d.UserPassword = QString::fromLatin1(c.respuesta->clave);
            gUsuarioActual = d.UserId;
            gPassword = d.UserPassword;
        });
        const QString antes = estado();
        TestDialogs dialogos;
        for (const QString& m : c.mensajes)
            dialogos.expectMessage(ui::vbOK, m);
        EXPECT_EQ(app::FinalizarRomaneoLinea(QStringLiteral("1004"), entrega.arg(QString::fromLatin1(c.usuario))),
                  c.cerrada ? 0 : 1);
        EXPECT_EQ(mostrados, c.dialogos);
        // The database changes exactly when the lot was closed, and stays untouched on every
        // refusal.
        EXPECT_EQ(estado() == antes, !c.cerrada);
        EXPECT_EQ(gUsuarioActual, QString::fromLatin1(c.usuario)) << "the user of the run stays the handed-over one";
        // The oldest access row is always the start-up's own record of the hand-over, whatever
        // follows.
        EXPECT_EQ(valor(QStringLiteral("SELECT ModoIngreso FROM Control_Acceso ORDER BY ID")),
                  QStringLiteral("ENTREGA DEL LANZADOR"));
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Control_Acceso WHERE ModoIngreso = 'ENTREGA SIN CLAVE CONFIRMADA'")),
                  c.filasSinClave);
        // Only an accepted administrator's password records a confirmed row, and only once.
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Control_Acceso WHERE ModoIngreso = 'ENTREGA CON CLAVE CONFIRMADA'")),
                  c.cerrada ? 1 : 0);
    }
}

} // namespace
