#pragma once
// A message box that closes gives the keyboard back to the window it was opened
// over, itself, as it goes. Left to the window manager, from the moment the box
// is gone until the window manager gives the keyboard to the window under it the
// keyboard is on no window of the program: what the operator types meanwhile
// (a weight typed right behind the Enter that answered the box) reaches no
// window of the program, and the rest of that entry would land as if typed
// alone. Given back by the box, every key reaches the program: a key typed before
// the keyboard was back reaches the box as it closes (or is reported on a window
// the program no longer has), where the entry's rule refuses its entry whole
// (EntradaRechazada.h).
class QWidget;

namespace kit {

// `caja`, a window of the program that has the keyboard, is closing: the window
// system gives the keyboard to the window it was opened over, when that is on
// screen. Nothing is done where there is no X server, or when `caja` does not
// have the keyboard (it is not the program's to give).
void DevolverTeclado(const QWidget& caja);

} // namespace kit
