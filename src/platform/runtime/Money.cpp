#include "Money.h"
#include <cmath>

Money Money::fromDouble(double value)
{
    if (!std::isfinite(value))
        return Money();
    return fromScaled(static_cast<std::int64_t>(std::llround(value * kScale)));
}

QString Money::toPlainString() const
{
    const std::int64_t a = m_scaled < 0 ? -m_scaled : m_scaled;
    QString s = QString::number(a / kScale);
    std::int64_t frac = a % kScale;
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
