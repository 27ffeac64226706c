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
