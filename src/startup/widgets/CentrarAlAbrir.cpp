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
constexpr const char* kCentradoConMarco = "CentradoConMarco";

// The window centred with its frame, once the window manager has framed it: the
// place set before the window was made centres the client area alone (the frame
// is not known before), which leaves the framed window half a title bar below
// the middle. When the window is first active with a frame it moves by that
// much, unless a place kept for the user took this one's place meanwhile
// (DejarDeCentrar). What the window reports of its place until then is not
// looked at: while the window manager frames it, it reports passing places (the
// frame's origin, a place asked for before the last one), and a window judged
// from one of those was left half a title bar low or moved off its place. The
// centre depends only on the size.
class CentradoConMarco : public QObject {
public:
    CentradoConMarco(QWidget* ventana, bool ajustable) : QObject(ventana), m_ajustable(ajustable)
    {
        setObjectName(QString::fromLatin1(kCentradoConMarco));
        ventana->installEventFilter(this);
    }

    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() != QEvent::WindowActivate)
            return false;
        auto* ventana = static_cast<QWidget*>(objeto);
        const QWindow* ventanaSistema = ventana->windowHandle();
        const QScreen* pantalla = ventana->screen();
        if (!ventanaSistema || !pantalla) {
            terminar(ventana);
            return false;
        }
        const QMargins bordes = ventanaSistema->frameMargins();
        if (bordes.isNull())
            return false; // not framed yet: the next activation looks again
        terminar(ventana);
        const QRect area = pantalla->availableGeometry();
        if (area.isEmpty())
            return false; // no room known to centre in: it stays as it opened
        const QRect marco = QRect(QPoint(), ventana->size()).marginsAdded(bordes);
        ventana->setGeometry(LugarCentrado(marco, area, m_ajustable).marginsRemoved(bordes));
        return false;
    }

    void terminar(QWidget* ventana)
    {
        ventana->removeEventFilter(this);
        deleteLater();
    }

private:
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

void DejarDeCentrar(QWidget& ventana)
{
    if (auto* centrado = ventana.findChild<CentradoConMarco*>(QString::fromLatin1(kCentradoConMarco),
                                                             Qt::FindDirectChildrenOnly))
        centrado->terminar(&ventana);
}

} // namespace ModGlobal
