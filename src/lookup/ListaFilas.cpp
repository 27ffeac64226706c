/*
 * Sets up the lookup list as a read-only table that selects one whole row at a time. Home and End
 * are redirected to the first and the last row.
 */
#include "ListaFilas.h"
#include <QHeaderView>

ListaFilas::ListaFilas(QWidget* parent) : QTableView(parent)
{
    verticalHeader()->hide();
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

QModelIndex ListaFilas::moveCursor(CursorAction accion, Qt::KeyboardModifiers modificadores)
{
    // Other moves, and Home or End with no model or no rows, behave as in a plain table.
    if ((accion != MoveHome && accion != MoveEnd) || !model() || model()->rowCount(rootIndex()) == 0)
        return QTableView::moveCursor(accion, modificadores);
    // The column stays where it is, so a wide list does not scroll sideways.
    const int columna = currentIndex().isValid() ? currentIndex().column() : 0;
    // With 50 rows, End gives row 49.
    const int fila = accion == MoveHome ? 0 : model()->rowCount(rootIndex()) - 1;
    return model()->index(fila, columna, rootIndex());
}
