// The SQL Server route through the real FreeTDS driver, with no server here: a
// closed port and a server that never answers fail within the time-out with the
// numbers of an unreachable server, values cannot redirect the connection, and a
// missing driver is named as such.
#include "platform/ado/Connection.h"
#include "LocalPorts.h"
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>

namespace {

using namespace ado;

// This is the HRESULT that both the thrown error and the first error record are expected to carry
// when the server cannot be reached.
constexpr long kUnspecifiedFailure = -2147467259;

// The database and password are quoted, so a ";" inside them stays part of the value when the text
// is parsed.
QString sqlServer(const QString& server, const QString& database = QStringLiteral("planta"),
                  const QString& password = QStringLiteral("Secreto99"))
{
    return QStringLiteral("PROVIDER=SQLOLEDB;Server=%1;Database =\"%2\";UId=planta;Pwd=\"%3\";").arg(server, database, password);
}

// Opens and expects the failure of a server that cannot be reached; returns the
// milliseconds it took.
qint64 failsUnreachable(Connection& cn, const QString& connectionString)
{
    QElapsedTimer t;
    t.start();
    try {
        cn.Open(connectionString);
        ADD_FAILURE() << "opened";
    } catch (const RuntimeError& e) {
        // The native error 17 and a SQLSTATE of class 08 (connection exception) mark a server that
        // could not be reached while opening.
        EXPECT_EQ(e.Number(), kUnspecifiedFailure);
        EXPECT_GE(cn.Errors().Count(), 1);
        // This guard is needed because EXPECT_GE does not stop the test, and indexing an empty
        // collection must be avoided.
        if (cn.Errors().Count() > 0) {
            const Error& first = cn.Errors()[0];
            EXPECT_EQ(first.Number(), kUnspecifiedFailure);
            EXPECT_EQ(first.NativeError(), 17);
            EXPECT_TRUE(first.SQLState().startsWith(QStringLiteral("08"))) << qPrintable(first.SQLState());
            EXPECT_TRUE(first.Description().contains(QStringLiteral("[FreeTDS]"))) << qPrintable(first.Description());
        }
        // Every record is checked, not only the first, for the password from sqlServer's default.
        for (const Error& err : cn.Errors())
            EXPECT_FALSE(err.Description().contains(QStringLiteral("Secreto99"))) << "the password is shown";
    }
    // A failed Open must leave the connection closed.
    EXPECT_EQ(cn.State(), adStateClosed);
    // The time is returned even when Open unexpectedly succeeded, so the caller's bounds still
    // run.
    return t.elapsed();
}

TEST(FreeTds, AClosedPortFailsAtOnceAsAnUnreachableServer)
{
    Connection cn;
    cn.setConnectionTimeout(5);
    // The server is written as "host,port", which the writer turns into a separate Port item.
    const QString server = QStringLiteral("127.0.0.1,%1").arg(closedLocalPort());
    // A refused connection must fail well before the 5-second time-out; it must not wait the
    // time-out out.
    EXPECT_LT(failsUnreachable(cn, sqlServer(server)), 5000);
    // The description must name the server exactly as it was given, port included.
    EXPECT_TRUE(cn.Errors()[0].Description().contains(server)) << "the server is named";
    // isEmbedded is false, which shows the route went through ODBC and not through the embedded
    // engine.
    EXPECT_FALSE(cn.isEmbedded());
}

TEST(FreeTds, AServerThatNeverAnswersFailsWhenTheLoginTimeOutEnds)
{
    QTcpServer silent; // accepts (the system does) and never says a word
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    Connection cn;
    // With a 2-second time-out, at least 1500 ms must pass: the failure must come from the
    // time-out ending, not from a refusal. The 8000 ms bound leaves room for slow machines.
    cn.setConnectionTimeout(2);
    const qint64 waited = failsUnreachable(cn, sqlServer(QStringLiteral("127.0.0.1,%1").arg(silent.serverPort())));
    EXPECT_GE(waited, 1500);
    EXPECT_LT(waited, 8000);
}

TEST(FreeTds, ValuesCannotRedirectTheConnection)
{
    QTcpServer decoy;
    ASSERT_TRUE(decoy.listen(QHostAddress::LocalHost, 0));
    // The connection goes to a closed port, so only a redirect can ever reach the decoy.
    const quint16 closed = closedLocalPort();
    const QString redirect = QStringLiteral("Port=%1").arg(decoy.serverPort());

    // Control: the same keyword bare in a driver string does move the connection.
    {
        Connection raw;
        raw.setConnectionTimeout(1);
        // The later Port item takes effect, so the connection moves to the decoy. This shows that
        // the decoy check below can see a redirect.
        EXPECT_THROW(raw.Open(QStringLiteral("Driver=FreeTDS;Server=127.0.0.1;Port=%1;Database=x;%2;UID=u;PWD=p;TDS_Version=7.4;")
                                  .arg(closed).arg(redirect)),
                     RuntimeError);
        ASSERT_TRUE(decoy.waitForNewConnection(3000)) << "the control did not reach the decoy";
        // The control's connection is taken and deleted, so the later waits see only new
        // connections.
        delete decoy.nextPendingConnection();
    }
    struct Case {
        const char* what;
        QString database;
        QString password;
    };
    const Case cases[] = {
        {"database", QStringLiteral("planta;") + redirect, QStringLiteral("p")},
        {"database with a server", QStringLiteral("planta;Server=127.0.0.1;") + redirect, QStringLiteral("p")},
        {"password", QStringLiteral("planta"), QStringLiteral("x;") + redirect},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Connection cn;
        cn.setConnectionTimeout(1);
        // Each value carries ";Port=<decoy>", and the database case also carries a Server item.
        EXPECT_THROW(cn.Open(sqlServer(QStringLiteral("127.0.0.1,%1").arg(closed), c.database, c.password)), RuntimeError);
        // 300 ms is enough, because the Open has already failed by the time this wait starts.
        EXPECT_FALSE(decoy.waitForNewConnection(300)) << "the value moved the connection";
    }
}

TEST(FreeTds, AMissingOracleDriverIsNamed)
{
    qputenv("STATION_ORACLE_ODBC_DRIVER", "Oracle ODBC que no esta");
    Connection cn;
    EXPECT_THROW(cn.Open(QStringLiteral("Provider=OraOLEDB.Oracle.1;Data Source=ORCL;User Id=u;Password=p;")), RuntimeError);
    // The setting is unset before the ASSERT, since a failing ASSERT returns early and would leave
    // it set for later tests.
    qunsetenv("STATION_ORACLE_ODBC_DRIVER");
    ASSERT_GE(cn.Errors().Count(), 1);
    EXPECT_EQ(cn.Errors()[0].Number(), kUnspecifiedFailure);
    const QString said = cn.Errors()[0].Description();
    EXPECT_TRUE(said.contains(QStringLiteral("Oracle ODBC que no esta")) && said.contains(QStringLiteral("not installed")))
        << qPrintable(said);
}

} // namespace
