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
