#include "WholeFile.h"
#include <algorithm>
#include <iterator>
#include <cstdint>
#include <cstring>
#include <vector>

namespace ado::sqlite {

bool unfinishedFile(sqlite3_file* file, PagesRule rule)
{
    if (!file || !file->pMethods)
        return false;
    sqlite3_int64 size = 0;
    if (file->pMethods->xFileSize(file, &size) != SQLITE_OK)
        return false;
    constexpr int kHeader = 100;
    if (size < kHeader)
        return true;
    unsigned char head[kHeader] = {};
    const int rc = file->pMethods->xRead(file, head, kHeader, 0);
    if (rc == SQLITE_IOERR_SHORT_READ)
        return true; // cut since its size was read
    if (rc != SQLITE_OK)
        return false;
    // A header of zero bytes is no header yet: a copy tool that sizes the file
    // before it writes it, or a writer that reserves the room first, leaves the
    // file so for a while. No state of the engine's is so (it writes page 1 first
    // and never clears it).
    if (std::all_of(std::begin(head), std::end(head), [](unsigned char b) { return b == 0; }))
        return true;
    // Bytes that are no database header are told as such where the file is opened
    // or watched: another program wrote something else over it.
    static constexpr char kMagic[] = "SQLite format 3"; // 16 bytes with its closing zero
    if (std::memcmp(head, kMagic, sizeof kMagic) != 0)
        return false;
    if (rule == PagesRule::NotInWal && head[18] == 2 && head[19] == 2)
        return false;
    const auto word = [&](int at) {
        return std::uint32_t(head[at]) << 24 | std::uint32_t(head[at + 1]) << 16 | std::uint32_t(head[at + 2]) << 8 | head[at + 3];
    };
    // The page count at offset 28 holds only while the change counter (24) and the
    // "version valid for" number (92) agree: an engine older than the count leaves
    // them apart.
    if (word(24) != word(92))
        return false;
    const std::uint32_t pages = word(28);
    std::uint32_t pageSize = std::uint32_t(head[16]) << 8 | head[17];
    if (pageSize == 1)
        pageSize = 65536;
    if (pages == 0 || pageSize < 512)
        return false;
    return size < sqlite3_int64(pages) * sqlite3_int64(pageSize);
}

bool lastPageUnwritten(sqlite3_file* file)
{
    sqlite3_int64 size = 0;
    unsigned char head[18] = {};
    if (!file || !file->pMethods || file->pMethods->xFileSize(file, &size) != SQLITE_OK
        || file->pMethods->xRead(file, head, int(sizeof head), 0) != SQLITE_OK)
        return false;
    std::uint32_t pageSize = std::uint32_t(head[16]) << 8 | head[17];
    if (pageSize == 1)
        pageSize = 65536;
    if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0)
        return false;
    const sqlite3_int64 pages = size / pageSize;
    if (pages < 2)
        return false;
    std::vector<unsigned char> page(pageSize);
    if (file->pMethods->xRead(file, page.data(), int(pageSize), (pages - 1) * sqlite3_int64(pageSize)) != SQLITE_OK)
        return false;
    return std::all_of(page.begin(), page.end(), [](unsigned char b) { return b == 0; });
}

bool lastPageUnwritten(sqlite3* db)
{
    sqlite3_file* file = nullptr;
    if (!db || sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK)
        return false;
    return lastPageUnwritten(file);
}

bool unfinishedFile(sqlite3* db, PagesRule rule)
{
    sqlite3_file* file = nullptr;
    if (!db || sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK)
        return false;
    return unfinishedFile(file, rule);
}

} // namespace ado::sqlite
