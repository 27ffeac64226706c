#pragma once
// The database file an engine connection has open, asked before each commit
// whether it is still the file at the connection's path, whole. Another program
// may delete, move or replace the file (a copy renamed over it), or empty it or
// write over it in place (the same file, other bytes). The connection would go on
// writing its journal beside the file it opened and report every change as saved,
// while nobody opens that file again or the journal no longer belongs to what the
// file holds: the changes would be lost unseen. Both backends that reach a local
// file through the engine (the embedded one and the SQLite ODBC driver's) ask the
// same question and tell the answer as the same lost connection (ErrorMap.h).
#include <sqlite3.h>

namespace ado::sqlite {

class WatchedFile {
public:
    // From the connection's opening on (the file as the connection found it).
    void watch(sqlite3* db);
    void forget() { *this = WatchedFile(); }

    // The file at the path is another one or none, or the open file no longer
    // begins with the engine's header (emptied or written over). Once lost it
    // stays lost until watched anew. Cheap enough for every commit: a look at
    // the path and a read of the file's first bytes.
    bool lost();

    // Just before the connection closes. The last connection to close copies the
    // journal into the file: into a file emptied or written over by another
    // program, that would leave neither what that program wrote nor a database,
    // so the journal is left beside it (the engine drops a journal beside an
    // empty file when it next opens it). A file moved or replaced still takes its
    // own journal, which goes away with it.
    void closing();

private:
    enum class Loss { None, Moved, Overwritten };
    Loss check();

    sqlite3* m_db = nullptr;
    // The file was seen with its header. A file the connection found empty gets
    // its header with its first commit (in WAL mode, only at the first checkpoint).
    bool m_headed = false;
    Loss m_loss = Loss::None;
};

} // namespace ado::sqlite
