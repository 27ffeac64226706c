#pragma once
// The administrator right of the run. A user whose TA_USUARIOS row carries the
// Administrador flag holds it only once that user's own password was checked: a
// login the suite's launcher handed over carries none (anyone who can start the
// program with such a command line could otherwise act as administrator) until
// the start-up's confirmation asks for the password.
#include <QString>

class DB_Dll;

namespace DerechoAdministrador {

// The Administrador flag of `usuario` in TA_USUARIOS, read now on `db`: "1" (or
// a bit column's "True") gives true; anything else, no row included, false.
bool Marcado(DB_Dll& db, const QString& usuario);

// Whether the login of the run is a hand-over whose password was not confirmed:
// every connection object then opens without the administrator right.
bool PendienteDeClave();
void FijarPendienteDeClave(bool pendiente);

} // namespace DerechoAdministrador
