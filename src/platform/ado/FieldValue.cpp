#include "FieldValue.h"
#include "Enums.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Numbers.h"

namespace ado::detail {

namespace {

bool number(const Variant& v, double* out)
{
    if (v.type() == Variant::Date)
        return false;
    if (v.type() != Variant::String) {
        *out = v.toDouble();
        return true;
    }
    Money m;
    if (!parseAmount(v.toString(), &m)) {
        bool ok = false;
        *out = v.toString().trimmed().toDouble(&ok);
        return ok;
    }
    *out = m.toDouble();
    return true;
}

} // namespace

bool toFieldValue(const Variant& v, long type, Variant* out)
{
    if (v.isNull() || v.isEmpty()) {
        *out = Variant::null();
        return true;
    }
    double d = 0;
    switch (type) {
    case adInteger: case adSmallInt: case adTinyInt: case adUnsignedTinyInt: case adBigInt:
        if (!number(v, &d))
            return false;
        *out = (v.type() == Variant::Long || v.type() == Variant::Integer) ? v : Variant(qint64(std::llround(d)));
        return true;
    case adBoolean:
        if (v.type() == Variant::String) {
            const QString t = v.toString().trimmed();
            if (t.compare(u"true", Qt::CaseInsensitive) == 0) { *out = Variant(true); return true; }
            if (t.compare(u"false", Qt::CaseInsensitive) == 0) { *out = Variant(false); return true; }
        }
        if (!number(v, &d))
            return false;
        *out = Variant(d != 0.0);
        return true;
    case adCurrency:
        if (v.type() == Variant::Currency) { *out = v; return true; }
        if (!number(v, &d) || !Money::holds(d))
            return false;
        *out = Variant(Money::fromDouble(d));
        return true;
    case adNumeric: case adDecimal: case adDouble: case adSingle:
        if (!number(v, &d))
            return false;
        *out = Variant(d);
        return true;
    case adDBTimeStamp: case adDate: case adDBDate: case adDBTime: {
        if (v.type() == Variant::Date) { *out = v; return true; }
        QDateTime when;
        if (v.type() != Variant::String || !parseDate(v.toString().trimmed(), &when))
            return false;
        *out = Variant(when);
        return true;
    }
    default:
        *out = v.type() == Variant::Date ? Variant(v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
                                         : Variant(v.toString());
        return true;
    }
}

} // namespace ado::detail
