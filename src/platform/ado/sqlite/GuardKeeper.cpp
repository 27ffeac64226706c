#include "GuardKeeper.h"

namespace ado::sqlite {

qint64 GuardKeeper::schemaKey()
{
    // A guard that fits for the rest of the transaction was fitted to the schema
    // as it is.
    return m_fits ? m_guardedKey : keyOf(m_engine.schemaVersion());
}

bool GuardKeeper::fit(bool inTransaction)
{
    if (m_fits)
        return false;
    // In a transaction the file's data version is the one this connection reads:
    // unchanged (this connection's own commits are noted as they end), no other
    // connection wrote anything, let alone a table, since the guard was last
    // found to fit. A station's transactions mostly find it so.
    if (inTransaction && m_guardedKey >= 0 && m_dataVersion && m_engine.dataVersion && m_engine.dataVersion() == m_dataVersion) {
        m_fits = true;
        return false;
    }
    bool changed = false;
    if (const qint64 key = keyOf(m_engine.schemaVersion()); key != m_guardedKey) {
        changed = guardDateColumns(m_engine.connection);
        // Dropping what was left of a table gone elsewhere moves the version.
        m_guardedKey = changed ? keyOf(m_engine.schemaVersion()) : key;
        m_touched = m_touched || changed;
    }
    noteDataVersion();
    m_fits = inTransaction;
    return changed;
}

void GuardKeeper::takeOff()
{
    changingSchema();
    unguardDateColumns(m_engine.connection);
}

void GuardKeeper::changingSchema()
{
    ++m_epoch;
    m_guardedKey = -1;
    m_fits = false;
    m_touched = true;
}

void GuardKeeper::begun()
{
    m_fits = false;
    m_touched = false;
}

void GuardKeeper::committed()
{
    // The commit moved the file's data version; a guard that fitted the
    // transaction fits what it committed.
    if (m_fits)
        noteDataVersion();
    m_fits = false;
    m_touched = false;
}

void GuardKeeper::rolledBack()
{
    // The schema as this connection changed it in the transaction, and the
    // guard's changes, are gone: nothing seen since the transaction began counts.
    if (m_touched) {
        ++m_epoch;
        m_guardedKey = -1;
    }
    m_fits = false;
    m_touched = false;
}

void GuardKeeper::reset()
{
    ++m_epoch;
    m_guardedKey = -1;
    m_fits = false;
    m_touched = false;
    m_dataVersion.reset();
}

void GuardKeeper::noteDataVersion()
{
    if (m_engine.dataVersion)
        m_dataVersion = m_engine.dataVersion();
}

} // namespace ado::sqlite
