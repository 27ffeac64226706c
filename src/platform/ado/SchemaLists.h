#pragma once
// The columns of ADO's schema lists (Connection::OpenSchema), the same whichever
// backend fills their rows.
#include "Backend.h"
#include <vector>

namespace ado::detail {

std::vector<ColumnInfo> tableListColumns();  // adSchemaTables
std::vector<ColumnInfo> columnListColumns(); // adSchemaColumns
std::vector<ColumnInfo> keyListColumns();    // adSchemaPrimaryKeys

} // namespace ado::detail
