#include "MomentoEnPantalla.h"
#include <QGuiApplication>
#include <QWindow>
#include <cstdlib>
#include <xcb/xcb.h>

namespace kit {

namespace {

xcb_connection_t* conexionX()
{
    auto* x = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x ? x->connection() : nullptr;
}

} // namespace

void MomentoEnPantalla::Pedir(QWindow* ventana)
{
    xcb_connection_t* x = conexionX();
    if (!x || !ventana->handle()) {
        m_enPantalla(ventana, 0);
        return;
    }
    if (m_propiedad == 0) {
        // Once per program: the name of the property whose change is asked.
        static const char kNombre[] = "_ESTACION_EN_PANTALLA";
        xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(x, xcb_intern_atom(x, 0, sizeof kNombre - 1, kNombre), nullptr);
        if (r)
            m_propiedad = r->atom;
        std::free(r);
        if (m_propiedad == 0) {
            m_enPantalla(ventana, 0);
            return;
        }
    }
    // Nothing appended: the property's change is all that is asked (Qt's
    // windows take notice of their properties' changes).
    xcb_change_property(x, XCB_PROP_MODE_APPEND, xcb_window_t(ventana->winId()), m_propiedad, XCB_ATOM_STRING, 8, 0, nullptr);
    xcb_flush(x);
}

bool MomentoEnPantalla::nativeEventFilter(const QByteArray& tipo, void* mensaje, qintptr*)
{
    if (m_propiedad == 0 || tipo != "xcb_generic_event_t")
        return false;
    const auto* evento = static_cast<const xcb_generic_event_t*>(mensaje);
    if ((evento->response_type & ~0x80) != XCB_PROPERTY_NOTIFY)
        return false;
    const auto* cambio = reinterpret_cast<const xcb_property_notify_event_t*>(evento);
    if (cambio->atom != m_propiedad)
        return false;
    const QWindowList ventanas = QGuiApplication::allWindows();
    for (QWindow* w : ventanas)
        if (w->handle() && w->winId() == WId(cambio->window))
            m_enPantalla(w, cambio->time);
    // The program's own property: nothing else takes notice of it.
    return true;
}

} // namespace kit
