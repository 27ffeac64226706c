#include "DialogoAcceso.h"
#include "Credenciales.h"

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
    if (!dialogo) {
        DB_Dll::InstalarDialogoAcceso(nullptr);
        return;
    }
    // The connection object logs in with the database login the settings give for
    // the chosen database, as the start-up's own connection does.
    DB_Dll::InstalarDialogoAcceso([dialogo = std::move(dialogo)](DatosDialogoAcceso& datos) {
        dialogo(datos);
        if (!datos.Aceptar)
            return;
        const Credenciales::Login login = Credenciales::BaseDatos(datos.DbName);
        datos.UsuarioBase = login.usuario;
        datos.ClaveBase = login.password;
    });
}

void MostrarDialogoAcceso(DatosDialogoAcceso& datos)
{
    datos.Aceptar = false;
    if (instalado())
        instalado()(datos);
}

} // namespace ModGlobal
