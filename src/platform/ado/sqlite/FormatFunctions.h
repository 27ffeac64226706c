#pragma once
// The engine's printf, as every statement of a connection calls it: the engine's
// own, with one difference. Past the longest value a connection takes
// (CommandLimits.h) the engine's printf gives NULL without an error, so "UPDATE T SET C = printf('%.*c', 67108864, 'x')" would
// store NULL over the value; here such a call fails as every other way past that
// length does (the server's 7119). An empty text is the empty text here (the
// engine gives NULL for it too: "printf('')").
//
// The engine's function cannot be called once this takes its name, so each
// connection's calls run the engine's printf in a database of its own in memory,
// opened at the first call, that holds nothing and runs that one statement.
//
// The engine's other name of its printf, format, is the server's FORMAT here
// (FormatPatterns.h): registered with printf.
#include <sqlite3.h>

namespace ado::sqlite {

void registerFormatFunctions(sqlite3* db);

} // namespace ado::sqlite
