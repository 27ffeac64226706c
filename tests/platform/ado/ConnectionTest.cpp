// Opening connections: which database a connection string reaches, what a bad
// one reports, a second program holding the database, durability, and a long read
// the program stops.
#include "ArchivoDeBase.h"
#include "OtherProgram.h"
#include "platform/ado/LockWait.h"
#include "platform/ado/ReadCut.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <optional>
#include <sqlite3.h>
#include <utility>

namespace {

using namespace ado;

QString jet(const QString& file)
{
    return QStringLiteral("PROVIDER=Microsoft.Jet.OLEDB.4.0;Data Source =%1;User Id=admin;Password=;").arg(file);
}

TEST_F(EngineTest, ServerLocalInAnyCaseOpensTheDatabaseFileOfThatName)
{
    for (const QString& s : {QStringLiteral("PROVIDER=SQLOLEDB;Server=(LOCAL);Database =MOTOR;UId=MOTOR;Pwd=MOTOR;"),
                             QStringLiteral("Provider=SQLOLEDB;server = (Local) ; database=motor"),
                             jet(db->file())}) {
        Connection c;
        c.Open(s);
        EXPECT_EQ(c.State(), adStateOpen) << qPrintable(s);
        EXPECT_TRUE(c.isEmbedded());
        EXPECT_EQ(c.Execute(QStringLiteral("SELECT COUNT(*) FROM PERSONAS")).Fields(0).Value().toLong(), 3);
    }
    EXPECT_EQ(cn.DefaultDatabase(), "Motor");
    cn.setDefaultDatabase(QStringLiteral("MOTOR")); // the same database: nothing changes
    EXPECT_THROW(cn.setDefaultDatabase(QStringLiteral("otra")), RuntimeError);
    EXPECT_EQ(cn.Errors()[0].NativeError(), 911);
}

struct BadOpen {
    const char* what;
    std::function<QString(const DemoDatabase&)> connectionString;
    long native;
    const char* state;
    const char* description;
};

class BadConnections : public EngineTest, public ::testing::WithParamInterface<BadOpen> {};

TEST_P(BadConnections, FailWithAClearErrorAndCreateNothing)
{
    const BadOpen& c = GetParam();
    QFile junk(QDir(db->folder()).filePath(QStringLiteral("basura.db")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    const QStringList before = QDir(db->folder()).entryList(QDir::Files);

    Connection other;
    try {
        other.Open(c.connectionString(*db));
        FAIL() << c.what << ": opened";
    } catch (const RuntimeError& e) {
        ASSERT_GE(other.Errors().Count(), 1) << c.what;
        EXPECT_EQ(e.Number(), other.Errors()[0].Number());
        EXPECT_EQ(other.Errors()[0].NativeError(), c.native) << c.what;
        EXPECT_EQ(other.Errors()[0].SQLState(), QString::fromLatin1(c.state)) << c.what;
        EXPECT_TRUE(other.Errors()[0].Description().contains(QString::fromUtf8(c.description)))
            << c.what << ": " << qPrintable(other.Errors()[0].Description());
    }
    EXPECT_EQ(other.State(), adStateClosed);
    EXPECT_EQ(QDir(db->folder()).entryList(QDir::Files), before) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, BadConnections, ::testing::Values(
    BadOpen{"another server", [](const DemoDatabase&) { return QStringLiteral("Provider=SQLOLEDB;Server=PLANTA01;Database =motor;"); },
            17, "08001", "PLANTA01"},
    BadOpen{"oracle without a driver set", [](const DemoDatabase&) {
                qunsetenv("STATION_ORACLE_ODBC_DRIVER");
                return QStringLiteral("Provider=OraOLEDB.Oracle.1;Data Source=motor;User Id=u;Password=p;"); },
            0, "HY000", "STATION_ORACLE_ODBC_DRIVER"},
    BadOpen{"missing database", [](const DemoDatabase&) { return QStringLiteral("Provider=SQLOLEDB;Server=(local);Database =otra;"); },
            4060, "42000", "otra.db"},
    BadOpen{"name leaving the folder", [](const DemoDatabase&) { return QStringLiteral("Provider=SQLOLEDB;Server=(local);Database =../motor;"); },
            4060, "42000", "not a valid database name"},
    BadOpen{"not a database", [](const DemoDatabase&) { return QStringLiteral("Provider=SQLOLEDB;Server=(local);Database =basura;"); },
            4060, "42000", "basura.db is not a database"},
    BadOpen{"missing data folder", [](const DemoDatabase& d) {
                qputenv("STATION_DATA_DIR", QFile::encodeName(d.folder() + QStringLiteral("/no/hay")));
                return d.connectionString(); },
            4060, "42000", "data folder"},
    BadOpen{"no data folder set: \"datos\" beside the program", [](const DemoDatabase& d) {
                qunsetenv("STATION_DATA_DIR");
                return d.connectionString(); },
            4060, "42000", "/datos does not exist"},
    BadOpen{"local file missing", [](const DemoDatabase& d) { return jet(d.folder() + QStringLiteral("/otra.mdb")); },
            0, "3024", "Could not find file"},
    BadOpen{"local file in a missing folder", [](const DemoDatabase& d) { return jet(d.folder() + QStringLiteral("/no/otra.mdb")); },
            0, "3044", "is not a valid path"},
    BadOpen{"local file that is no database", [](const DemoDatabase& d) { return jet(d.folder() + QStringLiteral("/basura.db")); },
            0, "3343", "Unrecognized database format"}));

TEST_F(EngineTest, ConnectionTransactionsNestWithTheBatchStatements)
{
    EXPECT_EQ(cn.BeginTrans(), 1);
    cn.Execute(QStringLiteral("BEGIN TRANSACTION\r\nINSERT PERSONAS (CODIGO) VALUES ('T1')"));
    cn.CommitTrans(); // the inner commit writes nothing yet
    EXPECT_EQ(scalar(QStringLiteral("SELECT @@TRANCOUNT")).toLong(), 1);
    cn.RollbackTrans(); // and the outer rollback undoes it
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM PERSONAS WHERE CODIGO = 'T1'")).toLong(), 0);

    cn.BeginTrans();
    cn.Execute(QStringLiteral("INSERT PERSONAS (CODIGO) VALUES ('T2')"));
    cn.CommitTrans();
    EXPECT_EQ(db->open().Execute(QStringLiteral("SELECT COUNT(*) FROM PERSONAS WHERE CODIGO = 'T2'")).Fields(0).Value().toLong(), 1);
    EXPECT_THROW(cn.CommitTrans(), RuntimeError);
}

// What "SELECT @@TRANCOUNT" answers, 0 when it fails, as the program reads it.
long askedTranCount(ado::Connection& cn)
{
    try {
        ado::Recordset rs = cn.Execute(QStringLiteral("SELECT @@TRANCOUNT"));
        return rs.State() == adStateOpen && !rs.EOF_() ? rs.Fields(0).Value().toLong() : 0;
    } catch (const RuntimeError&) {
        return 0;
    }
}

// The level told without a statement is the query's answer in every state, and
// telling it touches neither the Errors collection nor the requests sent.
TEST_F(EngineTest, TheTransactionLevelToldWithoutAQueryIsTheQuerysAnswer)
{
    const auto fails = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const RuntimeError&) {
        }
    };
    const QString file = db->file();
    const struct {
        const char* caso;
        std::function<void()> paso;
        long nivel;
    } casos[] = {
        {"no transaction", [] {}, 0},
        {"BEGIN in a batch", [&] { cn.Execute(QStringLiteral("BEGIN TRANSACTION")); }, 1},
        {"nested through the connection", [&] { cn.BeginTrans(); }, 2},
        {"inner COMMIT", [&] { cn.Execute(QStringLiteral("COMMIT TRANSACTION")); }, 1},
        {"outer COMMIT", [&] { cn.CommitTrans(); }, 0},
        {"a COMMIT without BEGIN failed",
         [&] { fails([&] { cn.Execute(QStringLiteral("COMMIT TRANSACTION")); }); }, 0},
        {"a batch failed after its BEGIN",
         [&] { fails([&] { cn.Execute(QStringLiteral("BEGIN TRANSACTION\r\nINSERT INTO PERSONAS (CODIGO) VALUES ('A1')")); }); }, 1},
        {"ROLLBACK", [&] { cn.Execute(QStringLiteral("ROLLBACK TRANSACTION")); }, 0},
        {"nested, then one ROLLBACK", [&] { cn.BeginTrans(); cn.Execute(QStringLiteral("BEGIN TRAN")); cn.RollbackTrans(); }, 0},
        {"link lost inside a transaction", [&] { cn.BeginTrans(); cn.simulateLostConnection(); }, 0},
        {"closed", [&] { cn.Close(); }, 0},
        {"reopened inside a transaction", [&] { cn.Open(); cn.BeginTrans(); }, 1},
        {"the file replaced, not yet noticed",
         [&] {
             const QString copia = file + QStringLiteral(".copia");
             QFile::remove(copia);
             ASSERT_TRUE(QFile::copy(file, copia));
             ASSERT_TRUE(QFile::remove(file));
             ASSERT_TRUE(QFile::rename(copia, file));
         }, 1},
        {"the file replaced, noticed at the commit", [&] { fails([&] { cn.CommitTrans(); }); }, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        c.paso();
        const long errores = cn.Errors().Count();
        const long peticiones = cn.requestsSent();
        const std::optional<long> sabido = cn.knownTranCount();
        EXPECT_EQ(cn.Errors().Count(), errores);
        EXPECT_EQ(cn.requestsSent(), peticiones);
        const long preguntado = askedTranCount(cn);
        // Through ODBC only the query can tell while the link is up.
        if (cn.isEmbedded() || cn.State() == adStateClosed) {
            ASSERT_TRUE(sabido.has_value());
            EXPECT_EQ(*sabido, preguntado);
        }
        if (cn.isEmbedded() || !QByteArray(c.caso).startsWith("the file")) {
            EXPECT_EQ(preguntado, c.nivel);
        }
    }
}

TEST_F(SecondProgram, ACommittedRowSurvivesTheProgramBeingKilled)
{
    start("commit", "committed");
    child.kill();
    ASSERT_TRUE(child.waitForFinished(5000));
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
    EXPECT_EQ(scalar(QStringLiteral("SELECT NOMBRE FROM PERSONAS WHERE CODIGO = 'KILL'")).toString(), "durable");

    // Readers never wait for the writer: the file is in write-ahead-log mode.
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(db->file()).constData(), &raw, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(raw, "PRAGMA journal_mode", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "wal");
    sqlite3_finalize(st);
    sqlite3_close_v2(raw);
}

TEST_F(SecondProgram, ADatabaseHeldByAnotherProgramFailsWithinTheTimeOut)
{
    start("lock", "locked");
    // Through ODBC too the wait is the command time-out, not twice it (the SQLite
    // driver waits its own Timeout twice over for one statement).
    cn.setCommandTimeout(3);
    QElapsedTimer t;
    t.start();
    failure(QStringLiteral("UPDATE PERSONAS SET CANT = 5 WHERE ID = 1"));
    EXPECT_GE(t.elapsed(), 2900);
    EXPECT_LT(t.elapsed(), 5500);
    EXPECT_EQ(cn.Errors()[0].NativeError(), 1222);
    cn.setCommandTimeout(1);
    t.start();
    const RuntimeError e = failure(QStringLiteral("UPDATE PERSONAS SET CANT = 5 WHERE ID = 1"));
    const qint64 waited = t.elapsed();
    EXPECT_GE(waited, 900);
    EXPECT_LT(waited, 5000);
    ASSERT_EQ(cn.Errors().Count(), 1);
    EXPECT_EQ(cn.Errors()[0].NativeError(), 1222);
    EXPECT_EQ(e.Number(), -2147217871);
    EXPECT_TRUE(e.Description().contains(QStringLiteral("in use by another program")));
    // Readers are not held up by the writer, and its uncommitted row is not seen.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM PERSONAS with(nolock)")).toLong(), 3);
    child.kill();
    child.waitForFinished(5000);
    cn.Execute(QStringLiteral("UPDATE PERSONAS SET CANT = 5 WHERE ID = 1"));
}

// A station opening a file while another connection switches it to the write-ahead
// journal: the other holds the file's write lock while it writes the mode into the
// file, and the engine answers the station's own switch busy at once, without
// waiting (it never lets a connection that read the file wait to write it). The
// station waits for that lock as for any other, within the connection time-out: it
// opens once the other has switched the file or let go without (the station then
// switches it), and records; held to the end, the opening is refused once it waited
// the whole time-out, as its text says. The file is in the rollback journal, as a
// database another program made is. Both routes.
TEST_F(EngineTest, OpeningWaitsForAnotherConnectionSwitchingTheFilesJournal)
{
    cn.Close();
    const QString file = db->file();
    enum class Otra { Cambia, Suelta, Retiene };
    const struct {
        const char* caso;
        Otra otra; // what the other connection does once the station waits
    } casos[] = {{"the other switches the file", Otra::Cambia},
                 {"the other lets go", Otra::Suelta},
                 {"the other holds on", Otra::Retiene}};
    int n = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        runAsOtherProgram(file, "PRAGMA journal_mode=DELETE");
        ASSERT_EQ(ConsultaDeOtroPrograma(file, "PRAGMA journal_mode"), "delete");
        sqlite3* otra = nullptr;
        ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(file).constData(), &otra, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(otra, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        bool esperada = false;
        const LockWaitNotice antes = installLockWaitNotice({[&] {
            if (std::exchange(esperada, true) || c.otra == Otra::Retiene)
                return;
            EXPECT_EQ(sqlite3_exec(otra, c.otra == Otra::Cambia ? "ROLLBACK; PRAGMA journal_mode=WAL" : "ROLLBACK", nullptr,
                                   nullptr, nullptr),
                      SQLITE_OK);
        }, {}});
        Connection station;
        station.setConnectionTimeout(1);
        QElapsedTimer t;
        t.start();
        QString refusal;
        try {
            station.Open(db->connectionString());
        } catch (const RuntimeError& e) {
            refusal = e.Description();
        }
        const qint64 waited = t.elapsed();
        installLockWaitNotice(antes);
        sqlite3_close(otra);
        EXPECT_TRUE(esperada) << "the station did not wait for the lock";
        if (c.otra != Otra::Retiene) {
            EXPECT_EQ(refusal.toStdString(), "");
            ASSERT_EQ(station.State(), adStateOpen);
            EXPECT_EQ(ConsultaDeOtroPrograma(file, "PRAGMA journal_mode"), "wal");
            const QString codigo = QStringLiteral("Z%1").arg(++n);
            long recorded = 0;
            station.Execute(QStringLiteral("INSERT INTO PERSONAS (CODIGO) VALUES ('%1')").arg(codigo), &recorded);
            EXPECT_EQ(recorded, 1);
            const QByteArray count = QStringLiteral("SELECT COUNT(*) FROM PERSONAS WHERE CODIGO = '%1'").arg(codigo).toUtf8();
            EXPECT_EQ(ConsultaDeOtroPrograma(file, count.constData()), "1");
        } else {
            EXPECT_EQ(station.State(), adStateClosed);
            ASSERT_GE(station.Errors().Count(), 1);
            EXPECT_EQ(station.Errors()[0].NativeError(), 1222) << qPrintable(refusal);
            EXPECT_TRUE(refusal.contains(QStringLiteral("(waited 1 s)"))) << qPrintable(refusal);
            EXPECT_GE(waited, 1000) << qPrintable(refusal);
        }
    }
}

// While a statement waits for another program's lock, every other statement is
// refused: the level told without a query is then 0 too, as the query's failure reads.
TEST_F(SecondProgram, TheTransactionLevelToldDuringALockWaitIsTheQuerysAnswer)
{
    start("lock", "locked");
    cn.setCommandTimeout(1);
    std::vector<std::pair<std::optional<long>, long>> vistos;
    const LockWaitNotice antes = installLockWaitNotice({[&] {
        if (vistos.empty())
            vistos.emplace_back(cn.knownTranCount(), askedTranCount(cn));
    }, {}});
    failure(QStringLiteral("UPDATE PERSONAS SET CANT = 5 WHERE ID = 1"));
    installLockWaitNotice(antes);
    if (cn.isEmbedded()) {
        ASSERT_EQ(vistos.size(), 1u);
        EXPECT_EQ(vistos[0].first, std::optional<long>(0));
        EXPECT_EQ(vistos[0].second, 0);
        EXPECT_EQ(cn.knownTranCount(), std::optional<long>(askedTranCount(cn)));
    }
}

// What the program asks of the waiting connection while the wait is told is
// refused, on both routes; the waiting statement goes on once the other program
// lets go, and its caller finds no error of that refusal.
TEST_F(SecondProgram, AStatementRefusedDuringTheWaitLeavesTheWaitingOnesResultItsOwn)
{
    start("lock", "locked");
    cn.setCommandTimeout(60);
    int told = 0;
    std::optional<long> refused;
    const LockWaitNotice antes = installLockWaitNotice({[&] {
        if (told++ > 0)
            return;
        try {
            cn.Execute(QStringLiteral("SELECT COUNT(*) FROM PERSONAS"));
        } catch (const RuntimeError&) {
            refused = cn.Errors().Count() > 0 ? cn.Errors()[0].NativeError() : 0;
        }
        child.kill(); // the other program lets go
        child.waitForFinished(5000);
    }, {}});
    long affected = 0;
    cn.Execute(QStringLiteral("UPDATE PERSONAS SET CANT = 5 WHERE ID = 1"), &affected);
    installLockWaitNotice(antes);
    EXPECT_GT(told, 0) << "the statement did not wait";
    EXPECT_EQ(refused, std::optional<long>(1222));
    EXPECT_EQ(affected, 1);
    EXPECT_EQ(cn.Errors().Count(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT CANT FROM PERSONAS WHERE ID = 1")).toLong(), 5);
}

// A read the program stops while the engine reads it (the operator's cancel): the
// rows end at the ask that said so, the rows read so far come back and nothing is
// an error; while the program is asked, the connection refuses every other
// statement (the engine is in the middle of this one) and reads on as ever after.
// A cut that never says so reads every row. Both routes.
TEST_F(EngineTest, AReadTheProgramStopsEndsAtTheAskThatStoppedIt)
{
    cn.Execute(QStringLiteral("CREATE TABLE DIGITOS (N INT)"));
    for (int i = 0; i < 10; ++i)
        cn.Execute(QStringLiteral("INSERT INTO DIGITOS (N) VALUES (%1)").arg(i));
    const QString diezMil = QStringLiteral("SELECT a.N * 1000 + b.N * 100 + c.N * 10 + d.N AS n FROM DIGITOS a, DIGITOS b, "
                                           "DIGITOS c, DIGITOS d ORDER BY n");
    const long cada = ReadCut::kRowsBetweenAsks;
    struct Caso {
        int paraEn; // the ask that says stop (0: none does)
        long filas;
        int preguntas;
    };
    const Caso casos[] = {{1, cada, 1}, {3, 3 * cada, 3}, {0, 10000, int(10000 / cada)}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.paraEn);
        int preguntas = 0;
        std::optional<long> rechazo;
        Recordset rs;
        bool cortada = false;
        {
            ReadCut corte([&] {
                ++preguntas;
                try {
                    cn.Execute(QStringLiteral("SELECT COUNT(*) FROM PERSONAS"));
                    rechazo = 0;
                } catch (const RuntimeError&) {
                    rechazo = cn.Errors().Count() > 0 ? cn.Errors()[0].NativeError() : -1;
                }
                return preguntas == c.paraEn;
            });
            rs = cn.Execute(diezMil);
            cortada = corte.cut();
        }
        EXPECT_EQ(cn.Errors().Count(), 0);
        long leidas = 0;
        long ultima = -1;
        for (; !rs.EOF_(); rs.MoveNext(), ++leidas)
            ultima = rs.Fields(0).Value().toLong();
        EXPECT_EQ(leidas, c.filas);
        EXPECT_EQ(ultima, c.filas - 1) << "the rows read so far, in order";
        EXPECT_EQ(cortada, c.paraEn > 0);
        EXPECT_EQ(preguntas, c.preguntas);
        EXPECT_EQ(rechazo, std::optional<long>(1222));
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM DIGITOS")).toLong(), 10);
    }
}


// A statement that works long before its first row (a count, a sort on a column
// without an index, a grouping) is stopped as well, while the engine still works:
// the cut is asked before any row comes, the read ends there without an error,
// its columns described and none of its rows, and the connection reads on as
// ever after. Both routes.
TEST_F(EngineTest, AReadStopsWhileTheEngineWorksBeforeItsFirstRow)
{
    cn.Execute(QStringLiteral("CREATE TABLE DIGITOS (N INT)"));
    for (int i = 0; i < 10; ++i)
        cn.Execute(QStringLiteral("INSERT INTO DIGITOS (N) VALUES (%1)").arg(i));
    const QString millon = QStringLiteral("(SELECT a.N * 100000 + b.N * 10000 + c.N * 1000 + d.N * 100 + e.N * 10 + f.N AS n "
                                          "FROM DIGITOS a, DIGITOS b, DIGITOS c, DIGITOS d, DIGITOS e, DIGITOS f) AS t");
    struct Caso {
        const char* nombre;
        QString sql;
        QString columna;
    };
    const Caso casos[] = {
        {"count", QStringLiteral("SELECT COUNT(*) AS cuantos FROM ") + millon + QStringLiteral(" WHERE n % 7 = 3"), "cuantos"},
        {"sort", QStringLiteral("SELECT TOP 5 n FROM ") + millon + QStringLiteral(" ORDER BY n % 1000, n DESC"), "n"},
        {"grouping", QStringLiteral("SELECT n % 3 AS resto, COUNT(*) AS cuantos FROM ") + millon + QStringLiteral(" GROUP BY n % 3"),
         "resto"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        int preguntas = 0;
        Recordset rs;
        bool cortada = false;
        {
            ReadCut corte([&] { return ++preguntas == 1; });
            rs = cn.Execute(c.sql);
            cortada = corte.cut();
            EXPECT_EQ(corte.rowsRead(), 0);
        }
        EXPECT_TRUE(cortada);
        EXPECT_EQ(preguntas, 1) << "asked once, and the read ended at that ask";
        EXPECT_EQ(cn.Errors().Count(), 0);
        ASSERT_GE(rs.Fields().Count(), 1);
        EXPECT_EQ(rs.Fields(0).Name().toLower(), c.columna);
        EXPECT_TRUE(rs.EOF_());
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM DIGITOS WHERE N < 4")).toLong(), 4);
    }
    // Without a cut the same statement runs to its end.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM ") + millon + QStringLiteral(" WHERE n % 100000 = 3")).toLong(), 10);
}

} // namespace
