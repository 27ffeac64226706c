#pragma once
// What one command may take from the engine, the same on both routes (the embedded
// engine, and the SQLite driver through ODBC, whose connection is the same engine
// in the same process):
// - time: a command (one call into the backend: a batch, a transaction step, a row
//   change) runs at most the command time-out, its wait for another program's lock
//   included, then ends with the client's "Query timeout expired"; a wait that lasts
//   is told to the program (LockWait.h), once per pause, from here alone;
// - size: no text or binary value grows past kMaxValueBytes, so a function asked
//   for gigabytes fails at once instead of taking the machine's memory.
#include <QElapsedTimer>
#include <QString>
#include <sqlite3.h>

namespace ado::sqlite {

class CommandLimits {
public:
    // Far above anything the program stores (its longest values are settings and
    // logged statements), far below what would exhaust a station's memory.
    static constexpr int kMaxValueBytes = 64 * 1024 * 1024;
    // Engine instructions between two looks at the clock.
    static constexpr int kProgressStep = 2000;
    // Looks at the clock between two asks of the program's cut while the engine
    // works toward a read's next row (about half a million instructions: a few
    // milliseconds; a read that gives rows is asked by its rows instead).
    static constexpr int kProgressStepsBetweenAsks = 256;

    // While one lives, the statement whose rows the connection reads may be
    // stopped by the program's cut (ReadCut.h) also while the engine computes
    // before its next row: a sort, a grouping, a count, a scan that finds few
    // rows. The engine then ends the statement as interrupted, and
    // cutInterrupted() tells that the cut did it. Only a statement that writes
    // nothing is given one.
    class Reading {
    public:
        Reading(CommandLimits& limits, bool readOnly) : m_limits(readOnly ? &limits : nullptr)
        {
            if (m_limits) {
                m_limits->m_reading = true;
                m_limits->m_stepsSinceAsk = 0;
                m_limits->m_cutInterrupted = false;
            }
        }
        ~Reading()
        {
            if (m_limits)
                m_limits->m_reading = false;
        }
        Reading(const Reading&) = delete;
        Reading& operator=(const Reading&) = delete;

    private:
        CommandLimits* m_limits;
    };

    // A connection's opening, while one lives: its waits for another program's
    // lock are counted on one clock, up to the time-out (the connection time-out,
    // set before), however many statements the opening runs.
    class Opening {
    public:
        explicit Opening(CommandLimits& limits) : m_limits(limits) { m_limits.commandStarts(); }
        ~Opening() { m_limits.commandEnds(); }
        Opening(const Opening&) = delete;
        Opening& operator=(const Opening&) = delete;

    private:
        CommandLimits& m_limits;
    };

    // Installs the handlers on the connection; `waitForLocks` false leaves the
    // connection's own lock wait as it is.
    void attach(sqlite3* db, bool waitForLocks = true);
    void detach() { m_db = nullptr; }
    void setTimeout(int seconds) { m_timeoutMs = seconds > 0 ? qint64(seconds) * 1000 : -1; }
    // One call into the backend starts and ends; a call made while a wait is being
    // told (refused by the backend) leaves the waiting command's clock alone.
    void commandStarts();
    void commandEnds();
    // The program is being told of a wait, or asked whether a read goes on: the
    // connection must run nothing.
    bool telling() const { return m_telling; }
    // After each row a statement gives: whether the program's cut (ReadCut.h) ends
    // the read here. The program is asked while the connection runs nothing else.
    bool readStops();
    // The statement just read was interrupted by the program's cut (not by the
    // time-out): its rows so far are the read. Asking clears it.
    bool cutInterrupted()
    {
        const bool r = m_cutInterrupted;
        m_cutInterrupted = false;
        return r;
    }
    // Runs one statement of the connection's opening (under an Opening). The engine
    // answers busy at once, without waiting, where a connection that has read the
    // file asks to write it (two such would wait on each other): so it answers the
    // switch to the write-ahead journal while another connection holds the file's
    // write lock, as that connection's own switch does for a moment. Such an answer
    // is waited for here as the engine waits for a lock, and the statement is run
    // again: it comes back busy only once the whole time-out was waited. Returns
    // the engine's answer; `message` as sqlite3_exec gives it.
    int runOpening(const char* sql, char** message);
    // Refuses, with the lock error, a command asked while the wait is told: the
    // engine cannot be entered from inside its own wait.
    void refuseWhileTelling(const QString& database) const;

private:
    static int onBusy(void* self, int count);
    static int onProgress(void* self);
    int waitForLock(int count);
    bool askCut();

    sqlite3* m_db = nullptr;
    qint64 m_timeoutMs = -1;   // -1: no limit
    QElapsedTimer m_command;   // since the current command started; invalid between commands
    QElapsedTimer m_wait;      // since the current wait for a lock started
    int m_depth = 0;
    bool m_telling = false;
    bool m_reading = false;        // a Reading lives
    int m_stepsSinceAsk = 0;       // progress steps since the cut was last asked
    bool m_cutInterrupted = false; // the cut interrupted the statement read
};

} // namespace ado::sqlite
