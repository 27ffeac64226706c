/*
 * Turns values into display text through masks, and reads dates the operator types. Format is the
 * entry point: it sends dates, and texts under a date-like mask, to the named date formats or to
 * formatDate. It sends numbers, including texts read as amounts, to FormatNumber, with a named
 * mask replaced by its pattern. The regional profile from Regional::current supplies the
 * separators, the short-date pattern and the day-or-month-first order that parseDate follows.
 * OperatorText stands apart and only swaps the decimal point in a number's own text.
 */
#include "Format.h"
#include "Digitos.h"
#include "Numbers.h"
#include "Regional.h"
#include <QRegularExpression>
#include <QVarLengthArray>
#include <cmath>

namespace {

// A mask counts as a date mask when it holds only date letters and separators, at least one d, y,
// h, s or n (so a mask of m's alone does not qualify), and no 0 or # digit place.
bool isDateMask(const QString& mask)
{
    static const QRegularExpression re(QStringLiteral("^[dmyhnsDMYHNS/:\\-. ]+$"));
    return re.match(mask).hasMatch() && mask.contains(QRegularExpression(QStringLiteral("[dDyYhHsSnN]")))
           && !mask.contains(QLatin1Char('0')) && !mask.contains(QLatin1Char('#'));
}

// The text of a date mask, written into a buffer on the stack and made a text
// once at the end.
using DateChars = QVarLengthArray<char16_t, 64>;

// A number of at least `width` digits, as QString::number(v).rightJustified(width,
// '0') writes it, without the temporary texts for the common (not negative) case.
void appendPadded(DateChars& out, int v, int width)
{
    // Negative values, which only a year before year 1 can give, use Qt's padding, and that pads
    // in front of the sign: -5 at width 4 gives "00-5".
    if (v < 0) {
        const QString t = QString::number(v).rightJustified(width, QLatin1Char('0'));
        out.append(reinterpret_cast<const char16_t*>(t.utf16()), t.size());
        return;
    }
    // Twelve slots hold any non-negative int (at most ten digits) plus padding, so width must stay
    // below 12; formatDate passes only 1, 2 or 4.
    char16_t text[12];
    char16_t* const fin = text + 12;
    char16_t* p = DigitosHaciaAtras(fin, std::uint64_t(v));
    // For v = 7 at width 2 the digits give "7", and one zero goes in front to make "07".
    while (fin - p < width)
        *--p = u'0';
    out.append(p, fin - p);
}

// A mask character in lower case: ASCII in place, any other through Qt.
QChar lowered(QChar c)
{
    const char16_t u = c.unicode();
    // Only A to Z are folded, by adding 32; every other character below 128 stays as it is.
    if (u < 128)
        return QChar(u >= u'A' && u <= u'Z' ? char16_t(u + 32) : u);
    return c.toLower();
}

QString formatDate(const QDateTime& dt, const QString& mask)
{
    DateChars out;
    int i = 0;
    const int n = int(mask.size());
    bool lastWasHour = false;
    // One calendar conversion for the three parts of the date.
    int year = 0, month = 0, day = 0;
    dt.date().getDate(&year, &month, &day);
    const QTime t = dt.time();
    // Gives the length of the run of the same letter, ignoring case, starting at i: "yyyy" gives 4
    // and "dD" gives 2.
    auto run = [&](QChar c) {
        int j = i;
        while (j < n && lowered(mask[j]) == c) ++j;
        return j - i;
    };
    while (i < n) {
        const QChar c = lowered(mask[i]);
        if (c == QLatin1Char('d') || c == QLatin1Char('y') || c == QLatin1Char('h') || c == QLatin1Char('m')
            || c == QLatin1Char('n') || c == QLatin1Char('s')) {
            const int len = run(c);
            // Any run of two or more letters pads to two digits, so "ddd" writes the day as "05"
            // and not as a day name.
            const int width = len >= 2 ? 2 : 1;
            switch (c.unicode()) {
            case 'd': appendPadded(out, day, width); break;
            case 'y':
                // Three or more y's give the four-digit year; "y" and "yy" both give the last two
                // digits, so a year ending in 07 gives "07".
                if (len >= 3)
                    appendPadded(out, year, 4);
                else
                    appendPadded(out, year % 100, 2);
                break;
            case 'h': appendPadded(out, t.hour(), width); break;
            case 's': appendPadded(out, t.second(), width); break;
            case 'n': appendPadded(out, t.minute(), width); break;
            case 'm': {
                // Minutes after an hour or before seconds; the month otherwise.
                int k = i + len;
                while (k < n && !mask[k].isLetter()) ++k;
                // The scan skips non-letters to reach the next letter. So "mm:ss" and "mm ss" both
                // read minutes, while in "dd/mm/yyyy" the next letter is y and mm is the month.
                const bool beforeSeconds = k < n && lowered(mask[k]) == QLatin1Char('s');
                const bool minutes = lastWasHour || beforeSeconds;
                appendPadded(out, minutes ? t.minute() : month, width);
                break;
            }
            }
            // Only a letter run sets this flag; separators take the other branch and leave it
            // alone, so the ':' in "hh:mm" still lets mm read minutes.
            lastWasHour = (c == QLatin1Char('h'));
            i += len;
        } else {
            // Any other character, including letters the mask does not use such as 'x', is copied
            // as it stands.
            out.append(mask[i].unicode());
            ++i;
        }
    }
    return QString(reinterpret_cast<const QChar*>(out.constData()), out.size());
}

// Whether the mask names `name` (lower case ASCII): blanks around it and the
// letter case do not count, as mask.trimmed().toLower() == name reads it. An
// ASCII mask is compared in place; any other takes that very expression.
bool isNamed(const QString& mask, QLatin1StringView name)
{
    // Blanks are trimmed before the ASCII test, so only the name itself decides which path runs.
    const QStringView m = QStringView(mask).trimmed();
    bool ascii = true;
    for (const QChar c : m)
        ascii = ascii && c.unicode() < 128;
    if (!ascii)
        return mask.trimmed().toLower() == name;
    if (m.size() != name.size())
        return false;
    // On this path only ASCII letters are folded, and name must be in lower case, so "Fixed" and "
    // FIXED " both match "fixed".
    for (qsizetype k = 0; k < m.size(); ++k) {
        char16_t c = m[k].unicode();
        if (c >= u'A' && c <= u'Z')
            c += 32;
        if (c != char16_t(uchar(name.data()[k])))
            return false;
    }
    return true;
}

} // namespace

// Splits the mask at its first '.' and counts the decimal places (every 0 or # after the point),
// the required ones (up to the last 0) and the required whole digits (every 0 before the point).
// For example, "#,##0.0#" gives 2 places, 1 required decimal, 1 required whole digit, and grouping
// on.
QString FormatNumber(double value, const QString& mask, QChar decimal, QChar grouping)
{
    const int point = int(mask.indexOf(QLatin1Char('.')));
    const QString intMask = point >= 0 ? mask.left(point) : mask;
    const QString fracMask = point >= 0 ? mask.mid(point + 1) : QString();
    int decimals = 0, minDecimals = 0;
    for (QChar c : fracMask) {
        // minDecimals ends at the position of the last 0, so in "0.#0" both places are required.
        if (c == QLatin1Char('0')) { ++decimals; minDecimals = decimals; }
        else if (c == QLatin1Char('#')) ++decimals;
    }
    const bool group = intMask.contains(QLatin1Char(','));
    int minInt = 0;
    for (QChar c : intMask)
        if (c == QLatin1Char('0')) ++minInt;

    const bool negative = value < 0;
    // Round to the mask's decimals (half away from zero) on the fixed-point value.
    const double scaledAbs = std::round(std::fabs(value) * std::pow(10.0, decimals));
    // With no decimals this prints the whole scaled number as plain digits: 3.14159 under two
    // decimals becomes "314".
    QString digits = QString::number(scaledAbs, 'f', 0);
    // Padding keeps at least one whole digit: 0.05 at two decimals is "5", padded to "005", which
    // splits into "0" and "05".
    if (digits.size() <= decimals)
        digits = digits.rightJustified(decimals + 1, QLatin1Char('0'));
    QString ip = digits.left(digits.size() - decimals);
    QString fp = digits.right(decimals);
    // Trailing zeros beyond the required places are dropped: 1.5 under "0.0#" gives digits "150",
    // and the fraction "50" shortens to "5".
    while (fp.size() > minDecimals && fp.endsWith(QLatin1Char('0')))
        fp.chop(1);
    // A lone zero whole part disappears when the mask asks for no whole digit, so 0.5 under "#.##"
    // with '.' as the decimal gives ".5".
    if (ip == QLatin1String("0") && minInt == 0)
        ip.clear();
    ip = ip.rightJustified(minInt, QLatin1Char('0'));
    // Walks the whole digits from the right and puts the separator before every third digit except
    // at the front, so "1234567" becomes "1,234,567" when ',' is the grouping mark.
    if (group && ip.size() > 3) {
        QString g;
        int count = 0;
        for (int i = int(ip.size()) - 1; i >= 0; --i) {
            g.prepend(ip[i]);
            if (++count % 3 == 0 && i > 0)
                g.prepend(grouping);
        }
        ip = g;
    }
    QString out = ip;
    // The separator is written when digits remain after it, or when the mask requires decimals, so
    // 2 under "0.##" gives "2" with no point.
    if (!fp.isEmpty() || (point >= 0 && minDecimals > 0))
        out += decimal + fp;
    // The sign follows the rounded value, so -0.001 under "0.00" prints "0.00" and not "-0.00".
    const bool isZero = scaledAbs == 0;
    return negative && !isZero ? QLatin1Char('-') + out : out;
}

// Null and Empty give "" before the mask is looked at, and an empty mask gives the value's own
// text.
QString Format(const Variant& value, const QString& mask)
{
    if (value.isNull() || value.isEmpty())
        return QString();
    const Regional& r = Regional::current();
    if (mask.isEmpty())
        return value.toString();
    // A Date value always takes the date path. A text takes it only under a date mask, and a text
    // that does not read as a date comes back unchanged.
    if (value.type() == Variant::Date || (value.type() == Variant::String && isDateMask(mask))) {
        QDateTime dt;
        if (value.type() == Variant::Date)
            dt = value.toDateTime();
        else if (!parseDate(value.toString(), &dt))
            return value.toString();
        // These names are checked only on the date path. "Short Date" uses the regional pattern
        // through Qt, and "Long Time" is always the 24-hour HH:mm:ss.
        if (isNamed(mask, QLatin1StringView("short date")))
            return dt.toString(r.shortDatePattern());
        if (isNamed(mask, QLatin1StringView("long time")))
            return dt.toString(QStringLiteral("HH:mm:ss"));
        return formatDate(dt, mask);
    }
    double v = 0;
    // A text is read as an amount, so it carries at most four decimals into the formatting.
    if (value.type() == Variant::String) {
        Money m;
        if (!parseAmount(value.toString(), &m))
            return value.toString();
        v = m.toDouble();
    } else {
        v = value.toDouble();
    }
    // "Fixed", "Standard" and "General Number" stand for fixed patterns; for example, "General
    // Number" keeps up to ten decimals and drops trailing zeros. Any other mask goes to
    // FormatNumber as written.
    if (isNamed(mask, QLatin1StringView("fixed")))
        return FormatNumber(v, QStringLiteral("0.00"), r.decimal, r.grouping);
    if (isNamed(mask, QLatin1StringView("standard")))
        return FormatNumber(v, QStringLiteral("#,##0.00"), r.decimal, r.grouping);
    if (isNamed(mask, QLatin1StringView("general number")))
        return FormatNumber(v, QStringLiteral("0.##########"), r.decimal, r.grouping);
    return FormatNumber(v, mask, r.decimal, r.grouping);
}

// The ISO form is tried first, so a text that starts with four digits and '-' is always read year
// first, whatever the profile. Otherwise the first two numbers are day and month in the profile's
// order.
bool parseDate(const QString& textIn, QDateTime* out)
{
    *out = QDateTime();
    const QString text = textIn.trimmed();
    static const QRegularExpression local(QStringLiteral(
        "^(\\d{1,2})[/\\-.](\\d{1,2})[/\\-.](\\d{2}|\\d{4})(?:[ T]+(\\d{1,2}):(\\d{2})(?::(\\d{2})(?:\\.\\d+)?)?)?$"));
    static const QRegularExpression iso(QStringLiteral(
        "^(\\d{4})-(\\d{1,2})-(\\d{1,2})(?:[ T]+(\\d{1,2}):(\\d{2})(?::(\\d{2})(?:\\.\\d+)?)?)?$"));
    // A missing optional group captures an empty text, whose toInt is 0, so a date with no time
    // gets midnight and "hh:mm" gets zero seconds.
    int y = 0, m = 0, d = 0, hh = 0, mi = 0, ss = 0;
    auto m1 = iso.match(text);
    if (m1.hasMatch()) {
        y = m1.captured(1).toInt(); m = m1.captured(2).toInt(); d = m1.captured(3).toInt();
        hh = m1.captured(4).toInt(); mi = m1.captured(5).toInt(); ss = m1.captured(6).toInt();
    } else {
        auto m2 = local.match(text);
        if (!m2.hasMatch())
            return false;
        const int a = m2.captured(1).toInt(), b = m2.captured(2).toInt();
        if (Regional::current().dayFirst) { d = a; m = b; } else { m = a; d = b; }
        y = m2.captured(3).toInt();
        // Only a two-character year capture is widened; a four-digit "0049" stays year 49.
        if (m2.captured(3).size() == 2)
            y += y < 50 ? 2000 : 1900;
        hh = m2.captured(4).toInt(); mi = m2.captured(5).toInt(); ss = m2.captured(6).toInt();
    }
    // QDate and QTime refuse impossible parts, such as day 31 in a 30-day month or hour 24, so
    // those texts return false and out stays a null QDateTime.
    const QDate date(y, m, d);
    const QTime time(hh, mi, ss);
    if (!date.isValid() || !time.isValid())
        return false;
    *out = QDateTime(date, time);
    return true;
}

QString OperatorText(const Variant& value)
{
    switch (value.type()) {
    case Variant::Double:
    case Variant::Currency: {
        QString text = value.toString(); // "." as the decimal point, nothing else
        // Only the point is replaced. Every other type, dates included, keeps its own text.
        return text.replace(QLatin1Char('.'), Regional::current().decimal);
    }
    default:
        return value.toString();
    }
}
