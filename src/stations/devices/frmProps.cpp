#include "frmProps.h"
#include "AlmacenPuerto.h"
#include "platform/runtime/Numbers.h"
#include "platform/serial/MSComm.h"
#include "platform/serial/ParametrosPuerto.h"
#include "platform/suite/widgets/FabricaControles.h"
#include "platform/suite/widgets/FormularioKit.h"
#include "platform/ui/Dialogs.h"
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>

namespace {

const QStringList kVelocidades = {"110", "300", "600", "1200", "2400", "4800", "9600", "14400", "19200",
                                  "28800", "38400", "56000", "57600", "115200", "128000", "256000"};
const QStringList kBitsDatos = {"4", "5", "6", "7", "8"};
const QStringList kParidades = {"Even", "Odd", "None", "Mark", "Space"};
const QStringList kBitsParada = {"1", "1.5", "2"};
constexpr int kPuertosNumerados = 16;

void seleccionar(QComboBox* c, const QString& texto)
{
    c->setCurrentIndex(c->findText(texto));
}

} // namespace

frmProps::frmProps(const MSComm& puerto, QWidget* parent) : QDialog(parent), m_puerto(puerto)
{
    crearControles();
    Form_Load();
}

void frmProps::crearControles()
{
    setObjectName(QStringLiteral("frmProps"));
    setWindowTitle(QStringLiteral("Propiedades de CommPort"));

    tabSettings = new QTabWidget(this);
    tabSettings->setObjectName(QStringLiteral("tabSettings"));
    fraSettings = new QWidget;
    fraSettings->setObjectName(QStringLiteral("fraSettings"));
    tabSettings->addTab(fraSettings, QStringLiteral("Propiedades"));

    cboPort = kit::Lista(fraSettings, "cboPort");
    // A device path can be typed too (USB adapters, pseudo-terminals).
    cboPort->setEditable(true);
    cboPort->setInsertPolicy(QComboBox::NoInsert);
    auto* etiquetaPuerto = new QLabel(QStringLiteral("Puerto:"), fraSettings);
    etiquetaPuerto->setBuddy(cboPort);

    auto* marcoVelocidad = new QGroupBox(QStringLiteral("Velocidad máxima"), fraSettings);
    cboSpeed = kit::Lista(marcoVelocidad, "cboSpeed");
    (new QVBoxLayout(marcoVelocidad))->addWidget(cboSpeed);

    fraConnection = new QGroupBox(QStringLiteral("Preferencias de la conexión"), fraSettings);
    fraConnection->setObjectName(QStringLiteral("fraConnection"));
    cboDataBits = kit::Lista(fraConnection, "cboDataBits");
    cboParity = kit::Lista(fraConnection, "cboParity");
    cboStopBits = kit::Lista(fraConnection, "cboStopBits");
    auto* conexion = new QFormLayout(fraConnection);
    conexion->addRow(QStringLiteral("Bits de datos:"), cboDataBits);
    conexion->addRow(QStringLiteral("Paridad:"), cboParity);
    conexion->addRow(QStringLiteral("Bits de parada:"), cboStopBits);

    auto* marcoFlujo = new QGroupBox(QStringLiteral("Control de &flujo"), fraSettings);
    optFlow = kit::Opciones(marcoFlujo, "optFlow", {"Ninguno", "Xon/Xoff", "RTS", "Xon/RTS"});
    auto* marcoEco = new QGroupBox(QStringLiteral("&Eco"), fraSettings);
    optEcho = kit::Opciones(marcoEco, "optEcho", {"Desactivado", "Activado"});
    for (int i = 0; i < int(optFlow.size()); ++i)
        connect(optFlow[i], &QRadioButton::toggled, this, [this, i](bool marcada) { if (marcada) optFlow_Click(i); });
    for (int i = 0; i < int(optEcho.size()); ++i)
        connect(optEcho[i], &QRadioButton::toggled, this, [this, i](bool marcada) { if (marcada) optEcho_Click(i); });

    auto* filaPuerto = new QHBoxLayout;
    filaPuerto->addWidget(etiquetaPuerto);
    filaPuerto->addWidget(cboPort, 1);
    auto* izquierda = new QVBoxLayout;
    izquierda->addLayout(filaPuerto);
    izquierda->addWidget(marcoVelocidad);
    izquierda->addWidget(fraConnection);
    izquierda->addStretch();
    auto* derecha = new QVBoxLayout;
    derecha->addWidget(marcoFlujo);
    derecha->addWidget(marcoEco);
    derecha->addStretch();
    auto* pagina = new QHBoxLayout(fraSettings);
    pagina->addLayout(izquierda);
    pagina->addLayout(derecha);

    cmdOK = new QPushButton(QStringLiteral("Aceptar"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancelar"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    kit::ConectarBotones(this, {{cmdOK, [this] { cmdOK_Click(); }}, {cmdCancel, [this] { cmdCancel_Click(); }}});

    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(cmdOK);
    botones->addWidget(cmdCancel);
    auto* capa = new QVBoxLayout(this);
    capa->addWidget(tabSettings);
    capa->addLayout(botones);
}

void frmProps::Form_Load()
{
    LoadPropertySettings();
    adjustSize();
    // Centred on the screen, not on the screen that opened it.
    if (const QScreen* pantalla = QGuiApplication::primaryScreen()) {
        const QRect area = pantalla->geometry();
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
}

void frmProps::LoadPropertySettings()
{
    QString almacenado;
    try {
        almacenado = AlmacenPuerto::leer(AlmacenPuerto::kCommPort, QStringLiteral("1"));
    } catch (const RuntimeError&) {
        almacenado = QStringLiteral("1"); // an unreadable store shows the default port
    }
    m_puertoAlmacenado = almacenado.trimmed();

    cboPort->clear();
    for (int n = 1; n <= kPuertosNumerados; ++n)
        cboPort->addItem(QStringLiteral("COM%1").arg(n), QString::number(n));
    // Devices beyond the numbered ones (USB adapters) are offered by path.
    for (const QString& dispositivo : MSComm::dispositivosDisponibles()) {
        bool numerado = false;
        for (int n = 1; n <= kPuertosNumerados && !numerado; ++n)
            numerado = MSComm::dispositivoDe(QString::number(n)) == dispositivo;
        if (!numerado)
            cboPort->addItem(dispositivo, dispositivo);
    }
    cboSpeed->clear();
    cboSpeed->addItems(kVelocidades);
    cboDataBits->clear();
    cboDataBits->addItems(kBitsDatos);
    cboParity->clear();
    cboParity->addItems(kParidades);
    cboStopBits->clear();
    cboStopBits->addItems(kBitsParada);

    // The port's Settings always hold a text it took.
    const ParametrosPuerto p = ParametrosPuerto::leer(m_puerto.Settings()).value_or(ParametrosPuerto {});
    seleccionar(cboSpeed, QString::number(p.velocidad));
    int paridad = -1;
    for (int i = 0; i < kParidades.size(); ++i)
        if (kParidades[i].front() == p.paridad)
            paridad = i;
    cboParity->setCurrentIndex(paridad);
    seleccionar(cboDataBits, QString::number(p.bitsDatos));
    seleccionar(cboStopBits, p.bitsParada);

    seleccionarPuerto(m_puertoAlmacenado);

    const int flujo = m_puerto.Handshaking();
    if (flujo >= 0 && flujo < int(optFlow.size()))
        optFlow[flujo]->setChecked(true);
    optEcho[m_puerto.Echo() ? 1 : 0]->setChecked(true);
}

void frmProps::seleccionarPuerto(const QString& almacenado)
{
    if (almacenado.startsWith(QLatin1Char('/'))) {
        int i = cboPort->findData(almacenado);
        if (i < 0) {
            // A device not plugged in now is still the stored choice.
            cboPort->addItem(almacenado, almacenado);
            i = cboPort->count() - 1;
        }
        cboPort->setCurrentIndex(i);
        return;
    }
    // A number outside the list selects nothing; "Aceptar" then keeps it.
    const double numero = std::round(Val(almacenado));
    cboPort->setCurrentIndex(numero >= 1 && numero <= kPuertosNumerados ? int(numero) - 1 : -1);
}

void frmProps::optFlow_Click(int Index)
{
    iFlow = Index;
}

void frmProps::optEcho_Click(int Index)
{
    iTempEcho = Index == 1;
}

QString frmProps::settingsElegidos() const
{
    return QStringLiteral("%1,%2,%3,%4")
        .arg(cboSpeed->currentText().trimmed(), cboParity->currentText().left(1),
             cboDataBits->currentText().trimmed(), cboStopBits->currentText().trimmed());
}

QString frmProps::puertoElegido() const
{
    const QString escrito = cboPort->currentText().trimmed();
    if (escrito.startsWith(QLatin1Char('/')))
        return escrito;
    const int i = cboPort->findText(escrito, Qt::MatchFixedString);
    if (i >= 0)
        return cboPort->itemData(i).toString();
    return m_puertoAlmacenado;
}

void frmProps::cmdOK_Click()
{
    const bool eco = iTempEcho;
    const QString settings = settingsElegidos();
    try {
        // What the port would refuse is refused here, before anything is stored.
        MSComm::comprobarSettings(settings);
        AlmacenPuerto::escribir(AlmacenPuerto::kSettings, settings);
        AlmacenPuerto::escribir(AlmacenPuerto::kCommPort, puertoElegido());
        AlmacenPuerto::escribir(AlmacenPuerto::kHandshaking, QStringLiteral(" %1").arg(iFlow));
        AlmacenPuerto::escribir(AlmacenPuerto::kEcho, AlmacenPuerto::textoEco(eco));
    } catch (const RuntimeError& e) {
        // The dialog stays open with the operator's choice for another try.
        ui::MsgBox(e.Description(), ui::vbOKOnly | ui::vbExclamation);
        return;
    }
    accept();
}

void frmProps::cmdCancel_Click()
{
    reject();
}
