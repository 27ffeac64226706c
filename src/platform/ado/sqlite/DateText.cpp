/*
 * Reads date texts the way the server reads them under its day-first date format, turns texts and
 * numbers into the engine's stored 'yyyy-mm-dd hh:mm:ss' form or into the server's matching error,
 * and writes and checks that stored form. The private digits, skipBlanks and readTime helpers are
 * shared by every reader. Each one advances a position through the text and reports success as a
 * bool, so a reader takes its date part and hands the rest of the text to readTime.
 * dateColumnValue runs readServerDate and sorts the outcome into error 241 or 242. It then checks
 * the type's range with holdsDay and writes the result through writeIso.
 */
#include "DateText.h"
#include <cmath>

namespace ado::sqlite {

namespace {

// Reads 1..maxDigits digits at *i.
bool digits(QStringView s, qsizetype* i, int minDigits, int maxDigits, int* value)
{
    // Reading stops after maxDigits even when more digits follow, and leaves *i on the next digit
    // so the caller's separator test fails. For example, '2025' read with maxDigits 2 gives 20.
    // *value is written even when too few digits were read, and nine digits still fit an int.
    int v = 0, count = 0;
    while (*i < s.size() && count < maxDigits) {
        const char16_t c = s[*i].unicode();
        if (c >= u'0' && c <= u'9')
            v = v * 10 + (c - u'0');
        else if (c >= 0x80 && s[*i].isDigit()) // digits of other scripts count too
            v = v * 10 + s[*i].digitValue();
        else
            break;
        ++*i;
        ++count;
    }
    *value = v;
    return count >= minDigits;
}

void skipBlanks(QStringView s, qsizetype* i)
{
    while (*i < s.size() && s[*i] == u' ') ++*i;
}

// ' hh:mm[:ss[.fff]] [AM|PM|a.m.|p.m.]' from *i to the end of the text.
bool readTime(QStringView s, qsizetype i, QTime* out)
{
    // A rest made only of blanks means midnight, which is how a date alone gets its time of day.
    skipBlanks(s, &i);
    if (i == s.size()) {
        *out = QTime(0, 0);
        return true;
    }
    int h, m, sec = 0, ms = 0;
    // The hour takes one or two digits but the minute exactly two, so '9:05' reads and '9:5' does
    // not.
    if (!digits(s, &i, 1, 2, &h) || i >= s.size() || s[i] != u':')
        return false;
    ++i;
    if (!digits(s, &i, 2, 2, &m))
        return false;
    if (i < s.size() && s[i] == u':') {
        ++i;
        if (!digits(s, &i, 2, 2, &sec))
            return false;
        if (i < s.size() && s[i] == u'.') {
            ++i;
            qsizetype start = i;
            int frac;
            if (!digits(s, &i, 1, 9, &frac))
                return false;
            qsizetype len = i - start;
            // The fraction is cut or padded to exactly three digits: '.5' gives 500 ms and '.1239'
            // gives 123.
            while (len > 3) { frac /= 10; --len; }
            while (len < 3) { frac *= 10; ++len; }
            ms = frac;
        }
    }
    skipBlanks(s, &i);
    if (i < s.size()) {
        // The suffix loses its dots and blanks and is upper-cased, so 'p.m.' and 'P M' both read
        // as PM. PM adds 12 below noon and AM turns 12 into 0. Any other hour keeps its value
        // under either suffix (13 PM stays 13), and any other trailing text fails the read.
        QString rest = s.mid(i).toString().remove(u'.').remove(u' ').toUpper();
        if (rest == u"PM" && h < 12) h += 12;
        else if (rest == u"AM" && h == 12) h = 0;
        else if (rest != u"AM" && rest != u"PM") return false;
    }
    // QTime refuses an hour past 23 or a minute or second past 59, which the digit counts alone
    // let through.
    const QTime t(h, m, sec, ms);
    if (!t.isValid())
        return false;
    *out = t;
    return true;
}

// The date read so far and the time from *i on.
bool finish(const QDate& date, QStringView s, qsizetype i, QDateTime* out)
{
    QTime time;
    // The date-time is built in Qt's default local spec, and *out is left alone on any failure.
    if (!date.isValid() || !readTime(s, i, &time))
        return false;
    *out = QDateTime(date, time);
    return true;
}

} // namespace

bool parseDayFirst(QStringView s, QDateTime* out, bool fourDigitYear)
{
    QDate day;
    QTime time;
    // Delegates to the parts overload, then joins the parts into a local date-time.
    if (!parseDayFirst(s, &day, &time, fourDigitYear))
        return false;
    *out = QDateTime(day, time);
    return true;
}

bool parseDayFirst(QStringView s, QDate* day, QTime* time, bool fourDigitYear)
{
    qsizetype i = 0;
    skipBlanks(s, &i);
    int d, m, y;
    if (!digits(s, &i, 1, 2, &d) || i >= s.size())
        return false;
    const QChar sep = s[i];
    if (sep != u'/' && sep != u'-' && sep != u'.')
        return false;
    ++i;
    if (!digits(s, &i, 1, 2, &m) || i >= s.size() || s[i] != sep)
        return false;
    ++i;
    const qsizetype yStart = i;
    // The year's length decides how it is read: two digits take a century, three are refused, and
    // four stand as written. fourDigitYear refuses anything but four.
    if (!digits(s, &i, 2, 4, &y) || (i - yStart) == 3 || (fourDigitYear && i - yStart != 4))
        return false;
    if (i - yStart == 2)
        y += y < 50 ? 2000 : 1900;
    // Only a blank or the end may follow the year, so a fifth digit ('1/2/20251') stops the read
    // here.
    if (i < s.size() && s[i] != u' ')
        return false;
    // QDate refuses a day the calendar lacks, so '31/02/2025' fails rather than rolling over.
    const QDate fecha(y, m, d);
    if (!fecha.isValid() || !readTime(s, i, time))
        return false;
    *day = fecha;
    return true;
}

namespace {

// 'yyyy-mm-dd', then a blank or 'T', or (when `compact`) 'yyyymmdd', then a blank:
// the day, and in *at where its time of day begins.
bool readIsoDay(QStringView s, bool compact, QDate* day, qsizetype* at)
{
    qsizetype i = 0;
    skipBlanks(s, &i);
    int y, m, d;
    // The year must be exactly four digits with something after it, so a bare 'yyyy' is not read
    // here.
    if (!digits(s, &i, 4, 4, &y) || i >= s.size())
        return false;
    if (s[i] == u'-') {
        ++i;
        if (!digits(s, &i, 1, 2, &m) || i >= s.size() || s[i] != u'-')
            return false;
        ++i;
        if (!digits(s, &i, 1, 2, &d))
            return false;
        // The 'T' is consumed so that readTime starts at the time itself; an empty rest after it
        // still reads as midnight.
        if (i < s.size() && s[i] == u'T')
            ++i;
        else if (i < s.size() && s[i] != u' ')
            return false;
    } else if (!compact || !digits(s, &i, 2, 2, &m) || !digits(s, &i, 2, 2, &d) || (i < s.size() && s[i] != u' ')) {
        return false;
    }
    *day = QDate(y, m, d);
    *at = i;
    return day->isValid();
}

} // namespace

bool parseIso(QStringView s, QDateTime* out)
{
    QDate day;
    qsizetype at = 0;
    return readIsoDay(s, false, &day, &at) && finish(day, s, at, out);
}

bool parseIso(QStringView s, QDate* day, QTime* time)
{
    QDate read;
    qsizetype at = 0;
    // Unlike the other overload, this one also reads 'yyyymmdd', and it sets *day only when the
    // whole text reads.
    if (!readIsoDay(s, true, &read, &at) || !readTime(s, at, time))
        return false;
    *day = read;
    return true;
}

bool parseAnyDate(QStringView text, QDateTime* out)
{
    return parseIso(text, out) || parseDayFirst(text, out);
}

DateReading readServerDate(QStringView text, QAnyStringView type, QDate* day, QTime* time)
{
    // Blanks at both ends are dropped before anything else, the empty-text test included.
    const QStringView s = text.trimmed();
    if (s.isEmpty()) {
        // Only these three type names refuse an empty text; every other name, known or not, gets
        // 1900-01-01 at midnight.
        if (type == u"date" || type == u"datetime2" || type == u"datetimeoffset")
            return DateReading::NotADate;
        *day = QDate(1900, 1, 1);
        *time = QTime(0, 0);
        return DateReading::Read;
    }
    qsizetype i = 0;
    int first = 0;
    // Up to eight leading digits are read as one number, and their count, firstDigits, later
    // chooses the form.
    if (!digits(s, &i, 1, 8, &first))
        return DateReading::NotADate;
    const qsizetype firstDigits = i;
    if (i < s.size() && s[i] == u':') { // a time alone
        QTime t;
        // The text is re-read from its start because readTime needs the hour itself; '123:45'
        // fails there, since the hour takes two digits at most.
        if (!readTime(s, 0, &t))
            return DateReading::NotADate;
        *day = QDate(1900, 1, 1);
        *time = t;
        return DateReading::Read;
    }
    const auto century = [](int yy) { return yy + (yy < 50 ? 2000 : 1900); };
    int y = 0, m = 0, d = 0;
    bool joinedByT = false;
    if (i < s.size() && (s[i] == u'/' || s[i] == u'-' || s[i] == u'.')) {
        const QChar sep = s[i++];
        int second = 0, third = 0;
        if (!digits(s, &i, 1, 2, &second) || i >= s.size() || s[i] != sep)
            return DateReading::NotADate;
        ++i;
        const qsizetype thirdStart = i;
        if (!digits(s, &i, 1, 4, &third))
            return DateReading::NotADate;
        const qsizetype thirdDigits = i - thirdStart;
        // A four-digit first part with a short third part is year-first: '2025/1/31' gives 31
        // January 2025. Only this form may join its time with a 'T'.
        if (firstDigits == 4 && thirdDigits <= 2) {
            y = first;
            m = second;
            d = third;
            joinedByT = i < s.size() && s[i] == u'T';
            if (joinedByT)
                ++i;
        } else if (firstDigits <= 2 && (thirdDigits == 2 || thirdDigits == 4)) {
            d = first;
            m = second;
            y = thirdDigits == 2 ? century(third) : third;
        } else {
            return DateReading::NotADate;
        }
    } else if (firstDigits == 8) {
        // Eight digits are split by division: 20250131 gives year 2025, month 202501 % 100 = 1 and
        // day 31. Six digits work the same with a century added, so 250131 gives 2025-01-31.
        y = first / 10000;
        m = first / 100 % 100;
        d = first % 100;
    } else if (firstDigits == 6) {
        y = century(first / 10000);
        m = first / 100 % 100;
        d = first % 100;
    } else if (firstDigits == 4) { // a year alone: its first day
        y = first;
        m = 1;
        d = 1;
    } else {
        // A count of 1 to 3, 5 or 7 leading digits is no date.
        return DateReading::NotADate;
    }
    if (i < s.size() && s[i] != u' ' && !joinedByT)
        return DateReading::NotADate;
    QTime t;
    // A 'T' with no time after it is refused, although readTime alone would give midnight.
    if (!readTime(s, i, &t) || (joinedByT && i == s.size()))
        return DateReading::NotADate;
    const QDate date(y, m, d);
    // The text had a date's shape, so a missing day or a year below 1 is out of range rather than
    // no date.
    if (!date.isValid() || y < 1)
        return DateReading::OutOfRange;
    *day = date;
    *time = t;
    return DateReading::Read;
}

bool holdsDay(QAnyStringView type, const QDate& day)
{
    // The year bounds hold for every type, and an unknown type name gets only these.
    if (!day.isValid() || day.year() < 1 || day.year() > 9999)
        return false;
    if (type == u"smalldatetime")
        return day >= QDate(1900, 1, 1) && day <= QDate(2079, 6, 6);
    if (type == u"datetime")
        return day >= QDate(1753, 1, 1);
    return true;
}

bool daysSince1900(double days, QDateTime* out)
{
    constexpr double first = -53690; // 1753-01-01
    constexpr double last = 2958464; // 10000-01-01
    // The test is negated so that a NaN, which compares false both ways, is refused too; the upper
    // bound itself is excluded.
    if (!(days >= first && days < last))
        return false;
    // Counted on the calendar alone: a local clock's change of hour is no day's part.
    *out = QDateTime(QDate(1900, 1, 1), QTime(0, 0), Qt::UTC).addMSecs(qint64(std::llround(days * 86400000.0)));
    // The days go in as rounded milliseconds on a UTC clock: 1.5 gives 129,600,000 ms, which is
    // 1900-01-02 12:00. The resulting day must still lie within datetime's range.
    return out->isValid() && holdsDay(QStringLiteral("datetime"), out->date());
}

QString dateConversionText()
{
    return QStringLiteral("Conversion failed when converting date and/or time from character string.");
}

QString outOfRangeText(const QString& type)
{
    return QStringLiteral("The conversion of a varchar data type to a %1 data type resulted in an out-of-range value.").arg(type);
}

namespace {

DateColumnValue dateColumnStored(const QDate& day, const QTime& time, const QString& type)
{
    if (!holdsDay(type, day))
        return {QString(), 242, outOfRangeText(type)};
    // Only the type date drops the time. writeIso keeps whole seconds only, so 12:00:00.999 is
    // stored as 12:00:00.
    return {type == u"date" ? isoDate(day) : isoDateTime(day, time), 0, QString()};
}

} // namespace

DateColumnValue dateColumnValue(QStringView text, const QString& type)
{
    QDate day;
    QTime time;
    switch (readServerDate(text, type, &day, &time)) {
    case DateReading::NotADate: return {QString(), 241, dateConversionText()};
    case DateReading::OutOfRange: return noDayError(type);
    case DateReading::Read: break;
    }
    return dateColumnStored(day, time, type);
}

DateColumnValue noDayError(const QString& type)
{
    if (type == u"datetime" || type == u"smalldatetime")
        return {QString(), 242, outOfRangeText(type)};
    return {QString(), 241, dateConversionText()};
}

DateColumnValue dateColumnValue(double number, bool whole, const QString& type)
{
    // The server counts days from 1900-01-01 into the two old date types alone.
    if (type == u"date" || type == u"datetime2")
        return {QString(), 206, QStringLiteral("Operand type clash: %1 is incompatible with %2.")
                                    .arg(whole ? QStringLiteral("int") : QStringLiteral("float"), type)};
    QDateTime d;
    // A day inside datetime's range can still fail smalldatetime's narrower range in
    // dateColumnStored, and that failure is reported as 242.
    if (!daysSince1900(number, &d))
        return {QString(), 8115, QStringLiteral("Arithmetic overflow error converting expression to data type datetime.")};
    return dateColumnStored(d.date(), d.time(), type);
}

namespace {

void putDigits(char*& out, int value, int width)
{
    // Digits are written from the right, so a value wider than `width` loses its leading digits;
    // writeIso's year bound keeps four digits enough.
    for (int k = width - 1; k >= 0; --k) {
        out[k] = char('0' + value % 10);
        value /= 10;
    }
    out += width;
}

} // namespace

int writeIso(char* out, const QDate& day, const QTime* time)
{
    // Written digit by digit: the calendar's general formatter costs more than
    // the statement it serves.
    int y, m, d;
    day.getDate(&y, &m, &d);
    if (!day.isValid() || y < 1 || y > 9999 || (time && !time->isValid()))
        return 0;
    char* p = out;
    putDigits(p, y, 4);
    *p++ = '-';
    putDigits(p, m, 2);
    *p++ = '-';
    putDigits(p, d, 2);
    if (time) {
        *p++ = ' ';
        putDigits(p, time->hour(), 2);
        *p++ = ':';
        putDigits(p, time->minute(), 2);
        *p++ = ':';
        putDigits(p, time->second(), 2);
    }
    // The length is 10 for a date alone or 19 with a time, and no terminating NUL is written.
    return int(p - out);
}

QString isoDate(const QDate& v)
{
    char text[kIsoLength];
    const int n = writeIso(text, v, nullptr);
    // When writeIso refuses the date and returns 0, Qt's own formatter writes it instead.
    return n ? QString::fromLatin1(text, n) : v.toString(QStringLiteral("yyyy-MM-dd"));
}

QString isoDateTime(const QDate& day, const QTime& time)
{
    char text[kIsoLength];
    const int n = writeIso(text, day, &time);
    return n ? QString::fromLatin1(text, n) : QDateTime(day, time).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString isoDateTime(const QDateTime& v)
{
    // A valid date-time is written in its own time spec, with no conversion.
    if (!v.isValid())
        return QString();
    return isoDateTime(v.date(), v.time());
}

bool isStoredDate(QStringView t)
{
    if (t.size() != 10 || t[4] != u'-' || t[7] != u'-')
        return false;
    // QChar::isDigit also takes digits of other scripts, and neither month nor day is
    // range-checked: only the shape is tested.
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (!t[i].isDigit())
            return false;
    return true;
}

bool isStoredDateTime(QStringView t)
{
    if (t.size() != 19 || !isStoredDate(t.left(10)) || t[10] != u' ' || t[13] != u':' || t[16] != u':')
        return false;
    for (int i : {11, 12, 14, 15, 17, 18})
        if (!t[i].isDigit())
            return false;
    return true;
}

bool storedDateParts(const char* b, int size, QDate* day, QTime* time)
{
    if (size != 10 && size != 19)
        return false;
    const auto number = [b](int from, int count, int* value) {
        int v = 0;
        for (int k = from; k < from + count; ++k) {
            // Only ASCII digits count here, unlike in isStoredDate.
            if (b[k] < '0' || b[k] > '9')
                return false;
            v = v * 10 + (b[k] - '0');
        }
        *value = v;
        return true;
    };
    int y, m, d, h = 0, mi = 0, sec = 0;
    if (!number(0, 4, &y) || b[4] != '-' || !number(5, 2, &m) || b[7] != '-' || !number(8, 2, &d))
        return false;
    if (size == 19
        && (b[10] != ' ' || !number(11, 2, &h) || b[13] != ':' || !number(14, 2, &mi) || b[16] != ':' || !number(17, 2, &sec)))
        return false;
    *day = QDate(y, m, d);
    *time = QTime(h, mi, sec);
    // h, mi and sec start at zero, which gives a date alone its midnight.
    return true;
}

bool isStoredForType(const char* b, int size, QLatin1StringView type)
{
    // The type is told only by the length of its name: 4 is date, 8 is datetime and 13 is
    // smalldatetime, and any other name, datetime2 among them, gets the full year range.
    const bool dateOnly = type.size() == 4; // "date"
    if (size != (dateOnly ? 10 : 19))
        return false;
    const auto number = [b](int from, int count) {
        int v = 0;
        for (int k = from; k < from + count; ++k) {
            // A non-digit makes the part -1, and every later range test refuses that.
            if (b[k] < '0' || b[k] > '9')
                return -1;
            v = v * 10 + (b[k] - '0');
        }
        return v;
    };
    const int y = number(0, 4), m = number(5, 2), d = number(8, 2);
    // The month is checked before it indexes the table of month lengths, so m - 1 stays within
    // 0..11.
    if (y < 1 || b[4] != '-' || m < 1 || m > 12 || b[7] != '-' || d < 1)
        return false;
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The Gregorian rule: 2000-02-29 and 2024-02-29 pass, while 1900-02-29 and 2023-02-29 fail.
    const bool leap = y % 4 == 0 && (y % 100 != 0 || y % 400 == 0);
    if (d > days[m - 1] + (m == 2 && leap ? 1 : 0))
        return false;
    if (!dateOnly) {
        const int h = number(11, 2), mi = number(14, 2), sec = number(17, 2);
        if (b[10] != ' ' || h < 0 || h > 23 || b[13] != ':' || mi < 0 || mi > 59 || b[16] != ':' || sec < 0 || sec > 59)
            return false;
    }
    if (type.size() == 8) // datetime
        return y >= 1753;
    if (type.size() == 13) // smalldatetime
        return y >= 1900 && (y < 2079 || (y == 2079 && (m < 6 || (m == 6 && d <= 6))));
    return true;
}

} // namespace ado::sqlite
