#include "CentrarAlAbrir.h"
#include "startup/LugarEnPantalla.h"
#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace ModGlobal {

namespace {
// Set on a window once placed: should its window system's window be made again,
// the window keeps the place it has.
constexpr const char* kCentrada = "CentradaAlAbrir";

// The window centred with its frame, once the window manager has framed it: the
// place set before the window was made centres the client area alone (the frame
// is not known before), which leaves the framed window half a title bar below
// the middle. When the window is first active with a frame, and still where it
// was put (a place kept for the user, or one taken to keep its frame on the
// screen, is left alone), it moves by that much.
class CentradoConMarco : public QObject {
public:
    CentradoConMarco(QWidget* ventana, bool ajustable) : QObject(ventana), m_puesto(ventana->geometry().topLeft()), m_ajustable(ajustable)
    {
        setObjectName(QStringLiteral("CentradoConMarco"));
        ventana->installEventFilter(this);
    }

    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() != QEvent::WindowActivate)
            return false;
        auto* ventana = static_cast<QWidget*>(objeto);
        const QWindow* ventanaSistema = ventana->windowHandle();
        const QScreen* pantalla = ventana->screen();
        if (ventana->geometry().topLeft() != m_puesto || !ventanaSistema || !pantalla) {
            terminar(ventana);
            return false;
        }
        const QMargins bordes = ventanaSistema->frameMargins();
        if (bordes.isNull())
            return false; // not framed yet: the next activation looks again
        terminar(ventana);
        const QRect marco = ventana->geometry().marginsAdded(bordes);
        const QRect centrado = LugarCentrado(marco, pantalla->availableGeometry(), m_ajustable);
        if (centrado != marco)
            ventana->setGeometry(centrado.marginsRemoved(bordes));
        return false;
    }

private:
    void terminar(QWidget* ventana)
    {
        ventana->removeEventFilter(this);
        deleteLater();
    }

    QPoint m_puesto;
    bool m_ajustable;
};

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
    new CentradoConMarco(&ventana, ajustable);
}

} // namespace ModGlobal
