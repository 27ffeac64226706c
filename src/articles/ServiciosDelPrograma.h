#pragma once
// The stand-ins table as the program fills it: the entries whose modules exist are
// filled, the others stay empty until their modules land.
#include "ServiciosArticulo.h"

// ExisteArticulo resolves codes on the main connection as it is at the time of the
// call; ElCodigo finds or makes classification codes there; the picture entries
// store and find the article pictures; ActualizaGEmpresas passes the saved article
// on to the points of sale and the group company.
ServiciosArticulo ServiciosDelPrograma();
