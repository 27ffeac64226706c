#pragma once
// A column declared IDENTITY in CREATE TABLE: the server numbers its rows 1, 2,
// 3 ... by itself. The engine numbers a table's rows only through a column
// declared "INTEGER PRIMARY KEY AUTOINCREMENT" (its row number, never handed out
// twice, as the identities of the demo schema are declared), so the column is
// written so, and the table's key constraint that names it alone is dropped (the
// column is that key). Read by the engine, "INT IDENTITY(1,1) PRIMARY KEY" would
// be a type of several words and a key that takes NULL: every row's key NULL.
//
// What the server refuses is refused with its number: two identity columns
// (2744), one of a type that holds no whole number (2749), one declared NULL
// (8147). What the engine cannot number so is refused as a statement it does
// not run (102): a seed or an increment other than 1, a table whose key is
// another column or several, and an identity column added by ALTER TABLE.
#include "Tokenizer.h"
#include <QString>
#include <vector>

namespace ado::sqlite {

// Tokens [begin, end) written as `text` instead.
struct TokenRewrite {
    int begin = 0;
    int end = 0;
    QString text;
};

// The rewrites of CREATE TABLE or ALTER TABLE in tokens [b, e) for its identity
// column; none when it declares none. `close` gives each "(" its ")". Throws
// TranslateError (Translator.h).
std::vector<TokenRewrite> identityRewrites(const std::vector<Token>& t, const std::vector<int>& close, int b, int e);

} // namespace ado::sqlite
