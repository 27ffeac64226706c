#pragma once
// The values an INSERT or an UPDATE assigns to columns, found from its tokens
// alone: each row of INSERT's VALUES and the select list of each branch of its
// SELECT (by their place in its column list, or in the table's columns when it
// names none), and each "column = value" of UPDATE's SET. The translator reads
// them to send each value that is no literal through the date conversion, and the
// date places (DateLiterals.h) to find the column each value goes to: both read
// one list, so a value's place is the same to both.
#include "Tokenizer.h"
#include <QString>
#include <functional>
#include <utility>
#include <vector>

namespace ado::sqlite {

struct AssignedValue {
    int begin = 0; // the value's tokens [begin, end)
    int end = 0;
    int position = -1; // INSERT: the value's place in its row or select list
    QString column;    // the column named for it, lower case; "" for an INSERT without a column list
    QString qualifier; // UPDATE's "X.F = value": X, lower case
    // A select-list item that is a column's name alone, without an alias: the
    // name it gives its result column, as written; "" otherwise.
    QString bareName;
    // A select-list item that ends in a name that may be its alias (as in "A B"):
    // where the value ends is not known for certain.
    bool aliasUnknown = false;
};

struct Assignments {
    QString table; // the table written, its name's last part, lower case; "" when there is none
    bool listed = false; // an INSERT that names its columns
    std::vector<AssignedValue> values;
};

// t[b] is INSERT or UPDATE, and the statement ends at e or before (at its first
// word that begins another). `close` gives each "(" its ")" (as listItems reads it).
Assignments assignedValues(const std::vector<Token>& t, const std::vector<int>& close, int b, int e);

// The select list of the SELECT at t[sel], and of each branch joined to it by
// UNION, EXCEPT or INTERSECT, up to `limit`, handed over as their items.
void forEachSelectList(const std::vector<Token>& t, const std::vector<int>& close, int sel, int limit,
                       const std::function<void(const std::vector<std::pair<int, int>>&)>& each);

// A select-list item without its alias ("value AS name", "value name", "value
// 'name'", "name = value").
std::pair<int, int> withoutAlias(const std::vector<Token>& t, int b, int e);

} // namespace ado::sqlite
