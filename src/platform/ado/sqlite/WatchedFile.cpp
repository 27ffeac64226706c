#include "WatchedFile.h"
#include <cstring>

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
    m_headed = db && beginsWithHeader(db);
}

WatchedFile::Loss WatchedFile::check()
{
    if (m_loss != Loss::None || !m_db)
        return m_loss;
    int moved = 0;
    if (sqlite3_file_control(m_db, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved)
        return m_loss = Loss::Moved;
    const bool headed = beginsWithHeader(m_db);
    if (m_headed && !headed)
        m_loss = Loss::Overwritten;
    m_headed = headed;
    return m_loss;
}

bool WatchedFile::lost() { return check() != Loss::None; }

void WatchedFile::closing()
{
    if (check() == Loss::Overwritten)
        sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    forget();
}

} // namespace ado::sqlite
