#pragma once
// What a query's select list tells of its result columns, as the plant's server
// reads it. The engine names a plain column after its declaration ("Descripcion"
// for a statement that wrote DESCRIPCION) and an expression after its own text
// ("ifnull(KG , ?1)"); the server names the column as the statement wrote it and
// leaves an expression without alias unnamed, and the screens show those names
// as captions. The engine also gives a text expression no type: the server's
// type of it (a text) keeps a text that looks like a date a text.
#include "ColumnTypes.h"
#include "platform/ado/Backend.h"
#include <QString>
#include <vector>

namespace ado::sqlite {

struct WrittenColumn {
    QString name;         // a plain column reference (a name, maybe qualified and bracketed, without alias): as written
    bool unnamed = false; // an expression without alias
    bool text = false;    // a text in every branch: a literal, a conversion to a text type, a text function
};

// For each of the `columns` result columns of the engine statement `sql` (as the
// translator writes it): what its select list, the first branch's for the names,
// says of it. A "*" item stands for as many columns as the others leave; the
// items after a second one are matched from the end. Text that is no readable
// select list says nothing.
std::vector<WrittenColumn> writtenColumns(const QString& sql, int columns);

// The same applied to a result's columns: their names, and a computed text
// column's reader (Reader::ComputedText).
void applyWrittenColumns(const QString& sql, std::vector<detail::ColumnInfo>& columns, std::vector<Reader>& readers);

} // namespace ado::sqlite
