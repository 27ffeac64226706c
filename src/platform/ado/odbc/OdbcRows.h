#pragma once
// Result rows read from a driver into the recordset's form.
#include "OdbcHandles.h"
#include "platform/ado/Backend.h"
#include "platform/ado/sqlite/ColumnTypes.h"
#include <optional>
#include <vector>

namespace ado::odbc {

// Servers: the ADO type follows the driver's description of the column (money and
// smallmoney by their type name), and values are read in that type.
detail::ColumnInfo serverColumn(const ColumnDescription& d);
Variant readServerValue(Statement& st, int column, long adoType);
detail::RowSet readServerRows(Statement& st);

// The SQLite stand-in: the driver hands every value over as text. The types are
// settled afterwards from the columns' declared types, as the embedded engine
// settles them, once the statement is done with (the catalogue is asked then).
struct RawRows {
    std::vector<ColumnDescription> columns;
    std::vector<std::vector<std::optional<QByteArray>>> rows;
};
RawRows readRawRows(Statement& st);

// A value as the embedded engine reads it with that reader. For computed columns
// the type the driver reports (from the first row's storage; 0 when that was NULL)
// stands for the engine's storage class.
Variant standInValue(const std::optional<QByteArray>& text, sqlite::Reader reader, SQLSMALLINT reportedType);

} // namespace ado::odbc
