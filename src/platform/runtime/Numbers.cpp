/*
 * Reads numbers from text and writes them back; each reader has its own rules for which texts it
 * accepts. Val reads a leading number and ignores what follows, and parseAmount reads an amount
 * with either separator into Money. parseWholeNumber and its range helpers read whole numbers, and
 * parseRegionalNumber reads a whole text under the regional separators, which CInt and CLng use
 * before rounding to their ranges. Failing readers give false or nullopt, the conversions throw
 * RuntimeError, and Val and TextToMoney give zero.
 */
#include "Numbers.h"
#include "Digitos.h"
#include "Regional.h"
#include "RuntimeError.h"
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

double Val(const QString& text)
{
    // Every blank, tab and line break is removed first, wherever it stands, so "1 2 3" reads as
    // 123.
    QString compact;
    compact.reserve(text.size());
    for (QChar c : text)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            compact += c;

    int i = 0;
    const int n = int(compact.size());
    QString num;
    if (i < n && (compact[i] == QLatin1Char('-') || compact[i] == QLatin1Char('+')))
        num += compact[i++];
    bool digits = false, point = false;
    // Only ASCII digits and the first '.' are taken; a second point or any other character ends
    // the number, so "1.2.3" reads 1.2.
    while (i < n) {
        const QChar c = compact[i];
        if (c.isDigit() && c.unicode() < 128) { num += c; digits = true; ++i; }
        else if (c == QLatin1Char('.') && !point) { num += c; point = true; ++i; }
        else break;
    }
    // A text with no digit, such as "-" or ".", gives 0.
    if (!digits)
        return 0.0;
    // Exponent only when it is complete ("1e5"; "1e" stops before the e).
    if (i < n && (compact[i] == QLatin1Char('e') || compact[i] == QLatin1Char('E')
                  || compact[i] == QLatin1Char('d') || compact[i] == QLatin1Char('D'))) {
        // 'd' and 'D' also mark an exponent and are written as 'e', so "1d3" gives 1000.
        int j = i + 1;
        QString exp = QStringLiteral("e");
        if (j < n && (compact[j] == QLatin1Char('-') || compact[j] == QLatin1Char('+')))
            exp += compact[j++];
        int start = j;
        while (j < n && compact[j].isDigit() && compact[j].unicode() < 128)
            exp += compact[j++];
        // An exponent with no digits is dropped, so "5e+" reads 5.
        if (j > start)
            num += exp;
    }
    bool ok = false;
    const double v = num.toDouble(&ok);
    // A text beyond double's range, such as "1e999", gives 0.
    return ok && std::isfinite(v) ? v : 0.0;
}

// Read in place, without building the parts as texts: every weight and amount
// of a confirmation passes through here, some more than once.
bool parseAmount(const QString& text, Money* out)
{
    *out = Money();
    // Blanks may follow the sign, so "- 12,5" reads -12.5.
    QStringView s = QStringView(text).trimmed();
    if (s.isEmpty())
        return false;
    bool negative = false;
    if (s.front() == QLatin1Char('-') || s.front() == QLatin1Char('+')) {
        negative = s.front() == QLatin1Char('-');
        s = s.mid(1).trimmed();
    }
    qsizetype lastComma = -1, lastPoint = -1, commas = 0, points = 0;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        if (c >= u'0' && c <= u'9')
            continue;
        if (c == u',') {
            lastComma = i;
            ++commas;
        } else if (c == u'.') {
            lastPoint = i;
            ++points;
        } else {
            return false;
        }
    }
    qsizetype decimalAt = -1;
    // The decimal mark is chosen by shape. With both kinds present it is the later one; with one
    // kind, a single mark is the decimal and repeated marks are grouping. So "1.234,5" has its
    // decimal at the comma, "1,234,567" has none, and "1,234" reads 1.234.
    if (lastComma >= 0 && lastPoint >= 0)
        decimalAt = std::max(lastComma, lastPoint);
    else if (lastComma >= 0)
        decimalAt = commas == 1 ? lastComma : -1;
    else if (lastPoint >= 0)
        decimalAt = points == 1 ? lastPoint : -1;
    // The whole part's digits (leading zeros make no number larger: they are not
    // counted), and the fraction's first five.
    qint64 whole = 0;
    int intDigits = 0, fracDigits = 0;
    bool leadingZeros = false;
    qint64 frac = 0;
    int fifth = 0;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        if (i == decimalAt)
            continue;
        // Grouping marks are skipped wherever they stand: "1,2,3" reads 123.
        if (c == u',' || c == u'.') {
            if (decimalAt >= 0 && i > decimalAt)
                return false; // a separator after the decimal point
            continue;         // grouping
        }
        const int d = c - u'0';
        if (decimalAt >= 0 && i > decimalAt) {
            if (fracDigits < 4)
                frac = frac * 10 + d;
            else if (fracDigits == 4)
                fifth = d;
            ++fracDigits;
        } else if (d == 0 && intDigits == 0) {
            // Leading zeros only show that a number was given, so "0" and "000,5" are accepted;
            // they never count toward the whole-digit limit.
            leadingZeros = true;
        } else {
            // Beyond the amount's digits the text is refused below; stop growing the number.
            if (intDigits < Money::kWholeDigits)
                whole = whole * 10 + d;
            ++intDigits;
        }
    }
    // A text of separators alone, such as "," or ".", is refused.
    if (intDigits == 0 && fracDigits == 0 && !leadingZeros)
        return false;
    // Fifteen or more significant whole digits refuse the text; fourteen nines with four decimals
    // still fit in int64 after scaling.
    if (intDigits > Money::kWholeDigits)
        return false; // beyond what a four-decimal amount can hold
    // Round the fraction to four decimals, half away from zero.
    for (int k = fracDigits; k < 4; ++k)
        frac *= 10;
    // Only the fifth decimal decides the rounding, and later ones are ignored. "0.99995" makes
    // frac 10000, which the sum below carries into the whole part as 1.0000; the sign is applied
    // afterwards, so halves go away from zero.
    if (fifth >= 5)
        ++frac;
    const qint64 scaled = whole * Money::kScale + frac;
    *out = Money::fromScaled(negative ? -scaled : scaled);
    return true;
}

QString WholeText(qint64 value)
{
    // Twenty slots hold the 19 digits of the largest magnitude plus a sign.
    char16_t text[20];
    char16_t* const fin = text + 20;
    // Unsigned, so the most negative number prints too.
    char16_t* p = DigitosHaciaAtras(fin, value < 0 ? 0 - std::uint64_t(value) : std::uint64_t(value));
    if (value < 0)
        *--p = u'-';
    return QString(reinterpret_cast<const QChar*>(p), fin - p);
}

// Any text that parseAmount refuses gives zero, because parseAmount resets out before reading.
Money TextToMoney(const QString& text)
{
    Money m;
    parseAmount(text, &m);
    return m;
}

bool parseWholeNumber(const QString& text, qint64* out)
{
    *out = 0;
    const QStringView s = QStringView(text).trimmed();
    // The 19-character limit is checked before reading, so 19 digits stay below 2^64 in the
    // unsigned accumulator. A sign counts toward the 19, so a signed text holds at most 18 digits.
    if (s.isEmpty() || s.size() > 19)
        return false;
    qsizetype i = 0;
    if (s[0] == QLatin1Char('-') || s[0] == QLatin1Char('+'))
        i = 1;
    // A lone sign is refused.
    if (i >= s.size())
        return false;
    // At most 19 digits: they fit the unsigned accumulator; the signed range is
    // checked once at the end.
    std::uint64_t v = 0;
    for (qsizetype j = i; j < s.size(); ++j) {
        const char16_t c = s[j].unicode();
        if (c < u'0' || c > u'9')
            return false;
        v = v * 10 + (c - u'0');
    }
    const bool negative = s[0] == QLatin1Char('-');
    if (v > std::uint64_t(std::numeric_limits<qint64>::max()) + (negative ? 1 : 0))
        return false;
    *out = negative ? qint64(0 - v) : qint64(v);
    return true;
}

// Refuses a text that is not a whole number, and any number outside [minimo, maximo]; both ends
// are included.
std::optional<qint64> EnteroEnRango(const QString& text, qint64 minimo, qint64 maximo)
{
    qint64 n = 0;
    if (!parseWholeNumber(text, &n) || n < minimo || n > maximo)
        return std::nullopt;
    return n;
}

// Message for a field that EnteroEnRango refuses; for "Edad", 1 and 99 it reads "Edad: debe ser un
// numero entero entre 1 y 99".
QString EnteroFueraDeRango(const QString& campo, qint64 minimo, qint64 maximo)
{
    return campo + QStringLiteral(": debe ser un numero entero entre ") + QString::number(minimo) + QStringLiteral(" y ")
           + QString::number(maximo);
}

qint64 EnteroDeAjuste(const QString& text, qint64 porDefecto, qint64 minimo, qint64 maximo)
{
    // Reads leniently through Val, so trailing text is ignored: "12abc" gives 12, and "2.5" gives
    // 2 (halves to even).
    const double n = std::nearbyint(Val(text)); // the default rounding mode: halves to even
    // Zero, including any text Val cannot read, gives the default, and so does anything below
    // minimo; anything at or above maximo becomes maximo.
    if (n == 0 || !std::isfinite(n) || n < double(minimo))
        return porDefecto;
    if (n >= double(maximo)) // compared as doubles: a conversion only within range
        return maximo;
    return qint64(n);
}

namespace {

[[noreturn]] void typeMismatch()
{
    throw RuntimeError(ErrorEstandar::TiposNoCoinciden);
}

// Nearest whole number, halves to the even neighbour, inside [low, high].
double roundedWithin(double value, double low, double high)
{
    const double r = std::nearbyint(value); // the default rounding mode is to nearest-even
    // CInt(32767.5) rounds to 32768 and throws overflow, while CInt(32766.5) rounds to 32766.
    if (!std::isfinite(r) || r < low || r > high)
        throw RuntimeError(ErrorEstandar::Desbordamiento);
    return r;
}

double regionalOrMismatch(const QString& text)
{
    double v = 0;
    if (!parseRegionalNumber(text, &v))
        typeMismatch();
    return v;
}

} // namespace

// The whole text must be one number in the regional form. It may hold a sign, ASCII digits, the
// regional decimal once, grouping marks anywhere before the decimal, and an optional exponent with
// digits; anything left over refuses it. With ',' as the decimal and '.' as grouping, "1.234,5"
// reads 1234.5.
bool parseRegionalNumber(const QString& text, double* out)
{
    *out = 0;
    const Regional& r = Regional::current();
    const QString s = text.trimmed();
    QString plain;
    int i = 0;
    const int n = int(s.size());
    if (i < n && (s[i] == QLatin1Char('-') || s[i] == QLatin1Char('+')))
        plain += s[i++];
    bool digits = false, point = false;
    for (; i < n; ++i) {
        const QChar c = s[i];
        if (c.isDigit() && c.unicode() < 128) {
            plain += c;
            digits = true;
        } else if (c == r.decimal && !point) {
            plain += QLatin1Char('.');
            point = true;
        } else if (c == r.grouping && !point) {
            continue;
        } else {
            break;
        }
    }
    if (!digits)
        return false;
    if (i < n && (s[i] == QLatin1Char('e') || s[i] == QLatin1Char('E'))) {
        plain += QLatin1Char('e');
        ++i;
        if (i < n && (s[i] == QLatin1Char('-') || s[i] == QLatin1Char('+')))
            plain += s[i++];
        const int start = i;
        for (; i < n && s[i].isDigit() && s[i].unicode() < 128; ++i)
            plain += s[i];
        // An exponent mark with no digits refuses the whole text, while Val would drop it.
        if (i == start)
            return false;
    }
    if (i != n)
        return false;
    bool ok = false;
    const double v = plain.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    *out = v;
    return true;
}

// The text forms throw type mismatch (13) for text that is not a regional number, and every form
// throws overflow (6) when the rounded value leaves the 16- or 32-bit range.
qint16 CInt(double value) { return qint16(roundedWithin(value, -32768.0, 32767.0)); }
qint16 CInt(const QString& text) { return CInt(regionalOrMismatch(text)); }
qint32 CLng(double value) { return qint32(roundedWithin(value, -2147483648.0, 2147483647.0)); }
qint32 CLng(const QString& text) { return CLng(regionalOrMismatch(text)); }

QString NumberText(double value)
{
    // Whole values below 1e15 print with no decimal part or exponent, so 5.0 gives "5". Other
    // values take 15 significant digits: 0.1 gives "0.1" and 1e20 gives "1e+20".
    if (value == std::trunc(value) && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    return QString::number(value, 'g', 15);
}
