/*
 * Shows a lookup's rows in a table, with one editable search box over each column, and hands back
 * the fields of the chosen or ticked rows. Preparar copies a ConsultaLista request into a new
 * dialog and runs Form_Load, which loads rows through CargaConsulta, builds the columns and boxes,
 * widens the columns, applies saved widths and sizes the window. Mostrar then runs the dialog
 * modally and copies ValorDevuelto, Valores and Cantidades back to the request. eventFilter sends
 * keys to the list, the boxes and the equivalent-articles panel: typing goes to the active box,
 * whose text selects the first matching row, and F5 narrows Sql and reloads. For a chooser over
 * given texts, prepararOpciones replaces the table with one column of those texts.
 */
#include "Lib_FrmCons3.h"
#include "AnchosConsulta.h"
#include "AnchosDeTextos.h"
#include "ArticulosSimilares.h"
#include "BusquedaF5.h"
#include "Lib_FrmCons3Tree.h"
#include "ListaFilas.h"
#include "ProgramasConsulta.h"
#include "controls/CeldasGrilla.h"
#include "controls/GrillaFlex.h"
#include "data/DB_Dll.h"
#include "data/GlobalesSesion.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/TextoSinMayusculas.h"
#include "platform/suite/CodigosTecla.h"
#include "platform/suite/widgets/FormularioKit.h"
#include "platform/suite/widgets/TeclasClasicas.h"
#include "Def_QConsulta.h"
#include "platform/ui/Dialogs.h"
#include "startup/ConfirmacionAdministrador.h"
#include "startup/Configuracion.h"
#include "startup/ConexionesPrograma.h"
#include "startup/MenuExes.h"
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>

namespace {

// Twips per pixel, as the flex grid uses them; px converts designed twips to whole pixels,
// rounding to nearest: at 15 twips a pixel, px(735) is int(49 + 0.5) = 49.
constexpr int kTwips = GrillaFlex::kTwipsPorPixel;
int px(double twips) { return int(twips / kTwips + 0.5); }

// Caption of the quantity column. IndiceColumna finds columns by caption, so the Insert and Delete
// quantity keys only act when a loaded column bears exactly this title.
const QString kCantidad = QStringLiteral("**Cantidad**");

// Quantities are read back with "." as the decimal point, so they are written so too.
QString cantidadTexto(double n, const QString& mascara)
{
    return FormatNumber(n, mascara, QLatin1Char('.'), QLatin1Char(','));
}

// Builds a top-level or band button at its designed size in twips.
QPushButton* boton(QWidget* padre, const char* nombre, const QString& texto, int anchoTw, int altoTw,
                   const QFont* letra = nullptr)
{
    auto* b = new QPushButton(texto, padre);
    b->setObjectName(QString::fromLatin1(nombre));
    if (letra)
        b->setFont(*letra);
    // The designed width, or the caption's when that is wider.
    b->resize(std::max(px(anchoTw), b->sizeHint().width()), px(altoTw));
    // A button that is not auto-default does not become the default when it gets focus, so Enter
    // keeps going to CmdAceptar.
    b->setAutoDefault(false);
    return b;
}

// Cyan background for the box that has focus, white for the others. The palette is also set on the
// line edit, because an editable combo box draws its text there.
void colorCaja(QComboBox* caja, bool activa)
{
    QPalette p = caja->palette();
    p.setColor(QPalette::Base, activa ? QColor(0, 255, 255) : QColor(255, 255, 255));
    caja->setPalette(p);
    if (caja->lineEdit())
        caja->lineEdit()->setPalette(p);
}

} // namespace

// Widgets are placed by absolute geometry in twips converted to pixels; Form_Resize does the real
// layout whenever the size changes. The equivalent-articles reader is bound to gDB() for the
// dialog's whole life.
Lib_FrmCons3::Lib_FrmCons3(QWidget* parent) : QDialog(parent), m_similares(std::make_unique<ArticulosSimilares>(gDB()))
{
    setObjectName(QStringLiteral("Lib_FrmCons3"));
    setWindowTitle(QStringLiteral("Consulta..."));
    resize(px(9000), px(6600));

    Label1 = new QLabel(QStringLiteral("CONSULTA"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont calibri(QStringLiteral("Calibri"));
    Label1->setFont(calibri);
    CmdNuevo = boton(this, "CmdNuevo", QStringLiteral("N&uevo"), 1095, 375, &calibri);
    cmdTodos = boton(this, "cmdTodos", QStringLiteral("&Marcar"), 1095, 375, &calibri);
    CmdConfigurar = boton(this, "CmdConfigurar", QStringLiteral("Co&nfigurar"), 1095, 375, &calibri);
    // The three side by side, as wide as the widest caption.
    const int anchoArriba = std::max({CmdNuevo->width(), cmdTodos->width(), CmdConfigurar->width()});
    for (QPushButton* b : {CmdNuevo, cmdTodos, CmdConfigurar})
        b->resize(anchoArriba, b->height());
    // The masks of every station are the administrators' to change.
    CmdConfigurar->setEnabled(ModGlobal::PuedeSerAdministrador());

    picFields = new QWidget(this);
    picFields->setObjectName(QStringLiteral("picFields"));
    ListView1 = new ListaFilas(picFields);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    // The model behind ListView1: every read or write of rows, captions, ticks and icons in this
    // dialog goes through m_celdas.
    m_celdas = new CeldasGrilla(ListView1);
    ListView1->setModel(m_celdas);
    ListView1->setShowGrid(false);
    ListView1->horizontalHeader()->setSectionsClickable(true);
    ListView1->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    ListView1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Box 0 is created up front. FiltroInicial, CmdNueva_Click and prepararOpciones all use the
    // first box, even when a load yields no columns.
    cajaBusqueda(0);

    MSFlexGrid1 = new GrillaFlex(picFields);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    MSFlexGrid1->resize(px(9000), px(1695));
    // Stays hidden until TieneSimilares finds equivalents for the clicked article.
    MSFlexGrid1->hide();

    HScroll1 = new QScrollBar(Qt::Horizontal, this);
    HScroll1->setObjectName(QStringLiteral("HScroll1"));

    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->resize(width(), px(735));
    CmdAceptar = boton(Frame1, "CmdAceptar", QStringLiteral("&Aceptar"), 1695, 495);
    CmdCancelar = boton(Frame1, "CmdCancelar", QStringLiteral("&Cancelar"), 1695, 495);
    CmdNueva = boton(Frame1, "CmdNueva", QStringLiteral("&Nueva Busqueda"), 1695, 495);
    // The three band buttons share one width: the designed one, or the widest caption.
    for (QPushButton* b : {CmdAceptar, CmdCancelar, CmdNueva})
        b->resize(anchoBanda(), b->height());
    CmdAceptar->setDefault(true);

    MNU_Emergente = new QMenu(this);
    MNU_Emergente->setObjectName(QStringLiteral("MNU_Emergente"));
    MNU_Llena = MNU_Emergente->addAction(QStringLiteral("Llenar Con Posibles Valores"));
    MNU_Llena->setObjectName(QStringLiteral("MNU_Llena"));
    MNU_Separador = MNU_Emergente->addSeparator();
    MNU_Separador->setObjectName(QStringLiteral("MNU_Separador"));
    MNU_Cancelar = MNU_Emergente->addAction(QStringLiteral("Cancelar"));
    MNU_Cancelar->setObjectName(QStringLiteral("MNU_Cancelar"));

    connect(CmdAceptar, &QPushButton::clicked, this, &Lib_FrmCons3::CmdAceptar_Click);
    connect(CmdCancelar, &QPushButton::clicked, this, &Lib_FrmCons3::CmdCancelar_Click);
    connect(cmdTodos, &QPushButton::clicked, this, &Lib_FrmCons3::cmdTodos_Click);
    connect(CmdConfigurar, &QPushButton::clicked, this, &Lib_FrmCons3::CmdConfigurar_Click);
    connect(CmdNuevo, &QPushButton::clicked, this, &Lib_FrmCons3::CmdNuevo_Click);
    connect(CmdNueva, &QPushButton::clicked, this, &Lib_FrmCons3::CmdNueva_Click);
    // A double click takes the row the same way Enter does.
    connect(ListView1, &QTableView::doubleClicked, this, [this] { CmdAceptar_Click(); });
    // In an articles lookup, a click checks the clicked row for equivalent articles and shows or
    // hides the panel.
    connect(ListView1, &QTableView::clicked, this, [this] {
        if (m_esArticulos)
            TieneSimilares();
    });
    connect(ListView1->horizontalHeader(), &QHeaderView::sectionClicked, this, &Lib_FrmCons3::ListView1_ColumnClick);
    connect(MSFlexGrid1, &GrillaFlex::cellDoubleClicked, this, [this] { MSFlexGrid1_DblClick(); });
    // Scrolling moves the whole strip of boxes and list to the left, so the boxes stay over their
    // columns.
    connect(HScroll1, &QScrollBar::valueChanged, this, [this](int valor) { picFields->move(-valor, picFields->y()); });
    // Keys and focus of the list, the panel and every box pass through eventFilter.
    ListView1->installEventFilter(this);
    MSFlexGrid1->installEventFilter(this);
}

Lib_FrmCons3::~Lib_FrmCons3() = default;

// Returns box `indice`, creating every missing box up to it, so cajaBusqueda(3) with one box
// existing creates boxes 1, 2 and 3. Boxes are never removed; Encolumnar hides the unused ones.
// Each box keeps its index in the "Index" property and in the lambda that runs CmbSearch_Change.
QComboBox* Lib_FrmCons3::cajaBusqueda(int indice)
{
    while (int(CmbSearch.size()) <= indice) {
        auto* caja = new QComboBox(picFields);
        const int i = int(CmbSearch.size());
        caja->setObjectName(QStringLiteral("CmbSearch"));
        caja->setProperty("Index", i);
        caja->setEditable(true);
        // NoInsert keeps typed text out of the box's item list.
        caja->setInsertPolicy(QComboBox::NoInsert);
        caja->setToolTip(QStringLiteral("F5 realiza nueva busqueda"));
        caja->resize(caja->width(), px(315));
        caja->installEventFilter(this);
        // An editable combo box's key and focus events arrive at its line edit, so the filter
        // watches both.
        caja->lineEdit()->installEventFilter(this);
        connect(caja, &QComboBox::editTextChanged, this, [this, i] { CmbSearch_Change(i); });
        CmbSearch.push_back(caja);
    }
    return CmbSearch[size_t(indice)];
}

// Reloads everything from Sql. It runs when the dialog opens, after F5 in a box, after "Nueva
// Busqueda" and when a date column is ordered. Valores and Cantidades start as empty lists at
// every load. An empty Sql, as in a chooser, stops after clearing the rows.
void Lib_FrmCons3::Form_Load()
{
    m_cargando = true;
    Valores = QStringList();
    Cantidades = QStringList();
    m_celdas->setFilas(0);
    QFont letra = ListView1->font();
    letra.setBold(true);
    letra.setPointSize(10);
    ListView1->setFont(letra);
    // Switches on the equivalent-articles panel and the F12 missing-stock report.
    m_esArticulos = Sql.contains(QStringLiteral("articulos"), Qt::CaseInsensitive);
    if (Sql.trimmed().isEmpty()) {
        m_cargando = false;
        return;
    }
    // A space is appended at every load. m_sqlInicial keeps the first Sql loaded, with its space,
    // and CmdNueva_Click returns to it.
    Sql += QLatin1Char(' ');
    if (m_sqlInicial.isEmpty())
        m_sqlInicial = Sql;

    // UsarUDBC chooses the lookup connection instead of the main one; Form_Unload sets it back to
    // false.
    CargaConsulta carga(UsarUDBC ? gDBConsulta() : gDB(),
                        [](const QString& clave, QString& aux) { return ModGlobal::Cfg(clave, aux); });
    ParametrosCarga p;
    p.Sql = Sql;
    p.CampoDevuelto = CampoDevuelto;
    p.ValoresDefault = ValoresDefault;
    p.CheckBoxes = CheckBoxes;
    p.MuestraStock = MuestraStock;
    p.StkNivel1 = StkNivel1;
    p.StkNivel2 = StkNivel2;
    p.StkNivel3 = StkNivel3;
    p.StkNivel4 = StkNivel4;
    ResultadoCarga r = carga.Cargar(p);
    m_tablaConsulta = r.TablaConsulta;
    m_conImagenes = r.ConImagenes;
    m_celdas->setMarcable(CheckBoxes);
    // The order matters. AnchosLegibles measures r.Filas, and Leer then moves each row's cell
    // texts into the model, leaving them empty in r. Encolumnar must come first so that captions
    // and initial widths exist.
    Encolumnar(r);
    AnchosLegibles(r);
    Leer(r);
    // Reapplies the list sort from the last column click (column m_columnaOrden, order m_orden) to
    // the fresh rows.
    if (OrdenarPorLwv) {
        m_ordenLista = true;
        m_celdas->sort(m_columnaOrden, m_orden);
    }
    // The first row is the current one, so Enter right after a load (F5 in a field
    // and Enter, F5 in a box and Enter) takes it; the initial filter may move it.
    seleccionarFila(0);
    // Setting the text runs CmbSearch_Change(0), which moves the selection to the first row
    // matching the filter.
    if (!FiltroInicial.trimmed().isEmpty())
        CmbSearch[0]->setEditText(FiltroInicial);
    // Saved widths replace the computed ones. CalcularAncho then places the boxes over the final
    // widths and sizes the window.
    LeerAnchosColumnas();
    CalcularAncho();
    m_cargando = false;
}

// Setting the column count to 0 and then n drops the previous load's captions. Each column gets a
// box whose "DataField" property names its field for F5, and an initial width of c.Caracteres "X"
// characters. Boxes past n are hidden, but box 0 stays even when n is 0.
void Lib_FrmCons3::Encolumnar(const ResultadoCarga& carga)
{
    const int n = int(carga.Columnas.size());
    m_celdas->setColumnas(0);
    m_celdas->setColumnas(n);
    const QFontMetrics medida(font());
    for (int i = 0; i < n; ++i) {
        const ColumnaConsulta& c = carga.Columnas[size_t(i)];
        m_celdas->setTitulo(i, c.Titulo);
        QComboBox* caja = cajaBusqueda(i);
        caja->setProperty("DataField", c.Campo);
        caja->show();
        ListView1->setColumnWidth(i, medida.horizontalAdvance(QString(c.Caracteres, QLatin1Char('X'))));
    }
    for (int i = std::max(n, 1); i < int(CmbSearch.size()); ++i)
        CmbSearch[size_t(i)]->hide();
}

// Fills the model in one batch between iniciarLlenado and terminarLlenado. Thumbnails are cached
// in m_imagenes under "ART_" plus the article id, upper-cased, so each image file is read once for
// the life of the dialog, across reloads. Icons are shown only when the load reports images.
void Lib_FrmCons3::Leer(ResultadoCarga& carga)
{
    m_celdas->iniciarLlenado();
    m_celdas->setFilas(int(carga.Filas.size()));
    for (int f = 0; f < int(carga.Filas.size()); ++f) {
        FilaConsulta& fila = carga.Filas[size_t(f)];
        m_celdas->setTextosFila(f, std::move(fila.Celdas));
        if (fila.Color)
            m_celdas->setColorTextoFila(f, fila.Color, true);
        if (fila.Marcada)
            m_celdas->setMarcada(f, true);
        if (!fila.RutaMiniatura.isEmpty()) {
            const QString clave = QStringLiteral("ART_") + fila.IdArticulo;
            // existeEnImage upper-cases the key as well, so the check and the insert use the same
            // key.
            if (!existeEnImage(clave))
                m_imagenes.insert(clave.toUpper(), QIcon(QPixmap(fila.RutaMiniatura)));
        }
        const auto it = m_imagenes.constFind((QStringLiteral("ART_") + fila.IdArticulo).toUpper());
        if (m_conImagenes && it != m_imagenes.constEnd())
            m_celdas->setIconoFila(f, *it);
    }
    m_celdas->terminarLlenado();
}

void Lib_FrmCons3::AnchosLegibles(const ResultadoCarga& carga)
{
    // The field's width may be too narrow for its caption or its values (a side
    // "D" in a one-letter column, a date, a code): the column widens to show them
    // whole, up to the widest a field may ask for. The rows are read before the
    // list takes them. Every text of the first rows counts (all the rows of a
    // lookup of the default size); beyond them, as in a resize to contents that
    // measures a bounded number of rows, the longest text of each column stands
    // for the rest, so a long list costs little more than its reading.
    constexpr size_t kFilasMedidas = 1000;
    // Only columns that exist both in the model and in the load are measured.
    const int columnas = std::min(m_celdas->columnas(), int(carga.Columnas.size()));
    AnchosDeTextos anchos(ListView1->font(), columnas);
    const size_t filas = carga.Filas.size();
    const size_t medidas = std::min(filas, kFilasMedidas);
    for (size_t f = 0; f < medidas; ++f) {
        const std::vector<QString>& celdas = carga.Filas[f].Celdas;
        for (int c = 0; c < columnas && size_t(c) < celdas.size(); ++c)
            anchos.considerar(c, celdas[size_t(c)]);
    }
    // For rows past the first kFilasMedidas, keeps a pointer per column to the text with the most
    // characters. The pointers stay valid because carga is not changed here.
    std::vector<const QString*> largos(size_t(columnas), nullptr);
    for (size_t f = medidas; f < filas; ++f) {
        const std::vector<QString>& celdas = carga.Filas[f].Celdas;
        for (size_t c = 0; c < largos.size() && c < celdas.size(); ++c)
            if (!largos[c] || celdas[c].size() > largos[c]->size())
                largos[c] = &celdas[c];
    }
    for (int c = 0; c < columnas; ++c)
        if (largos[size_t(c)])
            anchos.considerar(c, *largos[size_t(c)]);

    const QFontMetrics medida(font());
    const QStyle* estilo = ListView1->style();
    const int margen = 2 * (estilo->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, ListView1) + 1);
    // The first column also holds the tick box and the thumbnail.
    const int primera = margen + (m_celdas->marcable() ? estilo->pixelMetric(QStyle::PM_IndicatorWidth) + 4 : 0)
                        + (m_conImagenes ? estilo->pixelMetric(QStyle::PM_SmallIconSize) + 4 : 0);
    for (int c = 0; c < columnas; ++c) {
        const int tope = medida.horizontalAdvance(QString(carga.Columnas[size_t(c)].Tope, QLatin1Char('X')));
        const int celda = anchos.ancho(c) > 0 ? anchos.ancho(c) + (c == 0 ? primera : margen) : 0;
        // The largest of the current width, the header's hint and the measured cell is capped at
        // the field's Tope, but a column never narrows. For example, with a current width of 80, a
        // hint of 60, cells of 150 and a Tope of 120, the result is max(80, min(150, 120)) = 120.
        const int ancho = std::max({ListView1->columnWidth(c), ListView1->horizontalHeader()->sectionSizeHint(c), celda});
        ListView1->setColumnWidth(c, std::max(ListView1->columnWidth(c), std::min(ancho, tope)));
    }
}

bool Lib_FrmCons3::existeEnImage(const QString& clave) const
{
    return m_imagenes.contains(clave.toUpper());
}

void Lib_FrmCons3::LeerAnchosColumnas()
{
    // Normalises m_tablaConsulta into the key under which widths are kept. GrabarAnchosColumnas,
    // Configurar and Nuevo use this same key afterwards. Stored widths are in twips and are
    // converted to pixels.
    m_tablaConsulta = AnchosConsulta::Clave(m_tablaConsulta);
    const QList<double> anchos = AnchosConsulta::Leer(m_tablaConsulta);
    for (int i = 0; i < anchos.size() && i < m_celdas->columnas(); ++i)
        ListView1->setColumnWidth(i, px(anchos[i]));
}

// Widths are saved only when GrabarCfg is set, converted back from pixels to twips.
void Lib_FrmCons3::GrabarAnchosColumnas()
{
    if (!GrabarCfg)
        return;
    QList<double> anchos;
    for (int i = 0; i < m_celdas->columnas(); ++i)
        anchos << ListView1->columnWidth(i) * kTwips;
    AnchosConsulta::Grabar(m_tablaConsulta, AnchosConsulta::Texto(anchos));
}

// Each box sits over its column, shifted by the list's horizontal scroll and 50 twips narrower,
// with a minimum of 10 pixels. The list is the sum of the column widths plus 360 twips.
void Lib_FrmCons3::CalcularAncho()
{
    int suma = 0;
    const int x0 = ListView1->x();
    for (int i = 0; i < m_celdas->columnas(); ++i) {
        QComboBox* caja = cajaBusqueda(i);
        const int izquierda = x0 + ListView1->columnViewportPosition(i) + ListView1->horizontalScrollBar()->value();
        caja->setGeometry(izquierda, 0, std::max(10, ListView1->columnWidth(i) - px(50)), caja->height());
        suma += ListView1->columnWidth(i);
    }
    const int anchoLista = suma + px(360);
    picFields->resize(anchoLista, picFields->height());
    ListView1->resize(anchoLista, ListView1->height());
    const int anchoTw = (anchoLista + px(480)) * kTwips;
    // The scroll range is px(32700) when the list with its margin passes 32700 twips, and 60% of
    // the list width otherwise.
    HScroll1->setMaximum(anchoTw > 32700 ? px(32700) : int(anchoLista * 0.6));
    const int pantalla = screen() ? screen()->availableGeometry().width() : 1920;
    // The window takes the list plus 280 twips when the list plus 360 twips fits on the screen,
    // and the screen less 480 twips otherwise. It is then kept between anchoMinimo() and the
    // screen less 480 twips. Without a screen, a width of 1920 is assumed.
    const int ancho = anchoLista + px(360) < pantalla ? anchoLista + px(280) : pantalla - px(480);
    resize(std::min(std::max(ancho, anchoMinimo()), pantalla - px(480)), height());
    Form_Resize();
}

void Lib_FrmCons3::Form_Resize()
{
    // Article lookups with thumbnails may be configured to fill the screen.
    if (m_conImagenes && isVisible() && !isMaximized()) {
        QString aux;
        if (IgualRecortadoSinMayusculas(ModGlobal::Cfg(QStringLiteral("ConsultaArtPCompleta"), aux), "SI"))
            showMaximized();
    }
    // The bottom band is 735 twips high. The strip starts 360 twips down, and the list is never
    // shorter than 600 twips.
    const int banda = px(735);
    const int altoTira = height() - banda - px(480);
    picFields->setGeometry(picFields->x(), px(360), std::max(picFields->width(), width() - px(120)), std::max(0, altoTira));
    ListView1->setGeometry(0, px(360), picFields->width() - px(20), std::max(px(600), altoTira - px(600)));
    Frame1->setGeometry(0, height() - banda, width(), banda);
    HScroll1->setGeometry(0, height() - banda - HScroll1->sizeHint().height(), width() - px(120), HScroll1->sizeHint().height());
    const int y = px(120);
    CmdAceptar->move(px(100), y);
    CmdCancelar->move((width() - CmdCancelar->width()) / 2, y);
    CmdNueva->move(width() - (CmdCancelar->width() + px(150)), y);
    if (CmdNueva->isHidden()) {
        // Half the designed width (not of the current one, so resizing again keeps
        // it), never narrower than the captions.
        const int ancho = anchoBanda();
        // In a chooser (Nueva hidden), if two full-width buttons plus 400 twips do not fit, both
        // shrink to half width and Cancel goes to the right edge. Otherwise Cancel takes Nueva's
        // place.
        if (2 * ancho + px(400) > width()) {
            const int mitad = std::max({ancho / 2, CmdAceptar->sizeHint().width(), CmdCancelar->sizeHint().width()});
            CmdAceptar->resize(mitad, CmdAceptar->height());
            CmdCancelar->resize(mitad, CmdCancelar->height());
            CmdCancelar->move(width() - (CmdCancelar->width() + px(150)), y);
        } else {
            CmdAceptar->resize(ancho, CmdAceptar->height());
            CmdCancelar->resize(ancho, CmdCancelar->height());
            CmdCancelar->move(CmdNueva->pos());
        }
    }
    const int arriba = px(0);
    // The three top buttons sit right-aligned in a row, and the caption takes what is left, with a
    // minimum of 10 pixels.
    Label1->setGeometry(0, arriba, std::max(10, width() - 3 * CmdNuevo->width()), px(375));
    CmdNuevo->move(width() - 3 * CmdNuevo->width(), arriba);
    cmdTodos->move(width() - 2 * cmdTodos->width(), arriba);
    CmdConfigurar->move(width() - CmdConfigurar->width(), arriba);
    // The panel's width follows the list only while it is hidden, so a shown panel keeps the
    // geometry TieneSimilares gave it.
    if (MSFlexGrid1->isHidden())
        MSFlexGrid1->resize(ListView1->width(), MSFlexGrid1->height());
}

int Lib_FrmCons3::anchoBanda() const
{
    // The designed 1695 twips, or the widest band caption when that is wider.
    return std::max({px(1695), CmdAceptar->sizeHint().width(), CmdCancelar->sizeHint().width(), CmdNueva->sizeHint().width()});
}

int Lib_FrmCons3::anchoMinimo() const
{
    // The bottom band's three buttons apart from each other, and the top buttons
    // beside a little of the caption.
    const int abajo = px(100) + 3 * anchoBanda() + px(150) + 2 * px(240);
    const int arriba = 3 * CmdNuevo->width() + px(1500);
    return std::max(abajo, arriba);
}

void Lib_FrmCons3::resizeEvent(QResizeEvent* evento)
{
    QDialog::resizeEvent(evento);
    Form_Resize();
}

// ---- Searching -----------------------------------------------------------------------

int Lib_FrmCons3::Busqueda(int Clave, const QString& QueValor) const
{
    const QString buscado = QueValor.trimmed();
    const int columna = Clave < 1 ? 0 : Clave;
    if (columna >= m_celdas->columnas())
        return 0;
    for (int f = 0; f < m_celdas->filas(); ++f)
        if (m_celdas->texto(f, columna).trimmed().startsWith(buscado, Qt::CaseInsensitive))
            return f + 1;
    return 0;
}

// Returns the 1-based index of the first column whose caption equals the name, trimmed and
// ignoring case, or 0. CampoDevuelto and CmpsDevueltos are matched against captions, not field
// names.
int Lib_FrmCons3::IndiceColumna(const QString& Columna) const
{
    const QString buscada = Columna.trimmed();
    for (int c = 0; c < m_celdas->columnas(); ++c)
        if (m_celdas->titulo(c).trimmed().compare(buscada, Qt::CaseInsensitive) == 0)
            return c + 1;
    return 0;
}

// When nothing matches, the selection stays where it was.
void Lib_FrmCons3::CmbSearch_Change(int indice)
{
    const int fila = Busqueda(indice, CmbSearch[size_t(indice)]->currentText());
    if (fila > 0)
        seleccionarFila(fila - 1);
}

// F5 lets NarrowF5Lista rewrite Sql from the box's field and text, then reloads. Each setEditText
// runs CmbSearch_Change over the rows still shown, and the box ends empty before the reload.
// Returning false leaves other keys to the box for normal editing.
bool Lib_FrmCons3::CmbSearch_KeyDown(int indice, int KeyCode)
{
    if (KeyCode == teclas::vbKeyF5) {
        QComboBox* caja = CmbSearch[size_t(indice)];
        const NarrowedF5 r = NarrowF5Lista(Sql, caja->property("DataField").toString(), caja->currentText(),
                                           CfgUsaConsultaLIKE);
        Sql = r.Sql;
        caja->setEditText(r.TextoCaja);
        caja->setEditText(QString());
        Form_Load();
        return true;
    }
    const std::pair<int, Qt::Key> navegacion[] = {{teclas::vbKeyDown, Qt::Key_Down},
                                                  {teclas::vbKeyUp, Qt::Key_Up},
                                                  {teclas::vbKeyPageDown, Qt::Key_PageDown},
                                                  {teclas::vbKeyPageUp, Qt::Key_PageUp}};
    for (const auto& [codigo, tecla] : navegacion) {
        if (KeyCode != codigo)
            continue;
        // The list takes the key as well as the focus: it moves from the row the
        // typing made current, so the first arrow after a search is not lost.
        ListView1->setFocus();
        QKeyEvent enLaLista(QEvent::KeyPress, tecla, Qt::NoModifier);
        QCoreApplication::sendEvent(ListView1, &enLaLista);
        return true;
    }
    return false;
}

// A row out of range, as in an empty list, is ignored. Otherwise the row becomes current and
// selected, and the list scrolls to show it.
void Lib_FrmCons3::seleccionarFila(int fila)
{
    if (fila < 0 || fila >= m_celdas->filas())
        return;
    const QModelIndex i = m_celdas->index(fila, 0);
    ListView1->selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    ListView1->scrollTo(i);
}

// The first selected row, or -1 when nothing is selected.
int Lib_FrmCons3::filaSeleccionada() const
{
    const QModelIndexList filas = ListView1->selectionModel()->selectedRows();
    return filas.isEmpty() ? -1 : filas.first().row();
}

// Empty when no column has `campo` as its caption.
QString Lib_FrmCons3::valorFila(int fila, const QString& campo) const
{
    const int c = IndiceColumna(campo);
    return c == 0 ? QString() : m_celdas->texto(fila, c - 1);
}

// Adds delta to the row's quantity. At zero or below, it writes "0.00" and unticks the row: "1.0"
// with delta -1 becomes "0.00", unticked. Otherwise it writes the new amount with one decimal and
// ticks the row only when marcar is set.
void Lib_FrmCons3::cantidad(int fila, double delta, bool marcar)
{
    const int c = IndiceColumna(kCantidad);
    if (c == 0 || fila < 0)
        return;
    const double n = Val(m_celdas->texto(fila, c - 1)) + delta;
    if (n <= 0) {
        m_celdas->setTexto(fila, c - 1, QStringLiteral("0.00"));
        m_celdas->setMarcada(fila, false);
        return;
    }
    m_celdas->setTexto(fila, c - 1, cantidadTexto(n, QStringLiteral("########0.0")));
    if (marcar)
        m_celdas->setMarcada(fila, true);
}

// Returns true when the key was used. Space toggles the tick, Enter accepts, and with
// UsaCantidades, Shift+Insert asks for a quantity, Insert adds one and Delete takes one away. Keys
// not handled here, such as the arrows, go back to the list.
bool Lib_FrmCons3::ListView1_KeyDown(QKeyEvent* tecla)
{
    const int KeyCode = teclas::desdeQt(tecla->key());
    const int Shift = kit::ShiftDe(tecla);
    const int fila = filaSeleccionada();
    if (KeyCode == teclas::vbKeySpace && CheckBoxes) {
        if (fila >= 0)
            m_celdas->setMarcada(fila, !m_celdas->marcada(fila));
        return true;
    }
    if (KeyCode == teclas::vbKeyReturn) {
        CmdAceptar_Click();
        return true;
    }
    if (UsaCantidades && KeyCode == teclas::vbKeyInsert && Shift == 1) {
        const int c = IndiceColumna(kCantidad);
        if (c == 0 || fila < 0)
            return true;
        const QString entrada = ui::InputBox(QStringLiteral("Ingrese la Cantidad del Articulo..."),
                                             QStringLiteral("Carga de Datos"), m_celdas->texto(fila, c - 1));
        // A zero or unreadable entry leaves the quantity as it was, and the tick then follows
        // whether the quantity is above zero.
        if (Val(entrada) != 0)
            m_celdas->setTexto(fila, c - 1, cantidadTexto(Val(entrada), QStringLiteral("########0.00")));
        m_celdas->setMarcada(fila, Val(m_celdas->texto(fila, c - 1)) > 0);
        return true;
    }
    if (UsaCantidades && KeyCode == teclas::vbKeyInsert && Shift == 0) {
        cantidad(fila, 1, true);
        return true;
    }
    if (UsaCantidades && KeyCode == teclas::vbKeyDelete && Shift == 0) {
        cantidad(fila, -1, false);
        return true;
    }
    // m_activa is the box that last took focus, as set in eventFilter.
    QComboBox* caja = cajaBusqueda(m_activa);
    // Backspace removes the last character of the active box and moves focus there. The text
    // change searches again.
    if (KeyCode == teclas::vbKeyBack) {
        QString t = caja->currentText();
        t.chop(1);
        caja->setFocus();
        caja->setEditText(t);
        return true;
    }
    // What the operator types goes to the active box as typed.
    const int caracter = kit::CaracterDe(tecla);
    if (caracter >= 32 && caracter != 127 && !(Shift & 6)) {
        caja->setFocus();
        caja->setEditText(caja->currentText() + QChar(caracter));
        return true;
    }
    return false;
}

// The order flips at every click, whatever the column. After an ascending sort on one column,
// clicking another sorts it descending. Columns captioned with a date word also reload with an
// ORDER BY.
void Lib_FrmCons3::ListView1_ColumnClick(int columna)
{
    m_orden = m_orden == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    m_columnaOrden = columna;
    m_ordenLista = true;
    m_celdas->sort(columna, m_orden);
    const QString titulo = m_celdas->titulo(columna);
    if (titulo.contains(QStringLiteral("fecha"), Qt::CaseInsensitive)
        || titulo.contains(QStringLiteral("VENCIMIENTO"), Qt::CaseInsensitive)) {
        // The statement is ordered by the column's field, never by a configured caption.
        const QString campo = cajaBusqueda(columna)->property("DataField").toString();
        OrdenarPorFecha(campo.isEmpty() ? titulo : campo);
    }
}

// ORDER BY is added only when Sql holds no "order" anywhere, ignoring case; "fechaDte" and
// "fechahorafinromaneo" are ordered descending. The list sort flags are cleared so that Form_Load
// keeps the statement's order. Sql is restored after the reload, so later reloads do not keep the
// clause.
void Lib_FrmCons3::OrdenarPorFecha(const QString& Cual)
{
    const QString guardada = Sql;
    if (!Sql.contains(QStringLiteral("order"), Qt::CaseInsensitive)) {
        m_ordenLista = false;
        m_columnaOrden = 0;
        OrdenarPorLwv = false;
        Sql += QStringLiteral(" order by ") + Cual;
        if (Cual.compare(QStringLiteral("fechaDte"), Qt::CaseInsensitive) == 0
            || Cual.compare(QStringLiteral("fechahorafinromaneo"), Qt::CaseInsensitive) == 0)
            Sql += QStringLiteral(" desc ");
    }
    Form_Load();
    Sql = guardada;
}

// Returns to the first statement loaded, dropping every F5 narrowing.
void Lib_FrmCons3::CmdNueva_Click()
{
    Sql = m_sqlInicial;
    Form_Load();
    cajaBusqueda(0)->setFocus();
}

// ---- Choosing --------------------------------------------------------------------------

void Lib_FrmCons3::CmdAceptar_Click()
{
    if (CheckBoxes) {
        if (CampoDevuelto.isEmpty())
            CampoDevuelto = m_celdas->titulo(0);
        if (!Valores)
            Valores = QStringList();
        const int filas = m_celdas->filas();
        for (int f = 0; f < filas; ++f)
            if (m_celdas->marcada(f))
                Valores->append(valorFila(f, CampoDevuelto));
        done(QDialog::Accepted);
        return;
    }
    const int fila = filaSeleccionada();
    if (fila < 0) {
        done(QDialog::Accepted);
        return;
    }
    std::optional<QString> ultimo;
    if (CmpsDevueltos) {
        if (!Valores)
            Valores = QStringList();
        for (const QString& nombre : *CmpsDevueltos) {
            // A name that is no column keeps its place with an empty value.
            if (IndiceColumna(nombre) == 0) {
                Valores->append(QString());
                continue;
            }
            ultimo = valorFila(fila, nombre);
            Valores->append(*ultimo);
        }
    }
    if (!CampoDevuelto.trimmed().isEmpty() && IndiceColumna(CampoDevuelto) > 0)
        ultimo = valorFila(fila, CampoDevuelto);
    ValorDevuelto = ultimo.value_or(QString());
    done(QDialog::Accepted);
}

// Cancelling leaves Valores and CmpsDevueltos as nullopt, which is not the same as an empty list,
// and that is what Mostrar passes back.
void Lib_FrmCons3::CmdCancelar_Click()
{
    ValorDevuelto.clear();
    CmpsDevueltos.reset();
    Valores.reset();
    done(QDialog::Rejected);
}

// Escape and the close button go through reject, so they cancel the same way.
void Lib_FrmCons3::reject()
{
    CmdCancelar_Click();
}

// Inverts every row's tick rather than ticking all of them.
void Lib_FrmCons3::cmdTodos_Click()
{
    const int filas = m_celdas->filas();
    for (int f = 0; f < filas; ++f)
        m_celdas->setMarcada(f, !m_celdas->marcada(f));
}

// Only after administrator confirmation, it starts CfgConsCV through MenuExes with "*" followed by
// the lookup's width key.
void Lib_FrmCons3::CmdConfigurar_Click()
{
    if (ModGlobal::ConfirmarAdministrador(QStringLiteral("configurar las consultas"))
        != ModGlobal::ResultadoConfirmacion::Confirmada)
        return;
    QString parametro = QStringLiteral("*") + m_tablaConsulta;
    qint64 id = 0;
    ModGlobal::MenuExes(QStringLiteral("SHELL:CfgConsCV"), parametro, id);
}

// Opens the maintenance program that ProgramaDeTabla names for this lookup's table. A failed
// launch is swallowed, so the lookup stays open.
void Lib_FrmCons3::CmdNuevo_Click()
{
    const ProgramaMantenimiento p = ProgramaDeTabla(m_tablaConsulta);
    QString parametro = p.Parametro;
    qint64 id = 0;
    try {
        ModGlobal::MenuExes(QStringLiteral("SHELL:") + p.Programa, parametro, id);
    } catch (const std::exception&) {
    }
}

// ---- Equivalent articles and the missing-stock report --------------------------------

void Lib_FrmCons3::InicializaGridSimilares()
{
    MSFlexGrid1->Clear();
    MSFlexGrid1->setRows(2);
    MSFlexGrid1->setCols(7);
    const std::pair<const char*, int> columnas[] = {{"", 100},       {"IdArticulo", 1500}, {"Descripción ARTICULOS SIMILARES", 5000},
                                                    {"Stock", 1500}, {"Abreviada", 2000}, {"Marca", 3500},
                                                    {"Cod.Prov", 3000}};
    for (int c = 0; c < 7; ++c) {
        MSFlexGrid1->setTextMatrix(0, c, QString::fromUtf8(columnas[c].first));
        MSFlexGrid1->setColWidth(c, columnas[c].second);
    }
}

// An empty id does nothing, and no equivalents leaves the header and one blank row. Each article
// fills the last row and then adds a row, so a blank row always stays last; it receives the red
// prompt in column 2.
void Lib_FrmCons3::CargaArticulosSimilares(const QString& IdArticulo)
{
    if (IdArticulo.isEmpty())
        return;
    InicializaGridSimilares();
    const std::vector<ArticuloSimilar> filas = m_similares->Cargar(IdArticulo);
    if (filas.empty())
        return;
    GrillaFlex::Llenado llenado(*MSFlexGrid1);
    for (const ArticuloSimilar& a : filas) {
        const int r = MSFlexGrid1->Rows() - 1;
        MSFlexGrid1->setTextMatrix(r, 1, a.IdArticulo);
        MSFlexGrid1->setTextMatrix(r, 2, a.Descripcion);
        MSFlexGrid1->setTextMatrix(r, 3, a.Stock);
        MSFlexGrid1->setTextMatrix(r, 4, a.Abreviada);
        MSFlexGrid1->setTextMatrix(r, 5, a.Marca);
        MSFlexGrid1->setTextMatrix(r, 6, a.CodigoProveedor);
        MSFlexGrid1->setRows(MSFlexGrid1->Rows() + 1);
    }
    const int ultima = MSFlexGrid1->Rows() - 1;
    MSFlexGrid1->setRow(ultima);
    MSFlexGrid1->setCol(2);
    MSFlexGrid1->setCellForeColor(0x0000FF); // red
    MSFlexGrid1->setTextMatrix(ultima, 2, QStringLiteral("* DOBLE CLIC PARA ELEGIR *"));
}

// Hides the panel when the current row has no "idarticulo" value or no equivalents. Otherwise it
// places the panel three rows below the row, or above when that position passes half the list's
// bottom edge, moved up by the panel's height plus 400 twips.
void Lib_FrmCons3::TieneSimilares()
{
    const int fila = filaSeleccionada();
    const QString codigo = fila < 0 ? QString() : valorFila(fila, QStringLiteral("idarticulo"));
    if (codigo.trimmed().isEmpty() || !m_similares->TieneSimilares(codigo)) {
        MSFlexGrid1->hide();
        return;
    }
    const QRect celda = ListView1->visualRect(m_celdas->index(fila, 0));
    const int alto = celda.height();
    int arriba = ListView1->y() + ListView1->viewport()->y() + celda.top() + 3 * alto;
    if ((ListView1->y() + ListView1->height()) / 2 < arriba)
        arriba -= MSFlexGrid1->height() + px(400);
    MSFlexGrid1->setGeometry(ListView1->x() + px(600), std::max(0, arriba), std::max(px(1800), ListView1->width() - px(1800)),
                             MSFlexGrid1->height());
    MSFlexGrid1->show();
    MSFlexGrid1->raise();
    CargaArticulosSimilares(codigo);
}

// The code comes from column 1. An empty code, as on the prompt row, leaves the dialog open.
// Valores is rebuilt with one entry per requested name, empty when the panel has no such column;
// "CANTIDADUD" takes the Stock column.
void Lib_FrmCons3::MSFlexGrid1_DblClick()
{
    const int r = MSFlexGrid1->Row();
    ValorDevuelto = MSFlexGrid1->TextMatrix(r, 1).trimmed();
    if (ValorDevuelto.isEmpty())
        return;
    // The caller's fields that the panel holds come back with the code.
    if (CmpsDevueltos) {
        const std::pair<const char*, int> enPanel[] = {{"IDARTICULO", 1}, {"DESCRIPCION", 2}, {"CANTIDADUD", 3},
                                                       {"DESCRIPABREV", 4}, {"MARCA", 5}, {"CODIGOARTPROVEEDOR", 6}};
        Valores = QStringList();
        for (const QString& nombre : *CmpsDevueltos) {
            QString valor;
            for (const auto& [campo, columna] : enPanel)
                if (IgualRecortadoSinMayusculas(nombre, campo))
                    valor = MSFlexGrid1->TextMatrix(r, columna);
            Valores->append(valor);
        }
    }
    done(QDialog::Accepted);
}

// F12 is used only in an articles lookup, and it is used even when no row is selected.
// InformarFaltante returns an error text only when the report fails.
bool Lib_FrmCons3::Form_KeyDown(int KeyCode)
{
    if (KeyCode != teclas::vbKeyF12 || !m_esArticulos)
        return false;
    const int fila = filaSeleccionada();
    if (fila < 0)
        return true;
    const QString codigo = valorFila(fila, QStringLiteral("idarticulo"));
    const QString descripcion = valorFila(fila, QStringLiteral("Descripcion"));
    const int respuesta = ui::MsgBox(QStringLiteral("Desea informar el articulo ") + codigo.trimmed() + QLatin1Char(' ')
                                         + descripcion.trimmed() + QStringLiteral("\r\ncomo un faltante de stock?"),
                                     ui::vbYesNo | ui::vbQuestion, QStringLiteral("Atención!"));
    if (respuesta != ui::vbYes)
        return true;
    if (const auto error = m_similares->InformarFaltante(codigo, descripcion, gUsuarioActual))
        ui::MsgBox(*error, ui::vbOKOnly | ui::vbExclamation, QStringLiteral("Aviso"));
    return true;
}

// ---- Events -----------------------------------------------------------------------------

bool Lib_FrmCons3::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        const int KeyCode = teclas::desdeQt(tecla->key());
        if (Form_KeyDown(KeyCode))
            return true;
        if (objeto == ListView1)
            return ListView1_KeyDown(tecla);
        if (objeto == MSFlexGrid1 && KeyCode == teclas::vbKeyReturn) {
            MSFlexGrid1_DblClick();
            return true;
        }
        for (size_t i = 0; i < CmbSearch.size(); ++i)
            if (objeto == CmbSearch[i] || objeto == CmbSearch[i]->lineEdit())
                return CmbSearch_KeyDown(int(i), KeyCode);
    }
    if (evento->type() == QEvent::FocusIn || evento->type() == QEvent::FocusOut) {
        for (size_t i = 0; i < CmbSearch.size(); ++i) {
            if (objeto != CmbSearch[i] && objeto != CmbSearch[i]->lineEdit())
                continue;
            const bool entra = evento->type() == QEvent::FocusIn;
            if (entra)
                m_activa = int(i);
            colorCaja(CmbSearch[i], entra);
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

// Also runs from Mostrar after exec, since done() does not pass through closeEvent.
void Lib_FrmCons3::Form_Unload()
{
    UsarUDBC = false;
    GrabarAnchosColumnas();
    m_celdas->setFilas(0);
}

void Lib_FrmCons3::closeEvent(QCloseEvent* evento)
{
    Form_Unload();
    QDialog::closeEvent(evento);
}

// ---- Choosers over given texts ------------------------------------------------------

void Lib_FrmCons3::prepararOpciones(const ConsultaLista::Opciones& opciones)
{
    setWindowTitle(opciones.Titulo);
    CmdNueva->hide();
    Sql.clear();
    gConnString.clear();
    CampoDevuelto = opciones.Titulo;
    m_celdas->setMarcable(CheckBoxes);
    cajaBusqueda(0)->resize(ListView1->width(), cajaBusqueda(0)->height());
    m_celdas->setColumnas(0);
    m_celdas->setColumnas(1);
    m_celdas->setTitulo(0, opciones.Titulo);
    m_celdas->setFilas(int(opciones.Filas.size()));
    for (int f = 0; f < int(opciones.Filas.size()); ++f) {
        m_celdas->setTexto(f, 0, opciones.Filas[size_t(f)].Texto);
        m_celdas->setMarcada(f, opciones.Filas[size_t(f)].Marcada);
    }
    const int pantalla = screen() ? screen()->availableGeometry().width() : 1920;
    const int ancho = px(opciones.Medida * 120.0);
    resize(ancho < pantalla ? ancho : pantalla, height());
    ListView1->setColumnWidth(0, std::max(ListView1->width(), ancho));
    // A menu opens on its first option, in the list: the arrows choose, Enter takes it.
    seleccionarFila(0);
}

// The dialog is parented to the active window. Form_Load runs with the copied request before any
// chooser is laid over it.
std::unique_ptr<Lib_FrmCons3> Lib_FrmCons3::Preparar(const ConsultaLista& c)
{
    auto d = std::make_unique<Lib_FrmCons3>(QApplication::activeWindow());
    d->StkNivel1 = c.StkNivel1;
    d->StkNivel2 = c.StkNivel2;
    d->StkNivel3 = c.StkNivel3;
    d->StkNivel4 = c.StkNivel4;
    d->MuestraStock = c.MuestraStock;
    d->CfgUsaConsultaLIKE = c.CfgUsaConsultaLIKE;
    d->OrdenarPorLwv = c.OrdenarPorLwv;
    d->FiltroInicial = c.FiltroInicial;
    d->CampoBusqueda = c.CampoBusqueda;
    d->Sql = c.Sql;
    d->gConnString = c.gConnString;
    d->CampoDevuelto = c.CampoDevuelto;
    d->CheckBoxes = c.CheckBoxes;
    d->UsaCantidades = c.UsaCantidades;
    d->ValoresDefault = c.ValoresDefault;
    d->CmpsDevueltos = c.CmpsDevueltos;
    d->Form_Load();
    // The lookup opens in its list: the arrows move, Enter takes the current row
    // and what is typed goes to the active search box.
    d->ListView1->setFocus();
    if (c.Elegir)
        d->prepararOpciones(*c.Elegir);
    return d;
}

// Runs the dialog modally, then copies the three results back. Cantidades is whatever list the
// last Form_Load left.
void Lib_FrmCons3::Mostrar(ConsultaLista& c)
{
    const std::unique_ptr<Lib_FrmCons3> d = Preparar(c);
    d->exec();
    d->Form_Unload();
    c.ValorDevuelto = d->ValorDevuelto;
    c.Valores = d->Valores;
    c.Cantidades = d->Cantidades;
}

// Hands the list and tree dialogs to the lookup service.
void InstalarDialogosConsultaQt()
{
    InstalarDialogosConsulta(&Lib_FrmCons3::Mostrar, &Lib_FrmCons3Tree::Mostrar);
    // A screen without lookups of its own: F5 looks up the table its field's tag names.
    FormularioKit::InstalarConsulta([](QWidget&, QWidget* campo) {
        // Only a line edit with a non-empty "Tag" property is looked up, using the tag as the
        // table. The field is written only when a code comes back, so cancelling leaves it
        // unchanged.
        auto* caja = qobject_cast<QLineEdit*>(campo);
        const QString tag = caja ? caja->property("Tag").toString().trimmed() : QString();
        if (tag.isEmpty())
            return;
        QString tabla = tag, descripcion, codigo, extra, filtro;
        Def_QConsulta::ConsultaTabla(tabla, descripcion, codigo, extra, true, filtro);
        if (!codigo.trimmed().isEmpty())
            caja->setText(codigo.trimmed());
    });
}
