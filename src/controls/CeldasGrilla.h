#pragma once
// What the output grid shows: the heading texts and, per data row, the cells'
// texts and the colours the screen's code gave them. A run holds thousands of
// pieces, so a cell is not an object of its own: a row keeps its cells' texts
// one after another in one string, and where each ends in one array of all the
// cells (row after row); colours, text colours and bold faces are arrays of the
// same shape, kept only once some cell has one.
//
// Rows here count from 0 (the grid's row 1). While a fill is open (iniciarLlenado
// .. terminarLlenado) texts, colours and added rows are stored without telling
// the views; closing the fill tells them once. Views only ever see rows they
// were told of, so a view painting in between (a message box during a load)
// finds consistent data.
#include <QAbstractTableModel>
#include <QBrush>
#include <QIcon>
#include <QString>
#include <optional>
#include <vector>

class CeldasGrilla : public QAbstractTableModel {
public:
    // The colour the code gave a cell (0x00BBGGRR, 0 the standard colour).
    static constexpr int kRolColor = Qt::UserRole + 1;

    explicit CeldasGrilla(QObject* parent = nullptr);

    int rowCount(const QModelIndex& padre = {}) const override;
    int columnCount(const QModelIndex& padre = {}) const override;
    QVariant data(const QModelIndex& indice, int rol) const override;
    QVariant headerData(int seccion, Qt::Orientation orientacion, int rol) const override;
    Qt::ItemFlags flags(const QModelIndex& indice) const override;
    bool setData(const QModelIndex& indice, const QVariant& valor, int rol) override;
    // Rows in the order of a column's texts (letter case ignored); equal texts keep
    // their order.
    void sort(int columna, Qt::SortOrder orden = Qt::AscendingOrder) override;

    int filas() const { return int(m_filas.size()); }
    int columnas() const { return m_columnas; }
    void setFilas(int filas);       // added rows are empty, without colours
    void setColumnas(int columnas);
    void insertarFila(int fila);    // an empty row before `fila` (0 .. filas())
    void quitarFila(int fila);

    QString titulo(int columna) const;
    void setTitulo(int columna, const QString& texto);
    QString texto(int fila, int columna) const;
    void setTexto(int fila, int columna, const QString& texto);
    // A row's texts at once (a long list loads row by row); the list is made as long
    // as the columns.
    void setTextosFila(int fila, std::vector<QString>&& textos);
    // The same from `cuantas` texts (at most the columns; the others empty),
    // written into the row's storage in one pass: a fill writes each row so.
    void setTextosFila(int fila, const QStringView* textos, int cuantas);
    quint32 color(int fila, int columna) const;
    void setColor(int fila, int columna, quint32 color);
    // Every cell of a row at once, as setColor on each: the views hear of it once.
    void setColorFila(int fila, quint32 color);
    // Every heading, text, colour, tick and icon cleared; rows and columns stay.
    void limpiar();

    // Lists: a tick box before each row (shown and set by the operator when
    // `marcable`), a text colour and bold face for a whole row (std::nullopt: the
    // standard colour), and an icon before the row's first cell.
    void setMarcable(bool marcable);
    bool marcable() const { return m_marcable; }
    bool marcada(int fila) const;
    void setMarcada(int fila, bool marcada);
    std::optional<quint32> colorTextoFila(int fila) const;
    bool negritaFila(int fila) const;
    void setColorTextoFila(int fila, std::optional<quint32> color, bool negrita);
    void setIconoFila(int fila, const QIcon& icono);
    // A cell's own text colour (0 the standard colour), over the row's.
    quint32 colorLetra(int fila, int columna) const;
    void setColorLetra(int fila, int columna, quint32 color);

    // The first column is a fixed one: it is drawn in this brush unless the code
    // gave the cell a colour.
    void setFondoColumnaFija(const QBrush& fondo) { m_fondoFijo = fondo; }

    // The paged grid: a cell's own bold face, and a heading's background colour
    // (0 the standard one).
    bool negritaCelda(int fila, int columna) const;
    void setNegritaCelda(int fila, int columna, bool negrita);
    quint32 colorTitulo(int columna) const;
    void setColorTitulo(int columna, quint32 color);

    void iniciarLlenado() { ++m_llenando; }
    void terminarLlenado();
    bool llenando() const { return m_llenando > 0; }

private:
    // What a row has besides its cells (nothing to free: rows go by the thousand).
    struct Fila {
        std::optional<quint32> colorTexto;
        bool negrita = false;
        bool marcada = false;
    };

    bool valida(int fila, int columna) const;
    void cambiarFilas(int desde, int cuantas); // every array; cuantas < 0 takes rows out
    void cambiarColumnasTexto(int antes, int nuevas);
    size_t celda(int fila, int columna) const { return size_t(fila) * size_t(m_columnas) + size_t(columna); }
    QStringView vista(int fila, int columna) const; // a valid cell's text, in its row's string
    void celdaCambiada(int fila, int columna, std::initializer_list<int> roles);
    void publicar(); // tells the views what a fill left pending

    std::vector<Fila> m_filas;
    std::vector<QString> m_textosFila; // per row, its cells' texts one after another
    std::vector<int> m_fines;        // filas() * m_columnas: where each cell's text ends in its row's
    std::vector<quint32> m_colores;  // the same, or empty while every cell has the standard colour
    std::vector<quint32> m_letras;   // the cells' text colours, empty while standard
    std::vector<char> m_negritas;    // the cells' own bold faces, empty while none
    std::vector<QIcon> m_iconos;     // one per row, or empty while no row has one
    std::vector<QString> m_titulos;
    std::vector<quint32> m_coloresTitulo; // empty while every heading has the standard colour
    int m_columnas = 0;
    int m_publicadas = 0;     // rows the views know of
    int m_llenando = 0;
    bool m_pendiente = false; // a known row changed during a fill
    QBrush m_fondoFijo;
    bool m_marcable = false;
};
