#pragma once
// The column-width file "CONSULTASLEN.CVL" in the program folder: one line per
// table, "TABLE","w1|w2|...|" (twips, each width followed by "|"). The list dialog
// applies the widths of its table; the writers replace one table's line, keep the
// others in their order and put the new line last. A write takes a lock file and
// replaces the file in one step, so two programs never leave it half written.
// Widths are written with "." and read with "." or ",".
#include <QList>
#include <QString>

namespace AnchosConsulta {

// The file's path (found without regard to letter case).
QString Ruta();
// The key a dialog on `tabla` reads and writes: "Stk_ma_articulos" keeps its
// widths under "VT_MA_ARTICULOS".
QString Clave(const QString& tabla);
// The widths of the last line keyed `tabla` (letter case ignored), up to the first
// one that is no number; empty when the file or the line is missing.
QList<double> Leer(const QString& tabla);
// Replaces the line of `tabla` with `anchos` (the widths text as it is stored).
// False when the file could not be written.
bool Grabar(const QString& tabla, const QString& anchos);
// The widths text of a list of widths: "1529.188|1575.081|".
QString Texto(const QList<double>& anchos);

} // namespace AnchosConsulta

namespace ModGlobal {
// The module writer: stores `anchos` for `consulta` unchanged; errors are ignored.
void GrabarAnchosConsulta(const QString& consulta, const QString& anchos);
}
