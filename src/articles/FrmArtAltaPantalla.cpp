// The article screen as the operator sees it: layout, loading, the keys and the
// commands, the option boxes and where they are kept, the picture commands, the
// web search and the reference-price link, and the entry fields' events.
#include "FrmArtAlta.h"
#include "data/CarpetaPrograma.h"
#include "data/DB_Dll.h"
#include "data/GlobalesSesion.h"
#include "data/TratarError.h"
#include "platform/runtime/ErrorRunner.h"
#include "platform/suite/ArchivoIni.h"
#include "platform/suite/DialogoArchivos.h"
#include "platform/suite/EntornoSistema.h"
#include "platform/suite/widgets/AyudanteCampos.h"
#include "platform/suite/widgets/Espera.h"
#include "platform/suite/widgets/TeclasClasicas.h"
#include "platform/ui/Dialogs.h"
#include "startup/Configuracion.h"
#include "startup/GlobalesInicio.h"
#include "startup/LugarEnPantalla.h"
#include "startup/widgets/CentrarAlAbrir.h"
#include "startup/widgets/ConfigForm.h"
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

const QString FrmArtAlta::kSitioBusqueda = QStringLiteral("https://duckduckgo.com");

namespace {

const QString kIni = QStringLiteral("LANZADOR.INI");
QString SeccionLimpiar() { return gSeccionIni + QStringLiteral("LimpiarPantallaDeArticulos"); }

QPushButton* Boton(QWidget* padre, const char* nombre, const QString& texto)
{
    auto* b = new QPushButton(texto, padre);
    b->setObjectName(QString::fromLatin1(nombre));
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

QCheckBox* NuevaCasilla(QWidget* padre, const char* nombre, const QString& texto)
{
    auto* c = new QCheckBox(texto, padre);
    c->setObjectName(QString::fromLatin1(nombre));
    return c;
}

void Colores(QLineEdit* campo, const QColor& fondo)
{
    QPalette p = campo->palette();
    p.setColor(QPalette::Base, fondo);
    p.setColor(QPalette::Text, Qt::black);
    campo->setPalette(p);
}

} // namespace

void FrmArtAlta::CrearPantalla()
{
    CmdAlta = Boton(this, "CmdAlta", QStringLiteral("[F2] Grabar"));
    cmdConsultar = Boton(this, "cmdConsultar", QStringLiteral("[F5] Consultar"));
    CmdCancelar = Boton(this, "CmdCancelar", QStringLiteral("[ESC] Cancelar"));
    CmdMaestro = Boton(this, "CmdMaestro", QStringLiteral("[F7] Obtener de Base Maestra"));
    Command1 = Boton(this, "Command1", QStringLiteral("Command1"));
    CmdBuscar1 = Boton(this, "CmdBuscar1", QStringLiteral("Buscar"));
    CmdPegar = Boton(this, "CmdPegar", QStringLiteral("PEGAR"));
    CmdQuitar1 = Boton(this, "CmdQuitar1", QStringLiteral("Quitar"));
    CmdGoogle = Boton(this, "CmdGoogle", QStringLiteral("Google"));
    ChkControlPrecios = NuevaCasilla(this, "ChkControlPrecios", QStringLiteral("Modo control de precio. "));
    ChkControlPrecios->setToolTip(QStringLiteral("solo pide codigo de barra"));
    ChkOrdenDP = NuevaCasilla(this, "ChkOrdenDP", QStringLiteral("Descripcion y precio"));
    ChkBuscarImagen = NuevaCasilla(this, "ChkBuscarImagen", QStringLiteral("Descargar imagen "));
    Label1 = new QLabel(QStringLiteral("Articulo inexistente...! - Opcion Alta Directa por Codigo de Barra"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    auto* label2 = new QLabel(
        QStringLiteral("Puede obtener los datos desde la base de codigos de barra (F7) o completar los datos y pulsar F2 "
                       "para dar de alta el producto desde esta misma pantalla. El Rubro unidad y Marca pueden ser "
                       "cambiados."),
        this);
    label2->setObjectName(QStringLiteral("Label2"));
    label2->setWordWrap(true);
    auto* label3 = new QLabel(QStringLiteral("Pulse ESC para cerrar esta pantalla. "), this);
    label3->setObjectName(QStringLiteral("Label3"));
    auto* label5 = new QLabel(QStringLiteral("PRECIOS DE REFERENCIA"), this);
    label5->setObjectName(QStringLiteral("Label5"));
    auto* pista = new QLabel(QStringLiteral("<Haga doble click en un item para abrir la oferta>"), this);
    pista->setTextFormat(Qt::PlainText);
    LblProceso->setText(QStringLiteral("..."));
    // The web services' lines are written whole, on as many lines as they take.
    LblProceso->setWordWrap(true);
    lblMensaje->setWordWrap(true);
    PicLogo->setMinimumSize(220, 180);
    PicLogo->setFrameShape(QFrame::Box);
    PicLogo->setAlignment(Qt::AlignCenter);
    imglogo->hide();
    ListView1->setMinimumHeight(120);

    // Entry fields with their captions, in the screen's reading order.
    auto* grilla = new QGridLayout;
    int fila = 0;
    const auto agregar = [&](const char* campo, QWidget* junto = nullptr, QWidget* despues = nullptr) {
        QLineEdit* t = Campo(QString::fromLatin1(campo));
        auto* titulo = new QLabel(t->accessibleName(), this);
        titulo->setBuddy(t);
        grilla->addWidget(titulo, fila, 0);
        // The description is as wide as the code fields with their descriptions.
        grilla->addWidget(t, fila, 1, 1, QLatin1String(campo) == QLatin1String("Descripcion") ? 3 : 1);
        if (junto)
            grilla->addWidget(junto, fila, 2);
        if (despues)
            grilla->addWidget(despues, fila, 3);
        ++fila;
    };
    agregar("Codigo");
    agregar("IdArticulo");
    agregar("Descripcion");
    agregar("TasaIVA", new QLabel(QStringLiteral("%"), this), ChkFields[0]);
    agregar("Costo");
    agregar("Utl_P1", new QLabel(QStringLiteral("%"), this));
    agregar("Precio", lblPreciosIva);
    agregar("IdUnidad", Descripcion(QStringLiteral("IdUnidad")));
    agregar("IdRubro", Descripcion(QStringLiteral("IdRubro")), ChkFields[1]);
    agregar("IdTipo", Descripcion(QStringLiteral("idTipo")));
    agregar("CuentaProveedor", lblDesc[4]);
    agregar("CodigoArtProveedor");
    Label9->hide(); // the caption "Codigo de Barras" is the bar code's own
    // The article's own code is shown, never typed: a read-only box in the window's
    // colour that takes no focus, so Tab, clicks and the confirm keys pass it by.
    QLineEdit* codigoArticulo = Campo(QStringLiteral("IdArticulo"));
    codigoArticulo->setReadOnly(true);
    codigoArticulo->setFocusPolicy(Qt::NoFocus);
    QPalette soloLectura = codigoArticulo->palette();
    soloLectura.setColor(QPalette::Base, soloLectura.color(QPalette::Window));
    codigoArticulo->setPalette(soloLectura);
    for (const char* oculto : {"IdFamilia", "RutaImagen"}) {
        Campo(QString::fromLatin1(oculto))->setEnabled(QLatin1String(oculto) != QLatin1String("IdFamilia"));
        Campo(QString::fromLatin1(oculto))->hide();
    }
    TxtDesc[3]->hide();
    for (int i = 0; i < 4; ++i)
        lblDesc[i]->hide();
    lblDesc[3]->setEnabled(false);
    lblDesc[4]->setEnabled(false);
    lbRubro[0]->hide(); // "Utilidad" is written beside its field

    auto* opciones = new QVBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{ChkLimpiar, ChkControlPrecios, ChkOrdenDP, ChkBuscarImagen,
                                                      ChkBaseMaestra})
        opciones->addWidget(w);
    auto* imagen = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{CmdBuscar1, CmdPegar, CmdQuitar1, CmdGoogle, Command1})
        imagen->addWidget(w);
    auto* derecha = new QVBoxLayout;
    derecha->addWidget(LblLista);
    derecha->addWidget(PicLogo, 1);
    derecha->addLayout(imagen);
    derecha->addLayout(opciones);
    auto* arriba = new QHBoxLayout;
    arriba->addLayout(grilla, 3);
    arriba->addLayout(derecha, 2);
    auto* comandos = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{CmdAlta, cmdConsultar, CmdCancelar, CmdMaestro})
        comandos->addWidget(w);
    auto* todo = new QVBoxLayout(this);
    todo->addWidget(Label1);
    todo->addWidget(label2);
    todo->addLayout(arriba);
    todo->addLayout(comandos);
    todo->addWidget(label5);
    todo->addWidget(ListView1);
    todo->addWidget(pista);
    todo->addWidget(lblMensaje);
    todo->addWidget(label3);
    todo->addWidget(LblProceso);

    // Tab order: bar code, description, VAT, cost, margin, price, unit, rubro,
    // brand (each with its description), supplier, then the commands.
    QWidget* orden[] = {Campo(QStringLiteral("Codigo")),    Campo(QStringLiteral("Descripcion")),
                        Campo(QStringLiteral("TasaIVA")),   Campo(QStringLiteral("Costo")),
                        Campo(QStringLiteral("Utl_P1")),    Campo(QStringLiteral("Precio")),
                        Campo(QStringLiteral("IdUnidad")),  Descripcion(QStringLiteral("IdUnidad")),
                        Campo(QStringLiteral("IdRubro")),   Descripcion(QStringLiteral("IdRubro")),
                        Campo(QStringLiteral("IdTipo")),    Descripcion(QStringLiteral("idTipo")),
                        Campo(QStringLiteral("CuentaProveedor")), Campo(QStringLiteral("CodigoArtProveedor")),
                        Campo(QStringLiteral("IdFamilia")), CmdAlta, cmdConsultar, CmdCancelar, CmdMaestro};
    for (int i = 1; i < int(std::size(orden)); ++i)
        setTabOrder(orden[i - 1], orden[i]);

    m_pendiente.assign(txtfields.size(), false);
    for (QLineEdit* t : txtfields)
        t->installEventFilter(this);
    for (QLineEdit* t : TxtDesc)
        t->installEventFilter(this);
    for (QWidget* w : findChildren<QWidget*>())
        if (w->focusPolicy() != Qt::NoFocus)
            w->installEventFilter(this);
    ListView1->viewport()->installEventFilter(this);

    // During a wait (a save waiting for the lock) "Cancelar" closes the screen
    // once the wait is over, as the window manager's close does.
    kit::Espera::CierraSuVentana(CmdCancelar);
    conectarAtendidos({{CmdAlta, [this] { CmdAlta_Click(); }},
                       {CmdCancelar, [this] { CmdCancelar_Click(); }},
                       {cmdConsultar, [this] { ConsultarCampo(); }},
                       {CmdMaestro, [this] { CmdMaestro_Click(); }},
                       {Command1, [this] { ObtenerDescMaestra2025(Campo(QStringLiteral("Codigo"))->text()); }},
                       {CmdBuscar1, [this] { CmdBuscar1_Click(); }},
                       {CmdPegar, [this] { CmdPegar_Click(); }},
                       {CmdQuitar1,
                        [this] {
                            imglogo->clear();
                            PicLogo->clear();
                            Campo(QStringLiteral("RutaImagen"))->clear();
                        }},
                       {CmdGoogle, [this] { CmdGoogle_Click(); }}});
    for (QCheckBox* c : {ChkBaseMaestra, ChkBuscarImagen, ChkControlPrecios, ChkOrdenDP, ChkLimpiar})
        connect(c, &QCheckBox::clicked, this, [this, c] { GuardarOpciones(c); });
}

bool FrmArtAlta::event(QEvent* evento)
{
    const bool atendido = QWidget::event(evento);
    if (evento->type() == QEvent::WindowActivate) {
        m_asentada = true;
        LeerOpciones();
    }
    if (evento->type() == QEvent::LayoutRequest)
        AltoSegunAncho();
    return atendido;
}

void FrmArtAlta::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    AltoSegunAncho();
}

void FrmArtAlta::AltoSegunAncho()
{
    QLayout* todo = layout();
    if (!todo)
        return;
    const int alto = std::max(todo->totalMinimumSize().height(), todo->totalMinimumHeightForWidth(width()));
    if (alto != minimumHeight())
        setMinimumHeight(alto); // a shorter window grows
    if (!isVisible() || !screen())
        return;
    // Whole on its screen, frame included: narrower where it is wider (its lines
    // wrap again, and the next pass takes their height), moved where it sticks out.
    const QMargins bordes = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    // Framed but not yet active, the window reports passing places while the
    // window manager settles it (the frame's origin as it reparents the window):
    // kept whole from one of those it jumped to the top of the screen. Its first
    // activation places it whole with its frame (ModGlobal::LeerConfigForm,
    // ModGlobal::CentrarAlAbrir).
    if (!bordes.isNull() && !m_asentada)
        return;
    const QRect marco = geometry().marginsAdded(bordes);
    const QRect dentro = ModGlobal::LugarEnPantalla(marco, screen()->availableGeometry(), true);
    if (dentro == marco)
        return;
    const QRect cliente = dentro.marginsRemoved(bordes);
    setGeometry(QRect(cliente.topLeft(), QSize(std::max(cliente.width(), minimumWidth()), std::max(cliente.height(), alto))));
}

void FrmArtAlta::setVisible(bool visible)
{
    if (visible)
        ModGlobal::CentrarAlAbrir(*this);
    QWidget::setVisible(visible);
}

void FrmArtAlta::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    if (!m_cargada) {
        m_cargada = true;
        Cargar();
    }
    LeerOpciones();
}

void FrmArtAlta::LeerOpciones()
{
    kit::Espera::Despues(this, [this] {
        for (const char* c : {"ChkBuscarImagen", "ChkBaseMaestra", "ChkOrdenDP", "ChkControlPrecios"})
            runSteps(ErrorMode::Skip, {}, {[this, c] { ModGlobal::LeerConfigForm(this, QString(), QString::fromLatin1(c)); }});
    });
}

void FrmArtAlta::Cargar()
{
    if (DesdeConsulta)
        Label1->hide();
    Inicializa();
    CarpetaImagenes = ModGlobal::Cfg(QStringLiteral("RutaImagenes")).trimmed();
    ChkBaseMaestra->setChecked(!ModGlobal::Cfg(QStringLiteral("WSArticulos")).trimmed().isEmpty());
    ChkLimpiar->setChecked(
        gArchivoIni().LeerValor(kIni, SeccionLimpiar(), QStringLiteral("Valor"), Variant(0)).trimmed().toInt() != 0);
    const int c = int(ModGlobal::Cfg(QStringLiteral("TIPOEAN")).trimmed().count(QLatin1Char('C'), Qt::CaseInsensitive));
    LongitudCodigo = c == 0 ? 5 : c;
}

void FrmArtAlta::GuardarOpciones(QCheckBox* casilla)
{
    // A save lets window events run while its transaction is open on the
    // connection (the new code's search): a box ticked or the screen closed
    // meanwhile is kept once the save is over, never inside a transaction that
    // may still roll back.
    if (m_grabacion && m_grabacion->Grabando()) {
        if (!m_opcionesPendientes.contains(casilla))
            m_opcionesPendientes << casilla;
        return;
    }
    if (casilla != ChkLimpiar)
        ModGlobal::GrabarConfigForm(this, QString(), casilla ? casilla->objectName() : QString());
    if (!casilla || casilla == ChkLimpiar)
        gArchivoIni().EscribirValor(kIni, SeccionLimpiar(), QStringLiteral("Valor"),
                                    Variant(QString::number(int(ChkLimpiar->checkState()) == 2 ? 1 : 0)));
}

void FrmArtAlta::GuardarOpcionesPendientes()
{
    // Closing keeps every box at once.
    const QList<QCheckBox*> pendientes =
        m_opcionesPendientes.contains(nullptr) ? QList<QCheckBox*>{nullptr} : m_opcionesPendientes;
    m_opcionesPendientes.clear();
    for (QCheckBox* casilla : pendientes)
        GuardarOpciones(casilla);
}

void FrmArtAlta::CmdAlta_Click()
{
    Grabando = true;
    if (Campo(QStringLiteral("Descripcion"))->text().trimmed().isEmpty()) {
        ui::MsgBox(QStringLiteral("Ingrese la descripcion del articulo."), ui::vbOKOnly | ui::vbExclamation,
                   QStringLiteral("Aviso al operador..."));
        enfocar(Campo(QStringLiteral("Descripcion")));
        return;
    }
    AltaArticulos();
    if (HayError) {
        // The typed data stay for a second try; prices recompute again.
        Grabando = false;
        pAceptar = false;
        return;
    }
    pAceptar = true;
    Inicializa();
    Estado(QStringLiteral("Se ha grabado correctamente el articulo ") + CodArtNuevo, Qt::white);
    CodArtNuevo = Label9->property("Tag").toString().trimmed();
    if (!DesdeConsulta)
        hide();
}

void FrmArtAlta::CmdCancelar_Click()
{
    pAceptar = false;
    close();
}

void FrmArtAlta::CmdMaestro_Click()
{
    QString codigo;
    runSteps(ErrorMode::Skip, {},
             {[&] { codigo = txtfields[8]->text(); }, [&] { Inicializa(); }, [&] { txtfields[8]->setText(codigo); },
              [&] { CampoValida(txtfields[8]); }});
}

void FrmArtAlta::CmdBuscar1_Click()
{
    try {
        static DialogoArchivos* dialogo = nullptr;
        if (!dialogo)
            dialogo = new DialogoArchivos;
        dialogo->Filtro = QStringLiteral("Archivos de Imagenes|*.Bmp;*.Wmf;*.Jpg;*.Gif;*.ico");
        dialogo->TituloDialogo = QStringLiteral("Buscar Archivos");
        dialogo->IndiceFiltro = 1;
        dialogo->ArchivoDebeExistir = true;
        dialogo->MostrarAbrir();
        if (!dialogo->NombreArchivo.isEmpty()) {
            Campo(QStringLiteral("RutaImagen"))->setText(dialogo->NombreArchivo.trimmed());
            AsignarFoto(dialogo->NombreArchivo);
        }
    } catch (const RuntimeError&) {
    }
}

void FrmArtAlta::CmdPegar_Click()
{
    QImage imagen;
    QString archivo;
    runSteps(ErrorMode::Dialog, ModGlobal::ManejadorTratarError(QStringLiteral("CmdPegar_Click")),
             {[&] {
                  imagen = QApplication::clipboard()->image();
                  if (imagen.isNull())
                      throw RuntimeError(481, QStringLiteral("No hay una imagen en el portapapeles."));
              },
              [&] {
                  const QString carpeta = QDir(CarpetaPrograma()).filePath(CarpetaImagenes);
                  QDir().mkpath(carpeta);
                  archivo = ArchivoImagenTemporal(carpeta);
              },
              [&] {
                  if (!imagen.save(archivo, "JPG"))
                      throw RuntimeError(75, QStringLiteral("No se pudo grabar ") + archivo);
              },
              [&] { Campo(QStringLiteral("Rutaimagen"))->setText(archivo); },
              [&] {
                  const QImage guardada(archivo);
                  imglogo->setPixmap(QPixmap::fromImage(guardada));
                  Escalar_Imagen(guardada, PicLogo);
              }});
}

void FrmArtAlta::CmdGoogle_Click()
{
    QByteArray consulta = QUrl::toPercentEncoding(Campo(QStringLiteral("Descripcion"))->text().trimmed(), " ");
    consulta.replace(' ', '+');
    gEntorno().EjecutarDocumento(long(winId()), QStringLiteral("open"),
                                 kSitioBusqueda + QStringLiteral("/search?q=") + QString::fromLatin1(consulta),
                                 QString(), QString(), 0);
}

void FrmArtAlta::ListView1_DblClick()
{
    QTreeWidgetItem* fila = ListView1->currentItem();
    if (!fila || !fila->isSelected()) {
        ui::MsgBox(QStringLiteral("Debe seleccionar un item para abrir. Verifiquelo y vuelva a intentarlo"),
                   ui::vbCritical, QStringLiteral("Aviso al operador"));
        return;
    }
    const QUrl url(fila->text(5).trimmed());
    const QString esquema = url.scheme().toLower();
    if (esquema != QLatin1String("http") && esquema != QLatin1String("https"))
        return; // only web pages are opened from a reply's link
    gEntorno().EjecutarDocumento(long(winId()), QStringLiteral("open"), url.toString(), QString(), QString(), 0);
}

void FrmArtAlta::txtfields_KeyDown(int Index, int KeyCode, int)
{
    if (!gAyudanteCampos().EsTeclaConfirmar(KeyCode))
        return;
    QWidget* antes = QApplication::focusWidget();
    CampoValida(txtfields[Index]);
    m_pendiente[Index] = false;
    if (HayError)
        return;
    // A validation that sent the focus somewhere (the price or the description
    // after a bar code, a description box after a new code) has chosen the next
    // field itself: moving on from there would skip it.
    if (QApplication::focusWidget() != antes)
        return;
    if (Index == 1 && ChkOrdenDP->isChecked()) {
        enfocar(txtfields[2]);
        return;
    }
    int tecla = KeyCode; // the move clears it
    gAyudanteCampos().SiguienteCampo(tecla);
    // A unit, rubro or brand code found shows the description every article of
    // that code shares: Enter moves on to the next code, past that description's
    // box, where the next thing typed would replace it. (A code not found has sent
    // the focus into the box above, for its new description.)
    const QString& dato = DatosCampos()[std::size_t(Index)];
    const bool clasificacion = dato.compare(QLatin1String("IdUnidad"), Qt::CaseInsensitive) == 0
                               || dato.compare(QLatin1String("IdRubro"), Qt::CaseInsensitive) == 0
                               || dato.compare(QLatin1String("IdTipo"), Qt::CaseInsensitive) == 0;
    if (clasificacion && !txtfields[std::size_t(Index)]->text().trimmed().isEmpty()
        && QApplication::focusWidget() == Descripcion(dato)) {
        tecla = KeyCode;
        gAyudanteCampos().SiguienteCampo(tecla);
    }
}

bool FrmArtAlta::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == ListView1->viewport()) {
        if (evento->type() == QEvent::MouseButtonDblClick) {
            atender([this] { ListView1_DblClick(); });
            return true;
        }
        return false;
    }
    // The screen sees every key before its controls.
    if (evento->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(evento)->key()) {
        case Qt::Key_F2:
            atender([this] { CmdAlta_Click(); });
            return true;
        case Qt::Key_Escape:
            atender([this] { CmdCancelar_Click(); });
            return true; // the screen is closed: nothing further
        case Qt::Key_F7:
            atender([this] { CmdMaestro_Click(); });
            return true;
        default:
            break;
        }
        if (teclaConsulta(evento))
            return true;
    }
    EventosCampo eventos;
    // The field with the keyboard, and only it, looks focused: also when the
    // keyboard comes back with the window, or goes with it (a box, a save that
    // moved it while the window was not active).
    eventos.focoRecibido = [this](int i) {
        CampoActual = i;
        Colores(txtfields[std::size_t(i)], QColor(0x00, 0xFF, 0xFF)); // &HFFFF00: cyan
    };
    eventos.focoPerdido = [this](int i) { Colores(txtfields[std::size_t(i)], Qt::white); };
    eventos.gotFocus = [this](int i) {
        QLineEdit* campo = txtfields[std::size_t(i)];
        campo->selectAll();
        m_pendiente[i] = true;
        if (ChkControlPrecios->isChecked() && i != 8)
            enfocar(txtfields[8]);
    };
    eventos.lostFocus = [this](int i) {
        QLineEdit* campo = txtfields[std::size_t(i)];
        // Leaving a field validates it, except the description.
        if (m_pendiente[i] && i != 1) {
            m_pendiente[i] = false;
            atender([this, campo] { CampoValida(campo); });
        }
    };
    eventos.keyDown = [this](int i, int codigo, int shift) { atender([=, this] { txtfields_KeyDown(i, codigo, shift); }); };
    eventos.keyPress = [this](int i, int& caracter) {
        QLineEdit* campo = txtfields[std::size_t(i)];
        runSteps(ErrorMode::Skip, {}, {[&] { gAyudanteCampos().FiltrarTecla(campo, caracter); }});
    };
    if (despacharCampo(objeto, evento, txtfields, eventos))
        return true;
    return QWidget::eventFilter(objeto, evento);
}
