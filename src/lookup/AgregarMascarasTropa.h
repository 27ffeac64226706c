#pragma once
// The default masks of the two lot tables, added to the query-mask file (with
// their column widths) the first time the search by partial text finds no mask
// for them.
#include <QString>

namespace ModGlobal {

// "v_mv_tropa": the TROPA record; "V_MV_TROPA_STOCK": the TROPA_STOCK record; any
// other name: nothing. It does not look for an existing record. Any failure ends
// it without a message.
void AgregarMascarasTropa(const QString& tabla);

} // namespace ModGlobal
