#pragma once
// Work rows of the weighing sheets in V_MV_TROPA_AUX. A workstation's rows carry
// its key followed by "_X" in USUARIO; every sheet job replaces all of them, so
// a workstation holds the rows of the last sheet it built (quartering or
// packing) and never touches another workstation's rows.
#include <QtGlobal>

namespace modTropas {

// Rebuilds this workstation's rows for the quartering run: one row for every ten
// weights of a group (article, lot, slaughter sheet), with the count in COL13 and
// the total in BULTOS. The old rows are replaced in one transaction, so a failed
// write leaves them as they were. Returns false when the rows could not be built
// or written; the operator has been told, and the sheet must not be printed.
bool ArmarPlanillaCuarteo(qint32 idPreparacion);

// The same for a packing order: the secondary sheet lists the order's boxes by
// article, lot and sheet (the order in `secuencia`); the primary one the
// quartering pieces the order holds, by article alone (the order in `corral`).
bool ArmarPlanillaEmpaque(qint32 idPreparacion, bool secundario);

} // namespace modTropas
