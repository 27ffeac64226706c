#pragma once
// The lenient JSON reader of the web replies and scripts. It accepts comments
// ("//" to the line end, "/*" to "*/"), parentheses as blanks, single quotes,
// unquoted keys and missing commas; it never throws: it returns what it could read
// and describes every problem in one line (ended by CR LF) of the error text,
// which ParseErrors gives after the reading.
// Numbers are read as Decimal with "." whatever the regional profile; containers
// deeper than kMaxAnidamiento end the reading with one error line.
#include "JsonValue.h"
#include <QString>

namespace JSON {

inline constexpr int kMaxAnidamiento = 256;

// A dictionary or a list, or Empty (with the error text "Invalid JSON") when the
// text does not begin, after blanks and comments, with "{" or "[". Text after the
// outermost value is not looked at.
JsonValue Parse(const QString& texto);

// The error text of the last Parse on this thread ("" when it met no problem).
// Each reading replaces it, so read it before parsing anything else.
QString ParseErrors();

} // namespace JSON
