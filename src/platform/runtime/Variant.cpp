#include "Variant.h"
#include "Format.h"
#include "Numbers.h"
#include "Regional.h"
#include <charconv>
#include <cmath>
#include <cstdint>

namespace {

// The regional short date, with the time when it is not midnight. Written digit
// by digit: a run's reload prints thousands of dates, and the general pattern
// formatter costs many times more. Dates outside years 1..9999 or a separator
// other than "/", "-" or "." take the formatter, which gives the same text.
QString dateText(const QDateTime& dt)
{
    const Regional& r = Regional::current();
    const QDate d = dt.date();
    const QTime t = dt.time();
    const bool midnight = t == QTime(0, 0);
    const char16_t sep = r.dateSeparator.unicode();
    int year = 0, month = 0, day = 0;
    d.getDate(&year, &month, &day); // one calendar conversion for the three
    if (!dt.isValid() || year < 1 || year > 9999 || (sep != u'/' && sep != u'-' && sep != u'.')) {
        const QString pattern = r.shortDatePattern();
        return midnight ? dt.toString(pattern) : dt.toString(pattern + QStringLiteral(" HH:mm:ss"));
    }
    char16_t text[19];
    int n = 0;
    const auto two = [&](int v) {
        text[n++] = char16_t(u'0' + v / 10);
        text[n++] = char16_t(u'0' + v % 10);
    };
    two(r.dayFirst ? day : month);
    text[n++] = sep;
    two(r.dayFirst ? month : day);
    text[n++] = sep;
    two(year / 100);
    two(year % 100);
    if (!midnight) {
        text[n++] = u' ';
        two(t.hour());
        text[n++] = u':';
        two(t.minute());
        text[n++] = u':';
        two(t.second());
    }
    return QString(reinterpret_cast<const QChar*>(text), n);
}

// A number with a fraction as QString::number(value, 'g', 15) writes it (15
// significant digits, as the weights of a reload print), without the locale
// machinery. Both round the exact binary value; they may differ only on an exact
// tie, and a normal number whose shortest form has at most 15 digits has none
// (its 15-digit neighbours are farther apart than its own rounding interval).
// Every other number (ties, tiny numbers below the normal range, NaN and the
// infinities) takes Qt's own.
QString realText(double value)
{
    char text[32];
    if (std::isfinite(value) && std::fabs(value) >= 1e-300) {
        const auto shortest = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific);
        int digits = 0;
        for (const char* p = text; p < shortest.ptr && *p != 'e'; ++p)
            digits += *p >= '0' && *p <= '9';
        if (shortest.ec == std::errc() && digits <= 15) {
            const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 15);
            if (written.ec == std::errc())
                return QString::fromLatin1(text, written.ptr - text);
        }
    }
    return QString::number(value, 'g', 15);
}

} // namespace

bool Variant::isNumeric() const
{
    switch (type()) {
    case Integer: case Long: case Single: case Double: case Currency: case Boolean: return true;
    case String: { Money m; return parseAmount(std::get<QString>(m_value), &m); }
    default: return false;
    }
}

QString Variant::toString() const
{
    switch (type()) {
    case Empty: case Null: return QString();
    case Boolean: return std::get<bool>(m_value) ? QStringLiteral("True") : QStringLiteral("False");
    case Long: return WholeText(std::get<qint64>(m_value));
    case Double: {
        const double d = std::get<double>(m_value);
        if (d == std::floor(d) && std::fabs(d) < 1e15)
            return WholeText(qint64(d));
        return realText(d);
    }
    case Currency: return std::get<Money>(m_value).toPlainString();
    case Date: return dateText(std::get<QDateTime>(m_value));
    default: return std::get<QString>(m_value);
    }
}

double Variant::toDouble() const
{
    switch (type()) {
    case Boolean: return std::get<bool>(m_value) ? -1.0 : 0.0;
    case Long: return double(std::get<qint64>(m_value));
    case Double: return std::get<double>(m_value);
    case Currency: return std::get<Money>(m_value).toDouble();
    case Date: {
        // Days since 30/12/1899, as the dates' serial form.
        const QDateTime& dt = std::get<QDateTime>(m_value);
        const qint64 days = QDate(1899, 12, 30).daysTo(dt.date());
        return double(days) + dt.time().msecsSinceStartOfDay() / 86400000.0;
    }
    case String: return TextToMoney(std::get<QString>(m_value)).toDouble();
    default: return 0.0;
    }
}

qint64 Variant::toLong() const
{
    if (type() == Long)
        return std::get<qint64>(m_value);
    return qint64(std::llround(toDouble()));
}

Money Variant::toMoney() const
{
    switch (type()) {
    case Currency: return std::get<Money>(m_value);
    case String: return TextToMoney(std::get<QString>(m_value));
    default: return Money::fromDouble(toDouble());
    }
}

bool Variant::toBool() const
{
    switch (type()) {
    case Boolean: return std::get<bool>(m_value);
    case String: {
        const QString s = std::get<QString>(m_value).trimmed();
        if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || s.compare(QLatin1String("verdadero"), Qt::CaseInsensitive) == 0)
            return true;
        return TextToMoney(s).scaled() != 0;
    }
    default: return toDouble() != 0.0;
    }
}

QDateTime Variant::toDateTime() const
{
    switch (type()) {
    case Date: return std::get<QDateTime>(m_value);
    case String: { QDateTime dt; parseDate(std::get<QString>(m_value), &dt); return dt; }
    case Empty: case Null: return QDateTime();
    default: {
        // A serial beyond every date converts to no date, as a text that is none does.
        const double serial = toDouble();
        if (!(std::abs(serial) < 3000000.0))
            return QDateTime();
        const qint64 days = qint64(std::floor(serial));
        const qint64 ms = qint64(std::llround((serial - days) * 86400000.0));
        return QDateTime(QDate(1899, 12, 30).addDays(days), QTime(0, 0).addMSecs(int(ms)));
    }
    }
}

bool Variant::operator==(const Variant& other) const
{
    if (isNull() || other.isNull())
        return isNull() && other.isNull();
    const bool textA = type() == String, textB = other.type() == String;
    if (textA && textB)
        return toString() == other.toString();
    if (type() == Date || other.type() == Date)
        return toDateTime() == other.toDateTime();
    if (isEmpty() && other.isEmpty())
        return true;
    // A text that holds no number only equals the same text.
    if ((textA && !isNumeric()) || (textB && !other.isNumeric()))
        return toString() == other.toString();
    return toMoney() == other.toMoney() && toDouble() == other.toDouble();
}
