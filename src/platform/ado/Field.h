#pragma once
// A column of a recordset, seen at the recordset's current record, and the
// collection of them. Field objects are light views: they stay valid while the
// recordset they came from exists, and always read its current record.
#include "platform/runtime/Variant.h"
#include <QString>
#include <memory>

namespace ado {

namespace detail { struct RecordsetState; }

class Field {
public:
    QString Name() const;
    long Type() const;         // DataTypeEnum: 3 int, 5 float, 6 money, 11 bit, 131 decimal, 135 datetime, 200 varchar ...
    long DefinedSize() const;  // declared length of text columns; the type's size for the others
    long ActualSize() const;   // length of the current value (text: characters), 0 for Null
    int Precision() const;
    int NumericScale() const;

    // The value at the current record; a database NULL is Variant::null(). Reading at
    // BOF/EOF (or on a deleted record) throws RuntimeError 3021.
    Variant Value() const;
    // Sets the value in the current record's edit buffer (starting an edit); the
    // change reaches the database on Recordset::Update. A value the column cannot
    // take (text that is no date for a date column...) throws -2147217887.
    void setValue(const Variant& value);
    Variant OriginalValue() const; // the value as read from the database

private:
    friend class Fields;
    friend class Recordset;
    Field(std::shared_ptr<detail::RecordsetState> rs, int index) : m_rs(std::move(rs)), m_index(index) {}
    std::shared_ptr<detail::RecordsetState> m_rs;
    int m_index = 0;
};

class Fields {
public:
    long Count() const;
    // By index from 0, or by name in any letter case; an unknown one throws RuntimeError 3265.
    Field Item(int index) const;
    Field Item(const QString& name) const;
    Field operator[](int index) const { return Item(index); }
    Field operator[](const QString& name) const { return Item(name); }
    bool contains(const QString& name) const;

private:
    friend class Recordset;
    explicit Fields(std::shared_ptr<detail::RecordsetState> rs) : m_rs(std::move(rs)) {}
    std::shared_ptr<detail::RecordsetState> m_rs;
};

} // namespace ado
