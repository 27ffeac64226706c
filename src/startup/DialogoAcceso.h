#pragma once
// The connection and login dialog as the start-up and the connection object see
// it: they fill DatosDialogoAcceso, the dialog shows it modally and sets Aceptar.
// The widgets library installs the real dialog; tests install scripted ones.
#include "data/DB_Dll.h"
#include <functional>

namespace ModGlobal {

using DialogoAcceso = std::function<void(DatosDialogoAcceso&)>;

// Installs the dialog for the start-up and for the connection object at once;
// an empty function removes it (asking then counts as cancelled).
void InstalarDialogoAcceso(DialogoAcceso dialogo);

// Shows the installed dialog; without one, Aceptar stays false.
void MostrarDialogoAcceso(DatosDialogoAcceso& datos);

// The login the suite's launcher handed over on the command line ("@Password"
// equal to "@DbName"). It holds for the run until the dialog is shown: a login
// typed there is always checked against the users table, and the dialog never
// shows the hand-over's marker in its password box.
void FijarEntregaLanzador(bool entrega);
bool EntregaLanzador();

} // namespace ModGlobal
