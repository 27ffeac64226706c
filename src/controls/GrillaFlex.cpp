#include "GrillaFlex.h"
#include "CeldasGrilla.h"
#include <QEvent>
#include <algorithm>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>

namespace {

// The heading's texts come from the model's heading data, never from the cells;
// yet a plain header forgets its measured size on every cell change and measures
// every heading again (text shaping included) at the next layout. Recording a
// piece changes a dozen cells, so the heading was measured once per piece.
// Here cell changes reach the header only when a section sizes itself to its
// column's contents, and never for colours alone (a highlighted row); heading
// texts, columns, fonts and styles still make it measure again as before.
class CabeceraGrilla : public QHeaderView {
public:
    using QHeaderView::QHeaderView;

protected:
    void dataChanged(const QModelIndex& desde, const QModelIndex& hasta, const QList<int>& roles) override
    {
        const auto soloColor = [](int rol) {
            return rol == Qt::BackgroundRole || rol == Qt::ForegroundRole || rol == CeldasGrilla::kRolColor;
        };
        if (!roles.isEmpty() && std::all_of(roles.begin(), roles.end(), soloColor))
            return;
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

// A header whose sections size themselves starts resizing them when it is laid
// out. Columns are few and all are looked at; rows can be thousands: the grid
// never sizes rows to their contents, and a mode for all rows shows in the
// first and last.
bool seccionesAutomaticas(const QHeaderView& cabecera)
{
    if (cabecera.stretchLastSection())
        return true;
    auto automatica = [&](int seccion) {
        const QHeaderView::ResizeMode modo = cabecera.sectionResizeMode(seccion);
        return modo == QHeaderView::Stretch || modo == QHeaderView::ResizeToContents;
    };
    const int secciones = cabecera.count();
    if (cabecera.orientation() == Qt::Vertical)
        return secciones > 0 && (automatica(0) || automatica(secciones - 1));
    for (int seccion = 0; seccion < secciones; ++seccion) {
        if (automatica(seccion))
            return true;
    }
    return false;
}

// How many sections fit in `disponible` pixels counted from the last one (at
// least one), as the table counts them to page its scroll bars.
int seccionesAlFinal(const QHeaderView& cabecera, int disponible)
{
    const bool movidas = cabecera.sectionsMoved();
    const bool ocultas = cabecera.sectionsHidden();
    int enVista = 0;
    for (int largo = 0, visual = cabecera.count() - 1; visual >= 0; --visual) {
        const int logica = movidas ? cabecera.logicalIndex(visual) : visual;
        if (ocultas && cabecera.isSectionHidden(logica))
            continue;
        largo += cabecera.sectionSize(logica);
        if (largo > disponible)
            break;
        ++enVista;
    }
    return std::max(enVista, 1);
}

// A scroll bar paged by sections, as the table sets it after a layout.
void paginarPorSecciones(QScrollBar& barra, QHeaderView& cabecera, int disponible)
{
    const int enVista = seccionesAlFinal(cabecera, disponible);
    const int visibles = cabecera.count() - cabecera.hiddenSectionCount();
    barra.setRange(0, visibles - enVista);
    barra.setPageStep(enVista);
    if (enVista >= visibles)
        cabecera.setOffset(0);
    barra.setSingleStep(1);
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
    desplazarSinDestellos();
    setModel(m_celdas);
    verticalHeader()->hide();
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the grid for the next control, as on every other control of a
    // screen; the arrows move between the cells.
    setTabKeyNavigation(false);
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
    m_disposicion.valida = false; // style, font, direction, margins: the next layout is a full one
    if (evento->type() == QEvent::StyleChange)
        restaurarDestellos();
    QTableView::changeEvent(evento);
}

namespace {

bool barrasSolidas(const QAbstractScrollArea& area)
{
    for (const QScrollBar* barra : {area.horizontalScrollBar(), area.verticalScrollBar()}) {
        if (barra->style()->styleHint(QStyle::SH_ScrollBar_Transient, nullptr, barra))
            return false;
    }
    return true;
}

const char* ranuraDesplazar(bool horizontal) { return horizontal ? SLOT(_q_hslide(int)) : SLOT(_q_vslide(int)); }

} // namespace

void GrillaFlex::desplazarSinDestellos()
{
    if (!barrasSolidas(*this))
        return;
    for (const bool horizontal : {true, false}) {
        QScrollBar* barra = horizontal ? horizontalScrollBar() : verticalScrollBar();
        // The scroll area's own slot by its name; where there is none, it stays as it is.
        if (!QObject::disconnect(barra, SIGNAL(valueChanged(int)), this, ranuraDesplazar(horizontal)))
            continue;
        m_desplazamientos.append(connect(barra, &QScrollBar::valueChanged, this,
                                         [this, horizontal, anterior = barra->value()](int valor) mutable {
                                             const int delta = anterior - valor;
                                             anterior = valor;
                                             if (horizontal)
                                                 scrollContentsBy(delta, 0);
                                             else
                                                 scrollContentsBy(0, delta);
                                         }));
    }
}

void GrillaFlex::restaurarDestellos()
{
    if (m_desplazamientos.isEmpty() || barrasSolidas(*this))
        return;
    for (const QMetaObject::Connection& conexion : std::as_const(m_desplazamientos))
        QObject::disconnect(conexion);
    m_desplazamientos.clear();
    for (const bool horizontal : {true, false}) {
        QScrollBar* barra = horizontal ? horizontalScrollBar() : verticalScrollBar();
        // The scroll area learns where its bars are (the contents are there already), then follows them again.
        QMetaObject::invokeMethod(this, horizontal ? "_q_hslide" : "_q_vslide", Qt::DirectConnection,
                                  Q_ARG(int, barra->value()));
        QObject::connect(barra, SIGNAL(valueChanged(int)), this, ranuraDesplazar(horizontal), Qt::UniqueConnection);
    }
}

GrillaFlex::Disposicion GrillaFlex::disposicionActual(bool recorridoH, bool recorridoV) const
{
    const QHeaderView* cabecera = horizontalHeader();
    Disposicion d;
    d.valida = true;
    d.tamano = size();
    d.vista = viewport()->geometry();
    d.cabecera = cabecera->geometry();
    d.cabeceraFilas = verticalHeader()->geometry();
    d.cabeceraOculta = cabecera->isHidden();
    // The heading's height as the table reserves it above the viewport.
    d.altoCabecera = d.cabeceraOculta ? 0
                                      : std::min(std::max(cabecera->minimumHeight(), cabecera->sizeHint().height()),
                                                 cabecera->maximumHeight());
    d.inversa = isRightToLeft();
    d.politicaH = horizontalScrollBarPolicy();
    d.politicaV = verticalScrollBarPolicy();
    d.recorridoH = recorridoH;
    d.recorridoV = recorridoV;
    d.estilo = style();
    return d;
}

bool GrillaFlex::mismaDisposicion() const
{
    const Disposicion& antes = m_disposicion;
    const QHeaderView* filas = verticalHeader();
    const QHeaderView* cabecera = horizontalHeader();
    // Only the plain grid: hidden row header, rows and columns scrolled by item,
    // its own cells (which never fetch more), a size that does not follow them.
    if (!antes.valida || !filas->isHidden() || model() != m_celdas || verticalScrollMode() != ScrollPerItem
        || horizontalScrollMode() != ScrollPerItem || sizeAdjustPolicy() != AdjustIgnored || seccionesAutomaticas(*filas)
        || (cabecera->isHidden() && seccionesAutomaticas(*cabecera)))
        return false;
    const QScrollBar* barraH = horizontalScrollBar();
    const QScrollBar* barraV = verticalScrollBar();
    const Disposicion ahora =
        disposicionActual(barraH->minimum() < barraH->maximum(), barraV->minimum() < barraV->maximum());
    return ahora.tamano == antes.tamano && ahora.vista == antes.vista && ahora.cabecera == antes.cabecera
           && ahora.cabeceraFilas == antes.cabeceraFilas && ahora.altoCabecera == antes.altoCabecera
           && ahora.inversa == antes.inversa && ahora.cabeceraOculta == antes.cabeceraOculta
           && ahora.politicaH == antes.politicaH && ahora.politicaV == antes.politicaV
           && ahora.recorridoH == antes.recorridoH && ahora.recorridoV == antes.recorridoV && ahora.estilo == antes.estilo;
}

void GrillaFlex::updateGeometries()
{
    if (m_enDisposicion == 2)
        return; // the full layout does not lay out again from within itself either
    if (m_enDisposicion == 1 || !mismaDisposicion()) {
        const QScrollBar* barraH = horizontalScrollBar();
        const QScrollBar* barraV = verticalScrollBar();
        const bool recorridoH = barraH->minimum() < barraH->maximum();
        const bool recorridoV = barraV->minimum() < barraV->maximum();
        const int antes = m_enDisposicion;
        m_enDisposicion = 1;
        QTableView::updateGeometries();
        m_enDisposicion = antes;
        if (antes == 0)
            m_disposicion = disposicionActual(recorridoH, recorridoV);
        return;
    }
    m_enDisposicion = 2;
    colocarBarras();
    m_enDisposicion = 0;
    updateEditorGeometries();
}

void GrillaFlex::rowsInserted(const QModelIndex& padre, int desde, int hasta)
{
    if (isVisible() || model() != m_celdas)
        QTableView::rowsInserted(padre, desde, hasta);
}

void GrillaFlex::colocarBarras()
{
    QHeaderView* filas = verticalHeader();
    QHeaderView* cabecera = horizontalHeader();
    // The whole viewport counts when every row and column fits in it without bars.
    QSize disponible = viewport()->size();
    const QSize maximo = maximumViewportSize();
    if (maximo.width() >= cabecera->length() && maximo.height() >= filas->length())
        disponible = maximo;
    paginarPorSecciones(*horizontalScrollBar(), *cabecera, disponible.width());
    QScrollBar* barra = verticalScrollBar();
    paginarPorSecciones(*barra, *filas, disponible.height());
    // The rows' offset follows the bar; at its end the last row sits on the bottom edge.
    if (barra->maximum() > 0 && barra->value() == barra->maximum())
        filas->setOffsetToLastSection();
    else
        filas->setOffsetToSectionPosition(barra->value());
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
