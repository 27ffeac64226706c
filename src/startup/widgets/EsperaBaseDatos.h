#pragma once
// While a statement waits for a lock another station holds, the window keeps
// repainting and says the station waits for the database: in its status bar, or
// on the process line of a screen without one (the article and customer
// screens); the operator's keys and clicks wait until the statement is done, and
// so does what the window system tells the screens (a window activated, left,
// minimised, restored or closed), which they may answer with statements of their
// own. The values on screen are as they are without the wait.
#include <QString>

namespace ModGlobal {

inline const QString kEsperandoBaseDatos = QStringLiteral("Esperando la base de datos...");

// Installs the notice for every connection of the program (InstalarInterfazInicio does).
void InstalarAvisoEsperaBase();

} // namespace ModGlobal
