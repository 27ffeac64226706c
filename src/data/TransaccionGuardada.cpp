#include "TransaccionGuardada.h"
#include "DB_Dll.h"

TransaccionGuardada::TransaccionGuardada(DB_Dll& db) : m_db(db) {}

TransaccionGuardada::~TransaccionGuardada()
{
    if (m_abierta)
        Deshacer();
}

void TransaccionGuardada::Iniciar()
{
    m_abierta = true;
    m_db.EjecutaConsultaSQL(QStringLiteral("BEGIN TRANSACTION"));
}

void TransaccionGuardada::Confirmar()
{
    m_abierta = false;
    m_db.EjecutaConsultaSQL(QStringLiteral("COMMIT TRANSACTION"));
}

void TransaccionGuardada::Deshacer()
{
    m_abierta = false;
    const std::vector<ado::Error> antes(m_db.gCnn.Errors().begin(), m_db.gCnn.Errors().end());
    m_db.EjecutaConsultaSQL(QStringLiteral("ROLLBACK TRANSACTION"));
    m_db.gCnn.Errors().assign(antes);
}
