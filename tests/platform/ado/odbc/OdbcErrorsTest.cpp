// What the Errors collection shows for the records a driver reports: the driver's
// SQLSTATE, number and text, with the HRESULT the callers test; a broken link
// first, with the numbers the reconnection flows look for.
#include "platform/ado/odbc/OdbcErrors.h"
#include <gtest/gtest.h>

namespace {

using namespace ado;
using odbc::DiagRecord;
using odbc::When;

// Every error is expected to carry this source unchanged.
const QString kSource = QStringLiteral("ODBC (test)");

TEST(OdbcErrors, ABrokenLinkComesFirstWithTheLostConnectionNumbers)
{
    struct Case {
        const char* state;
        When when;
        long native;
    };
    // While working, every one of these link states gives native 11; while opening, they give
    // native 17. HYT01 (connection time-out) counts as a broken link too.
    const Case cases[] = {
        {"08S01", When::Working, 11}, {"08003", When::Working, 11}, {"08007", When::Working, 11},
        {"08001", When::Working, 11}, {"HYT01", When::Working, 11}, {"08S01", When::Opening, 17},
        {"08001", When::Opening, 17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        // The link failure is reported second, after a general record, so the test shows that
        // toErrors moves it forward.
        const std::vector<DiagRecord> records = {
            {QStringLiteral("S1000"), 0, QStringLiteral("[FreeTDS][SQL Server]Unable to connect to data source")},
            {QString::fromLatin1(c.state), 20009, QStringLiteral("[FreeTDS][SQL Server]Adaptive Server connection failed")}};
        const std::vector<Error> errors = odbc::toErrors(records, c.when, kSource);
        ASSERT_EQ(errors.size(), 2u);
        // The first error takes its state and text from the second record, and the other record
        // follows it unchanged.
        EXPECT_EQ(errors[0].SQLState(), QLatin1String(c.state));
        EXPECT_EQ(errors[0].Number(), -2147467259);
        EXPECT_EQ(errors[0].NativeError(), c.native);
        EXPECT_EQ(errors[0].Description(), records[1].message);
        EXPECT_EQ(errors[1].SQLState(), QStringLiteral("S1000"));
    }
}

TEST(OdbcErrors, ServerFailuresKeepTheirNumbers)
{
    struct Case {
        const char* state;
        long native;
        long number;
    };
    // For the same state, the HRESULT stays the same whatever the native number is, for example
    // 23000 with 2627, 547, 515 or 0. The native number itself is passed through unchanged.
    const Case cases[] = {
        {"23000", 2627, -2147217873}, {"23000", 547, -2147217873}, {"23000", 515, -2147217873},
        {"22001", 8152, -2147217833}, {"42S02", 208, -2147217865}, {"42S22", 207, -2147217900},
        {"42000", 102, -2147217900}, {"22018", 245, -2147217913}, {"HYT00", 0, -2147217871},
        {"23000", 0, -2147217873}, {"42S02", 0, -2147217865},
        // A statement's own error, whatever its number or state, ends that statement:
        // the server's client numbers it as an error in the command.
        {"HY000", 50000, -2147217900}, {"42000", 530, -2147217900}, {"HY000", 0, -2147217900},
        {"IM002", 0, -2147467259},
    };
    for (const Case& c : cases) {
        // The trace shows both the state and the native number, because several cases share a
        // state.
        SCOPED_TRACE(c.state + std::string(" ") + std::to_string(c.native));
        const std::vector<Error> errors =
            odbc::toErrors({{QString::fromLatin1(c.state), c.native, QStringLiteral("[FreeTDS][SQL Server]text")}}, When::Working, kSource);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].Number(), c.number);
        EXPECT_EQ(errors[0].NativeError(), c.native);
        EXPECT_EQ(errors[0].SQLState(), QLatin1String(c.state));
        EXPECT_EQ(errors[0].Source(), kSource);
    }
}

TEST(OdbcErrors, TheStandInAnswersAsTheEmbeddedEngine)
{
    struct Case {
        const char* message;
        long native;
        sqlite::Verb verb;
        long serverNumber;
    };
    // Each SQLite code is expected to become the server's number for the same failure. In the
    // conversion case the native is 1, but 245 is expected: the number inside the message's
    // brackets.
    const Case cases[] = {
        {"[SQLite]UNIQUE constraint failed: PERSONAS.CODIGO (2067)", 2067, sqlite::Verb::Insert, 2627},
        {"[SQLite]NOT NULL constraint failed: PERSONAS.CODIGO (1299)", 1299, sqlite::Verb::Insert, 515},
        {"[SQLite]CHECK constraint failed: len_NOMBRE (275)", 275, sqlite::Verb::Update, 8152},
        {"[SQLite]FOREIGN KEY constraint failed (787)", 787, sqlite::Verb::Delete, 547},
        {"[SQLite]no such table: main.NO_HAY (1)", 1, sqlite::Verb::Select, 208},
        {"[SQLite][245] Conversion failed when converting 'x' to int. (1)", 1, sqlite::Verb::Select, 245},
        {"[SQLite]database is locked (5)", 5, sqlite::Verb::Update, 1222},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const std::vector<Error> errors = odbc::standInErrors({{QStringLiteral("HY000"), c.native, QString::fromLatin1(c.message)}},
                                                              c.verb, QStringLiteral("demo"), When::Working, kSource);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].NativeError(), c.serverNumber);
        // The "[SQLite]" prefix must not be shown in any description.
        EXPECT_FALSE(errors[0].Description().contains(QStringLiteral("[SQLite]")));
    }
    // What the driver manager says keeps its general form.
    const auto dm = odbc::standInErrors({{QStringLiteral("08003"), 0, QStringLiteral("[unixODBC][Driver Manager]Connection not open")}},
                                        sqlite::Verb::Select, QStringLiteral("demo"), When::Working, kSource);
    // A driver manager record keeps its general form, and gets native 11, the same as a broken
    // link while working.
    EXPECT_EQ(dm[0].NativeError(), 11);
}

} // namespace
