// The packing screen's start-up by mode, its resets, the enabling of the order's
// work, the entry fields' keys and focus, resizing and closing.
#include "frmEmpaque2024.h"
#include "OrdenEmpaque.h"
#include "controls/ColorVB.h"
#include "controls/EditorCelda.h"
#include "controls/GrillaFlex.h"
#include "data/DB_Dll.h"
#include "data/UsuarioSesion.h"
#include "data/GlobalesSesion.h"
#include "data/ModGlobal_Datos.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Numbers.h"
#include "platform/suite/UtilidadesComunes.h"
#include "platform/suite/widgets/AyudanteCampos.h"
#include "platform/suite/widgets/Espera.h"
#include "platform/suite/widgets/TeclasClasicas.h"
#include "startup/ConfiguracionGlobal.h"
#include "startup/Configuracion.h"
#include "startup/IniciarAplicacion.h"
#include "startup/widgets/PreparacionPantalla.h"
#include "stations/devices/Balanza.h"
#include "stations/devices/frmProps.h" // Balanza.h converts its dialog pointer inline
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

namespace {

bool es(const QString& valor, const char* texto)
{
    return valor.compare(QLatin1String(texto), Qt::CaseInsensitive) == 0;
}

} // namespace

void frmEmpaque2024::Form_Load(const QString& parametros)
{
    runSteps(ErrorMode::Skip, {}, {
        [&] { ModGlobal::IniciarAplicacion(false, parametros); },
        [&] { gUtilidades().PrepararFormulario(this, Variant(0)); },
        [&] { ModGlobal::CargarBarraEstado(sbStatusBar, QString()); },
        [&] { ModGlobal::AplicarSkin(this); },
        [&] {
            Edita = es(gParametroAdicional, "Edita");
            EmpaqueSecundario = es(gParametroAdicional, "S");
            const QString titulo = EmpaqueSecundario ? QStringLiteral("EMPAQUE SECUNDARIO") : QStringLiteral("EMPAQUE PRIMARIO");
            setWindowTitle(titulo);
            lblTitulo->setText(titulo);
            CmdPrimario->setText(EmpaqueSecundario ? QStringLiteral("Imprimir Etiqueta Secundaria(Externa)")
                                                   : QStringLiteral("Imprimir Etiqueta primaria(interna)"));
            // The piece frame narrows to the cut list's right in secondary packing.
            acomodar();
            FrmFaena->setEnabled(!EmpaqueSecundario);
            // The primary labels and their cut belong to primary packing.
            CmdPrimario->setEnabled(!EmpaqueSecundario);
            cmbCortes->setEnabled(!EmpaqueSecundario);
        },
        [&] { campo(QStringLiteral("IdPreparacion"))->setText(QString::number(UltimoIngresoAbierto())); },
        [&] {
            // The menu only for an order that has no stamps to tell its species.
            if (EmpaqueSecundario || Edita)
                return;
            if (const std::optional<bool> especie = especieDeLaOrden())
                EsOvino = *especie;
            else
                SeleccionaEspecie();
        },
        [&] { Inicializa(); },
        [&] {
            cmdConfirmar->setVisible(Edita);
            MSFlexGrid5->setEnabled(true);
            LstProductos->setEnabled(!Edita);
            if (Edita)
                for (QWidget* w : std::initializer_list<QWidget*>{FrmBalanza, FrmFaena, ListVTropas})
                    w->setEnabled(false);
        },
        [&] { m_balanza->IniciarBalanza(); },
        [&] { chkPantalla->setChecked(false); },
        [&] {
            QLineEdit* fecha = campo(QStringLiteral("FECHA"));
            fecha->setText(Format(Variant(ModGlobal::FechaServidor()), QStringLiteral("dd/mm/yyyy")));
            fecha->setEnabled(false);
        },
        [&] { m_vigencia.Cargada(gDB()); },
        [&] { CargarTropasPreparadas(); },
        [&] { cargaTropa(); },
        [&] {
            // Copies are a whole number from 1: a setting of 0 or none gives 1.
            TxtCopias->setText(QString::number(
                EnteroDeAjuste(ModGlobal::Cfg(QStringLiteral("CopiasEmpaquePrimario")), 1, 1, kMayorEntero)));
        },
        [&] {
            if (!EmpaqueSecundario)
                setTabOrder(txtfields[0], txtfields[5]);
        },
        [&] { EnviarUsuarioSesion(gDB(), gUsuarioActual); },
    });
}

void frmEmpaque2024::Inicializa()
{
    FrmFaena->setEnabled(!EmpaqueSecundario);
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
    if (Edita)
        lblTitulo->setText(QStringLiteral("EDICION DE EMPAQUE"));
    ModificandoCaja = false;
    InicializaDetalle();
}

void frmEmpaque2024::InicializaDetalle()
{
    for (QLabel* l : {lbltropa, lblplanilla, lblLado, lblSecuencia, lblKg, lblCategoriaTropa, LblEspecie, lblDetalle,
                      LblFhFaena, lblIdSTock})
        l->clear();
    campo(QStringLiteral("KilosAnimal"))->clear();
}

void frmEmpaque2024::DetalleOnOff(bool OnOff)
{
    for (QWidget* w : std::initializer_list<QWidget*>{CmdCargar, CmdBorrar, CmdOtro, CmdBorrarCuarteo, cmdReimprimirUno,
                                                     CmdFinalizar, CmdColector})
        w->setEnabled(OnOff);
    cmbCortes->setEnabled(true);
    DetalleOnOffEempaqueSec();
}

void frmEmpaque2024::DetalleOnOffEempaqueSec()
{
    FrmFaena->setEnabled(!EmpaqueSecundario);
}

void frmEmpaque2024::pintarColor(quint32 Color)
{
    for (QWidget* w : std::initializer_list<QWidget*>{FrmBalanza, Label6, Label2}) {
        QPalette p = w->palette();
        p.setColor(w->backgroundRole(), colorVB(Color));
        w->setPalette(p);
        w->setAutoFillBackground(true);
    }
}

QLineEdit* frmEmpaque2024::campo(const QString& nombre) const
{
    return campoPorDatos(txtfields, nombre);
}

void frmEmpaque2024::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    acomodar();
}

void frmEmpaque2024::acomodar()
{
    // The article list and its heading keep to the left of the box grid.
    const int ancho = std::min(m_superficie->width() - (lblTitulo->width() + 7), MSFlexGrid5->x() - 10);
    if (ancho > 0) {
        lblArticulos->resize(ancho, lblArticulos->height());
        LstProductos->resize(ancho, LstProductos->height());
    }
    // The box grid and the piece list take the room beyond the design size, the
    // article list its height; the buttons and options below them move down.
    const int extraAncho = std::max(0, m_superficie->width() - kAnchoDiseno);
    const int extraAlto = std::max(0, m_superficie->height() - kAltoDiseno);
    FrmTropas->setGeometry(EmpaqueSecundario ? QRect(728, 2, 353 + extraAncho, 170) : QRect(336, 2, 745 + extraAncho, 170));
    ListVTropas->resize(FrmTropas->width() - 16, ListVTropas->height());
    cmbCortes->resize(FrmTropas->width() - 24, cmbCortes->height());
    constexpr int kArribaGrillas = 352;
    constexpr int kAltoGrillas = 186;
    MSFlexGrid5->setGeometry(MSFlexGrid5->x(), kArribaGrillas, 741 + extraAncho, kAltoGrillas + extraAlto);
    LstProductos->setGeometry(LstProductos->x(), kArribaGrillas, LstProductos->width(), kAltoGrillas + extraAlto);
    for (QWidget* c : m_superficie->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (c == MSFlexGrid5 || c == LstProductos)
            continue;
        QVariant arriba = c->property("ArribaDiseno");
        if (!arriba.isValid()) {
            if (c->y() < kArribaGrillas + kAltoGrillas)
                continue;
            c->setProperty("ArribaDiseno", arriba = c->y());
        }
        c->move(c->x(), arriba.toInt() + extraAlto);
    }
}

void frmEmpaque2024::closeEvent(QCloseEvent* event)
{
    Form_Unload();
    event->accept();
}

void frmEmpaque2024::CmdCancelar_Click()
{
    close();
}

void frmEmpaque2024::Form_Unload()
{
    ModGlobal::GrabaDfg(QStringLiteral("CopiasEmpaquePrimario"),
                        Variant(QString::number(EnteroDeAjuste(TxtCopias->text(), 1, 1, kMayorEntero))),
                        QString(), false, QStringLiteral("DATOS"), true, false);
    m_balanza->GrabaBalanza();
}

void frmEmpaque2024::conectarEventos()
{
    // Every button runs its handler once at a time; "Salir" always answers.
    conectarAtendidos({
        {CmdConsulta, [this] { ConsultarCampo(); }},
        {CmdNueva, [this] { CmdNueva_Click(); }},
        {CmdFinalizar, [this] { CmdFinalizar_Click(); }},
        {CmdIniciar, [this] { CmdIniciar_Click(); }},
        {CmdInicializa, [this] { CmdInicializa_Click(); }},
        {CmdCargar, [this] { CmdCargar_Click(); }},
        {CmdOtro, [this] { CmdOtro_Click(); }},
        {CmdBorrar, [this] { CmdBorrar_Click(); }},
        {CmdColector, [this] { CmdColector_Click(); }},
        {CmdAgregar, [this] { CmdAgregar_Click(); }},
        {CmdBorrarCuarteo, [this] { CmdBorrarCuarteo_Click(); }},
        {cmdReimprimirUno, [this] { cmdReimprimirUno_Click(); }},
        {cmdConfirmar, [this] { cmdConfirmar_Click(); }},
        {CmdPrimario, [this] { CmdPrimario_Click(); }},
        {cmdImprimirRomaneoInterno, [this] { cmdImprimirRomaneoInterno_Click(); }},
    });
    // A weight copied from the grid lasts until the scale or the operator gives one.
    connect(txtfields[2], &QLineEdit::textChanged, this, [this] { m_pesoCopiado = false; });
    connect(m_balanza.get(), &Balanza::PesoLeido, this, [this] { m_pesoCopiado = false; });
    connect(cmbCortes, &QComboBox::editTextChanged, this, [this] { cmbCortes_Change(); });
    connect(LstProductos, &QListWidget::itemClicked, this, [this] { atender([this] { LstProductos_Click(); }); });
    connect(ListVTropas, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { atender([this, item] { ListVTropas_ItemClick(item); }); });
    // Leaving is always possible: in the middle of a load or a confirmation it
    // cuts what can be cut short and the window closes once the work is done.
    connect(CmdCancelar, &QPushButton::clicked, this, &frmEmpaque2024::CmdCancelar_Click);
    kit::Espera::CierraSuVentana(CmdCancelar);
    connect(cmbCortes, &QComboBox::activated, this, [this] { atender([this] { cmbCortes_Click(); }); });
    connect(MSFlexGrid5, &GrillaFlex::Click, this, [this] {
        if (!txtEdit->isVisible())
            MSFlexGrid5_Click();
    });
    // A double-click edits the cell under the mouse.
    connect(MSFlexGrid5, &GrillaFlex::cellDoubleClicked, this, [this](int fila, int columna) {
        MSFlexGrid5->setCeldaActual(fila + 1, columna);
        MsflexGridEdt(32);
    });
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

bool frmEmpaque2024::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_superficie && event->type() == QEvent::Resize)
        acomodar();
    if (teclaConsulta(event))
        return true;
    if (watched == CmdCargar && event->type() == QEvent::FocusIn)
        CmdCargar_GotFocus();
    if (watched == cmbCortes && event->type() == QEvent::FocusOut)
        cmbCortes_LostFocus();
    if (watched == CmdAgregar && event->type() == QEvent::KeyPress && kit::CaracterDe(static_cast<QKeyEvent*>(event)) > 0
        && static_cast<QKeyEvent*>(event)->key() != Qt::Key_Tab) {
        CmdAgregar_KeyPress(kit::CaracterDe(static_cast<QKeyEvent*>(event)));
        return true;
    }
    if ((watched == MSFlexGrid5 || watched == txtEdit) && event->type() == QEvent::KeyPress)
        return teclaEditor(watched, static_cast<QKeyEvent*>(event)) || QMainWindow::eventFilter(watched, event);
    if (despacharCampo(watched, event, txtfields,
                       {[this](int i) { txtfields_GotFocus(i); }, [this](int i) { txtfields_LostFocus(i); },
                        [this](int i, int codigo, int shift) { txtfields_KeyDown(i, codigo, shift); },
                        [this](int i, int& caracter) {
                            // Enter in the piece weight goes back to the piece key.
                            if (caracter == 13 && i == 5)
                                enfocar(txtfields[0]);
                            else if (i != 2)
                                gAyudanteCampos().FiltrarTecla(txtfields[std::size_t(i)], caracter);
                        }, {}, {}}))
        return true;
    return QMainWindow::eventFilter(watched, event);
}

void frmEmpaque2024::txtfields_GotFocus(int Index)
{
    IndiceCampoActivo = Index;
    CampoActivo = txtfields[std::size_t(Index)];
    // The text is selected from its start, as long as it is without blanks.
    CampoActivo->setSelection(0, int(CampoActivo->text().trimmed().size()));
    colorear(Index, true);
}

void frmEmpaque2024::txtfields_LostFocus(int Index)
{
    colorear(Index, false);
    if (Index == 5) // the piece's weight: its difference follows it
        Diferencia();
}

void frmEmpaque2024::colorear(int Index, bool conFoco)
{
    // The box weight reads green on black from across the room; the piece weight
    // rests on light yellow.
    QString estilo;
    if (Index == 2)
        estilo = QStringLiteral("QLineEdit { background-color: black; color: #00ff00; }");
    else if (conFoco)
        estilo = QStringLiteral("QLineEdit { background-color: %1; }").arg(colorVB(quint32(gColorFondo)).name());
    else if (Index == 5)
        estilo = QStringLiteral("QLineEdit { background-color: %1; }").arg(colorVB(0xC0FFFF).name());
    txtfields[std::size_t(Index)]->setStyleSheet(estilo);
}

void frmEmpaque2024::txtfields_KeyDown(int Index, int KeyCode, int Shift)
{
    // KILOS records a labelled box: Enter alone confirms it, as on every
    // station. The piece key and KILOS put the keyboard where it goes themselves.
    confirmarCampo(KeyCode, Index == 2, Index > 0 && Index != 2, [&] {
        CampoValida(txtfields[std::size_t(Index)]);
        return !ErrorValidacion;
    });
}
