#include "PulsacionesPrevias.h"
#include <QGuiApplication>
#include <QWindow>
#include <cstdlib>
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

bool PulsacionesPrevias::TerminaEntrada(quint8 codigo)
{
    if (m_simbolos.empty()) {
        auto* x = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        xcb_connection_t* c = x ? x->connection() : nullptr;
        if (!c)
            return false;
        const xcb_setup_t* equipo = xcb_get_setup(c);
        xcb_get_keyboard_mapping_reply_t* mapa = xcb_get_keyboard_mapping_reply(
            c, xcb_get_keyboard_mapping(c, equipo->min_keycode, quint8(equipo->max_keycode - equipo->min_keycode + 1)), nullptr);
        if (!mapa)
            return false;
        const xcb_keysym_t* simbolos = xcb_get_keyboard_mapping_keysyms(mapa);
        m_simbolos.assign(simbolos, simbolos + xcb_get_keyboard_mapping_keysyms_length(mapa));
        m_primerCodigo = equipo->min_keycode;
        m_simbolosPorCodigo = mapa->keysyms_per_keycode;
        std::free(mapa);
    }
    if (codigo < m_primerCodigo || m_simbolosPorCodigo == 0)
        return false;
    const std::size_t i = std::size_t(codigo - m_primerCodigo) * std::size_t(m_simbolosPorCodigo);
    if (i >= m_simbolos.size())
        return false;
    // The key's own symbol, without Shift (Shift+Tab is a Tab).
    switch (m_simbolos[i]) {
    case 0xff0d: // Return
    case 0xff8d: // KP_Enter
    case 0xff09: // Tab
    case 0xfe20: // ISO_Left_Tab
        return true;
    default:
        return false;
    }
}

bool PulsacionesPrevias::nativeEventFilter(const QByteArray& tipo, void* mensaje, qintptr*)
{
    if (tipo != "xcb_generic_event_t")
        return false;
    const auto* evento = static_cast<const xcb_generic_event_t*>(mensaje);
    // The keyboard's mapping changed (xdotool maps a key of its own for a
    // character the keyboard lacks): read it again when next asked.
    if ((evento->response_type & ~0x80) == XCB_MAPPING_NOTIFY
        && reinterpret_cast<const xcb_mapping_notify_event_t*>(evento)->request == XCB_MAPPING_KEYBOARD)
        m_simbolos.clear();
    if ((evento->response_type & ~0x80) != XCB_KEY_PRESS)
        return false;
    const auto* tecla = reinterpret_cast<const xcb_key_press_event_t*>(evento);
    QWindow* ventana = superior(ventanaDe(tecla->event));
    if (!ventana) {
        m_perdida(tecla->time, TerminaEntrada(tecla->detail));
        return false;
    }
    if (Previa(ventana, QGuiApplication::modalWindow()))
        m_previa(tecla->time, tecla->detail, ventana);
    // Qt goes on with the press as ever: the entry's rule refuses it where it lands.
    return false;
}

} // namespace kit
