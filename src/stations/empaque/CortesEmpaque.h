#pragma once
// A cut entry of the packing screen's cut list, in its one form: the description
// brought to exactly 100 characters, the separator "¦", and the article or cut
// code right-aligned in ten characters. Whatever reads a cut back (the order's
// cut, the label run, the product field) takes the text after the separator.
#include <QString>

namespace cortes {

inline const QChar kSeparador(0x00A6);

QString Entrada(const QString& descripcion, const QString& codigo);
// The code: the text after the separator, trimmed; a typed text without one
// gives its last ten characters, trimmed.
QString Codigo(const QString& entrada);
// The description: the text before the separator (or the first 100 characters), trimmed.
QString Descripcion(const QString& entrada);

} // namespace cortes
