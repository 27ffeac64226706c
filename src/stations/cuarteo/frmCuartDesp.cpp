// The station screen's controls: their names, captions, places and tab order.
// Places are fixed, as the operators know them; only the product list follows
// the window's width (see resizeEvent).
#include "frmCuartDesp.h"
#include "controls/EditorCelda.h"
#include "controls/GrillaFlex.h"
#include "platform/suite/ArregloControles.h"
#include "startup/Configuracion.h"
#include "startup/widgets/PreparacionPantalla.h"
#include "stations/devices/Balanza.h"
#include "stations/devices/frmProps.h" // Balanza.h converts its dialog pointer inline
#include <QCheckBox>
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

namespace {

QLabel* etiqueta(QWidget* padre, const char* nombre, const QString& texto, int x, int y, int w, int h = 20)
{
    auto* l = new QLabel(texto, padre);
    l->setObjectName(QString::fromLatin1(nombre));
    l->setGeometry(x, y, w, h);
    return l;
}

// A label that shows a value: sunken, so an empty value still shows its place.
QLabel* dato(QWidget* padre, const char* nombre, int x, int y, int w, int h = 20)
{
    QLabel* l = etiqueta(padre, nombre, QString(), x, y, w, h);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    return l;
}

QPushButton* boton(QWidget* padre, const char* nombre, const QString& texto, int x, int y, int w, int h = 30)
{
    auto* b = new QPushButton(texto, padre);
    b->setObjectName(QString::fromLatin1(nombre));
    b->setGeometry(x, y, w, h);
    b->setAutoDefault(false);
    return b;
}

QCheckBox* casilla(QWidget* padre, const char* nombre, const QString& texto, int x, int y, int w)
{
    auto* c = new QCheckBox(texto, padre);
    c->setObjectName(QString::fromLatin1(nombre));
    c->setGeometry(x, y, w, 22);
    return c;
}

QFont fuente(const QWidget* w, int puntos, bool negrita)
{
    QFont f = w->font();
    f.setPointSize(puntos);
    f.setBold(negrita);
    return f;
}

} // namespace

frmCuartDesp::frmCuartDesp(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmCuartDesp"));
    setWindowTitle(QStringLiteral("Entrada Cuarteo / Desposte"));
    construirControles();
    fijarOrdenTabulacion();
    conectarEventos();
    for (int i = 0; i < int(txtfields.size()); ++i)
        colorearCampo(i, false);
    resize(1264, 900);
}

frmCuartDesp::~frmCuartDesp() = default;

Balanza& frmCuartDesp::balanza()
{
    return *m_balanza;
}

void frmCuartDesp::construirControles()
{
    auto* w = new QWidget(this);
    w->setObjectName(QStringLiteral("Pantalla"));
    setCentralWidget(w);

    // Entry fields: index, data field, lookup tag and maximum length.
    struct DefCampo { const char* campo; const char* tag; int largo; };
    const DefCampo defs[] = {
        {"PIEZA", "PIEZA", 25}, {"secuencia", "", 0}, {"kilos", "", 0}, {"Categoria", "V_MA_ARTICULOS", 100},
        {"FECHA", "FECHA", 10}, {"KilosAnimal", "", 0}, {"IdPreparacion", "", 0}, {"IdTropa", "", 100},
    };
    txtfields.assign(8, nullptr);
    auto nuevoCampo = [&](int i, QWidget* padre, int x, int y, int ancho, int alto = 26) {
        auto* t = new QLineEdit(padre);
        t->setObjectName(QStringLiteral("txtfields"));
        t->setProperty(arreglo::kIndice, i);
        t->setProperty(arreglo::kCampoDatos, QString::fromLatin1(defs[i].campo));
        t->setProperty("Tag", QString::fromLatin1(defs[i].tag));
        if (defs[i].largo > 0)
            t->setMaxLength(defs[i].largo);
        t->setGeometry(x, y, ancho, alto);
        txtfields[i] = t;
    };

    // Title and the run.
    lblTitulo = etiqueta(w, "lblTitulo", QStringLiteral("CARGA DE CUARTEO/DESPOSTE"), 0, 4, 760, 34);
    lblTitulo->setFont(fuente(lblTitulo, 16, true));
    lblTitulo->setIndent(8);
    LblTituloDespacho = etiqueta(w, "LblTituloDespacho", QStringLiteral("Orden de Produccion"), 8, 48, 150);
    nuevoCampo(6, w, 160, 44, 90);
    Label16 = etiqueta(w, "Label16", QStringLiteral("Tropa"), 262, 48, 45);
    nuevoCampo(7, w, 310, 44, 90);
    Label14 = etiqueta(w, "Label14", QStringLiteral("Fecha de Elaboracion"), 412, 48, 150);
    nuevoCampo(4, w, 565, 44, 100);

    CmdNueva = boton(w, "CmdNueva", QStringLiteral("Nueva "), 8, 78, 100);
    CmdIniciar = boton(w, "CmdIniciar", QStringLiteral("Cargar"), 112, 78, 100);
    CmdInicializa = boton(w, "CmdInicializa", QStringLiteral("Cancelar"), 216, 78, 100);
    CmdFinalizar = boton(w, "CmdFinalizar", QStringLiteral("Finalizar"), 320, 78, 100);
    CmdCancelar = boton(w, "CmdCancelar", QStringLiteral("Salir"), 424, 78, 100);
    LblFinalizada = etiqueta(w, "LblFinalizada", QStringLiteral("FINALIZADO"), 540, 72, 215, 44);
    LblFinalizada->setFont(fuente(LblFinalizada, 12, true));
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
    CmdBorrar = boton(f, "CmdBorrar", QStringLiteral("Borrar"), 8, 182, 90);
    CmdColector = boton(f, "CmdColector", QStringLiteral("Colector"), 104, 182, 90);
    etiqueta(f, "Label5", QStringLiteral("Total  Cabezas"), 212, 187, 100);
    LblCantidad = dato(f, "LblCantidad", 314, 187, 50);

    etiqueta(f, "Label4", QStringLiteral("Identificacion de Pieza "), 500, 14, 180);
    nuevoCampo(0, f, 500, 34, 150);
    CmdCargar = boton(f, "CmdCargar", QStringLiteral("Cargar  >"), 654, 32, 90);
    for (const char* texto : {"Kilos pieza", "Kg Actual", "Diferencia"}) {
        auto* l = new QLabel(QString::fromLatin1(texto), f);
        l->setObjectName(QStringLiteral("Label13"));
        l->setProperty(arreglo::kIndice, int(Label13.size()));
        Label13.push_back(l);
    }
    Label13[1]->setGeometry(500, 66, 100, 20);
    nuevoCampo(5, f, 500, 86, 100);
    CmdOtro = boton(f, "CmdOtro", QStringLiteral("Agregr/Modif"), 606, 84, 138);
    Label13[0]->setGeometry(500, 122, 90, 20);
    Label13[2]->setGeometry(500, 146, 90, 20);
    for (int i = 0; i < 2; ++i) {
        QLabel* l = dato(f, "lblKGTot", 594, 122 + 24 * i, 80);
        l->setProperty(arreglo::kIndice, i);
        lblKGTot.push_back(l);
    }

    // Detail of the piece being brought in.
    struct DefDetalle { const char* titulo; const char* tituloNombre; QLabel** destino; const char* nombre; int x; int ancho; };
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
        etiqueta(f, d.tituloNombre, QString::fromLatin1(d.titulo), d.x, 214, d.ancho);
        *d.destino = dato(f, d.nombre, d.x, 234, d.ancho);
    }
    lblDetalle = dato(f, "lblDetalle", 534, 234, 210);
    etiqueta(f, "Label15", QString(), 8, 258, 0, 0)->hide();
    LblFhFaena = dato(f, "LblFhFaena", 94, 256, 166);
    lblIdSTock = dato(f, "lblIdSTock", 266, 256, 120);
    lblIdSTock->setText(QStringLiteral("0"));

    // Weighing of one output piece.
    FrmBalanza = new QGroupBox(QStringLiteral("Balanza"), w);
    FrmBalanza->setObjectName(QStringLiteral("FrmBalanza"));
    FrmBalanza->setGeometry(8, 404, 560, 150);
    QWidget* b = FrmBalanza;
    Label6 = etiqueta(b, "Label6", QStringLiteral("Producto"), 8, 28, 70);
    nuevoCampo(3, b, 80, 24, 110);
    lblCategoria = dato(b, "lblCategoria", 196, 27, 250);
    nuevoCampo(1, b, 452, 24, 60);
    Label2 = etiqueta(b, "Label2", QStringLiteral("KILOS"), 8, 74, 70, 30);
    Label2->setFont(fuente(Label2, 14, true));
    nuevoCampo(2, b, 80, 62, 170, 54);
    txtfields[2]->setFont(fuente(txtfields[2], 24, true));
    CmdAgregar = boton(b, "CmdAgregar", QStringLiteral("Confirma Pesada"), 356, 62, 190, 54);
    for (QLineEdit* t : {txtfields[2], txtfields[5]})
        t->setText(QStringLiteral("0"));

    lblMinimo = etiqueta(w, "lblMinimo", QStringLiteral("KG Minimo Permitido :"), 576, 412, 184);
    lblMaximo = etiqueta(w, "lblMaximo", QStringLiteral("KG Maximo Permitido :"), 576, 434, 184);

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
    for (QLabel* img : {ImgOn, iMGoFF}) {
        img->setFixedSize(159, 42);
        img->move(904, 460);
    }
    lblDesc = escala.lblDesc;
    lblDesc->setGeometry(776, 508, 480, 20);
    escala.kilos = txtfields[2];
    m_balanza = std::make_unique<Balanza>(
        this, escala,
        Balanza::Configuracion{[](const QString& clave) { return ModGlobal::Cfg(clave); },
                               [](const QString& clave, const QString& valor) { ModGlobal::GrabaDfg(clave, Variant(valor)); }});
    Timer1 = &m_balanza->Timer1;
    MSComm1 = &m_balanza->MSComm1;

    // Products.
    lblArticulos = etiqueta(w, "lblArticulos", QString(), 760, 4, 497, 26);
    lblArticulos->setFont(fuente(lblArticulos, 11, true));
    LstProductos = new QListWidget(w);
    LstProductos->setObjectName(QStringLiteral("LstProductos"));
    LstProductos->setGeometry(760, 34, 497, 366);

    // Recorded output pieces.
    MSFlexGrid5 = new GrillaFlex(w);
    MSFlexGrid5->setObjectName(QStringLiteral("MSFlexGrid5"));
    MSFlexGrid5->setGeometry(8, 562, 1248, 250);
    txtEdit = new QLineEdit(MSFlexGrid5->viewport());
    txtEdit->setObjectName(QStringLiteral("txtEdit"));
    txtEdit->hide();

    CmdBorrarCuarteo = boton(w, "CmdBorrarCuarteo", QStringLiteral("Borrar"), 8, 818, 90);
    cmdReimprimirUno = boton(w, "cmdReimprimirUno", QStringLiteral("Reimprimir/Modificar"), 104, 818, 160);
    cmdreimprimirsolo = boton(w, "cmdreimprimirsolo", QStringLiteral("Reimprimir"), 270, 818, 100);
    cmdConfirmar = boton(w, "cmdConfirmar", QStringLiteral("Confirmar Modificacion"), 376, 818, 170);
    CmdConsulta = boton(w, "CmdConsulta", QStringLiteral("Consultar"), 552, 818, 100);
    cmdImprimirRomaneoInterno = boton(w, "cmdImprimirRomaneoInterno", QStringLiteral("Planilla"), 658, 818, 100);
    ChkImprimir = casilla(w, "ChkImprimir", QStringLiteral("Imprimir etiqueta"), 776, 822, 140);
    ChkImprimir->setChecked(true);
    chkPantalla = casilla(w, "chkPantalla", QStringLiteral("Por Pantalla"), 924, 822, 120);
    Label1 = etiqueta(w, "Label1", QStringLiteral("Ruta de la etiqueta"), 8, 860, 140);
    txtRuta = new QLineEdit(w);
    txtRuta->setObjectName(QStringLiteral("txtRuta"));
    txtRuta->setGeometry(150, 856, 560, 26);
    cmdBuscarRuta = boton(w, "cmdBuscarRuta", QStringLiteral("..."), 716, 855, 40, 28);

    sbStatusBar = new QStatusBar(this);
    sbStatusBar->setObjectName(QStringLiteral("sbStatusBar"));
    setStatusBar(sbStatusBar);
    ModGlobal::AgregarPanelesBarraEstado(sbStatusBar, {QStringLiteral("MENSAJE"), QStringLiteral("SERVER"),
                                                       QStringLiteral("USUARIO"), QStringLiteral("BASEDEDATOS"),
                                                       QStringLiteral("CAJA"), QStringLiteral("VERSION")});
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
    for (std::size_t i = 1; i < orden.size(); ++i)
        setTabOrder(orden[i - 1], orden[i]);
    for (QWidget* solo : std::initializer_list<QWidget*>{lblTitulo, LblFinalizada})
        solo->setFocusPolicy(Qt::NoFocus);
}
