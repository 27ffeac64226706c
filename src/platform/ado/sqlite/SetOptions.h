#pragma once
// A SET statement of the session, read as the server reads it. The engine runs
// every statement as the server does with its options at one setting; a SET runs
// (and changes nothing here) only when it is read whole and leaves the options at
// a setting the engine behaves by:
// - a list of on/off options with one value ("SET ANSI_NULLS, QUOTED_IDENTIFIER
//   ON"), each a bare word the server knows;
// - one option that takes a value of its own, alone, with that value (ROWCOUNT,
//   DATEFIRST, DATEFORMAT, LOCK_TIMEOUT, TRANSACTION ISOLATION LEVEL,
//   IDENTITY_INSERT, STATISTICS ...);
// and nothing behind the value. Anything else is refused with the server's
// error, and the batch with it: a name in brackets or quotes or one the server
// does not know (195), a value-taking option in a list, a value of another form,
// words behind the value (102), a variable (137, as no DECLARE runs here). An
// option at a value that would change what the statements after it do (run
// none, stop after n rows, keep a transaction open, read NULL, a quoted text or
// a date otherwise) is refused too (195, a date order 2741), as is a number
// outside the range the server takes for its option (195), and the options the
// engine keeps nothing for (CONTEXT_INFO, OFFSETS, FIPS_FLAGGER, 102).
// IDENTITY_INSERT names a table, which the server looks up as the SET runs: one
// that is not there (1088) or is a view (8105) fails it there, so the SET runs
// a look-up of its own.
#include "Tokenizer.h"
#include <QString>
#include <vector>

namespace ado::sqlite {

// A SET read whole.
struct SetStatement {
    // It holds a literal: the reading looked at its value, so a batch of the same
    // shape with another value is to be read again.
    bool literal = false;
    // A query for the engine, run where the SET stands, that fails as the server
    // fails the SET when it runs (the table of IDENTITY_INSERT looked up); empty
    // when nothing is to run.
    QString check;
};

// Reads the SET statement in tokens [b, e) (t[b] is SET). Throws TranslateError
// (Translator.h) for every SET the engine does not run.
SetStatement readSetStatement(const std::vector<Token>& t, int b, int e);

} // namespace ado::sqlite
