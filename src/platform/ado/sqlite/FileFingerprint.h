#pragma once
// A fingerprint of what a database file holds: a 64-bit print of each of its pages
// and its length, read through the engine's own handle of the file. Two reads of a
// file give the same fingerprint exactly when it held the same bytes (short of a
// hash collision): its time, mode or links do not enter it. Kept page by page, it
// also tells which pages changed between two reads (WatchedFile.h). Opening the
// file a second time is never done: closing that descriptor would drop every POSIX
// lock the process holds on the file, the engine's included.
#include <sqlite3.h>
#include <cstdint>
#include <optional>
#include <vector>

namespace ado::sqlite {

struct FilePrint {
    int pageSize = 0;
    sqlite3_int64 length = 0;
    std::vector<std::uint64_t> pages; // the last one zero-filled when the length ends inside it
    bool operator==(const FilePrint& o) const { return pageSize == o.pageSize && length == o.length && pages == o.pages; }
};

// The print of one page of `size` bytes (a multiple of 32), as a page of the file
// or a frame of its write-ahead log holds it.
std::uint64_t pagePrint(const unsigned char* page, int size);

// The file read whole in pages of `pageSize` bytes (a power of two from 512).
// nullopt when the file could not be read (an I/O error); a file shorter than its
// size at the start of the read (cut meanwhile) reads as zeros past its end, as
// the engine reads it.
std::optional<FilePrint> fingerprintOf(sqlite3_file* file, int pageSize);

} // namespace ado::sqlite
