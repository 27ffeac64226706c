#pragma once
// Small shared routines every part of the program calls: file tests and copy,
// yes/no words, the fixed date and time patterns, the host part of a server
// text, amount formatting and opening a document or address.
#include "data/TextoABooleano.h"
#include "platform/runtime/Variant.h"
#include <QString>

namespace ModGlobal {

// The file opens for reading (a folder, a missing or unreadable file: false).
bool PuedeAbrirArchivo(const QString& ruta);
// The same after every double quote is removed from the path.
bool ExisteArchivo(const QString& ruta);
// A byte-for-byte copy; false (with both files closed) when the source is missing
// or any step fails.
bool CopiarArchivo(const QString& origen, const QString& destino);

// Yes/no words: TextoABooleano, from data/TextoABooleano.h.

// The patterns the access log, error rows and closings format with.
QString FormatoFechaHora(); // "dd/mm/yy hh:mm"
QString FormatoFecha();     // "dd/mm/yy"
QString FormatoHora();      // "hh:mm"

// The host part of a server text: after the first "/", cut before the first ":".
QString ExtraerServidor(const QString& servidor);

// An amount as text with `decimales` decimals: -3 returns the text untouched, -1
// the configured number (gCantidadDecimales), 0 the locale's currency digits, -2
// none. Separators are the regional profile's. A width above 25 is lowered to 25
// (in the caller's variable too); a width above 0 fits the text to it.
Variant FmtMoneda(const QString& monto, Variant& decimales, bool& conMiles, int& ancho);

// Opens a document or web address with the application the system associates
// with it; `minimizado` asks for a minimized window where the system allows it.
void EjecutarArchivo(const QString& ruta, const Variant& minimizado);

} // namespace ModGlobal
