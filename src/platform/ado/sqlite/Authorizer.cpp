#include "Authorizer.h"
#include "FunctionGuard.h"
#include <QFile>
#include <QLatin1StringView>
#include <QMutex>
#include <QSet>
#include <cstring>
#include <optional>
#include <sys/stat.h>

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
// set; query_only only ever switched on; journal_mode only ever set to WAL.
bool allowedPragma(const char* pragma, const char* argument)
{
    if (named(pragma, {"schema_version"}))
        return argument == nullptr;
    // Switched on for a file marked read-only, never off.
    if (named(pragma, {"query_only"}))
        return named(argument, {"1", "on", "true", "yes"});
    // The journal every connection of the program keeps, asked again on the ODBC
    // driver's connection where the driver's own switch was answered busy.
    if (named(pragma, {"journal_mode"}))
        return named(argument, {"wal"});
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

// A write to the database file itself (not to the connection's temporary one).
bool writesFile(int action, const char* a, const char* database)
{
    switch (action) {
    case SQLITE_INSERT: case SQLITE_UPDATE: case SQLITE_DELETE:
        // The engine asks about its schema table's columns as if for a change while
        // it prepares a plain read of it; a real change of the schema comes as its
        // own action (CREATE, DROP, ALTER), and the defensive mode refuses any other.
        if (named(a, {"sqlite_master", "sqlite_schema", "sqlite_temp_master", "sqlite_temp_schema"}))
            return false;
        return !named(database, {"temp"});
    case SQLITE_CREATE_INDEX: case SQLITE_CREATE_TABLE: case SQLITE_CREATE_TRIGGER: case SQLITE_CREATE_VIEW:
    case SQLITE_DROP_INDEX: case SQLITE_DROP_TABLE: case SQLITE_DROP_TRIGGER: case SQLITE_DROP_VIEW:
        return !named(database, {"temp"});
    case SQLITE_ALTER_TABLE: // its database is the first argument
        return !named(a, {"temp"});
    default:
        return false;
    }
}

QString actionWord(int action)
{
    switch (action) {
    case SQLITE_INSERT: return QStringLiteral("INSERT");
    case SQLITE_UPDATE: return QStringLiteral("UPDATE");
    default: return QStringLiteral("DELETE");
    }
}

int authorize(void* data, int action, const char* a, const char* b, const char* database, const char* within)
{
    auto* note = static_cast<Refusal*>(data);
    if (!note->damage.isEmpty() && writesFile(action, a, database)) {
        note->error = note->damage;
        return SQLITE_DENY;
    }
    switch (action) {
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
    case SQLITE_DELETE:
        // A trigger or a view never writes the identities (a statement of the
        // engine's own, dropping or renaming a table, is no trigger).
        if (within && named(a, {"sqlite_sequence"}))
            return noteRefusal(note, 229, QStringLiteral("The %1 permission was denied on the object 'sqlite_sequence' "
                                                         "(written by the trigger '%2').")
                                              .arg(actionWord(action), quoted(within)));
        return SQLITE_OK;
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

// sqlsrv_damage_found(database): the engine found the database damaged through
// this connection (the ODBC driver's, which only the backend hears of).
void damageFoundFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    // Only the backend's own statement (kDamageCall) tells it, and no statement
    // that writes runs meanwhile: the engine does not hold a CHECK or a generated
    // column read with the schema to the function's direct-only mark, and no
    // schema another program wrote may lock the database's writes.
    sqlite3* db = sqlite3_context_db_handle(ctx);
    bool fromBackend = false;
    for (sqlite3_stmt* s = sqlite3_next_stmt(db, nullptr); s; s = sqlite3_next_stmt(db, s)) {
        if (!sqlite3_stmt_busy(s))
            continue;
        if (!sqlite3_stmt_readonly(s)) {
            fromBackend = false;
            break;
        }
        const char* text = sqlite3_sql(s);
        if (text && std::strncmp(text, kDamageCall, std::strlen(kDamageCall)) == 0)
            fromBackend = true;
    }
    if (!fromBackend) {
        sqlite3_result_error(ctx, "sqlsrv_damage_found is the program's own: only the program calls it", -1);
        return;
    }
    const auto* name = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    noteDamage(sqlite3_context_db_handle(ctx), static_cast<Refusal*>(sqlite3_user_data(ctx)), SQLITE_CORRUPT,
               QString::fromUtf8(name ? name : ""));
    sqlite3_result_null(ctx);
}

} // namespace

QString damageError(const QString& database)
{
    return QStringLiteral("[824] The database \"%1\" is damaged: the engine found a page it cannot read. "
                          "Nothing more is written to it until it has been repaired; what can still be read is read.")
        .arg(database);
}

bool isDamage(int extendedCode) { return (extendedCode & 0xff) == SQLITE_CORRUPT || (extendedCode & 0xff) == SQLITE_NOTADB; }

bool noteDamage(sqlite3* db, Refusal* note, int extendedCode, const QString& database)
{
    if (!isDamage(extendedCode) || !note->damage.isEmpty())
        return false;
    note->damage = damageError(database);
    // Setting the authorizer again makes every statement prepared so far be
    // prepared anew before it runs again: none writes past the refusal.
    sqlite3_set_authorizer(db, authorize, note);
    return true;
}

namespace {

// The file itself, however it was reached (another path, a symbolic or hard link).
struct FileKey {
    quint64 device = 0;
    quint64 inode = 0;
    bool operator==(const FileKey&) const = default;
};

size_t qHash(const FileKey& k, size_t seed = 0) { return qHashMulti(seed, k.device, k.inode); }

std::optional<FileKey> fileKey(const QString& file)
{
    struct stat st {};
    if (file.isEmpty() || ::stat(QFile::encodeName(file).constData(), &st) != 0)
        return std::nullopt;
    return FileKey{quint64(st.st_dev), quint64(st.st_ino)};
}

struct DamagedFiles {
    QMutex lock;
    QSet<FileKey> files;
};

DamagedFiles& damagedFiles()
{
    static DamagedFiles known;
    return known;
}

} // namespace

void rememberDamagedFile(const QString& file)
{
    const std::optional<FileKey> key = fileKey(file);
    if (!key)
        return;
    DamagedFiles& d = damagedFiles();
    const QMutexLocker locked(&d.lock);
    d.files.insert(*key);
}

bool damagedFileKnown(const QString& file)
{
    DamagedFiles& d = damagedFiles();
    const QMutexLocker locked(&d.lock);
    if (d.files.isEmpty())
        return false;
    const std::optional<FileKey> key = fileKey(file);
    return key && d.files.contains(*key);
}

void forgetDamagedFile(const QString& file)
{
    const std::optional<FileKey> key = fileKey(file);
    if (!key)
        return;
    DamagedFiles& d = damagedFiles();
    const QMutexLocker locked(&d.lock);
    d.files.remove(*key);
}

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
    // A double-quoted name the engine cannot find is an unknown name, never a
    // text: the engine's old fallback would read a misspelt column "X" (or [X],
    // which the translator writes so) as the text 'X', and a WHERE on it would
    // match every row.
    for (const auto& [option, value] : {std::pair{SQLITE_DBCONFIG_DEFENSIVE, 1}, std::pair{SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0},
                                        std::pair{SQLITE_DBCONFIG_ENABLE_FTS3_TOKENIZER, 0},
                                        std::pair{SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0}, std::pair{SQLITE_DBCONFIG_DQS_DML, 0},
                                        std::pair{SQLITE_DBCONFIG_DQS_DDL, 0}}) {
        int now = -1;
        if (sqlite3_db_config(db, option, value, &now) != SQLITE_OK || now != value)
            ok = 0;
    }
    // Also the C call: nothing loads a library into this connection from here on.
    if (sqlite3_enable_load_extension(db, 0) != SQLITE_OK)
        ok = 0;
    // Called by the backend alone: never from a trigger, a view or a default.
    if (sqlite3_create_function_v2(db, "sqlsrv_damage_found", 1, SQLITE_UTF8 | SQLITE_DIRECTONLY, note,
                                   guarded<damageFoundFunction>, nullptr, nullptr, nullptr) != SQLITE_OK)
        ok = 0;
    if (sqlite3_set_authorizer(db, authorize, note) != SQLITE_OK)
        ok = 0;
    return ok != 0;
}

} // namespace ado::sqlite
