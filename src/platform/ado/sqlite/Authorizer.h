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
// program and the driver make (table_info, table_list, index_list ...). The
// connection also runs in the engine's defensive mode (no writing to its schema
// table or pages directly) with extension loading and the two-argument tokenizer
// function switched off. (REINDEX passes: the engine asks the same of every
// CREATE INDEX; the translator refuses the statement.)
//
// A refusal fails the statement; the engine says only "not authorized", so the
// server's error for what was refused is kept in the connection's note, "[number]
// message" as the dialect's functions report theirs (ErrorMap.h reads that form).
#include <QString>
#include <sqlite3.h>

namespace ado::sqlite {

// The server's error for the last thing refused on a connection; empty when none.
struct Refusal {
    QString error;
};

// Switches the connection to defensive mode, extension loading and the tokenizer
// function off, and sets the authorizer, which writes into `note` (kept alive by
// the caller as long as the connection). Returns false when the engine refused a
// setting.
bool restrictStatements(sqlite3* db, Refusal* note);

// Whether an engine's message tells of a refusal ("not authorized", or "access to
// T.C is prohibited" for a table read): the note then holds what was refused.
bool toldAsRefusal(QStringView engineMessage);

// The function names refused, in lower case (also for the translator, which
// refuses a call of one of them with the server's text before the engine sees it).
bool refusedFunction(QStringView name);

} // namespace ado::sqlite
