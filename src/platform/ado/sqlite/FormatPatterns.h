#pragma once
// The server's FORMAT(value, pattern [, culture]), as the engine's function
// "format" (the engine's own, another name of its printf, is no longer reached
// by that name: the dialect's FORMAT is the server's).
//
// The value is a number (whole, or a decimal read to its 15 significant digits,
// as the server's float and decimal give them) or a date in the engine's form
// ('yyyy-mm-dd hh:mm:ss', 'yyyy-mm-dd'); any other text is refused as the server
// refuses a varchar there (8116). The culture is 'en-US' (also when none is
// given) or 'es-AR'; one the engine does not know is refused (9818).
//
// Patterns of numbers: the standard N, F and D with their precision ("N2", "F0",
// "D5": grouped, fixed, whole; D on a number with a fraction gives NULL, as the
// server gives for a pattern its value does not take), and custom patterns of
// 0 and # with "." and "," (grouping between the digits), literal characters,
// quoted text and "\" escapes ("#,##0.00", "00000", "###-##-####"). Patterns of
// dates: custom patterns of yyyy, yy, y, MM, M, dd, d, HH, H, hh, h, mm, m, ss,
// s, tt and t (en-US), "/" and ":", literal characters, quoted text and "\"
// escapes ("yyyyMMdd", "dd/MM/yyyy HH:mm").
//
// Any other pattern (the other standard ones, names of days and months,
// fractions of a second, percent, exponents, sections, a scaling comma) is
// refused as one the engine does not run (102), never answered otherwise than
// the server would answer it.
#include <sqlite3.h>

namespace ado::sqlite {

void registerServerFormat(sqlite3* db);

} // namespace ado::sqlite
