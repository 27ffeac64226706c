#include "platform/runtime/Regional.h"
#include "platform/runtime/Variant.h"
#include <gtest/gtest.h>
#include <limits>

TEST(VariantTest, EmptyAndNullAreDistinctAndReadAsNothing)
{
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
    Regional::set(Regional::spanish());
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
    EXPECT_TRUE(Variant(QStringLiteral("5")) == Variant(5));
    EXPECT_FALSE(Variant(QStringLiteral("abc")) == Variant(0));
}

TEST(VariantTest, WholeNumbersPrintTheirPlainDigits)
{
    const qint64 numeros[] = {0, 7, -7, 10, 99, 1002, -32768, 2147483647, -2147483648LL, 1000000000000000LL,
                              std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min()};
    for (const qint64 n : numeros)
        EXPECT_EQ(Variant(n).toString(), QString::number(n)) << n;
    EXPECT_EQ(Variant(-3.0).toString(), QStringLiteral("-3"));
    EXPECT_EQ(Variant(123456789012345.0).toString(), QStringLiteral("123456789012345"));
}

TEST(VariantTest, DatesPrintInTheRegionalShortFormWithTheTimeUnlessMidnight)
{
    struct Case { QDateTime when; QChar separator; bool dayFirst; const char* text; };
    const QDate fecha(2026, 3, 5);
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
    EXPECT_EQ(Variant(2.5).toDateTime(), QDateTime(QDate(1900, 1, 1), QTime(12, 0)));
    for (double serial : {1e300, -1e300, 3e6, std::numeric_limits<double>::infinity()})
        EXPECT_FALSE(Variant(serial).toDateTime().isValid()) << serial;
}
