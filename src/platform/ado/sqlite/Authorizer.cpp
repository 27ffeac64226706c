#include "Authorizer.h"
#include <QLatin1StringView>
#include <cstring>

namespace ado::sqlite {

namespace {

bool named(const char* name, std::initializer_list<const char*> names)
{
    if (!name)
        return false;
    for (const char* n : names)
        if (sqlite3_stricmp(name, n) == 0)
            return true;
    return false;
}

// The pragmas the program and the ODBC driver read the schema through, and the
// check the engine runs itself when ALTER TABLE adds a column with a CHECK: none
// shows the file system or changes anything. schema_version is read only, never
// set.
bool allowedPragma(const char* pragma, const char* argument)
{
    if (named(pragma, {"schema_version"}))
        return argument == nullptr;
    return named(pragma, {"table_info", "table_xinfo", "table_list", "index_list", "index_info", "index_xinfo",
                          "foreign_key_list", "quick_check"});
}

QString quoted(const char* name) { return QString::fromUtf8(name ? name : ""); }

int noteRefusal(Refusal* note, long number, const QString& message)
{
    note->error = QStringLiteral("[%1] %2").arg(number).arg(message);
    return SQLITE_DENY;
}

int syntaxNear(Refusal* note, const QString& word)
{
    return noteRefusal(note, 102, QStringLiteral("Incorrect syntax near '%1'.").arg(word));
}

int authorize(void* data, int action, const char* a, const char* b, const char*, const char*)
{
    auto* note = static_cast<Refusal*>(data);
    switch (action) {
    case SQLITE_FUNCTION:
        if (b && refusedFunction(QString::fromUtf8(b)))
            return noteRefusal(note, 195, QStringLiteral("'%1' is not a recognized built-in function name.").arg(quoted(b)));
        return SQLITE_OK;
    case SQLITE_PRAGMA:
        // Reached through a pragma_NAME table (a PRAGMA statement never gets past
        // the translator).
        if (allowedPragma(a, b))
            return SQLITE_OK;
        return noteRefusal(note, 208, QStringLiteral("Invalid object name 'pragma_%1'.").arg(quoted(a)));
    case SQLITE_READ:
        if (named(a, {"dbstat", "sqlite_stmt", "sqlite_dbpage"}))
            return noteRefusal(note, 208, QStringLiteral("Invalid object name '%1'.").arg(quoted(a)));
        return SQLITE_OK;
    case SQLITE_ATTACH: // also VACUUM, which attaches the file it writes
        return syntaxNear(note, a && *a ? QStringLiteral("ATTACH") : QStringLiteral("VACUUM"));
    case SQLITE_DETACH:
        return syntaxNear(note, QStringLiteral("DETACH"));
    case SQLITE_SAVEPOINT:
        // The guard on date columns reads the schema anew through its own (DateGuard.h).
        if (named(b, {"sqlsrv_guard", "sqlsrv_guard_reload"}))
            return SQLITE_OK;
        return syntaxNear(note, named(a, {"BEGIN"}) ? QStringLiteral("SAVEPOINT") : quoted(a));
    case SQLITE_ANALYZE:
        return syntaxNear(note, QStringLiteral("ANALYZE"));
    case SQLITE_CREATE_VTABLE:
        return noteRefusal(note, 343, QStringLiteral("Unknown object type 'VIRTUAL' used in a CREATE, DROP, or ALTER statement."));
    default:
        return SQLITE_OK;
    }
}

} // namespace

bool toldAsRefusal(QStringView engineMessage)
{
    return engineMessage.contains(QLatin1StringView("not authorized"))
        || (engineMessage.contains(QLatin1StringView("access to ")) && engineMessage.contains(QLatin1StringView(" is prohibited")));
}

bool refusedFunction(QStringView name)
{
    static const char* const names[] = {"load_extension", "fts3_tokenizer", "readfile", "writefile", "edit",
                                        "blob_import", "blob_export"};
    for (const char* n : names)
        if (name.compare(QLatin1StringView(n), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool restrictStatements(sqlite3* db, Refusal* note)
{
    int ok = 1;
    for (const auto& [option, value] : {std::pair{SQLITE_DBCONFIG_DEFENSIVE, 1}, std::pair{SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0},
                                        std::pair{SQLITE_DBCONFIG_ENABLE_FTS3_TOKENIZER, 0},
                                        std::pair{SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0}}) {
        int now = -1;
        if (sqlite3_db_config(db, option, value, &now) != SQLITE_OK || now != value)
            ok = 0;
    }
    // Also the C call: nothing loads a library into this connection from here on.
    if (sqlite3_enable_load_extension(db, 0) != SQLITE_OK)
        ok = 0;
    if (sqlite3_set_authorizer(db, authorize, note) != SQLITE_OK)
        ok = 0;
    return ok != 0;
}

} // namespace ado::sqlite
