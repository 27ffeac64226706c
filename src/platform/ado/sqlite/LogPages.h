#pragma once
// What a stretch of the write-ahead log holds, page by page. In WAL mode the
// engine writes the database file only in a checkpoint, and a checkpoint writes
// only pages that have frames in the log past the part already copied, each with
// the content of one of its frames: so the frames past the copied mark of one
// checkpoints' record tell which pages of the file a checkpoint may have written
// since, and with what; any other page that changed was written by another
// program (WatchedFile.h).
//
// The log is read through the engine's own handle of it (the one a connection in
// WAL mode keeps open while it is open): no descriptor is opened or closed on
// any of the database's files here.
#include <sqlite3.h>
#include <cstdint>
#include <climits>
#include <optional>
#include <unordered_map>
#include <vector>

namespace ado::sqlite {

struct LogPages {
    struct Frame {
        std::uint32_t number = 0; // the first frame of the log being 1
        std::uint64_t print = 0;  // of the page it holds (FileFingerprint.h)
    };
    using Page = std::vector<Frame>; // a page's frames in the stretch, in the log's order
    std::unordered_map<std::uint32_t, Page> pages; // by page number, the first page being 1
    // The fewest pages a commit in the stretch left the database with (none: the
    // most there are). A checkpoint copies no page past the database's size.
    std::uint32_t smallestDatabase = UINT32_MAX;
};

// Frames `from` + 1 to `to` (the first frame being 1) of the log `log` whose
// pages are `pageSize` bytes, begun with `salt` (the two words as the shared index
// keeps them). nullopt when they cannot be read, or when the log or one of them
// was not written with that salt: the log was begun anew meanwhile, and the frames
// hold other pages.
std::optional<LogPages> logPagesOf(sqlite3_file* log, int pageSize, const std::uint32_t salt[2], std::uint32_t from,
                                   std::uint32_t to);

} // namespace ado::sqlite
