#include "VigenciaLista.h"
#include "LineaMostrada.h"
#include "data/DB_Dll.h"
#include <algorithm>

void VigenciaLista::Cargada(DB_Dll& db)
{
    // Noted before the load reads: a restore while it reads is seen at the next act.
    m_reconexiones = db.Reconexiones();
    m_reemplazos = db.Reemplazos();
}

bool VigenciaLista::AlDia(DB_Dll& db, const std::function<ListaMostrada()>& mostrada,
                          const std::function<void()>& recargar)
{
    const long reemplazos = db.Reemplazos();
    if (reemplazos == m_reemplazos)
        return true;
    if (mostrada().EnArchivo(db, m_estacion).value_or(false)) {
        // Nothing the operator sees or the act relies on changed (another
        // program's VACUUM or index, or a restore of what the screen shows).
        m_reemplazos = reemplazos;
        return true;
    }
    recargar();
    AvisoRecargada().Mostrar();
    return false;
}

bool VigenciaLista::Reconectada(const DB_Dll& db) const
{
    return db.Reconexiones() != m_reconexiones;
}

void VigenciaLista::MostrarRechazo(const Rechazo& aviso, const std::function<void()>& recargar)
{
    aviso.Mostrar();
    if (aviso == LineaMostrada::ListaCambiada())
        recargar();
}

bool VigenciaLista::ListaCambiada(const std::vector<Rechazo>& avisos)
{
    return std::find(avisos.begin(), avisos.end(), LineaMostrada::ListaCambiada()) != avisos.end();
}

Rechazo VigenciaLista::AvisoRecargada()
{
    return {QStringLiteral("Otro programa cambio la base de datos: se cargo la lista de nuevo.\n"
                           "Revise la lista y repita la operacion."),
            ui::vbOKOnly | ui::vbExclamation, QStringLiteral("Aviso")};
}
