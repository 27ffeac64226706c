#pragma once
// Where a window whose place was kept (per user, in the shared database) opens
// on the screen it opens on now: the user may have left it on a larger screen of
// another workstation, and a window partly off the screen hides its controls.
#include <QRect>

namespace ModGlobal {

// The place `lugar` (the window with its frame) kept whole inside `area` (the
// screen's room for windows): shrunk only where it is larger than the area and
// `ajustable` (a window whose size can change), then moved as little as puts it
// inside. A window that cannot shrink keeps its size, at the area's left or top.
// An empty area leaves the place as it is.
QRect LugarEnPantalla(const QRect& lugar, const QRect& area, bool ajustable);

// A window opened with no place kept: its place `lugar` fitted into `area` as
// above (shrunk only when `ajustable`) and centred on it, the program's own
// choice rather than the window manager's (which may put it beside another window
// and partly off the screen). A window larger than the area starts at its left or top.
QRect LugarCentrado(const QRect& lugar, const QRect& area, bool ajustable);

} // namespace ModGlobal
