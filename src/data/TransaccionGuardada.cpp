#include "TransaccionGuardada.h"
#include "DB_Dll.h"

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
    m_abierta = false;
    if (m_exterior)
        return m_exterior->m_abierta;
    if (m_db.m_transaccionAbierta == this)
        m_db.m_transaccionAbierta = nullptr;
    m_db.EjecutaConsultaSQL(QStringLiteral("COMMIT TRANSACTION"));
    return true;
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
    const std::vector<ado::Error> antes(m_db.gCnn.Errors().begin(), m_db.gCnn.Errors().end());
    m_db.EjecutaConsultaSQL(QStringLiteral("ROLLBACK TRANSACTION"));
    m_db.gCnn.Errors().assign(antes);
}
