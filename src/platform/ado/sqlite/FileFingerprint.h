#pragma once
// A fingerprint of what a database file holds: a 64-bit hash of all its bytes and
// of its length, read through the engine's own handle of the file. Two reads of a
// file give the same fingerprint exactly when it held the same bytes (short of a
// hash collision): its time, mode or links do not enter it. Opening the file a
// second time is never done: closing that descriptor would drop every POSIX lock
// the process holds on the file, the engine's included.
#include <sqlite3.h>
#include <cstdint>
#include <optional>

namespace ado::sqlite {

// nullopt when the file could not be read (an I/O error); a file shorter than its
// size at the start of the read (cut meanwhile) reads as zeros past its end, as
// the engine reads it.
std::optional<std::uint64_t> fingerprintOf(sqlite3_file* file);

} // namespace ado::sqlite
