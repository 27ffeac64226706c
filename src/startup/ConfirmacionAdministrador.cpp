#include "ConfirmacionAdministrador.h"
#include "ControlAcceso.h"
#include "DialogoAcceso.h"
#include "ValidacionUsuario.h"
#include "data/DB_Dll.h"
#include "data/DerechoAdministrador.h"
#include "data/GlobalesSesion.h"
#include "platform/ui/Dialogs.h"

namespace ModGlobal {

namespace {

const QString kTitulo = QStringLiteral("Confirmar administrador");
constexpr int kIntentos = 2; // a mistyped password may be typed once more

enum class Respuesta { Confirmada, Cancelada, OtroUsuario, ClaveIncorrecta };

bool mismoTexto(const QString& a, const QString& b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

// The login dialog for the password of the user of the run, with `motivo` as its
// reason line. The dialog stores what was typed in the run's user and password,
// and showing it ends the hand-over: all three are put back. A confirmed password
// then stands for the run as a typed login's does, so a later check of the same
// login (another screen starting) needs no hand-over.
Respuesta pedirClave(const QString& motivo)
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
    datos.Motivo = motivo;
    MostrarDialogoAcceso(datos);
    gUsuarioActual = usuario;
    gPassword = clave;
    FijarEntregaLanzador(entrega);
    if (!datos.Aceptar)
        return Respuesta::Cancelada;
    if (!mismoTexto(datos.UserId, usuario) || !mismoTexto(datos.DbName, db.gDBName)
        || !mismoTexto(datos.Servidor, db.gServidor))
        return Respuesta::OtroUsuario;
    if (datos.UserPassword.isEmpty())
        return Respuesta::ClaveIncorrecta;
    const ModoIngreso modo = gModoIngreso;
    const bool valida = ast::ValidaUsuario(usuario, datos.UserPassword, false);
    gUsuarioActual = usuario;
    gModoIngreso = modo;
    if (!valida)
        return Respuesta::ClaveIncorrecta;
    gPassword = datos.UserPassword;
    FijarEntregaLanzador(false);
    return Respuesta::Confirmada;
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

ResultadoConfirmacion ConfirmarAdministrador(const QString& accion)
{
    DB_Dll& db = gDB();
    if (!DerechoAdministrador::Marcado(db, gUsuarioActual))
        return ResultadoConfirmacion::NoEsAdministrador;
    if (!DerechoAdministrador::PendienteDeClave())
        return ResultadoConfirmacion::Confirmada;
    const QString usuario = gUsuarioActual.trimmed();
    const QString motivo = QStringLiteral("Solo un administrador puede %1. El usuario %2 ingres\u00f3 desde el lanzador: "
                                          "confirme su contrase\u00f1a.")
                               .arg(accion, usuario);
    for (int intento = 1;; ++intento) {
        const Respuesta r = pedirClave(motivo);
        if (r == Respuesta::Confirmada)
            break;
        registrarAcceso(ModoIngreso::EntregaSinConfirmar);
        if (r == Respuesta::Cancelada)
            return ResultadoConfirmacion::Cancelada;
        QString texto = r == Respuesta::OtroUsuario
                            ? QStringLiteral("Debe confirmar la contrase\u00f1a del usuario %1 en esta base de datos.").arg(usuario)
                            : QStringLiteral("La contrase\u00f1a no es correcta.");
        const bool otraVez = intento < kIntentos;
        texto += otraVez ? QStringLiteral(" Intente nuevamente.") : QStringLiteral(" No se puede %1.").arg(accion);
        ui::MsgBox(texto, ui::vbOKOnly | ui::vbExclamation, kTitulo);
        if (!otraVez)
            return ResultadoConfirmacion::ClaveIncorrecta;
    }
    DerechoAdministrador::FijarPendienteDeClave(false);
    gModoIngreso = ModoIngreso::EntregaConfirmada;
    db.gEsAdmin = true;
    registrarAcceso(gModoIngreso);
    return ResultadoConfirmacion::Confirmada;
}

bool PuedeSerAdministrador()
{
    DB_Dll& db = gDB();
    if (db.gEsAdmin)
        return true;
    return DerechoAdministrador::PendienteDeClave() && DerechoAdministrador::Marcado(db, gUsuarioActual);
}

} // namespace ModGlobal
