#pragma once
// Qt's key and focus events in the shape the screens' classic handlers take:
// KeyDown(KeyCode, Shift) for a key that has a classic code, then
// KeyPress(KeyAscii) for a key that types one character. Both take their
// arguments by reference and what the handler leaves is read back: a KeyCode set
// to 0 cancels the key (Delete deletes nothing, no KeyPress follows); a KeyAscii
// set to 0 drops the character, another one is typed in its place. Key codes are
// those of platform/suite/CodigosTecla.h.
//
//   bool eventFilter(QObject* o, QEvent* e) override {
//       if (e->type() == QEvent::KeyPress)
//           return kit::EntregarTecla(static_cast<QKeyEvent*>(e), caja,
//                                     [&](int& codigo, int& shift) { caja_KeyDown(codigo, shift); },
//                                     [&](int& caracter) { caja_KeyPress(caracter); });
//       if (e->type() == QEvent::FocusIn && kit::FocoDelOperador(e)) caja_GotFocus();
//       ...
#include <functional>

class QEvent;
class QKeyEvent;
class QLineEdit;

namespace kit {

// The classic Shift argument: 1 Shift, 2 Ctrl, 4 Alt.
int ShiftDe(const QKeyEvent* tecla);

// A focus event the operator caused: a message box or another window taking or
// giving back the focus is not the operator entering or leaving a control.
bool FocoDelOperador(const QEvent* evento);

// The character a key types (its KeyAscii); 0 when it types none or several.
int CaracterDe(const QKeyEvent* tecla);

// Runs `keyDown` (when the key has a classic code) and then `keyPress` (when it
// types one character); either may be empty. A KeyCode the KeyDown handler sets
// to 0 ends it there: the key is cancelled. The KeyPress change goes back into
// `caja`: a character set to 0 is dropped, one replaced is inserted instead of
// the typed one. True when the event was handled that way and must not reach
// the control; false when the control should still see it. A handler taking its
// arguments by value still works; it just cannot cancel.
bool EntregarTecla(QKeyEvent* tecla, QLineEdit* caja, const std::function<void(int& KeyCode, int& Shift)>& keyDown,
                   const std::function<void(int& KeyAscii)>& keyPress);

} // namespace kit
