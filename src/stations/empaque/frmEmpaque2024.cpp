// The packing screen's controls: names, captions and places. The order's piece
// frame moves and narrows by mode at load (frmEmpaque2024Inicio.cpp).
#include "frmEmpaque2024.h"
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
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QTreeWidget>

namespace {

// The entry fields: data field, lookup tag, longest text.
struct Campo {
    // The name stored in the field's data-field property.
    const char* datos;
    // Stored as the field's Tag property, as given.
    const char* tag;
    // Maximum length; zero leaves the editor's default.
    int largo;
};
// Each position is a txtfields index: 0 is the piece, 2 the kilos and 6 the order. Code below
// addresses fields 1, 2 and 5 by number, so the order of this table matters.
constexpr Campo kCampos[] = {
    {"PIEZA", "PIEZA", 25},   {"secuencia", "", 0},    {"kilos", "", 0},
    {"Categoria", "V_MA_ARTICULOS", 100}, {"FECHA", "FECHA", 10},  {"KilosAnimal", "", 0},
    {"IdPreparacion", "V_MV_TROPA_EMPAQUE_CAB", 0}, {"IdTropa", " ", 100}, {"Piezas", " ", 100},
};

} // namespace

frmEmpaque2024::frmEmpaque2024(QWidget* parent) : QMainWindow(parent), FormularioKit(static_cast<QWidget&>(*this))
{
    setObjectName(QStringLiteral("frmEmpaque2024"));
    setWindowTitle(QStringLiteral("EMPAQUE"));
    // Controls are built first, so the event connections and the colouring loop find every field.
    // Each of the nine fields is coloured with false.
    construirControles();
    conectarEventos();
    for (int i = 0; i < int(txtfields.size()); ++i)
        colorear(i, false);
    // The design size; the first show fits it to the screen's room, frame and
    // title bar included (setVisible).
    resize(kAnchoDiseno, kAltoDiseno + 30);
}

void frmEmpaque2024::setVisible(bool visible)
{
    // Centring runs on each show, before the base class makes the window visible.
    if (visible)
        ModGlobal::CentrarAlAbrir(*this);
    QMainWindow::setVisible(visible);
}

frmEmpaque2024::~frmEmpaque2024() = default;

void frmEmpaque2024::construirControles()
{
    // The controls sit on a surface of the design size inside a scrolling area
    // that moves only when the operator asks; a larger window gives its extra
    // room to the grids (acomodar).
    QWidget* v = (new SuperficieDesplazable(*this, QSize(kAnchoDiseno, kAltoDiseno)))->superficie();
    m_superficie = v;
    // Nine empty slots, one per kCampos entry. Every index from 0 to 8 is filled by entrada below.
    txtfields.assign(std::size(kCampos), nullptr);
    // Creates an entry field, tags it with its index, data field and Tag, limits its length, and
    // stores it in its slot.
    auto entrada = [&](int i, QWidget* en, QRect lugar) {
        QLineEdit* t = kit::Caja(en, "txtfields", lugar);
        t->setProperty(arreglo::kIndice, i);
        t->setProperty(arreglo::kCampoDatos, QString::fromLatin1(kCampos[i].datos));
        t->setProperty("Tag", QString::fromLatin1(kCampos[i].tag));
        if (kCampos[i].largo)
            t->setMaxLength(kCampos[i].largo);
        txtfields[std::size_t(i)] = t;
    };

    lblTitulo = kit::Etiqueta(v, "lblTitulo", QStringLiteral("EMPAQUE"), {6, 2, 330, 30});
    lblTitulo->setFont(kit::Fuente(lblTitulo, 15, true));
    kit::Etiqueta(v, "Label1", QStringLiteral("Preparacion"), {6, 38, 80, 20});
    entrada(6, v, {88, 34, 80, 26});
    kit::Etiqueta(v, "Label3", QStringLiteral("Tropa"), {176, 38, 40, 20});
    entrada(7, v, {218, 34, 80, 26});
    kit::Etiqueta(v, "Label4", QStringLiteral("Fecha"), {6, 66, 80, 20});
    entrada(4, v, {88, 62, 100, 26});
    int x = 0; // two rows of three
    // Three buttons per row: x % 3 picks the column and x / 3 the row. Consultar (x = 4) lands at
    // left 114, top 124.
    for (auto [boton, nombre, texto] : {std::tuple{&CmdNueva, "CmdNueva", "Nueva "}, {&CmdIniciar, "CmdIniciar", "Cargar"},
                                        {&CmdInicializa, "CmdInicializa", "Cancelar"},
                                        {&CmdFinalizar, "CmdFinalizar", "Finalizar"}, {&CmdConsulta, "CmdConsulta", "Consultar"},
                                        {&CmdCancelar, "CmdCancelar", "Salir"}}) {
        *boton = kit::Boton(v, nombre, QString::fromLatin1(texto), {6 + (x % 3) * 108, 94 + (x / 3) * 30, 104, 28});
        ++x;
    }
    // Placed beside the date field and hidden when built.
    LblFinalizada = kit::Etiqueta(v, "LblFinalizada", QStringLiteral("FINALIZADO"), {196, 58, 140, 34});
    LblFinalizada->setAlignment(Qt::AlignCenter);
    LblFinalizada->setStyleSheet(QStringLiteral("color: yellow; background-color: #a00000; font-weight: bold;"));
    LblFinalizada->hide();

    auto marco = [&](const char* nombre, const QString& titulo, QRect lugar) {
        auto* g = new QGroupBox(titulo, v);
        g->setObjectName(QString::fromLatin1(nombre));
        g->setGeometry(lugar);
        return g;
    };
    // Pieces of the order and the cut.
    FrmTropas = marco("FrmTropas", QString(), {336, 2, 745, 170});
    cmbCortes = kit::Lista(FrmTropas, "cmbCortes");
    // Editable, so the operator can type a cut that isn't in the list.
    cmbCortes->setEditable(true);
    cmbCortes->setGeometry(8, 10, 681, 24);
    ListVTropas = new QTreeWidget(FrmTropas);
    ListVTropas->setGeometry(8, 38, 697, 126);
    ListVTropas->setObjectName(QStringLiteral("ListVTropas"));

    // Detail of the piece.
    FrmFaena = marco("FrmFaena", QString(), {6, 176, 520, 150});
    kit::Etiqueta(FrmFaena, "Label5", QStringLiteral("Pieza"), {8, 12, 60, 20});
    entrada(0, FrmFaena, {70, 10, 150, 26});
    CmdCargar = kit::Boton(FrmFaena, "CmdCargar", QStringLiteral("Cargar  >"), {224, 8, 84, 30});
    kit::Etiqueta(FrmFaena, "Label7", QStringLiteral("Kg pieza"), {8, 44, 60, 20});
    entrada(5, FrmFaena, {70, 40, 90, 26});
    // The piece's kilos start at "0".
    txtfields[5]->setText(QStringLiteral("0"));
    txtfields[5]->setAlignment(Qt::AlignRight);
    CmdOtro = kit::Boton(FrmFaena, "CmdOtro", QStringLiteral("Agregr/Modif"), {164, 38, 110, 30});
    CmdBorrar = kit::Boton(FrmFaena, "CmdBorrar", QStringLiteral("Borrar"), {278, 38, 70, 30});
    CmdColector = kit::Boton(FrmFaena, "CmdColector", QStringLiteral("Colector"), {352, 38, 76, 30});
    TxtTotal = kit::Caja(FrmFaena, "TxtTotal", {432, 40, 50, 26});
    TxtTotal->setText(QStringLiteral("0"));
    QLabel** detalle[] = {&lbltropa, &lblplanilla, &lblSecuencia, &lblLado, &lblKg, &LblEspecie, &lblCategoriaTropa,
                          &lblDetalle, &LblFhFaena, &lblIdSTock};
    const char* nombres[] = {"lbltropa", "lblplanilla", "lblSecuencia", "lblLado", "lblKg", "LblEspecie",
                             "lblCategoriaTropa", "lblDetalle", "LblFhFaena", "lblIdSTock"};
    // The two arrays pair by position, ten entries each, laid out five per row. The eighth,
    // lblDetalle, sits at left 208, top 100.
    for (int i = 0; i < 10; ++i)
        *detalle[i] = kit::Dato(FrmFaena, nombres[i], {8 + (i % 5) * 100, 76 + (i / 5) * 24, 96, 20});
    lblCategoriaTropa->setText(QStringLiteral("."));
    lblplanilla->setText(QStringLiteral("0"));
    // Two labels share the name lblKGTot and differ only by their index property, 0 or 1.
    for (int i = 0; i < 2; ++i) {
        QLabel* l = kit::Dato(FrmFaena, "lblKGTot", {308 + 100 * i, 124, 96, 20});
        l->setProperty(arreglo::kIndice, i);
        lblKGTot.push_back(l);
    }
    kit::Etiqueta(FrmFaena, "Label9", QStringLiteral("Total  Cabezas"), {8, 124, 90, 20});
    LblCantidad = kit::Dato(FrmFaena, "LblCantidad", {100, 124, 40, 20});
    LblCantidad->setText(QStringLiteral("1"));

    // Weighing of one box.
    FrmBalanza = marco("FrmBalanza", QStringLiteral("Balanza"), {530, 176, 551, 150});
    // The weighing frame starts disabled.
    FrmBalanza->setEnabled(false);
    Label6 = kit::Etiqueta(FrmBalanza, "Label6", QStringLiteral("Producto"), {8, 24, 60, 20});
    entrada(3, FrmBalanza, {70, 20, 90, 26});
    lblCategoria = kit::Dato(FrmBalanza, "lblCategoria", {164, 23, 250, 20});
    kit::Etiqueta(FrmBalanza, "Label10", QStringLiteral("Piezas"), {420, 24, 44, 20});
    entrada(8, FrmBalanza, {466, 20, 60, 26});
    // Field 1 (secuencia) is hidden but stays in txtfields.
    entrada(1, FrmBalanza, {466, 50, 60, 26});
    txtfields[1]->hide();
    Label2 = kit::Etiqueta(FrmBalanza, "Label2", QStringLiteral("KILOS"), {8, 74, 60, 30});
    entrada(2, FrmBalanza, {70, 60, 180, 56});
    txtfields[2]->setText(QStringLiteral("0"));
    txtfields[2]->setAlignment(Qt::AlignRight);
    txtfields[2]->setFont(kit::Fuente(txtfields[2], 18, true));
    CmdAgregar = kit::Boton(FrmBalanza, "CmdAgregar", QStringLiteral("Confirma Pesada"), {352, 84, 190, 56});
    // These two labels sit on the surface, outside any frame.
    lblMinimo = kit::Etiqueta(v, "lblMinimo", QStringLiteral("KG Minimo Permitido :"), {6, 155, 160, 20});
    lblMaximo = kit::Etiqueta(v, "lblMaximo", QStringLiteral("KG Maximo Permitido :"), {170, 155, 160, 20});

    // ControlesBalanza creates the scale's controls. Only the weigh button moves into the weighing
    // frame; the rest are placed along the bottom of the surface.
    ControlesBalanza escala = ControlesBalanza::crear(v);
    std::tie(CMdPesar, ChkBalanza, Chkautomatica, TxtSegundos, CmdConfig) =
        std::tuple(escala.CMdPesar, escala.ChkBalanza, escala.Chkautomatica, escala.TxtSegundos, escala.CmdConfig);
    CMdPesar->setParent(FrmBalanza);
    CMdPesar->setGeometry(256, 84, 90, 56);
    CMdPesar->setVisible(true);
    ChkBalanza->setGeometry(6, 580, 110, 22);
    Chkautomatica->setGeometry(118, 580, 140, 22);
    TxtSegundos->setGeometry(260, 578, 36, 24);
    CmdConfig->setGeometry(300, 576, 110, 28);
    for (QLabel* imagen : {escala.ImgOn, escala.iMGoFF}) {
        imagen->setFixedSize(159, 42);
        imagen->move(414, 568);
    }
    // Beside the port's picture, inside the 1024 pixels of a small screen.
    escala.lblDesc->setGeometry(580, 574, 424, 38);
    // The kilos field is set on the controls before they go to Balanza, so the balance gets
    // txtfields[2] as its kilos control.
    escala.kilos = txtfields[2];
    // The form owns the balance. Timer1 and MSComm1 point into it and stay valid only while
    // m_balanza lives.
    m_balanza = std::make_unique<Balanza>(this, escala, Balanza::Configuracion::DelPrograma());
    Timer1 = &m_balanza->Timer1;
    MSComm1 = &m_balanza->MSComm1;

    // Articles and boxes.
    lblArticulos = kit::Etiqueta(v, "lblArticulos", QString(), {6, 330, 520, 20});
    auto control = [](auto* c, const char* nombre, QRect lugar) {
        c->setObjectName(QString::fromLatin1(nombre));
        c->setGeometry(lugar);
        return c;
    };
    LstProductos = control(new QListWidget(v), "LstProductos", {6, 352, 330, 186});
    MSFlexGrid5 = control(new GrillaFlex(v), "MSFlexGrid5", {340, 352, 741, 186});
    // The cell editor lies over the grid's cells, hidden until a cell is edited.
    txtEdit = control(new QLineEdit(MSFlexGrid5->viewport()), "txtEdit", {});
    txtEdit->hide();
    // EditorCelda works on the grid and the cell editor, both owned by the form.
    m_editorCelda = std::make_unique<EditorCelda>(*MSFlexGrid5, *txtEdit);
    struct Boton { QPushButton** destino; const char* nombre; const char* texto; int ancho; };
    const Boton fila[] = {
        {&CmdBorrarCuarteo, "CmdBorrarCuarteo", "Borrar", 64},
        {&cmdReimprimirUno, "cmdReimprimirUno", "Reimprimir/Modificar", 156},
        {&cmdConfirmar, "cmdConfirmar", "Confirmar Modificacion", 170},
        {&CmdPrimario, "CmdPrimario", "Imprimir etiquetas", 256},
        {&cmdImprimirRomaneoInterno, "cmdImprimirRomaneoInterno", "Planilla", 76},
    };
    x = 340;
    // Buttons run left to right from 340 with 4-pixel gaps: 340, 408, 568, 742 and 1002. Planilla
    // ends at 1078, inside the grid's right edge at 1081.
    for (const Boton& b : fila) {
        *b.destino = kit::Boton(v, b.nombre, QString::fromLatin1(b.texto), {x, 542, b.ancho, 30});
        x += b.ancho + 4;
    }
    // Disabled and hidden when built.
    cmdConfirmar->setEnabled(false);
    cmdConfirmar->hide();
    ChkImprimir = kit::Casilla(v, "ChkImprimir", QStringLiteral("Imprimir etiqueta"), {6, 542, 128, 22});
    ChkImprimir->setChecked(true);
    chkPantalla = kit::Casilla(v, "chkPantalla", QStringLiteral("Por Pantalla"), {138, 542, 100, 22});
    CHKCONGELADO = kit::Casilla(v, "CHKCONGELADO", QStringLiteral("CONGELADO"), {6, 558, 100, 22});
    CHKALVACIO = kit::Casilla(v, "CHKALVACIO", QStringLiteral("ENVASADO AL VACIO"), {110, 558, 150, 22});
    // The copies caption and field are built but hidden.
    kit::Etiqueta(v, "Label8", QStringLiteral("Copias"), {264, 560, 40, 20})->hide();
    TxtCopias = kit::Caja(v, "TxtCopias", {300, 556, 36, 24});
    TxtCopias->setToolTip(QStringLiteral("Copias para etiqueta primario"));
    TxtCopias->hide();

    sbStatusBar = ModGlobal::BarraEstadoEstacion(this);
}

Balanza& frmEmpaque2024::balanza()
{
    // construirControles always creates the balance, so the dereference holds once the form is
    // constructed.
    return *m_balanza;
}
