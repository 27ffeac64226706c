#include "LogPages.h"
#include "FileFingerprint.h"
#include <algorithm>
#include <cstring>

namespace ado::sqlite {

namespace {

// The engine's documented WAL format: a 32-byte header (the page size at byte 8,
// the salt at bytes 16 to 23), then frames of a 24-byte header (the page's number
// at byte 0, for a commit's last frame the database's size at byte 4, the salt at
// bytes 8 to 15) and the page. Numbers are big-endian; the
// salt is copied byte for byte, as the shared index keeps it too.
constexpr int kLogHeader = 32;
constexpr int kFrameHeader = 24;

std::uint32_t bigEndian(const unsigned char* p)
{
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

} // namespace

std::optional<LogPages> logPagesOf(sqlite3_file* log, int pageSize, const std::uint32_t salt[2], std::uint32_t from,
                                   std::uint32_t to)
{
    if (!log || !log->pMethods || pageSize <= 0)
        return std::nullopt;
    unsigned char saltBytes[8];
    std::memcpy(saltBytes, salt, sizeof saltBytes);
    unsigned char header[kLogHeader];
    if (log->pMethods->xRead(log, header, kLogHeader, 0) != SQLITE_OK || bigEndian(header + 8) != std::uint32_t(pageSize)
        || std::memcmp(header + 16, saltBytes, sizeof saltBytes) != 0)
        return std::nullopt;
    const sqlite3_int64 frameSize = kFrameHeader + pageSize;
    // Some frames at a time, about a quarter of a megabyte.
    const std::uint32_t batch = std::uint32_t(std::max<sqlite3_int64>(1, 256 * 1024 / frameSize));
    std::vector<unsigned char> buffer(std::size_t(frameSize * batch));
    LogPages found;
    for (std::uint32_t first = from + 1; first <= to; first += batch) {
        const std::uint32_t count = std::min(batch, to - first + 1);
        const int amount = int(frameSize * count);
        if (log->pMethods->xRead(log, buffer.data(), amount, kLogHeader + (first - 1) * frameSize) != SQLITE_OK)
            return std::nullopt;
        for (std::uint32_t i = 0; i < count; ++i) {
            const unsigned char* frame = buffer.data() + i * frameSize;
            if (std::memcmp(frame + 8, saltBytes, sizeof saltBytes) != 0)
                return std::nullopt;
            found.pages[bigEndian(frame)].push_back({first + i, pagePrint(frame + kFrameHeader, pageSize)});
            // A commit's last frame holds the database's size in pages after it.
            if (const std::uint32_t size = bigEndian(frame + 4))
                found.smallestDatabase = std::min(found.smallestDatabase, size);
        }
    }
    return found;
}

} // namespace ado::sqlite
