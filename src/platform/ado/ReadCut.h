#pragma once
// A long read the program can stop while it runs. While a ReadCut lives, the rows
// of every statement this thread runs are read with `stop` asked after every
// kRowsBetweenAsks rows (the program lets its window run there, so a cancel button
// or Esc is seen while the engine still reads, not once every row is in memory).
// When `stop` answers true, the rows end there: the statement's result holds the
// rows read so far, nothing is reported as an error, and cut() says that the
// result is not whole. The rest of the call runs as it would have (the program's
// reads are one statement each).
//
// While `stop` runs, the connection that reads refuses every other statement (the
// lock-time-out error, as while a lock wait is told, LockWait.h): the engine is in
// the middle of the statement. A ReadCut asked from inside its own `stop` (another
// connection reading meanwhile) is not asked again.
#include <functional>

namespace ado {

class ReadCut {
public:
    static constexpr long kRowsBetweenAsks = 256;

    explicit ReadCut(std::function<bool()> stop);
    ~ReadCut();
    ReadCut(const ReadCut&) = delete;
    ReadCut& operator=(const ReadCut&) = delete;

    // A read ended early because `stop` said so.
    bool cut() const { return m_cut; }
    // Rows read under this cut (every statement's), for the tests of the backends.
    long rowsRead() const { return m_rows; }

    // The innermost cut of this thread (nullptr: none).
    static ReadCut* current();
    // Counts one row read; true when `stop` is due to be asked.
    bool rowRead() { return ++m_rows % kRowsBetweenAsks == 0 && !m_asking; }
    // Asks `stop`; true when the read ends here.
    bool ask();

private:
    std::function<bool()> m_stop;
    ReadCut* m_outer = nullptr;
    long m_rows = 0;
    bool m_cut = false;
    bool m_asking = false;
};

} // namespace ado
