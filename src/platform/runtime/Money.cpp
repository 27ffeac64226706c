#include "Money.h"
#include "RuntimeError.h"
#include <cmath>
#include <limits>

namespace {

[[noreturn]] void overflow() { throw RuntimeError(6, QStringLiteral("Overflow")); }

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
    // Unsigned, so the most negative amount prints too.
    const std::uint64_t a = m_scaled < 0 ? 0 - std::uint64_t(m_scaled) : std::uint64_t(m_scaled);
    QString s = QString::number(a / kScale);
    std::uint64_t frac = a % kScale;
    if (frac) {
        QString f = QString::number(frac).rightJustified(4, QLatin1Char('0'));
        while (f.endsWith(QLatin1Char('0')))
            f.chop(1);
        s += QLatin1Char('.') + f;
    }
    return m_scaled < 0 ? QLatin1Char('-') + s : s;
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
