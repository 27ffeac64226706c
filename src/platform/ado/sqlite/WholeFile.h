#pragma once
// Whether a database file holds a whole database, as its size and its own header
// tell: another program that writes the file anew (`cp` and a shell's `>` cut it to
// nothing first, then write it from its start) leaves it for a while empty,
// shorter than a database header, or shorter than the pages its header counts; one
// that sizes the file first (or reserves its room) leaves its header all zero
// bytes.
// Such a file is evidence of nothing (its own bytes may be on their way back), and
// nothing may be written into it: the engine makes a new database of an empty file
// at its first write, and writes its journal mode into page 1 of a file that is
// not in WAL mode yet.
#include <sqlite3.h>

namespace ado::sqlite {

enum class PagesRule {
    Always,     // shorter than its header counts (the engine's own checkpoint is not under way)
    NotInWal,   // only for a file whose header is not in WAL mode (a checkpoint may be under way)
};

// Read through `file`, a handle of the engine (never a second descriptor: closing
// it would drop the process's locks on the file). False when it could not be read.
bool unfinishedFile(sqlite3_file* file, PagesRule rule);

// The same for a connection's main file (before its file is watched).
bool unfinishedFile(sqlite3* db, PagesRule rule = PagesRule::NotInWal);

// The file's last whole page past the first holds zero bytes only, as a writer
// that sized the file first leaves it until it reaches its end. The engine can
// leave a file so too (a page it freed as soon as it added it is never written,
// and a checkpoint sizes the file to its pages), so this alone is no sign of a
// write: only bytes that changed beside it are (WatchedFile).
bool lastPageUnwritten(sqlite3_file* file);
bool lastPageUnwritten(sqlite3* db); // the connection's main file

} // namespace ado::sqlite
