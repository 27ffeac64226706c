#pragma once
// A message for the operator as a value: what a widget-free rule returns so the
// screen can show it (its text, its classic box style and its title), in the
// order the rule produced its messages.
#include "platform/ui/Dialogs.h"
#include <QString>

struct AvisoOperador {
    QString texto;
    int estilo = ui::vbOKOnly;
    QString titulo;

    int Mostrar() const { return ui::MsgBox(texto, estilo, titulo); }
    bool operator==(const AvisoOperador&) const = default;
};
