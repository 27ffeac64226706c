/*
 * Holds decimal numbers as a sign, an unsigned 128-bit mantissa and a scale: value = ±mantissa /
 * 10^scale. parse reads text with an optional sign, point and exponent into that form. Digits
 * beyond maxMantissa, or fraction digits beyond kMaxScale, are rounded half to even. The
 * conversions rescale through divideRounded with the same rounding. Equality compares forms with
 * trailing fraction zeros removed, so 1.50 equals 1.5.
 */
#include "Decimal.h"
#include <algorithm>
#include <limits>
#include <utility>

namespace {

using U128 = unsigned __int128;

// Divides by 10^n, rounding half to even; `sticky` says digits below were not zero.
U128 divideRounded(U128 value, int n, bool sticky = false)
{
    // Traces: 125 by 10^1 gives 12 (tie, even); 135 gives 14 (tie, odd rounds up). 1251 by 10^2
    // gives 13, since the dropped 1 makes the 5 more than half.
    for (int i = 0; i < n; ++i) {
        const int digit = int(value % 10);
        value /= 10;
        if (i + 1 < n) {
            sticky = sticky || digit != 0;
            continue;
        }
        if (digit > 5 || (digit == 5 && (sticky || (value & 1))))
            ++value;
    }
    return value;
}

} // namespace

Decimal Decimal::fromInt(std::int64_t value)
{
    Decimal d;
    d.m_negative = value < 0;
    // Negating value + 1 avoids overflow on the smallest int64, whose magnitude 2^63 still fits
    // the mantissa.
    d.m_mantissa = value < 0 ? U128(-(value + 1)) + 1 : U128(value);
    return d;
}

Decimal::Reading Decimal::parse(QStringView text, Decimal* out)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';

    // Significant digits (leading zeros dropped) and the power of ten they stand at.
    U128 mantissa = 0;
    int kept = 0;            // digits in the mantissa
    std::int64_t exponent = 0;
    int roundDigit = -1;     // first digit that did not fit
    bool sticky = false;     // any non-zero digit after it
    bool anyDigit = false, point = false;
    for (; i < n; ++i) {
        const QChar c = text[i];
        if (c == u'.' && !point) {
            point = true;
            continue;
        }
        if (c < u'0' || c > u'9')
            break;
        anyDigit = true;
        const int d = c.unicode() - u'0';
        // Leading zeros add nothing to the mantissa, but after the point each still lowers the
        // exponent: "0.005" gives mantissa 5, exponent -3.
        if (kept == 0 && d == 0) {
            if (point)
                --exponent;
            continue;
        }
        // The test checks mantissa * 10 + d <= maxMantissa without overflowing. Once one digit has
        // been dropped, every later digit is dropped too.
        if (roundDigit < 0 && mantissa <= (maxMantissa() - d) / 10) {
            mantissa = mantissa * 10 + d;
            ++kept;
            if (point)
                --exponent;
        } else {
            // The first dropped digit decides rounding and later ones only feed sticky. Dropped
            // digits before the point raise the exponent so the magnitude holds.
            if (roundDigit < 0)
                roundDigit = d;
            else
                sticky = sticky || d != 0;
            if (!point)
                ++exponent;
        }
    }
    if (!anyDigit)
        return Reading::NotANumber;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        bool expNegative = false;
        if (i < n && (text[i] == u'+' || text[i] == u'-'))
            expNegative = text[i++] == u'-';
        // "1e" and "1e-" with nothing after are refused.
        if (i >= n)
            return Reading::NotANumber;
        std::int64_t e = 0;
        for (; i < n && text[i] >= u'0' && text[i] <= u'9'; ++i)
            e = std::min<std::int64_t>(e * 10 + (text[i].unicode() - u'0'), 100000);
        exponent += expNegative ? -e : e;
    }
    if (i != n)
        return Reading::NotANumber;

    // The same half-to-even rule as divideRounded, applied to the first digit that did not fit.
    if (roundDigit > 5 || (roundDigit == 5 && (sticky || (mantissa & 1)))) {
        ++mantissa;
        if (mantissa > maxMantissa()) { // all nines rounded up: one digit more
            mantissa = divideRounded(mantissa, 1);
            ++exponent;
        }
    }
    Decimal d;
    d.m_negative = negative;
    if (mantissa == 0) {
        // Zero keeps the scale its digits gave, bounded to 0..kMaxScale: "0.00" has scale 2.
        d.m_scale = int(std::clamp<std::int64_t>(-exponent, 0, kMaxScale));
        *out = d;
        return Reading::Ok;
    }
    // Scale is never negative, so a positive exponent is multiplied in: "12e3" becomes 12000 at
    // scale 0.
    for (; exponent > 0; --exponent) {
        if (mantissa > maxMantissa() / 10)
            return Reading::Overflow;
        mantissa *= 10;
    }
    if (exponent < -kMaxScale) {
        const std::int64_t drop = -kMaxScale - exponent;
        // More than 40 digits exceeds anything a 128-bit mantissa can hold, so it rounds to zero.
        // Otherwise the digits dropped during reading count toward sticky.
        mantissa = drop > 40 ? 0 : divideRounded(mantissa, int(drop), roundDigit > 0 || sticky);
        exponent = -kMaxScale;
    }
    d.m_mantissa = mantissa;
    d.m_scale = int(-exponent);
    *out = d;
    return Reading::Ok;
}

QString Decimal::toString() const
{
    QString digits;
    U128 v = m_mantissa;
    do {
        digits.prepend(QChar(u'0' + int(v % 10)));
        v /= 10;
    } while (v);
    if (m_scale > 0) {
        // Pads so at least one digit precedes the point: mantissa 5 at scale 3 gives "0005" and
        // then "0.005".
        if (digits.size() <= m_scale)
            digits = QString(m_scale - digits.size() + 1, u'0') + digits;
        digits.insert(digits.size() - m_scale, u'.');
        // Trailing zeros and a bare point go: mantissa 1500 at scale 2 prints as "15".
        while (digits.endsWith(u'0'))
            digits.chop(1);
        if (digits.endsWith(u'.'))
            digits.chop(1);
    }
    return isNegative() ? u'-' + digits : digits;
}

// Converts through the decimal text, not from the mantissa directly.
double Decimal::toDouble() const { return toString().toDouble(); }

bool Decimal::rescaled(int scale, U128* mantissa) const
{
    U128 v = m_mantissa;
    // Extra fraction digits are rounded half to even; missing ones are filled by multiplying by
    // 10.
    if (m_scale > scale)
        v = divideRounded(v, m_scale - scale);
    for (int s = m_scale; s < scale; ++s)
        v *= 10; // at most 10^28 times 2^96: fits 128 bits
    *mantissa = v;
    return true;
}

bool Decimal::toMoney(Money* out) const
{
    U128 v;
    // Money is scaled by 10^4: 1.23456 becomes 12346.
    rescaled(4, &v);
    if (v > U128(std::numeric_limits<std::int64_t>::max()))
        return false;
    *out = Money::fromScaled(isNegative() ? -std::int64_t(v) : std::int64_t(v));
    return true;
}

bool Decimal::toInt64(std::int64_t* out) const
{
    U128 v;
    // Rounds half to even to a whole number: 2.5 gives 2, 3.5 gives 4.
    rescaled(0, &v);
    if (v > U128(std::numeric_limits<std::int64_t>::max()))
        return false;
    *out = isNegative() ? -std::int64_t(v) : std::int64_t(v);
    return true;
}

bool Decimal::operator==(const Decimal& other) const
{
    // Trailing zeros of the fraction dropped, equal values have equal forms.
    auto normal = [](const Decimal& d) {
        U128 v = d.m_mantissa;
        int s = d.m_scale;
        while (s > 0 && v % 10 == 0) {
            v /= 10;
            --s;
        }
        // Zero is given scale 0 so that 0.00 and 0 compare equal.
        return std::pair<U128, int>(v, v == 0 ? 0 : s);
    };
    return isNegative() == other.isNegative() && normal(*this) == normal(other);
}
