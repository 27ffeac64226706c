/*
 * Login dialog for server, database, user, password and platform. It lists the connections saved
 * in the file LBM_Common::RutaBases() names and can register new ones. Choosing a list row fills
 * the boxes from that saved connection. "Conectar" sets the session's user and password globals,
 * registers the connection when no connections file exists yet, and closes accepted; the caller
 * then reads the boxes. Registering tests the database with its stored login, then with the typed
 * login, saves the row, may start the data-source program, and refreshes the list without touching
 * the boxes.
 */
#include "frmAcceso.h"
#include "startup/AccesoDirecto.h"
#include "data/CarpetaPrograma.h"
#include "startup/Credenciales.h"
#include "startup/UtilidadesCompartidas.h"
#include "data/DB_Dll.h"
#include "data/GlobalesSesion.h"
#include "platform/ado/ConnectionString.h"
#include "platform/ado/Connection.h"
#include "platform/runtime/ErrorRunner.h"
#include "platform/suite/UtilidadesComunes.h"
#include "platform/suite/widgets/Espera.h"
#include "platform/suite/widgets/FabricaControles.h"
#include "platform/suite/widgets/FormularioKit.h"
#include "platform/ui/Dialogs.h"
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// A centred white bold caption on a coloured band. Every band is named "Label1", and their "Index"
// property tells them apart.
QLabel* franja(const QString& texto, const QString& fondo, QWidget* padre)
{
    auto* etiqueta = new QLabel(texto, padre);
    etiqueta->setObjectName(QStringLiteral("Label1"));
    etiqueta->setAlignment(Qt::AlignCenter);
    etiqueta->setStyleSheet(QStringLiteral("background:%1; color:white; font-weight:bold; padding:3px;").arg(fondo));
    return etiqueta;
}

QLineEdit* caja(const char* nombre, const QString& tooltip, QWidget* padre)
{
    QLineEdit* texto = kit::Caja(padre, nombre);
    texto->setToolTip(tooltip);
    return texto;
}

bool esEnter(QEvent* evento)
{
    if (evento->type() != QEvent::KeyPress)
        return false;
    const int tecla = static_cast<QKeyEvent*>(evento)->key();
    // Both the main Return key and the keypad Enter count.
    return tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
}

// Failures a registration passes over: closing what is already closed and the
// data-source service already running.
bool registroLoIgnora(const RuntimeError& e)
{
    // Only these error numbers are passed over; any other makes the handler show its box and
    // abort.
    const long n = e.Number();
    return n == 3704 || n == 1056 || n == long(0x80070420) || n == -2147023840 || n == 440 || n == 20480;
}

} // namespace

frmAcceso::frmAcceso(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    // Building must come first: the list's row signal is connected there, so when llenarlist
    // chooses row 0 the first saved connection already goes into the boxes.
    construir();
    // Load: centre, fill the list (choosing its first entry), put the hints in.
    centrar();
    llenarlist();
    for (QLineEdit* t : {TxtUserId, TxtUserPassword, TxtDbName, TxtServidor})
        MensajeInicial(t);
}

void frmAcceso::construir()
{
    setObjectName(QStringLiteral("frmAcceso"));
    setWindowTitle(QStringLiteral("Control de Acceso"));
    setModal(true);
    setStyleSheet(QStringLiteral("frmAcceso { background:#f0f0f0; border:1px solid #404040; }"));

    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 8);
    raiz->setSpacing(4);

    // Three bands: index 2 is the title, and 0 and 1 head the two columns.
    Label1.resize(3);
    Label1[2] = franja(QStringLiteral("Control de Acceso"), QStringLiteral("black"), this);
    Label1[2]->setProperty("Index", 2);
    raiz->addWidget(Label1[2]);

    Label7 = new QLabel(QStringLiteral("YARUMO"), this);
    Label7->setObjectName(QStringLiteral("Label7"));
    Label7->setAlignment(Qt::AlignCenter);
    QFont marca(QStringLiteral("Tahoma"), 24);
    marca.setBold(true);
    Label7->setFont(marca);
    raiz->addWidget(Label7);

    Label8 = new QLabel(this);
    Label8->setObjectName(QStringLiteral("Label8"));
    Label8->setAlignment(Qt::AlignCenter);
    // The address is HTML-escaped in the link text. Activating it opens the address through
    // EjecutarArchivo rather than the label's own link handling.
    Label8->setText(QStringLiteral("<a href=\"%1\" style=\"color:blue;\">%1</a>").arg(DireccionWeb().toHtmlEscaped()));
    Label8->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    Label8->setCursor(Qt::PointingHandCursor);
    connect(Label8, &QLabel::linkActivated, this, [](const QString&) { ModGlobal::EjecutarArchivo(DireccionWeb(), true); });
    raiz->addWidget(Label8);

    lblMotivo = new QLabel(this);
    lblMotivo->setObjectName(QStringLiteral("lblMotivo"));
    // Plain text, so a reason holding markup characters shows literally.
    lblMotivo->setTextFormat(Qt::PlainText);
    lblMotivo->setWordWrap(true);
    lblMotivo->setAlignment(Qt::AlignCenter);
    lblMotivo->setStyleSheet(QStringLiteral("background:#fff4c2; color:#7a2e00; font-weight:bold; padding:4px; margin:0 10px;"));
    lblMotivo->hide();
    raiz->addWidget(lblMotivo);

    auto* cuerpo = new QHBoxLayout;
    cuerpo->setContentsMargins(10, 4, 10, 0);
    cuerpo->setSpacing(12);
    raiz->addLayout(cuerpo);

    // Left: the entry fields.
    auto* izquierda = new QVBoxLayout;
    izquierda->setSpacing(4);
    Label1[0] = franja(QStringLiteral("AUTENTICACION"), QStringLiteral("#1c4fa0"), this);
    Label1[0]->setProperty("Index", 0);
    izquierda->addWidget(Label1[0]);
    framAcceso = new QFrame(this);
    framAcceso->setObjectName(QStringLiteral("framAcceso"));
    framAcceso->setFrameShape(QFrame::NoFrame);
    auto* grilla = new QGridLayout(framAcceso);
    grilla->setContentsMargins(0, 2, 0, 0);
    grilla->setHorizontalSpacing(8);
    grilla->setVerticalSpacing(5);
    Label2 = kit::Etiqueta(framAcceso, "Label2", QStringLiteral("Usuario"));
    Label3 = kit::Etiqueta(framAcceso, "Label3", QStringLiteral("Contraseña"));
    Label4 = kit::Etiqueta(framAcceso, "Label4", QStringLiteral("Base de datos"));
    Label5 = kit::Etiqueta(framAcceso, "Label5", QStringLiteral("Servidor"));
    Label6 = kit::Etiqueta(framAcceso, "Label6", QStringLiteral("Plataforma"));
    TxtUserId = caja("TxtUserId", QStringLiteral("Ingrese el nombre de usuario"), framAcceso);
    TxtUserPassword = caja("TxtUserPassword", QStringLiteral("Ingrese la contraseña"), framAcceso);
    TxtUserPassword->setEchoMode(QLineEdit::Password);
    TxtDbName = caja("TxtDbName", QStringLiteral("ingrese el nombre de la base de datos"), framAcceso);
    TxtServidor = caja("TxtServidor", QStringLiteral("ingrese el nombre del servidor e instancia"), framAcceso);
    CboPlataformaDB = new QComboBox(framAcceso);
    CboPlataformaDB->setObjectName(QStringLiteral("CboPlataformaDB"));
    CboPlataformaDB->addItems({QStringLiteral("SQL Server"), QStringLiteral("ORACLE")});
    TxtPuerto = caja("TxtPuerto", QStringLiteral("Ingrese el Puerto "), framAcceso);
    // The port box starts at 1433 and is read only when registering.
    TxtPuerto->setText(QStringLiteral("1433"));
    TxtPuerto->setMaximumWidth(60);
    grilla->addWidget(Label2, 0, 0);
    grilla->addWidget(TxtUserId, 0, 1, 1, 2);
    grilla->addWidget(Label3, 1, 0);
    grilla->addWidget(TxtUserPassword, 1, 1, 1, 2);
    grilla->addWidget(Label4, 2, 0);
    grilla->addWidget(TxtDbName, 2, 1, 1, 2);
    grilla->addWidget(Label5, 3, 0);
    grilla->addWidget(TxtServidor, 3, 1, 1, 2);
    grilla->addWidget(Label6, 4, 0);
    grilla->addWidget(CboPlataformaDB, 4, 1);
    grilla->addWidget(TxtPuerto, 4, 2);
    grilla->setColumnStretch(1, 1);
    izquierda->addWidget(framAcceso);
    izquierda->addStretch();
    cuerpo->addLayout(izquierda, 1);

    // Right: the saved connections.
    auto* derecha = new QVBoxLayout;
    derecha->setSpacing(4);
    Label1[1] = franja(QStringLiteral("Conexiones registradas"), QStringLiteral("#1c4fa0"), this);
    Label1[1]->setProperty("Index", 1);
    derecha->addWidget(Label1[1]);
    lstBases = new QListWidget(this);
    lstBases->setObjectName(QStringLiteral("lstBases"));
    lstBases->setMinimumHeight(90);
    derecha->addWidget(lstBases, 1);
    auto* botonesLista = new QHBoxLayout;
    CmdRegistrar = kit::Boton(this, "CmdRegistrar", QStringLiteral("Registrar"));
    CmdLineaComando = kit::Boton(this, "CmdLineaComando", QStringLiteral("Crear Acceso Directo"));
    botonesLista->addWidget(CmdRegistrar);
    botonesLista->addWidget(CmdLineaComando);
    derecha->addLayout(botonesLista);
    cuerpo->addLayout(derecha, 1);

    auto* linea = new QFrame(this);
    linea->setFrameShape(QFrame::HLine);
    linea->setFrameShadow(QFrame::Sunken);
    auto* lineaMargen = new QHBoxLayout;
    lineaMargen->setContentsMargins(10, 4, 10, 0);
    lineaMargen->addWidget(linea);
    raiz->addLayout(lineaMargen);

    auto* pie = new QHBoxLayout;
    pie->setContentsMargins(10, 0, 10, 0);
    pie->addStretch();
    QFont negrita = font();
    negrita.setBold(true);
    // No button presses itself on Enter: Enter walks the boxes and only presses
    // "Conectar" when that button has the focus (see eventFilter).
    bcAceptar = kit::Boton(this, "bcAceptar", QStringLiteral("Conectar"));
    bcCancelar = kit::Boton(this, "bcCancelar", QStringLiteral("Cancelar"));
    bcAceptar->setFont(negrita);
    bcCancelar->setFont(negrita);
    bcAceptar->setMinimumWidth(100);
    bcCancelar->setMinimumWidth(100);
    pie->addWidget(bcAceptar);
    pie->addWidget(bcCancelar);
    raiz->addLayout(pie);

    // Tab goes through the login boxes and the platform to the buttons, then to the list,
    // registering and the port. Enter takes a shorter path (see eventFilter).
    setTabOrder(TxtUserId, TxtUserPassword);
    setTabOrder(TxtUserPassword, TxtDbName);
    setTabOrder(TxtDbName, TxtServidor);
    setTabOrder(TxtServidor, CboPlataformaDB);
    setTabOrder(CboPlataformaDB, bcAceptar);
    setTabOrder(bcAceptar, bcCancelar);
    setTabOrder(bcCancelar, lstBases);
    setTabOrder(lstBases, CmdRegistrar);
    setTabOrder(CmdRegistrar, TxtPuerto);
    setTabOrder(TxtPuerto, CmdLineaComando);

    // Enter is handled only for these five; other widgets keep their default key handling.
    for (QObject* o : std::initializer_list<QObject*>{TxtUserId, TxtUserPassword, TxtDbName, TxtServidor, bcAceptar})
        o->installEventFilter(this);

    kit::ConectarBotones(this, {
        {bcAceptar, [this] { bcAceptar_Click(); }},
        {bcCancelar, [this] { reject(); }},
        {CmdRegistrar, [this] { CmdRegistrar_Click(); }},
        {CmdLineaComando, [this] { CmdLineaComando_Click(); }},
    });
    connect(lstBases, &QListWidget::currentRowChanged, this, [this](int fila) {
        // Clearing the list reports row -1, which must not try to load a connection.
        if (fila >= 0)
            AsignarDatosBase();
    });
    connect(lstBases, &QListWidget::itemDoubleClicked, this, [this] { lstBases_DblClick(); });

    setMinimumSize(579, 313);
    adjustSize();
}

QString frmAcceso::DireccionWeb() { return QStringLiteral("https://www.yarumo.example"); }

void frmAcceso::centrar()
{
    if (QScreen* pantalla = QGuiApplication::primaryScreen()) {
        const QRect area = pantalla->availableGeometry();
        // Centred on the primary screen's available area, which leaves out task bars.
        move(area.left() + area.width() / 2 - width() / 2, area.top() + area.height() / 2 - height() / 2);
    }
}

void frmAcceso::MostrarMotivo(const QString& motivo)
{
    lblMotivo->setText(motivo);
    lblMotivo->setVisible(!motivo.isEmpty());
    // Showing or hiding the reason changes the height, so the dialog is resized before centring to
    // stay centred at its new size.
    adjustSize();
    centrar();
    // Asked again for a password: the cursor waits in its box.
    if (!motivo.isEmpty())
        TxtUserPassword->setFocus();
}

bool frmAcceso::eventFilter(QObject* objeto, QEvent* evento)
{
    if (esEnter(evento)) {
        // Each box passes the focus to the next, and on Conectar Enter clicks it. Enter is
        // consumed for all five watched objects, so it never reaches a default button.
        if (objeto == TxtUserId)
            TxtUserPassword->setFocus();
        else if (objeto == TxtUserPassword)
            TxtDbName->setFocus();
        else if (objeto == TxtDbName)
            TxtServidor->setFocus();
        else if (objeto == TxtServidor)
            bcAceptar->setFocus();
        else if (objeto == bcAceptar)
            bcAceptar->click();
        return true;
    }
    // The hint is set again each time the user box gets the focus.
    if (evento->type() == QEvent::FocusIn && objeto == TxtUserId)
        MensajeInicial(TxtUserId);
    return QDialog::eventFilter(objeto, evento);
}

void frmAcceso::MensajeInicial(QLineEdit* ObjTxt)
{
    // The hint is a placeholder: it shows in an empty box and is never read as
    // the box's value.
    if (!ObjTxt)
        return;
    QString pista;
    // The password box gets an empty hint, because no branch matches it.
    if (ObjTxt == TxtUserId)
        pista = QStringLiteral("Ingrese el usuario");
    else if (ObjTxt == TxtDbName)
        pista = QStringLiteral("ingrese el nombre de la base de datos");
    else if (ObjTxt == TxtServidor)
        pista = QStringLiteral("ingrese el nombre del servidor e instancia");
    ObjTxt->setPlaceholderText(pista);
}

void frmAcceso::llenarlist()
{
    // The path is read again on each fill, and rows without a name are left out.
    m_rutaBases = LBM_Common::RutaBases();
    lstBases->clear();
    for (const ConexionGuardada& c : LBM_Common::LeerConexiones(m_rutaBases))
        if (!c.Nombre.isEmpty())
            lstBases->addItem(c.Nombre);
    // Selecting row 0 fires currentRowChanged unless signals are blocked, and that fills the
    // boxes.
    if (lstBases->count() > 0)
        lstBases->setCurrentRow(0);
}

void frmAcceso::DatosBase(const QString& nombre)
{
    ConexionGuardada hallada;
    // A name that is not found leaves m_elegida as it was. bcAceptar_Click and Registrar clear it
    // first, so an empty server then means not found.
    if (!LBM_Common::BuscarConexion(nombre, hallada, LBM_Common::RutaBases()))
        return;
    m_elegida = hallada;
    // The stored password is encoded; m_elegida keeps it decoded.
    m_elegida.Password = gUtilidades().DecodificarClave(hallada.Password);
}

void frmAcceso::AsignarDatosBase()
{
    QListWidgetItem* item = lstBases->currentItem();
    if (!item)
        return;
    DatosBase(item->text().trimmed());
    QString servidor = m_elegida.Servidor;
    // A saved server "srv1:1500" puts "1500" in m_puerto and "SRV1" in the server box. Without a
    // colon the server stays as saved and m_puerto keeps its earlier value.
    if (const qsizetype dos = servidor.indexOf(QLatin1Char(':')); dos >= 0) {
        m_puerto = servidor.mid(dos + 1);
        servidor = servidor.trimmed().toUpper();
        servidor = servidor.left(servidor.indexOf(QLatin1Char(':')));
    }
    TxtServidor->setText(servidor);
    // User and password are cleared: the saved login is not shown, and the operator types the
    // application user.
    TxtUserId->clear();
    TxtUserPassword->clear();
    TxtDbName->setText(m_elegida.Base);
    TxtPuerto->setText(m_puerto.toString());
}

void frmAcceso::lstBases_DblClick()
{
    AsignarDatosBase();
    // A saved connection carries no application user: connecting now would try an
    // empty login, so the operator types the user first.
    if (TxtUserId->text().trimmed().isEmpty()) {
        TxtUserId->setFocus();
        return;
    }
    bcAceptar_Click();
}

void frmAcceso::bcAceptar_Click()
{
    // m_elegida ends as the saved connection for the typed database and server or, when none is
    // saved, one built from the boxes.
    const QString clave = LBM_Common::ClaveConexion(TxtDbName->text(), TxtServidor->text());
    m_elegida = ConexionGuardada();
    DatosBase(clave);
    // The session globals take the typed user and password, not a saved login.
    gUsuarioActual = TxtUserId->text();
    gPassword = TxtUserPassword->text();
    if (m_elegida.Servidor.isEmpty())
        m_elegida = {clave, TxtDbName->text(), TxtUserId->text(), TxtUserPassword->text(), TxtServidor->text()};
    Aceptar = true;
    // Registration runs before the dialog closes and leaves the boxes as typed, because the caller
    // reads them after exec.
    RegistrarBases();
    hide();
    done(QDialog::Accepted);
}

void frmAcceso::reject()
{
    Aceptar = false;
    // Also reached by the Cancelar button and by Escape; Aceptar false tells MostrarFrmAcceso the
    // operator gave up.
    hide();
    done(QDialog::Rejected);
}

void frmAcceso::RegistrarBases()
{
    m_rutaBases = LBM_Common::RutaBases();
    // Only a station with no connections file registers on connecting; otherwise Registrar runs
    // only from its button.
    if (!ModGlobal::ExisteArchivo(m_rutaBases))
        Registrar();
}

void frmAcceso::CmdRegistrar_Click() { Registrar(); }

bool frmAcceso::ExisteBaseDeDatos(const QString& Servidor, const QString& Dbname, const QString& Usuario,
                                  const QString& Password, const QString& Proveedor)
{
    // A connection of its own: testing never touches the program's main connection.
    // Typed values are one item each (braced when they hold ";" or braces).
    using ado::connectionStringItem;
    // Each typed value goes through connectionStringItem; the provider is appended as it is.
    const QString texto = QStringLiteral("PROVIDER=") + Proveedor + QLatin1Char(';')
                        + connectionStringItem(QStringLiteral("Server"), Servidor)
                        + connectionStringItem(QStringLiteral("Database "), Dbname)
                        + connectionStringItem(QStringLiteral("UId"), Usuario) + connectionStringItem(QStringLiteral("Pwd"), Password);
    try {
        ado::Connection prueba;
        prueba.Open(texto);
        prueba.Close();
        return true;
    } catch (const std::exception&) {
        // A std::exception while opening or closing gives false, with no message.
        return false;
    }
}

void frmAcceso::Registrar()
{
    // Closing what is closed already is passed over; any other failure is shown
    // and ends that part of the registration.
    const ErrorHandler manejador = [](const RuntimeError& e) {
        if (registroLoIgnora(e))
            return int(Answer::Ignore);
        ui::MsgBox(QStringLiteral("SQL Server start failed.  \rSQL-DMO error:  ") + QString::number(e.Number())
                       + QLatin1Char(' ') + e.Description(),
                   ui::vbOKOnly, QCoreApplication::applicationName());
        return int(Answer::Abort);
    };
    bool detenido = false;
    // The key is built once from the untrimmed boxes, while the values saved below are trimmed.
    const QString clave = LBM_Common::ClaveConexion(TxtDbName->text(), TxtServidor->text());
    // Registering works on the boxes' trimmed texts and never changes what the
    // operator typed: "Conectar" registers before its caller reads the boxes.
    QString servidor, usuario, password, base;
    const auto grabar = [&] {
        bool oracle = false;
        // The saved row holds the login Credenciales gives for the database name, with oracle
        // false, whichever login proved the connection.
        const Credenciales::Login login = Credenciales::BaseDatos(base);
        LBM_Common::GrabarBaseEnArchivo(clave, base, login.usuario, login.password, servidor, oracle,
                                        LBM_Common::RutaBases());
    };
    runSteps(
        ErrorMode::Dialog,
        manejador,
        {
            [&] {
                m_elegida = ConexionGuardada();
                DatosBase(clave);
                // A saved connection with a server means the key is registered already.
                // LeaveProcedure ends these steps, and detenido skips the second group.
                if (!m_elegida.Servidor.trimmed().isEmpty()) {
                    ui::MsgBox(QStringLiteral("La conexion que intenta registrar ya existe "), ui::vbInformation,
                               QStringLiteral("Atencion"));
                    detenido = true;
                    throw LeaveProcedure{};
                }
            },
            [&] {
                // A port box that reads as zero is replaced by 1433.
                m_puerto = Variant(gUtilidades().TextoAMoneda(TxtPuerto->text()));
                if (m_puerto.toMoney() == Money())
                    m_puerto = Variant(1433);
            },
            [&] {
                servidor = TxtServidor->text().trimmed();
                usuario = TxtUserId->text().trimmed();
                password = TxtUserPassword->text().trimmed();
                base = TxtDbName->text().trimmed();
            },
            [&] {
                const QString mayusculas = base.toUpper();
                // First try: the upper-cased database name with the login Credenciales holds for
                // it; success saves the row at once.
                const Credenciales::Login login = Credenciales::BaseDatos(mayusculas);
                if (ExisteBaseDeDatos(servidor, mayusculas, login.usuario, login.password))
                    return grabar();
                // The typed login on a connection object of the dialog's own, with
                // its failure box: the operator sees why and may try again.
                DB_Dll prueba;
                prueba.gServidor = servidor;
                prueba.gUsuario = usuario;
                prueba.gUserPassWord = password;
                prueba.gDBName = base;
                // The typed values on a throw-away DB_Dll; gOpenFlag tells whether it opened, and
                // an open one is closed at once.
                prueba.OpenServerADODB(false, 3, QString(), true, true);
                const bool abierta = prueba.gOpenFlag;
                if (abierta)
                    prueba.gCnn.Close();
                // On failure nothing is saved and the second step group is skipped.
                if (!abierta) {
                    ui::MsgBox(QStringLiteral("NO SE PUDO CONECTAR AL SERVIDOR ") + servidor
                                   + QStringLiteral(" VERIFIQUE EL NOMBRE DE USUARIO Y PASSWORD INGRESADO"),
                               ui::vbInformation, QStringLiteral("AVISO AL OPERADOR"));
                    detenido = true;
                    throw LeaveProcedure{};
                }
                grabar();
            },
        });
    if (detenido)
        return;
    // The data-source program is optional: started when it lies in the program
    // folder, not waited for.
    runSteps(
        ErrorMode::Dialog,
        manejador,
        {
            [&] {
                const QString programa = CarpetaPrograma() + QStringLiteral("ODBC");
                // Only an existing executable file is started. It gets the server and database as
                // one argument, with the program folder as working directory.
                if (QFileInfo(programa).isFile() && QFileInfo(programa).isExecutable())
                    QProcess::startDetached(programa, {QStringLiteral("Server=") + servidor + QStringLiteral(";DB=")
                                                       + base + QLatin1Char(';')},
                                            CarpetaPrograma());
            },
            [&] {
                // The list shows the connection just saved; choosing it would put
                // its saved data in the boxes over what was typed.
                const QSignalBlocker sinElegir(lstBases);
                llenarlist();
                // The row is sought by the key; with no match the first row stays current, still
                // without filling the boxes.
                const QList<QListWidgetItem*> registrada = lstBases->findItems(clave, Qt::MatchExactly);
                if (!registrada.isEmpty())
                    lstBases->setCurrentItem(registrada.first());
            },
        });
}

void frmAcceso::CmdLineaComando_Click()
{
    try {
        // A std::exception from creating the shortcut ends in an error box; otherwise the box
        // tells whether the shortcut already existed or was created.
        const auto resultado = AccesoDirecto::Crear(TxtServidor->text(), TxtDbName->text(), TxtUserId->text());
        if (resultado == AccesoDirecto::Resultado::YaExiste)
            ui::MsgBox(QStringLiteral("El acceso directo ya existe."), ui::vbInformation, QStringLiteral("Acceso Directo"));
        else
            ui::MsgBox(QStringLiteral("Acceso directo creado correctamente en el escritorio."), ui::vbInformation,
                       QStringLiteral("Acceso Directo"));
    } catch (const std::exception& e) {
        ui::MsgBox(QStringLiteral("Se ha producido un error: ") + RuntimeError::from(e).Description(), ui::vbCritical,
                   QStringLiteral("Error"));
    }
}

bool frmAcceso::EjecutarCmdRegDB(const QString& Archivo, QString& ErrDevuelto)
{
    // The command line is split with shell-style quoting, and the first part is the program.
    QStringList partes = QProcess::splitCommand(Archivo);
    if (partes.isEmpty()) {
        ErrDevuelto = QStringLiteral("Error al ejecutar el comando");
        return false;
    }
    QProcess proceso;
    const QString programa = partes.takeFirst();
    proceso.start(programa, partes);
    if (!proceso.waitForStarted()) {
        ErrDevuelto = QStringLiteral("Error al ejecutar el comando");
        return false;
    }
    // Keep the dialog painting while the command runs: a wait, so the
    // operator's input to it is refused until the command is over.
    kit::Espera espera;
    // Polls every 50 ms so the wait keeps the windows painting; the result is true once the
    // process ends, whatever its exit code.
    while (!proceso.waitForFinished(50))
        kit::Espera::Bombear();
    return true;
}
