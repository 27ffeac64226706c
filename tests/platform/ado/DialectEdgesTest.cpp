// Statements plant IT may send through the program's connection, at the edges of
// the dialect: each gives the rows the plant's server gives, or fails with the
// server's error number (or, where the engine cannot do what the server does,
// refuses the statement as one it does not run). The suite runs them on both
// routes: the embedded engine and the SQLite ODBC driver (test_ado_odbc).
#include "EngineFixture.h"
#include <ostream>

namespace {

struct Answer {
    const char* sql;      // a whole batch; the first column of its first result is read
    const char* rows;     // that column's values, one blank between rows
    long native = 0;      // the server's error number instead, 0 for none
    const char* words = ""; // and the server's words in its message, where they say more
};

void PrintTo(const Answer& a, std::ostream* os) { *os << a.sql; }

Answer rows(const char* sql, const char* values) { return {sql, values, 0}; }
Answer error(const char* sql, long native, const char* words = "") { return {sql, "", native, words}; }

class DialectEdges : public EngineTest, public ::testing::WithParamInterface<Answer> {};

TEST_P(DialectEdges, AnswerAsTheServer)
{
    const Answer& c = GetParam();
    const QString sql = QString::fromUtf8(c.sql);
    if (c.native != 0) {
        failure(sql);
        ASSERT_GE(cn.Errors().Count(), 1) << c.sql;
        EXPECT_EQ(cn.Errors()[0].NativeError(), c.native) << c.sql << "\n" << qPrintable(cn.Errors()[0].Description());
        EXPECT_TRUE(cn.Errors()[0].Description().contains(QString::fromUtf8(c.words))) << c.sql << "\n"
            << qPrintable(cn.Errors()[0].Description());
        return;
    }
    QStringList values;
    try {
        for (ado::Recordset rs = cn.Execute(sql); rs.State() == ado::adStateOpen && !rs.EOF_(); rs.MoveNext()) {
            const Variant v = rs.Fields(0).Value();
            values << (v.isNull() ? QStringLiteral("NULL") : v.toString());
        }
    } catch (const RuntimeError& e) {
        ADD_FAILURE() << c.sql << "\nfailed: " << qPrintable(e.Description());
    }
    EXPECT_EQ(values.join(u' '), QString::fromUtf8(c.rows)) << c.sql;
}

// Two rows into a table with an identity column, read back by it.
#define IDENTITY_TABLE(columns) \
    "CREATE TABLE IDT (" columns ")\nINSERT INTO IDT (W) VALUES ('a')\nINSERT INTO IDT (W) VALUES ('b')\n"

INSTANTIATE_TEST_SUITE_P(Identity, DialectEdges, ::testing::Values(
    rows(IDENTITY_TABLE("K INT IDENTITY(1,1) PRIMARY KEY, W VARCHAR(10) NULL") "SELECT K FROM IDT ORDER BY W", "1 2"),
    rows(IDENTITY_TABLE("K INT IDENTITY(1,1) PRIMARY KEY, W VARCHAR(10) NULL")
         "SELECT COUNT(*) FROM IDT WHERE K = SCOPE_IDENTITY() AND W = 'b'", "1"),
    rows(IDENTITY_TABLE("K INT NOT NULL IDENTITY, W VARCHAR(10) NULL, CONSTRAINT PK_IDT PRIMARY KEY (K)")
         "SELECT K FROM IDT ORDER BY W", "1 2"),
    rows(IDENTITY_TABLE("CONSTRAINT PK_IDT PRIMARY KEY CLUSTERED (K ASC), K BIGINT IDENTITY(1, 1) NOT NULL, W CHAR(1)")
         "SELECT K FROM IDT ORDER BY W", "1 2"),
    rows(IDENTITY_TABLE("W VARCHAR(10), K DECIMAL(10, 0) IDENTITY CHECK (K > 0)") "SELECT K FROM IDT ORDER BY W", "1 2"),
    // The type quoted, as the server's own scripts write it.
    rows(IDENTITY_TABLE("K [int] IDENTITY(1,1) NOT NULL, W VARCHAR(10) NULL") "SELECT K FROM IDT ORDER BY W", "1 2"),
    rows(IDENTITY_TABLE("K \"int\" IDENTITY(1,1), W VARCHAR(10) NULL") "SELECT K FROM IDT ORDER BY W", "1 2"),
    rows(IDENTITY_TABLE("K [numeric](9, 0) IDENTITY, W VARCHAR(10) NULL") "SELECT K FROM IDT ORDER BY W", "1 2"),
    // What the server refuses, with its numbers.
    error("CREATE TABLE IDT (K INT IDENTITY, J INT IDENTITY, W VARCHAR(10))", 2744),
    error("CREATE TABLE IDT (K VARCHAR(10) IDENTITY, W VARCHAR(10))", 2749),
    error("CREATE TABLE IDT (K DECIMAL(10, 2) IDENTITY, W VARCHAR(10))", 2749),
    error("CREATE TABLE IDT (K INT IDENTITY NULL, W VARCHAR(10))", 8147),
    // What the engine cannot number so: refused as a statement it does not run.
    error("CREATE TABLE IDT (K INT IDENTITY(100, 1), W VARCHAR(10))", 102),
    error("CREATE TABLE IDT (K INT IDENTITY, W VARCHAR(10) PRIMARY KEY)", 102),
    error("CREATE TABLE IDT (K INT IDENTITY, W VARCHAR(10), CONSTRAINT PK_IDT PRIMARY KEY (K, W))", 102),
    error("ALTER TABLE PERSONAS ADD K INT IDENTITY", 102)));
#undef IDENTITY_TABLE

// The number after ORDER BY names a column by its place, also before the
// statement's hints.
INSTANTIATE_TEST_SUITE_P(OrderByPlace, DialectEdges, ::testing::Values(
    rows("SELECT NOMBRE, CODIGO FROM PERSONAS ORDER BY 1 OPTION (MAXRECURSION 5)", "José Juan Peña"),
    rows("SELECT NOMBRE, CODIGO FROM PERSONAS ORDER BY 1 OPTION (FAST 1)", "José Juan Peña"),
    rows("WITH n(x) AS (SELECT 3 UNION ALL SELECT x - 1 FROM n WHERE x > 1) SELECT x FROM n ORDER BY 1 "
         "OPTION (MAXRECURSION 366)", "1 2 3"),
    // A page of the sorted rows.
    rows("SELECT NOMBRE FROM PERSONAS ORDER BY 1 OFFSET 1 ROWS", "Juan Peña"),
    rows("SELECT NOMBRE, CODIGO FROM PERSONAS ORDER BY 2 DESC OFFSET 0 ROWS FETCH FIRST 2 ROWS ONLY", "José Peña"),
    rows("SELECT NOMBRE FROM PERSONAS ORDER BY NOMBRE OFFSET 1 ROW FETCH NEXT 1 ROW ONLY OPTION (FAST 1)", "Juan"),
    rows("SELECT COUNT(*) FROM (SELECT NOMBRE FROM PERSONAS ORDER BY NOMBRE OFFSET (1 + 1) ROWS) x", "1"),
    error("SELECT TOP 2 NOMBRE FROM PERSONAS ORDER BY 1 OFFSET 1 ROWS", 10741),
    error("SELECT NOMBRE FROM PERSONAS ORDER BY 1 OFFSET -1 ROWS", 10742),
    error("SELECT NOMBRE FROM PERSONAS ORDER BY 1 OFFSET 0 ROWS FETCH NEXT 0 ROWS ONLY", 10744),
    // A place past the select list.
    error("SELECT NOMBRE, CODIGO FROM PERSONAS ORDER BY 3", 108),
    error("SELECT NOMBRE FROM PERSONAS ORDER BY 1, 0", 108),
    error("SELECT NOMBRE FROM PERSONAS UNION SELECT CODIGO FROM PERSONAS ORDER BY 2", 108),
    error("SELECT * FROM PERSONAS ORDER BY 40", 108)));

// A constant after ORDER BY: a whole number, signed or in parentheses, is a place
// (also before COLLATE), a text that is an alias of the select list names its
// item; any other constant is refused, as a place or a constant in a window's
// order is.
INSTANTIATE_TEST_SUITE_P(OrderByConstant, DialectEdges, ::testing::Values(
    rows("SELECT NOMBRE FROM PERSONAS ORDER BY (1)", "José Juan Peña"),
    rows("SELECT NOMBRE FROM PERSONAS ORDER BY +1 DESC", "Peña Juan José"),
    rows("SELECT NOMBRE FROM PERSONAS ORDER BY 1 COLLATE Latin1_General_CI_AS", "José Juan Peña"),
    rows("SELECT NOMBRE AS 'N' FROM PERSONAS ORDER BY 'N' DESC", "Peña Juan José"),
    rows("SELECT NOMBRE FROM PERSONAS ORDER BY (SELECT NULL), 1", "José Juan Peña"),
    error("SELECT NOMBRE FROM PERSONAS ORDER BY -1", 108, "The ORDER BY position number -1 is out of range"),
    error("SELECT NOMBRE FROM PERSONAS ORDER BY (2)", 108),
    error("SELECT NOMBRE FROM PERSONAS ORDER BY 'x'", 408,
          "A constant expression was encountered in the ORDER BY list, position 1."),
    error("SELECT NOMBRE FROM PERSONAS ORDER BY NULL", 408),
    error("SELECT NOMBRE FROM PERSONAS ORDER BY 1.5", 408),
    error("SELECT NOMBRE FROM PERSONAS ORDER BY NOMBRE, 1 + 1", 408, "position 2."),
    error("SELECT TOP 2 NOMBRE FROM (SELECT NOMBRE FROM PERSONAS) x ORDER BY ('x')", 408),
    error("SELECT NOMBRE, ROW_NUMBER() OVER (ORDER BY 2) FROM PERSONAS", 5308,
          "do not support integer indices as ORDER BY clause expressions"),
    error("SELECT NOMBRE, ROW_NUMBER() OVER (PARTITION BY LADO ORDER BY NULL) FROM PERSONAS", 5309)));

// TOP n WITH TIES gives the rows that tie with the last of the n (LADO: A, B, A).
INSTANTIATE_TEST_SUITE_P(WithTies, DialectEdges, ::testing::Values(
    rows("SELECT TOP 1 WITH TIES LADO FROM PERSONAS ORDER BY LADO", "A A"),
    rows("SELECT CODIGO FROM (SELECT TOP (1) WITH TIES CODIGO, LADO AS L FROM PERSONAS ORDER BY L) x ORDER BY 1",
         "A1 C3"),
    rows("SELECT TOP 1 WITH TIES CODIGO, ACTIVO FROM PERSONAS WHERE ID > 1 ORDER BY 2 DESC, FECHA", "C3"),
    rows("SELECT TOP 1 WITH TIES LADO AS 'L' FROM PERSONAS ORDER BY 'L' DESC", "B"),
    error("SELECT TOP 1 WITH TIES LADO FROM PERSONAS", 1062)));

// REPLICATE cuts its result where the server does: at 8000 characters, 4000 of a
// national text, none for varchar(max) and nvarchar(max) (below the longest value).
INSTANTIATE_TEST_SUITE_P(Replicate, DialectEdges, ::testing::Values(
    rows("SELECT LEN(REPLICATE(CAST('x' AS VARCHAR(MAX)), 10000))", "10000"),
    rows("SELECT LEN(REPLICATE(CONVERT(nvarchar(max), N'ab'), 5000))", "10000"),
    rows("SELECT LEN(REPLICATE(N'x', 5000))", "4000"),
    rows("SELECT LEN(REPLICATE(CAST(NOMBRE AS NVARCHAR(20)), 5000)) FROM PERSONAS WHERE ID = 1", "4000"),
    rows("SELECT LEN(REPLICATE('x', 9000))", "8000"),
    error("SELECT LEN(REPLICATE(CAST('x' AS VARCHAR(MAX)), 67108865))", 7119)));

#define COUNT_TO(n) "WITH c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < " #n ") SELECT COUNT(*) FROM c"
INSTANTIATE_TEST_SUITE_P(Recursion, DialectEdges, ::testing::Values(
    // A recursive member joined by UNION alone: refused, a cycle too.
    error("WITH c(x) AS (SELECT 1 UNION SELECT x + 1 FROM c WHERE x < 4) SELECT x FROM c", 252),
    error("WITH c(x) AS (SELECT 1 UNION SELECT 3 - x FROM c) SELECT x FROM c", 252),
    error("WITH c(x) AS (SELECT 1 UNION ALL SELECT 2 UNION SELECT x + 1 FROM c WHERE x < 4) SELECT x FROM c", 252),
    // Anchors may be joined by UNION.
    rows("WITH c(x) AS (SELECT 1 UNION SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 3) SELECT x FROM c ORDER BY x",
         "1 2 3"),
    // The limit's leading zeros count for nothing.
    rows(COUNT_TO(101) " OPTION (MAXRECURSION 000100)", "101"),
    error(COUNT_TO(102) " OPTION (MAXRECURSION 000100)", 530),
    rows(COUNT_TO(200) " OPTION (MAXRECURSION 0000)", "200"),
    error(COUNT_TO(10) " OPTION (MAXRECURSION 00032768)", 310)));
#undef COUNT_TO

INSTANTIATE_TEST_SUITE_P(Dates, DialectEdges, ::testing::Values(
    // A number into a datetime2 column, as into a date one: refused; a datetime
    // takes it as a count of days.
    error("CREATE TABLE T2 (ID INT, D2 DATETIME2 NULL)\nINSERT INTO T2 (ID, D2) VALUES (1, 45720)", 206),
    error("CREATE TABLE T2 (ID INT, D2 DATETIME2 NULL)\nINSERT INTO T2 (ID, D2) SELECT 1, 45720", 206),
    error("CREATE TABLE T2 (ID INT, D2 DATETIME2 NULL)\nINSERT INTO T2 (ID) VALUES (1)\nUPDATE T2 SET D2 = 45720", 206),
    error("CREATE TABLE T2 (ID INT, D2 DATE NULL)\nINSERT INTO T2 (ID, D2) VALUES (1, 45720)", 206),
    // ... in whatever the number is written.
    error("CREATE TABLE T2 (ID INT, D2 DATETIME2 NULL)\nINSERT INTO T2 (ID, D2) VALUES (1, (45720))", 206),
    error("CREATE TABLE T2 (ID INT, D2 DATETIME2 NULL)\nINSERT INTO T2 (ID, D2) VALUES (1, ISNULL(NULL, 45720))", 206),
    error("CREATE TABLE T2 (ID INT, D2 DATETIME2 NULL)\nINSERT INTO T2 (ID, D2) SELECT 1, (SELECT 45720)", 206),
    error("CREATE TABLE T2 (ID INT, D2 DATETIME2 NULL)\nINSERT INTO T2 (ID) VALUES (1)\n"
          "UPDATE T2 SET D2 = CASE WHEN ID = 1 THEN 45720 END", 206),
    error("CREATE TABLE T2 (ID INT, D2 DATETIME2 NULL)\n"
          "INSERT INTO T2 (ID, D2) SELECT ID, ISNULL(45720, FECHA) FROM PERSONAS", 206),
    // ... unless the value is a date: a CASE, COALESCE or IIF has the highest type
    // of its results, ISNULL its first argument's, and the number in it is read as
    // that type reads one (a datetime: days from 1900-01-01; a datetime2 or a date:
    // none).
    rows("CREATE TABLE T2 (ID INT, D2 DATETIME2 NULL)\n"
         "INSERT INTO T2 (ID, D2) SELECT ID, CASE WHEN ID = 1 THEN FECHA ELSE 45720 END FROM PERSONAS\n"
         "SELECT CONVERT(varchar(8), D2, 112) FROM T2 ORDER BY ID", "20260305 20250306 20250306"),
    rows("CREATE TABLE T2 (ID INT, D2 DATETIME2 NULL)\nINSERT INTO T2 (ID) VALUES (1)\n"
         "UPDATE T2 SET D2 = CASE WHEN ID = 2 THEN GETDATE() ELSE 0 END\nSELECT CONVERT(varchar(8), D2, 112) FROM T2",
         "19000101"),
    rows("CREATE TABLE T2 (ID INT, D2 DATETIME2 NULL)\n"
         "INSERT INTO T2 (ID, D2) SELECT ID, ISNULL(FECHA, 45720) FROM PERSONAS\n"
         "SELECT CONVERT(varchar(8), D2, 112) FROM T2 ORDER BY ID", "20260305 20260306 20250306"),
    rows("CREATE TABLE T2 (ID INT, D2 DATETIME2 NULL)\n"
         "INSERT INTO T2 (ID, D2) SELECT ID, IIF(ID = 3, (45720), COALESCE(FECHA, 0)) FROM PERSONAS\n"
         "SELECT CONVERT(varchar(8), D2, 112) FROM T2 ORDER BY ID", "20260305 20260306 20250306"),
    rows("CREATE TABLE T2 (ID INT, D2 DATETIME2 NULL)\n"
         "INSERT INTO T2 (ID, D2) SELECT 1, (SELECT ISNULL(MAX(FECHA), 45720) FROM PERSONAS WHERE ID = 3)\n"
         "SELECT CONVERT(varchar(8), D2, 112) FROM T2", "20250306"),
    error("CREATE TABLE T2 (ID INT, D2 DATETIME2 NULL)\n"
          "INSERT INTO T2 (ID, D2) SELECT ID, CASE WHEN ID = 1 THEN CAST(FECHA AS DATETIME2) ELSE 45720 END "
          "FROM PERSONAS", 206),
    error("UPDATE PERSONAS SET FECHA = CASE WHEN ID = 1 THEN CONVERT(date, FECHA) ELSE 0 END", 206),
    rows("CREATE TABLE T2 (ID INT, D2 DATETIME NULL)\nINSERT INTO T2 (ID, D2) VALUES (1, 45720)\n"
         "SELECT CONVERT(varchar(8), D2, 112) FROM T2", "20250306"),
    // A type quoted is that type.
    rows("CREATE TABLE T2 (ID INT, D2 [datetime] NULL DEFAULT '20250306')\nINSERT INTO T2 (ID) VALUES (1)\n"
         "SELECT CONVERT(varchar(8), D2, 112) FROM T2", "20250306"),
    // A date column under another name, in a derived table or a common table
    // expression, is compared with a text as a date (A1 on the 5th, B2 on the 6th).
    rows("SELECT COUNT(*) FROM (SELECT FECHA AS F FROM PERSONAS) x WHERE x.F < '20260306'", "1"),
    rows("SELECT COUNT(*) FROM (SELECT F AS G FROM (SELECT FECHA AS F FROM PERSONAS) a) b WHERE G < '20260306'", "1"),
    rows("SELECT COUNT(*) FROM (SELECT DATEADD(day, 1, FECHA) AS F FROM PERSONAS) x WHERE x.F >= '20260307'", "1"),
    rows("WITH x(F) AS (SELECT FECHA FROM PERSONAS) SELECT COUNT(*) FROM x WHERE F < '20260306'", "1"),
    rows("WITH x AS (SELECT FECHA AS F FROM PERSONAS) SELECT COUNT(*) FROM x WHERE x.F >= '20260306'", "1"),
    rows("SELECT COUNT(*) FROM (SELECT FECHA F FROM PERSONAS) x WHERE x.F < '20260306'", "1"),
    rows("SELECT COUNT(*) FROM (SELECT FECHA [F] FROM PERSONAS) x WHERE [F] < '20260306'", "1"),
    rows("SELECT COUNT(*) FROM (SELECT * FROM PERSONAS) x WHERE x.FECHA < '20260306'", "1"),
    rows("SELECT COUNT(*) FROM (SELECT * FROM (SELECT FECHA AS F FROM PERSONAS) a) b WHERE b.F < '20260306'", "1"),
    rows("SELECT COUNT(*) FROM (SELECT CODIGO, MAX(FECHA) AS F FROM PERSONAS GROUP BY CODIGO) x WHERE F < '20260306'", "1"),
    rows("SELECT COUNT(*) FROM PERSONAS HAVING MAX(FECHA) >= '20260306'", "3"),
    // ... and in a view: its column that is a date expression (Juan on the 5th,
    // Peña on the 6th, José with none).
    rows("CREATE VIEW VZ AS SELECT MAX(FECHA) AS F FROM PERSONAS GROUP BY LADO\nGO\n"
         "SELECT COUNT(*) FROM VZ WHERE F < '20260306'", "1"),
    rows("CREATE VIEW VZ AS SELECT MIN(FECHA) AS F FROM PERSONAS\nGO\n"
         "SELECT COUNT(*) FROM VZ WHERE F >= '20260305 14:30'", "1"),
    rows("CREATE VIEW VZ AS SELECT ID, DATEADD(day, 0, FECHA) AS F FROM PERSONAS\nGO\n"
         "SELECT COUNT(*) FROM VZ WHERE F < '20260306'", "1"),
    rows("CREATE VIEW VZ AS SELECT CAST(FECHA AS DATE) AS F FROM PERSONAS\nGO\n"
         "SELECT COUNT(*) FROM VZ WHERE F <= '05/03/2026'", "1"),
    rows("CREATE VIEW VZ AS SELECT ISNULL(FECHA, '20990101') F FROM PERSONAS\nGO\n"
         "SELECT COUNT(*) FROM VZ WHERE F < '20260306'", "1"),
    rows("CREATE VIEW VZ AS SELECT FECHA + 1 AS F FROM PERSONAS\nGO\n"
         "CREATE VIEW VY (G) AS SELECT F FROM VZ\nGO\nSELECT COUNT(*) FROM VY WHERE G < '20260307'", "1"),
    // Common table expressions belong to their statement: the name of one is
    // another's table, or another expression, in the next statement.
    rows("CREATE TABLE TX (ID INT, V VARCHAR(10))\nINSERT INTO TX (ID, V) VALUES (1, '20250401')\n"
         "INSERT INTO TX (ID, V) VALUES (2, '2025-04-01');\n"
         "WITH d AS (SELECT V AS F FROM TX) SELECT COUNT(*) FROM d WHERE F >= '20250301';\n"
         "WITH d AS (SELECT FECHA AS F FROM PERSONAS) SELECT COUNT(*) FROM d WHERE F >= '20250301'", "1"),
    rows("UPDATE PERSONAS SET FECHA = '20250306' WHERE ID = 1;\n"
         "SELECT CONVERT(varchar(8), FECHA, 112) FROM PERSONAS WHERE ID = 1;\n"
         "WITH PERSONAS AS (SELECT 1 AS n) SELECT n FROM PERSONAS", "20250306"),
    // A day series ends at its last day.
    rows("WITH d(F) AS (SELECT CAST('2025-01-01' AS DATETIME) UNION ALL SELECT DATEADD(day, 1, F) FROM d "
         "WHERE F < '20250110') SELECT COUNT(*) FROM d", "10"),
    rows("WITH d(F) AS (SELECT CAST('2025-01-01' AS DATE) UNION ALL SELECT DATEADD(day, 1, F) FROM d "
         "WHERE F < '10/01/2025') SELECT DAY(F) FROM d ORDER BY 1 DESC OPTION (MAXRECURSION 366)",
         "10 9 8 7 6 5 4 3 2 1"),
    rows("WITH d(F) AS (SELECT MIN(FECHA) FROM PERSONAS UNION ALL SELECT DATEADD(day, 1, F) FROM d "
         "WHERE F < '20260310') SELECT COUNT(*) FROM d", "6"),
    // A text compared with a date that names no day, or is no date, fails as there.
    error("UPDATE PERSONAS SET NOMBRE = 'z' WHERE FECHA <> '2026-02-30'", 242,
          "The conversion of a varchar data type to a datetime data type resulted in an out-of-range value."),
    error("SELECT COUNT(*) FROM PERSONAS WHERE FECHA > '31/02/2026'", 242),
    error("SELECT COUNT(*) FROM PERSONAS WHERE FECHA > 'hoy'", 241,
          "Conversion failed when converting date and/or time from character string."),
    error("SELECT COUNT(*) FROM PERSONAS WHERE FECHA BETWEEN '01/03/2026' AND 'mañana'", 241),
    error("SELECT COUNT(*) FROM (SELECT MAX(FECHA) AS F FROM PERSONAS) x WHERE F IN ('05/03/2026', 'x')", 241),
    // ... the newer types (date, datetime2) call a text that names no day no date
    // (241), where the older ones say it is out of their range (242, above).
    error("CREATE TABLE T2 (ID INT, D DATE NULL)\nINSERT INTO T2 (ID, D) VALUES (1, '20250301')\n"
          "SELECT COUNT(*) FROM T2 WHERE D = '2025-13-01'", 241,
          "Conversion failed when converting date and/or time from character string."),
    error("CREATE TABLE T2 (ID INT, D2 DATETIME2 NULL)\nINSERT INTO T2 (ID, D2) VALUES (1, '20250301')\n"
          "SELECT COUNT(*) FROM T2 WHERE D2 = '2025-13-01'", 241),
    error("CREATE TABLE T2 (ID INT, D2 DATETIME2 NULL)\nSELECT COUNT(*) FROM T2 WHERE '30/02/2025' < D2", 241),
    error("CREATE TABLE T2 (ID INT, D2 DATETIME2 NULL)\nSELECT COUNT(*) FROM T2 WHERE D2 BETWEEN '20250101' AND '2025-02-30'", 241),
    error("CREATE TABLE T2 (ID INT, D DATE NULL)\nINSERT INTO T2 (ID, D) VALUES (1, '2025-13-01')", 241),
    error("CREATE TABLE T2 (ID INT, D2 DATETIME2 NULL)\nINSERT INTO T2 (ID) VALUES (1)\n"
          "UPDATE T2 SET D2 = CASE WHEN ID = 1 THEN '2025-13-01' END", 241),
    error("SELECT CAST('2025-13-01' AS DATETIME2)", 241),
    error("SELECT CONVERT(date, '31/02/2025', 103)", 241),
    error("CREATE TABLE T2 (ID INT, D SMALLDATETIME NULL)\nSELECT COUNT(*) FROM T2 WHERE D = '2025-13-01'", 242),
    // COALESCE has the highest type of its arguments (a datetime over a date),
    // ISNULL its first one's.
    error("CREATE TABLE T2 (ID INT, D DATE NULL, DT DATETIME NULL)\n"
          "SELECT COUNT(*) FROM T2 WHERE COALESCE(D, DT) = '2025-13-01'", 242),
    error("CREATE TABLE T2 (ID INT, D DATE NULL, DT DATETIME NULL)\n"
          "SELECT COUNT(*) FROM T2 WHERE '2025-13-01' < COALESCE(D, DT, D)", 242),
    error("CREATE TABLE T2 (ID INT, D DATE NULL, DT DATETIME NULL)\n"
          "SELECT COUNT(*) FROM T2 WHERE ISNULL(D, DT) = '2025-13-01'", 241),
    rows("CREATE TABLE T2 (ID INT, D DATE NULL, DT DATETIME NULL)\n"
         "INSERT INTO T2 (ID, DT) VALUES (1, '20250301 10:00')\n"
         "SELECT COUNT(*) FROM T2 WHERE COALESCE(D, DT) = '20250301 10:00'", "1"),
    // An empty text is 1900-01-01 to the older types alone; the newer ones call
    // it no date, compared, written or converted.
    error("CREATE TABLE T2 (ID INT, D DATE NULL)\nINSERT INTO T2 (ID, D) VALUES (1, '20250301')\n"
          "SELECT COUNT(*) FROM T2 WHERE D = ''", 241),
    error("CREATE TABLE T2 (ID INT, D2 DATETIME2 NULL)\nSELECT COUNT(*) FROM T2 WHERE D2 > ' '", 241),
    error("CREATE TABLE T2 (ID INT, D DATE NULL)\nINSERT INTO T2 (ID, D) VALUES (9, '')", 241),
    error("CREATE TABLE T2 (ID INT, D2 DATETIME2 NULL)\nINSERT INTO T2 (ID, D2) VALUES (9, ' ')", 241),
    error("CREATE TABLE T2 (ID INT, D DATE NULL)\nINSERT INTO T2 (ID) VALUES (9)\nUPDATE T2 SET D = ''", 241),
    error("CREATE TABLE T2 (ID INT, D DATE NULL)\nINSERT INTO T2 (ID, D) SELECT 9, ''", 241),
    error("SELECT CAST('' AS DATE)", 241),
    error("SELECT CAST(' ' AS DATETIME2)", 241),
    error("SELECT CONVERT(date, '')", 241),
    rows("CREATE TABLE T2 (ID INT, DT DATETIME NULL, SD SMALLDATETIME NULL)\nINSERT INTO T2 (ID, DT, SD) VALUES (9, '', ' ')\n"
         "SELECT CONVERT(varchar(8), DT, 112) + CONVERT(varchar(8), SD, 112) FROM T2 WHERE DT = '' AND SD = ''",
         "1900010119000101"),
    rows("SELECT CONVERT(varchar(8), CAST('' AS DATETIME), 112) + CONVERT(varchar(8), CAST(' ' AS SMALLDATETIME), 112)",
         "1900010119000101"),
    // Functions the engine does not run: refused alike, also beside a text that
    // names no day.
    error("CREATE TABLE T2 (ID INT, D DATE NULL)\nSELECT COUNT(*) FROM T2 WHERE EOMONTH(D) = '2025-13-01'", 195),
    error("SELECT COUNT(*) FROM PERSONAS WHERE EOMONTH(FECHA) > 'hoy'", 195),
    error("SELECT EOMONTH(FECHA) FROM PERSONAS", 195),
    error("SELECT ISDATE('20250301')", 195),
    error("SELECT COUNT(*) FROM PERSONAS WHERE ISDATE(FECHA) = 1 AND FECHA > 'hoy'", 195),
    error("SELECT CONCAT(NOMBRE, 'x') FROM PERSONAS", 195),
    error("SELECT COUNT(*) FROM PERSONAS WHERE CONCAT(NOMBRE, 'x') = 'Juanx' AND FECHA > 'hoy'", 195),
    // Writes alike: a date written that is no date is not reached first.
    error("UPDATE PERSONAS SET FECHA = '2025-13-01' WHERE ISDATE('x') = 0", 195),
    error("UPDATE PERSONAS SET FECHA = CONCAT('2025-13', '-01')", 195),
    error("INSERT INTO PERSONAS (CODIGO, FECHA) SELECT 'Z9', '2025-13-01' WHERE ISDATE('x') = 0", 195),
    error("INSERT INTO PERSONAS (CODIGO, FECHA) VALUES (CONCAT('Z', '9'), '2025-13-01')", 195),
    error("UPDATE PERSONAS SET NOMBRE = CONCAT(NOMBRE, 'x') WHERE FECHA = '2025-13-01'", 195),
    error("SELECT CAST('2025-13-01' AS DATETIME)", 242,
          "The conversion of a varchar data type to a datetime data type resulted in an out-of-range value."),
    // A text compared with a text column, and a part of a sum of texts, stay as typed.
    rows("SELECT COUNT(*) FROM PERSONAS WHERE NOMBRE > 'hoy' AND FECHA > '01/' + '03/2026'", "2"),
    // A number added to a date or a datetime2: refused; a datetime counts days.
    error("CREATE TABLE T2 (ID INT, D2 DATETIME2 NULL)\nINSERT INTO T2 (ID, D2) VALUES (1, '20250306')\n"
          "UPDATE T2 SET D2 = D2 + 1", 206, "Operand type clash: datetime2 is incompatible with int."),
    error("SELECT CAST(FECHA AS DATE) - 1 FROM PERSONAS", 206, "Operand type clash: date is incompatible with int."),
    error("SELECT COUNT(*) FROM PERSONAS WHERE 1.5 + SYSDATETIME() > FECHA", 206),
    rows("SELECT CONVERT(varchar(8), FECHA + 1, 112) FROM PERSONAS WHERE ID = 1", "20260306")));

// ISNULL and COALESCE over date columns of two types, compared or assigned: the
// server converts every argument to the call's type (COALESCE the highest of
// them, ISNULL its first one's) first, so a date's row of COALESCE(D, DT) is a
// datetime at midnight and a datetime's row of ISNULL(D, DT) a date without its
// time. The rows each comparison finds, by ID, as the server finds them:
//   ID  D           DT                D2 (datetime2)
//   1   05/03/2025  -                 -
//   2   -           05/03/2025 00:00  05/03/2025 00:00
//   3   -           05/03/2025 10:00  05/03/2025 10:00
//   4   04/03/2025  05/03/2025 00:00  06/03/2025 00:00
//   5   05/03/2025  05/03/2025 00:00  -
//   6   06/03/2025  -                 -
//   7   -           -                 04/03/2025 23:59
#define TD_ROWS "CREATE TABLE TD (ID INT, D DATE NULL, DT DATETIME NULL, D2 DATETIME2 NULL)\n" \
    "INSERT INTO TD (ID, D, DT, D2) VALUES (1, '05/03/2025', NULL, NULL), (2, NULL, '05/03/2025', '05/03/2025'), " \
    "(3, NULL, '05/03/2025 10:00', '05/03/2025 10:00'), (4, '04/03/2025', '05/03/2025', '06/03/2025'), " \
    "(5, '05/03/2025', '05/03/2025', NULL), (6, '06/03/2025', NULL, NULL), (7, NULL, NULL, '04/03/2025 23:59')\n"
#define TD TD_ROWS "SELECT ID FROM TD WHERE "
#define DT_OF(id) "\nSELECT CONVERT(varchar(19), DT, 120) FROM TD WHERE ID = " #id
INSTANTIATE_TEST_SUITE_P(NullCallsOverTwoDateTypes, DialectEdges, ::testing::Values(
    rows(TD "COALESCE(D, DT) = '05/03/2025' ORDER BY ID", "1 2 5"),
    rows(TD "'05/03/2025' = COALESCE(D, DT) ORDER BY ID", "1 2 5"),
    rows(TD "COALESCE(D, DT) <> '05/03/2025' ORDER BY ID", "3 4 6"),
    rows(TD "ISNULL(D, DT) = '05/03/2025' ORDER BY ID", "1 2 3 5"),
    rows(TD "'2025-03-05' = ISNULL(D, DT) ORDER BY ID", "1 2 3 5"),
    rows(TD "ISNULL(D, DT) > '05/03/2025' ORDER BY ID", "6"),
    rows(TD "ISNULL(DT, D) = '05/03/2025' ORDER BY ID", "1 2 4 5"),
    rows(TD "COALESCE(D, D2) >= '05/03/2025' ORDER BY ID", "1 2 3 5 6"),
    rows(TD "COALESCE(D2, D, DT) < '05/03/2025' ORDER BY ID", "7"),
    rows(TD "COALESCE(D, DT) BETWEEN '05/03/2025' AND '05/03/2025 09:00' ORDER BY ID", "1 2 5"),
    rows(TD "COALESCE(D, DT) NOT BETWEEN '05/03/2025' AND '05/03/2025 09:00' ORDER BY ID", "3 4 6"),
    rows(TD "COALESCE(D, DT) IN ('05/03/2025', '04/03/2025') ORDER BY ID", "1 2 4 5"),
    rows(TD "ISNULL(D, DT) NOT IN ('05/03/2025') ORDER BY ID", "4 6"),
    // Beside another date value, and both sides such calls.
    rows(TD "COALESCE(D, DT) = DT ORDER BY ID", "2 3 5"),
    rows(TD "COALESCE(D, DT) = COALESCE(DT, D) ORDER BY ID", "1 2 3 5 6"),
    rows(TD "COALESCE(D, DT) = COALESCE(D2, D) ORDER BY ID", "1 2 3 5 6"),
    // One type alone converts nothing.
    rows(TD "COALESCE(DT, D2) = '05/03/2025' ORDER BY ID", "2 4 5"),
    rows(TD "ISNULL(D, '05/03/2025') = '05/03/2025' ORDER BY ID", "1 2 3 5 7"),
    // A value assigned that is such a call by itself.
    rows(TD_ROWS "UPDATE TD SET DT = ISNULL(D, DT) WHERE ID IN (3, 4)" DT_OF(3), "2025-03-05 00:00:00"),
    rows(TD_ROWS "UPDATE TD SET DT = ISNULL(D, DT) WHERE ID IN (3, 4)" DT_OF(4), "2025-03-04 00:00:00"),
    rows(TD_ROWS "INSERT INTO TD (ID, DT) SELECT 8, ISNULL(D, D2) FROM TD WHERE ID = 3" DT_OF(8), "2025-03-05 00:00:00"),
    rows(TD_ROWS "INSERT INTO TD (ID, D2) VALUES (8, NULL)\nUPDATE TD SET D2 = COALESCE(D, DT) WHERE ID = 1\n"
                 "SELECT COUNT(*) FROM TD WHERE D2 = '05/03/2025 00:00' AND ID = 1", "1"),
    // Named in a select list, the call is no comparison: a text stays a text.
    rows("SELECT N = ISNULL(CODIGO, '') + '|', M = COALESCE(NOMBRE, '') FROM (SELECT '0012' AS CODIGO, NULL AS NOMBRE) X",
         "0012|")));
#undef DT_OF
#undef TD
#undef TD_ROWS

// Past the longest value: the server's error, whatever makes the value (one of
// 64 MiB, two pieces below that joined, one stored).
INSTANTIATE_TEST_SUITE_P(LongestValue, DialectEdges, ::testing::Values(
    error("SELECT LEN(printf('%67108864s', 'x'))", 7119),
    error("SELECT LEN(printf('%40000000s%40000000s', 'x', 'y'))", 7119),
    error("UPDATE PERSONAS SET NOMBRE = printf('%67108864s', 'x') WHERE ID = 1", 7119),
    // The engine's printf as it is below that.
    rows("SELECT printf('%5d|%-3s|%.2f|%q|%c', 42, 'ab', 3.14159, 'it''s', 'zy')", "   42|ab |3.14|it''s|z"),
    rows("SELECT ISNULL(printf(NULL, 1), 'none')", "none"),
    // An empty text is no value past the longest.
    rows("SELECT LEN(printf(''))", "0")));

// FORMAT is the server's, for the patterns plant IT uses, in en-US (also when no
// culture is given) and es-AR; a pattern the engine does not run is refused,
// never answered otherwise than the server answers it. (Juan's KG 101.25, FECHA
// 05/03/2026 14:30; Peña's FECHA 06/03/2026 08:00.)
INSTANTIATE_TEST_SUITE_P(Format, DialectEdges, ::testing::Values(
    rows("SELECT FORMAT(12.5, 'N2')", "12.50"),
    rows("SELECT FORMAT(-1234567.891, 'N')", "-1,234,567.89"),
    rows("SELECT FORMAT(1234.5, 'N2', 'es-AR') + '|' + FORMAT(KG * 100, '#,##0.0', 'es-AR') FROM PERSONAS WHERE ID = 1",
         "1.234,50|10.125,0"),
    rows("SELECT FORMAT(2.675, 'F2') + '|' + FORMAT(0.5, 'f0') + '|' + FORMAT(42, 'D5')", "2.68|1|00042"),
    rows("SELECT FORMAT(5, '00000') + '|' + FORMAT(0.5, '#.##') + '|' + FORMAT(123456789, '###-##-####')",
         "00005|.5|123-45-6789"),
    rows("SELECT FORMAT(4.5, 'D')", "NULL"),
    rows("SELECT FORMAT(CAST('2025-03-06' AS DATE), 'dd/MM/yyyy')", "06/03/2025"),
    rows("SELECT FORMAT(FECHA, 'yyyyMMdd HH:mm') FROM PERSONAS WHERE ID = 1", "20260305 14:30"),
    rows("SELECT FORMAT(FECHA, 'd/M/yy h:mm tt') FROM PERSONAS WHERE ID = 1", "5/3/26 2:30 PM"),
    rows("SELECT FORMAT(FECHA, 'yyyy-MM-dd''T''HH:mm:ss \"hs\"', 'es-AR') FROM PERSONAS WHERE ID = 2",
         "2026-03-06T08:00:00 hs"),
    // A text, also when it reads as the engine keeps its dates.
    rows("SELECT FORMAT(CAST('20250305 14:07:09' AS DATETIME), 'yyyy-MM-dd HH:mm:ss')", "2025-03-05 14:07:09"),
    rows("SELECT FORMAT(FECHA, 'yyyy-MM-dd') FROM PERSONAS WHERE ID = 1", "2026-03-05"),
    error("SELECT FORMAT('2025-03-06', 'dd/MM/yyyy')", 8116,
          "Argument data type varchar is invalid for argument 1 of format function."),
    error("SELECT LEN(FORMAT('%.*c', 67108864, 'x'))", 8116),
    error("SELECT LEN(format(''))", 174),
    error("SELECT FORMAT(IMPORTE, 'C') FROM PERSONAS", 102, "does not run FORMAT with the pattern 'C'"),
    error("SELECT FORMAT(FECHA, 'dddd') FROM PERSONAS", 102),
    error("SELECT FORMAT(FECHA, 'd') FROM PERSONAS", 102),
    error("SELECT FORMAT(FECHA, 'hh:mm tt', 'es-AR') FROM PERSONAS", 102),
    error("SELECT FORMAT(5, '0.0%')", 102),
    error("SELECT FORMAT(5, '0', 'fr-FR')", 102)));

// A name the database does not know is refused, whatever its quotes: never read
// as a text, which would make a misspelt column match every row.
INSTANTIATE_TEST_SUITE_P(UnknownNames, DialectEdges, ::testing::Values(
    error("DELETE FROM PERSONAS WHERE [FECHA_BAJA] IS NOT NULL", 207),
    error("UPDATE PERSONAS SET NOMBRE = 'X' WHERE [CODIG0] = 'CODIG0'", 207),
    error("SELECT [NOMBREX] FROM PERSONAS", 207),
    error("SELECT \"a; DELETE FROM PERSONAS\"", 207),
    error("SELECT COUNT(*) FROM PERSONAS WHERE \"NOMBRE\" = \"Juan\"", 207),
    error("CREATE TABLE T3 (A VARCHAR(5), CONSTRAINT CK_T3 CHECK (A <> \"x\"))", 207),
    // The names it knows, quoted either way.
    rows("SELECT \"NOMBRE\" FROM PERSONAS WHERE [LADO] = 'B'", "Peña")));

// The server's other ways of naming a select list's column: "name = value" at
// the head of an item (a name or a text before "="), and a text after the value.
INSTANTIATE_TEST_SUITE_P(Aliases, DialectEdges, ::testing::Values(
    rows("SELECT LADO = NOMBRE, ID FROM PERSONAS ORDER BY ID", "Juan Peña José"),
    rows("SELECT [X] = 1", "1"),
    rows("SELECT Total = SUM(KG) FROM PERSONAS", "189.75"),
    rows("SELECT 'Total' = COUNT(*) FROM PERSONAS", "3"),
    rows("SELECT TOP 1 n = -1 + 3, m = ID FROM PERSONAS", "2"),
    rows("SELECT x.LADO FROM (SELECT ID, LADO = NOMBRE FROM PERSONAS) x ORDER BY x.ID", "Juan Peña José"),
    rows("SELECT n FROM (SELECT n = COUNT(*) FROM PERSONAS WHERE LADO = 'A') x", "2"),
    rows("SELECT a = CASE WHEN LADO = 'A' THEN 1 ELSE 0 END FROM PERSONAS ORDER BY ID", "1 0 1"),
    rows("SELECT c = (SELECT COUNT(*) FROM PERSONAS p WHERE p.LADO = PERSONAS.LADO) FROM PERSONAS ORDER BY ID", "2 1 2"),
    rows("SELECT COUNT(*) FROM (SELECT F = FECHA FROM PERSONAS) x WHERE F < '20260306'", "1"),
    rows("WITH c AS (SELECT x = 1 UNION ALL SELECT x + 1 FROM c WHERE x < 3) SELECT COUNT(*) FROM c", "3"),
    error("WITH c AS (SELECT x = 1 UNION ALL SELECT x + 1 FROM c WHERE x < 200) SELECT COUNT(*) FROM c", 530),
    rows("SELECT n = 1 OPTION (FAST 1)", "1"),
    rows("SELECT FECHA = 'hoy', @@ROWCOUNT 'r' FROM PERSONAS WHERE ID = 1", "hoy"),
    rows("CREATE TABLE T2 (ID INT, D2 DATETIME2 NULL)\n"
         "INSERT INTO T2 (ID, D2) SELECT ID, D = FECHA FROM PERSONAS WHERE ID = 1\n"
         "SELECT CONVERT(varchar(8), D2, 112) FROM T2", "20260305"),
    rows("SELECT NOMBRE 'F', ID FROM PERSONAS ORDER BY ID", "Juan Peña José"),
    rows("SELECT x.F FROM (SELECT NOMBRE 'F', ID FROM PERSONAS) x ORDER BY x.ID", "Juan Peña José"),
    rows("SELECT x.F FROM (SELECT NOMBRE AS 'F', ID FROM PERSONAS) x ORDER BY x.ID", "Juan Peña José"),
    // Comparisons elsewhere stay comparisons.
    rows("UPDATE PERSONAS SET NOMBRE = 'X' WHERE LADO = 'B'\nSELECT NOMBRE FROM PERSONAS WHERE ID = 2", "X"),
    rows("SELECT p.ID FROM PERSONAS p JOIN PIEZAS z ON z.PERSONA = p.ID WHERE p.LADO = 'A' UNION SELECT 7", "7")));

// Types written quoted, as the server's own scripts write them, with their sizes.
INSTANTIATE_TEST_SUITE_P(QuotedTypes, DialectEdges, ::testing::Values(
    rows("CREATE TABLE [dbo].[IDT1]([K] [int] IDENTITY(1,1) NOT NULL, [W] [varchar](10) NULL, "
         "CONSTRAINT [PK_IDT1] PRIMARY KEY CLUSTERED ([K] ASC))\n"
         "INSERT INTO IDT1 (W) VALUES ('a')\nINSERT INTO IDT1 (W) VALUES ('b')\nSELECT K FROM IDT1 ORDER BY W", "1 2"),
    rows("CREATE TABLE T3 (A [char](1), B \"varchar\"(10), C [nvarchar](50), D [varchar](max), E [nvarchar] (MAX),\n"
         "F NVARCHAR(MAX))\nINSERT INTO T3 (A, B, C, D, E, F) VALUES ('x', 'y', 'z', 'w', 'v', 'u')\n"
         "SELECT B + C + D + E + F FROM T3 WHERE A = 'X '", "yzwvu"),
    rows("CREATE TABLE T3 (A INT)\nALTER TABLE T3 ADD B [varchar](10) NULL\nINSERT INTO T3 (A, B) VALUES (1, 'b')\n"
         "SELECT B FROM T3 WHERE B = 'B'", "b"),
    rows("SELECT CAST('x' AS [varchar](10)) + CONVERT([nvarchar](max), 'y') + CAST(12 AS \"char\"(3))", "xy12 "),
    error("SELECT CAST('abc' AS [int])", 245)));

// A batch runs every statement in it, however they are separated (a line, a
// blank, ";"), also a write after a SET option, which needs no ";" on the server.
#define TW "CREATE TABLE TW (ID INT, V VARCHAR(10))\nINSERT INTO TW (ID, V) VALUES (1, 'a')\n"
#define TI "CREATE TABLE TI (ID INT IDENTITY(1,1) PRIMARY KEY, V VARCHAR(10));\n"
INSTANTIATE_TEST_SUITE_P(Batches, DialectEdges, ::testing::Values(
    rows(TW "SET NOCOUNT ON INSERT INTO TW (ID, V) VALUES (2, 'b')\nSELECT V FROM TW ORDER BY ID", "a b"),
    rows(TW "SET NOCOUNT ON UPDATE TW SET V = 'c' WHERE ID = 1\nSELECT V FROM TW", "c"),
    rows(TW "SET XACT_ABORT ON DELETE FROM TW WHERE ID = 1\nSELECT COUNT(*) FROM TW", "0"),
    rows(TW "SET XACT_ABORT ON\nDELETE TW WHERE ID = 1 SELECT COUNT(*) FROM TW", "0"),
    rows(TI "SET IDENTITY_INSERT TI ON INSERT INTO TI (ID, V) VALUES (7, 'x') SET IDENTITY_INSERT TI OFF\n"
            "SELECT ID FROM TI", "7"),
    rows(TW "SET ANSI_NULLS ON INSERT INTO TW (ID, V) VALUES (2, 'b') SELECT COUNT(*) FROM TW", "2"),
    rows(TW "SET QUOTED_IDENTIFIER ON UPDATE TW SET V = 'q'\nSELECT V FROM TW", "q"),
    rows(TW "SET NOCOUNT ON SET XACT_ABORT ON INSERT TW (ID, V) VALUES (2, 'b')\nSELECT COUNT(*) FROM TW", "2"),
    rows(TW "INSERT INTO TW (ID, V) VALUES (2, 'b') SET NOCOUNT ON UPDATE TW SET V = 'u' WHERE ID = 2\n"
            "SELECT V FROM TW ORDER BY ID", "a u"),
    rows(TW "SET NOCOUNT OFF INSERT INTO TW (ID, V) VALUES (2, 'b'); SET NOCOUNT ON; DELETE FROM TW WHERE ID = 1;\n"
            "SELECT V FROM TW", "b"),
    // A key's ON DELETE still belongs to its definition.
    rows("CREATE TABLE TP (ID INT PRIMARY KEY)\nCREATE TABLE TC (ID INT, P INT REFERENCES TP (ID) ON DELETE CASCADE)\n"
         "INSERT INTO TP (ID) VALUES (1) INSERT INTO TC (ID, P) VALUES (1, 1) DELETE FROM TP\nSELECT COUNT(*) FROM TC", "0")));
#undef TI
#undef TW

#define NEST(x) "(SELECT * FROM " x " a)"
#define NEST4(x) NEST(NEST(NEST(NEST(x))))
#define NESTED16 NEST4(NEST4(NEST4(NEST4("PERSONAS"))))
INSTANTIATE_TEST_SUITE_P(Syntax, DialectEdges, ::testing::Values(
    // A derived table's own column list names its columns.
    rows("SELECT G FROM (SELECT NOMBRE, ID FROM PERSONAS) AS x(G, K) ORDER BY K DESC", "José Peña Juan"),
    rows("SELECT x.G FROM (SELECT COUNT(*) FROM PERSONAS) x(G)", "3"),
    rows("SELECT SUM(n) FROM (VALUES (1), (2)) AS v(n) JOIN PERSONAS p ON p.ID = v.n", "3"),
    rows("SELECT COUNT(*) FROM (SELECT ID FROM PERSONAS) AS PERSONAS(K) WHERE K > 1", "2"),
    error("SELECT G FROM (SELECT NOMBRE, ID FROM PERSONAS) AS x(G)", 8158),
    error("SELECT G FROM (SELECT NOMBRE FROM PERSONAS) AS x(G, K)", 8159),
    // A statement's verb is a keyword: a quoted name or a literal at its head
    // names none.
    error("[DELETE] PERSONAS WHERE ID > 0", 102),
    error("'INSERT' PERSONAS (CODIGO) VALUES ('Z9')", 102),
    // A SET the server does not read: its own words.
    error("SET ROWCONT 1 DELETE FROM PERSONAS", 195, "'ROWCONT' is not a recognized SET option."),
    error("SET NOCOUNT ON, ROWCOUNT 1 DELETE FROM PERSONAS", 102, "Incorrect syntax near ','."),
    // The engine's LIMIT is no word of the server's.
    error("SELECT NOMBRE FROM PERSONAS ORDER BY NOMBRE LIMIT 1", 102),
    error("SELECT NOMBRE FROM PERSONAS LIMIT 1", 102),
    // Common table expressions after a statement not ended by ";".
    error("SELECT NOMBRE FROM PERSONAS\nWITH d AS (SELECT 1 AS n) SELECT n FROM d", 319),
    error("UPDATE PERSONAS SET CANT = 1\nWITH d AS (SELECT 1 AS n) SELECT n FROM d", 319),
    error("SET NOCOUNT ON WITH d AS (SELECT 2 AS n) SELECT n FROM d", 319),
    error("SET DATEFORMAT dmy\nWITH d AS (SELECT 2 AS n) SELECT n FROM d", 319),
    rows("SELECT NOMBRE FROM PERSONAS WHERE ID = 1;\nWITH d AS (SELECT 1 AS n) SELECT n FROM d", "Juan"),
    // A common table expression named as a table: the owner's name reads the
    // table; the name alone in its own body reads the expression itself.
    rows("WITH PERSONAS AS (SELECT ID FROM dbo.PERSONAS WHERE LADO = 'A') SELECT COUNT(*) FROM PERSONAS", "2"),
    rows("WITH PERSONAS AS (SELECT ID FROM dbo.PERSONAS WHERE LADO = 'A') SELECT COUNT(*) FROM dbo.PERSONAS", "3"),
    error("WITH PERSONAS AS (SELECT ID FROM PERSONAS) SELECT COUNT(*) FROM PERSONAS", 252),
    // Nested deeper than the engine reads.
    error("SELECT COUNT(*) FROM " NESTED16 " x", 191)));
#undef NESTED16
#undef NEST4
#undef NEST

} // namespace
