#pragma once
// The suite's maintenance programs that "N&uevo" of a lookup starts, by the table
// being looked up: the one place their executable names are kept.
#include <QString>

struct ProgramaMantenimiento {
    QString Programa;  // executable name in the program folder
    QString Parametro; // its additional parameter
};

// Letter case and surrounding blanks of `tabla` do not count.
ProgramaMantenimiento ProgramaDeTabla(const QString& tabla);
