/*
 * Adapts a QTableWidget to row/column addressing in which row 0 is the horizontal header and grid
 * row r is table row r-1. The current cell is kept in m_fila/m_columna. Qt's current-cell signal
 * and cell clicks keep it up to date, and setRow/setCol can move it without the focus. Cells are
 * created on demand by celda, and each new one gets its column's standard colour. The colour the
 * code gives a cell is stored under kColorPropio, so CellBackColor returns exactly what was set,
 * with 0 meaning the standard colour. Column widths are converted between twips and pixels at 15
 * twips per pixel.
 */
#include "GrillaFlex.h"
#include "ColorVB.h"
#include <QHeaderView>

namespace {
// Stores the 0x00BBGGRR value itself, because the background brush alone cannot tell an explicit
// colour from the standard one (0).
constexpr int kColorPropio = Qt::UserRole + 1; // the colour the code gave the cell
}

GrillaFlex::GrillaFlex(QWidget* parent)
    : QTableWidget(parent)
{
    verticalHeader()->hide();
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    connect(this, &QTableWidget::currentCellChanged, this, [this](int fila, int columna, int, int) {
        // Qt reports row -1 when there is no current cell; this is ignored, so the last current
        // cell is kept.
        if (fila >= 0) {
            // Table row 0 is grid row 1.
            m_fila = fila + 1;
            m_columna = columna;
        }
    });
    connect(this, &QTableWidget::cellClicked, this, [this](int fila, int columna) {
        m_fila = fila + 1;
        m_columna = columna;
        emit Click();
    });
}

void GrillaFlex::setRows(int filas)
{
    const int antes = rowCount();
    // Rows() counts the heading row, so filas 5 gives 4 table rows, and filas 0 or 1 gives none.
    setRowCount(qMax(0, filas - 1));
    // Only the added table rows get items here; r+1 turns the table row into its grid row for
    // celda.
    for (int r = antes; r < rowCount(); ++r)
        for (int c = 0; c < columnCount(); ++c)
            celda(r + 1, c);
    // Keeps the current row in range. For example, Rows() 3 and m_fila 5 give 2; with no data rows
    // left it becomes 0, the heading row.
    if (m_fila >= Rows())
        m_fila = Rows() - 1;
}

void GrillaFlex::setCols(int columnas)
{
    const int antes = columnCount();
    setColumnCount(columnas);
    for (int c = antes; c < columnas; ++c) {
        // Each new column gets its header item at once, so celda(0, c) always has an item to
        // return.
        setHorizontalHeaderItem(c, new QTableWidgetItem());
        for (int r = 1; r < Rows(); ++r)
            celda(r, c);
    }
    // A current column past the new count moves to the last column, or to 0 when no columns
    // remain.
    if (m_columna >= columnas)
        m_columna = qMax(0, columnas - 1);
}

QTableWidgetItem* GrillaFlex::celda(int fila, int columna)
{
    // Addresses outside the grid give null, and every caller here skips a null cell.
    if (columna < 0 || columna >= columnCount() || fila < 0 || fila >= Rows())
        return nullptr;
    if (fila == 0) {
        QTableWidgetItem* h = horizontalHeaderItem(columna);
        if (!h) {
            h = new QTableWidgetItem();
            setHorizontalHeaderItem(columna, h);
        }
        return h;
    }
    QTableWidgetItem* it = item(fila - 1, columna);
    if (!it) {
        it = new QTableWidgetItem();
        setItem(fila - 1, columna, it);
        // A newly made cell starts with its column's standard colour, so column 0 looks fixed from
        // the start.
        pintar(it, columna, 0);
    }
    return it;
}

const QTableWidgetItem* GrillaFlex::celda(int fila, int columna) const
{
    if (columna < 0 || columna >= columnCount() || fila < 0 || fila >= Rows())
        return nullptr;
    // This const overload creates nothing; a missing cell is null, and TextMatrix then returns "".
    return fila == 0 ? horizontalHeaderItem(columna) : item(fila - 1, columna);
}

QString GrillaFlex::TextMatrix(int fila, int columna) const
{
    const QTableWidgetItem* it = celda(fila, columna);
    return it ? it->text() : QString();
}

void GrillaFlex::setTextMatrix(int fila, int columna, const QString& texto)
{
    if (QTableWidgetItem* it = celda(fila, columna))
        it->setText(texto);
}

void GrillaFlex::Clear()
{
    for (int c = 0; c < columnCount(); ++c)
        if (QTableWidgetItem* h = celda(0, c))
            h->setText(QString());
    // Data cells also go back to the standard colour and to left alignment; header items only lose
    // their text.
    for (int r = 1; r < Rows(); ++r)
        for (int c = 0; c < columnCount(); ++c)
            if (QTableWidgetItem* it = celda(r, c)) {
                it->setText(QString());
                pintar(it, c, 0);
                it->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            }
}

void GrillaFlex::setRow(int fila)
{
    m_fila = fila;
    // A row outside the data rows is still recorded, but Qt's current cell is not moved.
    if (fila >= 1 && fila < Rows())
        setCurrentCell(fila - 1, m_columna);
}

void GrillaFlex::setCol(int columna)
{
    m_columna = columna;
    if (m_fila >= 1 && m_fila < Rows())
        setCurrentCell(m_fila - 1, columna);
}

void GrillaFlex::pintar(QTableWidgetItem* item, int columna, quint32 color)
{
    item->setData(kColorPropio, color);
    // Colour 0 falls back to the standard colour: the button colour for column 0, and no brush
    // (the view's own background) elsewhere.
    if (color != 0)
        item->setBackground(colorVB(color));
    else if (columna == 0)
        item->setBackground(palette().button()); // the fixed column
    else
        item->setBackground(QBrush());
}

quint32 GrillaFlex::CellBackColor() const
{
    const QTableWidgetItem* it = celda(m_fila, m_columna);
    return it ? it->data(kColorPropio).toUInt() : 0;
}

void GrillaFlex::setCellBackColor(quint32 color)
{
    if (m_fila < 1)
        return; // the heading row keeps the control's own colours
    if (QTableWidgetItem* it = celda(m_fila, m_columna))
        pintar(it, m_columna, color);
}

void GrillaFlex::setCellAlignment(int alineacion)
{
    // Only value 1 has an effect; any other value leaves the cell's alignment unchanged.
    if (QTableWidgetItem* it = celda(m_fila, m_columna); it && alineacion == 1)
        it->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void GrillaFlex::setColWidth(int columna, int twips)
{
    // Integer division: 1000 twips give 66 pixels, which ColWidthTwips reports back as 990.
    setColumnWidth(columna, twips / kTwipsPorPixel);
}

int GrillaFlex::ColWidthTwips(int columna) const
{
    return columnWidth(columna) * kTwipsPorPixel;
}

int GrillaFlex::TopRow() const
{
    // rowAt(0) is the table row at the top of the viewport; with no rows it is -1, reported as
    // grid row 1.
    const int r = rowAt(0);
    return r < 0 ? 1 : r + 1;
}

void GrillaFlex::setTopRow(int fila)
{
    if (fila >= 1 && fila < Rows())
        scrollToItem(item(fila - 1, 0) ? item(fila - 1, 0) : celda(fila, 0), QAbstractItemView::PositionAtTop);
}
