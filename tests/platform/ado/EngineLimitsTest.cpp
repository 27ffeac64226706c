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

// A recursive common table expression stops at the server's limit: 100
// recursions (the anchor's rows and 100 levels more) or OPTION (MAXRECURSION n),
// 0 for none; the levels are counted, not the rows.
#define COUNT_TO(n) "WITH c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < " #n ") SELECT COUNT(*) FROM c"
INSTANTIATE_TEST_SUITE_P(Recursion, EngineEdges, ::testing::Values(
    error("WITH c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT COUNT(*) FROM c", 530),
    value(COUNT_TO(101), 101),
    error(COUNT_TO(102), 530),
    value(COUNT_TO(2000) " OPTION (MAXRECURSION 0)", 2000),
    value(COUNT_TO(6) " OPTION (MAXRECURSION 5)", 6),
    error(COUNT_TO(7) " OPTION (MAXRECURSION 5)", 530),
    value(COUNT_TO(201) " OPTION (FAST 1, MAXRECURSION 200)", 201),
    error(COUNT_TO(202) " OPTION (MAXRECURSION 200)", 530),
    error(COUNT_TO(10) " OPTION (MAXRECURSION 32768)", 310),
    error(COUNT_TO(10) " OPTION (MAXRECURSION -1)", 102),
    // Without a column list; the name in any case and quoting; a column named as
    // the expression.
    value("WITH c AS (SELECT 1 AS x UNION ALL SELECT x + 1 FROM c WHERE x < 101) SELECT MAX(x) FROM c", 101),
    error("WITH c AS (SELECT 1 AS x UNION ALL SELECT x + 1 FROM C) SELECT MAX(x) FROM c", 530),
    error("WITH [c] AS (SELECT ID, 0 n FROM PERSONAS WHERE ID = 1 UNION ALL SELECT c.ID, n + 1 FROM [c]) SELECT COUNT(*) FROM c", 530),
    value("WITH x(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM x WHERE x < 101) SELECT SUM(x) FROM x", 5151),
    // Levels, not rows: each level has three times the rows of the one before.
    value("WITH c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c, PERSONAS WHERE x < 6) SELECT COUNT(*) FROM c "
          "OPTION (MAXRECURSION 5)", 364),
    // A join with a table, anchors and recursive members of their own.
    value("WITH c(id, nivel) AS (SELECT ID, 0 FROM PERSONAS WHERE ID = 1 UNION ALL SELECT p.ID, c.nivel + 1 FROM c "
          "JOIN PERSONAS AS p ON p.ID = c.id + 1) SELECT MAX(nivel) FROM c", 2),
    value("WITH c(x) AS (SELECT 1 UNION ALL SELECT 1000 UNION ALL SELECT x + 1 FROM c WHERE x < 101 "
          "UNION ALL SELECT x + 2 FROM c WHERE x BETWEEN 1000 AND 1190) SELECT COUNT(*) FROM c", 198),
    // Two expressions, the second reading the first: each has the statement's limit.
    error("WITH a(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM a WHERE x < 50), "
          "b(y) AS (SELECT x FROM a WHERE x = 1 UNION ALL SELECT y + 1 FROM b WHERE y < 150) SELECT COUNT(*) FROM b", 530),
    value("WITH a(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM a WHERE x < 50), "
          "b(y) AS (SELECT x FROM a WHERE x = 1 UNION ALL SELECT y + 1 FROM b WHERE y < 150) SELECT COUNT(*) FROM b "
          "OPTION (MAXRECURSION 149)", 150),
    // As written: not recursive, or columns read by "*" (no limit there, see README).
    value("WITH c AS (SELECT ID FROM PERSONAS UNION ALL SELECT ID FROM PERSONAS) SELECT COUNT(*) FROM c", 6),
    value("WITH c AS (SELECT * FROM PERSONAS WHERE ID = 1 UNION ALL SELECT p.* FROM PERSONAS p JOIN c ON p.ID = c.ID + 1) "
          "SELECT COUNT(*) FROM c", 3),
    value("WITH c(x) AS (SELECT 1 UNION ALL SELECT * FROM c WHERE x < 0) SELECT COUNT(*) FROM c", 1)));
#undef COUNT_TO

// The level a recursive expression is counted by is no column of it: "*" reads
// the columns the statement names, by those names; the error is the server's.
TEST_F(EngineTest, ARecursiveExpressionShowsOnlyItsOwnColumns)
{
    const struct {
        const char* sql;
        QStringList names;
    } cases[] = {
        {"WITH c(n, [el nombre]) AS (SELECT 1, 'a' UNION ALL SELECT n + 1, [el nombre] FROM c WHERE n < 3) "
         "SELECT * FROM c ORDER BY n",
         {"n", "el nombre"}},
        {"WITH c AS (SELECT p.ID, NOMBRE, 0 AS NIVEL, LEN(CODIGO) largo FROM PERSONAS p WHERE ID = 1 "
         "UNION ALL SELECT p.ID, p.NOMBRE, NIVEL + 1, 0 FROM c JOIN PERSONAS p ON p.ID = c.ID + 1) "
         "SELECT * FROM c ORDER BY ID",
         {"ID", "NOMBRE", "NIVEL", "largo"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        ado::Recordset rs = cn.Execute(QString::fromUtf8(c.sql));
        QStringList names;
        for (int i = 0; i < rs.Fields().Count(); ++i)
            names << rs.Fields(i).Name();
        EXPECT_EQ(names, c.names);
        int rows = 0;
        for (; !rs.EOF_(); rs.MoveNext())
            EXPECT_EQ(rs.Fields(0).Value().toLong(), ++rows);
        EXPECT_EQ(rows, 3);
    }
    failure(QStringLiteral("WITH c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT * FROM c"));
    ASSERT_EQ(cn.Errors().Count(), 1);
    EXPECT_EQ(cn.Errors()[0].Description(),
              "The statement terminated. The maximum recursion 100 has been exhausted before statement completion.");
}

// Two batches of one shape whose quoted names differ only in their quotes get// Two batches of one shape whose quoted names differ only in their quotes get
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
    for (const QString& sql : {QStringLiteral("WITH c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT COUNT(*) FROM c "
                                              "OPTION (MAXRECURSION 0)"),
                               crossJoin}) {
        SCOPED_TRACE(sql.toStdString());
        const RuntimeError e = failure(sql);
        EXPECT_EQ(e.Number(), ado::hresult::Timeout);
        ASSERT_EQ(cn.Errors().Count(), 1);
        EXPECT_EQ(cn.Errors()[0].SQLState(), "HYT00");
        EXPECT_EQ(cn.Errors()[0].Description(), "Query timeout expired");
    }
    // No time-out: the size limit alone stops these, before the value is made (a
    // value built up to the limit first is in DialectEdges' LongestValue rows).
    cn.setCommandTimeout(0);
    for (const char* sql : {"SELECT LEN(zeroblob(2000000000))",
                            "SELECT LEN(zeroblob(40000000) + zeroblob(40000000))",
                            // The engine's printf would give NULL past the limit, and store it.
                            "SELECT LEN(printf('%2000000000s', 'x'))",
                            "UPDATE PERSONAS SET NOMBRE = printf('%2000000000s', 'x') WHERE ID = 1"}) {
        SCOPED_TRACE(sql);
        failure(QString::fromLatin1(sql));
        ASSERT_EQ(cn.Errors().Count(), 1);
        EXPECT_EQ(cn.Errors()[0].NativeError(), 7119) << qPrintable(cn.Errors()[0].Description());
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT NOMBRE FROM PERSONAS WHERE ID = 1")).toString(), "Juan");
    cn.setCommandTimeout(30);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM PERSONAS")).toLong(), 3);
    // A long value the program may write still goes in whole.
    EXPECT_EQ(scalar(QStringLiteral("SELECT LEN(printf('%.*c', 1000000, 'x'))")).toLong(), 1000000);
}
