#pragma once
// What a connection knows of the schema, and when its guard on date columns
// (DateGuard.h) fits, kept alike by both backends that run the dialect on the
// engine (the embedded engine, and the ODBC stand-in on the same engine).
//
// Its picture of the schema (where a batch's dates stand, what a table's columns
// are) is good for one schema key: the file's schema version as read now, and an
// epoch of this connection's own. The version alone does not tell one schema from
// another: a change this connection made in a transaction it then rolled back
// took the version up and back, and a change made elsewhere afterwards takes it
// to the same number again; and this connection's temporary tables move no
// version at all. So the epoch moves whenever this connection changes the schema
// (or tries to), and when it rolls back a transaction in which it changed the
// schema or the guard: a picture is never reused across either.
#include "DateGuard.h"
#include <QtGlobal>
#include <functional>
#include <optional>

namespace ado::sqlite {

class GuardKeeper {
public:
    struct Engine {
        std::function<qint64()> schemaVersion; // PRAGMA schema_version
        // The file's data version, which moves when any connection commits a
        // change; nullopt where it cannot be read.
        std::function<std::optional<unsigned>()> dataVersion;
        GuardedConnection connection;
    };
    explicit GuardKeeper(Engine engine) : m_engine(std::move(engine)) {}

    // The key the picture of the schema is good for now.
    qint64 schemaKey();
    // Fits the guard to the schema; `inTransaction`: inside the program's own
    // transaction (BEGIN ... COMMIT), where it then fits until the transaction
    // ends (the write lock is held: no other connection changes the schema).
    // Returns whether it changed a trigger.
    bool fit(bool inTransaction);
    // Takes the guard off before this connection's ALTER TABLE (see
    // unguardDateColumns), and notes the schema change to come.
    void takeOff();
    // This connection is about to change the schema (DDL, which may also make or
    // drop a temporary table): the guard is fitted anew after it.
    void changingSchema();

    void begun();     // the program's transaction begun
    void committed(); // ... or a write of its own committed
    void rolledBack(); // ... rolled back, by the program or by the engine itself
    void reset();     // the connection closed or opened again

private:
    qint64 keyOf(qint64 version) const { return (m_epoch << 32) | (version & 0xffffffff); }
    void noteDataVersion();

    Engine m_engine;
    qint64 m_epoch = 0;
    qint64 m_guardedKey = -1; // the key the guard was fitted to (-1: not yet)
    bool m_fits = false;      // fitted for the rest of the program's transaction
    bool m_touched = false;   // the schema or the guard changed in the transaction
    std::optional<unsigned> m_dataVersion; // when the guard was last found to fit
};

} // namespace ado::sqlite
