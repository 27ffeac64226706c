#include "TecladoDevuelto.h"
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <xcb/xcb.h>

namespace kit {

void DevolverTeclado(const QWidget& caja)
{
    auto* x = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    const QWidget* debajo = caja.parentWidget() ? caja.parentWidget()->window() : nullptr;
    if (!x || !x->connection() || !caja.isActiveWindow() || !debajo || !debajo->isVisible() || debajo->isMinimized()
        || !debajo->windowHandle() || !debajo->windowHandle()->isExposed())
        return;
    // Before the box's window goes: the keys typed from now on go to the window
    // under it, in the order the X server has them. The box has the keyboard, so
    // the program may hand it to another of its windows (a locally active client);
    // the window manager notices it as it notices any change of the keyboard.
    xcb_set_input_focus(x->connection(), XCB_INPUT_FOCUS_PARENT, xcb_window_t(debajo->winId()), XCB_CURRENT_TIME);
    xcb_flush(x->connection());
}

} // namespace kit
