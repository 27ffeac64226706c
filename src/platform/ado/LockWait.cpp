#include "LockWait.h"
#include <utility>

namespace ado {

namespace {
LockWaitNotice g_notice;
bool g_waited = false;  // the current call has told `waiting`
bool g_telling = false; // `waiting` is running
} // namespace

LockWaitNotice installLockWaitNotice(LockWaitNotice notice)
{
    return std::exchange(g_notice, std::move(notice));
}

namespace detail {

void noteLockWait()
{
    if (g_telling)
        return;
    g_waited = true;
    if (!g_notice.waiting)
        return;
    g_telling = true;
    struct Reset {
        ~Reset() { g_telling = false; }
    } reset;
    g_notice.waiting();
}

void endLockWait()
{
    if (!g_waited || g_telling)
        return;
    g_waited = false;
    if (g_notice.done)
        g_notice.done();
}

} // namespace detail

} // namespace ado
