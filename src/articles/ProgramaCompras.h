#pragma once
// The suite's purchases program is this same code under another executable name.
// Run as that program, the article screen keeps the purchase list ("C") and writes
// no sale-list row.
#include <QString>

namespace Articulos {

// The purchases program's executable name, compared without regard to letter case.
inline const QString kProgramaCompras = QStringLiteral("Compras");

// The running executable is the purchases program.
bool EsProgramaCompras();

} // namespace Articulos
