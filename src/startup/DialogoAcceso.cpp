#include "DialogoAcceso.h"

namespace ModGlobal {
namespace {
DialogoAcceso& instalado()
{
    static DialogoAcceso dialogo;
    return dialogo;
}
} // namespace

void InstalarDialogoAcceso(DialogoAcceso dialogo)
{
    instalado() = dialogo;
    DB_Dll::InstalarDialogoAcceso(std::move(dialogo));
}

void MostrarDialogoAcceso(DatosDialogoAcceso& datos)
{
    datos.Aceptar = false;
    if (instalado())
        instalado()(datos);
}

} // namespace ModGlobal
