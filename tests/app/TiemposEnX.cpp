/*
 * Records, on the application's own X connection, the server timestamp of the first change of one
 * named property on each window and the timestamp of every key press on each window. It does this
 * from inside Qt's native event filter chain. The constructor interns the property's atom and
 * installs the filter, nativeEventFilter fills two hashes that EnPantalla and Pulsaciones read,
 * and the destructor removes the filter. Events are never consumed, so the application still
 * receives them.
 */
#include "TiemposEnX.h"
#include <QGuiApplication>
#include <cstdlib>
#include <xcb/xcb.h>

TiemposEnX::TiemposEnX()
{
    // Off X11 this interface is null, so the filter is never installed, m_aviso stays 0 and both
    // queries return nothing.
    auto* x = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x)
        return;
    // The property whose change the program asks for (MomentoEnPantalla.cpp).
    static const char kAviso[] = "_ESTACION_EN_PANTALLA";
    xcb_connection_t* c = x->connection();
    // only_if_exists is 0, so the atom is created if it does not exist yet; the length is sizeof
    // minus 1 to leave out the terminating NUL.
    xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof kAviso - 1, kAviso), nullptr);
    if (r)
        m_aviso = r->atom;
    // xcb allocates the reply with malloc and the caller frees it; when the request failed the
    // reply is null and free does nothing.
    std::free(r);
    // A filter installed later is asked first.
    qApp->installNativeEventFilter(this);
}

TiemposEnX::~TiemposEnX()
{
    if (qApp)
        qApp->removeNativeEventFilter(this);
}

std::optional<quint32> TiemposEnX::EnPantalla(WId ventana) const
{
    const auto t = m_enPantalla.constFind(ventana);
    return t == m_enPantalla.constEnd() ? std::nullopt : std::optional<quint32>(*t);
}

QList<quint32> TiemposEnX::Pulsaciones(WId ventana) const
{
    return m_pulsaciones.value(ventana);
}

bool TiemposEnX::nativeEventFilter(const QByteArray& tipo, void* mensaje, qintptr*)
{
    if (tipo != "xcb_generic_event_t")
        return false;
    const auto* evento = static_cast<const xcb_generic_event_t*>(mensaje);
    // The top bit marks events sent with SendEvent; masking it off makes synthetic events match
    // the same cases as real ones.
    switch (evento->response_type & ~0x80) {
    case XCB_PROPERTY_NOTIFY:
        // The first: the program counts a box's second from it.
        if (const auto* cambio = reinterpret_cast<const xcb_property_notify_event_t*>(evento);
            m_aviso && cambio->atom == m_aviso && !m_enPantalla.contains(cambio->window))
            m_enPantalla.insert(cambio->window, cambio->time);
        break;
    case XCB_KEY_PRESS: {
        const auto* tecla = reinterpret_cast<const xcb_key_press_event_t*>(evento);
        // Keyed by the event window and appended in arrival order, which is the order Pulsaciones
        // hands back.
        m_pulsaciones[tecla->event].append(tecla->time);
        break;
    }
    default:
        break;
    }
    // Read only: the program reads them as ever.
    return false;
}
