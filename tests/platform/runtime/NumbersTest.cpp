/*
 * Tests the runtime's number readers and the Money amount type. Val reads the number a text begins
 * with. parseAmount and parseWholeNumber accept a whole text or nothing. CInt and CLng convert by
 * the regional profile and throw RuntimeError 6 or 13. Money holds amounts as 64-bit integers
 * scaled by 10000, and leaving that range is reported, never wrapped. EnteroEnRango and
 * EnteroDeAjuste check texts against a range.
 */
#include "platform/runtime/Numbers.h"
#include "platform/runtime/Regional.h"
#include "platform/runtime/RuntimeError.h"
#include <gtest/gtest.h>
#include <limits>
#include <cmath>

TEST(LeadingNumberRule, ReadsWhatTheTextBeginsWith)
{
    struct Case { const char* text; double expected; };
    // Val skips spaces even inside the number ("1 2 3" gives 123, " - 4" gives -4). It stops at
    // the first character that can't continue the number and gives 0 when there is none. A comma
    // ends the number, so "12,5" is 12, and "2e" without exponent digits is 2.
    const Case cases[] = {
        {"123", 123}, {"  12.5kg", 12.5}, {"1 2 3", 123}, {"-3.5x", -3.5}, {"abc", 0}, {"", 0},
        {"12,5", 12}, {"1.2.3", 1.2}, {"+7", 7}, {"1e3", 1000}, {"2e", 2}, {" - 4", -4}, {".5", 0.5},
        {"x12", 0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(Val(QString::fromUtf8(c.text)), c.expected) << c.text;
}

TEST(AmountParser, AcceptsCommaAndPointAsTheOperatorTypesThem)
{
    struct Case { const char* text; bool ok; qint64 scaled; };
    // 1.234,5 and 1,234.5 both read 1234.5, and 1.234.567 reads as a whole number. In mixed texts
    // such as 1.2,3.4 only the last separator is decimal, giving 123.4. 0,00005 becomes 1 scaled
    // unit. On failure m is expected to stay at 0.
    const Case cases[] = {
        {"12,5", true, 125000}, {"12.5", true, 125000}, {"1.234,5", true, 12345000},
        {"1,234.5", true, 12345000}, {"1.234.567", true, 12345670000}, {"", false, 0},
        {"abc", false, 0}, {" -0,25 ", true, -2500}, {"0,00005", true, 1}, {"12,5kg", false, 0},
        {"1,2,3.4", true, 1234000}, {"1.2,3.4", true, 1234000}, {"5,", true, 50000}, {",", false, 0},
    };
    for (const Case& c : cases) {
        Money m;
        EXPECT_EQ(parseAmount(QString::fromUtf8(c.text), &m), c.ok) << c.text;
        EXPECT_EQ(m.scaled(), c.scaled) << c.text;
    }
}

TEST(WholeNumbers, OnlyDigitsWithASign)
{
    qint64 v = 0;
    EXPECT_TRUE(parseWholeNumber(QStringLiteral(" 42 "), &v));
    EXPECT_EQ(v, 42);
    EXPECT_TRUE(parseWholeNumber(QStringLiteral("-7"), &v));
    EXPECT_EQ(v, -7);
    // Only an optional sign and digits, with surrounding spaces, are accepted. Punctuation,
    // decimals, a lone sign and values beyond 64 bits are refused.
    for (const char* bad : {"", "1;DROP", "1'", "4.5", "-", "99999999999999999999"})
        EXPECT_FALSE(parseWholeNumber(QString::fromUtf8(bad), &v)) << bad;
}

TEST(Amounts, BeyondTheRangeAreAnOverflowNeverAWrappedAmount)
{
    struct Case { double value; bool fits; };
    // INT64_MAX divided by 10000 is 922337203685477.5807, so 922337203685477 fits and
    // 922337203685478 does not. On the negative side the limit is -922337203685477.5808.
    const Case cases[] = {
        {922337203685477.0, true}, {-922337203685477.5, true}, {922337203685478.0, false},
        {1e20, false}, {-1e20, false}, {std::numeric_limits<double>::infinity(), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Money::holds(c.value), c.fits) << c.value;
        long number = 0;
        QString text;
        // fromDouble throws RuntimeError 6 for values that don't fit, and a value that fits must
        // keep its sign.
        try {
            const Money m = Money::fromDouble(c.value);
            EXPECT_EQ(m.toDouble() < 0, c.value < 0) << c.value;
        } catch (const RuntimeError& e) {
            number = e.Number();
            text = e.Description();
        }
        EXPECT_EQ(number, c.fits ? 0 : 6) << c.value;
        // The same words as every other overflow of the program.
        EXPECT_EQ(text, c.fits ? QString() : QStringLiteral("Desbordamiento")) << c.value;
    }
    EXPECT_NO_THROW(Money::fromInt(922337203685477));
    EXPECT_THROW(Money::fromInt(922337203685478), RuntimeError);
    EXPECT_THROW(Money::fromInt(std::numeric_limits<std::int64_t>::min()), RuntimeError);
    // fromScaled accepts the int64 minimum, which prints with four decimals, while fromInt refuses
    // that value.
    EXPECT_EQ(Money::fromScaled(std::numeric_limits<std::int64_t>::min()).toPlainString(), QStringLiteral("-922337203685477.5808"));
}

TEST(WholeNumberConversions, RegionalTextToTheNearestWholeNumberHalvesToEven)
{
    Regional::set(Regional::spanish());
    // The error columns hold RuntimeError numbers: 6 when the result falls outside the type, 13
    // when the text isn't a number, and 0 for no throw. CInt covers -32768 but not 40000, and CLng
    // fails at 3000000000.
    struct Case { const char* text; long int16; long int16Error; long int32; long int32Error; };
    const Case cases[] = {
        {"0000125", 125, 0, 125, 0},
        {" 2,5 ", 2, 0, 2, 0},
        {"3,5", 4, 0, 4, 0},
        {"-2,5", -2, 0, -2, 0},
        {"1.234", 1234, 0, 1234, 0}, // grouping is skipped
        {"40000", 0, 6, 40000, 0},
        {"-32768", -32768, 0, -32768, 0},
        {"3000000000", 0, 6, 0, 6},
        {"1e3", 1000, 0, 1000, 0},
        {"12a", 0, 13, 0, 13},
        {"", 0, 13, 0, 13},
        {"abc", 0, 13, 0, 13},
        {"1 OR 1=1", 0, 13, 0, 13},
    };
    // Returns the number of the RuntimeError the call throws, or 0. The inner EXPECT_EQ only
    // checks a value when nothing is thrown.
    auto error = [](auto&& convert) -> long {
        try {
            convert();
        } catch (const RuntimeError& e) {
            return e.Number();
        }
        return 0;
    };
    for (const Case& c : cases) {
        const QString t = QString::fromUtf8(c.text);
        EXPECT_EQ(error([&] { EXPECT_EQ(CInt(t), c.int16) << c.text; }), c.int16Error) << c.text;
        EXPECT_EQ(error([&] { EXPECT_EQ(CLng(t), c.int32) << c.text; }), c.int32Error) << c.text;
    }
    // Doubles also round half to even: 2.5 gives 2 and 3.5 gives 4.
    EXPECT_EQ(CInt(2.5), 2);
    EXPECT_EQ(CInt(3.5), 4);
    EXPECT_EQ(error([] { CInt(40000.0); }), 6);
    Regional::set(Regional::english());
    // Under the English profile '.' is decimal and ',' is grouping, so "2.5" rounds to 2 and
    // "1,234" is 1234. The profile is set back to Spanish afterwards.
    EXPECT_EQ(CInt(QStringLiteral("2.5")), 2);
    EXPECT_EQ(CInt(QStringLiteral("1,234")), 1234);
    Regional::set(Regional::spanish());
}

TEST(WholeNumberConversions, NumberText)
{
    // NumberText gives the shortest plain text with a point. The zero-padded text reads through
    // Val as 125.
    EXPECT_EQ(NumberText(125), "125");
    EXPECT_EQ(NumberText(Val(QStringLiteral("0000125"))), "125");
    EXPECT_EQ(NumberText(-7), "-7");
    EXPECT_EQ(NumberText(2.5), "2.5");
    EXPECT_EQ(NumberText(0), "0");
}

// Products of amounts are exact on the scaled integers; only the fifth decimal on is
// rounded, halves to the even neighbour, and leaving the range is reported.
TEST(AmountArithmetic, ExactProductAndHalfEvenConversion)
{
    struct Producto { double a, b; qint64 esperado; };
    // Products work in scaled units. 12.5 × 0.0001 is exactly 0.00125, or 12.5 units, which rounds
    // to the even 12. 13.5 units rounds to 14.
    const Producto productos[] = {
        {12.5, 0.0001, 12},        // 0.00125 -> 0.0012 (half to even)
        {13.5, 0.0001, 14},        // 0.00135 -> 0.0014
        {-12.5, 0.0001, -12},
        {30, 100, 30000000},       // 30 x 100 = 3000
        {1.2345, 1.0001, 12346},   // 1.23462345 -> 1.2346
        {0.0005, 0.1, 0},          // 0.00005 -> 0
        {0.0015, 0.1, 2},          // 0.00015 -> 0.0002
    };
    for (const Producto& p : productos) {
        const auto r = Money::fromDouble(p.a).times(Money::fromDouble(p.b));
        ASSERT_TRUE(r) << p.a << " x " << p.b;
        EXPECT_EQ(r->scaled(), p.esperado) << p.a << " x " << p.b;
    }
    // times and plus give a result that tests false when the exact result leaves the range. 9e14 ×
    // 100 is 9e16, far beyond about 9.22e14.
    EXPECT_FALSE(Money::fromInt(900000000000000).times(Money::fromInt(100)));
    EXPECT_FALSE(Money::fromScaled(INT64_MAX).plus(Money::fromScaled(1)));

    struct Conversion { double valor; bool ok; qint64 esperado; };
    // fromDoubleHalfEven rounds the fifth decimal half to even (2.5e-4 gives 2 units, 3.5e-4 gives
    // 4). It returns nothing for values out of range or NaN.
    const Conversion conversiones[] = {
        {130.0, true, 1300000}, {0.00125, true, 12}, {2.5e-4, true, 2}, {3.5e-4, true, 4},
        {-2.5e-4, true, -2}, {1e300, false, 0}, {std::nan(""), false, 0},
    };
    for (const Conversion& c : conversiones) {
        const auto m = Money::fromDoubleHalfEven(c.valor);
        EXPECT_EQ(bool(m), c.ok) << c.valor;
        if (m) {
            EXPECT_EQ(m->scaled(), c.esperado) << c.valor;
        }
    }
}

// The edges the one-pass readers keep: a whole number of at most 19 characters, an amount's
// 14 whole digits (leading zeros count) and the rounding of a fifth decimal
// carried into the whole part.
TEST(NumberEdges, WholeRangeAndAmountDigits)
{
    struct Whole { const char* text; bool ok; qint64 value; };
    // The int64 minimum written with its sign is refused even though it fits, while the maximum is
    // accepted. Whitespace around the number is trimmed, but a space after the sign is not
    // allowed.
    const Whole wholes[] = {
        {"9223372036854775807", true, std::numeric_limits<qint64>::max()},
        {"-9223372036854775808", false, 0}, {"-922337203685477580", true, -922337203685477580},
        {"9223372036854775808", false, 0}, {"+0007", true, 7}, {"- 7", false, 0}, {"\t12\n", true, 12},
    };
    for (const Whole& w : wholes) {
        // On failure v is expected to be reset to 0, not left at -1.
        qint64 v = -1;
        EXPECT_EQ(parseWholeNumber(QString::fromLatin1(w.text), &v), w.ok) << w.text;
        EXPECT_EQ(v, w.value) << w.text;
    }
    struct Amount { const char* text; bool ok; qint64 scaled; };
    // The fifth decimal of 99999999999999,99995 rounds up into the whole part, giving 10^14 in
    // scaled units, while 100000000000000 typed in full is refused. Unlike whole numbers, a space
    // after the sign is allowed. Extra decimals are rounded: 0,891249 keeps 0.8912.
    const Amount amounts[] = {
        {"99999999999999", true, 999999999999990000}, {"000000000000001", true, 10000}, {"100000000000000", false, 0},
        {"99999999999999,99995", true, 1000000000000000000}, {"- 1,5", true, -15000}, {"+,5", true, 5000},
        {"1.234.567,891249", true, 12345678912}, {"1,2.3", true, 123000},
    };
    for (const Amount& a : amounts) {
        Money m;
        EXPECT_EQ(parseAmount(QString::fromLatin1(a.text), &m), a.ok) << a.text;
        EXPECT_EQ(m.scaled(), a.scaled) << a.text;
    }
    EXPECT_EQ(Money::fromScaled(std::numeric_limits<qint64>::min()).toPlainString(), QStringLiteral("-922337203685477.5808"));
    // A scaled -1 prints with its sign and a leading zero.
    EXPECT_EQ(Money::fromScaled(-1).toPlainString(), QStringLiteral("-0.0001"));
    EXPECT_EQ(WholeText(std::numeric_limits<qint64>::min()), QStringLiteral("-9223372036854775808"));
}

// A field that holds a whole number takes digits within its column's range and
// nothing else; a setting read as a whole number never converts beyond its type.
TEST(WholeNumberFields, OnlyWholeNumbersWithinTheRange)
{
    struct Caso { const char* texto; qint64 minimo; qint64 maximo; std::optional<qint64> esperado; };
    // A value is returned only when the whole text is digits with an optional sign and spaces, and
    // lies in [minimo, maximo]. Decimals, exponents, overflow and values below the minimum give
    // nullopt, so 0 fails against a minimum of 1 but passes against 0.
    const Caso casos[] = {
        {"1", 1, kMayorEntero, 1},          {" 12 ", 1, kMayorEntero, 12},     {"+7", 1, kMayorEntero, 7},
        {"2147483647", 1, kMayorEntero, kMayorEntero},
        {"2147483648", 1, kMayorEntero, std::nullopt}, {"99999999999", 1, kMayorEntero, std::nullopt},
        {"1e308", 1, kMayorEntero, std::nullopt},      {"2,5", 1, kMayorEntero, std::nullopt},
        {"2.5", 1, kMayorEntero, std::nullopt},        {"-1", 1, kMayorEntero, std::nullopt},
        {"0", 1, kMayorEntero, std::nullopt},          {"", 1, kMayorEntero, std::nullopt},
        {"12abc", 1, kMayorEntero, std::nullopt},      {"0", 0, 10, 0},
        {"2001", 1, 2000, std::nullopt},               {"2000", 1, 2000, 2000},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(EnteroEnRango(QString::fromLatin1(c.texto), c.minimo, c.maximo), c.esperado) << c.texto;
    // The message joins the field name with the range 1 to 2147483647.
    EXPECT_EQ(EnteroFueraDeRango(QStringLiteral("Piezas")), QStringLiteral("Piezas: debe ser un numero entero entre 1 y 2147483647"));

    struct Ajuste { const char* texto; qint64 esperado; };
    // Empty, non-numeric or below-minimum text falls back to the default of 1000. Decimals round
    // half to even (12.5 gives 12, 13.5 gives 14), and values too large, even 1e308, are clamped
    // to the maximum instead of failing.
    const Ajuste ajustes[] = {
        {"", 1000}, {"abc", 1000}, {"0", 1000}, {"250", 250}, {"12.5", 12}, {"13.5", 14}, {"-5", 1000},
        {"2147483648", kMayorEntero}, {"1e308", kMayorEntero}, {"99999999999999999999999", kMayorEntero},
    };
    for (const Ajuste& a : ajustes)
        EXPECT_EQ(EnteroDeAjuste(QString::fromLatin1(a.texto), 1000, 1, kMayorEntero), a.esperado) << a.texto;
}
