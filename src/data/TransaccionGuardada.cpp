#include "TransaccionGuardada.h"
#include "DB_Dll.h"
#include "platform/ado/KeptErrors.h"

TransaccionGuardada::TransaccionGuardada(DB_Dll& db) : m_db(db) {}

TransaccionGuardada::~TransaccionGuardada()
{
    if (m_abierta)
        Deshacer();
}

bool TransaccionGuardada::HayAbierta(const DB_Dll& db)
{
    return db.m_transaccionAbierta != nullptr;
}

bool TransaccionGuardada::Unirse()
{
    TransaccionGuardada* exterior = m_db.m_transaccionAbierta;
    if (!exterior || exterior == this)
        return false;
    m_exterior = exterior;
    m_abierta = true;
    return true;
}

void TransaccionGuardada::Iniciar()
{
    if (Unirse())
        return;
    m_abierta = true;
    m_db.m_transaccionAbierta = this;
    m_db.EjecutaConsultaSQL(QStringLiteral("BEGIN TRANSACTION"));
}

void TransaccionGuardada::MarcarAbierta()
{
    if (Unirse())
        return;
    m_abierta = true;
    m_db.m_transaccionAbierta = this;
}

bool TransaccionGuardada::Confirmar()
{
    if (!m_abierta)
        return false;
    if (m_exterior) {
        m_abierta = false;
        return m_exterior->m_abierta;
    }
    // A transaction lost with the link commits nothing: it is ended, its error kept.
    if (m_db.m_transaccionPerdida) {
        Deshacer();
        return false;
    }
    m_abierta = false;
    if (m_db.m_transaccionAbierta == this)
        m_db.m_transaccionAbierta = nullptr;
    m_db.EjecutaConsultaSQL(QStringLiteral("COMMIT TRANSACTION"));
    if (m_db.gCnn.Errors().Count() == 0)
        return true;
    // A refused commit leaves nothing open behind it: what the transaction did is
    // rolled back, and the caller reads why the commit was refused.
    ado::KeptErrors guardados(m_db.gCnn.Errors());
    m_db.EjecutaConsultaSQL(QStringLiteral("ROLLBACK TRANSACTION"));
    return false;
}

void TransaccionGuardada::Deshacer()
{
    if (m_exterior) {
        m_abierta = false;
        if (m_exterior->m_abierta)
            m_exterior->Deshacer();
        return;
    }
    m_abierta = false;
    if (m_db.m_transaccionAbierta == this)
        m_db.m_transaccionAbierta = nullptr;
    ado::KeptErrors guardados(m_db.gCnn.Errors());
    // The rollback ends a transaction lost with the link too (it finds nothing to
    // undo there): later statements are sent again.
    m_db.m_transaccionPerdida = false;
    m_db.EjecutaConsultaSQL(QStringLiteral("ROLLBACK TRANSACTION"));
}
