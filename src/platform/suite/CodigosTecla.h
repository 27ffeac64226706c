#pragma once
// The classic key codes the screens' key handlers work with (Enter 13, Esc 27,
// Up 38, Down 40, Insert 45, Delete 46, F1 112 ... F12 123; letters and digits
// as their upper-case character), and their translation from Qt's key values.
// A key handler translates the event's key once and hands the classic code on,
// so Qt's values never meet the classic ones ('&' and Up are both 38 otherwise).
namespace teclas {

enum : int {
    vbKeyBack = 8, vbKeyTab = 9, vbKeyReturn = 13, vbKeyShift = 16, vbKeyControl = 17, vbKeyMenu = 18,
    vbKeyEscape = 27, vbKeySpace = 32, vbKeyPageUp = 33, vbKeyPageDown = 34, vbKeyEnd = 35, vbKeyHome = 36,
    vbKeyLeft = 37, vbKeyUp = 38, vbKeyRight = 39, vbKeyDown = 40, vbKeyInsert = 45, vbKeyDelete = 46,
    vbKeyF1 = 112, vbKeyF5 = 116, vbKeyF12 = 123
};

// Qt::Key value -> classic key code; 0 for a key that has none.
int desdeQt(int qtKey);

} // namespace teclas
