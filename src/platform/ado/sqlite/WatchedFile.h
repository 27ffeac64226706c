#pragma once
// The database file an engine connection has open, asked before each commit
// whether it is still the file at the connection's path, whole. Another program
// may delete, move or replace the file (a copy renamed over it), or empty it or
// write over it in place (the same file, other bytes). The connection would go on
// writing its journal beside the file it opened and report every change as saved,
// while nobody opens that file again or the journal no longer belongs to what the
// file holds: the changes would be lost unseen. Both backends that reach a local
// file through the engine (the embedded one and the SQLite ODBC driver's) ask the
// same question and tell the answer as the same lost connection (ErrorMap.h), also
// for a statement that fails on such a file: the engine reads an emptied or
// foreign file as damaged, but the damage is not in the file the connection
// opened, and that file may well come back whole.
#include <sqlite3.h>
#include <string>
#include <sys/types.h>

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
    // Found lost already (no new look at the file).
    bool wasLost() const { return m_loss != Loss::None; }

    // Just before the connection closes. The last connection to close copies the
    // journal into the file: into a file emptied or written over by another
    // program, that would leave neither what that program wrote nor a database,
    // so the journal is left beside it (the engine drops a journal beside an
    // empty file when it next opens it). A file that is no longer the one at the
    // path (deleted, moved, replaced) does not take its journal either, and the
    // engine leaves that journal at the path: the next program to open whatever
    // file stands there would apply it to that file (a database it damages, or
    // rows of the file that went showing up in a copy). The journal belongs to
    // the file that went, so it is removed, but only the very journal files the
    // connection used, as they were seen while the file was still its own: never
    // those the new file's own users made.
    void closing();

private:
    enum class Loss { None, Moved, Overwritten };
    Loss check();
    bool movedNow() const; // the file at the path is another one or none, asked now
    // Notes the journal files beside the file while the file is still the
    // connection's own (once each: the engine keeps them while the connection is open).
    void noteJournals();
    void removeJournals() const;

    // A file as the file system knows it, whatever name reaches it.
    struct FileId {
        dev_t device = 0;
        ino_t inode = 0;
        bool known = false;
    };

    sqlite3* m_db = nullptr;
    std::string m_path; // the file's path as the engine opened it
    FileId m_wal;       // the write-ahead log beside it (path-wal)
    FileId m_shm;       // and its shared-memory index (path-shm)
    // The file was seen with its header. A file the connection found empty gets
    // its header with its first commit (in WAL mode, only at the first checkpoint).
    bool m_headed = false;
    Loss m_loss = Loss::None;
};

} // namespace ado::sqlite
