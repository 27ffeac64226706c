#include "LogFit.h"
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace ado::sqlite {

namespace {

std::uint32_t bigEndian(const unsigned char* p)
{
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

bool validPageSize(std::uint32_t size) { return size >= 512 && size <= 65536 && (size & (size - 1)) == 0; }

// The log's header (32 bytes) and each frame's (24 bytes, before its page), as
// the engine's file format has them: the page size at byte 8 of the log's header,
// the page number at byte 0 of a frame's.
constexpr int kLogHeader = 32;
constexpr int kFrameHeader = 24;

enum class Read { Whole, Short, Failed };
Read readAt(sqlite3_file* file, unsigned char* into, int amount, sqlite3_int64 at)
{
    const int rc = file->pMethods->xRead(file, into, amount, at);
    return rc == SQLITE_OK ? Read::Whole : rc == SQLITE_IOERR_SHORT_READ ? Read::Short : Read::Failed;
}

// Page 1 but for the counters a copy by the engine's backup sets anew: the change
// counter (24), the schema cookie (40), and the "version valid for" number and
// the engine's version (92 to 99).
bool samePage(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b, std::uint32_t page)
{
    if (page != 1)
        return a == b;
    const auto sameRange = [&](std::size_t from, std::size_t to) { return std::memcmp(a.data() + from, b.data() + from, to - from) == 0; };
    return sameRange(0, 24) && sameRange(28, 40) && sameRange(44, 92) && sameRange(100, a.size());
}

} // namespace

LogFit logFits(sqlite3_file* own, sqlite3_file* log, const LogState& state, sqlite3_file* other)
{
    if (!own || !own->pMethods || !other || !other->pMethods || (state.lastFrame > 0 && (!log || !log->pMethods)))
        return LogFit::Unknown;
    std::uint32_t pageSize = 0;
    if (state.lastFrame > 0) {
        unsigned char header[kLogHeader] = {};
        if (readAt(log, header, kLogHeader, 0) != Read::Whole)
            return LogFit::Unknown;
        pageSize = bigEndian(header + 8);
    } else {
        unsigned char header[18] = {};
        if (readAt(own, header, int(sizeof header), 0) != Read::Whole)
            return LogFit::Unknown;
        pageSize = std::uint32_t(header[16]) << 8 | header[17];
        if (pageSize == 1)
            pageSize = 65536;
    }
    if (!validPageSize(pageSize) || state.copied > state.lastFrame)
        return LogFit::Unknown;
    const sqlite3_int64 frameSize = kFrameHeader + sqlite3_int64(pageSize);
    const auto frameAt = [&](std::uint32_t frame) { return kLogHeader + sqlite3_int64(frame - 1) * frameSize; };

    // For each page, the last frame a checkpoint copied: a file the log's own
    // checkpoints wrote holds it as that frame has it.
    std::unordered_map<std::uint32_t, std::uint32_t> copiedFrame;
    for (std::uint32_t frame = 1; frame <= state.copied; ++frame) {
        unsigned char header[kFrameHeader] = {};
        if (readAt(log, header, kFrameHeader, frameAt(frame)) != Read::Whole)
            return LogFit::Unknown;
        copiedFrame[bigEndian(header)] = frame;
    }
    sqlite3_int64 ownSize = 0;
    sqlite3_int64 otherSize = 0;
    if (own->pMethods->xFileSize(own, &ownSize) != SQLITE_OK || other->pMethods->xFileSize(other, &otherSize) != SQLITE_OK)
        return LogFit::Unknown;
    const auto pagesIn = [&](sqlite3_int64 size) { return std::uint32_t((size + pageSize - 1) / pageSize); };
    // The database's pages: as the log's last commit counts them, else the file's.
    const std::uint32_t databasePages = state.lastFrame > 0 ? state.pages : pagesIn(ownSize);
    bool same = ownSize == otherSize;
    bool fits = true;
    // A page past a file's end reads as zeros, as the engine reads it.
    std::vector<unsigned char> ownPage(pageSize), frozen(pageSize), found(pageSize);
    const std::uint32_t last = std::max({pagesIn(ownSize), pagesIn(otherSize), databasePages});
    for (std::uint32_t page = 1; page <= last && (same || fits); ++page) {
        const sqlite3_int64 at = sqlite3_int64(page - 1) * pageSize;
        if (readAt(own, ownPage.data(), int(pageSize), at) == Read::Failed
            || readAt(other, found.data(), int(pageSize), at) == Read::Failed)
            return LogFit::Unknown;
        same = same && samePage(ownPage, found, page);
        if (!fits || page > databasePages)
            continue;
        const auto copied = copiedFrame.find(page);
        if (copied == copiedFrame.end()) {
            fits = samePage(ownPage, found, page);
            continue;
        }
        if (readAt(log, frozen.data(), int(pageSize), frameAt(copied->second) + kFrameHeader) != Read::Whole)
            return LogFit::Unknown;
        fits = samePage(frozen, found, page);
    }
    return same ? LogFit::Same : fits ? LogFit::Fits : LogFit::DoesNot;
}

namespace {

struct DescriptorHandle {
    sqlite3_file base;
    int descriptor;
};

int descriptorOf(sqlite3_file* file) { return reinterpret_cast<DescriptorHandle*>(file)->descriptor; }

int readDescriptor(sqlite3_file* file, void* into, int amount, sqlite3_int64 at)
{
    auto* bytes = static_cast<unsigned char*>(into);
    int done = 0;
    while (done < amount) {
        const ssize_t n = ::pread(descriptorOf(file), bytes + done, std::size_t(amount - done), off_t(at + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return SQLITE_IOERR_READ;
        if (n == 0)
            break;
        done += int(n);
    }
    if (done == amount)
        return SQLITE_OK;
    // As the engine answers a read past the end: zeros, and a short read.
    std::memset(bytes + done, 0, std::size_t(amount - done));
    return SQLITE_IOERR_SHORT_READ;
}

int sizeOfDescriptor(sqlite3_file* file, sqlite3_int64* size)
{
    struct stat st {};
    if (::fstat(descriptorOf(file), &st) != 0)
        return SQLITE_IOERR_FSTAT;
    *size = st.st_size;
    return SQLITE_OK;
}

const sqlite3_io_methods kDescriptorMethods = {
    1,       // iVersion
    nullptr, // xClose: the descriptor is the caller's
    readDescriptor,
    nullptr, nullptr, nullptr, // xWrite, xTruncate, xSync
    sizeOfDescriptor,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, // locks, file control, sector size, characteristics
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, // shared memory, fetch
};

} // namespace

DescriptorFile::DescriptorFile(int descriptor) : m_handle{{&kDescriptorMethods}, descriptor}
{
    static_assert(sizeof(Handle) == sizeof(DescriptorHandle) && offsetof(Handle, descriptor) == offsetof(DescriptorHandle, descriptor));
}

} // namespace ado::sqlite
