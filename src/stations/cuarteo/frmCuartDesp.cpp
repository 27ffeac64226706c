// The station screen's controls: their names, captions, places and tab order.
// Places are fixed, as the operators know them; only the product list follows
// the window's width (see resizeEvent).
#include "frmCuartDesp.h"
#include "controls/EditorCelda.h"
#include "controls/GrillaFlex.h"
#include "platform/suite/ArregloControles.h"
#include "platform/suite/widgets/FabricaControles.h"
#include "platform/suite/widgets/SuperficieDesplazable.h"
#include "startup/Configuracion.h"
#include "startup/widgets/CentrarAlAbrir.h"
#include "startup/widgets/PreparacionPantalla.h"
#include "stations/devices/Balanza.h"
#include "stations/devices/frmProps.h" // Balanza.h converts its dialog pointer inline
#include <QCheckBox>
#include <QScrollArea>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QTreeWidget>


frmCuartDesp::frmCuartDesp(QWidget* parent)
    : QMainWindow(parent)
    , FormularioKit(static_cast<QWidget&>(*this))
{
    setObjectName(QStringLiteral("frmCuartDesp"));
    setWindowTitle(QStringLiteral("Entrada Cuarteo / Desposte"));
    // The controls must exist before the tab order and the signal connections refer to them.
    construirControles();
    fijarOrdenTabulacion();
    conectarEventos();
    // Each entry field starts with its colour for not having the focus.
    for (int i = 0; i < int(txtfields.size()); ++i)
        colorearCampo(i, false);
    // The design size; the first show fits it to the screen's room, frame and
    // title bar included (setVisible).
    resize(kAnchoDiseno, kAltoDiseno + 30);
}

void frmCuartDesp::setVisible(bool visible)
{
    // The window is centred every time it is shown, before Qt makes it visible.
    if (visible)
        ModGlobal::CentrarAlAbrir(*this);
    QMainWindow::setVisible(visible);
}

frmCuartDesp::~frmCuartDesp()
{
    // Qt takes the controls down only after this screen's own members are gone,
    // and a control going away still sends events (focus out, the current cell)
    // and signals. What hands them to this screen's handlers goes first, so no
    // handler runs on a screen that is half destroyed.
    const QList<QObject*> hijos = findChildren<QObject*>();
    // findChildren searches the whole tree, so every descendant loses both this screen's event
    // filter and its signal connections to this screen.
    for (QObject* o : hijos) {
        o->removeEventFilter(this);
        o->disconnect(this);
    }
    // Direct children named kFiltroPantalla are deleted here, before the rest of the teardown.
    qDeleteAll(findChildren<QObject*>(kFiltroPantalla, Qt::FindDirectChildrenOnly));
}

Balanza& frmCuartDesp::balanza()
{
    // Valid once construirControles has created the scale; it lives as long as the screen does.
    return *m_balanza;
}

void frmCuartDesp::construirControles()
{
    // The controls sit on a surface of the design size inside a scrolling area
    // that moves only when the operator asks; a larger window gives its extra
    // room to the grid.
    QWidget* w = (new SuperficieDesplazable(*this, QSize(kAnchoDiseno, kAltoDiseno)))->superficie();
    // The surface, not the window, is the parent of the top-level controls placed below.
    m_superficie = w;

    // Entry fields: index, data field, lookup tag and maximum length.
    struct DefCampo { const char* campo; const char* tag; int largo; };
    // Entry i of this table describes txtfields[i]. A length of 0 leaves the field's standard
    // maximum length.
    const DefCampo defs[] = {
        {"PIEZA", "PIEZA", 25}, {"secuencia", "", 0}, {"kilos", "", 0}, {"Categoria", "V_MA_ARTICULOS", 100},
        {"FECHA", "FECHA", 10}, {"KilosAnimal", "", 0}, {"IdPreparacion", "", 0}, {"IdTropa", "", 100},
    };
    // Eight empty slots; each one is filled by nuevoCampo, called with its index, wherever that
    // field sits on the screen.
    txtfields.assign(8, nullptr);
    auto nuevoCampo = [&](int i, QWidget* padre, int x, int y, int ancho, int alto = 26) {
        QLineEdit* t = kit::Caja(padre, "txtfields", {x, y, ancho, alto});
        // The index and data field are kept as properties read by the control-array helpers
        // (arreglo), and the lookup tag is kept as "Tag".
        t->setProperty(arreglo::kIndice, i);
        t->setProperty(arreglo::kCampoDatos, QString::fromLatin1(defs[i].campo));
        t->setProperty("Tag", QString::fromLatin1(defs[i].tag));
        if (defs[i].largo > 0)
            t->setMaxLength(defs[i].largo);
        txtfields[i] = t;
    };

    // Title and the run.
    lblTitulo = kit::Etiqueta(w, "lblTitulo", QStringLiteral("CARGA DE CUARTEO/DESPOSTE"), {0, 4, 760, 34});
    lblTitulo->setFont(kit::Fuente(lblTitulo, 16, true));
    lblTitulo->setIndent(8);
    LblTituloDespacho = kit::Etiqueta(w, "LblTituloDespacho", QStringLiteral("Orden de Produccion"), {8, 48, 150, 20});
    // Field 6 holds the run, field 7 the lot and field 4 the date; their indices follow defs, not
    // their places on screen.
    nuevoCampo(6, w, 160, 44, 90);
    Label16 = kit::Etiqueta(w, "Label16", QStringLiteral("Tropa"), {262, 48, 45, 20});
    nuevoCampo(7, w, 310, 44, 90);
    Label14 = kit::Etiqueta(w, "Label14", QStringLiteral("Fecha de Elaboracion"), {412, 48, 150, 20});
    nuevoCampo(4, w, 565, 44, 100);

    CmdNueva = kit::Boton(w, "CmdNueva", QStringLiteral("Nueva "), {8, 78, 100, 30});
    CmdIniciar = kit::Boton(w, "CmdIniciar", QStringLiteral("Cargar"), {112, 78, 100, 30});
    CmdInicializa = kit::Boton(w, "CmdInicializa", QStringLiteral("Cancelar"), {216, 78, 100, 30});
    CmdFinalizar = kit::Boton(w, "CmdFinalizar", QStringLiteral("Finalizar"), {320, 78, 100, 30});
    CmdCancelar = kit::Boton(w, "CmdCancelar", QStringLiteral("Salir"), {424, 78, 100, 30});
    // A red banner for a finished run.
    LblFinalizada = kit::Etiqueta(w, "LblFinalizada", QStringLiteral("FINALIZADO"), {540, 72, 215, 44});
    LblFinalizada->setFont(kit::Fuente(LblFinalizada, 12, true));
    LblFinalizada->setStyleSheet(QStringLiteral("color: white; background-color: #c00000;"));
    LblFinalizada->setAlignment(Qt::AlignCenter);

    // Input pieces of the lot.
    FrmFaena = new QGroupBox(w);
    FrmFaena->setObjectName(QStringLiteral("FrmFaena"));
    FrmFaena->setGeometry(8, 118, 752, 282);
    QWidget* f = FrmFaena;
    ListVTropas = new QTreeWidget(f);
    ListVTropas->setObjectName(QStringLiteral("ListVTropas"));
    ListVTropas->setGeometry(8, 16, 480, 160);
    CmdBorrar = kit::Boton(f, "CmdBorrar", QStringLiteral("Borrar"), {8, 182, 90, 30});
    CmdColector = kit::Boton(f, "CmdColector", QStringLiteral("Colector"), {104, 182, 90, 30});
    kit::Etiqueta(f, "Label5", QStringLiteral("Total  Cabezas"), {212, 187, 100, 20});
    LblCantidad = kit::Dato(f, "LblCantidad", {314, 187, 50, 20});

    kit::Etiqueta(f, "Label4", QStringLiteral("Identificacion de Pieza "), {500, 14, 180, 20});
    nuevoCampo(0, f, 500, 34, 150);
    CmdCargar = kit::Boton(f, "CmdCargar", QStringLiteral("Cargar  >"), {654, 32, 90, 30});
    // The three labels all share the name Label13, and their index is their order of creation: 0
    // "Kilos pieza", 1 "Kg Actual", 2 "Diferencia". They are then placed out of that order.
    for (const char* texto : {"Kilos pieza", "Kg Actual", "Diferencia"}) {
        auto* l = new QLabel(QString::fromLatin1(texto), f);
        l->setObjectName(QStringLiteral("Label13"));
        l->setProperty(arreglo::kIndice, int(Label13.size()));
        Label13.push_back(l);
    }
    Label13[1]->setGeometry(500, 66, 100, 20);
    nuevoCampo(5, f, 500, 86, 100);
    CmdOtro = kit::Boton(f, "CmdOtro", QStringLiteral("Agregr/Modif"), {606, 84, 138, 30});
    Label13[0]->setGeometry(500, 122, 90, 20);
    Label13[2]->setGeometry(500, 146, 90, 20);
    // Two value labels sit beside Label13[0] and Label13[2], at y 122 and y 146.
    for (int i = 0; i < 2; ++i) {
        QLabel* l = kit::Dato(f, "lblKGTot", {594, 122 + 24 * i, 80, 20});
        l->setProperty(arreglo::kIndice, i);
        lblKGTot.push_back(l);
    }

    // Detail of the piece being brought in.
    struct DefDetalle { const char* titulo; const char* tituloNombre; QLabel** destino; const char* nombre; int x; int ancho; };
    // Each entry places its title at y 214 and its value label below it at y 234, at the same x
    // and width.
    const DefDetalle detalle[] = {
        {"Tropa", "Label7", &lbltropa, "lbltropa", 8, 80},
        {"planilla", "Label3", &lblplanilla, "lblplanilla", 94, 80},
        {"Garron/Sec", "Label9", &lblSecuencia, "lblSecuencia", 180, 80},
        {"Lado", "Label11", &lblLado, "lblLado", 266, 44},
        {"Kilos", "Label8", &lblKg, "lblKg", 316, 70},
        {"Especie", "Label12", &LblEspecie, "LblEspecie", 392, 60},
        {"Articulo:", "Label10", &lblCategoriaTropa, "lblCategoriaTropa", 458, 70},
    };
    for (const DefDetalle& d : detalle) {
        kit::Etiqueta(f, d.tituloNombre, QString::fromLatin1(d.titulo), {d.x, 214, d.ancho, 20});
        *d.destino = kit::Dato(f, d.nombre, {d.x, 234, d.ancho, 20});
    }
    lblDetalle = kit::Dato(f, "lblDetalle", {534, 234, 210, 20});
    // A hidden label of zero size; it is kept only by its name.
    kit::Etiqueta(f, "Label15", QString(), {8, 258, 0, 0})->hide();
    LblFhFaena = kit::Dato(f, "LblFhFaena", {94, 256, 166, 20});
    lblIdSTock = kit::Dato(f, "lblIdSTock", {266, 256, 120, 20});
    // The stock id label starts at "0".
    lblIdSTock->setText(QStringLiteral("0"));

    // Weighing of one output piece.
    FrmBalanza = new QGroupBox(QStringLiteral("Balanza"), w);
    FrmBalanza->setObjectName(QStringLiteral("FrmBalanza"));
    FrmBalanza->setGeometry(8, 404, 560, 150);
    QWidget* b = FrmBalanza;
    Label6 = kit::Etiqueta(b, "Label6", QStringLiteral("Producto"), {8, 28, 70, 20});
    nuevoCampo(3, b, 80, 24, 110);
    lblCategoria = kit::Dato(b, "lblCategoria", {196, 27, 250, 20});
    nuevoCampo(1, b, 452, 24, 60);
    Label2 = kit::Etiqueta(b, "Label2", QStringLiteral("KILOS"), {8, 74, 70, 30});
    Label2->setFont(kit::Fuente(Label2, 14, true));
    nuevoCampo(2, b, 80, 62, 170, 54);
    txtfields[2]->setFont(kit::Fuente(txtfields[2], 24, true));
    CmdAgregar = kit::Boton(b, "CmdAgregar", QStringLiteral("Confirma Pesada"), {356, 62, 190, 54});
    // Both weight fields start at "0".
    for (QLineEdit* t : {txtfields[2], txtfields[5]})
        t->setText(QStringLiteral("0"));

    lblMinimo = kit::Etiqueta(w, "lblMinimo", QStringLiteral("KG Minimo Permitido :"), {576, 412, 184, 20});
    lblMaximo = kit::Etiqueta(w, "lblMaximo", QStringLiteral("KG Maximo Permitido :"), {576, 434, 184, 20});

    // Scale: its controls come with their design values; the scale drives them.
    ControlesBalanza escala = ControlesBalanza::crear(w);
    CMdPesar = escala.CMdPesar;
    CMdPesar->setParent(b);
    CMdPesar->setGeometry(258, 62, 90, 54);
    CMdPesar->setAutoDefault(false);
    CMdPesar->setVisible(true);
    ChkBalanza = escala.ChkBalanza;
    ChkBalanza->setGeometry(776, 408, 120, 22);
    Chkautomatica = escala.Chkautomatica;
    Chkautomatica->setGeometry(776, 432, 150, 22);
    TxtSegundos = escala.TxtSegundos;
    TxtSegundos->setGeometry(930, 430, 40, 24);
    CmdConfig = escala.CmdConfig;
    CmdConfig->setGeometry(776, 460, 120, 30);
    CmdConfig->setAutoDefault(false);
    ImgOn = escala.ImgOn;
    iMGoFF = escala.iMGoFF;
    // Both indicator images sit at the same place and size.
    for (QLabel* img : {ImgOn, iMGoFF}) {
        img->setFixedSize(159, 42);
        img->move(904, 460);
    }
    lblDesc = escala.lblDesc;
    // Inside the 1024 pixels of a small screen, under the scale's buttons.
    lblDesc->setGeometry(776, 496, 230, 62);
    // The large weight field is the one the scale fills; it must be set before Balanza is built
    // from escala.
    escala.kilos = txtfields[2];
    m_balanza = std::make_unique<Balanza>(this, escala, Balanza::Configuracion::DelPrograma());
    // Timer1 and MSComm1 point into the Balanza object, so they are valid only while m_balanza
    // lives.
    Timer1 = &m_balanza->Timer1;
    MSComm1 = &m_balanza->MSComm1;

    // Products.
    lblArticulos = kit::Etiqueta(w, "lblArticulos", QString(), {760, 4, 497, 26});
    lblArticulos->setFont(kit::Fuente(lblArticulos, 11, true));
    LstProductos = new QListWidget(w);
    LstProductos->setObjectName(QStringLiteral("LstProductos"));
    LstProductos->setGeometry(760, 34, 497, 366);

    // Recorded output pieces.
    MSFlexGrid5 = new GrillaFlex(w);
    MSFlexGrid5->setObjectName(QStringLiteral("MSFlexGrid5"));
    MSFlexGrid5->setGeometry(8, 562, 1248, 250);
    // The in-cell editor is a child of the grid's viewport, so it can be placed over a cell using
    // the viewport's coordinates; it stays hidden until used.
    txtEdit = new QLineEdit(MSFlexGrid5->viewport());
    txtEdit->setObjectName(QStringLiteral("txtEdit"));
    txtEdit->hide();

    CmdBorrarCuarteo = kit::Boton(w, "CmdBorrarCuarteo", QStringLiteral("Borrar"), {8, 818, 90, 30});
    cmdReimprimirUno = kit::Boton(w, "cmdReimprimirUno", QStringLiteral("Reimprimir/Modificar"), {104, 818, 160, 30});
    cmdreimprimirsolo = kit::Boton(w, "cmdreimprimirsolo", QStringLiteral("Reimprimir"), {270, 818, 100, 30});
    cmdConfirmar = kit::Boton(w, "cmdConfirmar", QStringLiteral("Confirmar Modificacion"), {376, 818, 170, 30});
    CmdConsulta = kit::Boton(w, "CmdConsulta", QStringLiteral("Consultar"), {552, 818, 100, 30});
    cmdImprimirRomaneoInterno = kit::Boton(w, "cmdImprimirRomaneoInterno", QStringLiteral("Planilla"), {658, 818, 100, 30});
    ChkImprimir = kit::Casilla(w, "ChkImprimir", QStringLiteral("Imprimir etiqueta"), {776, 822, 140, 22});
    // Label printing is on by default.
    ChkImprimir->setChecked(true);
    chkPantalla = kit::Casilla(w, "chkPantalla", QStringLiteral("Por Pantalla"), {924, 822, 120, 22});
    Label1 = kit::Etiqueta(w, "Label1", QStringLiteral("Ruta de la etiqueta"), {8, 860, 140, 20});
    txtRuta = kit::Caja(w, "txtRuta", {150, 856, 560, 26});
    cmdBuscarRuta = kit::Boton(w, "cmdBuscarRuta", QStringLiteral(".."), {716, 855, 40, 28});

    sbStatusBar = ModGlobal::BarraEstadoEstacion(this);
}

void frmCuartDesp::fijarOrdenTabulacion()
{
    // The operator's path: the piece key first (the window opens there, ready for
    // the scanner), its entry weight, the product and the weighed piece, then the
    // grid and its buttons, the run, the options and the scale.
    const std::vector<QWidget*> orden = {
        txtfields[0], CmdCargar, txtfields[5], CmdOtro, ListVTropas, CmdBorrar, CmdColector,
        txtfields[3], txtfields[1], txtfields[2], CMdPesar, CmdAgregar, LstProductos,
        MSFlexGrid5, CmdBorrarCuarteo, cmdReimprimirUno, cmdreimprimirsolo, cmdConfirmar, CmdConsulta,
        cmdImprimirRomaneoInterno, txtfields[6], CmdIniciar, CmdNueva, CmdInicializa, CmdFinalizar, txtfields[7],
        txtfields[4], ChkImprimir, chkPantalla, txtRuta, cmdBuscarRuta, ChkBalanza, Chkautomatica, TxtSegundos,
        CmdConfig, CmdCancelar,
    };
    // Each widget is placed right after the previous one: 36 widgets give 35 links, starting at
    // the piece-key field.
    for (std::size_t i = 1; i < orden.size(); ++i)
        setTabOrder(orden[i - 1], orden[i]);
    // The title label and the finished banner never take the focus.
    for (QWidget* solo : std::initializer_list<QWidget*>{lblTitulo, LblFinalizada})
        solo->setFocusPolicy(Qt::NoFocus);
}
