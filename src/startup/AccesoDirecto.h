#pragma once
// The desktop shortcut the login dialog creates: a desktop entry in the user's
// desktop folder that starts this program with the typed server, database and
// user (never a password).
#include <QString>

namespace AccesoDirecto {

enum class Resultado { Creado, YaExiste };

// The user's desktop folder.
QString CarpetaEscritorio();

// Creates "<name>.desktop" in `carpeta` for the running executable with the
// shortcut form of the parameter string. The name is the application's name,
// else the executable's. Fails with a RuntimeError when the file cannot be written.
Resultado Crear(const QString& servidor, const QString& base, const QString& usuario,
                const QString& carpeta = CarpetaEscritorio());

// The path Crear writes for this program in `carpeta`.
QString RutaAcceso(const QString& carpeta = CarpetaEscritorio());

} // namespace AccesoDirecto
