#pragma once
// The list of a lookup: a table whose rows are what the operator picks from. It
// selects whole rows, one at a time, and is not edited; Home and End go to the
// first and the last row (a plain table moves along the row's cells), as Ctrl+Home
// and Ctrl+End do.
#include <QTableView>

class ListaFilas : public QTableView {
    Q_OBJECT
public:
    explicit ListaFilas(QWidget* parent = nullptr);

protected:
    QModelIndex moveCursor(CursorAction accion, Qt::KeyboardModifiers modificadores) override;
};
