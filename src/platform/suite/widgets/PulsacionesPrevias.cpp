#include "PulsacionesPrevias.h"
#include <QGuiApplication>
#include <QWindow>
#include <xcb/xcb.h>

namespace kit {

namespace {

// The program's window the window system knows by `id` (nullptr: none).
QWindow* ventanaDe(xcb_window_t id)
{
    const QWindowList ventanas = QGuiApplication::allWindows();
    for (QWindow* w : ventanas)
        if (w->handle() && w->winId() == WId(id))
            return w;
    return nullptr;
}

QWindow* superior(QWindow* w)
{
    while (w && w->parent())
        w = w->parent();
    return w;
}

} // namespace

bool PulsacionesPrevias::Previa(QWindow* ventana, QWindow* modal)
{
    if (!ventana || !modal)
        return false;
    // The modal window's own windows: itself, what lies inside it, and what it
    // opened (a list that drops down from it takes the keyboard while it shows).
    for (QWindow* w = ventana; w; w = w->parent() ? w->parent() : w->transientParent())
        if (w == modal)
            return !modal->isExposed();
    return true;
}

bool PulsacionesPrevias::nativeEventFilter(const QByteArray& tipo, void* mensaje, qintptr*)
{
    if (tipo != "xcb_generic_event_t")
        return false;
    const auto* evento = static_cast<const xcb_generic_event_t*>(mensaje);
    if ((evento->response_type & ~0x80) != XCB_KEY_PRESS)
        return false;
    const auto* tecla = reinterpret_cast<const xcb_key_press_event_t*>(evento);
    QWindow* ventana = superior(ventanaDe(tecla->event));
    if (!ventana) {
        m_perdida(tecla->time);
        return false;
    }
    if (Previa(ventana, QGuiApplication::modalWindow()))
        m_previa(tecla->time, tecla->detail, ventana);
    // Qt goes on with the press as ever: the entry's rule refuses it where it lands.
    return false;
}

} // namespace kit
