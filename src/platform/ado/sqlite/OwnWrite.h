#pragma once
// A statement that writes, as both backends run one (the engine, and the ODBC
// stand-in on the same engine): outside a transaction a transaction of its own,
// begun with the write lock, and then, still before the statement is prepared,
// the guard on date columns (DateGuard.h) fitted to the schema as it is under
// that lock (or, before this connection's ALTER TABLE, taken off). A statement
// prepared before would carry the triggers of a schema another connection has
// changed since, and the engine reads another connection's changes only once a
// transaction has begun. done() commits; leaving without done() rolls back.
//
// A guard the fitting changed is committed at once, and the statement runs in a
// transaction begun anew (the guard is checked again under its lock): the
// statement may fail, and its failure must not take the fitting back with it.
// Inside the program's transaction a failed statement takes back its own work
// alone, the fitting stays.
#include <functional>

namespace ado::sqlite {

// A backend's own steps for it.
struct WriteSteps {
    std::function<void()> begin;    // takes the write lock (BEGIN IMMEDIATE)
    std::function<void()> commit;
    std::function<void()> rollBack; // never throws
    std::function<bool()> fitGuard; // whether it changed the guard
    std::function<void()> takeOffGuard;
};

enum class GuardBefore { Nothing, Fitted, TakenOff };

class OwnWrite {
public:
    // `own`: a transaction of its own (the statement runs outside any).
    OwnWrite(const WriteSteps& steps, bool own, GuardBefore guard) : m_steps(steps)
    {
        if (own) {
            steps.begin();
            m_own = true;
        }
        try {
            if (guard == GuardBefore::TakenOff) {
                steps.takeOffGuard();
            } else if (guard == GuardBefore::Fitted) {
                // Another connection may change the schema between the commit and
                // the next lock: checked again, a few times at most.
                for (int round = 0; steps.fitGuard() && m_own && round < 3; ++round) {
                    steps.commit();
                    m_own = false;
                    steps.begin();
                    m_own = true;
                }
            }
        } catch (...) {
            rollBack();
            throw;
        }
    }
    ~OwnWrite() { rollBack(); }
    OwnWrite(const OwnWrite&) = delete;
    OwnWrite& operator=(const OwnWrite&) = delete;

    void done()
    {
        if (!m_own)
            return;
        m_steps.commit(); // a failed commit is rolled back on the way out
        m_own = false;
    }

private:
    void rollBack()
    {
        if (!m_own)
            return;
        m_own = false;
        m_steps.rollBack();
    }

    const WriteSteps& m_steps;
    bool m_own = false;
};

} // namespace ado::sqlite
