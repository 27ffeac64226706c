/*
 * A JSON value is a variant of null, boolean, Decimal, text, or a shared dictionary or list. Wrong
 * scalar kinds throw a type error and non-containers an object-required error.
 */
#include "JsonValue.h"
#include "ErroresWeb.h"

namespace {
constexpr int kIndiceDesde = 12; // below this many keys a scan is faster than a hash
} // namespace

JsonValue JsonValue::null()
{
    JsonValue v;
    v.m_value = NullTag{};
    return v;
}

JsonValue JsonValue::dictionary()
{
    JsonValue v;
    // Held by shared pointer, so copies of this value share one dictionary and see each other's
    // additions.
    v.m_value = std::make_shared<Dict>();
    return v;
}

JsonValue JsonValue::list()
{
    JsonValue v;
    v.m_value = std::make_shared<Items>();
    return v;
}

bool JsonValue::boolean() const
{
    if (auto* b = std::get_if<bool>(&m_value))
        return *b;
    throw ErroresWeb::kJson.TipoIncorrecto();
}

const Decimal& JsonValue::number() const
{
    if (auto* d = std::get_if<Decimal>(&m_value))
        return *d;
    throw ErroresWeb::kJson.TipoIncorrecto();
}

const QString& JsonValue::text() const
{
    if (auto* s = std::get_if<QString>(&m_value))
        return *s;
    throw ErroresWeb::kJson.TipoIncorrecto();
}

JsonValue::Dict& JsonValue::dict() const
{
    if (auto* d = std::get_if<std::shared_ptr<Dict>>(&m_value))
        return **d;
    throw ErroresWeb::kJson.ObjetoRequerido();
}

JsonValue::Items& JsonValue::items() const
{
    if (auto* l = std::get_if<std::shared_ptr<Items>>(&m_value))
        return **l;
    throw ErroresWeb::kJson.ObjetoRequerido();
}

int JsonValue::Dict::find(const QString& key) const
{
    // Once built, the index answers every lookup; before that a linear scan does.
    if (!index.isEmpty())
        return index.value(key, -1);
    for (int i = 0; i < int(members.size()); ++i)
        if (members[i].first == key)
            return i;
    return -1;
}

JsonValue JsonValue::member(const QString& key) const
{
    const Dict& d = dict();
    const int i = d.find(key);
    return i < 0 ? JsonValue() : d.members[i].second;
}

bool JsonValue::contains(const QString& key) const { return dict().find(key) >= 0; }

const std::vector<JsonValue::Member>& JsonValue::members() const { return dict().members; }

bool JsonValue::add(const QString& key, JsonValue value)
{
    Dict& d = dict();
    // A repeated key is refused with false and the dictionary is left unchanged.
    if (d.find(key) >= 0)
        return false;
    if (d.members.empty())
        d.members.reserve(8); // one allocation for the usual few members, not four
    d.members.emplace_back(key, std::move(value));
    const int n = int(d.members.size());
    // At the twelfth member the index is built for all of them at once; after that each new key is
    // indexed at n-1, e.g. the thirteenth at 12.
    if (n == kIndiceDesde) {
        for (int i = 0; i < n; ++i)
            d.index.insert(d.members[i].first, i);
    } else if (n > kIndiceDesde) {
        d.index.insert(key, n - 1);
    }
    return true;
}

JsonValue JsonValue::item(int index) const
{
    const Items& l = items();
    // Positions are 1-based: item(1) is the first element, and 0 or past the end throws
    // out-of-range.
    if (index < 1 || index > int(l.values.size()))
        throw ErroresWeb::kJson.FueraDeRango();
    return l.values[index - 1];
}

void JsonValue::append(JsonValue value) { items().values.push_back(std::move(value)); }

int JsonValue::count() const
{
    // Anything but a dictionary goes to items(), so a scalar or null throws object-required.
    if (kind() == Dictionary)
        return int(dict().members.size());
    return int(items().values.size());
}
