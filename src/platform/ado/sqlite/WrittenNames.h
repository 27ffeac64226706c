#pragma once
// The names of a query's result columns as its statement writes them. The engine
// names a plain column after its declaration ("Descripcion" for a statement that
// wrote DESCRIPCION); the plant's server names it as the statement wrote it, and
// the screens show those names as captions.
#include <QString>
#include <vector>

namespace ado::sqlite {

// For each of the `columns` result columns of the statement `sql`: the name its
// select list writes when the item is a plain column reference (a name, maybe
// qualified and bracketed, without alias), else "". A "*" item stands for as many
// columns as the others leave; the names after a second one are matched from the
// end. Text that is no readable select list gives only "".
std::vector<QString> writtenColumnNames(const QString& sql, int columns);

} // namespace ado::sqlite
