#pragma once
// A statement that writes, as both backends run one (the engine, and the ODBC
// stand-in on the same engine): the guard on date columns (DateGuard.h) fitted
// before it, and outside a transaction a transaction of its own, begun with the
// write lock before the fitting, so that no other connection changes the schema
// between the fitting and the write. done() commits it; leaving without done()
// rolls it back, and the guard fitted in it goes with it.
#include <functional>

namespace ado::sqlite {

// A backend's own steps for it.
struct WriteSteps {
    std::function<void()> begin;    // takes the write lock (BEGIN IMMEDIATE)
    std::function<void()> commit;
    std::function<void()> rollBack; // never throws; forgets the guard fitted since begin
    std::function<void()> fitGuard;
};

class OwnWrite {
public:
    // `own`: a transaction of its own (the statement runs outside any);
    // `guarded`: the guard is fitted first.
    OwnWrite(const WriteSteps& steps, bool own, bool guarded) : m_steps(steps)
    {
        if (own) {
            steps.begin();
            m_own = true;
        }
        if (!guarded)
            return;
        try {
            steps.fitGuard();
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
