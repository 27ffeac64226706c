// The SQL Server batches: which ones get the identity question appended, which
// ones are answered from it, and which queries name the one table their changes
// go to.
#include "platform/ado/Enums.h"
#include "platform/ado/odbc/ServerBatch.h"
#include <gtest/gtest.h>

namespace {

using namespace ado;

TEST(ServerBatch, InsertingBatchesAskForTheirIdentity)
{
    struct Case {
        const char* batch;
        bool inserts;
    };
    // A match counts only as a keyword in the statement: INSERT inside a string literal, a comment
    // or a bracketed name does not count, and neither does an unclosed string.
    const Case cases[] = {
        {" INSERT INTO V_MV_TROPA_CUARTEODESP (KG) VALUES (12.5)", true},
        {"BEGIN TRANSACTION\r\ninsert V_MV_CPTEACCIONES (TC) values ('A')\r\nCOMMIT TRANSACTION", true},
        {"UPDATE T SET nota = 'INSERT INTO X' -- insert", false},
        {"SELECT * FROM T /* insert */ WHERE [insert] = 1", false},
        {"SELECT 'sin cerrar", false},
    };
    for (const Case& c : cases) {
        const QString batch = QString::fromLatin1(c.batch);
        EXPECT_EQ(odbc::insertsRows(batch), c.inserts) << c.batch;
    }
    // The appended question starts on a new line, so a trailing "--" comment cannot swallow it.
    const QString asked = odbc::withIdentityQuestion(QStringLiteral("INSERT INTO T (A) VALUES (1) -- fin"));
    EXPECT_TRUE(asked.startsWith(QStringLiteral("INSERT INTO T (A) VALUES (1) -- fin\n")));
    EXPECT_TRUE(asked.endsWith(QStringLiteral("SELECT SCOPE_IDENTITY() AS [station_scope_identity]")));
}

TEST(ServerBatch, TheIdentityQuestionAloneIsAnsweredFromTheLastInsert)
{
    struct Case {
        const char* batch;
        bool asks;
        const char* column;
    };
    // Only the bare question is accepted, in any case, with blanks, an optional trailing ";" and
    // an optional alias (with AS or bracketed). A dangling AS, a FROM, an expression or @@IDENTITY
    // are refused.
    const Case cases[] = {
        {"SELECT SCOPE_IDENTITY()", true, ""},
        {"  select scope_identity ( ) ; ", true, ""},
        {"SELECT SCOPE_IDENTITY() AS id", true, "id"},
        {"SELECT SCOPE_IDENTITY() [Id Pieza]", true, "Id Pieza"},
        {"SELECT SCOPE_IDENTITY() AS", false, ""},
        {"SELECT SCOPE_IDENTITY() FROM T", false, ""},
        {"SELECT SCOPE_IDENTITY() + 1", false, ""},
        {"SELECT @@IDENTITY", false, ""},
    };
    for (const Case& c : cases) {
        // The sentinel shows whether the alias was written; it is checked only when the batch is
        // accepted.
        QString column = QStringLiteral("unchanged");
        EXPECT_EQ(odbc::asksScopeIdentity(QString::fromLatin1(c.batch), &column), c.asks) << c.batch;
        if (c.asks) {
            EXPECT_EQ(column, QLatin1String(c.column)) << c.batch;
        }
    }
    // The answer is one row with one numeric column, named after the alias.
    const detail::RowSet answer = odbc::identityAnswer({true, Variant(qint64(1234))}, QStringLiteral("id"));
    ASSERT_EQ(answer.rows.size(), 1u);
    EXPECT_EQ(answer.columns[0].name, QStringLiteral("id"));
    EXPECT_EQ(answer.columns[0].type, adNumeric);
    EXPECT_EQ(answer.rows[0][0].toLong(), 1234);
    // A null identity stays null, and an empty column name is accepted.
    EXPECT_TRUE(odbc::identityAnswer({true, Variant::null()}, QString()).rows[0][0].isNull());
}

TEST(ServerBatch, TheOneTableAQueryReads)
{
    struct Case {
        const char* query;
        const char* table;
    };
    // A schema prefix, brackets, a table alias, hints and a subquery in WHERE still leave one
    // table. Comma lists, joins, unions, a missing FROM and statements that are not SELECT give an
    // empty name.
    const Case cases[] = {
        {"select  top 1 * from AUX_ERR  with(nolock) ", "AUX_ERR"},
        {"SELECT * FROM dbo.[TA CONFIG] c WHERE c.clave = 'x' ORDER BY 1", "TA CONFIG"},
        {"SELECT a FROM T WHERE b IN (SELECT b FROM U)", "T"},
        {"SELECT * FROM T, U", ""},
        {"SELECT * FROM T JOIN U ON T.a = U.a", ""},
        {"SELECT * FROM T UNION SELECT * FROM U", ""},
        {"SELECT 1", ""},
        {"UPDATE T SET a = 1", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(odbc::singleTableOf(QString::fromLatin1(c.query)), QLatin1String(c.table)) << c.query;
}

} // namespace
