/*
 * Builds a paged database grid: a GrillaFlex under a filter bar (page size, search field and text,
 * and a toolbar to search, refresh, fit columns and export), above a command bar (page picker,
 * first, previous, next and last, sort options) and a status bar. Each operator request arrives
 * through a button, a menu, the header or the event filter, and runs inside atender. atender
 * refuses a second request while one runs, snapshots the view, and puts it back when m().Cortada
 * is set. A load runs CargarPaginas (count and page list), then CargarGrid (sort, read the page,
 * fill the grid in one Llenado, widths, heading colours, ordinals). MostrarEstado writes the sort,
 * the searches in force and any load notice into the status bar.
 */
#include "GrillaPaginada.h"
#include "ColorVB.h"
#include "FrmCampos.h"
#include "ModeloPaginas.h"
#include "data/DB_Dll.h"
#include "data/RegistroErrores.h"
#include "data/TratarError.h"
#include "platform/runtime/Numbers.h"
#include "platform/suite/CodigosTecla.h"
#include "platform/suite/widgets/TeclasClasicas.h"
#include "platform/ui/Dialogs.h"
#include "platform/suite/widgets/Espera.h"
#include "startup/FilaConfigForm.h"
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Title of every message box this grid shows to the operator.
const QString kAviso = QStringLiteral("Aviso al Usuario");

// A flat tool button with a text glyph and a tooltip; the three sort buttons are made this way.
QToolButton* imagen(QWidget* padre, const char* nombre, const char* texto, const char* tip)
{
    auto* b = new QToolButton(padre);
    b->setObjectName(QLatin1String(nombre));
    b->setText(QString::fromUtf8(texto));
    b->setToolTip(QString::fromUtf8(tip));
    b->setAutoRaise(true);
    return b;
}

// A named push button whose caption and tooltip come from UTF-8 literals; the tooltip defaults to
// empty.
QPushButton* boton(QWidget* padre, const char* nombre, const char* texto, const char* tip = "")
{
    auto* b = new QPushButton(QString::fromUtf8(texto), padre);
    b->setObjectName(QLatin1String(nombre));
    b->setToolTip(QString::fromUtf8(tip));
    b->setAutoDefault(false);
    return b;
}

// The menu entries of a toolbar button: "  " + text, the chosen one marked "» ".
QList<QAction*> menuDeDos(QMenu* menu, const char* uno, const char* dos, const char* claveUno, const char* claveDos)
{
    // Each entry starts with two spaces so that marcar and ButtonMenuClick can swap them for "» "
    // without the text shifting.
    QAction* a = menu->addAction(QStringLiteral("  ") + QString::fromUtf8(uno));
    a->setObjectName(QLatin1String(claveUno));
    QAction* b = menu->addAction(QStringLiteral("  ") + QString::fromUtf8(dos));
    b->setObjectName(QLatin1String(claveDos));
    return {a, b};
}

// Marks entry `valor` (1 or 2) with "» " and unmarks the other. Any existing "» " is stripped
// first, so marking twice never doubles it. For example, with valor 2 the entries read "Buscar en
// Página Actual" and "» Buscar en todas las Páginas".
void marcar(const QList<QAction*>& entradas, int valor)
{
    // Only 1 and 2 name an entry; any other value throws, and ReadProperties skips it through its
    // paso wrapper.
    if (valor != 1 && valor != 2)
        throw RuntimeError(ErrorEstandar::SubindiceFueraDeIntervalo, QStringLiteral("CvDbGrid"));
    // Converts the 1-based property value into the list's 0-based index.
    QAction* elegida = entradas[valor - 1];
    QAction* otra = entradas[valor == 1 ? 1 : 0];
    elegida->setText(QStringLiteral("» ") + elegida->text().trimmed().remove(QStringLiteral("» ")));
    otra->setText(otra->text().trimmed().remove(QStringLiteral("» ")));
}

} // namespace

GrillaPaginada::GrillaPaginada(QWidget* parent) : QWidget(parent)
{
    MSFlexGrid1 = new GrillaFlex(this);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    // The cell editor is a child of the grid's viewport, so positions inside the cells place it.
    // It stays hidden until used.
    txtEdit1 = new QLineEdit(MSFlexGrid1->viewport());
    txtEdit1->setObjectName(QStringLiteral("txtEdit1"));
    txtEdit1->hide();

    FrmFiltros = new QFrame(this);
    FrmFiltros->setObjectName(QStringLiteral("FrmFiltros"));
    auto* filtros = new QHBoxLayout(FrmFiltros);
    filtros->setContentsMargins(2, 2, 2, 2);
    auto* label1 = new QLabel(QStringLiteral("Registros:"), FrmFiltros);
    label1->setObjectName(QStringLiteral("Label1"));
    CboRegistros = new QComboBox(FrmFiltros);
    CboRegistros->setObjectName(QStringLiteral("CboRegistros"));
    CboRegistros->setEditable(true);
    CboRegistros->setInsertPolicy(QComboBox::NoInsert);
    // The page sizes offered; CboRegistros_Click takes the chosen item's text through the same
    // 1..2000 check as typed text.
    for (const char* n : {"5", "10", "15", "20", "25", "30", "35", "40", "45", "50", "100", "500", "1000", "2000"})
        CboRegistros->addItem(QLatin1String(n));
    // Nothing is chosen and the text is empty, so ActualizarControles can tell that no page size
    // was ever shown.
    CboRegistros->setCurrentIndex(-1);
    CboRegistros->lineEdit()->clear();
    auto* label2 = new QLabel(QStringLiteral("Buscar por:"), FrmFiltros);
    label2->setObjectName(QStringLiteral("Label2"));
    CboFiltroCampo = new QComboBox(FrmFiltros);
    CboFiltroCampo->setObjectName(QStringLiteral("CboFiltroCampo"));
    // AdjustToContents widens the box to its longest field name each time LlenarCamposBusqueda
    // refills it.
    CboFiltroCampo->setSizeAdjustPolicy(QComboBox::AdjustToContents); // every field name whole
    txtBuscar = new QLineEdit(FrmFiltros);
    txtBuscar->setObjectName(QStringLiteral("txtBuscar"));
    Toolbar1 = new QToolBar(FrmFiltros);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    menuBuscar = new QMenu(Toolbar1);
    // Both menus use the object names "ActualPage" and "AllPage"; ButtonMenuClick tells them apart
    // by the QMenu, not by these names.
    m_accionesBuscar = menuDeDos(menuBuscar, "Buscar en Página Actual", "Buscar en todas las Páginas", "ActualPage", "AllPage");
    const auto tecla = [this](const char* clave, const char* texto) {
        QAction* a = Toolbar1->addAction(QString::fromUtf8(texto));
        a->setObjectName(QLatin1String(clave));
        a->setToolTip(QString::fromUtf8(texto));
        // The toolbar key travels as text to Toolbar1_ButtonClick, which compares it without
        // regard to case.
        connect(a, &QAction::triggered, this, [this, clave] { Toolbar1_ButtonClick(QLatin1String(clave)); });
        return a;
    };
    tecla("BUSCAR", "Buscar")->setMenu(menuBuscar);
    tecla("ACTUALIZAR", "Actualizar");
    tecla("AJUSTACOL", "Ajustar Columnas");
    tecla("Excel", "Exportar a Excel");
    // Shown only while CargarPaginas runs; atender also hands it to kit::Espera as the one control
    // left usable during the wait.
    cmdCancel = boton(FrmFiltros, "cmdCancel", "Cancelar carga...");
    cmdCancel->hide();
    Pbar = new QProgressBar(FrmFiltros);
    Pbar->setObjectName(QStringLiteral("Pbar"));
    Pbar->hide();
    PicMsg = new QLabel(FrmFiltros);
    PicMsg->setObjectName(QStringLiteral("PicMsg"));
    PicMsg->hide();
    for (QWidget* w : std::initializer_list<QWidget*>{label1, CboRegistros, label2, CboFiltroCampo, txtBuscar, Toolbar1,
                                                      cmdCancel, Pbar, PicMsg})
        filtros->addWidget(w);
    filtros->addStretch();

    FrmComandos = new QFrame(this);
    FrmComandos->setObjectName(QStringLiteral("FrmComandos"));
    auto* comandos = new QHBoxLayout(FrmComandos);
    comandos->setContentsMargins(2, 2, 2, 2);
    auto* lblPagSelect = new QLabel(QStringLiteral("Página:"), FrmComandos);
    lblPagSelect->setObjectName(QStringLiteral("lblPagSelect"));
    cboPagSelect = new QComboBox(FrmComandos);
    cboPagSelect->setObjectName(QStringLiteral("cboPagSelect"));
    // The page picker's rows come from ModeloPaginas, which CargarPaginas and VolverAVista resize
    // to the last page number.
    m_paginas = new ModeloPaginas(cboPagSelect);
    cboPagSelect->setModel(m_paginas);
    // Placeholder text; MostrarPagina overwrites it with the real page and page count.
    lblPaginas = new QLabel(QStringLiteral("        Página        1 de 2"), FrmComandos);
    lblPaginas->setObjectName(QStringLiteral("lblPaginas"));
    cmdPrimero = boton(FrmComandos, "cmdPrimero", "|<", "Primer Página");
    cmdAnterior = boton(FrmComandos, "cmdAnterior", "<", "Página Anterior");
    cmdSiguiente = boton(FrmComandos, "cmdSiguiente", ">", "Página Siguiente");
    cmdUltimo = boton(FrmComandos, "cmdUltimo", ">|", "Última Página");
    // Picture buttons: as wide as their arrows, so the command bar keeps room for
    // its sort options on a 1024-pixel screen.
    for (QPushButton* b : {cmdPrimero, cmdAnterior, cmdSiguiente, cmdUltimo})
        b->setFixedWidth(b->fontMetrics().horizontalAdvance(QStringLiteral(">|")) + 24);
    cmdColumnas = boton(FrmComandos, "cmdColumnas", "Columnas");
    cmdColumnas->hide();
    Toolbar2 = new QToolBar(FrmComandos);
    Toolbar2->setObjectName(QStringLiteral("Toolbar2"));
    menuOrden = new QMenu(Toolbar2);
    m_accionesOrden = menuDeDos(menuOrden, "Ordemaniento Individual", "Ordenamiento Múltiple", "ActualPage", "AllPage");
    QAction* orden = Toolbar2->addAction(QStringLiteral("Opciones de Ordenamiento"));
    orden->setObjectName(QStringLiteral("Orden"));
    orden->setMenu(menuOrden);
    ImgOrdenN = imagen(FrmComandos, "ImgOrdenN", "N", "Orden Natural");
    ImgOrdenAsc = imagen(FrmComandos, "ImgOrdenAsc", "▲", "Orden Ascendente");
    ImgOrdenDesc = imagen(FrmComandos, "ImgOrdenDesc", "▼", "Orden Descendente");
    for (QWidget* w : std::initializer_list<QWidget*>{lblPagSelect, cboPagSelect, lblPaginas, cmdPrimero, cmdAnterior,
                                                      cmdSiguiente, cmdUltimo, cmdColumnas, Toolbar2, ImgOrdenN, ImgOrdenAsc,
                                                      ImgOrdenDesc})
        comandos->addWidget(w);
    comandos->addStretch();
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    // 255 twips at 15 twips per pixel gives a 17-pixel bar; resizeEvent keeps whatever height the
    // bar has at that moment.
    StatusBar1->setFixedHeight(255 / GrillaFlex::kTwipsPorPixel); // as designed; a host may change it

    // MsFlexGrid and txtEdit are second names for the same two widgets, with nothing owned twice.
    MsFlexGrid = MSFlexGrid1;
    txtEdit = txtEdit1;

    // Wiring: every operator request runs under the busy guard.
    connect(cmdPrimero, &QPushButton::clicked, this, [this] { atender([this] { cmdPrimero_Click(); }); });
    connect(cmdAnterior, &QPushButton::clicked, this, [this] { atender([this] { cmdAnterior_Click(); }); });
    connect(cmdSiguiente, &QPushButton::clicked, this, [this] { atender([this] { cmdSiguiente_Click(); }); });
    connect(cmdUltimo, &QPushButton::clicked, this, [this] { atender([this] { cmdUltimo_Click(); }); });
    connect(cmdColumnas, &QPushButton::clicked, this, [this] { atender([this] { cmdColumnas_Click(); }); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { m_cancelar = true; });
    // activated fires only on an operator choice, not on the setCurrentIndex call in
    // MostrarPagina.
    connect(cboPagSelect, &QComboBox::activated, this, [this](int i) { atender([this, i] { cboPagSelect_Click(i); }); });
    // The routine name "CargarPaginas" goes to atender, so a failure's error box names that
    // routine.
    connect(CboRegistros, &QComboBox::activated, this,
            [this](int i) { atender([this, i] { CboRegistros_Click(i); }, "CargarPaginas"); });
    // The natural-order button sets direction 0 and reloads the current page in that order.
    connect(ImgOrdenN, &QToolButton::clicked, this, [this] {
        atender([this] {
            m().mOrdenSent = 0;
            CargarGrid();
        });
    });
    connect(ImgOrdenAsc, &QToolButton::clicked, this, [this] { atender([this] { ImgOrdenAsc_Click(); }); });
    connect(ImgOrdenDesc, &QToolButton::clicked, this, [this] { atender([this] { ImgOrdenDesc_Click(); }); });
    // Menu entry i is passed as i + 1, the same 1-based numbering as the Find and Order
    // properties.
    for (int i = 0; i < 2; ++i) {
        connect(m_accionesBuscar[i], &QAction::triggered, this, [this, i] { ButtonMenuClick(menuBuscar, i + 1); });
        connect(m_accionesOrden[i], &QAction::triggered, this, [this, i] { ButtonMenuClick(menuOrden, i + 1); });
    }
    // The grid's Click fires after the current cell has moved, so AlEntrarCelda sees the new cell.
    connect(MSFlexGrid1, &GrillaFlex::Click, this, [this] {
        AlEntrarCelda();
        emit MsFlexGridClick();
    });
    connect(MSFlexGrid1, &GrillaFlex::cellDoubleClicked, this, [this] { emit MsFlexGridDblClick(); });
    // The clickable header sends a column number; OrdenarPorEncabezado ignores column 0 and
    // anything past the last column.
    MSFlexGrid1->horizontalHeader()->setSectionsClickable(true);
    connect(MSFlexGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int columna) { atender([this, columna] { OrdenarPorEncabezado(columna); }); });
    // Every move of the current cell is reported as leaving the old cell, then entering the new
    // one, then a row/column change, always in that order.
    connect(MSFlexGrid1, &GrillaFlex::currentCellChanged, this, [this](int, int, int, int) {
        AlSalirCelda();
        emit MSFlexGridLeaveCell();
        AlEntrarCelda();
        emit MsFlexGridEnterCell();
        emit MSFlexGridRowColChange();
    });
    connect(txtEdit1, &QLineEdit::textChanged, this, [this] { emit txtEditChange(); });
    // The filter sees keys and focus on the grid, mouse presses on its viewport, all editor
    // events, and keys in the search box and in both parts of the page-size box.
    MSFlexGrid1->installEventFilter(this);
    MSFlexGrid1->viewport()->installEventFilter(this);
    txtEdit1->installEventFilter(this);
    txtBuscar->installEventFilter(this);
    CboRegistros->installEventFilter(this);
    CboRegistros->lineEdit()->installEventFilter(this);
    txtEdit1->setMouseTracking(true);
    // The whole control stays disabled until CargarDesdeSentencia enables it.
    setEnabled(false);
}

GrillaPaginada::~GrillaPaginada() = default;

// A snapshot of everything a request may change: a copy of the engine, the searches and notices,
// and what the search boxes show. TomarVista fills it by aggregate initialisation, so the member
// order here must match the order of the values there.
struct GrillaPaginada::Vista {
    MotorGrilla motor;
    QStringList busquedas;
    QString ultimaBusqueda, ultimoCampoBuscado, avisoOrden;
    int colOrden = 0;
    QString textoBuscar; // "" when the box shows no search text
    QString campoBuscar;
    bool sinFilas = false;
    QString avisoCarga;
};

// Copies the current engine and state; an empty search box is stored as an empty string, and
// VolverAVista reads that as "no search shown".
GrillaPaginada::Vista GrillaPaginada::TomarVista() const
{
    return {m(), m_busquedas, m_ultimaBusqueda, m_ultimoCampoBuscado, m_avisoOrden, m_colOrden,
            CajaBuscarVacia() ? QString() : txtBuscar->text(), CboFiltroCampo->currentText(), m_sinFilas, m_avisoCarga};
}

// Puts a snapshot back after a request was cut short. It builds a new engine from the copy,
// refills the search fields from that engine's columns, and restores the search box, the page list
// and the page label. It hides the load controls and leaves a notice that MostrarEstado shows
// until CargarGrid clears it.
void GrillaPaginada::VolverAVista(const Vista& v)
{
    m_motor = std::make_unique<MotorGrilla>(v.motor);
    m_busquedas = v.busquedas;
    m_ultimaBusqueda = v.ultimaBusqueda;
    m_ultimoCampoBuscado = v.ultimoCampoBuscado;
    m_avisoOrden = v.avisoOrden;
    m_colOrden = v.colOrden;
    m_sinFilas = v.sinFilas;
    QStringList nombres;
    for (const CampoGrilla& c : m().Campos())
        nombres << c.nombre;
    LlenarCamposBusqueda(nombres);
    CboFiltroCampo->setCurrentIndex(std::max(0, CboFiltroCampo->findText(v.campoBuscar)));
    if (v.textoBuscar.isEmpty())
        TerminarBusqueda();
    else
        MostrarBusqueda(v.textoBuscar);
    m_paginas->setPaginas(m().mUltimaPagina);
    MostrarPagina();
    cmdCancel->hide();
    Pbar->hide();
    m_avisoCarga = QStringLiteral("    Carga cancelada: la grilla muestra lo que mostraba antes.");
    MostrarEstado();
}

// Runs one operator request. It returns false, doing nothing, while another request is still
// running (m_ocupado above zero). The Esc/Cancelar flag and m().Cortada are reset for this
// request, so a cut made earlier never carries into it.
bool GrillaPaginada::atender(const std::function<void()>& accion, const char* rutina)
{
    if (m_ocupado > 0)
        return false;
    ++m_ocupado;
    // The request is a wait: the statements and the page's rows let window
    // events run, and the operator's input to the window is refused meanwhile,
    // except what cuts it short: "Cancelar carga..." (shown while a load or an
    // export runs) or Esc. A cut belongs to the request it was made in.
    m_cancelar = false;
    m().Cortada = false;
    // The snapshot is taken before the action runs; it is the state restored when the action sets
    // m().Cortada.
    const Vista antes = TomarVista();
    {
        // The Espera lives only for this block, so the wait ends before any restore. Its cancel
        // callback sets the same m_cancelar flag that cmdCancel sets.
        kit::Espera espera({QString(), [this] { m_cancelar = true; }, {cmdCancel}});
        try {
            // Any std::exception the action lets out is shown in the program's error box, under
            // the routine named by `rutina`, and the request still ends normally.
            accion();
        } catch (const std::exception& e) {
            // A failure no step traps ends the request with the program's error box.
            ModGlobal::TratarError(RuntimeError::from(e), ui::vbOKOnly | ui::vbCritical, RutinaVisible(rutina));
        }
    }
    // A cut request puts back everything it changed; the rows the grid already shows are left
    // untouched by this step.
    if (m().Cortada)
        VolverAVista(antes);
    // Released only after the restore, so a click queued during the restore is still refused.
    --m_ocupado;
    return true;
}

// Stores the mode before marking; marcar then throws for anything other than 1 or 2.
void GrillaPaginada::setFind(int v)
{
    m().mFind = v;
    marcar(m_accionesBuscar, v);
}

void GrillaPaginada::setOrder(int v)
{
    m().mOrder = v;
    marcar(m_accionesOrden, v);
}

void GrillaPaginada::setCamposSel(const QString& v) { m().mCamposSel = v; }

// Defaults for a newly placed control; ReadProperties uses different fall-backs for some of these,
// for example a page size of 5 where this sets 4000.
void GrillaPaginada::InitProperties()
{
    m().mSql.clear();
    m().mPrimaryKey = QStringLiteral("ID");
    m().mFind = 2;
    m().mOrder = 1;
    m_alignCommandBar = 2;
    m_alignFilterBar = 1;
    m().mPageSize = 4000;
    m().mFormatDate = 103;
}

void GrillaPaginada::ReadProperties(const QMap<QString, QVariant>& bolsa)
{
    // Every property falls back to its given default when the bag has no such key.
    const auto leer = [&](const char* clave, const QVariant& defecto) { return bolsa.value(QLatin1String(clave), defecto); };
    // Runs one setter and swallows any exception it throws, so one bad value does not stop the
    // rest of the read.
    const auto paso = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const std::exception&) {
            // a value the control refuses is skipped, as a failing read is
        }
    };
    m().mSql = leer("SQL", QString()).toString();
    m().mPrimaryKey = leer("PrimaryKey", QStringLiteral("ID")).toString();
    paso([&] { setFind(leer("Find", 2).toInt()); });
    paso([&] { setOrder(leer("Order", 1).toInt()); });
    m_alignCommandBar = leer("AlignCommandBar", 2).toInt();
    m_alignFilterBar = leer("AlignFilterBar", 1).toInt();
    m().mPageSize = leer("PageSize", 5).toInt();
    m_anchoColFijo = leer("AnchoColFijo", true).toBool();
    m().mCamposSel = leer("CamposSel", QString()).toString();
    m().mCampos = leer("Campos", QString()).toString();
    m().mOrdinalSel = leer("OrdinalSel", QString()).toString();
    m_columnas = leer("Columnas", false).toBool();
    // OcultarOrdenar is read only when LeeOcultarOrdenar allows it; otherwise m_ocultarOrdenar
    // keeps its value.
    if (LeeOcultarOrdenar())
        m_ocultarOrdenar = leer("OcultarOrdenar", false).toBool();
    m().mOrderBy = leer("OrderBy", QString()).toString();
    m().mOrdenSent = leer("OrdenSent", 0).toInt();
    m().mFormatDate = leer("FormatDate", 103).toInt();
}

QList<QPair<QString, QVariant>> GrillaPaginada::WriteProperties() const
{
    QList<QPair<QString, QVariant>> r;
    // A property with a default is written only when it differs from that default; one without a
    // default is always written. For example, Find 2 and AlignFilterBar 1 are left out, while
    // PageSize is always written.
    const auto poner = [&](const char* clave, const QVariant& v, const QVariant& defecto = {}) {
        if (!defecto.isValid() || v != defecto)
            r.append({QLatin1String(clave), v});
    };
    poner("SQL", m().mSql);
    poner("PrimaryKey", m().mPrimaryKey);
    poner("Find", m().mFind, 2);
    poner("Order", m().mOrder, 1);
    // The alignments are stored as qlonglong on both sides, so the QVariant comparison with the
    // default compares like with like.
    poner("AlignCommandBar", qlonglong(m_alignCommandBar), qlonglong(2));
    poner("AlignFilterBar", qlonglong(m_alignFilterBar), qlonglong(1));
    poner("PageSize", qlonglong(m().mPageSize));
    poner("AnchoColFijo", m_anchoColFijo);
    poner("CamposSel", m().mCamposSel);
    poner("Campos", m().mCampos);
    poner("OrdinalSel", m().mOrdinalSel);
    poner("Columnas", m_columnas);
    poner("OcultarOrdenar", m_ocultarOrdenar);
    poner("OrderBy", m().mOrderBy);
    poner("OrdenSent", m().mOrdenSent);
    poner("FormatDate", m().mFormatDate);
    return r;
}

void GrillaPaginada::Inicializa()
{
    MSFlexGrid1->Clear();
    setEnabled(false);
    txtEdit1->clear();
    txtEdit1->hide();
    // Sets the sort direction to 3 while the grid is cleared and disabled.
    m().mOrdenSent = 3;
}

void GrillaPaginada::LlenarCamposBusqueda(const QStringList& nombres)
{
    CboFiltroCampo->clear();
    CboFiltroCampo->addItem(QStringLiteral("Todos"));
    CboFiltroCampo->addItems(nombres);
}

void GrillaPaginada::CargarCampos()
{
    bool ok = false;
    const QStringList nombres = m().CargarCampos(&ok);
    LlenarCamposBusqueda(nombres);
}

void GrillaPaginada::CargarDesdeSentencia()
{
    // The engine's cancel check: it pumps window events first, so a click on Cancelar or an Esc is
    // seen, then reports the flag those set.
    m().Cancelado = [this] {
        kit::Espera::Bombear();
        return m_cancelar;
    };
    setEnabled(true);
    cmdColumnas->setVisible(m_columnas);
    // The sort buttons and the sort-options toolbar are hidden together when sorting is turned
    // off.
    for (QWidget* w : std::initializer_list<QWidget*>{ImgOrdenN, ImgOrdenDesc, ImgOrdenAsc, Toolbar2})
        w->setVisible(!m_ocultarOrdenar);
    // Order matters: the statement is prepared, then the search fields are filled from it. If
    // column choice is on, the saved column list may replace them. Only then are the pages counted
    // and loaded.
    m().Preparar();
    CargarCampos();
    m_cancelar = false;
    if (m_columnas)
        LeerCampos();
    CargarPaginas();
}

// Counts the rows, resizes the page list and loads the current page, moving the progress bar
// through 30, 70 and 100.
void GrillaPaginada::CargarPaginas()
{
    Pbar->setRange(0, 100);
    Pbar->setValue(30);
    Pbar->show();
    cmdCancel->show();
    PicMsg->hide();
    // Pumps events once before counting, so a cancel pressed right at the start stops the request
    // before any statement runs.
    kit::Espera::Bombear();
    if (m_cancelar) {
        m().Cortada = true; // stopped before its count: nothing of it is shown
        return;
    }
    // Both are read before Contar runs: a count done from zero with a search in force is the only
    // case in which an empty result means the search matched nothing.
    const bool contando = m().mTotalRegistros == 0;
    const bool conBusqueda = !m().mFiltro.trimmed().isEmpty();
    // The search descriptions are kept now, before the load can clear them, because they are
    // needed for the notice afterwards.
    const QString busquedas = m_busquedas.join(QStringLiteral(" y "));
    // When Contar fails, the load controls are hidden and nothing is loaded; the grid keeps the
    // rows it had.
    if (!m().Contar()) {
        cmdCancel->hide();
        Pbar->hide();
        return;
    }
    Pbar->setValue(70);
    m_paginas->setPaginas(m().mUltimaPagina);
    Pbar->setValue(100);
    // A search that finds nothing is dropped (the count emptied it): the page
    // shown is the first of the rows without it, and the status bar says why
    // until the next page is loaded.
    const bool sinCoincidencias = contando && conBusqueda && m().mTotalRegistros == 0;
    MostrarPagina();
    CargarGrid();
    // A load that was cut short gets no notice; atender restores the earlier view instead.
    if (sinCoincidencias && !m().Cortada) {
        m_avisoCarga = QStringLiteral("    Ningún registro coincide con ") + busquedas
                     + QStringLiteral(": la búsqueda se quitó y se muestra la primera página sin ella.");
        MostrarEstado();
    }
    cmdCancel->hide();
    Pbar->hide();
}

// A page past the last one is ignored; pages up to the last are loaded as asked.
void GrillaPaginada::CargarPagina(int Cual)
{
    if (Cual > m().mUltimaPagina)
        return;
    m().mPaginaActual = Cual;
    MostrarPagina();
    CargarGrid();
}

void GrillaPaginada::MostrarPagina()
{
    // Both numbers are raised to at least 1, so an empty result still reads "Página 1 de 1".
    if (m().mPaginaActual <= 0)
        m().mPaginaActual = 1;
    if (m().mUltimaPagina <= 0)
        m().mUltimaPagina = 1;
    lblPaginas->setText(QStringLiteral("        Página        ") + QString::number(m().mPaginaActual) + QStringLiteral(" de ")
                        + QString::number(m().mUltimaPagina));
    // The picker is set from code with its signals blocked, so this index change emits nothing.
    const QSignalBlocker bloqueo(cboPagSelect);
    cboPagSelect->setCurrentIndex(m().mPaginaActual - 1);
}

void GrillaPaginada::ArmarOrden()
{
    // Only a data column (1..Cols()-1) gives its heading as the sort field; column 0, the ordinal,
    // passes an empty name.
    const int col = MSFlexGrid1->Col();
    m().ArmarOrden(col >= 1 && col < MSFlexGrid1->Cols() ? MSFlexGrid1->TextMatrix(0, col) : QString());
    m_colOrden = col;
    MostrarEstado();
    // The notice about a dropped sort is cleared after MostrarEstado has shown it, so it appears
    // once.
    m_avisoOrden.clear();
}

void GrillaPaginada::MostrarEstado()
{
    // With no filter left, the search list is emptied here too, so the status bar never shows a
    // search that no longer applies.
    if (m().mFiltro.trimmed().isEmpty())
        m_busquedas.clear();
    QString texto = QStringLiteral(" Orden: ") + m().OrdenEnPalabras() + m_avisoOrden + m_avisoCarga;
    if (!m_busquedas.isEmpty())
        texto += QStringLiteral("    Filtro: ") + m_busquedas.join(QStringLiteral(" y "));
    StatusBar1->showMessage(texto);
}

// A heading click sorts by that column, ascending. A second click on the column already sorted
// ascending switches it to descending. For example: a click on column 3 gives ascending, a second
// click on column 3 gives descending, and a third gives ascending again.
void GrillaPaginada::OrdenarPorEncabezado(int columna)
{
    GrillaFlex& g = *MSFlexGrid1;
    if (m_ocultarOrdenar || columna < 1 || columna >= g.Cols())
        return;
    const bool yaAscendente = m_colOrden == columna && m().mOrdenSent == 1;
    g.setCol(columna);
    if (yaAscendente)
        ImgOrdenDesc_Click();
    else
        ImgOrdenAsc_Click();
}

// Loads page mPaginaActual into the grid: it builds the sort, reads the page, then fills headings
// and cells. When the read fails, the grid keeps its old rows and the progress bar is left as it
// is.
void GrillaPaginada::CargarGrid()
{
    Pbar->setRange(0, 100);
    Pbar->setValue(10);
    ArmarOrden();
    Pbar->setValue(40);
    const PaginaGrilla p = m().LeerPagina(m().mPaginaActual);
    Pbar->setValue(60);
    if (!p.ok)
        return; // the connection object showed the failure
    {
        // Every write in this block is held by the Llenado and reaches the view once, when the
        // block ends; the steps after it read a grid that is already drawn.
        GrillaFlex::Llenado llenado(*MSFlexGrid1);
        GrillaFlex& g = *MSFlexGrid1;
        g.Clear();
        // Column 0 is kept for the ordinal, so the page's first field lands in grid column 1.
        const int columnas = int(p.titulos.size()) + 1;
        g.setCols(columnas);
        // There is always at least one data row: an empty page gives Rows() == 2 (heading plus one
        // blank row), and m_sinFilas marks that blank row.
        g.setRows(int(std::max<size_t>(p.filas.size(), 1)) + 1);
        for (int c = 1; c < columnas; ++c)
            g.setTextMatrix(0, c, p.titulos[c - 1]);
        for (size_t r = 0; r < p.filas.size(); ++r)
            for (int c = 1; c < columnas; ++c)
                g.setTextMatrix(int(r) + 1, c, p.filas[r][c - 1]);
        // A page with no rows also drops the filter and the count, which is how CargarPaginas
        // finds that a search matched nothing.
        if (p.filas.empty()) {
            m().mFiltro.clear();
            m().mTotalRegistros = 0;
        }
        m_sinFilas = p.filas.empty();
        g.setRow(1);
        // A current column outside the data columns goes to 1, or to 0 when there are no data
        // columns.
        if (g.Col() < 1 || g.Col() >= columnas)
            g.setCol(std::min(1, columnas - 1));
    }
    Pbar->setValue(70);
    if (!m_anchoColFijo)
        AjustarColumnas();
    Pbar->setValue(80);
    ActualizarControles();
    Pbar->setValue(90);
    AsignarOrdinal();
    m_cancelar = false;
    if (!m_avisoCarga.isEmpty()) {
        m_avisoCarga.clear();
        MostrarEstado();
    }
    // The page number is put back after the signal, so a handler that changes mPaginaActual does
    // not change which page this grid says it shows.
    int pagina = m().mPaginaActual;
    emit PaginaCargada(pagina);
    m().mPaginaActual = pagina;
    Pbar->setValue(0);
}

// Writes the record number in column 0 and sizes that column. The base is (page - 1) * page size:
// page 3 with 20 rows per page gives base 40, so the rows read 41 to 60.
void GrillaPaginada::AsignarOrdinal()
{
    GrillaFlex& g = *MSFlexGrid1;
    GrillaFlex::Llenado llenado(g);
    const long base = long(m().mPaginaActual - 1) * m().mPageSize;
    for (int r = 1; r < g.Rows(); ++r)
        g.setTextMatrix(r, 0, m_sinFilas && r == 1 ? QString() : QString::number(base + r)); // the empty row is no record
    // Every second data row (grid rows 2, 4, ...) gets kCaraBoton as the background of each data
    // cell. The current cell is moved to do this and then put back.
    if (pColorIntercalado) {
        const int fila = g.Row(), col = g.Col();
        for (int r = 2; r < g.Rows(); r += 2)
            for (int c = 1; c < g.Cols(); ++c) {
                g.setRow(r);
                g.setCol(c);
                g.setCellBackColor(kCaraBoton);
            }
        g.setRow(fila);
        g.setCol(col);
    }
    const QFontMetrics fm(font());
    // Counts the digits of base + Rows(); for base 40 and 21 rows that is 61, two digits, so the
    // column is as wide as "XXX" (one spare character).
    const int digitos = int(QString::number(base + g.Rows()).size());
    g.setColWidth(0, fm.horizontalAdvance(QString(digitos + 1, u'X')) * GrillaFlex::kTwipsPorPixel);
    // Keeps the current cell off the heading row.
    if (g.Row() == 0)
        g.setRow(1);
    MostrarTotalRegistros();
}

// Sizes each data column from its longest text, headings included, counted in characters as widths
// of "X". For example, a 10-character maximum gives the width of 10 X's plus 500 twips; 20 or more
// characters gives that width minus 600 twips.
void GrillaPaginada::AjustarColumnas()
{
    GrillaFlex& g = *MSFlexGrid1;
    const QFontMetrics fm(font());
    for (int c = 1; c < g.Cols(); ++c) {
        int n = 0;
        for (int r = 0; r < g.Rows(); ++r)
            n = std::max(n, int(g.TextMatrix(r, c).size()));
        const int ancho = fm.horizontalAdvance(QString(n, u'X')) * GrillaFlex::kTwipsPorPixel;
        g.setColWidth(c, n < 20 ? ancho + 500 : ancho - 600);
    }
}

void GrillaPaginada::ActualizarControles()
{
    // No page size shown and none set: the first item is chosen and the size set to 5, with
    // m_actualizando raised during the change. Otherwise the box shows the current size.
    if (CboRegistros->currentText().isEmpty() && m().mPageSize == 0) {
        m_actualizando = true;
        CboRegistros->setCurrentIndex(0);
        m().mPageSize = 5;
        m_actualizando = false;
    } else {
        CboRegistros->setEditText(QString::number(m().mPageSize));
    }
    if (CboFiltroCampo->currentText().isEmpty() && CboFiltroCampo->count() > 0)
        CboFiltroCampo->setCurrentIndex(0);
    GrillaFlex& g = *MSFlexGrid1;
    // Every heading colour is reset before the sort column's colour is set, so a column sorted
    // earlier loses its colour.
    for (int c = 0; c < g.Cols(); ++c)
        g.setColorEncabezado(c, 0);
    if (m_colOrden >= 0 && m_colOrden < g.Cols()) {
        if (m().mOrdenSent == 1)
            g.setColorEncabezado(m_colOrden, 0xD2F6D9u); // RGB(217, 246, 210)
        else if (m().mOrdenSent == 2)
            g.setColorEncabezado(m_colOrden, 0xEED6EEu); // RGB(238, 214, 238)
    }
    // Only columns still at zero width get one here: twice their heading's length in X's.
    const QFontMetrics fm(font());
    for (int c = 0; c < g.Cols(); ++c)
        if (g.ColWidthTwips(c) == 0)
            g.setColWidth(c, fm.horizontalAdvance(QString(2 * g.TextMatrix(0, c).size(), u'X')) * GrillaFlex::kTwipsPorPixel);
}

void GrillaPaginada::cmdPrimero_Click()
{
    // Each navigation button moves only when a page exists in that direction, so a click at the
    // edge loads nothing.
    if (m().mPaginaActual >= 2) {
        m().mPaginaActual = 1;
        MostrarPagina();
        CargarGrid();
    }
}

void GrillaPaginada::cmdAnterior_Click()
{
    if (m().mPaginaActual >= 2) {
        --m().mPaginaActual;
        MostrarPagina();
        CargarGrid();
    }
}

void GrillaPaginada::cmdSiguiente_Click()
{
    if (m().mPaginaActual < m().mUltimaPagina) {
        ++m().mPaginaActual;
        MostrarPagina();
        CargarGrid();
    }
}

void GrillaPaginada::cmdUltimo_Click()
{
    if (m().mPaginaActual < m().mUltimaPagina) {
        m().mPaginaActual = m().mUltimaPagina;
        MostrarPagina();
        CargarGrid();
    }
}

// The index counts from 0 and pages from 1. While m_actualizando is set, only the label and picker
// are updated, with no load.
void GrillaPaginada::cboPagSelect_Click(int indice)
{
    m().mPaginaActual = indice + 1;
    MostrarPagina();
    if (!m_actualizando)
        CargarGrid();
}

// An item outside 1..2000 leaves the page size as it was, but the pages are still recounted and
// loaded.
void GrillaPaginada::CboRegistros_Click(int indice)
{
    if (const std::optional<qint64> v = EnteroEnRango(CboRegistros->itemText(indice), 1, 2000))
        m().mPageSize = long(*v);
    m_cancelar = false;
    CargarPaginas();
}

void GrillaPaginada::CboRegistros_Enter()
{
    // Only a whole number from 1 to 2000 becomes the page size; anything else is
    // refused with its reason and the page size stays as it was.
    const QString texto = CboRegistros->currentText();
    if (const std::optional<qint64> v = EnteroEnRango(texto, 1, 2000)) {
        m().mPageSize = long(*v);
    } else {
        // Picks the refusal message: not a whole number at all, below 1, or above 2000.
        qint64 entero = 0;
        const bool esEntero = parseWholeNumber(texto, &entero);
        ui::MsgBox(!esEntero ? EnteroFueraDeRango(QStringLiteral("Registros por página"), 1, 2000)
                   : entero < 1 ? QStringLiteral("El tamaño de la página en registos no puede ser menor a 1 por página.")
                                : QStringLiteral("El tamaño de la página en registros no puede superar los 2000 por página."),
                   ui::vbInformation, kAviso);
        // The box goes back to the page size in force, so the rejected text never stays shown.
        CboRegistros->setEditText(QString::number(m().mPageSize));
        return;
    }
    m_cancelar = false;
    CargarPaginas();
    MSFlexGrid1->setFocus();
}

void GrillaPaginada::ImgOrdenAsc_Click()
{
    m().mOrdenSent = 1;
    CargarGrid();
}

void GrillaPaginada::ImgOrdenDesc_Click()
{
    m().mOrdenSent = 2;
    CargarGrid();
}

bool GrillaPaginada::CajaBuscarVacia() const { return txtBuscar->text().trimmed().isEmpty(); }

void GrillaPaginada::TerminarBusqueda() { txtBuscar->clear(); }

// Searches for the box's text, or for text asked in an input box when the box is empty. Find mode
// 1 marks the matching cells of the page shown. Any other mode adds a filter and reloads from page
// one.
void GrillaPaginada::Buscar()
{
    QString t = CajaBuscarVacia() ? QString() : txtBuscar->text().trimmed();
    if (t.isEmpty())
        t = ui::InputBox(QStringLiteral("Campo seleccionado: ") + CboFiltroCampo->currentText()
                         + QStringLiteral("\r\nIngrese el texto que desea buscar para el campo seleccionado: "));
    const bool todos = CboFiltroCampo->currentText().compare(QLatin1String("Todos"), Qt::CaseInsensitive) == 0
                    || CboFiltroCampo->currentText().isEmpty();
    GrillaFlex& g = *MSFlexGrid1;
    if (m().mFind == 1) {
        // With one field chosen, its column is found by heading text; when no heading matches, col
        // stays -1 and no cell is marked.
        int col = -1;
        if (!todos)
            for (int c = 1; c < g.Cols() && col < 0; ++c)
                if (g.TextMatrix(0, c).compare(CboFiltroCampo->currentText(), Qt::CaseInsensitive) == 0)
                    col = c;
        for (int r = 1; r < g.Rows(); ++r)
            for (int c = 1; c < g.Cols(); ++c) {
                if ((!todos && c != col))
                    continue;
                const QString celda = g.TextMatrix(r, c);
                if (!celda.isEmpty() && celda.contains(t, Qt::CaseInsensitive)) {
                    g.setRow(r);
                    g.setCol(c);
                    // Each match becomes the current cell and gets this background; after the loop
                    // the current cell is left on the last match.
                    g.setCellBackColor(0xE8E8C0u); // RGB(192, 232, 232)
                }
            }
        TerminarBusqueda();
        return;
    }
    const QString campo = todos ? QString() : CboFiltroCampo->currentText();
    // The same search again (Enter on the text the box still shows) narrows nothing.
    const bool repetida = !m().mFiltro.trimmed().isEmpty() && t.trimmed() == m_ultimaBusqueda && campo == m_ultimoCampoBuscado;
    if (!t.trimmed().isEmpty() && !repetida) {
        QStringList encabezados;
        for (int c = 1; c < g.Cols(); ++c)
            encabezados << g.TextMatrix(0, c);
        bool fechaInvalida = false;
        const std::optional<QString> cond = m().CondicionBusqueda(campo, encabezados, t, &fechaInvalida);
        // With no condition returned, the only reason shown is an invalid date; no filter is added
        // and nothing is reloaded.
        if (!cond) {
            ui::MsgBox(QStringLiteral("Debe Ingresar un Formato de Fecha Válido."), ui::vbInformation, kAviso);
            return;
        }
        if (m().mFiltro.trimmed().isEmpty())
            m_busquedas.clear();
        m().AgregarFiltro(*cond);
        m_busquedas << QStringLiteral("«") + t.trimmed() + QStringLiteral("» en ")
                           + (todos ? QStringLiteral("todas las columnas") : campo);
        m_ultimaBusqueda = t.trimmed();
        m_ultimoCampoBuscado = campo;
    }
    // A zero count forces CargarPaginas to count again with the new filter, starting from page
    // one.
    m().mTotalRegistros = 0;
    m_cancelar = false;
    m().mPaginaActual = 1;
    CargarPaginas();
    // While a search narrows the rows, the box shows its text (and the status bar
    // every search in force); a search that found nothing was dropped.
    if (m().mFiltro.trimmed().isEmpty()) {
        m_ultimaBusqueda.clear();
        TerminarBusqueda();
    } else {
        MostrarBusqueda(m_ultimaBusqueda);
    }
    MostrarEstado();
}

void GrillaPaginada::MostrarBusqueda(const QString& texto)
{
    txtBuscar->setText(texto);
}

void GrillaPaginada::Toolbar1_ButtonClick(const QString& clave)
{
    // The toolbar keys are matched without regard to case.
    const auto es = [&](const char* k) { return clave.compare(QLatin1String(k), Qt::CaseInsensitive) == 0; };
    if (es("BUSCAR")) {
        atender([this] { Buscar(); }, "CargarPaginas");
    } else if (es("ACTUALIZAR")) {
        atender(
            [this] {
                // Refresh drops every filter and recounts from zero. It keeps the current page
                // number, which MostrarPagina keeps at 1 or more.
                m().mFiltro.clear();
                m().mTotalRegistros = 0;
                m_cancelar = false;
                m_ultimaBusqueda.clear();
                CargarPaginas();
                TerminarBusqueda();
                MostrarEstado();
            },
            "CargarPaginas");
    } else if (es("AJUSTACOL")) {
        atender([this] {
            AjustarColumnas();
            emit ColumnasAjustadas();
        });
    } else if (es("Excel")) {
        atender([this] { ExportarExcel(); }, "ExportarExcel");
    }
}

// A menu pick marks the chosen entry with "» " and unmarks the other. Picking the entry already
// marked does nothing. The choice (1 or 2) becomes mFind or mOrder, depending on which menu was
// used.
void GrillaPaginada::ButtonMenuClick(QMenu* menu, int entrada)
{
    QList<QAction*>& entradas = menu == menuBuscar ? m_accionesBuscar : m_accionesOrden;
    QAction* elegida = entradas[entrada - 1];
    if (elegida->text().contains(QStringLiteral("»")))
        return;
    elegida->setText(QStringLiteral("» ") + elegida->text().trimmed());
    QAction* otra = entradas[entrada == 1 ? 1 : 0];
    otra->setText(otra->text().replace(QStringLiteral("» "), QStringLiteral("  ")));
    (menu == menuBuscar ? m().mFind : m().mOrder) = entrada;
}

// The key under which the column choice is saved: the program's base name followed by its other
// arguments, with any "@Password=" value cut up to the next semicolon. For example,
// "C:/app/prog.exe a @Password=x;b" gives "proga @Password=;b".
QString GrillaPaginada::FormularioGuardado(QStringList args)
{
    const QString programa = args.isEmpty() ? QString() : QFileInfo(args.takeFirst()).completeBaseName();
    QString linea = args.join(QLatin1Char(' '));
    static const QRegularExpression clave(QStringLiteral("(@Password\\s*=)[^;]*"), QRegularExpression::CaseInsensitiveOption);
    linea.replace(clave, QStringLiteral("\\1"));
    return programa + linea;
}

void GrillaPaginada::LeerCampos()
{
    try {
        // Reads the saved list for this program line and user; the first value found, if any,
        // becomes the chosen columns, and the search fields are refilled to match.
        const QStringList v = ModGlobal::ValoresConfigForm(
            m().db(), {FormularioGuardado(QCoreApplication::arguments()), m().db().gUsuario, QStringLiteral("@CvDbGrid"), QStringLiteral("@CVDBGRID"),
                       QStringLiteral("CamposSel"), QStringLiteral("@CvDbGrid")});
        if (!v.isEmpty()) {
            m().ElegirCampos(MotorGrilla::NombresDeLista(v.first()));
            CargarCampos();
        }
    } catch (const std::exception&) {
        // an unreadable saved list leaves the columns as they are
    }
}

void GrillaPaginada::GrabaCampos()
{
    DB_Dll& db = m().db();
    const QString nombre = QStringLiteral("@CVDBGRID");
    try {
        // Replaces the saved row for this program line and user with the current list, encoded by
        // MotorGrilla::CodificarLista.
        ModGlobal::ReemplazarConfigForm(db, FormularioGuardado(QCoreApplication::arguments()), db.gUsuario, nombre,
                                        {{QStringLiteral("@CvDbGrid"), nombre, QStringLiteral("CamposSel"),
                                          QStringLiteral("@CvDbGrid"), MotorGrilla::CodificarLista(m().mCamposSel)}});
    } catch (const std::exception& e) {
        // The list simply is not saved; the row kept stays as it was.
        const RuntimeError error = RuntimeError::from(e);
        // A failed save is written to the global error log with its description and is not shown
        // to the operator.
        RegistroErrores::AgregarLinea(ModGlobal::CarpetaRegistroGlobal() + RegistroErrores::kNombreRegistro,
                                      RegistroErrores::LineaRegistro(QDateTime::currentDateTime(), QStringLiteral("GrabaCampos"),
                                                                     error.Description(), 0));
    }
}

// Opens the column chooser and applies the choice. For fields ID, Nombre and Fecha, with key ID,
// the dialog receives "[Nombre]|[Fecha]|ID|" and the ticked list "[Nombre], [Fecha], ID". A
// cancelled dialog changes nothing.
void GrillaPaginada::cmdColumnas_Click()
{
    FrmCampos dialogo(this);
    // Every column, the key last: the chooser keeps the last one out of view.
    const QString clave = m().mPrimaryKey.trimmed().isEmpty() ? QStringLiteral("ID") : m().mPrimaryKey.trimmed();
    QString lista;
    for (const CampoGrilla& c : m().Campos())
        if (c.nombre.compare(clave, Qt::CaseInsensitive) != 0)
            lista += QLatin1Char('[') + c.nombre + QStringLiteral("]|");
    dialogo.gCampos = lista + clave + QLatin1Char('|');
    dialogo.gOrdinalSel = m().mOrdinalSel;
    // The columns shown come ticked: the chosen list, or the statement's own.
    QStringList mostradas = MotorGrilla::NombresDeLista(m().mCamposOrden);
    if (mostradas.isEmpty())
        for (const CampoGrilla& c : m().Campos())
            mostradas << c.nombre;
    QString sel;
    for (const QString& n : mostradas)
        if (n.compare(clave, Qt::CaseInsensitive) != 0)
            sel += QLatin1Char('[') + n + QStringLiteral("], ");
    dialogo.gCamposSel = sel.isEmpty() ? QString() : sel + clave;
    dialogo.Mostrar();
    if (dialogo.Cancelar)
        return;
    QStringList elegidas = MotorGrilla::NombresDeLista(dialogo.gCamposSel);
    if (elegidas.isEmpty()) // nothing ticked: every column of the table
        for (const CampoGrilla& c : m().CamposTabla())
            elegidas << c.nombre;
    m().ElegirCampos(elegidas);
    m().mOrdinalSel = dialogo.gOrdinalSel;
    CargarCampos();
    // The list is saved only when the Columnas button is shown.
    if (!cmdColumnas->isHidden())
        GrabaCampos();
    // The sort followed a column by its place in the grid, which the new columns
    // change: the statement's own order comes back, and the status bar says so.
    if (m().mOrdenSent == 1 || m().mOrdenSent == 2)
        m_avisoOrden = QStringLiteral(" (el orden elegido se quitó al cambiar las columnas)");
    m().mOrdenSent = 0;
    CargarGrid();
}

void GrillaPaginada::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // The status bar is pinned to the bottom edge at its current height, then Disponer lays out
    // the rest.
    const int altoS = StatusBar1->height(); // its own height: a resize only moves it
    StatusBar1->setGeometry(0, height() - altoS, width(), altoS);
    Disponer();
}

// Places the grid, the filter bar and the command bar. The sums are done in twips (pixels × 15)
// and divided back when the geometry is set. For example, a 400-pixel height with a 17-pixel
// status bar gives H 6000 and S 255.
void GrillaPaginada::DisponerBarras(const Disposicion& d)
{
    // Twips as the designer placed the bars; a bar taller than its designed room
    // pushes the grid down and the grid gives up that height, so no bar covers
    // another or the status bar.
    constexpr int t = GrillaFlex::kTwipsPorPixel;
    const int H = height() * t, W = width() * t, S = StatusBar1->height() * t;
    const int altoFiltros = FrmFiltros->sizeHint().height() * t;
    const int altoComandos = std::max(d.altoComandos, FrmComandos->sizeHint().height() * t);
    // Alignment values 0 to 4 count as set. A filter alignment of 2 puts the filter bar below the
    // grid. A command alignment of 1 puts the command bar above the grid, but only when
    // d.comandosArriba agrees.
    const bool alinearComandos = m_alignCommandBar >= 0 && m_alignCommandBar <= 4;
    const bool alinearFiltros = m_alignFilterBar >= 0 && m_alignFilterBar <= 4;
    const bool filtrosAbajo = m_alignFilterBar == 2;
    const bool comandosArriba = m_alignCommandBar == 1 && d.comandosArriba;
    QRect grilla = MSFlexGrid1->geometry();
    // A grid without a size yet starts at d.top with no width or height.
    if (grilla.isEmpty())
        grilla = QRect(0, d.top / t, 0, 0);
    int gTop = grilla.top() * t, gAlto = grilla.height() * t, gAncho = grilla.width() * t;
    // From the top: the filter bar (unless it goes below), the command bar when it
    // goes above, then the grid.
    int arriba = filtrosAbajo ? 0 : altoFiltros;
    const int comandosArribaTop = arriba;
    if (comandosArriba)
        arriba += altoComandos;
    if (alinearComandos || alinearFiltros) {
        gAlto = H - d.reserva - S;
        // The grid is 100 twips narrower than the control.
        gAncho = W - 100;
        if (m_alignCommandBar == 1)
            gTop = std::max(comandosArriba ? 0 : altoComandos, arriba);
        else
            gTop = std::max(filtrosAbajo ? 0 : d.top, arriba);
        // Room below the grid: the command bar (unless above it) and the filter
        // bar when it goes below.
        const int abajo = (comandosArriba ? 0 : d.separacion + altoComandos) + (filtrosAbajo ? altoFiltros : 0);
        // The grid's height is cut so that the bars below it and the status bar still fit inside
        // the control.
        gAlto = std::min(gAlto, H - S - gTop - abajo);
    }
    const int comandosTop = comandosArriba ? comandosArribaTop : gTop + gAlto + d.separacion;
    const int filtrosTop = filtrosAbajo ? gTop + gAlto + (comandosArriba ? 0 : d.separacion + altoComandos) : 0;
    // Sizes are clamped at zero, so a control too small for its bars gives an empty grid rather
    // than a negative size.
    MSFlexGrid1->setGeometry(0, gTop / t, std::max(0, gAncho / t), std::max(0, gAlto / t));
    FrmFiltros->setGeometry(0, filtrosTop / t, std::max(0, gAncho / t), altoFiltros / t);
    FrmComandos->setGeometry(0, comandosTop / t, std::max(0, gAncho / t), altoComandos / t);
}

bool GrillaPaginada::eventFilter(QObject* o, QEvent* e)
{
    const QEvent::Type t = e->type();
    // Grid keys are translated to the classic key codes and reported as key-down, then used for
    // paging. A key that pages, or that changes the page, is consumed, so the grid does not also
    // move its current cell.
    if (o == MSFlexGrid1 && t == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        int codigo = teclas::desdeQt(k->key());
        int shift = kit::ShiftDe(k);
        bool consumida = false;
        if (codigo != 0) {
            emit MSFlexGridKeyDown(codigo, shift);
            GrillaFlex& g = *MSFlexGrid1;
            const int antes = m().mPaginaActual;
            switch (codigo) {
            case teclas::vbKeyPageDown:
                atender([this] { cmdSiguiente_Click(); });
                consumida = true;
                break;
            case teclas::vbKeyPageUp:
                atender([this] { cmdAnterior_Click(); });
                consumida = true;
                break;
            // Down on the last row pages forward only on its second press: the first press sets
            // the counter to 1, the second loads the next page and resets it. An Up press resets
            // this count.
            case teclas::vbKeyDown:
                m_contadorArriba = 0;
                if (g.Row() + 1 == g.Rows()) {
                    if (m_contadorAbajo == 1) {
                        atender([this] { cmdSiguiente_Click(); });
                        m_contadorAbajo = 0;
                    } else {
                        ++m_contadorAbajo;
                    }
                }
                break;
            // Up on the first data row pages back the same way, on the second press; a Down press
            // resets this count.
            case teclas::vbKeyUp:
                m_contadorAbajo = 0;
                if (g.Row() == 1) {
                    if (m_contadorArriba == 1) {
                        atender([this] { cmdAnterior_Click(); });
                        m_contadorArriba = 0;
                    } else {
                        ++m_contadorArriba;
                    }
                }
                break;
            case teclas::vbKeyRight:
            case teclas::vbKeyLeft:
                TeclaLateral(codigo);
                break;
            default:
                break;
            }
            consumida = consumida || m().mPaginaActual != antes || codigo == 0;
        }
        // A key that yields a character is also reported as a key-press, whether or not it was
        // consumed.
        int caracter = kit::CaracterDe(k);
        if (caracter != 0)
            emit MSFlexGridKeyPress(caracter);
        return consumida;
    }
    if (o == MSFlexGrid1 && t == QEvent::KeyRelease) {
        auto* k = static_cast<QKeyEvent*>(e);
        int codigo = teclas::desdeQt(k->key()), shift = kit::ShiftDe(k);
        if (codigo != 0)
            emit MSFlexGridKeyUp(codigo, shift);
        return false;
    }
    if (o == MSFlexGrid1 && t == QEvent::FocusIn)
        emit MsFlexGridGotFocus();
    if (o == MSFlexGrid1 && t == QEvent::FocusOut)
        emit MsFlexGridLostFocus();
    // Mouse presses on the cells are reported with 2 for the right button, 4 for the middle one
    // and 1 for any other, and with the position in twips.
    if (o == MSFlexGrid1->viewport() && t == QEvent::MouseButtonPress) {
        auto* me = static_cast<QMouseEvent*>(e);
        int boton = me->button() == Qt::RightButton ? 2 : me->button() == Qt::MiddleButton ? 4 : 1, shift = 0;
        float x = float(me->position().x() * GrillaFlex::kTwipsPorPixel), y = float(me->position().y() * GrillaFlex::kTwipsPorPixel);
        emit MSFlexGridMouseDown(boton, shift, x, y);
    }
    if (o == txtEdit1) {
        if (t == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            // kit::EntregarTecla passes the editor's key to the key-down and key-press handlers by
            // reference; its result decides whether the editor still receives the key.
            return kit::EntregarTecla(
                k, txtEdit1, [this](int& codigo, int& shift) { emit txtEditKeyDown(codigo, shift); },
                [this](int& caracter) { emit txtEditKeyPress(caracter); });
        }
        if (t == QEvent::MouseButtonPress)
            emit txtEditClick();
        if (t == QEvent::MouseButtonDblClick)
            emit txtEditDblClick();
        // AlEnfocarEdicion is told of the focus change before the signal goes out.
        if (t == QEvent::FocusIn) {
            AlEnfocarEdicion(true);
            emit txtEditGotFocus();
        }
        if (t == QEvent::FocusOut) {
            AlEnfocarEdicion(false);
            emit txtEditLostFocus();
        }
        if (t == QEvent::MouseMove) {
            auto* me = static_cast<QMouseEvent*>(e);
            int boton = 0, shift = 0;
            float x = float(me->position().x()), y = float(me->position().y());
            emit txtEditMouseDown(boton, shift, x, y);
        }
    }
    // Return in the search box runs the search as a request, then moves the focus to the grid; the
    // key is consumed either way.
    if (o == txtBuscar && t == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Return) {
        atender([this] { Buscar(); }, "CargarPaginas");
        MSFlexGrid1->setFocus();
        return true;
    }
    if ((o == CboRegistros || o == CboRegistros->lineEdit()) && t == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Enter in the page-size box checks the typed size and reloads; the key does not reach the
        // box.
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            atender([this] { CboRegistros_Enter(); }, "CargarPaginas");
            return true;
        }
        const QString texto = k->text();
        // A key whose text is anything other than a single digit is swallowed; keys with no text
        // pass through.
        if (!texto.isEmpty() && !(texto.size() == 1 && texto[0].isDigit()))
            return true; // digits only
    }
    return QWidget::eventFilter(o, e);
}
