#pragma once
// The start-up of a run, called first by the load handler of each station screen:
// progress sign, parameter string, workstation key, main and statistics
// connections, report log-on, lookup settings, settings, user check with up to
// three login attempts, access row. It returns only with an open main connection
// and a checked user; every other outcome ends the program through
// TerminarPrograma (data/FinPrograma.h), which tests replace.
#include <QString>

namespace ModGlobal {

// `Parametros` empty: the program's command line. `UsarIni`: with no parameter
// text, compose one from the suite INI file. `CadenaConexion` (in/out) is handed to
// the opening; for an Oracle server ("#...") it is built when empty.
// `CursorLocation` is the cursor location of the main connection (3 = client side).
void IniciarAplicacion(bool UsarIni, const QString& Parametros, QString& CadenaConexion, long& CursorLocation);

// The screens' call: (false, "", "", 3) unless told otherwise.
void IniciarAplicacion(bool UsarIni = false, const QString& Parametros = QString());

} // namespace ModGlobal
