#pragma once
// Statements the translator runs as steps of its own, which never reach the
// engine: PRINT and a transaction's BEGIN, COMMIT and ROLLBACK. A statement
// ends only at the word that begins the next one (Statements.h), so every word
// up to there is this statement's, and the engine, which would refuse one it
// cannot read, never sees them: they are read here as the server reads them,
// and a word left over refuses the batch with the server's syntax error (102),
// rather than being passed over with whatever it says. (SET has a reader of its
// own, SetOptions.h.)
#include "Tokenizer.h"
#include <vector>

namespace ado::sqlite {

// PRINT and one expression, tokens [b, e). `close` gives each "(" its ")". An
// expression that names a column is refused as the server refuses it (128). The
// expression is not evaluated: PRINT shows nothing here.
void readPrint(const std::vector<Token>& t, const std::vector<int>& close, int b, int e);

// BEGIN [DISTRIBUTED] TRAN[SACTION] [name], COMMIT [TRAN[SACTION] [name]] or
// COMMIT WORK, and ROLLBACK alike, tokens [b, e). The name is read and not kept:
// a ROLLBACK rolls the whole transaction back whatever name it gives. A mark or
// a durability (WITH ...) is refused as not run here (102).
void readTransactionStatement(const std::vector<Token>& t, int b, int e);

} // namespace ado::sqlite
