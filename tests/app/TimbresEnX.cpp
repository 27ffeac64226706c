/*
 * Counts X keyboard-extension bell notices on a separate Xlib connection that the test opens
 * itself. The constructor opens the display and subscribes to bell notices. Contar first syncs
 * Qt's connection, then rings a bell named with a private atom and reads events until that marker
 * bell comes back, adding every other bell to a count that Cliente keeps between calls.
 */
#include "TimbresEnX.h"
#include <QGuiApplication>
#include <cstdlib>
#include <xcb/xcb.h>
// After Qt's headers: Xlib's macros (KeyPress, None, Bool ...) name Qt's own things.
#include <X11/XKBlib.h>

struct TimbresEnX::Cliente {
    Display* x = nullptr;
    int evento = 0; // the keyboard extension's event code
    Atom marca = 0;
    int cuenta = 0;
};

TimbresEnX::TimbresEnX() : m(std::make_unique<Cliente>())
{
    int error = 0, opcode = 0, mayor = XkbMajorVersion, menor = XkbMinorVersion;
    // XkbOpenDisplay returns null when the display cannot be opened or has no compatible keyboard
    // extension; every method then does nothing.
    m->x = XkbOpenDisplay(nullptr, &m->evento, &error, &mayor, &menor, &opcode);
    if (!m->x)
        return;
    XkbSelectEvents(m->x, XkbUseCoreKbd, XkbBellNotifyMask, XkbBellNotifyMask);
    m->marca = XInternAtom(m->x, "_PRUEBA_FIN_DE_TIMBRES", False);
    XSync(m->x, False);
}

TimbresEnX::~TimbresEnX()
{
    if (m->x)
        XCloseDisplay(m->x);
}

bool TimbresEnX::hay() const
{
    return m->x != nullptr;
}

int TimbresEnX::Contar()
{
    if (!m->x)
        return 0;
    if (auto* qt = qApp->nativeInterface<QNativeInterface::QX11Application>()) {
        xcb_connection_t* c = qt->connection();
        // The reply itself is thrown away; waiting for it is what makes the server finish the Qt
        // connection's earlier requests before the marker bell.
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    }
    XkbBell(m->x, 0, 0, m->marca);
    XSync(m->x, False);
    for (;;) {
        XEvent e;
        XNextEvent(m->x, &e);
        if (e.type != m->evento)
            continue;
        const auto* xkb = reinterpret_cast<const XkbEvent*>(&e);
        if (xkb->any.xkb_type != XkbBellNotify)
            continue;
        // The marker bell is not counted, and the count is never reset, so each call returns the
        // total since construction.
        if (xkb->bell.name == m->marca)
            return m->cuenta;
        ++m->cuenta;
    }
}
