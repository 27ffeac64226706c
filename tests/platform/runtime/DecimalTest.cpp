#include "platform/runtime/Decimal.h"
#include <gtest/gtest.h>

TEST(DecimalNumbers, ReadExactlyWithAPointWhateverTheProfile)
{
    // plain is only compared for Ok readings, so the failing cases leave it empty.
    struct Case { const char* text; Decimal::Reading reading; const char* plain; };
    const Case cases[] = {
        {"12.5", Decimal::Reading::Ok, "12.5"},
        {"0.1", Decimal::Reading::Ok, "0.1"},
        {"-0.25", Decimal::Reading::Ok, "-0.25"},
        {"1e5", Decimal::Reading::Ok, "100000"},
        {"2.5E-3", Decimal::Reading::Ok, "0.0025"},
        {"+7", Decimal::Reading::Ok, "7"},
        {".5", Decimal::Reading::Ok, "0.5"},
        {"12.50", Decimal::Reading::Ok, "12.5"},
        {"-0", Decimal::Reading::Ok, "0"},
        {"79228162514264337593543950335", Decimal::Reading::Ok, "79228162514264337593543950335"},
        {"7.9228162514264337593543950335", Decimal::Reading::Ok, "7.9228162514264337593543950335"},
        // more digits than the type holds: rounded half to even
        {"0.12345678901234567890123456785", Decimal::Reading::Ok, "0.1234567890123456789012345678"},
        {"1e-29", Decimal::Reading::Ok, "0"},
        {"79228162514264337593543950336", Decimal::Reading::Overflow, ""},
        {"8e28", Decimal::Reading::Overflow, ""},
        {"", Decimal::Reading::NotANumber, ""},
        {"-", Decimal::Reading::NotANumber, ""},
        {"1-2", Decimal::Reading::NotANumber, ""},
        {"1e", Decimal::Reading::NotANumber, ""},
        {"1.2.3", Decimal::Reading::NotANumber, ""},
        {"e5", Decimal::Reading::NotANumber, ""},
    };
    for (const Case& c : cases) {
        Decimal d;
        EXPECT_EQ(Decimal::parse(QString::fromLatin1(c.text), &d), c.reading) << c.text;
        // d is only checked when the reading is Ok, because nothing is asserted about its contents
        // after a failed parse.
        if (c.reading == Decimal::Reading::Ok) {
            EXPECT_EQ(d.toString(), QLatin1String(c.plain)) << c.text;
        }
    }
}

TEST(DecimalNumbers, ConvertToAmountsAndWholeNumbersRoundingHalfToEven)
{
    struct Case { const char* text; qint64 moneyScaled; qint64 whole; };
    // Money keeps four decimals as a scaled integer: 12.5 becomes 125000, and 0.00015 becomes 2
    // because the half rounds to the even digit. whole also rounds half to even: 12.5 gives 12 and
    // 13.5 gives 14.
    const Case cases[] = {
        {"12.5", 125000, 12}, {"13.5", 135000, 14}, {"-2.5", -25000, -2},
        {"0.00005", 0, 0}, {"0.00015", 2, 0}, {"1999.99", 19999900, 2000},
    };
    for (const Case& c : cases) {
        Decimal d;
        ASSERT_EQ(Decimal::parse(QString::fromLatin1(c.text), &d), Decimal::Reading::Ok);
        Money m;
        std::int64_t w = 0;
        ASSERT_TRUE(d.toMoney(&m));
        ASSERT_TRUE(d.toInt64(&w));
        EXPECT_EQ(m.scaled(), c.moneyScaled) << c.text;
        EXPECT_EQ(w, c.whole) << c.text;
    }
    Decimal big;
    ASSERT_EQ(Decimal::parse(u"1e20", &big), Decimal::Reading::Ok);
    Money m;
    std::int64_t w = 0;
    EXPECT_FALSE(big.toMoney(&m));
    EXPECT_FALSE(big.toInt64(&w));
    EXPECT_DOUBLE_EQ(big.toDouble(), 1e20);
    // Trailing zeros do not affect equality: 12.50 and 12.5 compare equal, just as 12.50 prints as
    // 12.5 above.
    Decimal a, b;
    Decimal::parse(u"12.50", &a);
    Decimal::parse(u"12.5", &b);
    EXPECT_EQ(a, b);
}
