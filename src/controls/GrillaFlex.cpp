#include "GrillaFlex.h"
#include "CeldasGrilla.h"
#include <QEvent>
#include <algorithm>
#include <QHeaderView>
#include <QScrollBar>

namespace {

// The heading's texts come from the model's heading data, never from the cells;
// yet a plain header forgets its measured size on every cell change and measures
// every heading again (text shaping included) at the next layout. Recording a
// piece changes a dozen cells, so the heading was measured once per piece.
// Here cell changes reach the header only when a section sizes itself to its
// column's contents; heading texts, columns, fonts and styles still make it
// measure again as before.
class CabeceraGrilla : public QHeaderView {
public:
    using QHeaderView::QHeaderView;

protected:
    void dataChanged(const QModelIndex& desde, const QModelIndex& hasta, const QList<int>& roles) override
    {
        if (!desde.isValid() || !hasta.isValid()) {
            QHeaderView::dataChanged(desde, hasta, roles);
            return;
        }
        for (int seccion = desde.column(); seccion <= hasta.column(); ++seccion) {
            if (sectionResizeMode(seccion) == QHeaderView::ResizeToContents) {
                QHeaderView::dataChanged(desde, hasta, roles);
                return;
            }
        }
    }
};

// The grid's layout asks its scroll bars for their size hint a dozen times per
// row appended (each placing of the scroll bars asks both, twice), and each
// answer builds a style option and asks the style again. The answer changes only
// with the orientation, the style, the font and the polish: it is kept until one
// of them changes.
class BarraGrilla : public QScrollBar {
public:
    BarraGrilla(Qt::Orientation orientacion, QWidget* padre) : QScrollBar(orientacion, padre) {}

    QSize sizeHint() const override
    {
        if (!m_medida.isValid() || m_orientacion != orientation()) {
            m_medida = QScrollBar::sizeHint();
            m_orientacion = orientation();
        }
        return m_medida;
    }

protected:
    bool event(QEvent* evento) override
    {
        switch (evento->type()) {
        case QEvent::StyleChange:
        case QEvent::FontChange:
        case QEvent::LayoutDirectionChange:
        case QEvent::Polish:
        case QEvent::PolishRequest:
        case QEvent::DynamicPropertyChange:
        case QEvent::EnabledChange:
            m_medida = QSize();
            break;
        default:
            break;
        }
        return QScrollBar::event(evento);
    }

private:
    mutable QSize m_medida;
    mutable Qt::Orientation m_orientacion = Qt::Vertical;
};

// A scroll area lays its scroll bars and viewport out again (queued) after every
// change of a scroll bar's range, and each row appended to a full grid changes
// the vertical one. Only a range that becomes empty or stops being empty can show
// or hide a bar, so the layout is asked for only then. Where the scroll area has
// no such slot by that name, its own connection stays.
void colocarBarrasSoloSiAparecen(QAbstractScrollArea& area)
{
    const char* const kColocar = "_q_showOrHideScrollBars";
    if (area.metaObject()->indexOfSlot("_q_showOrHideScrollBars()") < 0)
        return;
    for (QScrollBar* barra : {area.horizontalScrollBar(), area.verticalScrollBar()}) {
        if (!QObject::disconnect(barra, SIGNAL(rangeChanged(int, int)), &area, SLOT(_q_showOrHideScrollBars())))
            continue;
        QObject::connect(barra, &QScrollBar::rangeChanged, &area,
                         [&area, kColocar, conRecorrido = barra->minimum() < barra->maximum()](int minimo, int maximo) mutable {
                             if ((minimo < maximo) == conRecorrido)
                                 return;
                             conRecorrido = minimo < maximo;
                             QMetaObject::invokeMethod(&area, kColocar, Qt::QueuedConnection);
                         });
    }
}

} // namespace

GrillaFlex::GrillaFlex(QWidget* parent)
    : QTableView(parent)
    , m_celdas(new CeldasGrilla(this))
{
    m_celdas->setFondoColumnaFija(palette().button());
    auto* cabecera = new CabeceraGrilla(Qt::Horizontal, this);
    cabecera->setSectionsClickable(true); // as the table's own header
    setHorizontalHeader(cabecera);
    // The headers are scroll areas too, laid out with the grid (the hidden row
    // header on every row appended).
    for (QAbstractScrollArea* area : {static_cast<QAbstractScrollArea*>(this), static_cast<QAbstractScrollArea*>(cabecera),
                                      static_cast<QAbstractScrollArea*>(verticalHeader())}) {
        area->setHorizontalScrollBar(new BarraGrilla(Qt::Horizontal, area));
        area->setVerticalScrollBar(new BarraGrilla(Qt::Vertical, area));
        colocarBarrasSoloSiAparecen(*area);
    }
    setModel(m_celdas);
    verticalHeader()->hide();
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& actual, const QModelIndex& anterior) {
                if (actual.row() >= 0) {
                    m_fila = actual.row() + 1;
                    m_columna = actual.column();
                }
                emit currentCellChanged(actual.row(), actual.column(), anterior.row(), anterior.column());
            });
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& celda) {
        m_fila = celda.row() + 1;
        m_columna = celda.column();
        emit Click();
    });
    connect(this, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& celda) { emit cellDoubleClicked(celda.row(), celda.column()); });
}

int GrillaFlex::Rows() const { return m_celdas->filas() + 1; }
int GrillaFlex::Cols() const { return m_celdas->columnas(); }

void GrillaFlex::setRows(int filas)
{
    m_celdas->setFilas(filas - 1);
    if (m_fila >= Rows())
        m_fila = Rows() - 1;
}

void GrillaFlex::setCols(int columnas)
{
    m_celdas->setColumnas(columnas);
    if (m_columna >= columnas)
        m_columna = qMax(0, columnas - 1);
}

QString GrillaFlex::TextMatrix(int fila, int columna) const
{
    return fila == 0 ? m_celdas->titulo(columna) : m_celdas->texto(fila - 1, columna);
}

void GrillaFlex::setTextMatrix(int fila, int columna, const QString& texto)
{
    if (fila == 0)
        m_celdas->setTitulo(columna, texto);
    else
        m_celdas->setTexto(fila - 1, columna, texto);
}

void GrillaFlex::Clear() { m_celdas->limpiar(); }

void GrillaFlex::mostrarCeldaActual()
{
    if (!m_celdas->llenando() && m_fila >= 1 && m_fila < Rows())
        setCurrentIndex(m_celdas->index(m_fila - 1, m_columna));
}

void GrillaFlex::setRow(int fila)
{
    m_fila = fila;
    mostrarCeldaActual();
}

void GrillaFlex::setCol(int columna)
{
    m_columna = columna;
    mostrarCeldaActual();
}

void GrillaFlex::setCeldaActual(int fila, int columna)
{
    m_fila = fila;
    m_columna = columna;
    mostrarCeldaActual();
}

quint32 GrillaFlex::CellBackColor() const
{
    return m_fila < 1 ? 0 : m_celdas->color(m_fila - 1, m_columna);
}

void GrillaFlex::setCellBackColor(quint32 color)
{
    if (m_fila < 1)
        return; // the heading row keeps the control's own colours
    m_celdas->setColor(m_fila - 1, m_columna, color);
}

void GrillaFlex::setColorFila(int fila, quint32 color)
{
    if (fila >= 1)
        m_celdas->setColorFila(fila - 1, color);
}

void GrillaFlex::RecorrerFila(int fila)
{
    const int ultima = Cols() - 1;
    if (ultima > 0 && hasAutoScroll() && isVisible())
        setCeldaActual(fila, 0);
    setCeldaActual(fila, std::max(ultima, 0));
}

quint32 GrillaFlex::CellForeColor() const
{
    return m_fila < 1 ? 0 : m_celdas->colorLetra(m_fila - 1, m_columna);
}

void GrillaFlex::setCellForeColor(quint32 color)
{
    if (m_fila < 1)
        return;
    m_celdas->setColorLetra(m_fila - 1, m_columna, color);
}

void GrillaFlex::setCellAlignment(int alineacion)
{
    (void)alineacion; // every cell is drawn left and vertically centred
}

int GrillaFlex::AnchoTexto(const QString& texto) const
{
    auto hit = m_anchos.constFind(texto);
    if (hit == m_anchos.cend())
        hit = m_anchos.insert(texto, fontMetrics().horizontalAdvance(texto));
    return *hit;
}

void GrillaFlex::changeEvent(QEvent* evento)
{
    if (evento->type() == QEvent::FontChange)
        m_anchos.clear();
    QTableView::changeEvent(evento);
}

void GrillaFlex::setColWidth(int columna, int twips)
{
    setColumnWidth(columna, twips / kTwipsPorPixel);
}

int GrillaFlex::ColWidthTwips(int columna) const
{
    return columnWidth(columna) * kTwipsPorPixel;
}

int GrillaFlex::TopRow() const
{
    const int r = rowAt(0);
    return r < 0 ? 1 : r + 1;
}

void GrillaFlex::setTopRow(int fila)
{
    if (fila >= 1 && fila < Rows())
        scrollTo(m_celdas->index(fila - 1, 0), QAbstractItemView::PositionAtTop);
}

bool GrillaFlex::CeldaActualCortada() const
{
    const QRect celda = visualRect(model()->index(Row() - 1, Col()));
    return celda.isValid() && celda.bottom() >= viewport()->height();
}

void GrillaFlex::MostrarCeldaCortada()
{
    if (CeldaActualCortada())
        setTopRow(TopRow() + 1);
}

void GrillaFlex::insertRow(int filaTabla) { m_celdas->insertarFila(filaTabla); }
void GrillaFlex::removeRow(int filaTabla) { m_celdas->quitarFila(filaTabla); }

GrillaFlex::Llenado::Llenado(GrillaFlex& grilla) : m_grilla(grilla) { m_grilla.m_celdas->iniciarLlenado(); }

GrillaFlex::Llenado::~Llenado()
{
    m_grilla.m_celdas->terminarLlenado();
    m_grilla.mostrarCeldaActual();
}

bool GrillaFlex::CellFontBold() const { return m_fila >= 1 && m_celdas->negritaCelda(m_fila - 1, m_columna); }

void GrillaFlex::setCellFontBold(bool negrita)
{
    if (m_fila >= 1)
        m_celdas->setNegritaCelda(m_fila - 1, m_columna, negrita);
}

quint32 GrillaFlex::ColorEncabezado(int columna) const { return m_celdas->colorTitulo(columna); }

void GrillaFlex::setColorEncabezado(int columna, quint32 color) { m_celdas->setColorTitulo(columna, color); }

QString GrillaFlex::TextArray(int indice) const
{
    const int columnas = Cols();
    return columnas <= 0 || indice < 0 ? QString() : TextMatrix(indice / columnas, indice % columnas);
}

void GrillaFlex::setTextArray(int indice, const QString& texto)
{
    const int columnas = Cols();
    if (columnas > 0 && indice >= 0 && indice / columnas < Rows())
        setTextMatrix(indice / columnas, indice % columnas, texto);
}
