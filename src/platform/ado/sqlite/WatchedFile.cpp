#include "WatchedFile.h"
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace ado::sqlite {

namespace {

// Read through the connection's own handle of the file: opening the file a second
// time and closing it would drop the locks the engine holds on it.
bool beginsWithHeader(sqlite3* db)
{
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file || !file->pMethods)
        return true; // nothing to ask: taken as whole
    static constexpr char kHeader[] = "SQLite format 3"; // 16 bytes with its closing zero
    char head[sizeof kHeader] = {};
    // A file shorter than the header reads short (an error).
    return file->pMethods->xRead(file, head, int(sizeof head), 0) == SQLITE_OK
        && std::memcmp(head, kHeader, sizeof head) == 0;
}

} // namespace

void WatchedFile::watch(sqlite3* db)
{
    *this = WatchedFile();
    m_db = db;
    if (!db)
        return;
    m_headed = beginsWithHeader(db);
    if (const char* path = sqlite3_db_filename(db, "main"); path && *path)
        m_path = path;
    noteJournals();
}

WatchedFile::Loss WatchedFile::check()
{
    if (m_loss != Loss::None || !m_db)
        return m_loss;
    if (movedNow())
        return m_loss = Loss::Moved;
    const bool headed = beginsWithHeader(m_db);
    if (m_headed && !headed)
        m_loss = Loss::Overwritten;
    m_headed = headed;
    if (m_loss == Loss::None && !(m_wal.known && m_shm.known))
        noteJournals();
    return m_loss;
}

bool WatchedFile::movedNow() const
{
    int moved = 0;
    return m_db && sqlite3_file_control(m_db, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved;
}

bool WatchedFile::lost() { return check() != Loss::None; }

void WatchedFile::noteJournals()
{
    if (m_path.empty())
        return;
    for (auto [id, suffix] : {std::pair{&m_wal, "-wal"}, std::pair{&m_shm, "-shm"}}) {
        struct stat st {};
        if (!id->known && ::stat((m_path + suffix).c_str(), &st) == 0)
            *id = FileId{st.st_dev, st.st_ino, true};
    }
}

void WatchedFile::removeJournals() const
{
    for (auto [id, suffix] : {std::pair{&m_wal, "-wal"}, std::pair{&m_shm, "-shm"}}) {
        const std::string journal = m_path + suffix;
        struct stat st {};
        if (id->known && ::stat(journal.c_str(), &st) == 0 && st.st_dev == id->device && st.st_ino == id->inode)
            ::unlink(journal.c_str());
    }
}

void WatchedFile::closing()
{
    const Loss loss = check();
    if (loss == Loss::Overwritten)
        sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // Asked again: a file moved away and back is the connection's own again, and
    // the engine copies the journal into it as it closes.
    else if (loss == Loss::Moved && movedNow())
        removeJournals();
    forget();
}

} // namespace ado::sqlite
