#pragma once
// The screens' flexible grid (the station's output grid is one): a table whose
// row 0 is the fixed heading row and whose column 0 is a fixed column, addressed
// the way the screens' code addresses it (Rows, Cols, TextMatrix, the current
// cell Row/Col and its colours). Data rows are 1 .. Rows()-1; row 0 is drawn as
// the table's heading. Colours are 32-bit values in the 0x00BBGGRR form the
// plant's colour settings use (ColorVB.h); 0 is the grid's standard colour.
//
// The cells live in a CeldasGrilla model; index(row - 1, column) of model() is a
// data row's cell, and its CeldasGrilla::kRolColor data the colour the code gave
// it. Typing into a cell is EditorCelda's work (EditorCelda.h).
//
// Extending it: a grid with more behaviour (the paged database grid) derives from
// it or holds one; new cell state belongs in CeldasGrilla, so a fill (Llenado)
// keeps covering it.
#include <QHash>
#include <QTableView>

class CeldasGrilla;

class GrillaFlex : public QTableView {
    Q_OBJECT
public:
    explicit GrillaFlex(QWidget* parent = nullptr);

    static constexpr int kTwipsPorPixel = 15;

    int Rows() const;
    void setRows(int filas);
    int Cols() const;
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
    // setRow and setCol in one move of the table's current cell.
    void setCeldaActual(int fila, int columna);

    quint32 CellBackColor() const;
    void setCellBackColor(quint32 color);
    // Every cell of data row `fila` gets the background `color`, as setCellBackColor
    // on each, but the views hear of it once; the current cell does not move.
    void setColorFila(int fila, quint32 color);
    // The current cell goes along data row `fila` to its last cell, as code setting
    // each cell's colour through Col walks it. Only the ends are visited: a shown
    // grid scrolls to the row's first cell, then its last, as the walk scrolled it.
    void RecorrerFila(int fila);
    // The current cell's text colour (0 the standard one).
    quint32 CellForeColor() const;
    void setCellForeColor(quint32 color);
    // 1 = left and vertically centred (the only alignment the station sets, and
    // the one every cell has).
    void setCellAlignment(int alineacion);

    // The current cell's own bold face (the paged grid's highlight).
    bool CellFontBold() const;
    void setCellFontBold(bool negrita);
    // A heading cell's background (the paged grid's sort column; 0 the standard one).
    quint32 ColorEncabezado(int columna) const;
    void setColorEncabezado(int columna, quint32 color);
    // A cell by its single index, row * Cols + column (row 0 is the heading row).
    QString TextArray(int indice) const;
    void setTextArray(int indice, const QString& texto);
    // The cells and colours, for views and tests that read them as a model.
    CeldasGrilla& celdas() const { return *m_celdas; }

    // The width in pixels of `texto` at the grid's font. Shaping a text costs more
    // than loading a row, and the screens size columns on every reload: each text
    // is measured once per font.
    int AnchoTexto(const QString& texto) const;

    void setColWidth(int columna, int twips);
    int ColWidthTwips(int columna) const;

    int TopRow() const;
    void setTopRow(int fila);
    // True when the current cell is cut off at the bottom of the grid.
    bool CeldaActualCortada() const;
    // A current cell cut off at the bottom is brought into view one row down,
    // as a row appended or a cell edited there would be.
    void MostrarCeldaCortada();

    // Table rows count from 0 (grid row 1): an empty row is put before table row
    // `filaTabla` (up to the row count), or that row is taken out.
    void insertRow(int filaTabla);
    void removeRow(int filaTabla);

    // Filling many rows: while a Llenado lives, what the code writes (texts,
    // colours, added rows, the current cell) is kept without redrawing; the view
    // hears of it once, when the last Llenado ends.
    class Llenado {
    public:
        explicit Llenado(GrillaFlex& grilla);
        ~Llenado();
        Llenado(const Llenado&) = delete;
        Llenado& operator=(const Llenado&) = delete;

    private:
        GrillaFlex& m_grilla;
    };

signals:
    // A click on a cell, after the current cell moved there.
    void Click();
    // Table rows and columns, as the table's own signals give them.
    void cellDoubleClicked(int fila, int columna);
    void currentCellChanged(int fila, int columna, int filaAnterior, int columnaAnterior);

protected:
    void changeEvent(QEvent* evento) override;
    // Every row added lays the table out again: the table places its viewport,
    // headers and scroll bar containers again (with the style asked each time),
    // then sets both scroll bars. While nothing those places depend on has changed
    // since the last full layout (sizes, header heights, scroll bar policies and
    // which bars have a range, style, font), they would land where they are: only
    // the scroll bars and the row offset are set again, as the full layout sets them.
    void updateGeometries() override;
    // A hidden view arms a timer on every row inserted to ask its model for more
    // rows later; the grid's own cells never have more, so a hidden grid does not.
    void rowsInserted(const QModelIndex& padre, int desde, int hasta) override;

private:
    void mostrarCeldaActual();
    // What a full layout placed things from, and where it placed them.
    struct Disposicion {
        bool valida = false;
        QSize tamano;
        QRect vista;
        QRect cabecera;
        QRect cabeceraFilas;
        int altoCabecera = 0;
        bool inversa = false;
        bool cabeceraOculta = false;
        Qt::ScrollBarPolicy politicaH = Qt::ScrollBarAsNeeded;
        Qt::ScrollBarPolicy politicaV = Qt::ScrollBarAsNeeded;
        bool recorridoH = false; // the bars' ranges the layout of the scroll area saw
        bool recorridoV = false;
        const void* estilo = nullptr;
    };
    Disposicion disposicionActual(bool recorridoH, bool recorridoV) const;
    bool mismaDisposicion() const;
    void colocarBarras();
    // Scrolling the grid makes its scroll area flash both bars: with bars that are
    // not transient (they do not fade in and out) a flash shows nothing, yet it asks
    // the style three times and arms a zero-time timer on each bar. While the style
    // keeps the bars solid, the bars' moves scroll the contents as the scroll area
    // does, without the flash; a transient style gets the scroll area's own again.
    void desplazarSinDestellos();
    void restaurarDestellos();

    CeldasGrilla* m_celdas = nullptr;
    mutable QHash<QString, int> m_anchos; // AnchoTexto's measures at the current font
    int m_fila = 0;
    int m_columna = 0;
    Disposicion m_disposicion;
    int m_enDisposicion = 0; // 1 inside the full layout, 2 inside the short one
    QList<QMetaObject::Connection> m_desplazamientos; // the bars' moves, while flashes show nothing
};
