// Statements, typed text and stored values at the edges: each gives the server's
// result or its error, and none crashes, hangs or overflows. The time guard is
// not a speed measure: the faults it catches took minutes, not milliseconds.
#include "EngineFixture.h"
#include <QElapsedTimer>

namespace {

struct Edge {
    QString sql;      // a whole batch; its first row's first field is the result
    Variant expected; // when no error is expected (Empty: no result set)
    long native;      // the server's error number, 0 for none
};

Edge value(const char* sql, const Variant& expected) { return {QString::fromUtf8(sql), expected, 0}; }
Edge error(const char* sql, long native) { return {QString::fromUtf8(sql), Variant(), native}; }

class EngineEdges : public EngineTest, public ::testing::WithParamInterface<Edge> {};

TEST_P(EngineEdges, GiveTheServerResultOrErrorAtOnce)
{
    const Edge& c = GetParam();
    QElapsedTimer clock;
    clock.start();
    if (c.native != 0) {
        failure(c.sql);
        ASSERT_GE(cn.Errors().Count(), 1) << qPrintable(c.sql);
        EXPECT_EQ(cn.Errors()[0].NativeError(), c.native) << qPrintable(c.sql) << ": " << qPrintable(cn.Errors()[0].Description());
    } else {
        ado::Recordset rs = cn.Execute(c.sql);
        const Variant v = rs.State() == ado::adStateOpen && !rs.EOF_() ? rs.Fields(0).Value() : Variant();
        EXPECT_EQ(v.toString(), c.expected.toString()) << qPrintable(c.sql);
        EXPECT_EQ(v.isNull(), c.expected.isNull()) << qPrintable(c.sql);
    }
    // A runaway (a pattern or recursion that grows without end) takes minutes; the
    // bound leaves a loaded machine under the sanitizers many times the usual few ms.
    EXPECT_LT(clock.elapsed(), 15000) << qPrintable(c.sql);
}

QString like(int percents, int letters, const char* last)
{
    QString pattern;
    for (int i = 1; i < percents; ++i)
        pattern += QStringLiteral("%a");
    return QStringLiteral("SELECT CASE WHEN REPLICATE('a', %1) LIKE '%2%%3' THEN 1 ELSE 0 END")
        .arg(letters).arg(pattern, QString::fromLatin1(last));
}

INSTANTIATE_TEST_SUITE_P(Batches, EngineEdges, ::testing::Values(
    // Batches that leave no engine statement.
    Edge{QString(QChar(0)), Variant(), 102},
    error("- -1", 102),
    error("WITH (NOLOCK)", 102),
    error("OPTION (FAST 1)", 102),
    value("-- only a comment", Variant()),
    // Signs keep their blanks.
    value("SELECT COUNT(*) FROM PERSONAS WHERE ID = - -1", 1),
    value("SELECT - -1 + 1", 2),
    // TOP in each branch of a compound.
    value("SELECT COUNT(*) FROM (SELECT TOP 1 ID FROM PERSONAS UNION ALL SELECT TOP 2 ID FROM PERSONAS) AS t", 3),
    value("SELECT TOP 1 ID FROM PERSONAS WHERE ID = 3 UNION ALL SELECT TOP 2 ID FROM PERSONAS ORDER BY ID", 1),
    // The collation on a text that is an ASCII prefix of the other.
    value("SELECT CASE WHEN 'xa' = 'xaé' THEN 1 ELSE 0 END", 0),
    value("SELECT CASE WHEN 'xaé' > 'xa  ' THEN 1 ELSE 0 END", 1),
    // LIKE with many "%".
    value("SELECT CASE WHEN REPLICATE('a', 88) LIKE '%a%a%a%a%a%a%a%a%b' THEN 1 ELSE 0 END", 0),
    Edge{like(20, 8000, "b"), 0, 0},
    Edge{like(20, 8000, "a"), 1, 0},
    value("SELECT CASE WHEN 'a_b%c' LIKE '%!_b!%%' ESCAPE '!' THEN 1 ELSE 0 END", 1),
    // ROUND
    value("SELECT ROUND(1, -400)", 0),
    value("SELECT ROUND(748.58, -4)", 0),
    value("SELECT ROUND(1.5, 400)", 1.5),
    value("SELECT ROUND(-15, -1)", -20),
    error("SELECT ROUND(9223372036854775807, -1)", 8115),
    // SUBSTRING
    value("SELECT SUBSTRING('abc', 2, 9223372036854775807)", "bc"),
    value("SELECT '[' + SUBSTRING('abc', -9223372036854775807, 9223372036854775807) + ']'", "[]"),
    value("SELECT '[' + SUBSTRING('abc', 9223372036854775807, 9223372036854775807) + ']'", "[]"),
    // REPLICATE stops at the server's 8000.
    value("SELECT LEN(REPLICATE('ab', 2000000000))", 8000),
    value("SELECT RIGHT(REPLICATE('abc', 3000), 2)", "ab"),
    // DATEADD and DATEDIFF
    value("SELECT DATEADD(day, -1, '9999-12-31')", QDateTime(QDate(9999, 12, 30), QTime(0, 0))),
    error("SELECT DATEADD(day, 1, '9999-12-31')", 517),
    error("SELECT DATEADD(year, 2000000000, '2026-01-01')", 517),
    error("SELECT DATEADD(day, 3000000000, '2026-01-01')", 8115),
    error("SELECT DATEADD(day, 1, 1e300)", 8115),
    value("SELECT DATEDIFF(day, '1753-01-01', '9999-12-31')", 3012153),
    error("SELECT DATEDIFF(millisecond, '1753-01-01', '9999-12-31')", 535),
    error("SELECT DATEDIFF(second, '2000-01-01', '2070-01-01')", 535),
    // CONVERT to whole numbers and to fixed texts; STR
    value("SELECT CONVERT(int, 2147483647)", 2147483647),
    error("SELECT CONVERT(int, 2147483648)", 8115),
    error("SELECT CONVERT(int, 1e300)", 8115),
    error("SELECT CONVERT(smallint, 40000)", 8115),
    error("SELECT CONVERT(int, '99999999999')", 248),
    value("SELECT CONVERT(bigint, 2147483648)", qint64(2147483648)),
    value("SELECT TRY_CONVERT(int, 1e300)", Variant::null()),
    value("SELECT CONVERT(bit, 0.5)", 1),
    error("SELECT CONVERT(char(2000000000), 'x')", 131),
    error("SELECT CONVERT(nchar(4001), 'x')", 131),
    value("SELECT LEN(CONVERT(char(8000), 'x'))", 1),
    error("SELECT STR(1, 2000000000)", 131),
    value("SELECT LEN(STR(1.5, 8000, 1))", 8000),
    value("SELECT CONVERT(decimal(10, 2000000000), 1.5)", 1.5),
    // "+" of a text and a number
    error("SELECT '9223372036854775807' + 1", 8115),
    error("SELECT '2026-01-01' + 1e300", 8115),
    // Stored values another program wrote: amounts and dates beyond their range.
    value("UPDATE PERSONAS SET IMPORTE = 922337203685477 WHERE ID = 1\nSELECT IMPORTE FROM PERSONAS WHERE ID = 1",
          Money::fromInt(922337203685477)),
    error("UPDATE PERSONAS SET IMPORTE = 922337203685478 WHERE ID = 1\nSELECT IMPORTE FROM PERSONAS WHERE ID = 1", 8115),
    error("UPDATE PERSONAS SET IMPORTE = -1e20 WHERE ID = 1\nSELECT IMPORTE FROM PERSONAS WHERE ID = 1", 8115),
    // A number written to a date column counts days from 1900-01-01.
    value("UPDATE PERSONAS SET FECHA = 2.5 WHERE ID = 1\nSELECT FECHA FROM PERSONAS WHERE ID = 1",
          QDateTime(QDate(1900, 1, 3), QTime(12, 0))),
    error("UPDATE PERSONAS SET FECHA = 1e300 WHERE ID = 1\nSELECT FECHA FROM PERSONAS WHERE ID = 1", 8115)));

// Two batches of one shape whose quoted names differ only in their quotes get
// translations of their own.
TEST_F(EngineTest, QuotedNamesOfEachKindKeepTheirOwnTranslation)
{
    const QString from = QStringLiteral(" FROM (SELECT 1 AS [a\"\"b], 2 AS \"a\"\"b\") AS t");
    EXPECT_EQ(scalar(QStringLiteral("SELECT [a\"\"b]") + from).toLong(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT \"a\"\"b\"") + from).toLong(), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT [a\"\"b]") + from).toLong(), 1);
}

} // namespace

TEST_F(EngineTest, ARowThatCannotBeReadFailsItsQueryEveryTimeItRuns)
{
    // A stored amount beyond the money range stops the read at its row; the same
    // query run again starts from its first row again, and stops there again.
    cn.Execute(QStringLiteral("UPDATE PERSONAS SET IMPORTE = 922337203685478 WHERE ID = 2"));
    const QString query = QStringLiteral("SELECT ID, IMPORTE FROM PERSONAS ORDER BY ID");
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        failure(query);
        ASSERT_GT(cn.Errors().Count(), 0);
        EXPECT_EQ(cn.Errors()[0].NativeError(), 8115);
    }
    cn.Execute(QStringLiteral("UPDATE PERSONAS SET IMPORTE = 1 WHERE ID = 2"));
    ado::Recordset rs = cn.Execute(query);
    int rows = 0;
    for (; !rs.EOF_(); rs.MoveNext())
        ++rows;
    EXPECT_EQ(rows, 3);
}

// A statement that would run without end ends at the command time-out with the
// client's message, and one asked for a value of gigabytes fails at once; the
// connection goes on as it was.
TEST_F(EngineTest, RunawayStatementsEndAtTheCommandTimeOut)
{
    cn.setCommandTimeout(1);
    QString crossJoin = QStringLiteral("SELECT COUNT(*) FROM PERSONAS AS t0");
    for (int i = 1; i < 20; ++i)
        crossJoin += QStringLiteral(", PERSONAS AS t%1").arg(i);
    for (const QString& sql : {QStringLiteral("WITH c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT COUNT(*) FROM c"),
                               crossJoin}) {
        SCOPED_TRACE(sql.toStdString());
        const RuntimeError e = failure(sql);
        EXPECT_EQ(e.Number(), ado::hresult::Timeout);
        ASSERT_EQ(cn.Errors().Count(), 1);
        EXPECT_EQ(cn.Errors()[0].SQLState(), "HYT00");
        EXPECT_EQ(cn.Errors()[0].Description(), "Query timeout expired");
    }
    cn.setCommandTimeout(0); // no time-out: the size limit alone stops these
    for (const char* sql : {"SELECT LEN(zeroblob(200000000))",
                            "SELECT LEN(printf('%.*c', 40000000, 'x') + printf('%.*c', 40000000, 'x'))"}) {
        SCOPED_TRACE(sql);
        failure(QString::fromLatin1(sql));
        ASSERT_EQ(cn.Errors().Count(), 1);
        EXPECT_EQ(cn.Errors()[0].NativeError(), 7119) << qPrintable(cn.Errors()[0].Description());
    }
    // The engine's printf stops its text at the limit.
    EXPECT_LE(scalar(QStringLiteral("SELECT LEN(printf('%.*c', 200000000, 'x'))")).toLong(), 64L * 1024 * 1024);
    cn.setCommandTimeout(30);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM PERSONAS")).toLong(), 3);
    // A long value the program may write still goes in whole.
    EXPECT_EQ(scalar(QStringLiteral("SELECT LEN(printf('%.*c', 1000000, 'x'))")).toLong(), 1000000);
}
