#include "DialogoAcceso.h"
#include "CadenaParametros.h"
#include "Credenciales.h"

namespace ModGlobal {
namespace {
DialogoAcceso& instalado()
{
    static DialogoAcceso dialogo;
    return dialogo;
}

bool entregaLanzador = false;

// Whoever shows the dialog: the hand-over ends and its marker is no password.
void antesDeMostrar(DatosDialogoAcceso& datos)
{
    entregaLanzador = false;
    if (datos.UserPassword.compare(CadenaParametros::kSentinelaClave, Qt::CaseInsensitive) == 0)
        datos.UserPassword.clear();
}
} // namespace

void FijarEntregaLanzador(bool entrega) { entregaLanzador = entrega; }

bool EntregaLanzador() { return entregaLanzador; }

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
        antesDeMostrar(datos);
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
    antesDeMostrar(datos);
    if (instalado())
        instalado()(datos);
}

} // namespace ModGlobal
