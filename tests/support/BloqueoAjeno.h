#pragma once
// Another program's write lock on a database file, taken on a connection of its
// own (the engine's C API, on the file whichever route the program uses) and held
// until the program has waited for it and given up: the first statement of this
// process that waits for the lock is let to wait out its command time-out, and
// the lock is released as soon as that statement has ended. What the program sends
// next then finds the file free, as it does when the other program finishes a
// moment after the time-out: an operation that goes on after its BEGIN failed
// writes statement by statement, and `Escrito` tells.
//
// No clock is involved: the release follows the end of the wait (the lock-wait
// notice, LockWait.h), however long the machine takes.
#include "platform/ado/LockWait.h"
#include <QFile>
#include <QString>
#include <gtest/gtest.h>
#include <sqlite3.h>

class BloqueoAjeno {
public:
    // Until when the lock is held: the end of the first wait for it, or the
    // test's Soltar() (the program's own notice of its waits then runs as ever,
    // and EnEspera() tells that a statement of the program waits for it).
    enum class Hasta { FinDeLaEspera, Soltar };

    explicit BloqueoAjeno(const QString& archivo, Hasta hasta = Hasta::FinDeLaEspera)
    {
        EXPECT_EQ(sqlite3_open_v2(QFile::encodeName(archivo).constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        sqlite3_busy_timeout(m_db, 60000);
        m_version = version();
        EXPECT_EQ(sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(m_db);
        if (hasta == Hasta::FinDeLaEspera) {
            m_anterior = ado::installLockWaitNotice({{}, [this] { Soltar(); }});
            return;
        }
        m_anterior = ado::installLockWaitNotice({[this] {
                                                     m_enEspera = true;
                                                     if (m_anterior.waiting)
                                                         m_anterior.waiting();
                                                 },
                                                 [this] {
                                                     if (m_anterior.done)
                                                         m_anterior.done();
                                                 }});
    }
    ~BloqueoAjeno()
    {
        ado::installLockWaitNotice(m_anterior);
        Soltar();
        sqlite3_close(m_db);
    }
    BloqueoAjeno(const BloqueoAjeno&) = delete;
    BloqueoAjeno& operator=(const BloqueoAjeno&) = delete;

    // A statement of this process waited for the lock and gave up (or got it).
    bool Esperado() const { return !m_tomado; }
    // (Hasta::Soltar) A statement of this process has waited for the lock.
    bool EnEspera() const { return m_enEspera; }
    // Something was committed to the file since the lock was taken.
    bool Escrito() { return version() != m_version; }

    void Soltar()
    {
        if (!m_tomado)
            return;
        m_tomado = false;
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    }

private:
    // The engine's count of what other connections committed to the file.
    long version()
    {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(m_db, "PRAGMA data_version", -1, &s, nullptr);
        const long v = sqlite3_step(s) == SQLITE_ROW ? long(sqlite3_column_int64(s, 0)) : -1;
        sqlite3_finalize(s);
        return v;
    }

    sqlite3* m_db = nullptr;
    long m_version = -1;
    bool m_tomado = true;
    bool m_enEspera = false;
    ado::LockWaitNotice m_anterior;
};
