// The start-up end to end on the demo database, with scripted boxes and a
// scripted login dialog (and once with the real dialog).
#include "AbrirConexion.h"
#include "EntornoInicio.h"
#include "LecturaFallida.h"
#include "TestPaths.h"
#include "startup/Configuracion.h"
#include "startup/ConfirmacionAdministrador.h"
#include "startup/ConfiguracionGlobal.h"
#include "startup/DialogoAcceso.h"
#include "startup/Dll_Display.h"
#include "startup/Estadisticas.h"
#include "startup/GlobalesInicio.h"
#include "startup/IniciarAplicacion.h"
#include "startup/MascarasConsultas.h"
#include "startup/ValidacionUsuario.h"
#include "startup/widgets/InterfazInicio.h"
#include "startup/widgets/frmAcceso.h"
#include "data/DB_Dll.h"
#include "data/FinPrograma.h"
#include "data/GlobalesSesion.h"
#include "data/SentenciaRechazada.h"
#include "data/TextoErrorBase.h"
#include "platform/suite/ArchivoIni.h"
#include "platform/suite/EntornoSistema.h"
#include "platform/suite/UtilidadesComunes.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include "platform/ado/sqlite/DatabaseFile.h"
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <deque>
#include <vector>

namespace {

// The launcher's parameter string, with the password as %1. In the tests below, "operador" matches
// the stored password, "mala" does not, and "DEMO" is taken as the launcher's hand-over.
const QString kParametros = "@Server=(local);@DbName=demo;@Usuario=operador;@Password=%1;@Caja=2;"
                            "@ParametroAdicional=Edita;";

// What the operator does in the login dialog, attempt by attempt.
struct Intento {
    // Whether the operator presses Conectar (true) or cancels.
    bool acepta = true;
    QString usuario, clave, base = "demo", servidor = "(local)";
    // When set, the answer is whatever the box held as the dialog filled it, and the clave field
    // is ignored.
    bool claveIntacta = false; // the password box accepted as the dialog filled it
};

// Fixture that replaces the login dialog with a script. Each dialog takes the next Intento from
// intentos and records the password box and the reason it was shown with. A dialog shown with no
// Intento left fails the test.
class IniciarAplicacion : public EntornoInicio {
protected:
    void SetUp() override
    {
        EntornoInicio::SetUp();
        ModGlobal::InstalarDialogoAcceso([this](DatosDialogoAcceso& d) {
            ++dialogosMostrados;
            motivosMostrados << d.Motivo;
            ASSERT_FALSE(intentos.empty()) << "login dialog nobody expected";
            Intento i = intentos.front();
            intentos.pop_front();
            clavesMostradas << d.UserPassword;
            // Copies the box's shown content into the answer, as if the operator pressed Conectar
            // without touching it.
            if (i.claveIntacta)
                i.clave = d.UserPassword;
            // As the real dialog's "Conectar" does.
            if (i.acepta) {
                gUsuarioActual = i.usuario;
                gPassword = i.clave;
            }
            d.UserId = i.usuario;
            d.UserPassword = i.clave;
            d.DbName = i.base;
            d.Servidor = i.servidor;
            d.Aceptar = i.acepta;
        });
    }
    // True when the start-up ended the program.
    bool iniciar(const QString& parametros)
    {
        try {
            ModGlobal::IniciarAplicacion(false, parametros);
            return false;
        } catch (const ProgramaTerminado&) {
            return true;
        }
    }
    std::deque<Intento> intentos;
    int dialogosMostrados = 0;
    QStringList clavesMostradas; // what the password box held when each dialog showed
    QStringList motivosMostrados; // the reason line of each dialog
};

TEST_F(IniciarAplicacion, DesdeLaCadenaDeParametros)
{
    TestDialogs dialogos; // no box at all
    // With the right password in the parameters, no box and no dialog is shown.
    ASSERT_FALSE(iniciar(kParametros.arg("operador")));
    EXPECT_TRUE(gDB().gOpenFlag);
    EXPECT_EQ(gUsuarioActual, "operador");
    EXPECT_EQ(gCaja, "2");
    EXPECT_EQ(gParametroAdicional, "Edita");
    EXPECT_EQ(gConnStringODBC, "DSN=demo; UID=demo; PWD=demo");
    EXPECT_FALSE(gSeccionIni.isEmpty());
    // The INI section name is at most 50 characters and contains the '|' separator.
    EXPECT_LE(gSeccionIni.size(), 50);
    EXPECT_TRUE(gSeccionIni.contains('|'));
    EXPECT_EQ(gCantidadDecimales, "2");
    EXPECT_EQ(gTablaConfiguracion, "ta_configuracion");
    // No statistics database exists, so the main connection's command time-out stays at 90.
    EXPECT_EQ(gTimeOut, 90); // no statistics database: the start-up goes on with 90
    EXPECT_EQ(gDB().gCnn.CommandTimeout(), 90);
    EXPECT_FALSE(gCartel().tieneVentana());
    // When absent, the query-masks file is written as 11 records of 1202 bytes.
    EXPECT_EQ(QFile(carpetaPrograma.filePath("consultas.cvl")).size(), 11 * 1202);
    EXPECT_TRUE(gAjustesConsulta().gUsarMascarasConsultas);
    EXPECT_EQ(gAjustesConsulta().gConnString, gDB().gConnString);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM Control_Acceso"), 1);
    // The access row holds the user upper-cased and the mode CLAVE.
    EXPECT_EQ(valor("SELECT Usuario + '|' + ModoIngreso FROM Control_Acceso"), "OPERADOR|CLAVE");
    EXPECT_EQ(dialogosMostrados, 0);
}

TEST_F(IniciarAplicacion, EntregaDelLanzadorQuedaEnLaFilaDeAcceso)
{
    TestDialogs dialogos;
    // With "DEMO" as the password, the user is still operador, but the access row records the
    // hand-over.
    ASSERT_FALSE(iniciar(kParametros.arg("DEMO")));
    EXPECT_EQ(gUsuarioActual, "operador");
    EXPECT_EQ(valor("SELECT ModoIngreso FROM Control_Acceso"), "ENTREGA DEL LANZADOR");
    // An empty parameter string on a second start reuses the hand-over and adds a second row with
    // the same mode.
    ASSERT_FALSE(iniciar("")); // a second screen starting up: the same hand-over, no dialog
    EXPECT_EQ(contar("SELECT COUNT(*) FROM Control_Acceso WHERE ModoIngreso = 'ENTREGA DEL LANZADOR'"), 2);
}

TEST_F(IniciarAplicacion, UnaEntregaNoDaDerechosDeAdministradorHastaConfirmarLaClave)
{
    using ModGlobal::ResultadoConfirmacion;
    // %1 is the user and %2 the password. "DEMO" as the password makes the start a hand-over.
    const QString parametros = "@Server=(local);@DbName=demo;@Usuario=%1;@Password=%2;@Caja=1;";
    const QString restringida = "SELECT * FROM MA_CUENTAS WHERE CODIGO = '1'";
    const QString motivo = "Solo un administrador puede configurar las consultas. El usuario admin ingres\u00f3 desde el "
                           "lanzador: confirme su contrase\u00f1a.";
    // The confirmation's boxes are one of the first two texts, followed by either otraVez or
    // noSePuede.
    const QString errada = "La contrase\u00f1a no es correcta.";
    const QString otroUsuario = "Debe confirmar la contrase\u00f1a del usuario admin en esta base de datos.";
    const QString otraVez = " Intente nuevamente.";
    const QString noSePuede = " No se puede configurar las consultas.";
    // What the right shows in: the main connection's flag, the restricted views,
    // and a connection object opened now with the administrator test.
    const auto derecho = [&] {
        DB_Dll otra;
        AbrirConexion(otra, "demo");
        const bool vistaRestringida = gDB().SS_TSinonimos(restringida).contains("SS_MA_CUENTAS");
        EXPECT_EQ(vistaRestringida, !gDB().gEsAdmin);
        EXPECT_EQ(otra.gEsAdmin, gDB().gEsAdmin);
        otra.gCnn.Close();
        return gDB().gEsAdmin;
    };
    // Each case lists the start-up's credentials, the right expected, the scripted confirmation
    // dialogs and boxes, the result, and the access rows written during confirmation.
    const struct {
        const char* caso;
        const char* usuario;
        const char* clave;
        bool administrador;                // right after the start-up
        bool ofrecido;                     // an administrator's command is offered
        std::vector<Intento> confirmacion; // the login dialogs the confirmation shows
        QStringList mensajes;              // the boxes it shows between and after them
        ResultadoConfirmacion resultado;
        QStringList filas;                 // the access rows it writes
    } casos[] = {
        {"an administrator's own password", "admin", "admin", true, true, {}, {}, ResultadoConfirmacion::Confirmada, {}},
        {"a handed-over administrator, password typed", "admin", "DEMO", false, true, {{true, "admin", "admin"}}, {},
         ResultadoConfirmacion::Confirmada, {"ENTREGA CON CLAVE CONFIRMADA"}},
        {"a wrong password, then the right one", "admin", "DEMO", false, true, {{true, "admin", "x"}, {true, "admin", "admin"}},
         {errada + otraVez}, ResultadoConfirmacion::Confirmada, {"ENTREGA SIN CLAVE CONFIRMADA", "ENTREGA CON CLAVE CONFIRMADA"}},
        {"a wrong password twice", "admin", "DEMO", false, true, {{true, "admin", "x"}, {true, "admin", ""}},
         {errada + otraVez, errada + noSePuede}, ResultadoConfirmacion::ClaveIncorrecta,
         {"ENTREGA SIN CLAVE CONFIRMADA", "ENTREGA SIN CLAVE CONFIRMADA"}},
        {"a wrong password, then the dialog cancelled", "admin", "DEMO", false, true,
         {{true, "admin", "x"}, {false, "admin", "admin"}}, {errada + otraVez}, ResultadoConfirmacion::Cancelada,
         {"ENTREGA SIN CLAVE CONFIRMADA", "ENTREGA SIN CLAVE CONFIRMADA"}},
        {"a handed-over administrator, dialog cancelled", "admin", "DEMO", false, true, {{false, "admin", "admin"}}, {},
         ResultadoConfirmacion::Cancelada, {"ENTREGA SIN CLAVE CONFIRMADA"}},
        {"the dialog pointed elsewhere, twice", "admin", "DEMO", false, true,
         {{true, "admin", "admin", "otra"}, {true, "operador", "operador"}}, {otroUsuario + otraVez, otroUsuario + noSePuede},
         ResultadoConfirmacion::ClaveIncorrecta, {"ENTREGA SIN CLAVE CONFIRMADA", "ENTREGA SIN CLAVE CONFIRMADA"}},
        {"a handed-over operator", "operador", "DEMO", false, false, {}, {}, ResultadoConfirmacion::NoEsAdministrador, {}},
        {"an operator's own password", "operador", "operador", false, false, {}, {}, ResultadoConfirmacion::NoEsAdministrador,
         {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // TearDown then SetUp gives each case a fresh demo copy, cleared globals and the
        // pending-password flag reset.
        TearDown();
        SetUp();
        TestDialogs dialogos;
        ASSERT_FALSE(iniciar(parametros.arg(c.usuario, c.clave)));
        EXPECT_EQ(derecho(), c.administrador);
        EXPECT_EQ(ModGlobal::PuedeSerAdministrador(), c.ofrecido);
        // Takes the highest access ID before the confirmation, so only the rows it writes are
        // collected below.
        QString ultimaFila = valor("SELECT CAST(MAX(ID) AS varchar(20)) FROM Control_Acceso");

        // Confirmation shows a login dialog for each scripted Intento.
        intentos.assign(c.confirmacion.begin(), c.confirmacion.end());
        for (const QString& m : c.mensajes)
            dialogos.expectMessage(ui::vbOK, m);
        motivosMostrados.clear();
        const ResultadoConfirmacion r = ModGlobal::ConfirmarAdministrador("configurar las consultas");
        EXPECT_EQ(int(r), int(c.resultado));
        for (const QString& m : dialogos.messageTexts())
            EXPECT_TRUE(c.mensajes.contains(m)) << m.toStdString();
        // Every dialog the confirmation showed carried the same reason text.
        EXPECT_EQ(motivosMostrados, QStringList(int(c.confirmacion.size()), motivo)) << "each dialog says why it asks";
        EXPECT_EQ(dialogosMostrados, int(c.confirmacion.size()));
        EXPECT_EQ(derecho(), c.resultado == ResultadoConfirmacion::Confirmada);
        // Confirmation never changes the logged-in user, not even when the dialog named another
        // one.
        EXPECT_EQ(gUsuarioActual, c.usuario);
        QStringList filas;
        // Walks the new rows one at a time in ID order. Each query returns the next row after
        // ultimaFila as "ID|ModoIngreso", and an empty result ends the loop.
        for (QString fila; !(fila = valor("SELECT TOP 1 CAST(ID AS varchar(20)) + '|' + ModoIngreso FROM Control_Acceso "
                                          "WHERE ID > " + ultimaFila + " ORDER BY ID")).isEmpty();) {
            ultimaFila = fila.section('|', 0, 0);
            filas << fila.section('|', 1);
        }
        EXPECT_EQ(filas, c.filas);
        // Asked again, the answer stands without another dialog while confirmed.
        if (c.resultado == ResultadoConfirmacion::Confirmada) {
            // Once confirmed, asking again returns Confirmada with no new dialog, as the dialog
            // count below checks.
            EXPECT_EQ(int(ModGlobal::ConfirmarAdministrador("configurar las consultas")), int(ResultadoConfirmacion::Confirmada));
            // Another screen starting in the same run keeps the right.
            ASSERT_FALSE(iniciar(""));
            EXPECT_TRUE(derecho());
        }
        EXPECT_EQ(dialogosMostrados, int(c.confirmacion.size()));
        dialogosMostrados = 0;
    }
}

TEST_F(IniciarAplicacion, LaEntregaDelLanzadorSeRechazaConAceptaTraspasoNo)
{
    const struct {
        const char* valor; // nullptr: no row
        bool aceptada;
    } casos[] = {{nullptr, true}, {"SI", true}, {"NO", false}, {" no ", false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.valor ? c.valor : "(no row)");
        // valor is only used to run the DELETE and INSERT here. Their empty result is ignored.
        valor("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'ACEPTATRASPASO'");
        if (c.valor)
            valor(QString("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', 'ACEPTATRASPASO', '%1')")
                      .arg(c.valor));
        valor("DELETE FROM Control_Acceso");
        TestDialogs dialogos;
        if (!c.aceptada) {
            dialogos.expectMessage(ui::vbOK, "El usuario o clave en la base de datos es incorrecto!");
            // A refused hand-over shows the incorrect-password box and one dialog. Cancelling that
            // dialog ends the program.
            intentos = {{false, "", ""}};
        }
        EXPECT_EQ(iniciar(kParametros.arg("DEMO")), !c.aceptada);
        EXPECT_EQ(contar("SELECT COUNT(*) FROM Control_Acceso WHERE ModoIngreso = 'ENTREGA DEL LANZADOR'"), c.aceptada);
        if (!c.aceptada) {
            ASSERT_EQ(clavesMostradas.size(), 1);
            // The dialog opens with an empty password box, not the "DEMO" from the parameters.
            EXPECT_EQ(clavesMostradas[0], "") << "the hand-over's marker is no password to show";
        }
        clavesMostradas.clear();
        // Closing and unflagging the main connection lets the next case open it again from the
        // parameters.
        gDB().gCnn.Close();
        gDB().gOpenFlag = false;
    }
}

TEST_F(IniciarAplicacion, UnaClaveDelDialogoSiempreSeComparaConLaGuardada)
{
    // No "@Server": the connection object asks for the connection first, with the
    // launcher's hand-over in the parameter string.
    const QString sinServidor = "@DbName=demo;@Usuario=admin;@Password=demo;";
    const struct {
        const char* caso;
        Intento intento;
    } casos[] = {
        {"the password box left as filled", {true, "admin", "", "demo", "(local)", true}},
        {"the hand-over's marker typed in the box", {true, "admin", "~ ~"}},
        {"a wrong password", {true, "admin", "x"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        TestDialogs dialogos;
        dialogos.expectMessage(ui::vbOK, "El usuario o clave en la base de datos es incorrecto!");
        // Each case's rejected answer is followed by a cancelled dialog. The program ends after
        // two dialogs without writing an access row.
        intentos = {c.intento, {false, "", ""}};
        EXPECT_TRUE(iniciar(sinServidor));
        EXPECT_EQ(dialogosMostrados, 2);
        // The first dialog's password box is empty, whatever the parameters carried.
        EXPECT_EQ(clavesMostradas.value(0), "") << "the connection dialog never shows the marker";
        EXPECT_EQ(contar("SELECT COUNT(*) FROM Control_Acceso"), 0);
        dialogosMostrados = 0;
        clavesMostradas.clear();
        gDB().gCnn.Close();
        gDB().gOpenFlag = false;
    }

    // The right password in the same dialog logs in, checked against the users table.
    TestDialogs dialogos;
    // Only the stored password, typed in the first dialog, gets through. The access row's mode is
    // then CLAVE.
    intentos = {{true, "admin", "admin"}};
    ASSERT_FALSE(iniciar(sinServidor));
    EXPECT_EQ(valor("SELECT Usuario + '|' + ModoIngreso FROM Control_Acceso"), "ADMIN|CLAVE");
}

TEST_F(IniciarAplicacion, ClaveIncorrectaMuestraElDialogoYLuegoEntra)
{
    TestDialogs dialogos;
    dialogos.expectMessage(ui::vbOK, "El usuario o clave en la base de datos es incorrecto!");
    intentos = {{true, "admin", "admin"}};
    ASSERT_FALSE(iniciar(kParametros.arg("mala")));
    EXPECT_EQ(gUsuarioActual, "admin");
    EXPECT_EQ(dialogosMostrados, 1);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM Control_Acceso"), 1);
    // The failed password from the parameters writes no audit row. The next test counts three
    // audits for its four failures: one from the parameters and three from the dialog.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM V_MV_CPTEACCIONES"), 0);
}

TEST_F(IniciarAplicacion, TresFallosEscribenTresAuditoriasYTerminan)
{
    TestDialogs dialogos;
    dialogos.expectMessage(ui::vbOK, "El usuario o clave en la base de datos es incorrecto!");
    // Each failed dialog answer shows its own box, and a third failure is followed by the
    // too-many-attempts box.
    for (int i = 0; i < 3; ++i)
        dialogos.expectMessage(ui::vbOK, "Usuario o Clave incorrecta");
    dialogos.expectMessage(ui::vbOK, "Demasiados intentos para iniciar sesión!");
    intentos = {{true, "admin", "x"}, {true, "operador", "y"}, {true, "nadie", "z"}};
    EXPECT_TRUE(iniciar(kParametros.arg("mala")));
    EXPECT_EQ(dialogosMostrados, 3);
    // The operator's boxes, word for word, with their titles and icons.
    const auto& cajas = dialogos.shown();
    // One box for the parameter failure, three for the dialog failures and one final box, five in
    // all.
    ASSERT_EQ(cajas.size(), 5u);
    EXPECT_EQ(cajas[0].text, "El usuario o clave en la base de datos es incorrecto!\r\nIntentelo nuevamente");
    EXPECT_EQ(cajas[0].title, "Atencion!");
    EXPECT_EQ(cajas[0].style, ui::vbCritical);
    EXPECT_EQ(cajas[1].text, "Usuario o Clave incorrecta");
    EXPECT_EQ(cajas[1].title, "Atencion");
    EXPECT_EQ(cajas[1].style, ui::vbInformation);
    EXPECT_EQ(cajas[4].text, "Demasiados intentos para iniciar sesión!\r\nComuniquese con el administrador de sistemas");
    EXPECT_EQ(cajas[4].title, "Atencion!");
    EXPECT_EQ(cajas[4].style, ui::vbCritical);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM V_MV_CPTEACCIONES WHERE SYSTEMUSER LIKE '%Intento de inicio de sesion fallido%'"),
              3);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM Control_Acceso"), 0);
    EXPECT_FALSE(gCartel().tieneVentana());
    ASSERT_FALSE(lineasRegistro().isEmpty());
    // The last line in the error log is the ending's reason.
    EXPECT_TRUE(lineasRegistro().last().contains("Demasiados intentos"));
}

TEST_F(IniciarAplicacion, CancelarElDialogoTermina)
{
    TestDialogs dialogos;
    dialogos.expectMessage(ui::vbOK, "El usuario o clave en la base de datos es incorrecto!");
    intentos = {{false, "", ""}};
    EXPECT_TRUE(iniciar(kParametros.arg("mala")));
    EXPECT_EQ(contar("SELECT COUNT(*) FROM Control_Acceso"), 0);
    ASSERT_FALSE(lineasRegistro().isEmpty());
    // Cancelling leaves a log line naming IniciarAplicacion.
    EXPECT_TRUE(lineasRegistro().last().contains("IniciarAplicacion"));
}

TEST_F(IniciarAplicacion, SinConexionTerminaConUnMensaje)
{
    TestDialogs dialogos;
    // The box asks whether to retry, and vbNo stops before the program ends.
    dialogos.expectMessage(ui::vbNo, "Desea Intentarlo Nuevamente"); // the opening's own box: do not try again
    dialogos.expectMessage(ui::vbOK, "No se pudo abrir la conexion");
    EXPECT_TRUE(iniciar("@Server=(local);@DbName=no_existe;@Usuario=operador;@Password=operador;"));
    EXPECT_FALSE(gDB().gOpenFlag);
}

// A database that only takes reading (its file marked read-only, or its folder:
// a share, a stick, a backup) opens for reading with one notice that says so and
// whom to call; the start-up writes nothing into it (no access row), and a change
// asked of it afterwards is refused saying why.
TEST_F(IniciarAplicacion, UnaBaseDeSoloLecturaSeAbreConUnSoloAviso)
{
    const QFileInfo archivo(demo->file());
    // The file itself is made read-only on the first pass and its folder on the second.
    for (const QString& marcado : {archivo.absoluteFilePath(), archivo.absolutePath()}) {
        SCOPED_TRACE(marcado.toStdString());
        const QFile::Permissions antes = QFile::permissions(marcado);
        // Every write bit is cleared, since QFile::WriteUser and the owner bit can differ on some
        // platforms.
        ASSERT_TRUE(QFile::setPermissions(marcado, antes & ~(QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther | QFile::WriteUser)));
        // Devolver restores the permissions when the pass ends, even when an ASSERT returns early.
        struct Devolver {
            QString ruta;
            QFile::Permissions permisos;
            ~Devolver() { QFile::setPermissions(ruta, permisos); }
        } devolver{marcado, antes};
        TestDialogs dialogos;
        dialogos.expectMessage(ui::vbOK, AvisoSoloLectura(QStringLiteral("demo")));
        ASSERT_FALSE(iniciar(kParametros.arg("operador")));
        EXPECT_EQ(dialogos.shown().size(), 1u);
        EXPECT_TRUE(gDB().gCnn.isReadOnly());
        EXPECT_EQ(contar("SELECT COUNT(*) FROM Control_Acceso"), 0);
        // The INSERT returns without throwing here. The refusal and its text are read back with
        // RechazoDe.
        gDB().EjecutaConsultaSQL(QStringLiteral("INSERT INTO V_TA_Cajas (IdCajas, Descripcion) VALUES ('  94', 'PRUEBA')"));
        const std::optional<Rechazo> r = RechazoDe(gDB());
        ASSERT_TRUE(r);
        EXPECT_EQ(r->texto, kSoloLectura);
        // Releasing the main connection lets the next pass's start-up build it again.
        LiberarGDB();
    }
}

TEST_F(IniciarAplicacion, UnaBaseQueNoEsDeLaEstacionDaUnSoloMensaje)
{
    const QString archivo = demo->file();
    const struct {
        const char* caso;
        QByteArray contenido;
        const char* tabla;
    } casos[] = {
        {"another schema", "CREATE TABLE CLIENTES (ID INTEGER PRIMARY KEY, NOMBRE VARCHAR(20));", "TA_CONFIGURACION"},
        {"no users table", "CREATE TABLE TA_CONFIGURACION (GRUPO VARCHAR(50), CLAVE VARCHAR(50), VALOR VARCHAR(255), "
                           "valoraux VARCHAR(255), PoliticaNegocio BIT);", "TA_USUARIOS"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // The demo file is replaced with a database built from the case's one-table script.
        ASSERT_TRUE(QFile::remove(archivo));
        QTemporaryDir guion;
        QFile f(guion.filePath("esquema.sql"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.contenido);
        f.close();
        ado::sqlite::createDatabaseFile(archivo, {f.fileName()});
        TestDialogs dialogos;
        // The box names the first table the start-up misses: TA_CONFIGURACION under a foreign
        // schema, TA_USUARIOS when only the settings table exists.
        dialogos.expectMessage(ui::vbOK, QString::fromLatin1(c.tabla));
        EXPECT_TRUE(iniciar(kParametros.arg("operador")));
        ASSERT_EQ(dialogos.shown().size(), 1u);
        EXPECT_TRUE(dialogos.shown()[0].text.contains("no es de esta estacion")) << qPrintable(dialogos.shown()[0].text);
        // The start-up ends at the message without offering the login dialog.
        EXPECT_EQ(dialogosMostrados, 0);
        for (DB_Dll* db : {&gDB(), &gDBEstadisticas()}) {
            if (db->gCnn.State() != 0)
                db->gCnn.Close();
            db->gOpenFlag = false;
        }
        LiberarGDB();
    }
}

// An empty database file, or one whose header is not written yet (a tool that
// sizes the file before it writes it), is no database of any station (another
// program writing it anew, or left so): the connection is refused with a text
// naming the file, and nothing is written into it, on either route (the journal
// mode the SQLite ODBC driver sets would make an empty database of it). With no
// journal beside the file, the text does not send the operator to one.
TEST_F(IniciarAplicacion, UnArchivoVacioNoSeAbreNiSeEscribe)
{
    const QString archivo = demo->file();
    // The sizes are an empty file, one 4096-byte page and 64 KiB, all filled with zero bytes.
    for (const qint64 tamano : {qint64(0), qint64(4096), qint64(64 * 1024)}) {
        SCOPED_TRACE(tamano);
        // Truncating to zero first and then growing the file makes every byte zero, whatever the
        // demo held.
        ASSERT_TRUE(QFile::resize(archivo, 0));
        ASSERT_TRUE(QFile::resize(archivo, tamano)); // zero bytes
        // There is no journal beside the file, so the message must not mention one.
        ASSERT_FALSE(QFile::exists(archivo + QStringLiteral("-wal")));
        TestDialogs dialogos;
        dialogos.expectMessage(ui::vbNo, QStringLiteral("esta vacio o incompleto"));
        dialogos.expectMessage(ui::vbOK, QStringLiteral("No se pudo abrir la conexion"));
        EXPECT_TRUE(iniciar(kParametros.arg("operador")));
        ASSERT_FALSE(dialogos.shown().empty());
        EXPECT_TRUE(dialogos.shown()[0].text.contains(archivo)) << qPrintable(dialogos.shown()[0].text);
        EXPECT_FALSE(dialogos.shown()[0].text.contains(QStringLiteral("diario"))) << qPrintable(dialogos.shown()[0].text);
        EXPECT_EQ(dialogosMostrados, 0);
        // The unchanged size and all-zero content show that neither route wrote a header into the
        // file.
        EXPECT_EQ(QFileInfo(archivo).size(), tamano) << "a file with no database is not made into one";
        QFile leido(archivo);
        ASSERT_TRUE(leido.open(QIODevice::ReadOnly));
        EXPECT_EQ(leido.readAll(), QByteArray(int(tamano), '\0'));
        for (DB_Dll* db : {&gDB(), &gDBEstadisticas()}) {
            if (db->gCnn.State() != 0)
                db->gCnn.Close();
            db->gOpenFlag = false;
        }
        LiberarGDB();
    }
}

// The settings cannot be read (a page of their table, or of their key, damaged
// on the disk): one message says so and why, and the station does not open with
// the defaults in place of the plant's values (its weight limits).
TEST_F(IniciarAplicacion, UnaConfiguracionIlegibleDaUnSoloMensajeYNoAbre)
{
    // The first pass damages a page of the settings table, the second a page of its key index.
    for (const char* objeto : {"TA_CONFIGURACION", "IX_TA_CONFIGURACION_CLAVE"}) {
        SCOPED_TRACE(objeto);
        // A fresh demo copy on each pass, so only one object is damaged at a time.
        demo.emplace();
        DanarPagina(demo->file(), QString::fromLatin1(objeto));
        TestDialogs dialogos;
        dialogos.expectMessage(ui::vbOK, QStringLiteral("No se puede leer la configuracion de la estacion"));
        EXPECT_TRUE(iniciar(kParametros.arg("operador")));
        ASSERT_EQ(dialogos.shown().size(), 1u);
        EXPECT_TRUE(dialogos.shown()[0].text.contains(QStringLiteral("esta dañada"))) << qPrintable(dialogos.shown()[0].text);
        EXPECT_EQ(dialogosMostrados, 0);
        for (DB_Dll* db : {&gDB(), &gDBEstadisticas()}) {
            if (db->gCnn.State() != 0)
                db->gCnn.Close();
            db->gOpenFlag = false;
        }
        LiberarGDB();
    }
}

TEST_F(IniciarAplicacion, SinParametrosConUsarIniTomaLaConexionDelArchivoIni)
{
    // The INI section is the machine name and the identity, upper-cased, joined by '|' and
    // followed by BaseDeDatos.
    const QString seccion = gEntorno().NombreMaquina().toUpper() + "|" + gEntorno().NombreIdentidad().toUpper()
                          + "BaseDeDatos";
    // The server is written with a '|' inside and is read back as "(local)", as the check below
    // shows.
    gArchivoIni().EscribirValor("LANZADOR.INI", seccion, "Servidor", "(lo|cal)");
    gArchivoIni().EscribirValor("LANZADOR.INI", seccion, "DbName", "demo");
    gArchivoIni().EscribirValor("LANZADOR.INI", seccion, "Usuario", gUtilidades().CodificarClave("operador"));
    gArchivoIni().EscribirValor("LANZADOR.INI", seccion, "UserPassWord", gUtilidades().CodificarClave("operador"));
    TestDialogs dialogos;
    QString cadena;
    long cursor = 3;
    // True with a parameter string of blanks takes the connection from LANZADOR.INI.
    ModGlobal::IniciarAplicacion(true, "  ", cadena, cursor);
    EXPECT_EQ(gDB().gServidor, "(local)");
    EXPECT_EQ(gUsuarioActual, "operador");
    // No caja is given anywhere, so it becomes "1".
    EXPECT_EQ(gCaja, "1");
}

TEST_F(IniciarAplicacion, ServidorOracleArmaLaCadenaDeConexion)
{
    TestDialogs dialogos;
    dialogos.expectMessage(ui::vbNo);
    dialogos.expectMessage(ui::vbOK, "No se pudo abrir la conexion");
    QString cadena;
    long cursor = 3;
    // The '#' makes the connection string an OraOLEDB one, with ORCL as the data source. From
    // "#orasrv/x:1521", gServidor keeps "x": the part after the '/' and before the port.
    EXPECT_THROW(ModGlobal::IniciarAplicacion(false, "@Server=#orasrv/x:1521;@DbName=ORCL;@Usuario=u;@Password=p;",
                                              cadena, cursor),
                 ProgramaTerminado);
    EXPECT_EQ(cadena, "Provider=OraOLEDB.Oracle.1;Data Source=ORCL;User Id=u;Password=p;");
    EXPECT_EQ(gDB().gServidor, "x");
}

TEST_F(IniciarAplicacion, ElLoginDeLaBasePuedeVenirDeLosAjustes)
{
    // The login in LANZADOR.INI's Credenciales section replaces the database login on the main
    // connection and in the ODBC string.
    gArchivoIni().EscribirValor("LANZADOR.INI", "Credenciales", "UsuarioBase", "login_planta");
    gArchivoIni().EscribirValor("LANZADOR.INI", "Credenciales", "ClaveBase", gUtilidades().CodificarClave("s3cr3t"));
    TestDialogs dialogos;
    ASSERT_FALSE(iniciar(kParametros.arg("operador")));
    EXPECT_EQ(gDB().gUsuario, "login_planta");
    EXPECT_EQ(gDB().gUserPassWord, "s3cr3t");
    EXPECT_EQ(gConnStringODBC, "DSN=demo; UID=login_planta; PWD=s3cr3t");
    // The database's own user now needs that login's password.
    EXPECT_FALSE(ast::ValidaUsuario("demo", "demo"));

    // A connection chosen in the connection object's own dialog keeps that login.
    intentos = {{true, "operador", "operador"}};
    DB_Dll otra;
    // OpenServerADODB(true) shows the connection object's own dialog, which the script answers.
    otra.OpenServerADODB(true);
    EXPECT_TRUE(otra.gOpenFlag);
    EXPECT_EQ(dialogosMostrados, 1);
    EXPECT_EQ(otra.gUsuario, "login_planta");
    EXPECT_EQ(otra.gUserPassWord, "s3cr3t");
}

TEST_F(IniciarAplicacion, ConEstadisticasElTiempoVieneDeSusAjustes)
{
    crearBaseEstadisticas({{"TimeOut", "120"}});
    TestDialogs dialogos;
    ASSERT_FALSE(iniciar(kParametros.arg("operador")));
    EXPECT_EQ(gTimeOut, 120);
    EXPECT_EQ(gDB().gCnn.CommandTimeout(), 120);
}

TEST_F(IniciarAplicacion, SegundaLlamadaNoReconectaPeroRegistraOtroAcceso)
{
    TestDialogs dialogos;
    {
        // A 16-byte file that the start-up must leave as it is.
        QFile f(carpetaPrograma.filePath("consultas.cvl"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("mascaras propias");
    }
    ASSERT_FALSE(iniciar(kParametros.arg("operador")));
    gCaja = "9";
    // The main connection is already open, so this second start ignores its server, database and
    // caja.
    ASSERT_FALSE(iniciar("@Server=otro;@DbName=otra;@Caja=4;"));
    EXPECT_EQ(gDB().gDBName, "demo");
    EXPECT_EQ(gCaja, "9"); // the parameter text is not read again
    EXPECT_EQ(contar("SELECT COUNT(*) FROM Control_Acceso"), 2);
    EXPECT_EQ(QFile(carpetaPrograma.filePath("consultas.cvl")).size(), 16); // an existing file is left as it is
}

TEST_F(IniciarAplicacion, OtraBaseElegidaEnElDialogoReconectaYVuelveAEmpezar)
{
    // demo2 is a copy of the demo file placed beside it, so it holds the same users.
    ASSERT_TRUE(QFile::copy(demo->file(), QDir(demo->folder()).filePath("demo2.db")));
    TestDialogs dialogos;
    dialogos.expectMessage(ui::vbOK, "El usuario o clave en la base de datos es incorrecto!");
    // The dialog points at demo2 with valid credentials. The start-up reconnects there and writes
    // its access row there.
    intentos = {{true, "admin", "admin", "demo2"}};
    ASSERT_FALSE(iniciar(kParametros.arg("mala")));
    EXPECT_EQ(gDB().gDBName, "demo2");
    EXPECT_EQ(gUsuarioActual, "admin");
    // contar reads the demo copy, which got no access row.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM Control_Acceso"), 0);
    ado::Connection cn;
    cn.Open("PROVIDER=SQLOLEDB;Server=(local);Database =demo2;UId=x;Pwd=x;");
    ado::Recordset rs = cn.Execute("SELECT COUNT(*) FROM Control_Acceso");
    EXPECT_EQ(rs.Fields(0).Value().toLong(), 1);
    cn.Close();
}

TEST_F(IniciarAplicacion, ConElDialogoRealLaPrimeraConexionQuedaRegistrada)
{
    // The real login dialog replaces the scripted one for this test.
    ModGlobal::InstalarInterfazInicio();
    TestDialogs dialogos;
    dialogos.expectMessage(ui::vbOK, "El usuario o clave en la base de datos es incorrecto!");
    bool visto = false;
    QString servidorVisto, clavePrevia;
    QTimer conductor;
    conductor.setInterval(20);
    // Polls every 20 ms for the modal dialog and answers it only once, since visto blocks any
    // later answer.
    QObject::connect(&conductor, &QTimer::timeout, [&] {
        auto* dialogo = qobject_cast<frmAcceso*>(QApplication::activeModalWidget());
        if (!dialogo || visto)
            return;
        visto = true;
        servidorVisto = dialogo->TxtServidor->text();
        clavePrevia = dialogo->TxtUserPassword->text();
        dialogo->TxtUserId->setText("admin");
        dialogo->TxtUserPassword->setText("admin");
        dialogo->bcAceptar->click();
    });
    conductor.start();
    ASSERT_FALSE(iniciar(kParametros.arg("mala")));
    EXPECT_TRUE(visto);
    EXPECT_EQ(servidorVisto, "(local)");
    // The dialog opens with the rejected password from the parameter string in its box.
    EXPECT_EQ(clavePrevia, "mala");
    EXPECT_EQ(gUsuarioActual, "admin");
    // The first "Conectar" without a saved-connections file registers the connection.
    QFile bases(carpetaPrograma.filePath("BASES.TXT"));
    ASSERT_TRUE(bases.open(QIODevice::ReadOnly));
    // No BASES.TXT existed, so the first Conectar wrote the connection to it.
    EXPECT_TRUE(bases.readAll().startsWith("DEMO / (LOCAL),demo,"));
}

} // namespace
