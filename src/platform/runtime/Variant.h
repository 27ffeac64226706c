#pragma once
// A value of any of the types the station passes around: field values, settings,
// optional arguments. Empty (never assigned) and Null (database NULL) are distinct.
#include "Money.h"
#include <QDateTime>
#include <QString>
#include <variant>

class Variant {
public:
    // Type codes as the callers test them (3, 4, 5 numbers, 7 date, 8 text ...).
    enum Type {
        Empty = 0, Null = 1, Integer = 2, Long = 3, Single = 4, Double = 5,
        Currency = 6, Date = 7, String = 8, Boolean = 11
    };

    Variant() = default;
    Variant(bool v) : m_value(v) {}
    Variant(int v) : m_value(qint64(v)) {}
    Variant(qint64 v) : m_value(v) {}
    Variant(long v) : m_value(qint64(v)) {}
    Variant(double v) : m_value(v) {}
    Variant(Money v) : m_value(v) {}
    Variant(const QDateTime& v) : m_value(v) {}
    Variant(const QDate& v) : m_value(v.startOfDay()) {}
    Variant(const QString& v) : m_value(v) {}
    Variant(QString&& v) : m_value(std::move(v)) {} // a text just read keeps its string
    Variant(const char* v) : m_value(QString::fromUtf8(v)) {}

    static Variant null() { Variant v; v.m_value = NullTag{}; return v; }

    // Inline: a reload asks it of every value it reads, several times.
    Type type() const
    {
        switch (m_value.index()) {
        case 0: return Empty;
        case 1: return Null;
        case 2: return Boolean;
        case 3: return Long;
        case 4: return Double;
        case 5: return Currency;
        case 6: return Date;
        default: return String;
        }
    }
    bool isEmpty() const { return std::holds_alternative<std::monostate>(m_value); }
    bool isNull() const { return std::holds_alternative<NullTag>(m_value); }
    bool isNumeric() const;

    // Text of the value; Empty and Null give "". Numbers use "." and no grouping,
    // dates the regional short date (with the time when it is not midnight).
    QString toString() const;
    // Numbers as they are; texts through the amount parser; Null/Empty give 0.
    double toDouble() const;
    qint64 toLong() const; // rounds half away from zero
    Money toMoney() const;
    bool toBool() const;
    QDateTime toDateTime() const; // texts are read day-first per the regional profile

    bool operator==(const Variant& other) const;

private:
    struct NullTag { bool operator==(const NullTag&) const { return true; } };
    std::variant<std::monostate, NullTag, bool, qint64, double, Money, QDateTime, QString> m_value;
};
