#pragma once
// The texts Qt writes itself, in the program's language: the standard buttons of
// its dialogs and button boxes ("OK", "Cancel", "&Yes" ...), the file dialogs
// (labels, tool tips, columns, menus and their questions) and the context menus
// of text boxes, spin boxes and scroll bars. Installed once on the application,
// every widget of the program asks it; a text it does not hold stays as Qt has it.
#include <QTranslator>

namespace ui {

class TextosEstandar final : public QTranslator {
public:
    using QTranslator::QTranslator;

    QString translate(const char* contexto, const char* texto, const char* desambiguacion = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override { return false; }
};

} // namespace ui
