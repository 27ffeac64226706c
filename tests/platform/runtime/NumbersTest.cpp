#include "platform/runtime/Numbers.h"
#include <gtest/gtest.h>
#include <cmath>

TEST(LeadingNumberRule, ReadsWhatTheTextBeginsWith)
{
    struct Case { const char* text; double expected; };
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
    for (const char* bad : {"", "1;DROP", "1'", "4.5", "-", "99999999999999999999"})
        EXPECT_FALSE(parseWholeNumber(QString::fromUtf8(bad), &v)) << bad;
}

// Products of amounts are exact on the scaled integers; only the fifth decimal on is
// rounded, halves to the even neighbour, and leaving the range is reported.
TEST(AmountArithmetic, ExactProductAndHalfEvenConversion)
{
    struct Producto { double a, b; qint64 esperado; };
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
    EXPECT_FALSE(Money::fromInt(900000000000000).times(Money::fromInt(100)));
    EXPECT_FALSE(Money::fromScaled(INT64_MAX).plus(Money::fromScaled(1)));

    struct Conversion { double valor; bool ok; qint64 esperado; };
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
