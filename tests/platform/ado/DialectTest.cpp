// The SQL Server dialect on the embedded engine: each construct the program writes
// gives the result the plant's server gives.
#include "EngineFixture.h"
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstring>
#include <ostream>
#include <vector>

namespace {

struct Case {
    const char* expression; // put after SELECT
    Variant expected;
};

class DialectValues : public EngineTest, public ::testing::WithParamInterface<Case> {};

TEST_P(DialectValues, GiveTheServerResult)
{
    const Case& c = GetParam();
    const Variant v = scalar(QStringLiteral("SELECT ") + QString::fromUtf8(c.expression));
    EXPECT_EQ(v.toString(), c.expected.toString()) << c.expression;
    EXPECT_EQ(v.isNull(), c.expected.isNull()) << c.expression;
}

INSTANTIATE_TEST_SUITE_P(Constructs, DialectValues, ::testing::Values(
    Case{"'ab' + 'c'", "abc"},
    Case{"1 + 2", 3},
    Case{"'1' + 1", 2},
    Case{"2 * 3 + '4'", 10},
    Case{"'Cli' + NULL", Variant::null()},
    Case{"ISNULL(NULL, 5)", 5},
    Case{"isnull(NULL, 'x') + 'y'", "xy"},
    Case{"LEN('ab  ')", 2},
    Case{"CHARINDEX('b', 'abc')", 2},
    Case{"CHARINDEX('B', 'abcb', 3)", 4},
    Case{"CONVERT(varchar(10), CAST('2026-03-05 10:20:00' AS datetime), 103)", "05/03/2026"},
    Case{"CONVERT(NVARCHAR, CONVERT(datetime, '05/03/2026'), 112)", "20260305"},
    Case{"CONVERT(INT, ' 42 ')", 42},
    Case{"CAST('12.50' AS decimal(10,2))", 12.5},
    Case{"CONVERT(varchar(10), CAST('05/03/2026 10:20' AS date), 103)", "05/03/2026"},
    Case{"CASE WHEN 'JUAN ' = 'juan' THEN 1 ELSE 0 END", 1},
    Case{"CASE WHEN 'peña' = 'PEÑA' THEN 1 ELSE 0 END", 1},
    Case{"CASE WHEN 'José' = 'JOSE' THEN 1 ELSE 0 END", 1},
    Case{"CASE WHEN 'peña' = 'pena' THEN 1 ELSE 0 END", 0},
    Case{"CASE WHEN 'Gar cía' LIKE 'gar%CIA' THEN 1 ELSE 0 END", 1},
    Case{"CASE WHEN 'B7' LIKE '[A-C][0-9]' THEN 1 ELSE 0 END", 1},
    Case{"MONTH('05/03/2026')", 3},
    Case{"DAY('05/03/2026 14:30')", 5},
    Case{"DATEADD(day, 1, '28/02/2026')", QDateTime(QDate(2026, 3, 1), QTime(0, 0))},
    Case{"DATEDIFF(month, '31/12/2025', '01/01/2026')", 1},
    Case{"SUBSTRING('abcdef', 2, 3)", "bcd"},
    Case{"SUBSTRING('abc', 0, 2)", "a"},
    Case{"REPLICATE('0', 3) + '7'", "0007"},
    Case{"LTRIM(RTRIM('  x  ')) + '|'", "x|"},
    Case{"UPPER('peña')", "PEÑA"},
    Case{"LEFT('abcdef', 2) + RIGHT('abcdef', 2)", "abef"},
    Case{"REPLACE('Abc abc', 'ABC', 'x')", "x x"},
    Case{"ROUND(2.345, 2)", 2.35},
    Case{"'top 5 + [x] -- no comment'", "top 5 + [x] -- no comment"},
    Case{"'it''s'", "it's"},
    Case{"1 /* top 5 + isnull( 'x' */ + 2 -- with(nolock) [y]", 3},
    Case{"[top 5 + x] FROM (SELECT 'v' AS [top 5 + x]) AS t", "v"},
    Case{"N'ñandú'", "ñandú"},
    Case{"[CODIGO] FROM dbo.PERSONAS with(nolock) WHERE ID = 1", "A1"},
    Case{"TOP 1 NOMBRE FROM PERSONAS (nolock) ORDER BY ID DESC", "José"},
    Case{"COUNT(*) FROM PERSONAS WHERE NOMBRE = 'JUAN  '", 1},
    Case{"COUNT(*) FROM PERSONAS WHERE LTRIM(RTRIM(CODIGO)) = 'a1'", 1},
    Case{"COUNT(*) FROM PERSONAS WHERE FECHA BETWEEN '05/03/2026' AND '06/03/2026 23:59'", 2},
    Case{"COUNT(*) FROM PERSONAS WHERE CAST(FECHA AS date) = '2026-03-05'", 1},
    Case{"NOMBRE FROM PERSONAS WHERE ID IN (SELECT TOP 1 ID FROM PERSONAS ORDER BY KG DESC)", "Juan"}));

TEST_F(EngineTest, TopWithOrderByGivesTheFirstRowsInThatOrder)
{
    ado::Recordset rs = cn.Execute(QStringLiteral("SELECT TOP 2 CODIGO FROM PERSONAS ORDER BY CODIGO DESC"));
    QStringList codes;
    for (; !rs.EOF_(); rs.MoveNext())
        codes << rs.Fields("codigo").Value().toString();
    EXPECT_EQ(codes, QStringList({"C3", "B2"}));
}

TEST_F(EngineTest, DeleteAndInsertWithoutFromAndInto)
{
    long affected = 0;
    cn.Execute(QStringLiteral("INSERT PERSONAS (CODIGO, NOMBRE) VALUES ('D4', 'Ana')"), &affected);
    EXPECT_EQ(affected, 1);
    cn.Execute(QStringLiteral("\r\n delete   PERSONAS    where CODIGO = 'D4'"), &affected);
    EXPECT_EQ(affected, 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM PERSONAS")).toLong(), 3);
}

TEST_F(EngineTest, BatchOnSeparateLinesInsideATransaction)
{
    long affected = 0;
    cn.Execute(QStringLiteral("BEGIN TRANSACTION \r\n"
                              "INSERT INTO PERSONAS (CODIGO) VALUES ('E1')\r\n"
                              "INSERT INTO PERSONAS (CODIGO) VALUES ('E2');"
                              "UPDATE PERSONAS SET NOMBRE = 'x' + CODIGO WHERE CODIGO LIKE 'E%'\r\n"
                              "COMMIT TRANSACTION"),
               &affected);
    EXPECT_EQ(affected, 4);
    EXPECT_EQ(scalar(QStringLiteral("SELECT NOMBRE FROM PERSONAS WHERE CODIGO = 'E2'")).toString(), "xE2");

    // The script runner's way: the batch, then ROLLBACK TRANSACTION on its own.
    cn.Execute(QStringLiteral("BEGIN TRANSACTION \r\nDELETE PERSONAS WHERE CODIGO LIKE 'E%'"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT @@TRANCOUNT")).toLong(), 1);
    cn.Execute(QStringLiteral("ROLLBACK TRANSACTION"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM PERSONAS WHERE CODIGO LIKE 'E%'")).toLong(), 2);
}

TEST_F(EngineTest, ScopeIdentityAsItsOwnStatementGivesThisConnectionsLastInsert)
{
    ado::Connection other = db->open();
    cn.Execute(QStringLiteral("BEGIN TRANSACTION"));
    cn.Execute(QStringLiteral("INSERT INTO PERSONAS (CODIGO) VALUES ('F1')"));
    const qint64 mine = scalar(QStringLiteral("SELECT SCOPE_IDENTITY()")).toLong();
    cn.Execute(QStringLiteral("COMMIT TRANSACTION"));
    other.Execute(QStringLiteral("INSERT INTO PERSONAS (CODIGO) VALUES ('F2')"));
    EXPECT_EQ(mine, 4);
    EXPECT_EQ(scalar(QStringLiteral("SELECT SCOPE_IDENTITY()")).toLong(), 4);
    EXPECT_EQ(other.Execute(QStringLiteral("SELECT @@IDENTITY")).Fields(0).Value().toLong(), 5);
}

TEST_F(EngineTest, SessionContextBelongsToItsConnection)
{
    cn.Execute(QStringLiteral("EXEC sp_set_session_context 'usuario_logueado', 'JUAN'"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT SESSION_CONTEXT(N'usuario_logueado')")).toString(), "JUAN");
    ado::Connection other = db->open();
    EXPECT_TRUE(other.Execute(QStringLiteral("SELECT SESSION_CONTEXT(N'usuario_logueado')")).Fields(0).Value().isNull());
}

TEST_F(EngineTest, ExistenceTestsGuardTheirStatement)
{
    const QString insert = QStringLiteral("if not exists(select CODIGO from PERSONAS where CODIGO = 'G1') \r\n"
                                          " insert into PERSONAS (CODIGO, NOMBRE) values ('G1', 'uno')");
    const QString update = QStringLiteral("if exists(select CODIGO from PERSONAS where CODIGO = 'G1') \r\n"
                                          " update PERSONAS set NOMBRE = 'dos' where CODIGO = 'G1' ");
    cn.Execute(insert);
    cn.Execute(insert);
    cn.Execute(update);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM PERSONAS WHERE CODIGO = 'G1'")).toLong(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT NOMBRE FROM PERSONAS WHERE CODIGO = 'G1'")).toString(), "dos");
}

TEST_F(EngineTest, DayFirstLiteralsAreStoredAsDatesAndOtherTextIsLeftAlone)
{
    cn.Execute(QStringLiteral("INSERT INTO PERSONAS (CODIGO, NOMBRE, FECHA) VALUES ('H1', 'top 5 [x]', '05/03/2026 14:30:15')"));
    ado::Recordset rs = cn.Execute(QStringLiteral("SELECT NOMBRE, FECHA FROM PERSONAS WHERE CODIGO = 'H1'"));
    EXPECT_EQ(rs.Fields("Nombre").Value().toString(), "top 5 [x]");
    EXPECT_EQ(rs.Fields("Fecha").Value().toDateTime(), QDateTime(QDate(2026, 3, 5), QTime(14, 30, 15)));
}

TEST_F(EngineTest, DayFirstTextIsADateOnlyWhereADateColumnTakesIt)
{
    // Each statement writes or finds row H2; NOMBRE is text, FECHA a date.
    cn.Execute(QStringLiteral("INSERT INTO PERSONAS (CODIGO, NOMBRE, FECHA) VALUES ('H2', '12/12/2024', '05/03/2026')"));
    const struct {
        const char* caso;
        const char* sql;
        const char* nombre; // NOMBRE afterwards
        const char* fecha;  // FECHA afterwards, as the engine stores dates
    } casos[] = {
        {"an insert without a column list", "DELETE FROM PERSONAS WHERE CODIGO = 'H2'\r\n"
         "INSERT INTO PERSONAS VALUES (99, 'H2', '31/12/2024 23:59', 'A', '01/02/2026', NULL, NULL, 1, NULL, '01/02/2026')",
         "31/12/2024 23:59", "2026-02-01 00:00:00"},
        {"an update's assignments", "UPDATE PERSONAS SET NOMBRE = '07/03/2026', FECHA = '06/03/2026 10:20' WHERE CODIGO = 'H2'",
         "07/03/2026", "2026-03-06 10:20:00"},
        {"an insert from a select list", "DELETE FROM PERSONAS WHERE CODIGO = 'H2'\r\n"
         "INSERT INTO PERSONAS (CODIGO, NOMBRE, FECHA) SELECT 'H2', '01/01/2025', '02/01/2025' FROM PERSONAS WHERE ID = 1",
         "01/01/2025", "2025-01-02 00:00:00"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        cn.Execute(QString::fromUtf8(c.sql));
        EXPECT_EQ(scalar(QStringLiteral("SELECT NOMBRE FROM PERSONAS WHERE CODIGO = 'H2'")).toString(), c.nombre);
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM PERSONAS WHERE CODIGO = 'H2' AND FECHA = '%1'")
                             .arg(QString::fromUtf8(c.fecha)))
                      .toLong(),
                  1);
    }

    // Comparisons: with a date column (any side, qualified, BETWEEN, IN, a date
    // call) the text is a date; with a text column it is the text as typed.
    cn.Execute(QStringLiteral("UPDATE PERSONAS SET NOMBRE = '12/12/2024', FECHA = '05/03/2026' WHERE CODIGO = 'H2'"));
    const struct {
        const char* condicion;
        bool halla;
    } comparaciones[] = {
        {"NOMBRE = '12/12/2024'", true},
        {"'12/12/2024' = NOMBRE", true},
        {"NOMBRE IN ('12/12/2024', 'x')", true},
        {"NOMBRE = '2024-12-12 00:00:00'", false},
        {"FECHA = '05/03/2026'", true},
        {"'05/03/2026 00:00' = p.FECHA", true},
        {"p.FECHA >= '05/03/2026' AND p.FECHA < '06/03/2026'", true},
        {"FECHA BETWEEN '04/03/2026' AND '05/03/2026 00:00:01'", true},
        {"FECHA NOT BETWEEN '04/03/2026' AND '05/03/2026 00:00:01'", false},
        {"FECHA IN ('01/01/2020', '05/03/2026')", true},
        {"ISNULL(FECHA, '01/01/1900') = '05/03/2026'", true},
        {"CAST(FECHA AS date) = '05/03/2026'", true},
        {"DATEADD(day, 1, FECHA) = '06/03/2026'", true},
        {"FECHA > '04/03/2026' AND NOMBRE = '12/12/2024'", true},
    };
    for (const auto& c : comparaciones) {
        SCOPED_TRACE(c.condicion);
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM PERSONAS p WHERE CODIGO = 'H2' AND ") + QString::fromUtf8(c.condicion))
                      .toLong(),
                  c.halla ? 1 : 0);
    }
    // Without any column the server reads a text: it stays as typed.
    EXPECT_EQ(scalar(QStringLiteral("SELECT '05/03/2026'")).toString(), "05/03/2026");
}

TEST_F(EngineTest, ColumnTypesAreLearntAgainWhenTheSchemaChanges)
{
    const QString insert = QStringLiteral("INSERT INTO CAMBIA (C) VALUES ('05/03/2026')");
    cn.Execute(QStringLiteral("CREATE TABLE CAMBIA (C VARCHAR(20))"));
    cn.Execute(insert);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM CAMBIA WHERE C = '05/03/2026'")).toLong(), 1);

    // Another program makes the column a date: the same statement now writes a date.
    ado::Connection otra = db->open();
    otra.Execute(QStringLiteral("DROP TABLE CAMBIA"));
    otra.Execute(QStringLiteral("CREATE TABLE CAMBIA (C DATETIME)"));
    otra.Close();
    cn.Execute(insert);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM CAMBIA WHERE C = '2026-03-05 00:00:00'")).toLong(), 1);
}

TEST_F(EngineTest, SameShapeWithOtherLiteralsReusesTheTranslationCorrectly)
{
    for (const char* code : {"A1", "B2", "C3"}) {
        const Variant n = scalar(QStringLiteral("SELECT ID FROM PERSONAS WHERE CODIGO = '%1'").arg(QLatin1String(code)));
        EXPECT_EQ(n.toLong(), code[0] - 'A' + 1);
    }
    // "ORDER BY n" names a column: the same shape with another number sorts otherwise.
    EXPECT_EQ(scalar(QStringLiteral("SELECT CODIGO, NOMBRE FROM PERSONAS ORDER BY 2")).toString(), "C3");
    EXPECT_EQ(scalar(QStringLiteral("SELECT CODIGO, NOMBRE FROM PERSONAS ORDER BY 1")).toString(), "A1");
}

// A decimal literal reaches the engine as the number the general parser reads,
// to the last bit, whatever its digits.
TEST_F(EngineTest, DecimalLiteralsKeepEveryBitOfTheirValue)
{
    if (!cn.isEmbedded())
        GTEST_SKIP() << "an ODBC driver reads the literal's text with its own parser";
    QStringList textos = {QStringLiteral("10.5"), QStringLiteral("0.1"), QStringLiteral(".3"), QStringLiteral("7."),
                          QStringLiteral("000123.4500"), QStringLiteral("999999999999999.0"), QStringLiteral("0.000000000000001"),
                          QStringLiteral("123456789012345.6"), QStringLiteral("9007199254740993.5"), QStringLiteral("1.5e3")};
    quint64 semilla = 12345;
    auto siguiente = [&] { return (semilla = semilla * 6364136223846793005ULL + 1442695040888963407ULL) >> 33; };
    for (int i = 0; i < 300; ++i) {
        const int cifras = 1 + int(siguiente() % 15);
        QString numero;
        for (int k = 0; k < cifras; ++k)
            numero += QChar(u'0' + char16_t(siguiente() % 10));
        numero.insert(int(siguiente() % (cifras + 1)), u'.');
        textos << numero;
    }
    QString lista;
    for (const QString& t : textos)
        lista += (lista.isEmpty() ? QString() : QStringLiteral(", ")) + t;
    ado::Recordset rs = cn.Execute(QStringLiteral("SELECT ") + lista);
    ASSERT_EQ(rs.Fields().Count(), textos.size());
    for (int i = 0; i < textos.size(); ++i) {
        const double leido = rs.Fields(i).Value().toDouble();
        const double esperado = textos[i].toDouble();
        EXPECT_EQ(std::memcmp(&leido, &esperado, sizeof leido), 0) << qPrintable(textos[i]) << " " << leido;
    }
}

// A send of a batch, on the connection the sends before it used: it runs
// (nativo 0), or is refused with that error and nothing in it runs.
struct Envio {
    const char* sql;
    long nativo;
};

using Envios = std::vector<Envio>;

void PrintTo(const Envios& envios, std::ostream* os)
{
    for (const Envio& e : envios)
        *os << "[" << e.sql << "] ";
}

// An option at a value the engine does not keep (or a statement not read whole)
// refuses its batch on every send, whatever ran before on the connection: the
// same option at the kept value, at another one, a batch of the same shape (the
// value after the option is a literal there, as in any batch) or the option
// alone. Every batch refused would delete or change PERSONAS' three rows if it ran.
class OptionsOnEverySend : public EngineTest, public ::testing::WithParamInterface<Envios> {};

TEST_P(OptionsOnEverySend, AreRefusedWhateverRanBefore)
{
    for (const Envio& e : GetParam()) {
        SCOPED_TRACE(e.sql);
        const QString sql = QString::fromUtf8(e.sql);
        if (e.nativo == 0) {
            cn.Execute(sql);
            continue;
        }
        failure(sql);
        ASSERT_EQ(cn.Errors().Count(), 1);
        EXPECT_EQ(cn.Errors()[0].NativeError(), e.nativo) << qPrintable(cn.Errors()[0].Description());
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM PERSONAS")).toLong(), 3);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM PERSONAS WHERE NOMBRE = 'x'")).toLong(), 0);
}

#define TWICE(sql, nativo) Envio{sql, nativo}, Envio{sql, nativo}

INSTANTIATE_TEST_SUITE_P(SetOptions, OptionsOnEverySend, ::testing::Values(
    // After the kept value in a batch of the same shape.
    Envios{{"SET ROWCOUNT 0 DELETE FROM PERSONAS WHERE ID > 100", 0},
           TWICE("SET ROWCOUNT 1 DELETE FROM PERSONAS WHERE ID > 0", 195)},
    Envios{TWICE("SET ROWCOUNT 0 DELETE FROM PERSONAS WHERE ID > 100", 0),
           TWICE("SET ROWCOUNT 1 DELETE FROM PERSONAS WHERE ID > 0", 195),
           {"SET ROWCOUNT 0 DELETE FROM PERSONAS WHERE ID > 100", 0},
           {"SET ROWCOUNT 2 DELETE FROM PERSONAS WHERE ID > 0", 195}},
    Envios{{"SET DATEFIRST 7 UPDATE PERSONAS SET NOMBRE = 'x' WHERE DATEPART(dw, FECHA) > 7", 0},
           TWICE("SET DATEFIRST 1 UPDATE PERSONAS SET NOMBRE = 'x' WHERE DATEPART(dw, FECHA) > 1", 195)},
    Envios{{"SET DATEFORMAT 'dmy' UPDATE PERSONAS SET NOMBRE = 'x' WHERE FECHA = '01/01/2025'", 0},
           TWICE("SET DATEFORMAT 'mdy' UPDATE PERSONAS SET NOMBRE = 'x' WHERE FECHA > '01/01/2025'", 2741)},
    Envios{{"SET NOEXEC OFF DELETE FROM PERSONAS WHERE ID > 100", 0},
           TWICE("SET NOEXEC ON DELETE FROM PERSONAS WHERE ID > 0", 195)},
    Envios{{"SET ANSI_NULLS ON UPDATE PERSONAS SET NOMBRE = 'x' WHERE LADO = NULL", 0},
           TWICE("SET ANSI_NULLS OFF UPDATE PERSONAS SET NOMBRE = 'x' WHERE FECHA = NULL", 195)},
    // After another value, refused too.
    Envios{TWICE("SET ROWCOUNT 2 DELETE FROM PERSONAS WHERE ID > 100", 195),
           TWICE("SET ROWCOUNT 1 DELETE FROM PERSONAS WHERE ID > 0", 195)},
    Envios{{"SET DATEFIRST 3 UPDATE PERSONAS SET NOMBRE = 'x' WHERE ID > 0", 195},
           TWICE("SET DATEFIRST 1 UPDATE PERSONAS SET NOMBRE = 'x' WHERE ID > 0", 195),
           {"SET DATEFIRST 7 UPDATE PERSONAS SET NOMBRE = 'x' WHERE ID > 100", 0},
           {"SET DATEFIRST 1 UPDATE PERSONAS SET NOMBRE = 'x' WHERE ID > 0", 195}},
    // The option alone, then the statement it would have changed.
    Envios{{"SET ROWCOUNT 0", 0}, TWICE("SET ROWCOUNT 1", 195), {"DELETE FROM PERSONAS WHERE ID > 100", 0},
           {"SET ROWCOUNT 0", 0}, {"SET ROWCOUNT 5", 195}},
    Envios{{"SET DATEFIRST 7", 0}, TWICE("SET DATEFIRST 1", 195),
           {"UPDATE PERSONAS SET NOMBRE = 'x' WHERE DATEPART(dw, FECHA) = 1", 0}},
    // A language after the kept date order.
    Envios{{"SET DATEFORMAT dmy UPDATE PERSONAS SET NOMBRE = 'x' WHERE FECHA = '01/01/2025'", 0},
           TWICE("SET LANGUAGE us_english UPDATE PERSONAS SET NOMBRE = 'x' WHERE FECHA > '01/01/2025'", 195),
           TWICE("SET LANGUAGE British UPDATE PERSONAS SET NOMBRE = 'x' WHERE FECHA > '01/01/2025'", 195)}));

// A SET runs only as the dialect reads it whole: a known option, or a list of
// on/off options with one value, each value read. Any other spelling (a name in
// brackets or quotes, one misspelt, a value-taking option in a list, a value
// not read, words behind the value) is refused with its batch, which would
// delete or write rows if it ran.
INSTANTIATE_TEST_SUITE_P(SetSpellings, OptionsOnEverySend, ::testing::Values(
    Envios{TWICE("SET [ROWCOUNT] 1 DELETE FROM PERSONAS WHERE ID > 0", 195)},
    Envios{TWICE("SET \"ROWCOUNT\" 1 DELETE FROM PERSONAS WHERE ID > 0", 195)},
    Envios{TWICE("SET [NOEXEC] ON DELETE FROM PERSONAS WHERE ID > 0", 195)},
    Envios{TWICE("SET ROWCONT 1 DELETE FROM PERSONAS WHERE ID > 0", 195)},
    Envios{TWICE("SET NOCOUNTT ON DELETE FROM PERSONAS WHERE ID > 0", 195)},
    Envios{TWICE("SET DATEFIRST 7, ROWCOUNT 1 DELETE FROM PERSONAS WHERE ID > 0", 102)},
    Envios{TWICE("SET ROWCOUNT 0, NOEXEC ON DELETE FROM PERSONAS WHERE ID > 0", 102)},
    Envios{TWICE("SET NOCOUNT ON, ROWCOUNT 1 DELETE FROM PERSONAS WHERE ID > 0", 102)},
    Envios{TWICE("SET NOCOUNT, ROWCOUNT ON DELETE FROM PERSONAS WHERE ID > 0", 102)},
    Envios{TWICE("SET QUOTED_IDENTIFIER, ANSI_NULLS ON, NOEXEC ON DELETE FROM PERSONAS WHERE ID > 0", 102)},
    Envios{TWICE("SET ROWCOUNT 0x1 DELETE FROM PERSONAS WHERE ID > 0", 102)},
    Envios{TWICE("SET XACT_ABORT ON whatever you like here DELETE FROM PERSONAS WHERE ID > 0", 102)},
    Envios{TWICE("SET NOCOUNT ON 12 34 DELETE FROM PERSONAS WHERE ID > 0", 102)},
    Envios{TWICE("SET [DATEFORMAT] mdy INSERT INTO PERSONAS (CODIGO, FECHA) VALUES ('L1', '05/03/2025')", 195)},
    Envios{TWICE("SET [LANGUAGE] us_english INSERT INTO PERSONAS (CODIGO, FECHA) VALUES ('L1', '05/03/2025')", 195)},
    // A kept value written with leading zeros is that value; a batch of the same
    // shape with another value is refused on every send.
    Envios{{"SET ROWCOUNT 00 DELETE FROM PERSONAS WHERE ID > 100", 0},
           TWICE("SET ROWCOUNT 01 DELETE FROM PERSONAS WHERE ID > 0", 195),
           {"SET ROWCOUNT 000 DELETE FROM PERSONAS WHERE ID > 100", 0}},
    Envios{TWICE("SET DATEFIRST 01 UPDATE PERSONAS SET NOMBRE = 'x' WHERE ID > 0", 195),
           {"SET DATEFIRST 07 UPDATE PERSONAS SET NOMBRE = 'x' WHERE ID > 100", 0}},
    // Any value is kept, but only as a whole number.
    Envios{{"SET LOCK_TIMEOUT 5000 DELETE FROM PERSONAS WHERE ID > 100", 0},
           TWICE("SET LOCK_TIMEOUT 1.5 DELETE FROM PERSONAS WHERE ID > 0", 102)},
    // The options a script sets that change nothing here still run.
    Envios{{"SET NOCOUNT ON SET XACT_ABORT ON SET ANSI_WARNINGS OFF DELETE FROM PERSONAS WHERE ID > 100", 0},
           {"SET ANSI_NULLS, ANSI_PADDING, ANSI_WARNINGS, ARITHABORT, CONCAT_NULL_YIELDS_NULL, QUOTED_IDENTIFIER ON;"
            "SET NUMERIC_ROUNDABORT OFF", 0},
           {"SET TRANSACTION ISOLATION LEVEL READ UNCOMMITTED SET TRANSACTION ISOLATION LEVEL REPEATABLE READ", 0},
           {"SET IDENTITY_INSERT dbo.PERSONAS ON SET IDENTITY_INSERT [PERSONAS] OFF", 0},
           {"SET LOCK_TIMEOUT -1 SET LOCK_TIMEOUT 5000 SET DEADLOCK_PRIORITY LOW SET DEADLOCK_PRIORITY -5", 0},
           {"SET STATISTICS IO, TIME OFF SET TEXTSIZE 2147483647 SET DATEFORMAT 'dmy' SET ANSI_NULL_DFLT_ON ON", 0}}));

// A value the server refuses for its option, a number past its range or a table
// that is none, refuses its batch; the ends of each range still run.
INSTANTIATE_TEST_SUITE_P(SetValueRanges, OptionsOnEverySend, ::testing::Values(
    Envios{TWICE("SET DEADLOCK_PRIORITY 11 DELETE FROM PERSONAS WHERE ID > 1", 195)},
    Envios{TWICE("SET DEADLOCK_PRIORITY -11 DELETE FROM PERSONAS WHERE ID > 1", 195)},
    Envios{TWICE("SET DEADLOCK_PRIORITY 99999999999999999999 DELETE FROM PERSONAS WHERE ID > 1", 195)},
    Envios{TWICE("SET LOCK_TIMEOUT 99999999999999999999 DELETE FROM PERSONAS WHERE ID > 1", 195)},
    Envios{TWICE("SET TEXTSIZE -5 DELETE FROM PERSONAS WHERE ID > 1", 195)},
    Envios{TWICE("SET TEXTSIZE 100000000000000000000000 DELETE FROM PERSONAS WHERE ID > 1", 195)},
    Envios{TWICE("SET QUERY_GOVERNOR_COST_LIMIT -1 DELETE FROM PERSONAS WHERE ID > 1", 195)},
    Envios{TWICE("SET ROWCOUNT 99999999999999999999 DELETE FROM PERSONAS WHERE ID > 1", 195)},
    Envios{TWICE("SET IDENTITY_INSERT NOPE ON DELETE FROM PERSONAS WHERE ID > 1", 1088)},
    Envios{TWICE("SET IDENTITY_INSERT dbo.#PERSONAS ON DELETE FROM PERSONAS WHERE ID > 1", 1088)},
    Envios{TWICE("SET IDENTITY_INSERT VT_PERSONAS OFF DELETE FROM PERSONAS WHERE ID > 1", 8105)},
    // The table's name is looked up on every send: a batch of one shape finds it
    // made and dropped.
    Envios{{"SET IDENTITY_INSERT MAS_TARDE ON DELETE FROM PERSONAS WHERE ID > 1", 1088},
           {"CREATE TABLE MAS_TARDE (ID INTEGER PRIMARY KEY AUTOINCREMENT, N INT)", 0},
           {"SET IDENTITY_INSERT MAS_TARDE ON DELETE FROM PERSONAS WHERE ID > 100", 0},
           {"DROP TABLE MAS_TARDE", 0},
           TWICE("SET IDENTITY_INSERT MAS_TARDE ON DELETE FROM PERSONAS WHERE ID > 1", 1088)},
    Envios{{"SET DEADLOCK_PRIORITY 10 SET DEADLOCK_PRIORITY -10 SET DEADLOCK_PRIORITY 010 SET DEADLOCK_PRIORITY HIGH", 0},
           {"SET LOCK_TIMEOUT 2147483647 SET LOCK_TIMEOUT -1 SET LOCK_TIMEOUT 0", 0},
           {"SET TEXTSIZE 0 SET TEXTSIZE 2147483647 SET QUERY_GOVERNOR_COST_LIMIT 0", 0},
           {"SET QUERY_GOVERNOR_COST_LIMIT 2147483647 SET IDENTITY_INSERT motor.dbo.[PERSONAS] ON", 0}}));

// PRINT, GO, a transaction's BEGIN, COMMIT and ROLLBACK, a block's END, TRUNCATE
// TABLE and EXEC read their own words as the server reads them; a word left over
// refuses the batch, which would delete rows if it ran.
INSTANTIATE_TEST_SUITE_P(WordsAfterAStatement, OptionsOnEverySend, ::testing::Values(
    Envios{TWICE("PRINT 'limpieza' SETT ROWCOUNT 1 DELETE FROM PERSONAS WHERE ID > 1", 102)},
    Envios{TWICE("PRINT 'limpieza' SETROWCOUNT 1 DELETE FROM PERSONAS WHERE ID > 1", 102)},
    Envios{TWICE("PRINT 'x' ROWCOUNT 1 DELETE FROM PERSONAS WHERE ID > 1", 102)},
    Envios{TWICE("SET NOCOUNT ON PRINT whatever you like here DELETE FROM PERSONAS WHERE ID > 1", 102)},
    Envios{TWICE("PRINT 'a' + 'b' 'c' DELETE FROM PERSONAS WHERE ID > 1", 102)},
    Envios{TWICE("PRINT limpieza DELETE FROM PERSONAS WHERE ID > 1", 128)},
    Envios{TWICE("BEGIN TRAN SETT ROWCOUNT 1 DELETE FROM PERSONAS WHERE ID > 1 COMMIT", 102)},
    Envios{TWICE("SET ROWCOUNT 0 BEGIN TRANSACTION ROWCOUNT 1 DELETE FROM PERSONAS WHERE ID > 1", 102)},
    Envios{TWICE("BEGIN TRAN DELETE FROM PERSONAS WHERE ID > 1 COMMIT SETT ROWCOUNT 1 DELETE FROM PERSONAS WHERE ID > 1", 102)},
    Envios{TWICE("BEGIN TRAN t DELETE FROM PERSONAS WHERE ID > 1 COMMIT TRAN t x", 102)},
    Envios{TWICE("BEGIN TRAN DELETE FROM PERSONAS WHERE ID > 1 COMMIT WORK TRAN", 102)},
    Envios{TWICE("BEGIN TRAN t UPDATE PERSONAS SET NOMBRE = 'x' ROLLBACK TRAN t ROWCOUNT 1 DELETE FROM PERSONAS WHERE ID > 1", 102)},
    Envios{TWICE("BEGIN TRAN t WITH MARK 'a' DELETE FROM PERSONAS WHERE ID > 1 COMMIT", 102)},
    Envios{TWICE("GO SETT ROWCOUNT 1 DELETE FROM PERSONAS WHERE ID > 1", 102)},
    Envios{TWICE("SET NOCOUNT ON\nGO\nSETT ROWCOUNT 1\nDELETE FROM PERSONAS WHERE ID > 1", 102)},
    Envios{TWICE("BEGIN UPDATE PERSONAS SET NOMBRE = 'x' END SETT ROWCOUNT 1 DELETE FROM PERSONAS WHERE ID > 1", 102)},
    Envios{TWICE("TRUNCATE TABLE PERSONAS WHERE ID > 1", 102)},
    Envios{TWICE("EXEC SETT sp_set_session_context 'k', 'v' DELETE FROM PERSONAS WHERE ID > 1", 2812)},
    // A word no statement begins with refuses its batch before anything in it
    // runs, in a branch not taken too.
    Envios{TWICE("IF 1 = 1 PRINT 'a' ELSE SETT ROWCOUNT 1 DELETE FROM PERSONAS WHERE ID > 1", 102)},
    Envios{TWICE("UPDATE PERSONAS SET NOMBRE = 'x'; SETT ROWCOUNT 1", 102)},
    Envios{TWICE("PRINT CASE WHEN 1 = 1 THEN 'a'", 102)},
    // Each read whole, they run.
    Envios{{"PRINT 'limpieza' DELETE FROM PERSONAS WHERE ID > 100", 0},
           {"PRINT N'a' + CONVERT(varchar(10), GETDATE(), 103) + CASE WHEN 1 = 1 THEN 'b' ELSE 'c' END; PRINT -(1) * 2", 0},
           {"IF 1 = 0 PRINT @@ROWCOUNT ELSE PRINT (1 + 2) COLLATE Latin1_General_CI_AS", 0},
           {"BEGIN TRAN limpieza DELETE FROM PERSONAS WHERE ID > 100 COMMIT TRAN limpieza", 0},
           {"BEGIN TRANSACTION UPDATE PERSONAS SET NOMBRE = 'x' ROLLBACK WORK", 0},
           {"BEGIN DISTRIBUTED TRANSACTION [t]; COMMIT WORK; BEGIN TRAN; ROLLBACK TRANSACTION [t];", 0},
           {"SET NOCOUNT ON\r\nGO\r\nDELETE FROM PERSONAS WHERE ID > 100\r\nGO", 0},
           {"BEGIN DELETE FROM PERSONAS WHERE ID > 100 END", 0},
           {"TRUNCATE TABLE dbo.PIEZAS EXEC dbo.sp_set_session_context 'k', 'v'", 0}}));

#undef TWICE

} // namespace

namespace {

// What the engine (or the SQLite ODBC driver standing in for the server) has and
// the server lacks, in every way of writing it (refused.sql): refused with the
// server's error, and nothing is written, read or loaded.
TEST_F(EngineTest, WhatOnlyTheEngineHasIsRefusedAsTheServerRefusesIt)
{
    QTemporaryDir dir;
    QFile file(QDir(testpaths::sourceDir()).filePath(QStringLiteral("tests/platform/ado/refused.sql")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    QStringList batch;
    int cases = 0;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        if (!line.startsWith(QStringLiteral("-->"))) {
            if (!line.trimmed().isEmpty() && !line.startsWith(QStringLiteral("--")))
                batch << QString(line).replace(QStringLiteral("{dir}"), dir.path()).replace(QStringLiteral("{file}"), db->file());
            continue;
        }
        const QString sql = batch.join(QStringLiteral("\r\n"));
        batch.clear();
        ++cases;
        SCOPED_TRACE(qPrintable(sql));
        const QString expected = line.mid(3).trimmed();
        failure(sql);
        ASSERT_EQ(cn.Errors().Count(), 1);
        EXPECT_EQ(QStringLiteral("%1 %2").arg(cn.Errors()[0].NativeError()).arg(cn.Errors()[0].Description()).toStdString(),
                  expected.toStdString());
    }
    EXPECT_GT(cases, 40);
    EXPECT_TRUE(batch.isEmpty()) << "a batch without its error at the end of refused.sql";
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
    for (const char* table : {"f", "r", "paginas", "REEMPLAZA"})
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM pragma_table_info('%1')").arg(QLatin1String(table))).toLong(), 0)
            << table;
    // An option the engine does not keep would change what the statements after
    // it do (none run, n rows, a transaction kept open, NULL compared or joined
    // otherwise): the batch is refused whole, its writes with it.
    const std::pair<const char*, long> opciones[] = {
        {"SET DATEFORMAT mdy", 2741},
        {"SET DATEFORMAT 'ymd'", 2741},
        {"SET NOEXEC ON\nDELETE FROM PERSONAS\nUPDATE PERSONAS SET NOMBRE = 'x'\nSET NOEXEC OFF", 195},
        {"SET PARSEONLY ON DELETE FROM PERSONAS SET PARSEONLY OFF", 195},
        {"SET FMTONLY ON DELETE FROM PERSONAS", 195},
        {"SET SHOWPLAN_TEXT ON DELETE FROM PERSONAS", 195},
        {"SET IMPLICIT_TRANSACTIONS ON DELETE FROM PERSONAS ROLLBACK", 195},
        {"SET ROWCOUNT 1 DELETE FROM PERSONAS WHERE LADO = 'A'", 195},
        {"SET CONCAT_NULL_YIELDS_NULL OFF UPDATE PERSONAS SET NOMBRE = NULL + 'x'", 195},
        {"SET ANSI_NULLS, QUOTED_IDENTIFIER OFF DELETE FROM PERSONAS WHERE NOMBRE = NULL", 195},
        {"SET QUOTED_IDENTIFIER OFF UPDATE PERSONAS SET NOMBRE = \"CODIGO\"", 195},
        {"SET DATEFIRST 1 DELETE FROM PERSONAS WHERE DATEPART(dw, FECHA) = 1", 195},
        {"SET ANSI_DEFAULTS ON DELETE FROM PERSONAS", 195},
        {"UPDATE PERSONAS SET NOMBRE = 'x'\nSET NOEXEC ON", 195},
        // A language sets the date order, the week's first day and the names of
        // months and days at once; none has the engine's (day-first, Sunday,
        // English): month-first ...
        {"SET LANGUAGE us_english INSERT INTO PERSONAS (CODIGO, FECHA) VALUES ('L1', '05/03/2025')", 195},
        {"SET LANGUAGE English\nUPDATE PERSONAS SET NOMBRE = 'x', FECHA = '12/01/2025'", 195},
        {"SET LANGUAGE 'us_english' INSERT INTO PERSONAS (CODIGO, FECHA) VALUES ('L1', '25/03/2025')", 195},
        {"SET LANGUAGE [us_english] DELETE FROM PERSONAS", 195},
        // ... year-first ...
        {"SET LANGUAGE Japanese INSERT INTO PERSONAS (CODIGO, FECHA) VALUES ('L1', '05/03/2025')", 195},
        // ... day-first, with Monday as the week's first day, and names of
        // their own ...
        {"SET LANGUAGE Spanish UPDATE PERSONAS SET NOMBRE = DATENAME(month, FECHA)", 195},
        {"SET LANGUAGE N'Español' DELETE FROM PERSONAS WHERE DATEPART(dw, FECHA) = 4", 195},
        {"SET LANGUAGE british DELETE FROM PERSONAS WHERE DATEPART(weekday, FECHA) = 4", 195},
        // ... and a name the server does not know.
        {"SET LANGUAGE klingon DELETE FROM PERSONAS", 195},
        {"SET LANGUAGE @idioma DELETE FROM PERSONAS", 137},
    };
    for (const auto& [sql, nativo] : opciones) {
        SCOPED_TRACE(sql);
        failure(QString::fromLatin1(sql));
        ASSERT_EQ(cn.Errors().Count(), 1);
        EXPECT_EQ(cn.Errors()[0].NativeError(), nativo) << qPrintable(cn.Errors()[0].Description());
    }
    // Options at the values the engine keeps pass.
    cn.Execute(QStringLiteral("SET NOEXEC OFF SET ROWCOUNT 0 SET ANSI_NULLS, QUOTED_IDENTIFIER ON SET DATEFIRST 7 "
                              "SET IMPLICIT_TRANSACTIONS OFF SELECT COUNT(*) FROM PERSONAS"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM PERSONAS")).toLong(), 3);
    EXPECT_EQ(scalar(QStringLiteral("SELECT CODIGO + NOMBRE FROM PERSONAS WHERE ID = 1")).toString(), "A1Juan");
    // The order the engine reads dates in is honoured when asked for.
    cn.Execute(QStringLiteral("SET DATEFORMAT dmy\r\nUPDATE PERSONAS SET FECHA = '05/03/2025' WHERE ID = 1"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT CONVERT(varchar(10), FECHA, 120) FROM PERSONAS WHERE ID = 1")).toString(), "2025-03-05");
}

} // namespace

