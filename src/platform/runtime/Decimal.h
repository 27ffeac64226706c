#pragma once
// Exact decimal number: a 96-bit unsigned mantissa, a sign and a power-of-ten
// scale from 0 to 28, so 0.1 is exact and 28 or 29 significant digits are kept.
// Web replies and scripts carry their numbers in this type; callers convert it
// to an amount, a whole number or a double as they need.
#include "Money.h"
#include <QString>
#include <QStringView>
#include <cstdint>

class Decimal {
public:
    enum class Reading { Ok, NotANumber, Overflow };

    constexpr Decimal() = default;
    static Decimal fromInt(std::int64_t value);

    // Reads an optional sign, digits with "." as the decimal point (whatever the
    // regional profile) and an optional exponent "e"/"E" with an optional sign.
    // At least one digit is needed before the exponent; nothing else may follow.
    // Digits beyond what the type holds are rounded half to even; a magnitude
    // above 79228162514264337593543950335 is an overflow.
    static Reading parse(QStringView text, Decimal* out);

    // Plain form with "." and no trailing zeros ("12.5", "-0.25", "100000").
    QString toString() const;
    double toDouble() const;
    // Rounded half to even to four decimals; false when it leaves Money's range.
    bool toMoney(Money* out) const;
    // Rounded half to even to a whole number; false when it leaves 64 bits.
    bool toInt64(std::int64_t* out) const;

    bool isNegative() const { return m_negative && m_mantissa != 0; }
    int scale() const { return m_scale; }
    bool operator==(const Decimal& other) const; // by value: 12.50 equals 12.5

private:
    using U128 = unsigned __int128;
    static constexpr int kMaxScale = 28;
    static U128 maxMantissa() { return (U128(1) << 96) - 1; }
    // The value rounded half to even to `scale` decimals, as a mantissa at that scale.
    bool rescaled(int scale, U128* mantissa) const;

    U128 m_mantissa = 0;
    int m_scale = 0;
    bool m_negative = false;
};
