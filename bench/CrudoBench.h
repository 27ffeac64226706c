#pragma once
// The raw side of every benchmark: a sqlite3 handle on a database file set up as
// the engine sets its files up (pragmas, collation, functions), and the plain
// loops a hand-written program over sqlite3 would run.
#include "platform/ado/sqlite/Functions.h"
#include "platform/ado/sqlite/TextFold.h"
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <cstdio>
#include <functional>
#include <sqlite3.h>

namespace bench {

class Crudo {
public:
    explicit Crudo(const QString& archivo)
    {
        sqlite3_open_v2(QFile::encodeName(archivo).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        ado::sqlite::registerCollation(db);
        ado::sqlite::registerFunctions(db, &m_sesion);
        sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON", nullptr, nullptr, nullptr);
    }
    ~Crudo() { sqlite3_close_v2(db); }
    Crudo(const Crudo&) = delete;
    Crudo& operator=(const Crudo&) = delete;

    sqlite3_stmt* preparar(const char* sql)
    {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK)
            std::fprintf(stderr, "raw prepare failed: %s\n", sqlite3_errmsg(db));
        return s;
    }
    void ejecutar(const char* sql) { sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }
    // The first column of the first row as a whole number; -1 without a row.
    long uno(const char* sql)
    {
        sqlite3_stmt* s = preparar(sql);
        const long v = sqlite3_step(s) == SQLITE_ROW ? long(sqlite3_column_int64(s, 0)) : -1;
        sqlite3_finalize(s);
        return v;
    }

    // Runs `insertSql` `veces` times, each in a transaction of its own committed
    // before the next, after `enlazar` bound row i's values; returns the seconds.
    double insertarUnoPorUno(const char* insertSql, int veces, const std::function<void(sqlite3_stmt*, int)>& enlazar)
    {
        sqlite3_stmt* begin = preparar("BEGIN IMMEDIATE");
        sqlite3_stmt* commit = preparar("COMMIT");
        sqlite3_stmt* insert = preparar(insertSql);
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < veces; ++i) {
            sqlite3_step(begin);
            sqlite3_reset(begin);
            enlazar(insert, i);
            if (sqlite3_step(insert) != SQLITE_DONE)
                std::fprintf(stderr, "raw insert failed: %s\n", sqlite3_errmsg(db));
            sqlite3_reset(insert);
            sqlite3_step(commit);
            sqlite3_reset(commit);
        }
        const double segundos = t.nsecsElapsed() / 1e9;
        for (sqlite3_stmt* s : {begin, commit, insert})
            sqlite3_finalize(s);
        return segundos;
    }

    sqlite3* db = nullptr;

private:
    ado::sqlite::SessionState m_sesion;
};

// One read of a prepared select's rows, every column as text; returns the seconds
// and says so when the rows are not the `esperadas` ones.
inline double leerFilas(sqlite3_stmt* select, int esperadas)
{
    QElapsedTimer t;
    t.start();
    int filas = 0;
    qint64 largo = 0;
    while (sqlite3_step(select) == SQLITE_ROW) {
        ++filas;
        for (int col = 0; col < sqlite3_column_count(select); ++col)
            largo += sqlite3_column_bytes(select, col) + (sqlite3_column_text(select, col) != nullptr);
    }
    sqlite3_reset(select);
    const double segundos = t.nsecsElapsed() / 1e9;
    if (filas != esperadas || largo == 0)
        std::fprintf(stderr, "the raw select read %d rows of %d\n", filas, esperadas);
    return segundos;
}

} // namespace bench
