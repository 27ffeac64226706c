#include "TransaccionGuardada.h"
#include "DB_Dll.h"
#include "platform/ado/KeptErrors.h"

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
    ado::KeptErrors guardados(m_db.gCnn.Errors());
    m_db.EjecutaConsultaSQL(QStringLiteral("ROLLBACK TRANSACTION"));
}
