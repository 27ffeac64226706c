#pragma once
// Yes/no words as the settings and boolean columns hold them. It lives with the
// data layer because the statement builders read boolean column values with it;
// the start-up's shared utilities offer it to everyone else.
#include "platform/runtime/Variant.h"
#include <QString>

namespace ModGlobal {

// An empty text becomes "0" in the caller's variable. Leaning true: false only for
// FALSE, FALSO, 0, NO, N; leaning false: true only for TRUE, VERDADERO, -1, 1, SI,
// S. Letter case is ignored, blanks are not.
bool TextoABooleano(QString& texto, const Variant& inclinacion = Variant(true));

} // namespace ModGlobal
