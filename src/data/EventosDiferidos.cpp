#include "EventosDiferidos.h"
#include "DB_Dll.h"
#include "platform/ui/Dialogs.h"

EventosDiferidos::EventosDiferidos(DB_Dll& db) : m_db(db)
{
    if (m_db.eventosDiferidos++ == 0)
        m_db.eventosBombeados = false;
}

void EventosDiferidos::TrasConsulta(DB_Dll& db)
{
    if (db.eventosDiferidos > 0 && db.eventosBombeados) {
        db.eventosPendientes = true;
        return;
    }
    ui::DoEvents();
    db.eventosBombeados = db.eventosDiferidos > 0;
}

EventosDiferidos::~EventosDiferidos()
{
    if (--m_db.eventosDiferidos > 0 || !m_db.eventosPendientes)
        return;
    m_db.eventosPendientes = false;
    ui::DoEvents();
}
