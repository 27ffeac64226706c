#pragma once
// One provider error and the Errors collection of a connection.
//
// A failing call on a Connection or Recordset fills its connection's Errors with
// what the database reported (the first entry is the main one) and then throws a
// RuntimeError carrying the first entry's Number and Description, as ADO raises.
// Errors that ADO itself detects (object closed, no current record, item not
// found: ErrorValueEnum) are thrown without touching the collection. Every call
// that reaches the database clears the collection first, so after a call that
// returned normally the collection is empty.
#include "platform/runtime/RuntimeError.h"
#include <QString>
#include <vector>

namespace ado {

class Error {
public:
    Error() = default;
    Error(long number, long nativeError, QString sqlState, QString description, QString source)
        : m_number(number), m_native(nativeError), m_state(std::move(sqlState))
        , m_description(std::move(description)), m_source(std::move(source)) {}

    long Number() const { return m_number; }            // HRESULT, e.g. -2147217873
    long NativeError() const { return m_native; }       // the server's number, e.g. 2627
    const QString& SQLState() const { return m_state; } // e.g. "23000"
    const QString& Description() const { return m_description; }
    const QString& Source() const { return m_source; }

private:
    long m_number = 0;
    long m_native = 0;
    QString m_state;
    QString m_description;
    QString m_source;
};

class Errors {
public:
    long Count() const { return long(m_items.size()); }
    // Index from 0; an index out of range throws RuntimeError 3265.
    const Error& Item(long index) const;
    const Error& operator[](long index) const { return Item(index); }
    void Clear() { m_items.clear(); }

    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

    // Filled by the connection; callers only read and clear.
    void assign(std::vector<Error> items) { m_items = std::move(items); }

private:
    std::vector<Error> m_items;
};

} // namespace ado
