#pragma once
// The parameter string the suite's programs hand each other: items "@Key=value;"
// in any order, keys in any letter case, words between items ignored. This file
// holds the one reader and the three forms the program writes.
#include <QString>

// The values of one reading. Before reading, Menu, UsuarioActual, Caja and
// PasswordActual hold what the run had (a key present without its closing ";"
// leaves them as they were); the working values Servidor, DbName, Usuario and
// Password always start empty.
struct ValoresParametros {
    QString ParametroAdicional;
    QString Menu;
    QString Servidor;
    QString DbName;
    QString Usuario;
    QString UsuarioActual;  // "@UsuarioLogeado", else "@Usuario"
    QString Password;       // the "@Password" value as written
    QString PasswordActual; // what gPassword becomes: the value, or the hand-over sentinel
    QString Caja;
    bool hayPassword = false;  // "@Password" was present
    bool entregaLanzador = false; // "@Password" equal to "@DbName": the launcher's hand-over
};

namespace CadenaParametros {

// The value gPassword holds when the launcher handed the login over: the start-up
// replaces it by the user's stored credential check.
inline const QString kSentinelaClave = QStringLiteral("~ ~");

// Reads the eight keys of `texto` into `valores` (see ValoresParametros).
void Leer(const QString& texto, ValoresParametros& valores);

// The desktop shortcut's form: server, database and user only.
QString FormaAccesoDirecto(const QString& servidor, const QString& base, const QString& usuario);

// The form given to another program of the suite. The password item carries the
// database name (the launcher's hand-over), so no password reaches a command line.
QString FormaLanzamiento(const QString& servidor, const QString& base, const QString& usuario,
                         const QString& parametroAdicional, const QString& caja);

// The form composed from the suite INI file; every "|" is removed from the values.
QString FormaDesdeIni(const QString& servidor, const QString& base, const QString& usuario,
                      const QString& password);

} // namespace CadenaParametros
