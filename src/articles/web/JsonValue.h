#pragma once
// A value read from JSON: empty, null, Boolean, number, text, dictionary or list.
// Empty is what a missing key, a number cut short by the end of the text or a
// misspelt null gives; it is not null. Dictionaries keep their keys exactly (case
// and every character count) in reading order; lists are numbered from 1.
// Dictionaries and lists are shared like object references: copying the value
// copies the reference.
#include "platform/runtime/Decimal.h"
#include <QHash>
#include <QString>
#include <memory>
#include <utility>
#include <variant>
#include <vector>

class JsonValue {
public:
    enum Kind { Empty, Null, Boolean, Number, Text, Dictionary, List };
    using Member = std::pair<QString, JsonValue>;

    JsonValue() = default;
    JsonValue(bool v) : m_value(v) {}
    JsonValue(const Decimal& v) : m_value(v) {}
    JsonValue(const QString& v) : m_value(v) {}
    JsonValue(const char*) = delete;
    static JsonValue null();
    static JsonValue dictionary();
    static JsonValue list();

    Kind kind() const { return Kind(m_value.index()); }
    bool isContainer() const { return kind() == Dictionary || kind() == List; }

    bool boolean() const;              // 13 when not a Boolean
    const Decimal& number() const;     // 13 when not a number
    const QString& text() const;       // 13 when not a text

    // Dictionary: the value of a key (Empty when missing); 424 on anything else.
    JsonValue member(const QString& key) const;
    bool contains(const QString& key) const;
    const std::vector<Member>& members() const; // in reading order
    // False (and nothing changes) when the key is already there.
    bool add(const QString& key, JsonValue value);

    // List: items 1 to count (9 outside); 424 on anything else.
    JsonValue item(int index) const; // a copy: safe to assign over the list itself
    void append(JsonValue value);
    // The number of members or items; 424 on anything else.
    int count() const;

private:
    struct NullTag {};
    struct Dict;
    struct Items;
    Dict& dict() const;
    Items& items() const;

    std::variant<std::monostate, NullTag, bool, Decimal, QString, std::shared_ptr<Dict>, std::shared_ptr<Items>> m_value;
};

struct JsonValue::Dict {
    std::vector<Member> members;
    QHash<QString, int> index; // built once the dictionary is large enough to need it
    int find(const QString& key) const;
};

struct JsonValue::Items {
    std::vector<JsonValue> values;
};
