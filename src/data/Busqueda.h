#pragma once
// What the one-row lookups and the record search share: how a searched value is
// written into their statements, by type code (8 text, 7 date, 3/4/5 numbers,
// anything else as given), and the opening of the statement.
#include "platform/ado/Connection.h"
#include "platform/runtime/Variant.h"
#include <QString>

namespace Busqueda {

// The type code of a lookup: a number, or "'" which counts as text (8); a code
// left out counts as text too.
long CodigoTipo(const Variant& tipo);
// A quoted text literal with embedded quotes doubled, so a searched value never
// changes what the statement does.
QString Texto(const QString& valor);
// The number the text begins with (leading-number rule), written with "." and
// without a decimal part when it is whole: "0012abc" gives "12", "abc" gives "0".
QString FormaNumerica(const QString& valor);
// A date the connected server reads: 'dd/mm/yyyy[ hh:mm:ss]'; a text that is no
// date is quoted as it is.
QString Fecha(const QString& valor);
// A caller's complete condition after a statement's head: a single blank when it
// already holds " WHERE ", else " WHERE ".
QString ConWhere(const QString& condicion);

// Opens the statement and tells whether it gave a row: into a recordset of its
// own, closed again, or into the caller's LRCS (closed first when open; forward-only
// read-only with SoloLectura, else with its own cursor and lock types), left open
// on the first row.
bool HayFila(const QString& sentencia, const ado::Connection& conexion, ado::Recordset* LRCS, bool SoloLectura);

} // namespace Busqueda
