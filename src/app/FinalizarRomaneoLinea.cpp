#include "FinalizarRomaneoLinea.h"
#include "data/DB_Dll.h"
#include "data/GlobalesSesion.h"
#include "platform/ui/Dialogs.h"
#include "startup/ConfirmacionAdministrador.h"
#include "startup/IniciarAplicacion.h"
#include "stations/romaneo/CabezasTropa.h"
#include "stations/romaneo/CierreRomaneo.h"

namespace app {

namespace {

const QString kTitulo = QStringLiteral("Finalizar romaneo");

} // namespace

int FinalizarRomaneoLinea(const QString& tropa, const QString& parametros)
{
    // Returns only with an open connection and a checked user; any other ending
    // ends the program.
    ModGlobal::IniciarAplicacion(false, parametros);
    DB_Dll& db = gDB();
    // A handed-over login is asked for the user's password first; a wrong one or a
    // cancelled dialog has been answered there.
    switch (ModGlobal::ConfirmarAdministrador(QStringLiteral("finalizar el romaneo de la tropa %1").arg(tropa.trimmed()))) {
    case ModGlobal::ResultadoConfirmacion::Confirmada:
        break;
    case ModGlobal::ResultadoConfirmacion::NoEsAdministrador:
        ui::MsgBox(QStringLiteral("Solo un administrador puede finalizar el romaneo de una tropa."),
                   ui::vbOKOnly | ui::vbExclamation, kTitulo);
        return 1;
    case ModGlobal::ResultadoConfirmacion::Cancelada:
    case ModGlobal::ResultadoConfirmacion::ClaveIncorrecta:
        return 1;
    }
    const short cabezas = CabezasTropa(db).cantidadCabezas(tropa);
    const ResultadoCierre r = CierreRomaneo(db).FinalizaRomaneo(tropa, cabezas);
    ui::MsgBox(r.Mensaje(), ui::vbOKOnly | r.Icono(), kTitulo);
    return r.Cerrada() ? 0 : 1;
}

} // namespace app
