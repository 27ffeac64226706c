#pragma once
// What a statement may do on a connection of the program, checked by the engine
// itself while it prepares the statement (its authorizer, called for every
// function, pragma, attached file and virtual table the statement uses, after
// parsing, so no way of writing a name escapes it), whatever the statement's text
// and whoever wrote it: a dialect batch, a report template's query, a maintenance
// script, the ODBC driver's own catalogue queries.
//
// Refused: what the engine (or the SQLite ODBC driver standing in for the server)
// has and the server lacks, where it reaches files, loads code, hands out memory
// addresses or shows the file system: the functions that load extensions, read or
// write files or register tokenizers; attaching a file (also VACUUM, which
// attaches its target); savepoints (but the guard on date columns' own) and
// ANALYZE; creating a virtual table;
// the dbstat and sqlite_stmt tables; every pragma but the schema reads the
// program and the driver make (table_info, table_list, index_list ...; query_only,
// switched on for a file marked read-only; and journal_mode set to WAL, the
// journal every connection keeps). The
// connection also runs in the engine's defensive mode (no writing to its schema
// table or pages directly) with extension loading and the two-argument tokenizer
// function switched off, and reads a double-quoted word as a name alone (an
// unknown one fails the statement; it never stands for a text). (REINDEX passes: the engine asks the same of every
// CREATE INDEX; the translator refuses the statement.)
//
// A refusal fails the statement; the engine says only "not authorized", so the
// server's error for what was refused is kept in the connection's note, "[number]
// message" as the dialect's functions report theirs (ErrorMap.h reads that form).
#include <QString>
#include <sqlite3.h>

namespace ado::sqlite {

// The server's error for the last thing refused on a connection; empty when none.
// Also what the connection refuses beyond the fixed limits.
struct Refusal {
    QString error;
    // The server's error every write to the database fails with once the engine
    // found the file damaged (noteDamage); empty while it found none.
    QString damage;
};

// sqlite_sequence (the engine's table of identities) is written by the engine as
// it hands out identities, drops or renames a table, and by the program's own
// TRUNCATE TABLE, which restarts the table's identity; no trigger or view writes
// it (one in a schema another program wrote would hand out the identities of
// deleted rows again). A statement of the dialect cannot name it at all (the
// translator refuses it as the server, which has no such table).
//
// A database the engine found damaged (a page it could not read, SQLITE_CORRUPT)
// takes no more changes from the connection: writing into a damaged tree spreads
// the damage, so every statement that would write to it is refused with the
// server's error 824 and a message that says so, reads go on as far as the engine
// can read. The function sqlsrv_damage_found(database) (registered here) tells the
// ODBC driver's connection so.
//
// Switches the connection to defensive mode, extension loading, the tokenizer
// function and double-quoted texts off, and sets the authorizer, which writes
// into `note` (kept alive by the caller as long as the connection). Returns false
// when the engine refused a setting.
bool restrictStatements(sqlite3* db, Refusal* note);

// How the backend's statement that tells the driver's connection of damage begins
// (sqlsrv_damage_found acts only under it).
inline constexpr const char* kDamageCall = "SELECT sqlsrv_damage_found(";

// The engine failed with `extendedCode`: when that tells of a damaged file, the
// connection refuses every write to it from now on (statements prepared before
// are prepared anew, so none escapes). `database` names it in the message.
// Returns whether it did.
bool noteDamage(sqlite3* db, Refusal* note, int extendedCode, const QString& database);

// The error every write to a database found damaged fails with, in the "[number]
// message" form: the server's 824 and what it means for the file.
QString damageError(const QString& database);

// The damage belongs to the file, not to the connection that met it: a file found
// damaged through one connection takes no change through any connection the
// program opens on it later or holds besides, though that one never read the
// damaged page, whatever name reaches it (another path, a link: the file is known
// by its device and inode). Whoever opens a connection on a file known damaged
// asks the file itself again (kSoundQuery): a file repaired or replaced by a sound
// one in its place answers "ok" and is forgotten (forgetDamagedFile), so it is
// written again; any other answer keeps the refusal.
void rememberDamagedFile(const QString& file);
bool damagedFileKnown(const QString& file);
void forgetDamagedFile(const QString& file);
inline constexpr const char* kSoundQuery = "SELECT * FROM pragma_quick_check(1)";
bool isDamage(int extendedCode);

// Whether an engine's message tells of a refusal ("not authorized", or "access to
// T.C is prohibited" for a table read): the note then holds what was refused.
bool toldAsRefusal(QStringView engineMessage);

// The function names refused, in lower case (also for the translator, which
// refuses a call of one of them with the server's text before the engine sees it).
bool refusedFunction(QStringView name);

} // namespace ado::sqlite
