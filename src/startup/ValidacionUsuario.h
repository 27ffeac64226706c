#pragma once
// The check of the application user against TA_USUARIOS, and how the user of
// the run got in (recorded in the access row).
#include <QString>

enum class ModoIngreso {
    Clave,           // user and password checked against the users table
    UsuarioBase,     // the database's own user (its login password, or allowed by a setting)
    EntregaLanzador, // handed over by the suite's launcher ("@Password" equal to "@DbName")
    // A hand-over whose user then confirmed their password to act as administrator,
    // or refused to (the run stays a hand-over without the right).
    EntregaConfirmada,
    EntregaSinConfirmar,
};

// How the last successful check let the user in.
extern ModoIngreso gModoIngreso;

namespace ast {

// True when the user may log in. Rows count for the system codes of this program
// ("CEIBO" for the program of that name, else "lanzador" and "OMBU"). A user with
// a row sets gUsuarioActual to the name as typed, whatever the password. The
// database's own user (its name equal to the database name) logs in with the
// database login password, or with any password when the setting
// "USUARIOBASESINCLAVE" is "SI". With `entregaLanzador` the user's row alone
// decides: the suite's launcher has checked the password.
bool ValidaUsuario(const QString& usuario, const QString& password, bool entregaLanzador = false);

// The text of a ModoIngreso for the access row.
QString TextoModoIngreso(ModoIngreso modo);

} // namespace ast
