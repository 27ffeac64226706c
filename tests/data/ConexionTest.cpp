// Opening the connection object, the administrator test, the failure box, and the
// recovery of a lost connection with its counters and the operator's question.
#include "ArchivoDeBase.h"
#include "ConexionDemo.h"
#include "ManosAjenas.h"
#include "MarcaCarga.h"
#include "platform/ado/ConnectionString.h"
#include "TestDialogs.h"
#include "data/FinPrograma.h"
#include <QFile>
#include <gtest/gtest.h>
#include <cstring>

namespace {

// The opening words of the lost-connection question. They are used both to queue answers to it and
// to pick those boxes out of everything shown.
const QString kPregunta = QStringLiteral("Se perdio la conexion con la base de datos ");

// Records how often the program was told to end, instead of ending it.
class FinRegistrado {
public:
    // Installs a counter as the handler for ending the program and keeps the handler that
    // InstalarFinPrograma hands back, so the destructor can put it in place again for later tests.
    FinRegistrado() { m_anterior = InstalarFinPrograma([this] { ++veces; }); }
    ~FinRegistrado() { InstalarFinPrograma(m_anterior); }
    int veces = 0;

private:
    std::function<void()> m_anterior;
};

// Each user opens its own demo copy. Only admin comes out as administrator, and the connection
// string and provider are the same for all three.
TEST(Conexion, OpensTheDemoDatabaseAndTellsAdministratorsApart)
{
    struct Caso {
        QString usuario;
        bool admin;
    };
    for (const Caso& c : {Caso{QStringLiteral("admin"), true}, Caso{QStringLiteral("operador"), false},
                          Caso{QStringLiteral("nadie"), false}}) {
        SCOPED_TRACE(c.usuario.toStdString());
        ConexionDemo demo(c.usuario);
        EXPECT_TRUE(gDB().gOpenFlag);
        EXPECT_EQ(gDB().gEsAdmin, c.admin);
        EXPECT_EQ(gDB().gConnString, QStringLiteral("PROVIDER=SQLOLEDB;Server=(local);Database =demo;UId=demo;Pwd=demo;"));
        EXPECT_EQ(gDB().gProveedor, QStringLiteral("SQLOLEDB"));
    }
}

// The program user is operador, yet both extra objects come out as administrator: with these two
// flag combinations the user is not checked.
TEST(Conexion, AdministratorTestModes)
{
    ConexionDemo demo(QStringLiteral("operador"));
    DB_Dll otro;
    otro.gServidor = QStringLiteral("(local)");
    otro.gDBName = QStringLiteral("demo");
    otro.OpenServerADODB(false, 3, QString(), false, true);
    EXPECT_TRUE(otro.gOpenFlag);
    EXPECT_TRUE(otro.gEsAdmin) << "without the test everyone is administrator";

    DB_Dll silencioso;
    silencioso.gServidor = QStringLiteral("(local)");
    silencioso.gDBName = QStringLiteral("demo");
    silencioso.OpenServerADODB(false, 3, QString(), true, false);
    EXPECT_TRUE(silencioso.gEsAdmin) << "the silent mode does not read the user";
}

// A server ending in # selects the Oracle template, which uses the database name as Data Source
// and leaves out gExtended. The simulated unreachable server keeps both of the next two opens from
// reaching any server.
TEST(Conexion, ConnectionStringTemplates)
{
    DB_Dll db;
    db.gServidor = QStringLiteral("PLANTA#");
    db.gDBName = QStringLiteral("ORCL");
    db.gUsuario = QStringLiteral("u");
    db.gUserPassWord = QStringLiteral("p");
    db.gExtended = QStringLiteral("App=x;");
    db.gCnn.simulateUnreachableServer(2); // no server is asked
    db.OpenServerADODB(false, 3, QString(), true, false);
    EXPECT_EQ(db.gConnString, QStringLiteral("Provider=OraOLEDB.Oracle.1;Data Source=ORCL;User Id=u;Password=p;"));
    EXPECT_FALSE(db.gOpenFlag);

    // Without the #, the SQL Server template is used even though gProveedor still names Oracle,
    // and gExtended is appended.
    db.gServidor = QStringLiteral("SRV\\SQL");
    db.gProveedor = QStringLiteral("OraOLEDB.Oracle.1");
    db.OpenServerADODB(false, 3, QStringLiteral("   "), true, false);
    EXPECT_EQ(db.gConnString, QStringLiteral("PROVIDER=SQLOLEDB;Server=SRV\\SQL;Database =ORCL;UId=u;Pwd=p;App=x;"))
        << "blank connection string means the template; SQL Server always names SQLOLEDB";
    EXPECT_FALSE(db.gOpenFlag) << "a failed open leaves the flag false";

    // A value that could end its item or read as quoting is braced, "}" doubled.
    db.gServidor = QStringLiteral("SRV;Driver=Otro");
    db.gUserPassWord = QStringLiteral("p}x");
    db.gCnn.simulateUnreachableServer(1);
    db.OpenServerADODB(false, 3, QString(), true, false);
    // The server holds a ;, so it is braced whole. p}x becomes {p}}x}, with its } doubled inside
    // the braces.
    EXPECT_EQ(db.gConnString, QStringLiteral("PROVIDER=SQLOLEDB;Server={SRV;Driver=Otro};Database =ORCL;UId=u;Pwd={p}}x};App=x;"));
}

// What is typed into the login dialog (server, database, the database login) is
// one value each: no keyword it carries names a driver, a data source or a library
// for the connection. A value holding every sign still reaches the database as it is.
TEST(Conexion, TypedValuesNeverAddConnectionKeywords)
{
    ConexionDemo demo;
    // comprobarControl runs once before the cases, and olvidar runs after each one, so every case
    // starts with the marker library not loaded.
    MarcaCarga marca;
    marca.comprobarControl();
    const QString so = MarcaCarga::biblioteca();
    // A tail that, if split into separate keywords, would switch to the SQLite driver on the demo
    // file and load the marker library.
    const QString cola = QStringLiteral(";Driver=SQLite3;Database=%1;LoadExt=%2").arg(demo.base.file(), so);
    struct Caso {
        const char* que;
        QString servidor, base, usuario, clave;
        bool abre;
    };
    const QString local = QStringLiteral("(local)"), nombre = demo.base.name();
    // Server and database values that carry the tail must not open, because each whole text is
    // taken as one name. The login cases are expected to open with the value kept whole.
    const Caso casos[] = {
        {"server naming a driver", QStringLiteral("x") + cola, nombre, {}, {}, false},
        {"server naming a library", local + QStringLiteral(";LoadExt=") + so, nombre, {}, {}, false},
        {"server naming a data source", QStringLiteral("x;DSN=SQLite3") + cola, nombre, {}, {}, false},
        {"server in braces", QStringLiteral("{x}") + cola, nombre, {}, {}, false},
        {"server closing a brace", QStringLiteral("x}") + cola + QStringLiteral(";{y"), nombre, {}, {}, false},
        {"server in double quotes", QStringLiteral("\"x") + cola + QStringLiteral("\""), nombre, {}, {}, false},
        {"server in single quotes", QStringLiteral("'x") + cola + QStringLiteral("'"), nombre, {}, {}, false},
        {"database naming a driver", local, nombre + cola, {}, {}, false},
        {"database naming a library", local, nombre + QStringLiteral(";LoadExt=") + so, {}, {}, false},
        {"database closing a brace", local, nombre + QStringLiteral("}}") + cola, {}, {}, false},
        {"login user naming a driver", local, nombre, QStringLiteral("u") + cola, QStringLiteral("p"), true},
        {"login password naming a library", local, nombre, QStringLiteral("u"), QStringLiteral("p};LoadExt=") + so, true},
        {"login password with every sign", local, nombre, QStringLiteral("u"), QStringLiteral(" a;b}{c=\"' "), true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        DB_Dll db;
        // The hook plays the login dialog: it fills the four values and accepts. It is removed
        // right after the open, because a hook left installed would answer dialogs in later tests.
        DB_Dll::InstalarDialogoAcceso([&](DatosDialogoAcceso& d) {
            d.Servidor = c.servidor;
            d.DbName = c.base;
            d.UsuarioBase = c.usuario;
            d.ClaveBase = c.clave;
            d.Aceptar = true;
        });
        db.OpenServerADODB(true, 3, QString(), true, false);
        DB_Dll::InstalarDialogoAcceso(nullptr);
        EXPECT_FALSE(marca.cargada()) << "a library named in a typed value was loaded";
        EXPECT_EQ(db.gOpenFlag, c.abre) << qPrintable(db.gConnString);
        if (c.abre) {
            EXPECT_EQ(db.gUserPassWord, c.clave);
            // Parsing the stored string back gives exactly the typed password, so its braces,
            // quotes and semicolons did not end the item.
            EXPECT_EQ(ado::detail::parseConnectionString(db.gConnString).password, c.clave) << "the password is one value";
        }
        marca.olvidar();
    }
}

// The first open fails on database no_hay. The box, answered Yes, leads to one call of the login
// dialog, which sees the failing name and the program user and switches to demo.
TEST(Conexion, FailureBoxRetriesThroughTheConnectionDialog)
{
    ConexionDemo demo;
    TestDialogs dlg;
    DB_Dll db;
    db.gServidor = QStringLiteral("(local)");
    db.gDBName = QStringLiteral("no_hay");
    db.gUsuario = QStringLiteral("no_hay");
    db.gUserPassWord = QStringLiteral("Secreto99");
    int vecesDialogo = 0;
    DB_Dll::InstalarDialogoAcceso([&](DatosDialogoAcceso& d) {
        ++vecesDialogo;
        EXPECT_EQ(d.DbName, QStringLiteral("no_hay"));
        EXPECT_EQ(d.UserId, QStringLiteral("admin"));
        d.DbName = QStringLiteral("demo");
        d.Servidor = QStringLiteral("(local)");
        d.Aceptar = true;
    });
    dlg.expectMessage(ui::vbYes, QStringLiteral("Codigo Nativo: 4060"));
    db.OpenServerADODB(false, 3, QString(), true, true);
    DB_Dll::InstalarDialogoAcceso(nullptr);

    EXPECT_EQ(vecesDialogo, 1);
    EXPECT_TRUE(db.gOpenFlag);
    // After the dialog, the database name also serves as login and password.
    EXPECT_EQ(db.gUsuario, QStringLiteral("demo")) << "the database name is the SQL login";
    EXPECT_EQ(db.gUserPassWord, QStringLiteral("demo"));
    const auto& caja = dlg.shown().at(0);
    EXPECT_EQ(caja.title, QStringLiteral(" Error de Conexion a Base de Datos"));
    EXPECT_EQ(caja.style, ui::vbYesNo + ui::vbCritical);
    EXPECT_TRUE(caja.text.startsWith(QStringLiteral(" Estado de Sql: ")));
    EXPECT_TRUE(caja.text.contains(QStringLiteral("(local)\\YARUMO")));
    EXPECT_TRUE(caja.text.endsWith(QStringLiteral(" - Desea Intentarlo Nuevamente??? ")));
    EXPECT_FALSE(caja.text.contains(QStringLiteral("Secreto99")));
}

// Answering No to the failure box leaves the object closed.
TEST(Conexion, DecliningOrCancellingLeavesItClosed)
{
    ConexionDemo demo;
    TestDialogs dlg;
    DB_Dll db;
    db.gServidor = QStringLiteral("(local)");
    db.gDBName = QStringLiteral("no_hay");
    dlg.expectMessage(ui::vbNo, QStringLiteral("Estado de Sql"));
    db.OpenServerADODB();
    EXPECT_FALSE(db.gOpenFlag);

    // Asking for the dialog with none there counts as cancelled: nothing opens, nothing shows.
    DB_Dll pide;
    // The dialog is requested but no hook is installed, which counts as cancelled. No box is
    // queued, and the connection stays in state 0.
    pide.OpenServerADODB(true);
    EXPECT_FALSE(pide.gOpenFlag);
    EXPECT_EQ(pide.gCnn.State(), 0);
}

// Plataforma 1 marks the server with # (as planta#) and selects the Oracle provider. The login
// typed for SQL Server is replaced by the database name as both user and password.
TEST(Conexion, OracleChosenInTheDialogMarksTheServer)
{
    TestDialogs dlg;
    DB_Dll db;
    DB_Dll::InstalarDialogoAcceso([](DatosDialogoAcceso& d) {
        d.DbName = QStringLiteral("ORCL");
        d.Servidor = QStringLiteral("planta");
        d.Plataforma = 1;
        d.Aceptar = true;
        d.UsuarioBase = QStringLiteral("login_sql"); // a SQL Server login does not apply to Oracle
        d.ClaveBase = QStringLiteral("clave_sql");
    });
    // One failing attempt, so the open fails without asking a server; only the strings it builds
    // are checked.
    db.gCnn.simulateUnreachableServer(1);
    db.OpenServerADODB(true, 3, QString(), true, false);
    DB_Dll::InstalarDialogoAcceso(nullptr);
    EXPECT_EQ(db.gServidor, QStringLiteral("planta#"));
    EXPECT_EQ(db.gProveedor, QStringLiteral("OraOLEDB.Oracle.1"));
    EXPECT_EQ(db.gConnString, QStringLiteral("Provider=OraOLEDB.Oracle.1;Data Source=ORCL;User Id=ORCL;Password=ORCL;"));
}

// No box is queued, so each step here must pass silently. An already open object stays open, a
// connection closed by hand is reopened by ReintentaConectar, and an unreachable server leaves the
// flag false.
TEST(Conexion, ReopeningAnOpenObjectIsSilent)
{
    ConexionDemo demo;
    TestDialogs dlg;
    gDB().OpenServerADODB();
    EXPECT_TRUE(gDB().gOpenFlag);
    EXPECT_EQ(gDB().gCnn.State(), 1);

    gDB().gCnn.Close();
    gDB().ReintentaConectar();
    EXPECT_TRUE(gDB().gOpenFlag) << "a closed connection is simply opened again";

    gDB().gCnn.simulateUnreachableServer(1);
    gDB().ReintentaConectar();
    EXPECT_FALSE(gDB().gOpenFlag) << "an unreachable server shows nothing";
}

// The Jet provider builds a Data Source string from the file path, with an empty User Id and
// Password.
TEST(Conexion, LocalDatabaseFile)
{
    ConexionDemo demo;
    TestDialogs dlg;
    DB_Dll local;
    local.gProveedor = DB_Dll::pJETOLEDB40();
    local.gDBName = demo.base.file();
    local.OpenLocalADODB();
    EXPECT_EQ(local.gCnn.State(), 1);
    EXPECT_EQ(local.gConnString, QStringLiteral("PROVIDER=Microsoft.Jet.OLEDB.4.0;Data Source =") + demo.base.file()
                                     + QStringLiteral(";User Id=;Password=;"));

    // A missing file asks for another one; cancelling opens nothing.
    DB_Dll falta;
    falta.gProveedor = DB_Dll::pJETOLEDB40();
    falta.gDBName = demo.base.folder() + QStringLiteral("/no_hay.mdb");
    // An empty path answers the file dialog, which counts as cancelled. The connection stays
    // closed, while the dialog object keeps its title.
    dlg.expectFile(QString());
    falta.OpenLocalADODB();
    EXPECT_EQ(falta.gCnn.State(), 0);
    ASSERT_TRUE(falta.CmdDlg);
    EXPECT_EQ(falta.CmdDlg->TituloDialogo, QStringLiteral("Buscar Base de Datos"));
}

// Members are built in declaration order: the demo copy is open before db is bound, and the
// dialogs and the end handler are in place before any statement runs.
class ConexionPerdida : public ::testing::Test {
protected:
    ConexionDemo demo;
    TestDialogs dlg;
    FinRegistrado fin;
    DB_Dll& db = gDB();

    // Marks the connection as lost, then makes that many reconnection attempts fail before one
    // succeeds; with 0, the first reconnection works.
    void Perder(int reconexionesFallidas)
    {
        db.gCnn.simulateLostConnection(true);
        if (reconexionesFallidas > 0)
            db.gCnn.simulateUnreachableServer(reconexionesFallidas);
    }
    QStringList CajasConPregunta() const
    {
        QStringList r;
        for (const auto& s : dlg.shown())
            if (s.text.contains(kPregunta))
                r << s.text;
        return r;
    }
    // Counts the test rows from an outside connection. value(0) gives an empty string when nothing
    // comes back, and toInt reads that as 0.
    int Cajeros()
    {
        return demo.Columna(QStringLiteral("SELECT COUNT(*) FROM V_TA_Cajas WHERE Descripcion = 'PERDIDA'")).value(0).toInt();
    }
    QString insert = QStringLiteral("INSERT INTO V_TA_Cajas (IdCajas, Descripcion, Confidencial) VALUES ('  77', 'PERDIDA', 0)");
};

// The counts imply a question after the fourth failed attempt and another after each further
// failure, each answered Yes. With 5 failures, attempts 1 to 4 fail, a question follows, attempt 5
// fails, a second question follows, and attempt 6 succeeds.
TEST_F(ConexionPerdida, AStatementReconnectsAndRunsAgain)
{
    struct Caso {
        int fallidas;
        int preguntas; // the question comes after the fourth failed attempt
    };
    for (const Caso& c : {Caso{0, 0}, Caso{3, 0}, Caso{4, 1}, Caso{5, 2}}) {
        SCOPED_TRACE(c.fallidas);
        // The row is deleted first, so a count of exactly 1 shows the insert ran once and not
        // twice after reconnecting.
        db.EjecutaConsultaSQL(QStringLiteral("DELETE FROM V_TA_Cajas WHERE IdCajas = '  77'"));
        dlg.clear();
        for (int i = 0; i < c.preguntas; ++i)
            dlg.expectMessage(ui::vbYes, kPregunta);
        Perder(c.fallidas);
        db.EjecutaConsultaSQL(insert);
        EXPECT_EQ(db.gCnn.Errors().Count(), 0);
        EXPECT_EQ(Cajeros(), 1);
        EXPECT_EQ(CajasConPregunta().size(), c.preguntas);
    }
    EXPECT_EQ(fin.veces, 0);
}

// What the connection object counts as its database put back under it, for a
// screen to load again what it shows: another program's restore (the engine's
// backup written onto the open file), each time, and a reconnection after a
// lost link. Rows written by this connection or another are no such event, nor
// is looking again at a file that stayed as it was.
TEST_F(ConexionPerdida, CuentaLaBasePuestaDeNuevoBajoLaConexion)
{
    const QString archivo = demo.base.file();
    const QString copia = demo.base.folder() + QStringLiteral("/copia.db");
    // The engine takes the copy before any case, without the test row; it later serves as the
    // restore source.
    ASSERT_TRUE(CopiaPorElMotor(archivo, copia));
    struct Caso {
        const char* nombre;
        std::function<bool()> hacer; // false: it could not be done
        long cuenta;
    };
    const Caso casos[] = {
        {"nothing", [] { return true; }, 0},
        {"a row of its own",
         [&] {
             db.EjecutaConsultaSQL(insert);
             return db.gCnn.Errors().Count() == 0;
         },
         0},
        {"another program's rows", [&] { return OtroProgramaEjecuta(archivo, "DELETE FROM V_TA_Cajas WHERE IdCajas = '  77'"); }, 0},
        {"another program's restore", [&] { return CopiaPorElMotor(copia, archivo); }, 1},
        {"the same copy restored again", [&] { return CopiaPorElMotor(copia, archivo); }, 1},
        {"another program's VACUUM", [&] { return OtroProgramaEjecuta(archivo, "VACUUM"); }, 1},
        {"a lost link, connected again",
         [&] {
             Perder(0);
             db.EjecutaConsultaSQL(insert);
             return db.gCnn.Errors().Count() == 0;
         },
         1},
    };
    // Counts are compared as differences from the previous case, so each case is measured on its
    // own.
    long antes = db.Reemplazos();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        ASSERT_TRUE(c.hacer());
        const long ahora = db.Reemplazos();
        EXPECT_EQ(ahora - antes, c.cuenta);
        // Reading the counter a second time must not move it.
        EXPECT_EQ(db.Reemplazos(), ahora) << "looked again";
        EXPECT_EQ(db.gCnn.Errors().Count(), 0);
        antes = ahora;
    }
    // Trace of the row: the connection inserts it, the other program deletes it, and the restores
    // and VACUUM bring back a copy without it. Only the last case writes it again, which leaves 1.
    EXPECT_EQ(Cajeros(), 1);
}

TEST_F(ConexionPerdida, TheQuestionNamesTheMainConnectionAndNoEndsTheProgram)
{
    // Answered No, the end handler runs once and the statement call ends in ProgramaTerminado; the
    // row is never written.
    dlg.expectMessage(ui::vbNo, kPregunta);
    Perder(10);
    EXPECT_THROW(db.EjecutaConsultaSQL(insert), ProgramaTerminado);
    EXPECT_EQ(fin.veces, 1);
    const auto& caja = dlg.shown().at(0);
    EXPECT_EQ(caja.title, QStringLiteral("AVISO AL OPERADOR"));
    EXPECT_EQ(caja.style, ui::vbYesNo + ui::vbCritical);
    EXPECT_EQ(caja.text, QStringLiteral("\r\n\r\n\r\nSe perdio la conexion con la base de datos demo\r\n Servidor (local)\r\n\r\n"
                                        "Elija SI para reintentar conectarse\r\nElija NO para cerrar la aplicacion\r\n\r\n\r\n"));
    EXPECT_EQ(Cajeros(), 0);
}

// A query asks sooner than a statement does: after the second failed attempt instead of the
// fourth.
TEST_F(ConexionPerdida, AQueryAsksSoonerAndShowsItsDialogAfterAQuickCure)
{
    // Cured at the first attempt: the open is not repeated by itself; the error
    // dialog offers Retry.
    dlg.expectMessage(ui::vbRetry, QStringLiteral("Ha ocurrido el Siguiente Error (-2147467259)"));
    // Here it is the Retry answer to that box that leaves the recordset open on rows.
    Perder(0);
    ado::Recordset rs;
    db.AbrirRecordset(QStringLiteral("SELECT * FROM MA_CUENTAS"), rs);
    EXPECT_EQ(rs.State(), 1);
    EXPECT_FALSE(rs.EOF_());

    // Cured at the second attempt: repeated without asking.
    dlg.clear();
    Perder(1);
    db.AbrirRecordset(QStringLiteral("SELECT * FROM MA_CUENTAS"), rs);
    EXPECT_EQ(rs.State(), 1);
    EXPECT_TRUE(dlg.shown().empty());

    // Still failing at the second attempt: the question; Yes tries again.
    dlg.expectMessage(ui::vbYes, kPregunta);
    Perder(2);
    db.AbrirRecordset(QStringLiteral("SELECT * FROM MA_CUENTAS"), rs);
    EXPECT_EQ(rs.State(), 1);
    EXPECT_EQ(CajasConPregunta().size(), 1);
}

// Lookups reconnect without their error box. After two failures they still ask the lost-connection
// question, answered Yes here.
TEST_F(ConexionPerdida, ALookupReconnectsWithoutAnyBox)
{
    Perder(0);
    EXPECT_TRUE(db.ExisteEnTabla(QStringLiteral("MA_CUENTAS"), QStringLiteral("CAJA"), QStringLiteral("CodigoOpcional")));
    Perder(1);
    EXPECT_TRUE(db.ExisteEnTablaST(QStringLiteral("MA_CUENTAS"), QStringLiteral("110101001001")));
    EXPECT_TRUE(dlg.shown().empty());

    dlg.expectMessage(ui::vbYes, kPregunta);
    Perder(2);
    EXPECT_TRUE(db.ExisteEnTabla(QStringLiteral("MA_CUENTAS"), QStringLiteral("CAJA"), QStringLiteral("CodigoOpcional")));
}

} // namespace

// The demo database with the first page of a table overwritten on the disk, as a
// failing disk leaves it. Reading the table fails with the server's 824, an error
// of that statement (the connection object keeps its link), and from then on the
// file takes no change through the connection, nor through one opened again on it
// (as the program's start-up opens it once more).
TEST(Conexion, AFileFoundDamagedTakesNoChange)
{
    ConexionDemo demo;
    TestDialogs dlg;
    const QString tabla = QStringLiteral("V_MV_TROPA_CUARTEODESP");
    // The table's first page number, read from the schema over an outside connection. Page 1 holds
    // the file header and the schema, so the damage must land on a later page.
    const long pagina = demo.Columna(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = '%1'").arg(tabla)).value(0).toLong();
    ASSERT_GT(pagina, 1);
    LiberarGDB(); // its pages written into the file itself
    {
        QFile f(demo.base.file());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // The page size, from the file's header (two bytes, big-endian, 1 for 65536).
        const QByteArray cabecera = f.read(18);
        ASSERT_EQ(cabecera.size(), 18);
        // For example, bytes 0x10 and 0x00 give 4096.
        long tamano = (uchar(cabecera[16]) << 8) | uchar(cabecera[17]);
        if (tamano == 1)
            tamano = 65536;
        // Pages count from 1, so page pagina ends at byte pagina*tamano. With page 3 of 4096
        // bytes, the 1200 bytes run from 11088 to 12287, the end of that page.
        ASSERT_TRUE(f.seek(pagina * tamano - 1200));
        QByteArray ruido(1200, '\0');
        for (int i = 0; i < ruido.size(); ++i)
            ruido[i] = char((i * 131 + 71) % 251);
        ASSERT_EQ(f.write(ruido), 1200);
    }
    // Opened again the way the start-up opens it, now on the damaged file.
    ASSERT_TRUE(AbrirGDB(demo.base.name()).gOpenFlag);
    DB_Dll& db = gDB();
    const QString contar = QStringLiteral("SELECT COUNT(*) FROM V_TA_Cajas WHERE Descripcion = 'DANADA'");
    // Reading the damaged table shows the damage box, answered Abort.
    dlg.expectMessage(ui::vbAbort, QStringLiteral("esta dañada"));
    ado::Recordset rs;
    db.AbrirRecordset(QStringLiteral("SELECT * FROM ") + tabla, rs);
    const QString insert = QStringLiteral("INSERT INTO V_TA_Cajas (IdCajas, Descripcion, Confidencial) VALUES ('  78', 'DANADA', 0)");
    // The insert is tried on the same object and on one opened again; both must fail with 824 as
    // their first error.
    for (const char* conexion : {"the same", "opened again"}) {
        SCOPED_TRACE(conexion);
        if (std::strcmp(conexion, "opened again") == 0) {
            LiberarGDB();
            ASSERT_TRUE(AbrirGDB(demo.base.name()).gOpenFlag);
        }
        gDB().EjecutaConsultaSQL(insert);
        ASSERT_GE(gDB().gCnn.Errors().Count(), 1);
        EXPECT_EQ(gDB().gCnn.Errors()[0].NativeError(), 824) << qPrintable(gDB().gCnn.Errors()[0].Description());
    }
    // Seen from an outside connection, no test row reached the file.
    EXPECT_EQ(demo.Columna(contar).value(0), QStringLiteral("0"));
}
