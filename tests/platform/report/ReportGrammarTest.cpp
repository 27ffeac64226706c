// The texts callers hand the report control: record selections, sort fields,
// formula texts and the log-on text.
#include "ReportErrorOf.h"
#include "platform/report/FormulaText.h"
#include "platform/report/LogOnText.h"
#include "platform/report/RecordSelection.h"
#include "platform/report/ReportErrors.h"
#include <gtest/gtest.h>

using namespace report;

namespace {

QString describe(const RecordSelection& s)
{
    QStringList terms;
    for (const auto& t : s.terms)
        terms << QStringLiteral("%1.%2=%3:%4").arg(t.ref.table, t.ref.field).arg(int(t.value.type())).arg(t.value.toString());
    return terms.join(QStringLiteral(" & "));
}

} // namespace

// Every case pairs the caller's text with the flattened form describe() gives, so a parsed term's
// table, field, value type and value are all checked together.
TEST(RecordSelection, AcceptsTheCallersGrammar)
{
    struct Case { const char* text; const char* parsed; };
    // Quoted values turn a doubled quote into one and may hold braces, "=" or the word and. The
    // joining "and" is matched in any letter case, even with no blank after a closing quote.
    // Numbers may carry a sign. Blanks around the braces, the dot and "=" are dropped.
    const Case cases[] = {
        {"", ""},
        {"   ", ""},
        // the piece label
        {"{V_MV_TROPA_CUARTEODESP.id}=1234", "V_MV_TROPA_CUARTEODESP.id=3:1234"},
        {"{V_MV_TROPA_CUARTEODESP.id}=0", "V_MV_TROPA_CUARTEODESP.id=3:0"},
        // the weighing sheet, with its two blanks after AND
        {"{V_MV_TROPA_AUX.SECUENCIA}= 15 AND  {V_MV_TROPA_AUX.Usuario}='PC1_X'",
         "V_MV_TROPA_AUX.SECUENCIA=3:15 & V_MV_TROPA_AUX.Usuario=8:PC1_X"},
        // the packing labels: text value with a blank after, "AND" in capitals, trailing blank
        {"{V_MV_TROPA_STOCK.clasif4}='41' AND {V_MV_TROPA_STOCK.IDTROPA}=880 ",
         "V_MV_TROPA_STOCK.clasif4=8:41 & V_MV_TROPA_STOCK.IDTROPA=3:880"},
        {"{T.F} = -5 and {T.G}=+2.5", "T.F=3:-5 & T.G=5:2.5"},
        {"{ T . F }='it''s'", "T.F=8:it's"},
        {"{T.F}=''", "T.F=8:"},
        {"{T.F}='a and {U.G}=1'", "T.F=8:a and {U.G}=1"},
        {"{T.F}='x'AnD{T.G}=1", "T.F=8:x & T.G=3:1"},
    };
    // The input text is streamed with each failure, so a broken case names itself.
    for (const auto& c : cases)
        EXPECT_EQ(describe(RecordSelection::parse(QString::fromUtf8(c.text))), QString::fromUtf8(c.parsed)) << c.text;
}

TEST(RecordSelection, RefusesAnythingElseWithItsReason)
{
    struct Case { const char* text; const char* reason; };
    // Only "=" comparisons joined by "and" are read. Any other operator, joiner, parenthesis,
    // "not", unquoted word, double-quoted text, malformed number, out-of-range number or field
    // reference that is not exactly {Table.Field} is refused.
    const Case cases[] = {
        {"{T.F} > 5", "solo se admite la comparación con ="},
        {"{T.F} <> 5", "solo se admite la comparación con ="},
        {"{T.F} = 5 or {T.F} = 6", "solo se admite \"and\""},
        {"{T.F} = 5; DROP TABLE V_MV_TROPA_AUX", "solo se admite \"and\""},
        {"{T.F} = 5 and", "se esperaba {Tabla.Campo}"},
        {"{T.F} = 5 and and {T.G} = 1", "se esperaba {Tabla.Campo}"},
        {"{T.F} = 5 andy {T.G} = 1", "solo se admite \"and\""},
        {"{T.F} = '5", "falta la comilla de cierre"},
        {"{T.F} = abc", "se esperaba un número o un texto"},
        {"{T.F} = 5abc", "se esperaba un número o un texto"},
        {"{T.F} = 1.2.3", "se esperaba un número o un texto"},
        {"{T.F} = 99999999999999999999", "demasiado grande"},
        {"{T.F}", "solo se admite la comparación con ="},
        {"{T.F.G} = 1", "no es de la forma {Tabla.Campo}"},
        {"{T} = 1", "no es de la forma {Tabla.Campo}"},
        {"{T.F-1} = 1", "no es de la forma {Tabla.Campo}"},
        {"{T.F = 1", "falta la llave de cierre"},
        {"T.F = 1", "se esperaba {Tabla.Campo}"},
        {"({T.F} = 1)", "se esperaba {Tabla.Campo}"},
        {"not {T.F} = 1", "se esperaba {Tabla.Campo}"},
        {"{T.F} = \"x\"", "se esperaba un número o un texto"},
    };
    for (const auto& c : cases) {
        QString description;
        // If parse raised nothing, errorOf returns 0 and leaves description empty, so this check
        // and the two below all fail for that case.
        EXPECT_EQ(errorOf([&] { RecordSelection::parse(QString::fromUtf8(c.text)); }, &description), SelectionInvalid) << c.text;
        EXPECT_TRUE(description.contains(QString::fromUtf8(c.reason))) << c.text << " -> " << description.toStdString();
        // The whole raw selection, blanks included, must appear in the message, not only the piece
        // that broke it.
        EXPECT_TRUE(description.contains(QString::fromUtf8(c.text))) << "the message quotes the selection";
    }
}

TEST(SortField, ParsesDirectionAndRefusesOtherText)
{
    // Empty or blank sort text gives no value rather than an error, so "no sort" is not a fault.
    EXPECT_FALSE(SortField::parse(QString()).has_value());
    EXPECT_FALSE(SortField::parse(QStringLiteral("  ")).has_value());
    const auto plain = SortField::parse(QStringLiteral("{V_MV_TROPA_AUX.IDTROPA}"));
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->ref.table, QStringLiteral("V_MV_TROPA_AUX"));
    EXPECT_EQ(plain->ref.field, QStringLiteral("IDTROPA"));
    EXPECT_FALSE(plain->descending);
    // A leading "+" is accepted and means ascending. A single leading "-", even after blanks,
    // marks descending.
    EXPECT_FALSE(SortField::parse(QStringLiteral("+{T.F}"))->descending);
    EXPECT_TRUE(SortField::parse(QStringLiteral(" -{T.F}"))->descending);
    // Trailing words, a doubled sign, missing braces, a list of fields and a trailing separator
    // all raise SelectionInvalid, the same number a bad selection raises.
    for (const char* bad : {"{T.F} desc", "--{T.F}", "T.F", "{T.F}, {T.G}", "{T.F};"})
        EXPECT_EQ(errorOf([&] { SortField::parse(QString::fromUtf8(bad)); }), SelectionInvalid) << bad;
}

TEST(FormulaText, ParsesNameAndQuotedValue)
{
    struct Case { const char* text; const char* name; const char* value; };
    // Blanks around the whole text and around "=" are dropped, a doubled quote inside the value
    // becomes one, and "=" or "," inside the quotes stays part of the value.
    const Case cases[] = {
        {"NOMBREREP='CORTE PECHO'", "NOMBREREP", "CORTE PECHO"},
        {"  TITULARCUIT = 'O''Brien'  ", "TITULARCUIT", "O'Brien"},
        {"X=''", "X", ""},
        {"X='a=b, c'", "X", "a=b, c"},
    };
    for (const auto& c : cases) {
        const auto f = FormulaText::parse(QString::fromUtf8(c.text));
        ASSERT_TRUE(f) << c.text;
        EXPECT_EQ(f->name, QString::fromUtf8(c.name));
        EXPECT_EQ(f->value, QString::fromUtf8(c.value));
    }
    EXPECT_FALSE(FormulaText::parse(QString()).has_value()) << "an empty position sets nothing";
    EXPECT_FALSE(FormulaText::parse(QStringLiteral(" ")).has_value());
    // A missing value, an unquoted or unclosed value, a second quoted piece, a missing name, a
    // name starting with a digit, an undoubled quote inside the value and double quotes all raise
    // FormulaInvalid.
    for (const char* bad : {"NOMBREREP", "NOMBREREP=CORTE", "NOMBREREP='x", "NOMBREREP='x' 'y'",
                            "'x'", "1X='a'", "X='it's'", "X=\"a\""})
        EXPECT_EQ(errorOf([&] { FormulaText::parse(QString::fromUtf8(bad)); }), FormulaInvalid) << bad;
}

TEST(LogOnText, CutsThePiecesOfTheStartUpText)
{
    struct Case { const char* text; const char* source; const char* user; const char* password; };
    // The markers "; uid=" and "; pwd=" are matched in any letter case. The password runs to the
    // end of the text, so it may contain ";". An empty piece after its marker gives an empty
    // string, not an error.
    const Case cases[] = {
        {"DSN=planta; UID=operador; PWD=s3cr;to", "planta", "operador", "s3cr;to"},
        {"dsn=planta; uid=op; pwd=", "planta", "op", ""},
        {"DSN=planta; UID=op", "planta", "", ""},           // no "; pwd=": no user either
        {"DSN=planta; PWD=x", "planta", "", "x"},
        {"DSN=; UID=u; PWD=p", "", "u", "p"},
        {"DSN=planta;UID=u;PWD=p", "planta", "", ""},        // markers are "; uid=" with its blank
    };
    for (const auto& c : cases) {
        // parse does not raise for these texts; logOnDataSource is the step that refuses a text
        // without a data source.
        const LogOn logOn = LogOn::parse(QString::fromUtf8(c.text));
        EXPECT_EQ(logOn.dataSource, QString::fromUtf8(c.source)) << c.text;
        EXPECT_EQ(logOn.user, QString::fromUtf8(c.user)) << c.text;
        EXPECT_EQ(logOn.password, QString::fromUtf8(c.password)) << c.text;
    }
    // Empty text, text with no "; " piece after the data source, and text not starting with DSN=
    // all raise LogOnInvalid.
    for (const char* bad : {"", "DSN=planta", "Server=x; UID=u; PWD=p"})
        EXPECT_EQ(errorOf([&] { logOnDataSource(QString::fromUtf8(bad)); }), LogOnInvalid) << bad;
    // The user and password pieces are cut on their own, as the launcher's steps do.
    EXPECT_EQ(logOnUser(QStringLiteral("sin punto y coma")), QString());
    // The password is cut from its marker to the end, whether or not a data source or user piece
    // comes before it.
    EXPECT_EQ(logOnPassword(QStringLiteral("x; PWD=clave")), QStringLiteral("clave"));
}

TEST(LogOnText, NeverShowsThePassword)
{
    const LogOn logOn = LogOn::parse(QStringLiteral("DSN=planta; UID=operador; PWD=MuySecreta"));
    // The data source and user stay readable, and the password becomes exactly four stars whatever
    // its length.
    EXPECT_EQ(logOn.masked(), QStringLiteral("DSN=planta; UID=operador; PWD=****"));

    struct Case { const char* text; const char* masked; };
    // maskLogOnText works on any text, such as a driver's error message. It finds a pwd= or
    // Password = key without the "; " marker and masks the value up to the next ";". In "Password
    // = abc" the blank after "=" goes with the value, giving "Password =****". Text with no key
    // comes back unchanged.
    const Case cases[] = {
        {"DSN=planta; UID=operador; PWD=MuySecreta", "DSN=planta; UID=operador; PWD=****"},
        {"Error al conectar (Driver={SQL Server};uid=sa;pwd=clave;Database=x)",
         "Error al conectar (Driver={SQL Server};uid=sa;pwd=****;Database=x)"},
        {"Password = abc; User=x", "Password =****; User=x"},
        {"sin clave", "sin clave"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(maskLogOnText(QString::fromUtf8(c.text)), QString::fromUtf8(c.masked)) << c.text;

    QString description;
    // A log-on text that is refused must not carry its password into the error description.
    EXPECT_EQ(errorOf([] { logOnDataSource(QStringLiteral("Server=x; UID=u; PWD=MuySecreta")); }, &description), LogOnInvalid);
    EXPECT_FALSE(description.contains(QStringLiteral("MuySecreta")));
}
