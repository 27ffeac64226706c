#pragma once
// What a file put in a database file's place (a copy renamed over it, or a file
// put back at its path) is to the file that went and the write-ahead log kept on
// it. The engine reads a page from the log while the log holds a frame of it
// within the reader's snapshot, and from the file otherwise; a checkpoint copies
// the log's frames into the file the checkpointing connection has open. So the
// log belongs to the other file only where that file holds, in every page of the
// database, what the file that went holds there once the frames the checkpoints
// copied are applied: the file's own bytes, with at most the checkpoints of this
// same log written into it since (by a station that took the log as that file's).
// A page the log still has to copy must be the file's own page in both files: a
// copy that holds the page as the log has it (the engine's backup of the file
// with its log) or with other bytes (plant IT's correction of it) is another
// file, whose own bytes the log would cover. Page 1's counters (the change
// counter, the schema cookie, the numbers of the engine that wrote it) are left
// out: a copy made by the engine's own backup sets them anew, and nothing of the
// database's rows is in them.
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
    Same,    // the file's own bytes: the same size, every byte the same
    Fits,    // its own bytes with this log's checkpoints written into it since
    DoesNot, // another file: a page differs from both, or it lacks one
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
