#pragma once
// Where each statement of a batch begins and ends, as the server reads a batch:
// at a ";", and at the word that begins the next statement, on a line of its own
// or not (INSERT, UPDATE, SELECT after a whole query, BEGIN, CREATE ...). A view,
// trigger, procedure or function is the whole batch up to GO. The translator
// turns each range into its steps; the date places scope what a statement names
// (its tables, aliases and common table expressions) to that statement.
#include "Tokenizer.h"
#include <utility>
#include <vector>

namespace ado::sqlite {

// Each statement's tokens [begin, end), in order; ";" belongs to none.
std::vector<std::pair<int, int>> statementRanges(const std::vector<Token>& tokens);

} // namespace ado::sqlite
