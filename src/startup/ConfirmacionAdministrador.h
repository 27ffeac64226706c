#pragma once
// What only an administrator may do (closing a lot's slaughter list from the
// command line, changing the lookups' query masks) asks here first. A login the
// suite's launcher handed over carries no administrator right: such a user is
// asked for their own password in the login dialog, which says why, and only
// that password gives the right, for the rest of the run. A wrong password is
// said to be one and may be typed once more. Each answer writes an access row
// that says which happened.
#include <QString>

namespace ModGlobal {

// After the login check: a handed-over login takes the right from the main
// connection and from every connection opened later, until confirmed.
void AjustarDerechoAdministrador();

enum class ResultadoConfirmacion {
    Confirmada,        // the right is held
    NoEsAdministrador, // the user is no administrator: refused without asking (the caller says so)
    Cancelada,         // the operator closed the login dialog
    ClaveIncorrecta,   // no right password in two tries (already told)
};

// Whether the user of the run may act as administrator now: flagged so in
// TA_USUARIOS and logged in with the password, or confirming it now in the
// login dialog (the same user, database and server; the user's password).
// `accion` names what is about to be done, to complete "Solo un administrador
// puede ..." (for instance "configurar las consultas").
ResultadoConfirmacion ConfirmarAdministrador(const QString& accion);

// Whether an administrator's command should be offered: the right is held, or a
// handed-over administrator could confirm it.
bool PuedeSerAdministrador();

} // namespace ModGlobal
