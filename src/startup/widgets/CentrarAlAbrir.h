#pragma once
// Where a window opens the first time it shows: centred and whole on its screen,
// the program's own choice. Left to the window manager, a window may go beside
// another window already on the screen and partly off it (its bottom, and the
// status strip there, past the screen's edge).
class QWidget;

namespace ModGlobal {

// Called by a window's setVisible(true) before its base class's: the first time,
// before the window system's window is made, the window takes its size and is
// placed centred and whole on its screen (shrunk only where it can be resized and
// is larger than the screen; ModGlobal::LugarCentrado). A place asked for once the
// window system's window is made can be overtaken by the window manager's own, so
// it is set before. The frame is not known then: the client area is centred, and
// once the window manager has framed the window (its first activation) the window
// moves so that it is centred with its frame and title bar. A later show keeps
// the place the window has, and a place kept for the user (read once it is shown,
// LeerConfigForm) takes this one's place (DejarDeCentrar).
void CentrarAlAbrir(QWidget& ventana);

// A place kept for the user was given to the window: it is not centred with its
// frame at its first activation.
void DejarDeCentrar(QWidget& ventana);

} // namespace ModGlobal
