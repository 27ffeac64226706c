#include "DatabaseFile.h"
#include "ErrorMap.h"
#include "Functions.h"
#include "platform/ado/Backend.h"
#include "platform/ado/DataFolder.h"
#include "TextFold.h"
#include "WholeFile.h"
#include "platform/ado/Enums.h"
#include "platform/runtime/RuntimeError.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

namespace ado::sqlite {

namespace {

[[noreturn]] void failed(const QString& message)
{
    throw RuntimeError(hresult::Fail, message, QStringLiteral("createDatabaseFile"));
}

// Runs a script statement by statement, so a failure can name its line.
void runScript(sqlite3* db, const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        failed(QStringLiteral("Cannot read %1: %2").arg(file, f.errorString()));
    const QByteArray sql = f.readAll();
    const char* p = sql.constData();
    const char* end = p + sql.size();
    while (p < end) {
        sqlite3_stmt* stmt = nullptr;
        const char* tail = nullptr;
        if (sqlite3_prepare_v2(db, p, int(end - p), &stmt, &tail) != SQLITE_OK) {
            const int line = int(std::count(sql.constData(), p, '\n')) + 1;
            failed(QStringLiteral("%1, statement after line %2: %3").arg(file).arg(line).arg(QString::fromUtf8(sqlite3_errmsg(db))));
        }
        if (stmt) {
            int rc;
            while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {}
            if (rc != SQLITE_DONE) {
                const int line = int(std::count(sql.constData(), p, '\n')) + 1;
                const QString message = QString::fromUtf8(sqlite3_errmsg(db));
                sqlite3_finalize(stmt);
                failed(QStringLiteral("%1, statement after line %2: %3").arg(file).arg(line).arg(message));
            }
            sqlite3_finalize(stmt);
        }
        p = tail;
    }
}

} // namespace

void createDatabaseFile(const QString& path, const QStringList& scriptFiles)
{
    const QFileInfo target(path);
    if (!QDir().mkpath(target.absolutePath()))
        failed(QStringLiteral("Cannot create the folder %1").arg(target.absolutePath()));
    const QString temp = target.absoluteFilePath() + QStringLiteral(".making");
    QFile::remove(temp);
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(temp).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        const QString message = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_close_v2(db);
        failed(QStringLiteral("Cannot create %1: %2").arg(temp, message));
    }
    // Made in the write-ahead journal the stations keep (the file's header says
    // so), so that no station switches it as it opens: the engine does not wait
    // for a switch another connection makes at the same moment. Closing the only
    // connection puts the journal's pages into the file and leaves nothing beside it.
    if (sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr) != SQLITE_OK) {
        const QString message = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_close_v2(db);
        QFile::remove(temp);
        failed(QStringLiteral("Cannot write %1: %2").arg(temp, message));
    }
    SessionState session;
    registerCollation(db);
    registerFunctions(db, &session);
    sqlite3_exec(db, "PRAGMA foreign_keys=ON", nullptr, nullptr, nullptr);
    restrictStatements(db, &session.refused); // the scripts get what every connection of the program gets
    try {
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        for (const QString& script : scriptFiles)
            runScript(db, script);
        if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
            failed(QStringLiteral("Cannot write %1: %2").arg(temp, QString::fromUtf8(sqlite3_errmsg(db))));
    } catch (...) {
        sqlite3_close_v2(db);
        QFile::remove(temp);
        throw;
    }
    sqlite3_close_v2(db);
    // A journal left beside it holds pages the file lacks.
    if (QFileInfo::exists(temp + QStringLiteral("-wal"))) {
        QFile::remove(temp);
        failed(QStringLiteral("Cannot write %1: its journal was not written into it").arg(temp));
    }
    QFile::remove(path);
    if (!QFile::rename(temp, path)) {
        QFile::remove(temp);
        failed(QStringLiteral("Cannot write %1").arg(path));
    }
}

QString existingDatabaseFile(const QString& databaseName)
{
    const QString name = databaseName.trimmed();
    const auto fail = [&](const QString& reason) {
        throw detail::ProviderFailure(databaseOpenError(name, reason, false, {}));
    };
    if (name.isEmpty())
        fail(QStringLiteral("no database name was given"));
    const QString file = databaseFile(name);
    if (file.isEmpty())
        fail(QStringLiteral("\"%1\" is not a valid database name").arg(name));
    const QString folder = dataFolder();
    if (!QFileInfo(folder).isDir())
        fail(QStringLiteral("the data folder %1 does not exist").arg(folder));
    if (!QFileInfo(file).isFile())
        fail(QStringLiteral("there is no database file %1").arg(file));
    return file;
}

QString unfinishedFileRefusal(const QString& file)
{
    sqlite3* peek = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &peek, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(peek);
        return QString();
    }
    sqlite3_file* handle = nullptr;
    const bool unfinished = sqlite3_file_control(peek, "main", SQLITE_FCNTL_FILE_POINTER, &handle) == SQLITE_OK
                            && unfinishedFile(handle, PagesRule::NotInWal);
    sqlite3_close_v2(peek);
    return unfinished ? unfinishedFileReason(file) : QString();
}

QString unfinishedFileReason(const QString& file)
{
    // What was recorded before is beside the file only where a journal holds a
    // frame past its own header (32 bytes): a file emptied while no station had
    // it open has none.
    const bool journal = QFileInfo(file + QStringLiteral("-wal")).size() > 32;
    return QStringLiteral("the file %1 holds no whole database (it is empty, shorter than its header says, or its header "
                          "is not written yet): another program may be writing it")
               .arg(file)
           + (journal ? QStringLiteral("; what was recorded before stays beside it, in its journal") : QString());
}

bool readOnlyFile(const QString& file)
{
    const QFileInfo info(file);
    const QFileInfo folder(info.absolutePath());
    // The mode bits alone (the "user" permission is what this account may do).
    constexpr QFile::Permissions anyWrite = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    const auto readOnly = [&](const QFileInfo& i) { return !i.isWritable() || !(i.permissions() & anyWrite); };
    return info.isFile() && (readOnly(info) || readOnly(folder));
}

} // namespace ado::sqlite
