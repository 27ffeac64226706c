// The embedded engine's dialect functions and SQLSRV collation as a loadable SQLite
// extension. A database reached through the SQLite ODBC driver loads it (the
// driver's "LoadExt=" keyword) into the connection the driver opens, so the
// statements the translator writes find there the functions, collation and
// session they find in the embedded engine.
//
// The code registered is the embedded engine's own, which calls the SQLite library
// directly. That is sound only when the driver runs on the same SQLite library as
// this extension (the system's shared libsqlite3, as the packaged driver does); the
// entry point checks it and refuses to load otherwise.
//
// Once in, it sets the engine's limits of what a statement may do on the
// connection (Authorizer.h: no trusted schema, no extension loading) and replaces
// the driver's file functions by refusals.
#define SQLITE_CORE 1 // the routine table's layout only; calls stay direct
#include "platform/ado/sqlite/FunctionGuard.h"
#include "platform/ado/sqlite/Functions.h"
#include "platform/ado/sqlite/TextFold.h"
#include <sqlite3ext.h>

namespace {

using ado::sqlite::SessionState;

SessionState* sessionOf(sqlite3_context* ctx) { return static_cast<SessionState*>(sqlite3_user_data(ctx)); }

// sqlsrv_set_session_context(key, value): what EXEC sp_set_session_context stores
// in the embedded engine, set by the ODBC backend for SESSION_CONTEXT to read.
void setSessionContext(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const auto* key = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    if (!key)
        return sqlite3_result_null(ctx);
    Variant value = Variant::null();
    switch (sqlite3_value_type(argv[1])) {
    case SQLITE_INTEGER: value = Variant(qint64(sqlite3_value_int64(argv[1]))); break;
    case SQLITE_FLOAT: value = Variant(sqlite3_value_double(argv[1])); break;
    case SQLITE_NULL: break;
    default:
        value = Variant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(argv[1])),
                                          sqlite3_value_bytes(argv[1])));
        break;
    }
    sessionOf(ctx)->context.insert(QString::fromUtf8(key).toLower(), value);
    sqlite3_result_null(ctx);
}

// sqlsrv_set_trancount(n): the nesting level @@TRANCOUNT reports.
void setTranCount(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    sessionOf(ctx)->tranCount = long(sqlite3_value_int64(argv[0]));
    sqlite3_result_null(ctx);
}

// sqlsrv_autocommit(): 1 when no transaction is open, as the engine itself knows
// it (some failures roll a transaction back by themselves).
void autocommit(sqlite3_context* ctx, int, sqlite3_value**)
{
    sqlite3_result_int(ctx, sqlite3_get_autocommit(sqlite3_context_db_handle(ctx)));
}

// sqlsrv_refusal(): the server's error for what the authorizer last refused
// ("[number] message"), once; NULL when nothing was. The driver reports such a
// refusal in the engine's words alone.
void refusal(sqlite3_context* ctx, int, sqlite3_value**)
{
    QString& error = sessionOf(ctx)->refused.error;
    if (error.isEmpty())
        return sqlite3_result_null(ctx);
    const QByteArray text = error.toUtf8();
    error.clear();
    sqlite3_result_text(ctx, text.constData(), int(text.size()), SQLITE_TRANSIENT);
}

// What the driver's own blob_import(file) and blob_export(blob, file) become: a
// refusal. A statement, a default or a CHECK of this connection reads or writes
// no file, as in the embedded engine, which has no such functions.
void fileRefused(sqlite3_context* ctx, int, sqlite3_value**)
{
    const QByteArray text = QStringLiteral("The function %1 reads or writes files; this program's connections allow no "
                                           "function that reaches a file.")
                                .arg(QString::fromUtf8(static_cast<const char*>(sqlite3_user_data(ctx))))
                                .toUtf8();
    sqlite3_result_error(ctx, text.constData(), int(text.size()));
}

void dropSession(void* session) { delete static_cast<SessionState*>(session); }

} // namespace

extern "C" __attribute__((visibility("default"))) int
sqlite3_extension_init(sqlite3* db, char** errorMessage, const sqlite3_api_routines* api)
{
    if (!api || api->libversion_number != &sqlite3_libversion_number) {
        if (errorMessage)
            *errorMessage = sqlite3_mprintf("the SQLite ODBC driver uses another SQLite library than the dialect extension");
        return SQLITE_ERROR;
    }
    // The driver reports the engine's extended codes, which tell a duplicate key
    // from a NULL or a CHECK failure.
    sqlite3_extended_result_codes(db, 1);
    auto* session = new SessionState;
    // The session lives as long as the function that owns it: until the connection
    // closes (a failed registration drops it at once).
    if (sqlite3_create_function_v2(db, "sqlsrv_set_trancount", 1, SQLITE_UTF8 | SQLITE_DIRECTONLY, session, ado::sqlite::guarded<setTranCount>, nullptr,
                                   nullptr, dropSession) != SQLITE_OK)
        return SQLITE_ERROR;
    ado::sqlite::registerCollation(db);
    ado::sqlite::registerFunctions(db, session);
    // The backend's own helpers: from its statements only, never from a schema
    // (a trigger or default another program wrote), whatever the connection trusts.
    const int direct = SQLITE_UTF8 | SQLITE_DIRECTONLY;
    sqlite3_create_function_v2(db, "sqlsrv_set_session_context", 2, direct, session, ado::sqlite::guarded<setSessionContext>,
                               nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "sqlsrv_autocommit", 0, direct, nullptr, ado::sqlite::guarded<autocommit>, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "sqlsrv_refusal", 0, direct, session, ado::sqlite::guarded<refusal>, nullptr, nullptr, nullptr);
    // The driver's file functions, registered on every connection it opens, are
    // replaced (same names and argument counts) by refusals.
    static const char* const kImport = "blob_import";
    static const char* const kExport = "blob_export";
    if (sqlite3_create_function_v2(db, kImport, 1, direct, const_cast<char*>(kImport), fileRefused, nullptr, nullptr, nullptr) != SQLITE_OK
        || sqlite3_create_function_v2(db, kExport, 2, direct, const_cast<char*>(kExport), fileRefused, nullptr, nullptr, nullptr)
               != SQLITE_OK) {
        if (errorMessage)
            *errorMessage = sqlite3_mprintf("the driver's file functions could not be replaced");
        return SQLITE_ERROR;
    }
    // The dialect is in: from here on nothing loads a library into the connection,
    // and every statement, the driver's own included, passes the authorizer.
    if (!ado::sqlite::restrictStatements(db, &session->refused)) {
        if (errorMessage)
            *errorMessage = sqlite3_mprintf("the engine did not take the limits of what a statement may do");
        return SQLITE_ERROR;
    }
    return SQLITE_OK;
}
