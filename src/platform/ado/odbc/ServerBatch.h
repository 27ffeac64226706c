#pragma once
// Batches sent to SQL Server as written, and the one thing the backend arranges
// around them: SQL Server answers SCOPE_IDENTITY() only inside the batch of the
// insert, while the station asks for it in a batch of its own right after the
// insert ("SELECT SCOPE_IDENTITY()"). So every batch that inserts gets the
// question appended, the answer is kept for the connection, and the next batch
// that is only that question is answered from it.
#include "platform/ado/Backend.h"
#include <QString>

namespace ado::odbc {

// The name the appended question's column is read back under.
inline constexpr char kIdentityColumn[] = "station_scope_identity";

bool insertsRows(const QString& batch); // an INSERT outside literals and comments
QString withIdentityQuestion(const QString& batch);

// "SELECT SCOPE_IDENTITY()", with an optional column name and ";": true, and the
// column name the answer carries ("" without one).
bool asksScopeIdentity(const QString& batch, QString* columnName);

struct IdentityMemo {
    bool known = false;
    Variant value = Variant::null(); // Null when the insert made no identity
};

// The remembered answer as the server types it (numeric(38,0)).
detail::RowSet identityAnswer(const IdentityMemo& memo, const QString& columnName);

// The one table a simple query reads ("SELECT ... FROM name [alias] [WITH (NOLOCK)]
// [WHERE|ORDER BY|GROUP BY ...]"), without its owner; "" for joins, several tables
// or anything else. Drivers that do not tell a column's table (FreeTDS) leave the
// recordset no other way to know where its changes go.
QString singleTableOf(const QString& query);

} // namespace ado::odbc
