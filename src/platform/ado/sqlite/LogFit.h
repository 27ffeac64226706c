#pragma once
// Whether a write-ahead log kept on one database file fits another file put in
// that file's place (a copy renamed over it, or a file put back at its path):
// whether a connection that opens the other file under the log reads the same
// database the log's own file gives under it. The engine reads a page from the
// log while the log holds a frame of it that no checkpoint has copied yet, and
// from the file otherwise (a checkpoint that copied every frame lets readers
// leave the log aside): so the two files must hold the same bytes in every page
// of the database but those the log still has to copy, the pages the
// checkpoints copied from the log as the log holds them. Page 1's counters (the
// change counter, the schema cookie, the numbers of the engine that wrote it)
// are left out: a copy made by the engine's own backup sets them anew, and
// nothing of the database's rows is in them.
//
// A file is read through an engine handle (sqlite3_file), never by opening it a
// second time: closing another descriptor of a file would drop every POSIX lock
// the process holds on it, the engine's included. A file the program has no
// engine handle of is read through DescriptorFile.
#include <sqlite3.h>
#include <cstdint>

namespace ado::sqlite {

// The log's state in its shared index: its last frame, how far a checkpoint
// copied it into the file, and the database's size in pages after its last
// commit.
struct LogState {
    std::uint32_t lastFrame = 0;
    std::uint32_t copied = 0;
    std::uint32_t pages = 0;
};

enum class LogFit {
    Fits,    // the other file gives the same database under the log
    DoesNot, // a page differs, or the other file lacks one
    Unknown, // a file or the log could not be read
};

// `own`: the file the log was kept on; `log`: the log; `other`: the file put in
// its place.
LogFit logFits(sqlite3_file* own, sqlite3_file* log, const LogState& state, sqlite3_file* other);

// An engine-shaped handle over a descriptor the caller keeps open: reads and the
// size only, which is all the program's own looks at a file ask of a handle
// (FileFingerprint.h, WholeFile.h, logFits).
class DescriptorFile {
public:
    explicit DescriptorFile(int descriptor);
    DescriptorFile(const DescriptorFile&) = delete;
    DescriptorFile& operator=(const DescriptorFile&) = delete;
    sqlite3_file* file() { return &m_handle.base; }

private:
    struct Handle {
        sqlite3_file base; // first, so that the engine-shaped pointer is the handle's
        int descriptor;
    } m_handle;
};

} // namespace ado::sqlite
