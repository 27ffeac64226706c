#pragma once
// A screen's look and status line: the skin chosen for the workstation and
// database, the program's icon and toolbar style, and the status bar with the
// connection, the user, the cash box and the version.
#include <QString>
#include <QStringList>

class QIcon;
class QMainWindow;
class QStatusBar;
class QWidget;

namespace ModGlobal {

// The status bar's panels: one label per key, in order, each named after its key
// (the screen calls this once when it builds its bar).
void AgregarPanelesBarraEstado(QStatusBar* barra, const QStringList& claves);

// A station screen's status bar "sbStatusBar", set on the window, with the six
// panels CargarBarraEstado fills.
QStatusBar* BarraEstadoEstacion(QMainWindow* ventana);

// Fills the panels "MENSAJE", "SERVER", "USUARIO", "BASEDEDATOS", "CAJA" and
// "VERSION". Only the first call on a bar fills more than the message; the cash
// box is created in V_TA_Cajas when it has no description.
void CargarBarraEstado(QStatusBar* barra, const QString& mensaje);

// Applies the skin whose number the suite INI file gives for this workstation's
// identity and database: LeerNroSkin, then AplicarHojaSkin.
void AplicarSkin(QWidget* formulario);
// Gives the window the style sheet of gNroSkin (a sheet that cannot be read
// leaves the window as it is).
void AplicarHojaSkin(QWidget* formulario);

// Reads the skin number kept for this workstation's identity and database
// (section IDENTITY_DATABASEStyles, key "Styles", default 4) into gNroSkin; a
// step that fails leaves it as it was. Returns gNroSkin.
int LeerNroSkin();

// The program's icon, the suite's common form set-up and the toolbar style of the
// toolbars "UtilNet1", "TBarRep1" and "Util0011".
void AsignarIconoYEstilo(QWidget* formulario);

// The style sheet of a skin number (1 to 4; any other number the office look).
QString HojaEstiloSkin(int numero);

// The program's icon.
QIcon IconoPrograma();

} // namespace ModGlobal
