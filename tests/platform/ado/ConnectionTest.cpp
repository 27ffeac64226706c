// Opening connections: which database a connection string reaches, what a bad
// one reports, a second program holding the database, and durability.
#include "EngineFixture.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <sqlite3.h>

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
            4060, "42000", "is not a database"},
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

class SecondProgram : public EngineTest {
protected:
    void TearDown() override
    {
        if (child.state() != QProcess::NotRunning) {
            child.kill(); // SIGKILL
            child.waitForFinished(5000);
        }
    }

    void start(const char* mode, const char* expected)
    {
        const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/ado_test_child");
        cn.Close(); // the child alone has the database while it works
        child.start(program, {QString::fromLatin1(mode), db->folder(), QStringLiteral("motor")});
        ASSERT_TRUE(child.waitForStarted(5000)) << qPrintable(program);
        QByteArray said;
        QElapsedTimer t;
        t.start();
        while (!said.contains('\n') && t.elapsed() < 15000 && child.waitForReadyRead(15000))
            said += child.readAllStandardOutput();
        ASSERT_EQ(said.trimmed(), QByteArray(expected));
        cn.Open();
    }

    QProcess child;
};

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
    cn.setCommandTimeout(1);
    QElapsedTimer t;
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

} // namespace
