#pragma once
// Spreadsheet export: what a grid shows or the rows of a statement, written as
// an .xlsx workbook with one layout (optional title and subtitle rows, a blue
// header row with white bold captions, then one sheet row per data row; numbers
// as numbers, dates as dates, texts as texts, leading zeros kept). The workbook is
// written beside its target and put in its place only when complete, so a failed,
// empty or too large export leaves an old file as it was. With a preview (or no
// file name) the workbook is opened with the system's spreadsheet program; where
// there is none, a message names the file and offers to open its folder.
#include <QString>
#include <functional>

class DB_Dll;
class GrillaFlex;
class QLabel;

namespace ModExportarExcel {

inline constexpr long kUltimaFilaHoja = 1048576;

// Letters of the 0-based column `indice` from A to AZ; "" outside 0..51.
QString LetraColumna(int indice);
// Letters of any column (formulas past AZ).
QString ColumnaHoja(int indice);

enum class Resultado { Escrito, SinFilas, Fallo, Excedido };

// The statement export shared by ExportarExcelPorRS and the grid's own export.
// `avance(posicion, total)` is called as rows are written, and with 0, 0 while the
// engine still reads the result; true stops the export at once: the rows written
// so far stay (none when the read was stopped), without totals, and the export
// ends as any other, the workbook shown or kept under its name. `escrito(cancelado)`
// is called once the workbook is written, before it is shown; after a cancel, at
// once, before the rows written so far are saved.
Resultado ExportarSentencia(DB_Dll& db, const QString& Sentencia, bool Preview, const QString& ElTitulo,
                            const QString& ElTitulo1, const QString& ElNombre, const QString& CamposTotaliza,
                            const std::function<bool(long, long)>& avance,
                            const std::function<void(bool)>& escrito = {});

// The query export of CvDbGrid's "Excel" key (on gDB). Without PicMsg the progress
// sign shows the progress and its cancel button stops the export.
void ExportarExcelPorRS(const QString& Sentencia, int Preview = 1, const QString& ElTitulo = QString(),
                        const QString& ElTitulo1 = QString(), const QString& ElNombre = QString(), QLabel* PicMsg = nullptr,
                        int cantHojas = 0, const QString& CamposTotaliza = QString());

// What the grid shows (columns of 50 twips or less are hidden and left out);
// ColFecha1..3 are sheet columns written as dates (negative: none). The file goes
// to ElNombre when given, else to a new file in the temporary folder.
void ExportaExcelHFlexGrid(GrillaFlex& Grilla, int Preview, const QString& ElTitulo, const QString& ElTitulo1, int ColFecha1,
                           int ColFecha2, int ColFecha3, const QString& ElNombre = QString());

} // namespace ModExportarExcel
