#include "TransaccionGuardada.h"
#include "DB_Dll.h"
#include "TextoErrorBase.h"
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

bool TransaccionGuardada::Iniciar()
{
    // Asked again after its BEGIN failed (the error dialog's Retry): begun anew.
    if (m_abierta && m_db.m_transaccionAbierta == this && m_db.m_transaccionSinIniciar)
        Deshacer();
    // Joining a transaction that can write nothing (lost, or never begun) is
    // refused as its statements are: the caller reads why.
    if (Unirse())
        return !m_db.RechazadaPorTransaccionFallida();
    m_abierta = true;
    m_db.m_transaccionAbierta = this;
    m_db.EjecutaConsultaSQL(QStringLiteral("BEGIN TRANSACTION"));
    const ado::Errors& errores = m_db.gCnn.Errors();
    if (errores.Count() == 0)
        return true;
    // The BEGIN failed and left nothing open (the connection object undoes what
    // a failed BEGIN opened, and refuses the operation's statements with its
    // error until this guard ends, so nothing of it is written).
    if (!m_db.m_transaccionFallida)
        m_db.m_transaccionFallida = errores[0];
    m_db.m_transaccionSinIniciar = true;
    return false;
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
        return m_exterior->Abierta() && !m_db.RechazadaPorTransaccionFallida();
    }
    // A transaction lost with the link, or one that never began, commits
    // nothing: it is ended, and the caller reads why.
    if (m_db.RechazadaPorTransaccionFallida()) {
        Deshacer();
        return false;
    }
    m_abierta = false;
    if (m_db.m_transaccionAbierta == this)
        m_db.m_transaccionAbierta = nullptr;
    m_db.EjecutaConsultaSQL(QStringLiteral("COMMIT TRANSACTION"));
    ado::Errors& errores = m_db.gCnn.Errors();
    if (errores.Count() == 0)
        return true;
    // A refused commit leaves nothing open behind it: what the transaction did is
    // rolled back, and the caller reads why the commit was refused, in the
    // program's words when the engine gave only its own.
    if (!EnPalabrasDelPrograma(errores[0])) {
        std::vector<ado::Error> conAviso{ado::Error(errores[0].Number(), errores[0].NativeError(), errores[0].SQLState(),
                                                    kConfirmacionRechazada, errores[0].Source())};
        conAviso.insert(conAviso.end(), errores.begin(), errores.end());
        errores.assign(std::move(conAviso));
    }
    ado::KeptErrors guardados(errores);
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
    // undo there): later statements are sent again. One that never began has
    // nothing to end.
    const bool iniciada = !m_db.m_transaccionSinIniciar;
    m_db.m_transaccionFallida.reset();
    m_db.m_transaccionSinIniciar = false;
    if (iniciada)
        m_db.EjecutaConsultaSQL(QStringLiteral("ROLLBACK TRANSACTION"));
}

bool TransaccionGuardada::Abierta() const
{
    if (!m_abierta)
        return false;
    return m_exterior ? m_exterior->Abierta() : !m_db.m_transaccionSinIniciar;
}
