// The value parsers and conversions: numbers, amounts and dates read from text as
// the operator types them, the engine's date texts, Format with a mask, and
// Variant conversions of texts and of any real (all 8-byte patterns). The first
// byte chooses the reading; the rest is the text or the real's bytes.
#include "platform/ado/sqlite/DateText.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/runtime/Variant.h"
#include <cstdint>
#include <cstring>

namespace {

void convert(const Variant& v)
{
    (void)v.toString();
    (void)v.toDouble();
    (void)v.toLong();
    (void)v.toBool();
    (void)v.toDateTime();
    (void)v.isNumeric();
    try {
        (void)v.toMoney().toPlainString();
    } catch (const RuntimeError&) { // an amount beyond the range: Overflow
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::uint8_t* rest = data + 1;
    const std::size_t n = size - 1;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(rest), qsizetype(n));
    switch (data[0] % 6) {
    case 0: {
        (void)Val(text);
        Money m;
        if (parseAmount(text, &m))
            (void)m.toPlainString();
        qint64 whole;
        (void)parseWholeNumber(text, &whole);
        break;
    }
    case 1: {
        QDateTime d;
        (void)parseDate(text, &d);
        (void)ado::sqlite::parseAnyDate(text, &d);
        (void)ado::sqlite::parseDayFirst(text, &d, true);
        (void)ado::sqlite::isStoredDateTime(text);
        break;
    }
    case 2:
        convert(Variant(text));
        break;
    case 3: { // a mask and a value: "mask\nvalue"
        const qsizetype cut = text.indexOf(u'\n');
        const QString mask = cut < 0 ? text : text.left(cut);
        const QString value = cut < 0 ? QString() : text.mid(cut + 1);
        (void)Format(Variant(value), mask);
        (void)Format(Variant(Val(value)), mask);
        break;
    }
    default: { // a real, as another program may have stored it
        double d = 0;
        std::memcpy(&d, rest, std::min(n, sizeof d));
        convert(Variant(d));
        try {
            (void)Money::fromDouble(d).toPlainString();
        } catch (const RuntimeError&) {
        }
        if (n >= sizeof(qint64)) {
            qint64 i;
            std::memcpy(&i, rest, sizeof i);
            convert(Variant(i));
            try {
                (void)Money::fromInt(i).toPlainString();
            } catch (const RuntimeError&) {
            }
        }
        break;
    }
    }
    return 0;
}
