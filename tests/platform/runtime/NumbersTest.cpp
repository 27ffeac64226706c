#include "platform/runtime/Numbers.h"
#include <gtest/gtest.h>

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
