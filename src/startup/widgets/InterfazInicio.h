#pragma once
// Connects the start-up to its windows: the login dialog frmAcceso (for the
// start-up and the connection object), the progress sign's window and the notice
// of a wait for the database. The
// program calls it once, after creating the application and installing the
// dialog seam, before the station screen runs IniciarAplicacion.
struct DatosDialogoAcceso;

namespace ModGlobal {

void InstalarInterfazInicio();

// Shows frmAcceso modally filled from `datos` and copies the boxes and Aceptar back.
void MostrarFrmAcceso(DatosDialogoAcceso& datos);

} // namespace ModGlobal
