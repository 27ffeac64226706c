/*
 * Turns a Qt key event into the classic handler calls. ShiftDe packs the modifiers into the Shift
 * bits. EntregarTecla runs KeyDown, then KeyPress, and reads back what each handler left to decide
 * whether the event stops here. FocoDelOperador sorts focus events by their reason.
 */
#include "TeclasClasicas.h"
#include "platform/suite/CodigosTecla.h"
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace kit {

int ShiftDe(const QKeyEvent* tecla)
{
    int shift = 0;
    // The bits add up: Shift+Ctrl gives 3, and Ctrl+Alt gives 6.
    if (tecla->modifiers() & Qt::ShiftModifier) shift |= 1;
    if (tecla->modifiers() & Qt::ControlModifier) shift |= 2;
    if (tecla->modifiers() & Qt::AltModifier) shift |= 4;
    return shift;
}

bool FocoDelOperador(const QEvent* evento)
{
    // evento must be a focus event, because the reason is read through an unchecked cast.
    const Qt::FocusReason razon = static_cast<const QFocusEvent*>(evento)->reason();
    return razon != Qt::ActiveWindowFocusReason && razon != Qt::PopupFocusReason;
}

int CaracterDe(const QKeyEvent* tecla)
{
    return tecla->text().size() == 1 ? tecla->text().at(0).unicode() : 0;
}

bool EntregarTecla(QKeyEvent* tecla, QLineEdit* caja, const std::function<void(int& KeyCode, int& Shift)>& keyDown,
                   const std::function<void(int& KeyAscii)>& keyPress)
{
    int codigo = teclas::desdeQt(tecla->key());
    if (codigo != 0 && keyDown) {
        int shift = ShiftDe(tecla);
        keyDown(codigo, shift);
        if (codigo == 0)
            return true; // the handler cancelled the key
    }
    if (tecla->text().size() != 1 || !keyPress)
        return false;
    const int original = tecla->text().at(0).unicode();
    int caracter = original;
    keyPress(caracter);
    if (caracter == 0)
        return true; // the character is dropped
    // Example: a handler that turns 'a' into 'A' gets 'A' inserted into caja, and the typed key is
    // swallowed.
    if (caracter != original) {
        if (caja)
            caja->insert(QString(QChar(caracter)));
        return true;
    }
    return false;
}

} // namespace kit
