#include "ReadCut.h"
#include <utility>

namespace ado {

namespace {
thread_local ReadCut* t_current = nullptr;
} // namespace

ReadCut::ReadCut(std::function<bool()> stop) : m_stop(std::move(stop)), m_outer(t_current) { t_current = this; }

ReadCut::~ReadCut() { t_current = m_outer; }

ReadCut* ReadCut::current() { return t_current; }

bool ReadCut::ask()
{
    if (m_asking || !m_stop)
        return false;
    m_asking = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{m_asking};
    if (m_stop())
        m_cut = true;
    return m_cut;
}

} // namespace ado
