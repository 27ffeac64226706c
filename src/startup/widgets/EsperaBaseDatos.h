#pragma once
// While a statement waits for a lock another station holds, the program runs the
// wait as every wait of the form kit (platform/suite/widgets/Espera.h): the
// windows keep painting and can be minimised, restored and switched, the screen
// says the station waits for the database ("Esperando la base de datos...") in
// its status bar or on its process line, the operator's keys and clicks to the
// windows that were on screen are refused, a box shown meanwhile takes input
// and closes at its button, and what a timer or the port would start meanwhile
// (a search as you type, a port-lost box) runs once the statement is done.
#include <QString>

namespace ModGlobal {

inline const QString kEsperandoBaseDatos = QStringLiteral("Esperando la base de datos...");

// Installs the notice for every connection of the program (InstalarInterfazInicio does).
void InstalarAvisoEsperaBase();

} // namespace ModGlobal
