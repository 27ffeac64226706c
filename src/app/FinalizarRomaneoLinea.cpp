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

// The lot as the boxes name it. A lot number has at most 19 digits; a longer text
// (a refused one, typed or pasted on the command line) is cut, saying how long it
// was, so its box stays narrower than the screen with its button on it.
QString TropaLegible(const QString& tropa)
{
    constexpr qsizetype kLargo = 40;
    const QString t = tropa.trimmed();
    if (t.size() <= kLargo)
        return t;
    return t.left(kLargo) + QStringLiteral("... (%1 caracteres)").arg(t.size());
}

} // namespace

int FinalizarRomaneoLinea(const QString& tropa, const QString& parametros)
{
    // Returns only with an open connection and a checked user; any other ending
    // ends the program.
    ModGlobal::IniciarAplicacion(false, parametros);
    DB_Dll& db = gDB();
    // A handed-over login is asked for the user's password first; a wrong one or a
    // cancelled dialog has been answered there.
    switch (ModGlobal::ConfirmarAdministrador(QStringLiteral("finalizar el romaneo de la tropa %1").arg(TropaLegible(tropa)))) {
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
    ResultadoCierre r = CierreRomaneo(db).FinalizaRomaneo(tropa, cabezas);
    r.tropa = TropaLegible(r.tropa);
    ui::MsgBox(r.Mensaje(), ui::vbOKOnly | r.Icono(), kTitulo);
    return r.Cerrada() ? 0 : 1;
}

} // namespace app
