#include "FileFingerprint.h"
#include <algorithm>
#include <cstring>
#include <vector>

namespace ado::sqlite {

namespace {

constexpr std::uint64_t kP1 = 0x9E3779B185EBCA87ull;
constexpr std::uint64_t kP2 = 0xC2B2AE3D27D4EB4Full;
constexpr std::uint64_t kP3 = 0x165667B19E3779F9ull;

std::uint64_t rotl(std::uint64_t x, int r) { return (x << r) | (x >> (64 - r)); }

// Four lanes over 32-byte blocks, each word multiplied in and rotated: every byte
// moves its lane, and the lanes are folded with the length at the end. Fast
// enough to read a database file whole at memory speed.
struct Lanes {
    std::uint64_t v[4] = {kP1 + kP2, kP2, 0, 0 - kP1};

    void block(const unsigned char* p)
    {
        for (int i = 0; i < 4; ++i) {
            std::uint64_t w;
            std::memcpy(&w, p + 8 * i, 8);
            v[i] = rotl(v[i] + w * kP2, 31) * kP1;
        }
    }

    std::uint64_t fold(std::uint64_t length) const
    {
        std::uint64_t h = rotl(v[0], 1) + rotl(v[1], 7) + rotl(v[2], 12) + rotl(v[3], 18);
        for (std::uint64_t lane : v)
            h = (h ^ (rotl(lane * kP2, 31) * kP1)) * kP1 + kP3;
        h ^= length;
        h ^= h >> 33;
        h *= kP2;
        h ^= h >> 29;
        h *= kP3;
        h ^= h >> 32;
        return h;
    }
};

} // namespace

std::optional<std::uint64_t> fingerprintOf(sqlite3_file* file)
{
    if (!file || !file->pMethods)
        return std::nullopt;
    sqlite3_int64 size = 0;
    if (file->pMethods->xFileSize(file, &size) != SQLITE_OK || size < 0)
        return std::nullopt;
    constexpr int kChunk = 256 * 1024; // a multiple of the 32-byte block
    std::vector<unsigned char> buffer(kChunk);
    Lanes lanes;
    for (sqlite3_int64 at = 0; at < size; at += kChunk) {
        const int amount = int(std::min<sqlite3_int64>(kChunk, size - at));
        const int rc = file->pMethods->xRead(file, buffer.data(), amount, at);
        // A short read fills the rest with zeros: the file was cut meanwhile.
        if (rc != SQLITE_OK && rc != SQLITE_IOERR_SHORT_READ)
            return std::nullopt;
        const int whole = amount / 32 * 32;
        if (whole < amount)
            std::memset(buffer.data() + amount, 0, std::size_t(whole + 32 - amount));
        for (int i = 0; i < amount; i += 32)
            lanes.block(buffer.data() + i);
    }
    return lanes.fold(std::uint64_t(size));
}

} // namespace ado::sqlite
