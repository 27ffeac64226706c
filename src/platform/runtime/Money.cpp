#include "Money.h"
#include "Digitos.h"
#include "RuntimeError.h"
#include <cmath>
#include <limits>

namespace {

[[noreturn]] void overflow() { throw RuntimeError(ErrorEstandar::Desbordamiento); }

} // namespace

bool Money::holds(double value)
{
    // 2^63 scaled units: the first amount that no longer fits.
    return std::abs(value * kScale) < 9223372036854775808.0;
}

bool Money::holdsWhole(std::int64_t whole)
{
    constexpr std::int64_t limit = std::numeric_limits<std::int64_t>::max() / kScale;
    return whole >= -limit && whole <= limit;
}

Money Money::fromDouble(double value)
{
    if (std::isnan(value))
        return Money();
    if (!holds(value))
        overflow();
    return fromScaled(static_cast<std::int64_t>(std::llround(value * kScale)));
}

Money Money::fromInt(std::int64_t value)
{
    if (!holdsWhole(value))
        overflow();
    return fromScaled(value * kScale);
}

QString Money::toPlainString() const
{
    // Written into one buffer from the right: every amount of a statement takes
    // this form. Unsigned, so the most negative amount prints too.
    const std::uint64_t a = m_scaled < 0 ? 0 - std::uint64_t(m_scaled) : std::uint64_t(m_scaled);
    char16_t text[26];
    int n = 26;
    std::uint64_t frac = a % kScale;
    if (frac) {
        int decimals = 4;
        while (frac % 10 == 0) {
            frac /= 10;
            --decimals;
        }
        for (int k = 0; k < decimals; ++k) {
            text[--n] = char16_t(u'0' + frac % 10);
            frac /= 10;
        }
        text[--n] = u'.';
    }
    char16_t* p = DigitosHaciaAtras(text + n, a / kScale);
    if (m_scaled < 0)
        *--p = u'-';
    return QString(reinterpret_cast<const QChar*>(p), text + 26 - p);
}

std::optional<Money> Money::fromDoubleHalfEven(double value)
{
    const double escalado = value * kScale;
    // 2^63 is the first value beyond the scaled range.
    if (!std::isfinite(escalado) || std::fabs(escalado) >= 9.2233720368547758e18)
        return std::nullopt;
    return fromScaled(static_cast<std::int64_t>(std::nearbyint(escalado))); // the default mode: halves to even
}

std::optional<Money> Money::times(Money o) const
{
    const __int128 producto = static_cast<__int128>(m_scaled) * o.m_scaled;
    __int128 cociente = producto / kScale;
    const __int128 resto = producto % kScale; // same sign as the product
    const __int128 doble = resto < 0 ? -2 * resto : 2 * resto;
    if (doble > kScale || (doble == kScale && (cociente % 2) != 0))
        cociente += producto < 0 ? -1 : 1;
    if (cociente > INT64_MAX || cociente < INT64_MIN)
        return std::nullopt;
    return fromScaled(static_cast<std::int64_t>(cociente));
}

std::optional<Money> Money::plus(Money o) const
{
    std::int64_t suma = 0;
    if (__builtin_add_overflow(m_scaled, o.m_scaled, &suma))
        return std::nullopt;
    return fromScaled(suma);
}
