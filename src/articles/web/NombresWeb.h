#pragma once
// File names that come from web replies (a picture's name, a shop's name) are
// made safe before they name a file: they can neither leave their folder nor
// become hidden or device names.
#include <QString>

namespace NombresWeb {

inline constexpr int kLargoMaximo = 100;

// Letters A-Z and a-z, digits, ".", "_" and "-" kept, every other character "_";
// leading dots removed; at most kLargoMaximo characters.
QString NombreBaseSeguro(const QString& nombre);
// The folder (with its separator) followed by the name, when that path stays
// inside the folder; "" otherwise.
QString RutaEnCarpeta(const QString& carpeta, const QString& nombre);

} // namespace NombresWeb
