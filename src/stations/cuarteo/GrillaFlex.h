#pragma once
// The station's output grid: a table whose row 0 is the fixed heading row and
// whose column 0 is a fixed column, addressed the way the screen's code addresses
// it (Rows, Cols, TextMatrix, the current cell Row/Col and its colours). Data rows
// are 1 .. Rows()-1; row 0 is drawn as the table's heading.
// Colours are 32-bit values in the 0x00BBGGRR form the plant's colour settings use;
// 0 is the grid's standard colour for the cell.
#include <QTableWidget>

class GrillaFlex : public QTableWidget {
    Q_OBJECT
public:
    explicit GrillaFlex(QWidget* parent = nullptr);

    static constexpr int kTwipsPorPixel = 15;

    int Rows() const { return rowCount() + 1; }
    void setRows(int filas);
    int Cols() const { return columnCount(); }
    void setCols(int columnas);

    QString TextMatrix(int fila, int columna) const;
    void setTextMatrix(int fila, int columna, const QString& texto);

    // Every cell's text and colour cleared; rows and columns stay.
    void Clear();

    // The current cell. Setting it does not need the focus, as in the original
    // control; a data row also becomes the table's current cell.
    int Row() const { return m_fila; }
    void setRow(int fila);
    int Col() const { return m_columna; }
    void setCol(int columna);

    quint32 CellBackColor() const;
    void setCellBackColor(quint32 color);
    // 1 = left and vertically centred (the only alignment the station sets).
    void setCellAlignment(int alineacion);

    void setColWidth(int columna, int twips);
    int ColWidthTwips(int columna) const;

    int TopRow() const;
    void setTopRow(int fila);

signals:
    // A click on a cell, after the current cell moved there.
    void Click();

private:
    QTableWidgetItem* celda(int fila, int columna);
    const QTableWidgetItem* celda(int fila, int columna) const;
    void pintar(QTableWidgetItem* item, int columna, quint32 color);

    int m_fila = 0;
    int m_columna = 0;
};
