/*
 * Tests Format, FormatNumber and parseDate under the profile chosen with Regional::set. Masks
 * shape dates and numbers, and the separators come from the current profile. The fixture sets the
 * Spanish profile before and after each test so that a profile switched inside one test doesn't
 * leak into the next.
 */
#include "platform/runtime/Format.h"
#include "platform/runtime/Regional.h"
#include <gtest/gtest.h>

class FormatTest : public ::testing::Test {
protected:
    void SetUp() override { Regional::set(Regional::spanish()); }
    // Resetting afterwards matters because some tests switch to English or en_US part way through.
    void TearDown() override { Regional::set(Regional::spanish()); }
};

TEST_F(FormatTest, DatesAndTimes)
{
    const QDateTime dt(QDate(2026, 3, 5), QTime(7, 8, 9));
    struct Case { const char* mask; const char* expected; };
    // mm gives the month next to days (03) and the minutes next to hours (08). nn also gives
    // minutes, upper-case DD/MM/YYYY reads the same, and Short Date gives the day-first form.
    const Case cases[] = {
        {"dd/mm/yyyy", "05/03/2026"}, {"hh:mm:ss", "07:08:09"}, {"dd/mm/yyyy hh:mm:ss", "05/03/2026 07:08:09"},
        {"yyyymmdd", "20260305"}, {"d/m/yy", "5/3/26"}, {"DD/MM/YYYY", "05/03/2026"}, {"hh:nn", "07:08"},
        {"Short Date", "05/03/2026"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Format(Variant(dt), QString::fromUtf8(c.mask)), QString::fromUtf8(c.expected)) << c.mask;
    // Text holding a date is read day first before formatting, so 05/03/2026 becomes 20260305.
    EXPECT_EQ(Format(Variant(QStringLiteral("05/03/2026")), QStringLiteral("yyyymmdd")), QStringLiteral("20260305"));
}

TEST_F(FormatTest, NumbersUseTheRegionalSeparators)
{
    struct Case { double value; const char* mask; const char* expected; };
    // In a mask, ',' marks grouping and '.' the decimal point, and they print as the profile's '.'
    // and ','. 0.125 shows as 0,13, -0.001 shows as 0,00 without a sign, and '#' decimals drop
    // when they are zero.
    const Case cases[] = {
        {1234.5, "###,##0.00", "1.234,50"}, {0, "###,##0.00", "0,00"}, {-1234567.891, "#,##0.00", "-1.234.567,89"},
        {12.5, "0.000", "12,500"}, {42, "00000000", "00000042"}, {0.125, "0.00", "0,13"}, {7, "0", "7"},
        {12.25, "0.##", "12,25"}, {12, "0.##", "12"}, {-0.001, "0.00", "0,00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Format(Variant(c.value), QString::fromUtf8(c.mask)), QString::fromUtf8(c.expected)) << c.mask;
    Regional::set(Regional::fromName(QStringLiteral("en_US"))); // as STATION_REGIONAL names it
    EXPECT_EQ(Format(Variant(1234.5), QStringLiteral("###,##0.00")), QStringLiteral("1,234.50"));
    // An unknown profile name gives the Spanish separators, not the en_US ones set just before.
    Regional::set(Regional::fromName(QStringLiteral("desconocido")));
    EXPECT_EQ(Format(Variant(1234.5), QStringLiteral("###,##0.00")), QStringLiteral("1.234,50"));
    Regional::set(Regional::english());
    EXPECT_EQ(FormatNumber(12.5, QStringLiteral("0.00"), QLatin1Char('.'), QLatin1Char(',')), QStringLiteral("12.50"));
}

TEST_F(FormatTest, NullAndNonNumericText)
{
    EXPECT_EQ(Format(Variant::null(), QStringLiteral("0.00")), QString());
    // Non-numeric text is returned unchanged. "12,5" is read with the Spanish decimal comma, so it
    // formats as 12,50.
    EXPECT_EQ(Format(Variant(QStringLiteral("abc")), QStringLiteral("0.00")), QStringLiteral("abc"));
    EXPECT_EQ(Format(Variant(QStringLiteral("12,5")), QStringLiteral("0.00")), QStringLiteral("12,50"));
}

TEST_F(FormatTest, ReadsDayFirstDates)
{
    QDateTime dt;
    ASSERT_TRUE(parseDate(QStringLiteral("05/03/2026"), &dt));
    EXPECT_EQ(dt.date(), QDate(2026, 3, 5));
    ASSERT_TRUE(parseDate(QStringLiteral("05/03/2026 14:30:15"), &dt));
    EXPECT_EQ(dt.time(), QTime(14, 30, 15));
    ASSERT_TRUE(parseDate(QStringLiteral("2026-03-05 01:02:03"), &dt));
    EXPECT_EQ(dt.date(), QDate(2026, 3, 5));
    // 31/02 is not a real date and 25:00 is not a real hour, so they fail just as empty, non-date
    // and incomplete texts do.
    for (const char* bad : {"31/02/2026", "", "abc", "5/3", "05/03/2026 25:00"})
        EXPECT_FALSE(parseDate(QString::fromUtf8(bad), &dt)) << bad;
    // Under the English profile the same text is read month first, so 05/03/2026 becomes the 3rd
    // of May.
    Regional::set(Regional::english());
    ASSERT_TRUE(parseDate(QStringLiteral("05/03/2026"), &dt));
    EXPECT_EQ(dt.date(), QDate(2026, 5, 3));
}
