#pragma once
// Fixed-point amount with four decimals: the type weights, prices and limits are
// kept in, so that 12,5 kg typed by the operator is stored as exactly 12.5.
#include <QString>
#include <compare>
#include <cstdint>
#include <optional>

class Money {
public:
    static constexpr std::int64_t kScale = 10000;
    // The whole digits an amount read from text holds, leading zeros aside (up to
    // 99 999 999 999 999,9999): what the database's DECIMAL(18,4) columns take.
    static constexpr int kWholeDigits = 14;

    constexpr Money() = default;
    static constexpr Money fromScaled(std::int64_t scaled) { Money m; m.m_scaled = scaled; return m; }
    // Whether a value is within the amount's range (about 9.2e14 either way).
    static bool holds(double value);
    static bool holdsWhole(std::int64_t whole);
    // Rounds half away from zero to four decimals; not-a-number gives 0. Both
    // throw RuntimeError 6 (Overflow) for a value beyond the range, never giving
    // a wrapped amount.
    static Money fromDouble(double value);
    static Money fromInt(std::int64_t value);
    // The amount type's own conversion of a double: four decimals, halves to the
    // even neighbour; nullopt when the value is out of the amount's range or not a
    // number (the caller keeps its previous value).
    static std::optional<Money> fromDoubleHalfEven(double value);

    constexpr std::int64_t scaled() const { return m_scaled; }
    double toDouble() const { return double(m_scaled) / kScale; }
    // Plain form with "." and no trailing zeros ("12.5", "-3", "0.0001"): the form SQL literals take.
    QString toPlainString() const;

    Money operator+(Money o) const { return fromScaled(m_scaled + o.m_scaled); }
    Money operator-(Money o) const { return fromScaled(m_scaled - o.m_scaled); }
    Money operator-() const { return fromScaled(-m_scaled); }
    // Exact product of two amounts on the scaled integers, rounded to four decimals
    // with halves to even; nullopt when it leaves the amount's range.
    std::optional<Money> times(Money o) const;
    // Sum that reports leaving the amount's range instead of wrapping.
    std::optional<Money> plus(Money o) const;
    constexpr auto operator<=>(const Money&) const = default;

private:
    std::int64_t m_scaled = 0;
};
