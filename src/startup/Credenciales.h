#pragma once
// The logins and passwords the program needs before (or besides) the user's own.
// None is written in the code alone: each is a setting of the suite INI file
// "LANZADOR.INI", section "Credenciales", whose default is the value the suite
// has always used. Passwords are kept there in the suite's reversible stored form.
// Nothing here is ever shown, logged or put on a command line.
#include <QString>

namespace Credenciales {

struct Login {
    QString usuario;
    QString password;
};

inline const QString kAlmacen = QStringLiteral("LANZADOR.INI");
inline const QString kSeccion = QStringLiteral("Credenciales");

// The database login of a SQL Server source: keys "UsuarioBase" and "ClaveBase";
// by default the database name is both user and password.
Login BaseDatos(const QString& base);

// The suite's statistics database: its fixed name (key "BaseEstadisticas"), which
// is also its login user (key "UsuarioEstadisticas"), and its password
// (key "ClaveEstadisticas").
QString NombreBaseEstadisticas();
Login Estadisticas();

// The password a remote statistics server is tried with when its setting is blank
// (key "ClaveRemota"). It is used, never written into the settings table.
QString ClaveRemotaPredeterminada();

// The user and password the start-up composes its parameter string with when
// the INI file gives none (keys "UsuarioPredeterminado", "ClavePredeterminada").
Login PredeterminadoIni();

} // namespace Credenciales
