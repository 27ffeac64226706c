#pragma once
// The occasional-customer screen opened from the command line, in customer or
// supplier mode; the program ends when the screen is hidden or closed.
#include "Pantallas.h"

namespace app {

int AbrirClientes(const LineaComandos& linea);
int AbrirProveedores(const LineaComandos& linea);

} // namespace app
