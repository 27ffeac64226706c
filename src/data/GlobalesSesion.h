#pragma once
// Values of the run that the data layer reads and the start-up fills in. They live
// here, below the start-up, because the connection object, the restricted-view
// rewriting and the audit rows need them.
#include <QString>

extern QString gUsuarioActual;      // application user of the run (not the database login)
extern QString gPassword;           // that user's password, as typed or handed over
extern QString gParametroAdicional; // "@ParametroAdicional" of the parameter string
extern bool gConfidencialidad;      // setting "SS_CONFIDENCIALIDAD": journal rows are restricted too
extern bool gUtilizarFechaDia;      // setting "UTILIZARFECHADIA": server-time fallback to "FECHAOPERHASTA"
