// What the operator reads when the closing from the command line
// ("--finalizar-romaneo") meets a database it cannot use: every box speaks
// Spanish and says what is wrong (another program holds the database, a file
// beside it cannot be used, a view or trigger calls a function the station
// refuses), never the engine's English, the server's number in front of a text, or
// advice about the login when the login is not to blame; and a run that ends in
// the start-up leaves the program with a failed exit code.
#include "EntornoInicio.h"
#include "BloqueoAjeno.h"
#include "app/FinalizarRomaneoLinea.h"
#include "data/DB_Dll.h"
#include "data/FinPrograma.h"
#include "platform/ui/Dialogs.h"
#include <QFile>
#include <functional>
#include <sqlite3.h>
#include <unistd.h>

namespace {

const QString kParametros = QStringLiteral("@Server=(local);@DbName=demo;@Usuario=admin;@Password=admin;@Caja=1;");
const QString kNoAbre = QStringLiteral("No se pudo abrir la conexion con la base de datos.");
const QString kConsejoAcceso = QStringLiteral("Verifique el Usuario");
const QString kOcupada = QStringLiteral("Se agoto el tiempo de espera: la base de datos esta en uso por otro programa.");

// Another program writes the schema: it knows the functions its views and
// triggers call.
void esquemaAjeno(const QString& archivo, const char* sql)
{
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(archivo).constData(), &raw, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    for (const char* nombre : {"readfile", "load_extension"})
        sqlite3_create_function_v2(raw, nombre, 1, SQLITE_UTF8, nullptr,
                                   [](sqlite3_context* c, int, sqlite3_value**) { sqlite3_result_null(c); }, nullptr,
                                   nullptr, nullptr);
    EXPECT_EQ(sqlite3_exec(raw, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(raw);
    sqlite3_close(raw);
}

// A view of the slaughter list the closing reads, whose column calls `funcion`.
QByteArray vistaRomaneo(const char* funcion)
{
    return QStringLiteral("DROP TABLE V_MV_TROPA_ROMANEO; CREATE VIEW V_MV_TROPA_ROMANEO AS SELECT %1('x') AS "
                          "IdPLanilla, 'VQ' AS Categoria, 1 AS kgd, 1 AS kgi, 1004 AS IDTROPA, 1 AS secuencia;")
        .arg(QLatin1String(funcion))
        .toUtf8();
}

class TextosAlOperador : public EntornoInicio {
protected:
    // A journal (or its index) planted beside the database file: a link, symbolic
    // or hard, to a file that is none.
    enum class Enlace { Simbolico, Duro };
    void PlantarDiarioAjeno(const QString& sufijo = QStringLiteral("-wal"), Enlace enlace = Enlace::Simbolico)
    {
        otroArchivo = demo->folder() + QStringLiteral("/otro");
        QFile f(otroArchivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
        f.close();
        const QString diario = demo->file() + sufijo;
        if (enlace == Enlace::Simbolico)
            ASSERT_TRUE(QFile::link(otroArchivo, diario));
        else
            ASSERT_EQ(::link(QFile::encodeName(otroArchivo).constData(), QFile::encodeName(diario).constData()), 0);
    }
    QString otroArchivo; // the file a planted journal reaches
};

TEST_F(TextosAlOperador, CadaCajaDiceEnCastellanoQuePaso)
{
    const bool odbc = qEnvironmentVariable("STATION_ODBC_SQLITE") == QLatin1String("1");
    // Words of the engine, the driver or the server's login that must never reach a box.
    const QStringList ajenas = {QStringLiteral("Cannot"), QStringLiteral("locked"), QStringLiteral("login"),
                                QStringLiteral("unsafe"), QStringLiteral("recognized"), QStringLiteral("Embedded"),
                                QStringLiteral("1222 :"), QStringLiteral("195 :"), QStringLiteral("database file")};
    struct Caja {
        int respuesta;
        QString texto;   // part of the text
        QString titulo;  // the whole title, when checked
        bool consejo;    // the login advice shows
    };
    struct Caso {
        const char* caso;
        std::function<void()> preparar;
        std::vector<Caja> cajas;
        int salida; // FinalizarRomaneoLinea's answer; -1: the start-up ended the program
        bool soloMotor = false; // the embedded engine's own opening and error box (a driver names itself)
    };
    std::optional<BloqueoAjeno> bloqueo;
    sqlite3* otro = nullptr;
    const Caso casos[] = {
        {"no such database: the login and name are worth checking",
         [&] { QFile::remove(demo->file()); },
         {{ui::vbNo, QStringLiteral("No existe la base de datos \"demo\""), QString(), true}, {ui::vbOK, kNoAbre, QString(), false}},
         -1},
        {"a database in the rollback journal another program holds at its first opening (the station waits to switch it)",
         [&] {
             gDB().gExtended = QStringLiteral("Connect Timeout=1;");
             esquemaAjeno(demo->file(), "PRAGMA journal_mode=DELETE");
             bloqueo.emplace(demo->file());
         },
         {{ui::vbNo, QStringLiteral("La base de datos \"demo\" esta en uso por otro programa"), QString(), false},
          {ui::vbOK, kNoAbre, QString(), false}},
         -1, true},
        {"a journal beside the file that is a link to another file",
         [&] { PlantarDiarioAjeno(); },
         {{ui::vbNo, QStringLiteral("No se puede abrir la base de datos \"demo\": su archivo"), QString(), false},
          {ui::vbOK, kNoAbre, QString(), false}},
         -1},
        {"the engine's index beside the file is a link to another file",
         [&] { PlantarDiarioAjeno(QStringLiteral("-shm")); },
         {{ui::vbNo, QStringLiteral("No se puede abrir la base de datos \"demo\": su archivo"), QString(), false},
          {ui::vbOK, kNoAbre, QString(), false}},
         -1},
        {"a journal beside the file that is a hard link to another file",
         [&] { PlantarDiarioAjeno(QStringLiteral("-wal"), Enlace::Duro); },
         {{ui::vbNo, QStringLiteral("No se puede abrir la base de datos \"demo\": su archivo"), QString(), false},
          {ui::vbOK, kNoAbre, QString(), false}},
         -1},
        {"the engine's index beside the file is a hard link to another file",
         [&] { PlantarDiarioAjeno(QStringLiteral("-shm"), Enlace::Duro); },
         {{ui::vbNo, QStringLiteral("No se puede abrir la base de datos \"demo\": su archivo"), QString(), false},
          {ui::vbOK, kNoAbre, QString(), false}},
         -1},
        {"a view the closing reads calls load_extension",
         [&] { esquemaAjeno(demo->file(), vistaRomaneo("load_extension").constData()); },
         {{ui::vbOK, QStringLiteral("No se pudo finalizar el romaneo de la tropa 1004: Una vista, un disparador o un valor "
                                    "predeterminado de la base de datos usa la funcion 'load_extension', que la estacion "
                                    "no permite"),
           QStringLiteral("Finalizar romaneo"), false}},
         1},
        {"a view the closing reads calls readfile",
         [&] { esquemaAjeno(demo->file(), vistaRomaneo("readfile").constData()); },
         {{ui::vbOK, QStringLiteral("No se pudo finalizar el romaneo de la tropa 1004: La funcion 'readfile' no existe en "
                                    "esta base de datos o la estacion no la permite"),
           QString(), false}},
         1},
        {"a trigger on the access row calls readfile: said once, without the number",
         [&] {
             esquemaAjeno(demo->file(),
                          "CREATE TRIGGER tx BEFORE INSERT ON Control_Acceso BEGIN SELECT readfile('/etc/passwd'); END;");
         },
         {{ui::vbOK, QStringLiteral("La funcion 'readfile' no existe"), QStringLiteral("Aviso al Operador!"), false},
          {ui::vbOK, QStringLiteral("Romaneo de la tropa 1004 finalizado"), QString(), false}},
         0},
        {"another program holds the database during the start-up and the closing",
         [&] {
             crearBaseEstadisticas({{QStringLiteral("TimeOut"), QStringLiteral("1")}});
             esquemaAjeno(demo->file(), "PRAGMA journal_mode=WAL");
             ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(demo->file()).constData(), &otro, SQLITE_OPEN_READWRITE, nullptr),
                       SQLITE_OK);
             ASSERT_EQ(sqlite3_exec(otro, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
         },
         {{ui::vbOK, kOcupada, QStringLiteral("Aviso al Operador!"), false},
          {ui::vbOK, QStringLiteral("No se pudo finalizar el romaneo de la tropa 1004: ") + kOcupada, QString(), false}},
         1},
    };
    for (const Caso& c : casos) {
        if (c.soloMotor && odbc)
            continue;
        SCOPED_TRACE(c.caso);
        TearDown();
        SetUp();
        otroArchivo.clear();
        c.preparar();
        TestDialogs dialogos;
        for (const Caja& caja : c.cajas)
            dialogos.expectMessage(caja.respuesta, caja.texto);
        int salida = -1;
        try {
            salida = app::FinalizarRomaneoLinea(QStringLiteral("1004"), kParametros);
        } catch (const ProgramaTerminado&) {
        }
        bloqueo.reset();
        if (otro) {
            sqlite3_close(otro);
            otro = nullptr;
        }
        EXPECT_EQ(salida, c.salida);
        // A file a planted journal reaches is left as it was.
        if (!otroArchivo.isEmpty()) {
            QFile otro(otroArchivo);
            EXPECT_TRUE(otro.open(QIODevice::ReadOnly) && otro.readAll() == "x");
        }
        ASSERT_EQ(dialogos.shown().size(), c.cajas.size());
        for (std::size_t i = 0; i < c.cajas.size(); ++i) {
            const auto& vista = dialogos.shown()[i];
            if (!c.cajas[i].titulo.isEmpty()) {
                EXPECT_EQ(vista.title, c.cajas[i].titulo);
            }
            EXPECT_EQ(vista.text.contains(kConsejoAcceso), c.cajas[i].consejo) << vista.text.toStdString();
            for (const QString& ajena : ajenas) {
                EXPECT_FALSE(vista.text.contains(ajena)) << vista.text.toStdString();
                EXPECT_FALSE(vista.title.contains(ajena)) << vista.title.toStdString();
            }
            EXPECT_LE(vista.text.count(QStringLiteral("Se agoto el tiempo de espera")), 1) << vista.text.toStdString();
        }
    }
}

// The engine's or driver's own words stay where whoever looks into a failed
// opening finds them: the connection object's log.
TEST_F(TextosAlOperador, ElDetalleDelMotorQuedaEnElRegistro)
{
    PlantarDiarioAjeno();
    TestDialogs dialogos;
    dialogos.expectMessage(ui::vbNo, QStringLiteral("No se puede abrir la base de datos \"demo\""));
    dialogos.expectMessage(ui::vbOK, kNoAbre);
    EXPECT_THROW(app::FinalizarRomaneoLinea(QStringLiteral("1004"), kParametros), ProgramaTerminado);
    QFile registro(carpetaPrograma.path() + QStringLiteral("/CVERR.LOG"));
    ASSERT_TRUE(registro.open(QIODevice::ReadOnly));
    const QString lineas = QString::fromLatin1(registro.readAll());
    EXPECT_TRUE(lineas.contains(QStringLiteral("Rutina: - OpenServerADODB Mensaje Cannot open database \"demo\"")))
        << lineas.toStdString();
    // The embedded engine's own check, or the driver's engine opening the link.
    EXPECT_TRUE(lineas.contains(QStringLiteral("demo.db-wal beside it is a link"))
                || lineas.contains(QStringLiteral("unable to open database file")))
        << lineas.toStdString();
    EXPECT_TRUE(lineas.contains(QStringLiteral("Respondi\u00f3 : No"))) << lineas.toStdString();
}

// A run the start-up ends (here: its database does not exist) ends the program
// with a failed exit code, so a script or a scheduler that started it sees it;
// the real ending, in a child process.
TEST_F(TextosAlOperador, UnInicioFallidoTerminaConCodigoDeFalla)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    QFile::remove(demo->file());
    EXPECT_EXIT(
        {
            InstalarFinPrograma(nullptr);
            ui::installDialogs(nullptr); // the boxes to the error output, each answered with its default
            app::FinalizarRomaneoLinea(QStringLiteral("1004"), kParametros);
            std::_Exit(0); // not reached: the start-up ends the program
        },
        ::testing::ExitedWithCode(kSalidaFallida), "No se pudo abrir la conexion con la base de datos");
}

} // namespace
