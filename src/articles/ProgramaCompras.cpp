/*
 * Compares the executable's name with the purchases program's name, ignoring case.
 */
#include "ProgramaCompras.h"
#include "data/CarpetaPrograma.h"

namespace Articulos {

bool EsProgramaCompras()
{
    return NombreEjecutable().compare(kProgramaCompras, Qt::CaseInsensitive) == 0;
}

} // namespace Articulos
