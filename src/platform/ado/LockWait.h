#pragma once
// What the program does while a statement waits for a lock another program holds
// (the engine waits up to the command time-out, embedded or through the SQLite ODBC
// driver): `waiting` is called every few hundredths of a second once the wait has
// lasted a moment, `done` once when the statement has its lock or has given up. The
// program installs a notice that keeps its window repainting and says so, and holds
// back what would ask the database meanwhile; none is installed by default.
//
// While `waiting` runs, the waiting connection refuses every other statement (the
// lock-time-out error), so nothing can reach the database in the middle of a wait;
// such a refusal is not left in the connection's Errors once the waiting statement
// succeeds.
#include <functional>

namespace ado {

struct LockWaitNotice {
    std::function<void()> waiting;
    std::function<void()> done;
};

// Installs the notice; returns the one installed before.
LockWaitNotice installLockWaitNotice(LockWaitNotice notice);

namespace detail {
// The backend's wait: tells the notice (once the wait has lasted kNoticeAfterMs).
void noteLockWait();
// The end of a call into the backend: `done` when that call waited.
void endLockWait();
inline constexpr int kNoticeAfterMs = 100;
} // namespace detail

} // namespace ado
