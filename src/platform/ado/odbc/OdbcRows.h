#pragma once
// Result rows read from a driver into the recordset's form.
#include "OdbcHandles.h"
#include "platform/ado/Backend.h"
#include "platform/ado/sqlite/ColumnTypes.h"
#include <functional>
#include <optional>
#include <vector>

namespace ado::odbc {

// Servers: the ADO type follows the driver's description of the column (money and
// smallmoney by their type name), and values are read in that type.
detail::ColumnInfo serverColumn(const ColumnDescription& d);
Variant readServerValue(Statement& st, int column, long adoType);
// `stops`, asked after each row, ends the rows there when it says so (the
// program's cut, ReadCut.h); `cut` then tells it.
detail::RowSet readServerRows(Statement& st, const std::function<bool()>& stops = {}, bool* cut = nullptr);

// The SQLite stand-in: the driver hands every value over as text. The types are
// settled afterwards from the columns' declared types, as the embedded engine
// settles them, once the statement is done with (the catalogue is asked then).
struct RawRows {
    std::vector<ColumnDescription> columns;
    std::vector<std::vector<std::optional<QByteArray>>> rows;
};
RawRows readRawRows(Statement& st, const std::function<bool()>& stops = {}, bool* cut = nullptr);
// The same into `raw`, which keeps the rows read so far when a fetch fails.
void readRawRows(Statement& st, RawRows& raw, const std::function<bool()>& stops, bool* cut);

// The SQLite driver describes a statement's columns when it prepares it, from
// what its connection knew of the schema then. Should another connection have
// changed the table since, the engine prepares the statement anew as it runs it,
// and its rows come in the new shape under the old description ("SELECT *" after
// a column was dropped elsewhere shows the next column's values under the dropped
// one's name). A SchemaWatch tells when that may have happened: it reads the
// schema's version (in a statement that also makes the connection read the schema
// anew) after each statement that gave rows, and a version other than the one
// read before means the statement may have been described from an old schema: it
// is run again, now described from the schema as it is.
class SchemaWatch {
public:
    explicit SchemaWatch(Link& link) : m_link(link) {}
    // Before a statement that may give rows: the connection knows the schema as it is.
    void before();
    // After it: whether the schema moved meanwhile, so its rows may be described
    // from an old one.
    bool moved();
    // The connection changed the schema itself, or is new: read it before the next one.
    void forget() { m_known = -1; }
    // The schema version last read (-1: none since forget).
    qint64 known() const { return m_known; }

private:
    qint64 version();
    Link& m_link;
    qint64 m_known = -1;
};

// A value as the embedded engine reads it with that reader. For computed columns
// the type the driver reports (from the first row's storage; 0 when that was NULL)
// stands for the engine's storage class.
Variant standInValue(const std::optional<QByteArray>& text, sqlite::Reader reader, SQLSMALLINT reportedType);

} // namespace ado::odbc
