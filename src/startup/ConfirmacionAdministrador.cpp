#include "ConfirmacionAdministrador.h"
#include "ControlAcceso.h"
#include "DialogoAcceso.h"
#include "ValidacionUsuario.h"
#include "data/DB_Dll.h"
#include "data/DerechoAdministrador.h"
#include "data/GlobalesSesion.h"

namespace ModGlobal {

namespace {

bool mismoTexto(const QString& a, const QString& b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

// The login dialog for the password of the user of the run. The dialog stores
// what was typed in the run's user and password, and showing it ends the
// hand-over: all three are put back. A confirmed password then stands for the
// run as a typed login's does, so a later check of the same login (another screen
// starting) needs no hand-over.
bool pedirClave()
{
    DB_Dll& db = gDB();
    const QString usuario = gUsuarioActual;
    const QString clave = gPassword;
    const bool entrega = EntregaLanzador();
    DatosDialogoAcceso datos;
    datos.DbName = db.gDBName;
    datos.Servidor = db.gServidor;
    datos.UserId = usuario;
    datos.Plataforma = 0;
    MostrarDialogoAcceso(datos);
    gUsuarioActual = usuario;
    gPassword = clave;
    FijarEntregaLanzador(entrega);
    if (!datos.Aceptar || !mismoTexto(datos.UserId, usuario) || !mismoTexto(datos.DbName, db.gDBName)
        || !mismoTexto(datos.Servidor, db.gServidor) || datos.UserPassword.isEmpty())
        return false;
    const ModoIngreso modo = gModoIngreso;
    const bool valida = ast::ValidaUsuario(usuario, datos.UserPassword, false);
    gUsuarioActual = usuario;
    gModoIngreso = modo;
    if (valida) {
        gPassword = datos.UserPassword;
        FijarEntregaLanzador(false);
    }
    return valida;
}

// One access row with `modo` as how the user got in; the run's own mode is kept.
void registrarAcceso(ModoIngreso modo)
{
    const ModoIngreso antes = gModoIngreso;
    gModoIngreso = modo;
    ControlAcceso(QString());
    gModoIngreso = antes;
}

} // namespace

void AjustarDerechoAdministrador()
{
    const bool entrega = gModoIngreso == ModoIngreso::EntregaLanzador;
    DerechoAdministrador::FijarPendienteDeClave(entrega);
    if (entrega)
        gDB().gEsAdmin = false;
}

bool ConfirmarAdministrador()
{
    DB_Dll& db = gDB();
    if (!DerechoAdministrador::Marcado(db, gUsuarioActual))
        return false;
    if (!DerechoAdministrador::PendienteDeClave())
        return true;
    if (!pedirClave()) {
        registrarAcceso(ModoIngreso::EntregaSinConfirmar);
        return false;
    }
    DerechoAdministrador::FijarPendienteDeClave(false);
    gModoIngreso = ModoIngreso::EntregaConfirmada;
    db.gEsAdmin = true;
    registrarAcceso(gModoIngreso);
    return true;
}

bool PuedeSerAdministrador()
{
    DB_Dll& db = gDB();
    if (db.gEsAdmin)
        return true;
    return DerechoAdministrador::PendienteDeClave() && DerechoAdministrador::Marcado(db, gUsuarioActual);
}

} // namespace ModGlobal
