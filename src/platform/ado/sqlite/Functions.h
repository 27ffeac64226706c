#pragma once
// The SQL Server functions the dialect uses, as engine functions: some under their
// own names (len, charindex, replicate, getdate, year, session_context ...), some
// under names the translator gives them (sqlsrv_convert, sqlsrv_add, sqlsrv_left
// ...), and upper, lower, replace, substring and round with the server's behaviour.
// A function that fails reports "[number] message", the server's error number
// first, which the error mapping reads back.
#include "Authorizer.h"
#include "platform/runtime/Variant.h"
#include <QHash>
#include <QString>
#include <sqlite3.h>

namespace ado::sqlite {

// What functions read of their connection's session.
struct SessionState {
    QHash<QString, Variant> context; // sp_set_session_context values, keys in lower case
    long tranCount = 0;              // @@TRANCOUNT
    Refusal refused;                 // what the connection's authorizer last refused
};

void registerFunctions(sqlite3* db, SessionState* session);

} // namespace ado::sqlite
