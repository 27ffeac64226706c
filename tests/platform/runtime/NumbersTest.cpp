#include "platform/runtime/Numbers.h"
#include "platform/runtime/Regional.h"
#include "platform/runtime/RuntimeError.h"
#include <gtest/gtest.h>
#include <limits>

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

TEST(Amounts, BeyondTheRangeAreAnOverflowNeverAWrappedAmount)
{
    struct Case { double value; bool fits; };
    const Case cases[] = {
        {922337203685477.0, true}, {-922337203685477.5, true}, {922337203685478.0, false},
        {1e20, false}, {-1e20, false}, {std::numeric_limits<double>::infinity(), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Money::holds(c.value), c.fits) << c.value;
        long number = 0;
        try {
            const Money m = Money::fromDouble(c.value);
            EXPECT_EQ(m.toDouble() < 0, c.value < 0) << c.value;
        } catch (const RuntimeError& e) {
            number = e.Number();
        }
        EXPECT_EQ(number, c.fits ? 0 : 6) << c.value;
    }
    EXPECT_NO_THROW(Money::fromInt(922337203685477));
    EXPECT_THROW(Money::fromInt(922337203685478), RuntimeError);
    EXPECT_THROW(Money::fromInt(std::numeric_limits<std::int64_t>::min()), RuntimeError);
    EXPECT_EQ(Money::fromScaled(std::numeric_limits<std::int64_t>::min()).toPlainString(), QStringLiteral("-922337203685477.5808"));
}

TEST(WholeNumberConversions, RegionalTextToTheNearestWholeNumberHalvesToEven)
{
    Regional::set(Regional::spanish());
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
    EXPECT_EQ(CInt(2.5), 2);
    EXPECT_EQ(CInt(3.5), 4);
    EXPECT_EQ(error([] { CInt(40000.0); }), 6);
    Regional::set(Regional::english());
    EXPECT_EQ(CInt(QStringLiteral("2.5")), 2);
    EXPECT_EQ(CInt(QStringLiteral("1,234")), 1234);
    Regional::set(Regional::spanish());
}

TEST(WholeNumberConversions, NumberText)
{
    EXPECT_EQ(NumberText(125), "125");
    EXPECT_EQ(NumberText(Val(QStringLiteral("0000125"))), "125");
    EXPECT_EQ(NumberText(-7), "-7");
    EXPECT_EQ(NumberText(2.5), "2.5");
    EXPECT_EQ(NumberText(0), "0");
}
