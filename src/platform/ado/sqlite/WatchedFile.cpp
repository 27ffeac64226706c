#include "WatchedFile.h"
#include "FileFingerprint.h"
#include "LogFit.h"
#include "WholeFile.h"
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <optional>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace ado::sqlite {

namespace {

sqlite3_file* mainFile(sqlite3* db)
{
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file || !file->pMethods)
        return nullptr;
    return file;
}

// The checkpoint lock (the index's second lock slot): held by every checkpoint
// of every connection while it writes the file, and by nothing else. Waited for
// a little (a checkpoint of a thousand pages is over well within it); one that
// keeps it longer leaves the question to the next look. What is kept of a file
// gone from its path waits longer (kLongWait): it is asked only once.
constexpr int kCheckpointLock = 1;
constexpr int kShortWait = 20;  // tries 5 ms apart
constexpr int kLongWait = 2000; // ten seconds, as for a station's transaction
bool holdCheckpoints(sqlite3_file* file, int tries = kShortWait)
{
    for (; tries > 0; --tries) {
        if (file->pMethods->xShmLock(file, kCheckpointLock, 1, SQLITE_SHM_LOCK | SQLITE_SHM_EXCLUSIVE) == SQLITE_OK)
            return true;
        sqlite3_sleep(5);
    }
    return false;
}
void releaseCheckpoints(sqlite3_file* file)
{
    file->pMethods->xShmLock(file, kCheckpointLock, 1, SQLITE_SHM_UNLOCK | SQLITE_SHM_EXCLUSIVE);
}

// The descriptor the engine's unix VFS keeps for one of its files, or -1. The
// engine has no call that gives it, but its unix file (the one VFS every
// connection of the program opens its files with) begins with its methods, the
// VFS that opened it, its inode's record and the descriptor, in every version the
// program runs with. Read only from a handle of a connection whose VFS is a unix
// one (the handle is then such a file) and that names that VFS in its place;
// trusted only once the main file's handle, read so, gives a descriptor of the
// main file (WatchedFile::watch).
int unixDescriptor(sqlite3* db, sqlite3_file* file)
{
    struct UnixFileHead {
        const sqlite3_io_methods* methods;
        sqlite3_vfs* vfs;
        void* inode;
        int fd;
    };
    sqlite3_vfs* vfs = nullptr;
    if (!file || !file->pMethods || sqlite3_file_control(db, "main", SQLITE_FCNTL_VFS_POINTER, &vfs) != SQLITE_OK || !vfs
        || !vfs->zName || (std::strcmp(vfs->zName, "unix") != 0 && std::strncmp(vfs->zName, "unix-", 5) != 0)
        || vfs->szOsFile < int(sizeof(UnixFileHead)))
        return -1;
    UnixFileHead head {};
    std::memcpy(&head, static_cast<const void*>(file), sizeof head);
    return head.vfs == vfs ? head.fd : -1;
}

// What the file's first bytes say: the engine's header, and its change counter
// (offset 24, big-endian), which a commit that writes the file's first page sets
// one past the value its connection last read there, and which reaches the file
// through checkpoints in the order of the commits: it never goes back under the
// engine's own work (commits, checkpoints, VACUUM, a restore through the engine)
// on any connection. A copy of an older state of the file put in its place may
// bring an older counter back (a copy made by the engine's backup starts its own).
struct Header {
    bool headed = false;
    std::uint32_t counter = 0;
    std::uint32_t schema = 0; // the schema cookie (offset 40)
    bool walMode = false;     // bytes 18 and 19 are 2: the file's journal is a write-ahead log
    bool operator==(const Header& o) const
    {
        return headed == o.headed && counter == o.counter && schema == o.schema && walMode == o.walMode;
    }
};

// Read through the connection's own handle of the file: opening the file a second
// time and closing it would drop the locks the engine holds on it. A read made
// while another connection's checkpoint writes the same bytes may mix old and new
// ones: a header other than the one `known` is read a second time, and two reads
// that differ tell nothing (nullopt).
std::optional<Header> readHeader(sqlite3_file* file, const std::optional<Header>& known = std::nullopt)
{
    if (!file)
        return Header{true}; // nothing to ask: taken as whole
    static constexpr char kMagic[] = "SQLite format 3"; // 16 bytes with its closing zero
    const auto once = [&] {
        unsigned char head[44] = {};
        Header h;
        // A file shorter than the header reads short (an error).
        if (file->pMethods->xRead(file, head, int(sizeof head), 0) != SQLITE_OK)
            return h;
        h.headed = std::memcmp(head, kMagic, sizeof kMagic) == 0;
        const auto word = [&](int at) {
            return std::uint32_t(head[at]) << 24 | std::uint32_t(head[at + 1]) << 16 | std::uint32_t(head[at + 2]) << 8 | head[at + 3];
        };
        h.counter = word(24);
        h.schema = word(40);
        h.walMode = head[18] == 2 && head[19] == 2;
        return h;
    };
    const Header first = once();
    if ((known && first == *known) || once() == first)
        return first;
    return std::nullopt;
}

// The shared index's first page as the engine has it mapped (only for a connection
// that keeps one: asking for it maps it). Its layout is the engine's documented WAL
// index, in the machine's own byte order: the log's last frame at byte 16 and the
// salt it was begun with at bytes 32 to 39 (written by whoever commits; a log begun
// anew gets a new salt), then the checkpoint's record: how far the log was copied
// into the file (byte 96), and how far a checkpoint set out to copy it (byte 128),
// which a checkpoint raises before it writes a page of the file and the copied
// mark follows once it is done. In WAL mode a checkpoint is the only way the
// engine writes the file.
const volatile std::uint32_t* sharedIndex(sqlite3_file* file)
{
    if (!file || file->pMethods->iVersion < 2 || !file->pMethods->xShmMap)
        return nullptr;
    volatile void* page = nullptr;
    if (file->pMethods->xShmMap(file, 0, 32 * 1024, 0, &page) != SQLITE_OK || !page)
        return nullptr;
    return static_cast<const volatile std::uint32_t*>(page);
}

// Every connection that has the shared index mapped holds a shared lock on its
// byte 128 (the engine's "dead man switch": the first to open the index takes it
// exclusively and starts the index afresh). POSIX locks are the process's own,
// and closing any descriptor of a file drops every lock the process holds on it,
// the engine's included: so the lock is asked through the descriptor the engine
// keeps on the index itself, found among the process's descriptors by the index's
// identity (/proc/self/fd, fstat), never by opening the file. Asked that way the
// answer covers every other process, whatever its namespace, and leaves out this
// process's own locks. In this process the engine keeps one descriptor on an index
// for all its connections on one database file; a second descriptor is a
// connection on another file (one put at the same path) that took the same index.
constexpr off_t kDeadManByte = 128;
// (The database's size in pages after the log's last commit at byte 20.)
enum IndexWord { kLastFrame = 4, kPages = 5, kSalt = 8, kCopied = 24, kToCopy = 32 };

// The engine's own checkpoint after a commit, which the hook on commits takes the
// place of: a passive one once the log holds its default 1000 pages (no connection
// of the program sets another).
constexpr int kAutoCheckpointFrames = 1000;

struct IndexDescriptors {
    int fd = -1;    // one of them
    int count = 0;
};

IndexDescriptors indexDescriptors(dev_t device, ino_t inode)
{
    IndexDescriptors found;
    DIR* fds = ::opendir("/proc/self/fd");
    if (!fds)
        return found;
    while (const dirent* entry = ::readdir(fds)) {
        char* end = nullptr;
        const long fd = std::strtol(entry->d_name, &end, 10);
        if (end == entry->d_name || *end || fd == ::dirfd(fds))
            continue;
        struct stat st {};
        if (::fstat(int(fd), &st) == 0 && st.st_dev == device && st.st_ino == inode) {
            found.fd = int(fd);
            ++found.count;
        }
    }
    ::closedir(fds);
    return found;
}

bool deadManLock(int fd, short type, int command)
{
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = kDeadManByte;
    lock.l_len = 1;
    if (::fcntl(fd, command, &lock) != 0)
        return false;
    return command != F_GETLK || lock.l_type == F_UNLCK;
}

// No other connection has the index mapped (asked now; one may map it the next moment).
bool indexAlone(const IndexDescriptors& index) { return index.count == 1 && deadManLock(index.fd, F_WRLCK, F_GETLK); }
// The index taken for this connection alone: no other connection has it mapped,
// and none of another process maps it until given back (the engine of one that
// tries waits and tries again).
bool takeIndex(const IndexDescriptors& index) { return index.count == 1 && deadManLock(index.fd, F_WRLCK, F_SETLK); }
void giveIndexBack(const IndexDescriptors& index) { deadManLock(index.fd, F_RDLCK, F_SETLK); }

// The engine's pending byte of a database file (its default place, which no
// connection of the program moves): a connection takes its shared lock on the
// file, before it reads it or opens the journal beside it, only while no other
// process holds this byte for writing.
constexpr off_t kPendingByte = 0x40000000;

// The engine's database file is never written shorter than a page: a file
// shorter than a database header is no state of the engine's.
constexpr off_t kHeaderSize = 100;

// Renames `from` to `to` unless `to` exists (atomically where the file system
// can; elsewhere asked first, which the fence of setJournalAside() covers).
int renameNoReplace(const std::string& from, const std::string& to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return -1;
    struct stat st {};
    if (::lstat(to.c_str(), &st) == 0) {
        errno = EEXIST;
        return -1;
    }
    return ::rename(from.c_str(), to.c_str());
}

} // namespace

struct WatchedFile::HandOvers {
    std::mutex lock;
    std::map<std::string, Known> files;
    // The file at the path and the journal beside it that a connection judged
    // to go together, by the file's path.
    std::map<std::string, std::pair<FileId, FileId>> journalStays;
};

void WatchedFile::noteJournalStays() const
{
    HandOvers& kept = handOvers();
    const std::lock_guard locked(kept.lock);
    kept.journalStays[m_path] = {idOf(m_path), idOf(m_path + "-wal")};
}

bool WatchedFile::journalOfAnotherFile(const std::string& path)
{
    const FileId file = idOf(path);
    const FileId index = idOf(path + "-shm");
    if (!file.known || !index.known)
        return false;
    {
        HandOvers& kept = handOvers();
        const std::lock_guard locked(kept.lock);
        const auto it = kept.journalStays.find(path);
        if (it != kept.journalStays.end() && it->second.first == file && it->second.second == idOf(path + "-wal"))
            return false;
    }
    // A connection of this program on the file there: the journal is that
    // file's as far as this program goes.
    if (indexDescriptors(file.device, file.inode).fd >= 0)
        return false;
    // Asked through a descriptor this process keeps on the index, else one of its
    // own: a process with no descriptor on a file holds no lock on it for the
    // close to drop. Locks are asked, never taken.
    const int kept = indexDescriptors(index.device, index.inode).fd;
    const int indexFd = kept >= 0 ? kept : ::open((path + "-shm").c_str(), O_RDONLY | O_CLOEXEC);
    const int fileFd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    bool another = false;
    if (indexFd >= 0 && fileFd >= 0 && idOf(indexFd) == index && idOf(fileFd) == file) {
        struct flock mapped {};
        mapped.l_type = F_WRLCK;
        mapped.l_whence = SEEK_SET;
        mapped.l_start = kDeadManByte;
        mapped.l_len = 1;
        another = ::fcntl(indexFd, F_GETLK, &mapped) == 0 && mapped.l_type != F_UNLCK && !othersOnFile(fileFd, false);
    }
    if (fileFd >= 0)
        ::close(fileFd);
    if (kept < 0 && indexFd >= 0)
        ::close(indexFd);
    return another;
}

WatchedFile::HandOvers& WatchedFile::handOvers()
{
    static HandOvers kept;
    return kept;
}

WatchedFile::FileId WatchedFile::idOf(const std::string& path)
{
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0)
        return {};
    return FileId{st.st_dev, st.st_ino, true};
}

void WatchedFile::watch(sqlite3* db, const std::string& named)
{
    *this = WatchedFile();
    m_db = db;
    if (!db)
        return;
    // The engine's handle of the file stays the same while the connection is open.
    m_main = mainFile(db);
    if (const char* path = sqlite3_db_filename(db, "main"); path && *path)
        m_path = path;
    m_named = named.empty() ? m_path : named;
    // The file the connection opened: the one at the engine's path, which the
    // engine itself finds to be its own.
    int moved = 0;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && !moved)
        m_file = idOf(m_path);
    m_handlesTold = m_file.known && idOf(unixDescriptor(db, m_main)) == m_file;
    if (const std::optional<Header> h = readHeader(m_main)) {
        m_headed = h->headed;
        m_counter = h->counter;
        m_schema = h->schema;
        m_walMode = h->walMode;
    } else {
        m_headed = true;
    }
    noteJournals();
    // A connection that may write, on a file in WAL mode (bytes 18 and 19 of its
    // header are 2), keeps a write-ahead log with a shared index; its commits are
    // followed from here on. Asked of the file, not through a statement: the
    // dialect's limits, loaded with the SQLite ODBC driver's connection, refuse
    // every pragma.
    // The engine keeps a log beside a file it finds one beside, whatever its
    // header says (a copy not in WAL mode written over the file leaves the log).
    m_writer = !sqlite3_db_readonly(db, "main") && m_headed && (m_walMode || (m_wal.known && (m_shm.known || m_logElsewhere)));
    if (m_writer)
        sqlite3_wal_hook(db, &WatchedFile::committed, this);
    m_lastCommit = logMarkNow();
    takeOver();
    check();
}

void WatchedFile::handOver() const
{
    // Bytes read while a writer that sized the file first had not reached its
    // end tell nothing to judge by: the next connection starts from the file as
    // it finds it.
    if (!logged() || !m_file.known || !journalsOurs() || m_bytes.zeroTail)
        return;
    HandOvers& kept = handOvers();
    const std::lock_guard locked(kept.lock);
    kept.files[m_path] = Known{m_file, m_wal, m_shm, m_counter, m_schema, m_bytes};
}

void WatchedFile::takeOver()
{
    HandOvers& kept = handOvers();
    const std::lock_guard locked(kept.lock);
    const auto it = kept.files.find(m_path);
    if (it == kept.files.end())
        return;
    const Known known = it->second;
    kept.files.erase(it);
    // Another file at the path, or another journal beside it (set aside by a
    // station that judged the file, or copied into it and removed by the
    // engine's last close): the file as found is the starting point.
    if (!(known.file == m_file && known.wal == m_wal && known.shm == m_shm))
        return;
    // The looks go on from where the connection that met the file unfinished
    // left them: header counters gone back, or other bytes under the same
    // checkpoints' record, are what they were then.
    m_headed = true;
    m_counter = known.counter;
    m_schema = known.schema;
    m_bytes = known.print;
    m_fileState = FileState();
}

WatchedFile::FileState WatchedFile::stateAt(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return {};
    return FileState{st.st_size, st.st_mtim, st.st_ctim, true};
}

WatchedFile::FileState WatchedFile::stateOf(int descriptor)
{
    struct stat st {};
    if (::fstat(descriptor, &st) != 0)
        return {};
    return FileState{st.st_size, st.st_mtim, st.st_ctim, true};
}

bool WatchedFile::reaches(const std::string& path) const { return !m_file.known || idOf(path) == m_file; }

bool WatchedFile::movedNow(const struct stat* atPath) const
{
    // Device and inode of what stands at the engine's path now (the path it
    // resolved when opening, so no link), against the open file: a link put
    // there counts as another file, whatever it reaches, since a connection
    // opened through it takes the journal beside the link's target, never the
    // one beside the path. The engine's own look compares inode numbers alone;
    // it serves only when the file was not known.
    if (!m_file.known) {
        int moved = 0;
        return sqlite3_file_control(m_db, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved;
    }
    if (!atPath || !(FileId{atPath->st_dev, atPath->st_ino, true} == m_file))
        return true;
    return m_named != m_path && !reaches(m_named);
}

WatchedFile::Loss WatchedFile::check(bool mayStartAnew)
{
    const Loss loss = judge(mayStartAnew);
    if (loss != Loss::Undecided && loss != Loss::Unfinished && loss != Loss::Overwritten)
        return loss;
    // A verdict on the bytes, given while the file went from the path (the look
    // at the path came before, the read through the engine's handle after): the
    // file that went is what has to be kept, and a station told its file went.
    struct stat st {};
    const bool atPath = ::lstat(m_path.c_str(), &st) == 0;
    if (movedNow(atPath ? &st : nullptr))
        m_loss = Loss::Moved;
    return m_loss;
}

void WatchedFile::keepWhatWent()
{
    if (!m_db || m_kept || m_copiedMoved || check(false) != Loss::Moved || !logged() || !journalsOursOrNone())
        return;
    // A file still named elsewhere with nothing at the path (moved away, maybe
    // to come back), or left in place with only the program's name re-pointed,
    // keeps its journal; with anything put at the path it is kept as a file
    // that went, its journal going aside unless the file there is its own bytes.
    struct stat st {};
    if (stillNamed() && m_file.known && idAtPath() == m_file) {
        m_copiedMoved = true;
        std::fprintf(stderr,
                     "El nombre %s ya no lleva al archivo de la base de datos %s, que sigue en su lugar con su diario y "
                     "guarda todo lo grabado en el.\n",
                     m_named.c_str(), m_path.c_str());
    } else if (stillNamed() && ::lstat(m_path.c_str(), &st) != 0) {
        m_copiedMoved = true;
        keepMovedFile();
    } else {
        m_kept = true;
        settleGoneFile();
    }
}

void WatchedFile::keepMovedFile()
{
    // The file still has a name elsewhere and nothing stands at the path: moved
    // (`mv demo.db elsewhere`). It keeps what was recorded into it, and its
    // journal stays where it is: the stations that had it open copy it into the
    // file as they close (copyLogIntoMovedFile), and a file moved back finds it
    // at the path. The file lies apart from its journal until then, and a
    // station killed meanwhile would leave the pieces since the last checkpoint
    // in a journal beside no file: copies of the two are kept as a pair, once for
    // the log as it stands (every station on the file finds it moved).
    std::string pair;
    {
        const LogHeld hold(*this);
        pair = keepCopiesOnce();
    }
    const std::string now = nameOfOpenFile();
    std::fprintf(stderr,
                 "El archivo de la base de datos %s fue movido a %s mientras estaba abierto: guarda lo grabado en el, y "
                 "las estaciones que lo tienen abierto copian en el su diario al cerrar%s%s.\n",
                 m_path.c_str(), now.empty() ? "(otro nombre)" : now.c_str(), pair.empty() ? "" : "; una copia de los dos quedo en ",
                 pair.c_str());
}

WatchedFile::LogHeld::LogHeld(const WatchedFile& watch) : m_watch(watch)
{
    if (!sqlite3_get_autocommit(watch.m_db))
        sqlite3_exec(watch.m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    writes = watch.holdWriteLock(true);
    checkpoints = holdCheckpoints(watch.m_main, kLongWait);
}

WatchedFile::LogHeld::~LogHeld()
{
    if (checkpoints)
        releaseCheckpoints(m_watch.m_main);
    if (writes)
        m_watch.holdWriteLock(false);
}

std::string WatchedFile::keepCopies() const
{
    return keepPair(keepCopy(m_main, "archivo"), keepCopy(engineLogFile(), "diario"));
}

std::string WatchedFile::keepCopiesOnce() const
{
    return logFrames() > 0 && !logCopyKept() ? keepCopies() : std::string();
}

bool WatchedFile::logCopyKept() const
{
    // A kept journal with this log's header (its salts change whenever the log
    // is begun anew) and size holds the same frames: another station kept the
    // pair already.
    sqlite3_file* log = engineLogFile();
    sqlite3_int64 size = 0;
    unsigned char header[32];
    if (!log || !log->pMethods || log->pMethods->xFileSize(log, &size) != SQLITE_OK
        || log->pMethods->xRead(log, header, sizeof header, 0) != SQLITE_OK)
        return false;
    for (int n = 1; n < 1000; ++n) {
        const std::string ending = ".apartado" + (n > 1 ? std::to_string(n) : std::string());
        const int fd = ::open((m_path + "-wal" + ending).c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            // The pairs take the first free ending: past the last one, none.
            if (::access((m_path + ending).c_str(), F_OK) != 0)
                return false;
            continue;
        }
        struct stat st {};
        unsigned char theirs[sizeof header];
        const bool same = ::fstat(fd, &st) == 0 && st.st_size == size
                          && ::pread(fd, theirs, sizeof theirs, 0) == ssize_t(sizeof theirs)
                          && std::memcmp(theirs, header, sizeof header) == 0;
        ::close(fd);
        if (same)
            return true;
    }
    return false;
}

std::string WatchedFile::nameOfOpenFile() const
{
    const int fd = indexDescriptors(m_file.device, m_file.inode).fd;
    if (fd < 0)
        return {};
    char name[4096];
    const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), name, sizeof name - 1);
    return n > 0 ? std::string(name, std::size_t(n)) : std::string();
}

WatchedFile::FileId WatchedFile::idAtPath() const
{
    struct stat st {};
    if (::lstat(m_path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    return FileId{st.st_dev, st.st_ino, true};
}

WatchedFile::Loss WatchedFile::judge(bool mayStartAnew)
{
    if (m_loss != Loss::None || !m_db)
        return m_loss;
    // One look at the path, between two reads of the checkpoints' record
    // (judgeBytes).
    const volatile std::uint32_t* index = logged() ? sharedIndex(m_main) : nullptr;
    const Checkpoints before = checkpointsIn(index);
    struct stat st {};
    const bool atPath = ::lstat(m_path.c_str(), &st) == 0;
    const Checkpoints after = checkpointsIn(index);
    if (movedNow(atPath ? &st : nullptr))
        return m_loss = Loss::Moved;
    if (!(m_wal.known && m_shm.known)) {
        noteJournals();
        // The log the engine opened went from the path before the watch could
        // note it (set aside by a station that found the file written over, while
        // this connection read it): what it commits would go into a journal
        // nobody opens again.
        if (m_logElsewhere && m_writer)
            return m_loss = Loss::JournalReplaced;
        // The index is made at the connection's first read in WAL mode: before
        // its first commit, the log as found.
        if (!m_lastCommit.known)
            m_lastCommit = logMarkNow();
    } else if (m_writer && indexUnlinked()) {
        // Set aside by a station that found the file written over (closing()), or
        // removed: what this connection commits would go into a journal nobody
        // opens again. The index is asked alone: it goes with its log, under the
        // writer lock this commit waited for.
        return m_loss = Loss::JournalReplaced;
    }
    const FileState file{st.st_size, st.st_mtim, st.st_ctim, atPath};
    // Neither a checkpoint nor anything else wrote the file since the last look
    // that read its bytes (a write sets both its times): its header is the one
    // read then. Most commits end here.
    const bool unchanged = before == after && m_bytes.known && after == m_bytes.record && file == m_fileState;
    // (A first look has nothing to compare with.)
    m_writtenSinceLook = !unchanged && m_bytes.known;
    if (unchanged)
        return m_loss;
    // A file in the middle of another program's write says nothing yet, neither
    // by its header nor by its bytes. Short of its own header's pages while a
    // checkpoint may be writing it (the lock could not be had, or a checkpoint
    // was left half-done), the next look tells.
    if (file.known) {
        if (file.size < kHeaderSize)
            return m_loss = Loss::Unfinished;
        if (const std::optional<bool> unfinished = unfinishedNow(); !unfinished)
            return m_loss;
        else if (*unfinished)
            return m_loss = Loss::Unfinished;
    }
    if (const std::optional<Header> h = readHeader(m_main, Header{m_headed, m_counter, m_schema, m_walMode})) {
        if (m_headed && (!h->headed || h->counter < m_counter || h->schema < m_schema))
            m_loss = Loss::Overwritten;
        m_headed = h->headed;
        if (h->headed) {
            m_counter = std::max(m_counter, h->counter);
            m_schema = std::max(m_schema, h->schema);
        }
    }
    if (m_loss == Loss::None && file.known)
        m_loss = judgeBytes(before, file, after, mayStartAnew);
    return m_loss;
}

bool WatchedFile::lost() { return check() != Loss::None; }

bool WatchedFile::unfinishedRead()
{
    if (m_db && m_loss == Loss::None
        && (m_writtenSinceLook || unfinishedFile(m_main, PagesRule::Always) || lastPageUnwritten(m_main)))
        m_loss = Loss::Unfinished;
    return m_loss == Loss::Unfinished;
}


WatchedFile::Checkpoints WatchedFile::checkpointsIn(const volatile std::uint32_t* index)
{
    if (!index)
        return {};
    return Checkpoints{{index[kSalt], index[kSalt + 1]}, index[kToCopy], index[kCopied], true, index[kLastFrame]};
}

std::optional<bool> WatchedFile::unfinishedNow() const
{
    sqlite3_file* file = m_main;
    if (!logged() || !file || file->pMethods->iVersion < 2 || !file->pMethods->xShmLock)
        return unfinishedFile(file, PagesRule::NotInWal);
    const bool held = holdCheckpoints(file);
    const Checkpoints record = held ? checkpointsIn(sharedIndex(m_main)) : Checkpoints();
    const bool told = pagesTell(record, stateAt(m_path));
    const bool shortOfPages = unfinishedFile(file, told ? PagesRule::Always : PagesRule::NotInWal);
    if (held)
        releaseCheckpoints(file);
    if (told || shortOfPages)
        return shortOfPages;
    // Whole as far as a header in WAL mode tells with a checkpoint under way, or
    // with part of the log still to copy: the next look tells.
    return unfinishedFile(file, PagesRule::Always) ? std::nullopt : std::optional<bool>(false);
}

bool WatchedFile::pagesTell(const Checkpoints& record, const FileState& now) const
{
    // Every frame of the log copied: the file holds every page its header counts.
    if (record.wholeInFile())
        return true;
    // Under the record its bytes were last read at no checkpoint wrote the file,
    // and nothing else of the engine's does: the engine left it short of its
    // pages only at the size it had then. At another size another program is
    // writing it (a copy that cut it first).
    return m_bytes.known && record == m_bytes.record && now.known && now.size != m_bytes.size;
}

WatchedFile::Reading WatchedFile::readBytes() const
{
    // With the checkpoint lock held the file is read whole with no checkpoint
    // writing it, and the record read under it stands for the bytes read (a
    // writer that begins the log anew meanwhile changes the record, not the
    // file). A checkpoint that keeps the lock longer (waiting for readers to
    // restart the log) leaves the question to the next look, and no commit
    // waits on it for long.
    Reading reading;
    sqlite3_file* file = m_main;
    if (!file || file->pMethods->iVersion < 2 || !file->pMethods->xShmLock || !holdCheckpoints(file))
        return reading;
    // Another program that wrote the file while it was read (a copy cutting it
    // and writing it anew) left bytes that belong to no moment of the file: the
    // read tells nothing yet, nor does a file short of its own header's pages.
    // Its time alone changed meanwhile (a touch, a time put back, or a write of
    // the same size) with its header whole: read again, a few times, as a time
    // set while the file was read says nothing of its bytes and a write of the
    // same size ends; a file whose size changed is being written.
    constexpr int kReads = 3;
    std::optional<std::uint64_t> hash;
    FileState start;
    FileState end;
    bool unfinished = false;
    for (int read = 1;; ++read) {
        start = stateAt(m_path);
        hash = fingerprintOf(file);
        reading.print.record = checkpointsIn(sharedIndex(m_main));
        end = stateAt(m_path);
        unfinished = unfinishedFile(file, pagesTell(reading.print.record, end) ? PagesRule::Always : PagesRule::NotInWal);
        const bool timeOnly = !unfinished && start.known && end.known && start.size == end.size
                              && (start.modified.tv_sec != end.modified.tv_sec || start.modified.tv_nsec != end.modified.tv_nsec);
        if (!timeOnly || read == kReads)
            break;
    }
    releaseCheckpoints(file);
    if (unfinished || !start.known || start.size != end.size || start.modified.tv_sec != end.modified.tv_sec
        || start.modified.tv_nsec != end.modified.tv_nsec) {
        reading.state = Reading::Unfinished;
        return reading;
    }
    if (!hash) {
        reading.state = Reading::Unreadable;
        return reading;
    }
    reading.state = Reading::Read;
    reading.print.hash = *hash;
    reading.print.size = end.size;
    reading.print.zeroTail = lastPageUnwritten(file);
    reading.print.known = reading.print.record.known;
    return reading;
}

WatchedFile::Loss WatchedFile::judgeBytes(const Checkpoints& before, const FileState& file, const Checkpoints& after,
                                          bool mayStartAnew)
{
    // The record read differently around the look at the file: a checkpoint
    // began or ended meanwhile, the next look tells.
    if (!after.known || !(before == after))
        return Loss::None;
    const bool sameRecord = m_bytes.known && after == m_bytes.record;
    // Nothing changed the file's size or times: its bytes were not written
    // (a write sets both times).
    if (sameRecord && file == m_fileState)
        return Loss::None;
    if (!sameRecord && !mayStartAnew)
        return Loss::None;
    const Reading now = readBytes();
    if (now.state == Reading::Busy)
        return Loss::None;
    if (now.state == Reading::Unfinished)
        return Loss::Unfinished;
    if (now.state == Reading::Unreadable)
        return sameRecord ? Loss::Undecided : Loss::None;
    if (!sameRecord || !(now.print.record == m_bytes.record)) {
        // A checkpoint came between (or this is the first look): the file as it
        // is now is where the next look starts.
        m_bytes = now.print;
        m_fileState = file;
        return Loss::None;
    }
    // The size or a time changed, the bytes did not: a program that set the
    // time, changed the mode, rewrote a byte with its own value or cut the file
    // to its own size. Noted, so the next look starts from here.
    if (now.print.hash == m_bytes.hash) {
        m_fileState = file;
        return Loss::None;
    }
    // Other bytes, ending in a page of zero bytes: a program that sized the
    // file first and writes it from its start has not reached its end (the
    // file's own bytes may be on their way back), as with a file cut short.
    if (now.print.zeroTail)
        return Loss::Unfinished;
    // The bytes last read ended so: they may have been read in the middle of
    // such a write, and what came since tells nothing.
    if (m_bytes.zeroTail)
        return Loss::Undecided;
    // Other bytes under the same settled record: no checkpoint wrote them, so
    // another program did. Under a record a checkpoint left unfinished (one that
    // stopped half-way, or the index rebuilt from the log) a checkpoint ending
    // the same way could have written them too: the station cannot tell.
    return m_bytes.record.settled() ? Loss::Overwritten : Loss::Undecided;
}

WatchedFile::FileId WatchedFile::idOf(int descriptor)
{
    struct stat st {};
    if (descriptor < 0 || ::fstat(descriptor, &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    return FileId{st.st_dev, st.st_ino, true};
}

WatchedFile::EngineLog WatchedFile::engineLog() const
{
    sqlite3_file* log = nullptr;
    if (!m_handlesTold || sqlite3_file_control(m_db, "main", SQLITE_FCNTL_JOURNAL_POINTER, &log) != SQLITE_OK)
        return EngineLog{};
    // The engine's journal handle. The engine keeps no rollback journal open
    // outside a write transaction (it closes it with its lock on the file), and
    // none at all in WAL mode: an open one is its log, except inside a write
    // transaction of a connection not in WAL mode.
    if (!log || !log->pMethods || (!m_writer && sqlite3_txn_state(m_db, "main") == SQLITE_TXN_WRITE))
        return EngineLog{EngineLog::None, {}};
    const FileId id = idOf(unixDescriptor(m_db, log));
    return id.known ? EngineLog{EngineLog::Open, id} : EngineLog{};
}

void WatchedFile::noteJournals()
{
    if (m_path.empty())
        return;
    const EngineLog log = engineLog();
    if (log.state == EngineLog::Untold) {
        // A handle that cannot be read: the journal files at the path, as the
        // engine found them when it opened them a moment ago (at the opening;
        // one noted at a later look was not there then).
        if (!m_wal.known)
            m_wal = idOf(m_path + "-wal");
        if (!m_shm.known)
            m_shm = idOf(m_path + "-shm");
        // But those are the engine's only where this process keeps a descriptor
        // on each: the engine keeps its log open, and its index mapped, for as
        // long as the connection is open. A log and index it opened just before
        // another station set them aside are no longer at the path: there is
        // none until a station connects again, and then the ones there are that
        // station's, which no descriptor of this process reaches. What this
        // connection commits would go into the journal set aside (told as a
        // replaced journal, the connection is opened again). So a log the engine
        // has open with none at the path is elsewhere too, and the files are
        // asked whenever they are noted, at a commit as well: in WAL mode the
        // engine's journal handle is its log inside a write transaction too
        // (only outside WAL mode is it then the rollback journal). Taken unasked
        // there, another station's journal would pass for this connection's,
        // and its commits would go on into the log set aside, unseen, until it
        // set the other station's journal aside in turn.
        sqlite3_file* log = nullptr;
        const bool engineHasLog = sqlite3_file_control(m_db, "main", SQLITE_FCNTL_JOURNAL_POINTER, &log) == SQLITE_OK && log
                                  && log->pMethods && (m_writer || sqlite3_txn_state(m_db, "main") != SQLITE_TXN_WRITE);
        const auto held = [](const FileId& id) { return indexDescriptors(id.device, id.inode).count > 0; };
        if (engineHasLog && (!m_wal.known || !held(m_wal) || (m_shm.known && !held(m_shm)))) {
            m_logElsewhere = true;
            m_wal = {};
            m_shm = {};
        }
        return;
    }
    // The log is opened at the connection's first read in WAL mode.
    if (log.state == EngineLog::None)
        return;
    // The log the engine writes, told by its own handle: what stands at the
    // path may be another (this one set aside meanwhile, and another begun by a
    // station that connected again). The index the engine maps beside it is the
    // one at the path while the log still is there, asked after the index: an
    // index goes from the path only after its log went (a station setting a
    // journal aside moves the log first; the engine's last close removes them
    // only with every other connection gone, this one included), a log once gone
    // never comes back, and a new pair is begun only once both went.
    m_wal = log.id;
    const FileId index = idOf(m_path + "-shm");
    m_logElsewhere = !(idOf(m_path + "-wal") == log.id);
    if (!m_logElsewhere)
        m_shm = index;
}

bool WatchedFile::indexUnlinked()
{
    // Through the descriptor the engine keeps on the index (cheaper than a look
    // at the path, once per commit), found again when it no longer is the index.
    struct stat st {};
    const auto onIndex = [&] { return m_indexFd >= 0 && ::fstat(m_indexFd, &st) == 0 && FileId{st.st_dev, st.st_ino, true} == m_shm; };
    if (!onIndex()) {
        m_indexFd = indexDescriptors(m_shm.device, m_shm.inode).fd;
        if (!onIndex())
            return !(idOf(m_path + "-shm") == m_shm);
    }
    return st.st_nlink == 0;
}

bool WatchedFile::journalsOurs() const { return idOf(m_path + "-wal") == m_wal && idOf(m_path + "-shm") == m_shm; }

bool WatchedFile::journalsOursOrNone() const
{
    for (auto [id, suffix] : {std::pair{&m_wal, "-wal"}, std::pair{&m_shm, "-shm"}}) {
        struct stat st {};
        if (::stat((m_path + suffix).c_str(), &st) == 0 && !(FileId{st.st_dev, st.st_ino, true} == *id))
            return false;
    }
    return true;
}

void WatchedFile::removeJournals() const
{
    for (auto [id, suffix] : {std::pair{&m_wal, "-wal"}, std::pair{&m_shm, "-shm"}})
        takeAway(suffix, *id, {});
}

std::string WatchedFile::takeAway(const char* suffix, const FileId& id, const std::string& aside) const
{
    if (!id.known)
        return {};
    const std::string journal = m_path + suffix;
    // First to a name of this process's own, so that what is asked is the file
    // that was moved, not the one that stood at the path a moment before.
    std::string moving;
    for (int n = 0; n < 100 && moving.empty(); ++n) {
        const std::string name = journal + ".moviendo." + std::to_string(::getpid()) + '.' + std::to_string(n);
        if (renameNoReplace(journal, name) == 0)
            moving = name;
        else if (errno != EEXIST)
            return {}; // none at the path
    }
    if (moving.empty())
        return {};
    struct stat st {};
    if (!(::lstat(moving.c_str(), &st) == 0 && FileId{st.st_dev, st.st_ino, true} == id)) {
        // Another connection's: back at its name.
        if (renameNoReplace(moving, journal) != 0)
            std::fprintf(stderr, "El archivo %s de otra conexion no pudo volver a su nombre: quedo en %s.\n", journal.c_str(),
                         moving.c_str());
        return {};
    }
    if (aside.empty()) {
        ::unlink(moving.c_str());
        return moving;
    }
    // A log set aside goes under an ending no file kept beside the path has
    // ("demo.db-wal.apartado2" when "demo.db.apartado" is taken): the file that
    // went is named after it, the pair the recovery opens together.
    const std::string wal = m_path + "-wal";
    for (int n = 1; n < 1000; ++n) {
        const std::string name = aside + (n > 1 ? std::to_string(n) : std::string());
        struct stat taken {};
        if (name.rfind(wal, 0) == 0 && ::lstat((m_path + name.substr(wal.size())).c_str(), &taken) == 0)
            continue;
        if (renameNoReplace(moving, name) == 0)
            return name;
        if (errno != EEXIST)
            break;
    }
    return moving;
}

WatchedFile::Fence WatchedFile::fenceNewReaders(int descriptor)
{
    if (descriptor < 0)
        return Fence::None;
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = kPendingByte;
    lock.l_len = 1;
    // A reader holds the byte only while it takes its shared lock, and another
    // station setting its journal aside for as long as that takes. Held longer
    // by another process for writing, it is a connection that waits for this
    // one's shared lock to go (one that makes the file's journal mode WAL, or
    // writes it in another journal mode): no reader starts meanwhile either, and
    // it cannot go on before this connection closes.
    for (int tries = 0; tries < 2000; ++tries) {
        struct flock asked = lock;
        if (::fcntl(descriptor, F_SETLK, &asked) == 0)
            return Fence::Ours;
        if (errno != EAGAIN && errno != EACCES)
            return Fence::None;
        asked = lock;
        if (tries >= 10 && ::fcntl(descriptor, F_GETLK, &asked) == 0 && asked.l_type == F_WRLCK)
            return Fence::Theirs;
        sqlite3_sleep(5);
    }
    return Fence::None;
}

void WatchedFile::unfence(int descriptor)
{
    struct flock lock {};
    lock.l_type = F_UNLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = kPendingByte;
    lock.l_len = 1;
    if (descriptor >= 0)
        ::fcntl(descriptor, F_SETLK, &lock);
}

WatchedFile::LogMark WatchedFile::logMark(std::uint32_t frames) const
{
    const volatile std::uint32_t* index = logged() ? sharedIndex(m_main) : nullptr;
    if (!index)
        return {};
    LogMark mark;
    mark.frames = frames;
    mark.salt[0] = index[kSalt];
    mark.salt[1] = index[kSalt + 1];
    mark.known = true;
    return mark;
}

WatchedFile::LogMark WatchedFile::logMarkNow() const
{
    const volatile std::uint32_t* index = logged() ? sharedIndex(m_main) : nullptr;
    return index ? logMark(index[kLastFrame]) : LogMark{};
}

int WatchedFile::committed(void* self, sqlite3* db, const char* schema, int frames)
{
    auto* watch = static_cast<WatchedFile*>(self);
    if (watch->m_db == db && std::strcmp(schema, "main") == 0)
        watch->m_lastCommit = watch->logMark(std::uint32_t(frames));
    if (frames >= kAutoCheckpointFrames) {
        sqlite3_wal_checkpoint(db, schema);
        // What this checkpoint wrote into the file is the engine's own: the next
        // look starts from the file as it left it.
        if (watch->m_db == db)
            watch->check();
    }
    return SQLITE_OK;
}

bool WatchedFile::logStillNamed() const
{
    sqlite3_file* log = engineLogFile();
    const int descriptor = log ? unixDescriptor(m_db, log) : -1;
    struct stat st {};
    return descriptor >= 0 && ::fstat(descriptor, &st) == 0 && st.st_nlink > 0;
}

bool WatchedFile::pathLinked() const
{
    struct stat st {};
    return ::lstat(m_path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool WatchedFile::stillNamed() const
{
    // Through a descriptor the engine keeps on the file: a name of the file would
    // reach another one.
    const IndexDescriptors held = indexDescriptors(m_file.device, m_file.inode);
    struct stat st {};
    return held.fd >= 0 && ::fstat(held.fd, &st) == 0 && st.st_nlink > 0;
}

bool WatchedFile::logCopied() const
{
    const volatile std::uint32_t* index = logged() ? sharedIndex(m_main) : nullptr;
    return index && index[kCopied] == index[kLastFrame];
}

void WatchedFile::copyLogIntoMovedFile()
{
    // A link at the path leads new connections to a journal of their own even
    // when it reaches this very file: copying this journal into the file would
    // write under theirs.
    if (!stillNamed() || pathLinked()) {
        settleGoneFile();
        return;
    }
    const IndexDescriptors index = indexDescriptors(m_shm.device, m_shm.inode);
    // The engine copies no journal into a file gone from its path at a close:
    // copied here, into the file the connection holds, when nobody wrote into the
    // journal since this connection's last commit (else it may hold what a file
    // put at the path took in: that file's users close with it). Another station
    // on the moved file that wrote last does it as it closes.
    if (logMarkNow() == m_lastCommit)
        sqlite3_wal_checkpoint_v2(m_db, "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    // Its journal goes once nobody uses it and all of it is in the moved file: at
    // the path it would be applied to the next file put there.
    if (logCopied() && takeIndex(index)) {
        removeJournals();
        giveIndexBack(index);
    }
}

void WatchedFile::settleGoneFile()
{
    // The file the connection holds has no name left: deleted, or another file
    // put in its place by rename (a copy renamed over it, a sync or backup tool
    // that writes a temporary file and renames it over the target). It dies with
    // its last connection, and its journal beside the path may hold the only copy
    // of what the stations recorded since the last checkpoint, the file itself
    // what the checkpoints copied into it. So, with every commit and checkpoint of
    // every connection held off (the writer and checkpoint locks of the index they
    // all share), the station first keeps what it cannot get back, then judges
    // how the stations go on:
    // - the file now at the path is the file's own bytes: the journal stays with
    //   it, nothing else is needed (every piece is in the two);
    // - anything else: the file that went is copied beside the path (read through
    //   the engine's handle) and named with its journal as a pair
    //   (`demo.db.apartadoN`, `demo.db-wal.apartadoN`), which the recovery opens
    //   together; then
    //   - the file's own bytes with this log's checkpoints written into them (a
    //     station that took the journal as that file's recorded on it): the
    //     journal stays, the pair holds a copy of it;
    //   - another file, or none: the journal goes aside as the pair's, and the
    //     file there keeps its own bytes: the stations connect again on it with a
    //     journal of their own. But a log begun anew since this connection last
    //     looked may have been begun on the file there, by stations that took it
    //     as that file's: while any connection is on that file, the log stays with
    //     it (the file that went is kept alone: the log's frames are not its);
    //     with none, the log goes aside all the same, and a copy of the file there
    //     is kept with a copy of the log as a second pair, whichever file the
    //     frames were written on.
    // When the locks cannot be had, both copies are kept and the journal stays.
    const LogHeld hold(*this);
    if (logged() && !journalsOurs()) {
        // Only the journal this connection wrote: one another station set aside
        // (with the file that went, as its pair), or the engine's last close
        // removed empty, is no longer this connection's to keep, and nothing was
        // committed into it since (every commit asks first). One that went from
        // the path with the file (their folder moved away) is still theirs under
        // other names: copies of the two are kept beside the path, once.
        if (const std::string pair = logStillNamed() ? keepCopiesOnce() : std::string(); !pair.empty()) {
            const std::string now = nameOfOpenFile();
            std::fprintf(stderr,
                         "El archivo de la base de datos %s se fue de su lugar con su diario y sigue en %s: una copia de los "
                         "dos quedo en %s.\n",
                         m_path.c_str(), now.empty() ? "(otro nombre)" : now.c_str(), pair.c_str());
        }
    } else if (!hold.writes || !hold.checkpoints) {
        const std::string kept = keepCopies();
        std::fprintf(stderr,
                     "El archivo de la base de datos %s fue borrado o reemplazado mientras estaba abierto, y otra conexion "
                     "no dejo comprobarlo: su diario quedo a su lado y una copia de los dos quedo en %s.\n",
                     m_path.c_str(), kept.empty() ? "(no se pudo copiar)" : kept.c_str());
    } else {
        settleHeld();
    }
}

void WatchedFile::settleHeld()
{
    // A descriptor of the file at the path: one this process keeps already (a
    // connection of the program on it), or one opened here, for reading and the
    // fence, and closed before the engine opens that file again: this process
    // then holds no lock on it for the close to drop.
    struct stat st {};
    const bool there = ::stat(m_path.c_str(), &st) == 0;
    const int ours = there ? indexDescriptors(st.st_dev, st.st_ino).fd : -1;
    int descriptor = ours;
    int opened = -1;
    if (there && descriptor < 0) {
        opened = ::open(m_path.c_str(), O_RDWR | O_CLOEXEC);
        if (opened < 0)
            opened = ::open(m_path.c_str(), O_RDONLY | O_CLOEXEC);
        if (opened >= 0 && idOf(opened) == FileId{st.st_dev, st.st_ino, true})
            descriptor = opened;
    }
    // A link at the path: whatever it reaches, the stations that connect through
    // it keep their journal beside its target, and this one would serve nobody:
    // it goes aside with the file that went, as for another file.
    const bool linked = pathLinked();
    const LogFit fit = descriptor >= 0 && !linked ? judgeGoneFile(descriptor) : LogFit::DoesNot;
    if (fit == LogFit::Same)
        noteJournalStays();
    if (fit != LogFit::Same) {
        const std::string kept = keepCopy(m_main, "archivo");
        if (fit == LogFit::Fits) {
            noteJournalStays();
            const std::string pair = keepPair(kept, keepCopy(engineLogFile(), "diario"));
            std::fprintf(stderr,
                         "El archivo de la base de datos %s fue reemplazado mientras estaba abierto por sus propios bytes, "
                         "con lo que otra estacion copio en el desde su diario: el diario sigue con el. El archivo que se fue "
                         "quedo copiado en %s, con una copia de su diario.\n",
                         m_path.c_str(), pair.empty() ? "(no se pudo copiar)" : pair.c_str());
        } else if (!linked && !logKept() && there && othersOnFile(descriptor, ours >= 0)) {
            noteJournalStays();
            const std::string alone = keepPair(kept, {});
            std::fprintf(stderr,
                         "El archivo de la base de datos %s fue reemplazado mientras estaba abierto, y las estaciones del "
                         "archivo puesto en su lugar empezaron su diario de nuevo: el diario sigue con el. El archivo que se "
                         "fue quedo copiado en %s.\n",
                         m_path.c_str(), alone.empty() ? "(no se pudo copiar)" : alone.c_str());
        } else {
            // A log begun anew, with frames, and nobody on the file there: its
            // frames may be that file's (a station that took the journal as its
            // own, ended since): a copy of that file is kept with a copy of them.
            std::string atPathCopy;
            std::string logCopy;
            if (!linked && !logKept() && there && logFrames() > 0) {
                DescriptorFile atPath(descriptor);
                atPathCopy = keepCopy(atPath.file(), "puesto");
                logCopy = keepCopy(engineLogFile(), "diario");
            }
            const std::string aside = putJournalAside(there ? Aside::Replaced : Aside::Deleted, descriptor);
            // A journal that could not be moved stays at the path: the pair gets
            // a copy of it.
            const bool stayed = logged() && idOf(m_path + "-wal") == m_wal;
            const std::string name = stayed ? keepPair(kept, keepCopy(engineLogFile(), "diario")) : nameKeptBytes(kept, aside);
            std::fprintf(stderr, "El archivo de la base de datos %s que ya no esta en su lugar quedo copiado en %s%s\n",
                         m_path.c_str(), name.empty() ? "(no se pudo copiar)" : name.c_str(),
                         stayed             ? ", con una copia de su diario, que no se pudo apartar."
                         : aside.empty()    ? ": guarda todo lo grabado en el."
                                            : ": con su diario apartado guarda todo lo grabado en el.");
            if (!atPathCopy.empty() || !logCopy.empty()) {
                const std::string second = keepPair(atPathCopy, logCopy);
                std::fprintf(stderr,
                             "El archivo puesto en el lugar de %s quedo copiado en %s con una copia del diario, que fue "
                             "empezado de nuevo y puede ser suyo.\n",
                             m_path.c_str(), second.c_str());
            }
        }
    }
    if (opened >= 0)
        ::close(opened);
}

std::uint32_t WatchedFile::logFrames() const
{
    const volatile std::uint32_t* index = logged() ? sharedIndex(m_main) : nullptr;
    return index ? index[kLastFrame] : 0;
}

bool WatchedFile::logKept() const
{
    // Not begun anew since this connection last looked (its last commit, or the
    // last read of the file's bytes): every frame since was added to the log this
    // connection wrote, on the file that went.
    const volatile std::uint32_t* index = logged() ? sharedIndex(m_main) : nullptr;
    if (!index)
        return !logged();
    const auto sameLog = [&](const std::uint32_t (&salt)[2]) { return salt[0] == index[kSalt] && salt[1] == index[kSalt + 1]; };
    return (m_lastCommit.known && sameLog(m_lastCommit.salt)) || (m_bytes.known && sameLog(m_bytes.record.salt));
}

bool WatchedFile::othersOnFile(int descriptor, bool ours)
{
    // A connection of this program on that file keeps a descriptor on it; one of
    // another process holds the engine's shared lock on it for as long as it is
    // open in WAL mode (its lock bytes, from the pending byte on), which a test
    // through any descriptor of the file shows.
    if (ours)
        return true;
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = kPendingByte;
    lock.l_len = 512;
    return ::fcntl(descriptor, F_GETLK, &lock) != 0 || lock.l_type != F_UNLCK;
}

sqlite3_file* WatchedFile::engineLogFile() const
{
    sqlite3_file* log = nullptr;
    if (!logged() || sqlite3_file_control(m_db, "main", SQLITE_FCNTL_JOURNAL_POINTER, &log) != SQLITE_OK || !log || !log->pMethods)
        return nullptr;
    return log;
}

LogFit WatchedFile::judgeGoneFile(int atPath) const
{
    const volatile std::uint32_t* index = logged() ? sharedIndex(m_main) : nullptr;
    if (logged() && !index)
        return LogFit::DoesNot;
    DescriptorFile other(atPath);
    const FileState before = stateOf(atPath);
    const LogState log = index ? LogState{index[kLastFrame], index[kCopied], index[kPages]} : LogState{};
    const LogFit fit = logFits(m_main, engineLogFile(), log, other.file());
    // Written while it was read, or unreadable: not the file's own bytes, which
    // is all that keeps the journal with it.
    if (!(stateOf(atPath) == before) || fit == LogFit::Unknown)
        return LogFit::DoesNot;
    return fit;
}

bool WatchedFile::holdWriteLock(bool take) const
{
    sqlite3_file* file = m_main;
    if (!file || file->pMethods->iVersion < 2 || !file->pMethods->xShmLock)
        return false;
    constexpr int kWriteLock = 0; // the engine's first lock slot of the index: its writer's
    if (!take)
        return file->pMethods->xShmLock(file, kWriteLock, 1, SQLITE_SHM_UNLOCK | SQLITE_SHM_EXCLUSIVE) == SQLITE_OK;
    // A station's transaction records one piece: waited for as the engine waits
    // for a lock, a little at a time, for up to ten seconds.
    for (int tries = 0; tries < 2000; ++tries) {
        if (file->pMethods->xShmLock(file, kWriteLock, 1, SQLITE_SHM_LOCK | SQLITE_SHM_EXCLUSIVE) == SQLITE_OK)
            return true;
        sqlite3_sleep(5);
    }
    return false;
}

void WatchedFile::setJournalAside()
{
    // The journal was kept on the bytes that were written over: any connection
    // that opens the file now would read the file under it (rows of before the
    // copy back in the copy, or a damaged file) and write on it, and the last to
    // close would copy it into the file. So it goes from the path now, with the
    // engine's writer lock held so that nobody commits into it meanwhile.
    if (!sqlite3_get_autocommit(m_db))
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    if (!holdWriteLock(true))
        return;
    putJournalAside(Aside::WrittenOver, indexDescriptors(m_file.device, m_file.inode).fd);
    holdWriteLock(false);
}

std::string WatchedFile::keepCopy(sqlite3_file* file, const char* what) const
{
    // Read through the engine's handle (or one over a descriptor this process
    // keeps), with the checkpoint lock held by the caller, so that no checkpoint
    // writes it meanwhile; written under a name of this process's own first.
    sqlite3_int64 size = 0;
    if (!file || !file->pMethods || file->pMethods->xFileSize(file, &size) != SQLITE_OK || size <= 0)
        return {};
    const std::string kept = m_path + ".apartando." + what + '.' + std::to_string(::getpid());
    struct stat own {};
    const IndexDescriptors held = indexDescriptors(m_file.device, m_file.inode);
    const mode_t mode = held.fd >= 0 && ::fstat(held.fd, &own) == 0 ? (own.st_mode & 0666) : 0600;
    ::unlink(kept.c_str()); // one this process left behind
    const int out = ::open(kept.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (out < 0)
        return {};
    constexpr int kChunk = 256 * 1024;
    std::vector<unsigned char> buffer(kChunk);
    bool whole = true;
    for (sqlite3_int64 at = 0; whole && at < size; at += kChunk) {
        const int amount = int(std::min<sqlite3_int64>(kChunk, size - at));
        whole = file->pMethods->xRead(file, buffer.data(), amount, at) == SQLITE_OK;
        for (int done = 0; whole && done < amount;) {
            const ssize_t n = ::write(out, buffer.data() + done, std::size_t(amount - done));
            if (n < 0 && errno == EINTR)
                continue;
            whole = n > 0;
            done += n > 0 ? int(n) : 0;
        }
    }
    whole = ::fsync(out) == 0 && whole;
    ::close(out);
    if (!whole) {
        ::unlink(kept.c_str());
        return {};
    }
    return kept;
}

std::string WatchedFile::keepPair(const std::string& file, const std::string& journal) const
{
    // Under the first ending neither of the two has ("demo.db.apartado2" with
    // "demo.db-wal.apartado2"): the pair the engine opens as a file and its
    // journal. A journal copy without its file is kept all the same.
    const std::string wal = m_path + "-wal";
    for (int n = 1; n < 1000; ++n) {
        const std::string ending = ".apartado" + (n > 1 ? std::to_string(n) : std::string());
        struct stat taken {};
        if (::lstat((m_path + ending).c_str(), &taken) == 0 || ::lstat((wal + ending).c_str(), &taken) == 0)
            continue;
        if (!file.empty() && renameNoReplace(file, m_path + ending) != 0) {
            if (errno == EEXIST)
                continue;
            break;
        }
        if (!journal.empty() && renameNoReplace(journal, wal + ending) != 0) {
            if (errno == EEXIST && (file.empty() || ::rename((m_path + ending).c_str(), file.c_str()) == 0))
                continue;
            return file.empty() ? journal : m_path + ending;
        }
        return file.empty() ? wal + ending : m_path + ending;
    }
    return !file.empty() ? file : journal;
}

std::string WatchedFile::nameKeptBytes(const std::string& kept, const std::string& journalAside) const
{
    // Beside the journal set aside under the same ending ("demo.db.apartado2" with
    // "demo.db-wal.apartado2"). With no journal set aside (it held no frame), the
    // first free name.
    const std::string wal = m_path + "-wal";
    if (kept.empty())
        return {};
    if (journalAside.rfind(wal, 0) == 0 && renameNoReplace(kept, m_path + journalAside.substr(wal.size())) == 0)
        return m_path + journalAside.substr(wal.size());
    return keepPair(kept, {});
}

std::string WatchedFile::putJournalAside(Aside why, int fenceOn)
{
    // The journal goes from the path even while other stations' old connections
    // still use it (they are as lost as this one and find it gone): a station
    // that connects again starts a journal of its own on the file as it is. The
    // log is kept beside the file under another name, for whoever sorts out what
    // the other program did: the pieces in it were told recorded, this station's
    // own too, and the file may lack them. Only a log that holds no frame is
    // removed.
    //
    // Only the journal this connection used goes, and only while no connection
    // of another process can start on the file at the path: a station that found
    // the file lost too may already have set it aside and connected again, with a
    // journal of its own at the same names, which stays (each file is told by
    // its identity as it is moved, and one that is not this connection's is put
    // back). Whatever cannot be done so is left at its place. With no file at the
    // path there is nothing for a connection to start on.
    Fence fence = Fence::None;
    if (why != Aside::Deleted) {
        fence = fenceNewReaders(fenceOn);
        if (fence == Fence::None)
            return {};
    }
    std::string setAside;
    const IndexDescriptors index = indexDescriptors(m_shm.device, m_shm.inode);
    const volatile std::uint32_t* shared = sharedIndex(m_main);
    if (shared && shared[kLastFrame] == 0 && takeIndex(index)) {
        removeJournals();
        giveIndexBack(index);
    } else if (const std::string aside = takeAway("-wal", m_wal, m_path + "-wal.apartado"); !aside.empty()) {
        // The log first: a connection opening between the two would find the old
        // index without its log and fail, never read the log without its index.
        takeAway("-shm", m_shm, {});
        // A log with nothing past its header (emptied by a checkpoint that
        // restarted it) holds nothing recorded: it goes, with no word.
        constexpr off_t kLogHeader = 32;
        struct stat kept {};
        if (::stat(aside.c_str(), &kept) == 0 && kept.st_size <= kLogHeader) {
            ::unlink(aside.c_str());
        } else {
            setAside = aside;
            // Said where whoever looks after the program reads what it says
            // beside its windows, also at a close that shows nothing.
            const char* what = why == Aside::WrittenOver ? "fue escrito por otro programa"
                               : why == Aside::Replaced  ? "fue reemplazado por otro archivo"
                                                         : "fue borrado";
            std::fprintf(stderr,
                         "El archivo de la base de datos %s %s mientras estaba abierto: "
                         "su diario, con lo grabado que no estaba en el archivo, quedo apartado en %s.\n",
                         m_path.c_str(), what, aside.c_str());
        }
    }
    if (fence == Fence::Ours)
        unfence(fenceOn);
    return setAside;
}

void WatchedFile::closing()
{
    if (!m_db) {
        forget();
        return;
    }
    const Loss loss = check(false);
    // Asked again: a file moved away and back (or reached again through its link)
    // is at its journal's path again.
    if ((loss == Loss::None || loss == Loss::Moved) && reaches(m_path) && idOf(m_path).known && !pathLinked()) {
        const IndexDescriptors index = logged() ? indexDescriptors(m_shm.device, m_shm.inode) : IndexDescriptors{};
        if (!indexAlone(index) || !journalsOursOrNone()) {
            int persist = 1;
            sqlite3_file_control(m_db, "main", SQLITE_FCNTL_PERSIST_WAL, &persist);
        }
    } else {
        // The engine's close copies nothing into the file nor removes anything:
        // what is done with the journal is done here.
        sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        if (loss == Loss::Undecided || loss == Loss::Unfinished) {
            // Nothing told whether the file is still the one the journal was
            // kept on: both stay as they are, for plant IT; a file met in the
            // middle of a write is looked at again by the next connection.
            int persist = 1;
            sqlite3_file_control(m_db, "main", SQLITE_FCNTL_PERSIST_WAL, &persist);
            if (loss == Loss::Unfinished)
                handOver();
        } else if (logged() && journalsOursOrNone()) {
            if (loss == Loss::Moved && !m_kept)
                copyLogIntoMovedFile();
            else if (loss == Loss::Overwritten)
                setJournalAside();
        }
    }
    sqlite3_wal_hook(m_db, nullptr, nullptr);
    forget();
}

} // namespace ado::sqlite
