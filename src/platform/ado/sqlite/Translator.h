#pragma once
// Turns a batch written in the SQL Server dialect into the embedded engine's
// steps. It works on tokens, so string literals, comments and quoted names are
// never rewritten; literals become parameters (day-first date literals are turned
// into ISO when they are bound).
#include "CompiledBatch.h"
#include "Tokenizer.h"
#include <QString>
#include <vector>

namespace ado::sqlite {

struct TranslateError {
    long native;     // the server's number for the failure (102 syntax, 137, 2812 ...)
    QString message;
};

// The server's error for a text it cannot read at tokens[i] (past the last
// token: at the end of the batch).
TranslateError syntaxErrorNear(const std::vector<Token>& tokens, int i);

// The server's error for the variable at tokens[i]: no DECLARE runs here, so no
// variable is ever declared.
TranslateError undeclaredVariable(const std::vector<Token>& tokens, int i);

// Throws TranslateError.
CompiledBatch translateBatch(const std::vector<Token>& tokens);

// The batch's shape: its tokens with every literal replaced by a mark of its kind.
QString shapeKey(const std::vector<Token>& tokens);
// Whether two batches have one shape (one shapeKey), comparing their tokens from
// `from` on: the ones before are known to be the same.
bool sameShape(const std::vector<Token>& a, const std::vector<Token>& b, size_t from = 0);

// The value a literal token is bound with: strings with doubled quotes undone and
// day-first dates in ISO; numbers as written.
QString literalText(const Token& token);

} // namespace ado::sqlite
