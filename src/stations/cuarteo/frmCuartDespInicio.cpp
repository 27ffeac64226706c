// The station screen's start-up, reset, enabling of the working controls, keys,
// resizing and closing.
#include "frmCuartDesp.h"
#include "controls/ColorVB.h"
#include "controls/GrillaFlex.h"
#include "data/DB_Dll.h"
#include "data/GlobalesSesion.h"
#include "data/UsuarioSesion.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Numbers.h"
#include "platform/suite/UtilidadesComunes.h"
#include "platform/suite/widgets/AyudanteCampos.h"
#include "platform/suite/widgets/Espera.h"
#include "platform/suite/widgets/TeclasClasicas.h"
#include "platform/ui/Dialogs.h"
#include "startup/ConfiguracionGlobal.h"
#include "startup/Configuracion.h"
#include "startup/IniciarAplicacion.h"
#include "stations/devices/Balanza.h"
#include "stations/devices/frmProps.h" // Balanza.h converts its dialog pointer inline
#include "startup/widgets/PreparacionPantalla.h"
#include "data/CarpetaPrograma.h"
#include "data/ModGlobal_Datos.h"
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

namespace {

void pintarFondo(QWidget* w, const QColor& color)
{
    QPalette p = w->palette();
    p.setColor(w->backgroundRole(), color);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

} // namespace

void frmCuartDesp::Form_Load(const QString& parametros)
{
    // A failing step is passed over: the operator sees the messages of the called
    // code, and a step that failed leaves what it would have set as it was.
    runSteps(ErrorMode::Skip, {}, {
        [&] {
            ColorFilaNormal = kBlanco;
            prevRow = -1;
        },
        [&] { ModGlobal::IniciarAplicacion(false, parametros); },
        [&] { gUtilidades().PrepararFormulario(this, Variant(0)); },
        [&] { ModGlobal::CargarBarraEstado(sbStatusBar, QString()); },
        [&] { ModGlobal::AplicarSkin(this); },
        [&] {
            Edita = !gParametroAdicional.isEmpty()
                    && gParametroAdicional.compare(QStringLiteral("Edita"), Qt::CaseInsensitive) == 0;
        },
        [&] { Inicializa(); },
        [&] {
            if (Edita) {
                cmdConfirmar->setVisible(true);
                MSFlexGrid5->setEnabled(true);
                FrmBalanza->setEnabled(false);
                FrmFaena->setEnabled(false);
                ListVTropas->setEnabled(false);
                LstProductos->setEnabled(false);
            } else {
                LstProductos->setEnabled(true);
                cmdConfirmar->setVisible(false);
                MSFlexGrid5->setEnabled(true);
            }
        },
        [&] { iniciarBalanza(); },
        [&] {
            txtRuta->setText(ModGlobal::Cfg(QStringLiteral("RutaReporteMenundencias")).trimmed());
            if (txtRuta->text().isEmpty())
                txtRuta->setText(gUtilidades().CarpetaConBarra(CarpetaPrograma()) + QStringLiteral("RP_TROPA_MENUDENCIAS.rpt"));
        },
        [&] { chkPantalla->setChecked(false); },
        [&] { campo(QStringLiteral("IdPreparacion"))->setText(QString::number(UltimoIngresoAbierto())); },
        [&] {
            campo(QStringLiteral("FECHA"))->setText(Format(Variant(ModGlobal::FechaServidor()), QStringLiteral("dd/mm/yyyy")));
            campo(QStringLiteral("FECHA"))->setEnabled(false);
        },
        [&] { enfocar(txtfields[0]); },
        [&] { m_vigencia.Cargada(gDB()); },
        [&] { CargarTropasPreparadas(); },
        [&] { cargaTropa(); },
        // The banner and the working controls follow the run on show, also when
        // it has no input pieces to bring back (the next free number among them).
        [&] {
            if (!Edita)
                MensajeFinalizado();
        },
        [&] { EnviarUsuarioSesion(gDB(), gUsuarioActual); },
    });
}

PreparacionEstacion frmCuartDesp::preparacion() const
{
    return PreparacionEstacion(gDB(), gUsuarioActual, DescripcionEstacion::Cuarteo());
}

MarcasStock frmCuartDesp::marcas() const
{
    return MarcasStock(gDB(), gUsuarioActual, DescripcionEstacion::Cuarteo());
}

CorreccionEstacion frmCuartDesp::correcciones() const
{
    return CorreccionEstacion(gDB(), gUsuarioActual, DescripcionEstacion::Cuarteo());
}

void frmCuartDesp::Inicializa()
{
    FrmFaena->setEnabled(true);
    ListVTropas->setEnabled(true);
    FrmBalanza->setEnabled(false);
    cmdConfirmar->setEnabled(false);
    pintarColor(kCaraBoton);
    // The limits are read on every reset, so a changed setting takes effect
    // without restarting the station.
    const RegistroPesada::Limites limites = RegistroPesada::Limites::Leer([](const QString& c) { return ModGlobal::Cfg(c); });
    PesoMinimo = limites.minimo;
    PesoMaximo = limites.maximo;
    lblMinimo->setText(limites.TextoMinimo());
    lblMaximo->setText(limites.TextoMaximo());
    LstProductos->clear();
    inicializaGrid();
    lblCategoria->clear();
    campo(QStringLiteral("Categoria"))->clear();
    campo(QStringLiteral("secuencia"))->clear();
    lblTitulo->setText(Edita ? QStringLiteral("EDICION DE CUARTEO/DESPOSTE") : QStringLiteral("CARGA DE CUARTEO/DESPOSTE"));
    lblTitulo->repaint();
    InicializaDetalle();
    prevRow = 0;
    ColorFilaNormal = 0;
}

void frmCuartDesp::InicializaDetalle()
{
    for (QLabel* l : {lbltropa, lblplanilla, lblLado, lblSecuencia, lblKg})
        l->clear();
    txtfields[5]->clear();
    for (QLabel* l : {lblCategoriaTropa, LblEspecie, lblDetalle, LblFhFaena, lblIdSTock})
        l->clear();
}

void frmCuartDesp::pintarColor(quint32 color)
{
    const QColor c = colorVB(color);
    for (QWidget* w : std::initializer_list<QWidget*>{FrmBalanza, Label6, Label2})
        pintarFondo(w, c);
}

void frmCuartDesp::DetalleOnOff(bool OnOff)
{
    for (QWidget* w : std::initializer_list<QWidget*>{CmdCargar, CmdBorrar, CmdOtro, CmdBorrarCuarteo, cmdReimprimirUno,
                                                     CmdFinalizar, CmdColector, FrmFaena, FrmBalanza})
        w->setEnabled(OnOff);
}

QLineEdit* frmCuartDesp::campo(const QString& nombre) const
{
    return campoPorDatos(txtfields, nombre);
}

void frmCuartDesp::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    acomodar();
}

void frmCuartDesp::acomodar()
{
    constexpr int kMargen = 100 / GrillaFlex::kTwipsPorPixel; // 100 twips
    const int anchoSuperficie = m_superficie->width();
    const int ancho = anchoSuperficie - (lblTitulo->width() + kMargen);
    if (ancho > 0) { // a very narrow window keeps the previous widths
        lblArticulos->resize(ancho, lblArticulos->height());
        LstProductos->resize(lblArticulos->width(), LstProductos->height());
    }
    // The grid takes the room beyond the design size; what lies below it moves down.
    const int extraAncho = std::max(0, anchoSuperficie - kAnchoDiseno);
    const int extraAlto = std::max(0, m_superficie->height() - kAltoDiseno);
    constexpr int kArribaGrilla = 562;
    constexpr int kAltoGrilla = 250;
    MSFlexGrid5->setGeometry(8, kArribaGrilla, 1248 + extraAncho, kAltoGrilla + extraAlto);
    const int debajo = kArribaGrilla + kAltoGrilla;
    for (QWidget* c : m_superficie->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (c == MSFlexGrid5)
            continue;
        int y = c->property("ArribaDiseno").isValid() ? c->property("ArribaDiseno").toInt() : c->y();
        if (!c->property("ArribaDiseno").isValid()) {
            if (y < debajo)
                continue;
            c->setProperty("ArribaDiseno", y);
        }
        c->move(c->x(), y + extraAlto);
    }
}

void frmCuartDesp::CmdCancelar_Click()
{
    close();
}

void frmCuartDesp::iniciarBalanza()
{
    m_balanza->IniciarBalanza();
}

void frmCuartDesp::Form_Unload()
{
    m_balanza->GrabaBalanza();
}

void frmCuartDesp::closeEvent(QCloseEvent* event)
{
    Form_Unload();
    event->accept();
}

QWidget* frmCuartDesp::campoActivo() const
{
    return CampoActivo;
}

bool frmCuartDesp::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_superficie && event->type() == QEvent::Resize)
        acomodar();
    if (teclaConsulta(event))
        return true;
    if (despacharCampo(watched, event, txtfields,
                       {[this](int i) { txtfields_GotFocus(i); }, [this](int i) { txtfields_LostFocus(i); },
                        [this](int i, int codigo, int shift) { txtfields_KeyDown(i, codigo, shift); },
                        [this](int i, int& caracter) { txtfields_KeyPress(i, caracter); }, {}, {}}))
        return true;
    return QMainWindow::eventFilter(watched, event);
}

void frmCuartDesp::conectarEventos()
{
    conectarAtendidos({
        {CmdNueva, [this] { CmdNueva_Click(); }},
        {CmdIniciar, [this] { CmdIniciar_Click(); }},
        {CmdInicializa, [this] { CmdInicializa_Click(); }},
        {CmdFinalizar, [this] { CmdFinalizar_Click(); }},
        {CmdCargar, [this] { CmdCargar_Click(); }},
        {CmdOtro, [this] { CmdOtro_Click(); }},
        {CmdBorrar, [this] { CmdBorrar_Click(); }},
        {CmdColector, [this] { CmdColector_Click(); }},
        {CmdAgregar, [this] { CmdAgregar_Click(); }},
        {CmdConsulta, [this] { ConsultarCampo(); }},
    });
    // Leaving is always possible: in the middle of a load or a confirmation it
    // cuts what can be cut short and the window closes once the work is done.
    connect(CmdCancelar, &QPushButton::clicked, this, &frmCuartDesp::CmdCancelar_Click);
    kit::Espera::CierraSuVentana(CmdCancelar);
    connect(ListVTropas, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { atender([this, item] { ListVTropas_ItemClick(item); }); });
    connect(LstProductos, &QListWidget::itemClicked, this, [this] { atender([this] { LstProductos_Click(); }); });
    conectarImpresion();
    conectarGrilla();
    // A weight the operator types or the scale reads is one to record.
    connect(txtfields[2], &QLineEdit::textChanged, this, [this] { m_pesoCopiado = false; });
    connect(m_balanza.get(), &Balanza::PesoLeido, this, [this] { m_pesoCopiado = false; });

    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

void frmCuartDesp::txtfields_GotFocus(int Index)
{
    QLineEdit* t = txtfields[std::size_t(Index)];
    CampoActivo = t;
    t->setSelection(0, int(t->text().trimmed().size()));
    colorearCampo(Index, true);
}

void frmCuartDesp::txtfields_LostFocus(int Index)
{
    if (Index == 5)
        Diferencia();
    colorearCampo(Index, false);
}

void frmCuartDesp::colorearCampo(int Index, bool conFoco)
{
    // The field's own style sheet, so the window skin does not cover the colours.
    // The weight is read from across the cutting room: green on black.
    const QColor fondo = Index == 2 ? colorVB(kNegro) : colorVB(conFoco ? quint32(gColorFondo) : kBlanco);
    QString estilo = QStringLiteral("QLineEdit { background-color: %1;").arg(fondo.name());
    if (Index == 2)
        estilo += QStringLiteral(" color: %1;").arg(colorVB(kVerde).name());
    txtfields[std::size_t(Index)]->setStyleSheet(estilo + QStringLiteral(" }"));
}

void frmCuartDesp::txtfields_KeyPress(int Index, int& KeyAscii)
{
    // The weight takes every character as typed, as on the packing station: a
    // key dropped on the way would turn "1e3" into 13; the weight's validation
    // refuses a text that is no number when it is confirmed.
    if (Index != 2)
        gAyudanteCampos().FiltrarTecla(txtfields[std::size_t(Index)], KeyAscii);
}

void frmCuartDesp::txtfields_KeyDown(int Index, int KeyCode, int Shift)
{
    // KILOS records a labelled piece: Enter alone confirms it, as on every
    // station. The other fields named here move the focus themselves, or the
    // routine they start does.
    confirmarCampo(KeyCode, Index == 2, Index != 0 && Index != 2 && Index != 5 && Index != 6, [&] {
        CampoValida(txtfields[std::size_t(Index)]);
        return !CampoInvalido;
    });
}
