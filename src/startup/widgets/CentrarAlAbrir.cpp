#include "CentrarAlAbrir.h"
#include "startup/LugarEnPantalla.h"
#include <QScreen>
#include <QWidget>

namespace ModGlobal {

namespace {
// Set on a window once placed: should its window system's window be made again,
// the window keeps the place it has.
constexpr const char* kCentrada = "CentradaAlAbrir";
} // namespace

void CentrarAlAbrir(QWidget& ventana)
{
    if (!ventana.isWindow() || ventana.testAttribute(Qt::WA_WState_Created) || ventana.property(kCentrada).toBool())
        return;
    ventana.setProperty(kCentrada, true);
    const QScreen* pantalla = ventana.screen();
    if (!pantalla)
        return;
    // The size the show would give it, taken now so the place fits it.
    if (!ventana.testAttribute(Qt::WA_Resized))
        ventana.adjustSize();
    const bool ajustable = ventana.minimumSize() != ventana.maximumSize();
    ventana.setGeometry(LugarCentrado(ventana.geometry(), pantalla->availableGeometry(), ajustable));
}

} // namespace ModGlobal
