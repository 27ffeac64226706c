#pragma once
// The stand-ins table as the program fills it: the entries whose parts exist are
// filled, the others stay empty until their parts land.
#include "ServiciosArticulo.h"

class DB_Dll;

// ExisteArticulo resolves codes on `db`; the picture entries store and find the
// article pictures. ElCodigo and ActualizaGEmpresas stay empty.
ServiciosArticulo ServiciosDelPrograma(DB_Dll& db);
