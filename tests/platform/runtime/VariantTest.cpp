/*
 * Checks how Variant reports its type and converts to text, number and date. The text form of
 * numbers and dates is compared with Qt's own formatting over fixed edge values and tens of
 * thousands of generated doubles. Regional is process-wide state, so tests that change it set it
 * first and some restore it afterwards.
 */
#include "platform/runtime/Regional.h"
#include "platform/runtime/Variant.h"
#include <gtest/gtest.h>
#include <cstring>
#include <limits>
#include <random>

TEST(VariantTest, EmptyAndNullAreDistinctAndReadAsNothing)
{
    // A default-constructed Variant is Empty and differs from Null in type and in equality, yet
    // both print as an empty QString and Null reads as 0.0.
    const Variant empty, null = Variant::null();
    EXPECT_EQ(empty.type(), Variant::Empty);
    EXPECT_EQ(null.type(), Variant::Null);
    EXPECT_EQ(empty.toString(), QString());
    EXPECT_EQ(null.toString(), QString());
    EXPECT_EQ(null.toDouble(), 0.0);
    EXPECT_FALSE(empty == null);
    EXPECT_TRUE(null == Variant::null());
}

TEST(VariantTest, TypeCodesAndConversions)
{
    struct Case { Variant value; int type; const char* text; double number; };
    // Set first so that the string "12,5" reads as 12.5 through the decimal comma; the double 12.5
    // still prints "12.5", so printing numbers does not follow the profile here.
    Regional::set(Regional::spanish());
    // A true Boolean reads as -1. A date reads as its day serial: 46086 for 5 March 2026, counting
    // from 30 December 1899, the same origin the serial 2.5 below relies on.
    const Case cases[] = {
        {Variant(42), Variant::Long, "42", 42},
        {Variant(12.5), Variant::Double, "12.5", 12.5},
        {Variant(Money::fromDouble(3.25)), Variant::Currency, "3.25", 3.25},
        {Variant(QStringLiteral("12,5")), Variant::String, "12,5", 12.5},
        {Variant(true), Variant::Boolean, "True", -1},
        {Variant(QDate(2026, 3, 5)), Variant::Date, "05/03/2026", 46086},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.value.type(), c.type);
        EXPECT_EQ(c.value.toString(), QString::fromUtf8(c.text));
        EXPECT_DOUBLE_EQ(c.value.toDouble(), c.number) << c.text;
    }
    // Comparing a string with a number reads the string, so "5" equals 5, but "abc" does not
    // become 0.
    EXPECT_TRUE(Variant(QStringLiteral("5")) == Variant(5));
    EXPECT_FALSE(Variant(QStringLiteral("abc")) == Variant(0));
}

TEST(VariantTest, WholeNumbersPrintTheirPlainDigits)
{
    const qint64 numeros[] = {0, 7, -7, 10, 99, 1002, -32768, 2147483647, -2147483648LL, 1000000000000000LL,
                              std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min()};
    for (const qint64 n : numeros)
        EXPECT_EQ(Variant(n).toString(), QString::number(n)) << n;
    // A double with no fraction prints without a point, up to the 15 digits of 123456789012345.0.
    EXPECT_EQ(Variant(-3.0).toString(), QStringLiteral("-3"));
    EXPECT_EQ(Variant(123456789012345.0).toString(), QStringLiteral("123456789012345"));
}

TEST(VariantTest, FractionsPrintFifteenSignificantDigitsAsQtWritesThem)
{
    // Exact ties at the 16th digit (Qt rounds them up), the edges of the plain
    // and exponent forms, tiny and huge numbers, weights, and any bit pattern.
    std::vector<double> values = {0.1, 10.1, -59.9, 1.000030517578125, 763287067388048.5, -616621507701774.5,
                                  1e15, 1e16, 4259866475529305.0, 1e-5, 1e-4, 0.000123456789012345678,
                                  123456789012345.6, 999999999999999.9, 5e-324, 2.2250738585072014e-308,
                                  1e-300, 1.7976931348623157e308, std::numeric_limits<double>::quiet_NaN(),
                                  std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
    // The fixed seed makes the same 60000 values come back on every run. Each draw adds a raw bit
    // pattern (NaN, subnormals, huge values), a multiple of 1/32768 whose exact binary value can
    // tie at the 16th digit, and a number of tenths.
    std::mt19937_64 random(15);
    for (int i = 0; i < 20000; ++i) {
        const std::uint64_t bits = random();
        double d;
        std::memcpy(&d, &bits, sizeof d);
        values.push_back(d);
        values.push_back(double(std::int64_t(bits >> 20)) / 32768.0); // ties of small numbers
        values.push_back(double(bits % 1000000) / 10.0);
    }
    for (const double d : values) {
        // Whole values below 1e15 in magnitude print as plain integer digits; everything else,
        // including NaN and the infinities (which fail the 1e15 bound), matches QString::number
        // with 15 significant digits.
        const QString expected = d == std::floor(d) && std::fabs(d) < 1e15 ? QString::number(qint64(d)) : QString::number(d, 'g', 15);
        // ASSERT stops at the first mismatch so that one fault does not flood the log; the message
        // prints 17 digits to pin down the exact double.
        ASSERT_EQ(Variant(d).toString().toStdString(), expected.toStdString()) << QString::number(d, 'g', 17).toStdString();
    }
}

TEST(VariantTest, DatesPrintInTheRegionalShortFormWithTheTimeUnlessMidnight)
{
    struct Case { QDateTime when; QChar separator; bool dayFirst; const char* text; };
    const QDate fecha(2026, 3, 5);
    // The separator and the day-month order come from the profile, and the year is padded to four
    // digits ("0007"). The time is added unless it is exactly midnight: 500 ms after midnight
    // prints "00:00:00" because the milliseconds are not shown. An invalid QDateTime prints as
    // empty text.
    const Case cases[] = {
        {QDateTime(fecha, QTime(0, 0)), u'/', true, "05/03/2026"},
        {QDateTime(fecha, QTime(7, 4, 9)), u'/', true, "05/03/2026 07:04:09"},
        {QDateTime(fecha, QTime(0, 0, 0, 500)), u'/', true, "05/03/2026 00:00:00"},
        {QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)), u'-', false, "12-31-2026 23:59:59"},
        {QDateTime(QDate(1899, 12, 30), QTime(0, 0)), u'.', true, "30.12.1899"},
        {QDateTime(QDate(7, 1, 2), QTime(0, 0)), u'/', true, "02/01/0007"},
        {QDateTime(fecha, QTime(0, 0)), u' ', true, "05 03 2026"},
        {QDateTime(), u'/', true, ""},
    };
    const Regional antes = Regional::current();
    for (const Case& c : cases) {
        Regional r = Regional::spanish();
        r.dateSeparator = c.separator;
        r.dayFirst = c.dayFirst;
        Regional::set(r);
        EXPECT_EQ(Variant(c.when).toString(), QString::fromUtf8(c.text)) << c.text;
    }
    Regional::set(antes);
}

TEST(VariantTest, ASerialBeyondEveryDateConvertsToNoDate)
{
    // 2.5 is two days after 30 December 1899 plus half a day, hence noon on 1 January 1900; 3e6
    // days and infinity give an invalid QDateTime instead of a wrapped date.
    EXPECT_EQ(Variant(2.5).toDateTime(), QDateTime(QDate(1900, 1, 1), QTime(12, 0)));
    for (double serial : {1e300, -1e300, 3e6, std::numeric_limits<double>::infinity()})
        EXPECT_FALSE(Variant(serial).toDateTime().isValid()) << serial;
}
