// A batch text sent again gives what it gave the first time it was sent, and
// what a connection that never saw it gives: whatever the connection keeps of
// texts it has run changes no result, error or effect.
#include "EngineFixture.h"
#include <memory>
#include <string>

namespace {

using namespace ado;

class RepeatedText : public EngineTest {
protected:
    // Everything a caller can read of a statement's outcome: each column's name,
    // type and values, the rows changed, or the error.
    static QString outcome(Connection& c, const QString& sql)
    {
        QString out;
        try {
            long affected = -2;
            Recordset rs = c.Execute(sql, &affected);
            out += QStringLiteral("affected %1;").arg(affected);
            if (rs.State() != adStateOpen)
                return out + QStringLiteral("closed");
            for (long i = 0; i < rs.Fields().Count(); ++i)
                out += QStringLiteral("%1:%2 ").arg(rs.Fields(i).Name()).arg(rs.Fields(i).Type());
            for (; !rs.EOF_(); rs.MoveNext()) {
                out += u'|';
                for (long i = 0; i < rs.Fields().Count(); ++i) {
                    const Variant v = rs.Fields(i).Value();
                    out += v.isNull() ? QStringLiteral("NULL") : v.toString();
                    out += u';';
                }
            }
        } catch (const RuntimeError& e) {
            out += QStringLiteral("error %1 %2 %3").arg(e.Number()).arg(c.Errors()[0].NativeError()).arg(e.Description());
        }
        return out;
    }

    // The text run three times on the fixture's connection (a text is kept from
    // its second sending on) and once on a new one.
    void sameEveryTime(const QString& sql, const char* expected = nullptr)
    {
        SCOPED_TRACE(qPrintable(sql));
        const QString first = outcome(cn, sql);
        for (int vez = 0; vez < 2; ++vez)
            EXPECT_EQ(outcome(cn, QString(sql.constData(), sql.size())), first);
        Connection fresh = db->open();
        EXPECT_EQ(outcome(fresh, sql), first);
        if (expected) {
            EXPECT_TRUE(first.contains(QString::fromUtf8(expected))) << qPrintable(first);
        }
    }
};

TEST_F(RepeatedText, LiteralsOfEveryKindGiveTheSameRows)
{
    const char* casos[][2] = {
        {"SELECT NOMBRE FROM PERSONAS WHERE CODIGO = 'a1 '", "|Juan;"},
        {"SELECT N'ñandú', 'it''s', '', NULL, 'x' + NULL", "|ñandú;it's;;NULL;NULL;"},
        {"SELECT 12, 12.5, -3, 1e3, .5, 0.1 + 0.2", "|12;12.5;-3;1000;0.5;"},
        {"SELECT COUNT(*) FROM PERSONAS WHERE FECHA >= '05/03/2026' AND FECHA < '06/03/2026 00:00'", "|1;"},
        {"SELECT '05/03/2026' AS texto", "|05/03/2026;"},
        {"SELECT CODIGO FROM PERSONAS ORDER BY 1 DESC", "|C3;|B2;|A1;"},
        {"SELECT TOP 100 PERCENT CODIGO AS 'otro nombre' FROM PERSONAS ORDER BY CODIGO", "otro nombre:"},
        {"SELECT TOP 2 CODIGO FROM PERSONAS WHERE KG > 50.5 ORDER BY ID", "|A1;|B2;"},
        {"EXEC sp_set_session_context 'usuario_logueado', N'ana'\r\nSELECT SESSION_CONTEXT(N'usuario_logueado')", "|ana;"},
        {"UPDATE PERSONAS SET CANT = CANT + 1 WHERE CODIGO IN ('A1', 'B2')", "affected 2;"},
    };
    for (const auto& c : casos)
        sameEveryTime(QString::fromUtf8(c[0]), c[1]);
}

TEST_F(RepeatedText, TextsOfOneShapeKeepTheirOwnValues)
{
    const QString a = QStringLiteral("SELECT NOMBRE, ID * 2 FROM PERSONAS WHERE CODIGO = 'A1' AND ID < 10");
    const QString b = QStringLiteral("SELECT NOMBRE, ID * 2 FROM PERSONAS WHERE CODIGO = 'B2' AND ID < 10");
    for (int vuelta = 0; vuelta < 3; ++vuelta) {
        EXPECT_EQ(outcome(cn, a).section(u'|', 1), "Juan;2;");
        EXPECT_EQ(outcome(cn, b).section(u'|', 1), "Peña;4;");
    }
    // A text whose characters belong to the caller, who changes them and then
    // frees them: the connection keeps its own copy.
    auto buffer = std::make_unique<std::u16string>(u"SELECT NOMBRE FROM PERSONAS WHERE CODIGO = 'A1'");
    {
        const QString prestado = QString::fromRawData(reinterpret_cast<const QChar*>(buffer->data()), qsizetype(buffer->size()));
        for (int vez = 0; vez < 3; ++vez)
            EXPECT_EQ(outcome(cn, prestado).section(u'|', 1), "Juan;");
        buffer->replace(buffer->size() - 3, 2, u"B2");
        for (int vez = 0; vez < 3; ++vez)
            EXPECT_EQ(outcome(cn, prestado).section(u'|', 1), "Peña;");
    }
    buffer.reset();
    EXPECT_EQ(outcome(cn, QStringLiteral("SELECT NOMBRE FROM PERSONAS WHERE CODIGO = 'A1'")).section(u'|', 1), "Juan;");
    EXPECT_EQ(outcome(cn, QStringLiteral("SELECT NOMBRE FROM PERSONAS WHERE CODIGO = 'B2'")).section(u'|', 1), "Peña;");
}

// Texts sent once each, one after the other, that begin alike and differ anywhere
// (inside a literal, a name, a number, an operator, a comment): each gives what
// it gives on a connection that saw none of the others.
TEST_F(RepeatedText, TextsSentOnceInARowGiveTheirOwnResults)
{
    const char* textos[] = {
        "SELECT NOMBRE FROM PERSONAS WHERE CODIGO = 'A1'",
        "SELECT NOMBRE FROM PERSONAS WHERE CODIGO = 'B2'",
        "SELECT NOMBRE FROM PERSONAS WHERE CODIGO = 'B2' OR CODIGO = 'C3'",
        "SELECT NOMBRE FROM PERSONAS WHERE CODIGO = 'A1'' OR ''x'' = ''x'",
        "SELECT NOMBRE FROM PERSONAS WHERE CODIGO = N'A1'",
        "SELECT NOMBRE FROM PERSONAS WHERE CODIGOX = 'A1'",
        "SELECT 1e3 AS v",
        "SELECT 1e+3 AS v",
        "SELECT 1 AS v",
        "SELECT 1.5 AS v",
        "SELECT 1 AS [v w]",
        "SELECT 1 AS [v w2]",
        "SELECT CASE WHEN 2 < 3 THEN 1 ELSE 0 END",
        "SELECT CASE WHEN 2 <= 3 THEN 1 ELSE 0 END",
        "SELECT CASE WHEN 2 <> 3 THEN 1 ELSE 0 END",
        "SELECT 'a' -- 'b'\r\n + 'c'",
        "SELECT 'a' - 1",
        "SELECT 'a' /* x */ + 'c'",
        "SELECT 'a' / 1",
        "SELECT CODIGO FROM PERSONAS ORDER BY 1",
        "SELECT CODIGO FROM PERSONAS ORDER BY 1 DESC",
        "SELECT CODIGO, NOMBRE FROM PERSONAS ORDER BY 2",
        "SELECT 1 AS 'uno'",
        "SELECT 1 AS 'dos'",
        "SELECT COUNT(*) FROM PERSONAS WHERE FECHA >= '05/03/2026'",
        "SELECT COUNT(*) FROM PERSONAS WHERE FECHA >= '06/03/2026'",
        "SELECT COUNT(*) FROM PERSONAS WHERE NOMBRE >= '06/03/2026'",
        "INSERT INTO PERSONAS (CODIGO, KG) VALUES ('N1', 10.5)",
        "INSERT INTO PERSONAS (CODIGO, KG) VALUES ('N2', 10.25)",
        "INSERT INTO PERSONAS (CODIGO, KG) VALUES ('N3', 7)",
        "INSERT INTO PERSONAS (CODIGO, KG) VALUES ('N3', 7)x",
        "INSERT INTO PERSONAS (CODIGO, KG) VALUES ('N4', 7) SELECT SCOPE_IDENTITY()",
        "SELECT 'sin cerrar",
        "SELECT 'sin cerrar'",
        "SELECT KG FROM PERSONAS WHERE CODIGO LIKE 'N%' ORDER BY KG",
    };
    // Each runs inside a transaction rolled back afterwards, so both connections
    // find the same rows.
    const auto deshecho = [](Connection& c, const QString& sql) {
        c.BeginTrans();
        const QString r = outcome(c, sql);
        c.RollbackTrans();
        return r;
    };
    for (const char* t : textos) {
        const QString sql = QString::fromUtf8(t);
        SCOPED_TRACE(t);
        Connection fresh = db->open();
        EXPECT_EQ(deshecho(cn, sql), deshecho(fresh, sql));
    }
}

// Hundreds of other statements in between push the first one's translation out
// of what the connection keeps: sent again, it is translated again.
TEST_F(RepeatedText, ATextSentAgainAfterManyOthersGivesItsRows)
{
    const QString a = QStringLiteral("SELECT NOMBRE FROM PERSONAS WHERE CODIGO = 'A1'");
    for (int vez = 0; vez < 3; ++vez)
        EXPECT_EQ(outcome(cn, a).section(u'|', 1), "Juan;");
    for (int i = 0; i < 600; ++i)
        ASSERT_EQ(outcome(cn, QStringLiteral("SELECT %1 AS c%1").arg(i)).section(u'|', 1), QStringLiteral("%1;").arg(i));
    EXPECT_EQ(outcome(cn, a).section(u'|', 1), "Juan;");
}

TEST_F(RepeatedText, ASchemaChangeIsSeenByTheSameText)
{
    const QString todo = QStringLiteral("SELECT * FROM PERSONAS WHERE ID = 1");
    const QString antes = outcome(cn, todo);
    cn.Execute(QStringLiteral("ALTER TABLE PERSONAS ADD EXTRA INT"));
    const QString despues = outcome(cn, todo);
    EXPECT_NE(despues, antes);
    EXPECT_TRUE(despues.contains(QStringLiteral("EXTRA:"))) << qPrintable(despues);
    sameEveryTime(todo);

    // A day-first text compared with a text column stays text; once the column is
    // a date, the same text compares as that day.
    const QString dia = QStringLiteral("SELECT COUNT(*) FROM DIAS WHERE V = '05/03/2026'");
    cn.Execute(QStringLiteral("CREATE TABLE DIAS (V VARCHAR(20))"));
    cn.Execute(QStringLiteral("INSERT INTO DIAS (V) VALUES ('2026-03-05 00:00:00')"));
    EXPECT_EQ(outcome(cn, dia).section(u'|', 1), "0;");
    cn.Execute(QStringLiteral("DROP TABLE DIAS"));
    cn.Execute(QStringLiteral("CREATE TABLE DIAS (V DATETIME)"));
    cn.Execute(QStringLiteral("INSERT INTO DIAS (V) VALUES ('2026-03-05 00:00:00')"));
    EXPECT_EQ(outcome(cn, dia).section(u'|', 1), "1;");
    sameEveryTime(dia, "|1;");
}

TEST_F(RepeatedText, AFailedTextFailsAgainAndRunsOnceItCan)
{
    sameEveryTime(QStringLiteral("SELECT 'sin cerrar"), "error -2147217900 105");
    sameEveryTime(QStringLiteral("SELECT TOP 50 PERCENT * FROM PERSONAS"), "error -2147217900 102");
    sameEveryTime(QStringLiteral("INSERT INTO PERSONAS (CODIGO) VALUES ('A1')"), "2627");

    const QString nueva = QStringLiteral("SELECT COUNT(*) FROM NUEVA WHERE N > 1");
    EXPECT_TRUE(outcome(cn, nueva).contains(QStringLiteral(" 208 ")));
    EXPECT_TRUE(outcome(cn, nueva).contains(QStringLiteral(" 208 ")));
    cn.Execute(QStringLiteral("CREATE TABLE NUEVA (N INT)"));
    cn.Execute(QStringLiteral("INSERT INTO NUEVA (N) VALUES (2)"));
    EXPECT_EQ(outcome(cn, nueva).section(u'|', 1), "1;");

    const QString alta = QStringLiteral("INSERT INTO PERSONAS (CODIGO) VALUES ('Z9')");
    EXPECT_EQ(outcome(cn, alta), "affected 1;closed");
    EXPECT_TRUE(outcome(cn, alta).contains(QStringLiteral(" 2627 ")));
}

// Texts of one shape whose literals decide what the statement does: each runs
// as itself, whatever its sibling ran just before.
TEST_F(RepeatedText, SiblingsWhoseLiteralsDecideRunAsThemselves)
{
    // A literal date part is refused, as the server does; the unquoted one runs.
    const struct {
        const char* primero;
        const char* segundo;
    } partes[] = {
        {"SELECT DATEPART('yyyy', FECHA) FROM PERSONAS WHERE CODIGO = 'A1'",
         "SELECT DATEPART('mm', FECHA) FROM PERSONAS WHERE CODIGO = 'A1'"},
        {"SELECT DATENAME('yyyy', FECHA) FROM PERSONAS WHERE CODIGO = 'A1'",
         "SELECT DATENAME('dd', FECHA) FROM PERSONAS WHERE CODIGO = 'A1'"},
        {"SELECT DATEDIFF('d', FECHA, '2027-03-05') FROM PERSONAS WHERE CODIGO = 'A1'",
         "SELECT DATEDIFF('yy', FECHA, '2027-03-05') FROM PERSONAS WHERE CODIGO = 'A1'"},
        {"UPDATE PERSONAS SET FECHA = DATEADD('d', 1, FECHA) WHERE CODIGO = 'A1'",
         "UPDATE PERSONAS SET FECHA = DATEADD('yy', 1, FECHA) WHERE CODIGO = 'A1'"},
        {"SELECT DATEPART(3, FECHA) FROM PERSONAS WHERE CODIGO = 'A1'",
         "SELECT DATEPART(4, FECHA) FROM PERSONAS WHERE CODIGO = 'A1'"},
    };
    const QString fecha = QStringLiteral("SELECT FECHA FROM PERSONAS WHERE CODIGO = 'A1'");
    const QString antes = outcome(cn, fecha);
    for (const auto& p : partes) {
        for (const char* texto : {p.primero, p.primero, p.segundo, p.segundo})
            sameEveryTime(QString::fromUtf8(texto), " 1023 ");
    }
    EXPECT_EQ(outcome(cn, fecha), antes);
    EXPECT_EQ(outcome(cn, QStringLiteral("SELECT DATEPART(yyyy, FECHA), DATEPART(mm, FECHA) FROM PERSONAS WHERE CODIGO = 'A1'"))
                  .section(u'|', 1),
              "2026;3;");

    // A text that failed and was kept, then a sibling that runs and whose shape
    // depends on its literals: the failed text still fails.
    const QString mitad = QStringLiteral("SELECT TOP 50 PERCENT CODIGO FROM PERSONAS ORDER BY CODIGO");
    const QString todo = QStringLiteral("SELECT TOP 100 PERCENT CODIGO FROM PERSONAS ORDER BY CODIGO");
    for (const QString& texto : {mitad, mitad, todo, mitad, todo, mitad}) {
        SCOPED_TRACE(qPrintable(texto));
        const QString r = outcome(cn, texto);
        if (texto == mitad)
            EXPECT_TRUE(r.contains(QStringLiteral(" 102 "))) << qPrintable(r);
        else
            EXPECT_TRUE(r.endsWith(QStringLiteral("|A1;|B2;|C3;"))) << qPrintable(r);
    }
}

// A number is written in ASCII digits: another script's digit is no number.
TEST_F(RepeatedText, DigitsOfOtherScriptsAreRefused)
{
    for (const char* texto : {"SELECT \u0663", "SELECT 1\u0663", "SELECT .\u0663", "SELECT \u0661\u0662 AS n"})
        sameEveryTime(QString::fromUtf8(texto), " 102 ");
    // Inside a name or a text they are characters like any other.
    sameEveryTime(QString::fromUtf8("SELECT 'x\u0663' AS n\u0663"), "n\u0663:");
}

TEST_F(RepeatedText, TransactionTextsActOnEachRun)
{
    const QString begin = QStringLiteral("BEGIN TRANSACTION");
    const QString nivel = QStringLiteral("SELECT @@TRANCOUNT");
    const QString alta = QStringLiteral("INSERT INTO PERSONAS (CODIGO) VALUES ('T1')");
    const QString cuenta = QStringLiteral("SELECT COUNT(*) FROM PERSONAS WHERE CODIGO = 'T1'");
    EXPECT_EQ(outcome(cn, nivel).section(u'|', 1), "0;");
    outcome(cn, begin);
    EXPECT_EQ(outcome(cn, nivel).section(u'|', 1), "1;");
    outcome(cn, begin);
    EXPECT_EQ(outcome(cn, nivel).section(u'|', 1), "2;");
    outcome(cn, begin);
    EXPECT_EQ(outcome(cn, nivel).section(u'|', 1), "3;");
    EXPECT_EQ(outcome(cn, alta), "affected 1;closed");
    outcome(cn, QStringLiteral("ROLLBACK TRANSACTION"));
    EXPECT_EQ(outcome(cn, nivel).section(u'|', 1), "0;");
    EXPECT_EQ(outcome(cn, cuenta).section(u'|', 1), "0;");
    EXPECT_EQ(outcome(cn, alta), "affected 1;closed");
    EXPECT_EQ(outcome(cn, cuenta).section(u'|', 1), "1;");
    EXPECT_TRUE(outcome(cn, QStringLiteral("COMMIT TRANSACTION")).contains(QStringLiteral(" 3902 ")));
    EXPECT_TRUE(outcome(cn, QStringLiteral("COMMIT TRANSACTION")).contains(QStringLiteral(" 3902 ")));
}

} // namespace
