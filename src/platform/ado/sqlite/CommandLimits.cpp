#include "CommandLimits.h"
#include "ErrorMap.h"
#include "platform/ado/Backend.h"
#include "platform/ado/LockWait.h"
#include "platform/ado/ReadCut.h"
#include <algorithm>

namespace ado::sqlite {

void CommandLimits::attach(sqlite3* db, bool waitForLocks)
{
    m_db = db;
    if (!db)
        return;
    sqlite3_limit(db, SQLITE_LIMIT_LENGTH, kMaxValueBytes);
    if (waitForLocks)
        sqlite3_busy_handler(db, &CommandLimits::onBusy, this);
    sqlite3_progress_handler(db, kProgressStep, &CommandLimits::onProgress, this);
}

void CommandLimits::commandStarts()
{
    if (m_telling)
        return;
    if (m_depth++ == 0)
        m_command.start();
}

void CommandLimits::commandEnds()
{
    if (m_telling || m_depth == 0)
        return;
    if (--m_depth == 0)
        m_command.invalidate();
}

int CommandLimits::runOpening(const char* sql, char** message)
{
    for (int tries = 0;; ++tries) {
        sqlite3_free(*message);
        *message = nullptr;
        const int rc = sqlite3_exec(m_db, sql, nullptr, nullptr, message);
        const int primary = rc & 0xff;
        if ((primary != SQLITE_BUSY && primary != SQLITE_LOCKED) || waitForLock(tries) == 0)
            return rc;
    }
}

void CommandLimits::refuseWhileTelling(const QString& database) const
{
    if (m_telling)
        throw detail::ProviderFailure(serverError(1222, QStringLiteral("Lock request time out period exceeded: the database \"%1\" "
                                                                       "is waiting for another program.").arg(database)));
}

bool CommandLimits::readStops()
{
    ReadCut* cut = ReadCut::current();
    if (!cut || !cut->rowRead() || m_telling)
        return false;
    return askCut();
}

bool CommandLimits::askCut()
{
    ReadCut* cut = ReadCut::current();
    m_stepsSinceAsk = 0;
    if (!cut)
        return false;
    m_telling = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{m_telling};
    return cut->ask();
}

int CommandLimits::onBusy(void* self, int count)
{
    return static_cast<CommandLimits*>(self)->waitForLock(count);
}

int CommandLimits::waitForLock(int count)
{
    // Non-zero tries again, 0 gives up with the lock error. A wait outside any
    // command (opening the file) is measured from its own start.
    if (count == 0)
        m_wait.start();
    const QElapsedTimer& clock = m_command.isValid() ? m_command : m_wait;
    const qint64 used = clock.elapsed();
    if (m_timeoutMs >= 0 && used >= m_timeoutMs)
        return 0;
    // Short pauses first: most locks are held for a few milliseconds.
    qint64 pause = count < 10 ? 1 + count : 20;
    if (m_timeoutMs >= 0)
        pause = std::max<qint64>(1, std::min(pause, m_timeoutMs - used));
    sqlite3_sleep(int(pause));
    if (m_wait.elapsed() >= detail::kNoticeAfterMs) {
        m_telling = true;
        struct Reset {
            bool& flag;
            ~Reset() { flag = false; }
        } reset{m_telling};
        detail::noteLockWait();
    }
    return 1;
}

int CommandLimits::onProgress(void* self)
{
    // Non-zero interrupts the statement: the engine reports it as interrupted,
    // told to the program as the client's time-out, or, when the program's cut
    // said stop, as the read's end (cutInterrupted).
    auto& limits = *static_cast<CommandLimits*>(self);
    if (limits.m_timeoutMs >= 0 && limits.m_command.isValid() && limits.m_command.elapsed() >= limits.m_timeoutMs)
        return 1;
    if (!limits.m_reading || limits.m_telling || ++limits.m_stepsSinceAsk < kProgressStepsBetweenAsks)
        return 0;
    if (!limits.askCut())
        return 0;
    limits.m_cutInterrupted = true;
    return 1;
}

} // namespace ado::sqlite
