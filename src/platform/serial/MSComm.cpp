/*
 * Drives one serial port through a QSerialPort held as a member, exposing property-style setters
 * that throw a RuntimeError with source "MSComm" when a value or the device is refused. Port name,
 * line settings and handshaking are stored while closed and applied in setPortOpen. XON/XOFF
 * together with RTS/CTS is added through termios once the port has a descriptor. Arriving data
 * raises OnComm when RThreshold is reached. A read, write or resource failure while open closes
 * the port and emits PortLost.
 */
#include "MSComm.h"
#include <QDebug>
#include <QSerialPortInfo>
#include <termios.h>

namespace {

// The source of every error this file throws, so callers can tell a port failure from others.
const QString kOrigen = QStringLiteral("MSComm");

[[noreturn]] void fallar(long numero, const QString& descripcion)
{
    throw RuntimeError(numero, descripcion, kOrigen);
}

// The operator reads the port's failure in Spanish; the system's own words go
// to the log for whoever looks after the workstation.
QString motivo(const QSerialPort& puerto)
{
    // Logs the system error every time it is called, so each message built from it leaves one
    // warning line.
    const QSerialPort::SerialPortError error = puerto.error();
    qWarning().noquote() << "MSComm" << puerto.portName() << int(error) << puerto.errorString();
    switch (error) {
    case QSerialPort::DeviceNotFoundError: return QStringLiteral("el dispositivo no existe");
    case QSerialPort::PermissionError: return QStringLiteral("está en uso o no hay permiso");
    case QSerialPort::OpenError: return QStringLiteral("ya está abierto");
    case QSerialPort::NotOpenError: return QStringLiteral("no está abierto");
    case QSerialPort::WriteError: return QStringLiteral("error al escribir");
    case QSerialPort::ReadError: return QStringLiteral("error al leer");
    case QSerialPort::ResourceError: return QStringLiteral("el dispositivo fue desconectado");
    case QSerialPort::UnsupportedOperationError: return QStringLiteral("operación no admitida por el dispositivo");
    case QSerialPort::TimeoutError: return QStringLiteral("tiempo de espera agotado");
    default: return QStringLiteral("error del sistema %1").arg(int(error));
    }
}

[[noreturn]] void valorNoValido()
{
    throw RuntimeError(ErrorEstandar::ValorDePropiedadNoValido, kOrigen);
}

// ParametrosPuerto::leer gives an empty optional for unreadable text, which becomes the standard
// invalid-property error.
ParametrosPuerto parametrosValidos(const QString& texto)
{
    const auto p = ParametrosPuerto::leer(texto);
    if (!p)
        valorNoValido();
    return *p;
}

// Only the uppercase letters E, O, M and S choose a parity; "N", a lowercase "e" or anything else
// gives none.
QSerialPort::Parity paridadDe(QChar letra)
{
    switch (letra.unicode()) {
    case 'E': return QSerialPort::EvenParity;
    case 'O': return QSerialPort::OddParity;
    case 'M': return QSerialPort::MarkParity;
    case 'S': return QSerialPort::SpaceParity;
    default: return QSerialPort::NoParity;
    }
}

// "1.5" and "2" choose their stop bits; every other text, "1" included, gives one stop bit.
QSerialPort::StopBits paradaDe(const QString& bits)
{
    if (bits == QLatin1String("1.5"))
        return QSerialPort::OneAndHalfStop;
    return bits == QLatin1String("2") ? QSerialPort::TwoStop : QSerialPort::OneStop;
}

QSerialPort::FlowControl flujoDe(int handshaking)
{
    // Both kinds at once (3) start as RTS/CTS; aplicarFlujo adds XON/XOFF.
    switch (handshaking) {
    case MSComm::comXOnXoff: return QSerialPort::SoftwareControl;
    case MSComm::comRTS:
    case MSComm::comRTSXOnXOff: return QSerialPort::HardwareControl;
    default: return QSerialPort::NoFlowControl;
    }
}

} // namespace

// readyRead feeds the receive event and errorOccurred feeds the lost-port handling; both
// connections last as long as the object.
MSComm::MSComm(QObject* parent) : QObject(parent)
{
    connect(&m_puerto, &QSerialPort::readyRead, this, &MSComm::alLlegarDatos);
    connect(&m_puerto, &QSerialPort::errorOccurred, this, &MSComm::alFallar);
}

MSComm::~MSComm()
{
    // The port closes with its member; no event may reach this half-destroyed object.
    QObject::disconnect(&m_puerto, nullptr, this, nullptr);
    m_puerto.close();
}

// A text starting with "/" is used as the device path; a number n maps to /dev/ttyS(n-1), so "3"
// gives /dev/ttyS2. Zero, negatives, non-numbers and a leading sign such as "+3" give an empty
// path, which callers treat as refused.
QString MSComm::dispositivoDe(const QString& commPort)
{
    const QString valor = commPort.trimmed();
    if (valor.startsWith(QLatin1Char('/')))
        return valor;
    bool ok = false;
    const int numero = valor.toInt(&ok);
    if (!ok || numero < 1 || !valor.front().isDigit())
        return QString();
    return QStringLiteral("/dev/ttyS%1").arg(numero - 1);
}

// System locations of the ports Qt finds, sorted so lists come out in a steady order.
QStringList MSComm::dispositivosDisponibles()
{
    QStringList r;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        r << info.systemLocation();
    r.sort();
    return r;
}

// Stores the trimmed path, or the number as toInt prints it, so "03" is kept as "3".
void MSComm::setCommPort(const QString& puerto)
{
    if (PortOpen())
        fallar(kPuertoYaAbierto, QStringLiteral("El puerto ya está abierto"));
    const QString dispositivo = dispositivoDe(puerto);
    if (dispositivo.isEmpty())
        fallar(kPuertoNoValido, QStringLiteral("Número de puerto no válido"));
    const QString valor = puerto.trimmed();
    m_commPort = valor.startsWith(QLatin1Char('/')) ? valor : QString::number(valor.toInt());
}

QString MSComm::Settings() const
{
    return m_settings;
}

// Validates a settings text without storing it, throwing the same error setSettings would.
void MSComm::comprobarSettings(const QString& texto)
{
    parametrosValidos(texto);
}

// The new text is parsed before anything changes, so a refused text leaves port and stored text
// untouched. The stored text becomes the parsed parameters' own text.
void MSComm::setSettings(const QString& texto)
{
    const ParametrosPuerto nuevos = parametrosValidos(texto);
    if (PortOpen()) {
        // Relies on the stored settings always reading back as parameters.
        const ParametrosPuerto anteriores = *ParametrosPuerto::leer(m_settings);
        try {
            // Refused settings can leave some values applied, because aplicarParametros stops at
            // the first refusal; hence the restore below.
            aplicarParametros(nuevos);
        } catch (const RuntimeError&) {
            // Leave the line as it was, so the stored text still describes it.
            try { aplicarParametros(anteriores); } catch (const RuntimeError&) {}
            throw;
        }
    }
    m_settings = nuevos.texto();
}

// The new value is stored before it is applied because aplicarFlujo reads m_handshaking. On
// refusal the old value is restored and reapplied, and the first error is rethrown.
void MSComm::setHandshaking(int valor)
{
    if (valor < comNone || valor > comRTSXOnXOff)
        valorNoValido();
    const int anterior = m_handshaking;
    m_handshaking = valor;
    if (!PortOpen())
        return;
    try {
        aplicarFlujo();
    } catch (const RuntimeError&) {
        m_handshaking = anterior;
        try { aplicarFlujo(); } catch (const RuntimeError&) {}
        throw;
    }
}

void MSComm::aplicarParametros(const ParametrosPuerto& p)
{
    // The chain stops at the first setting the port refuses; the ones before it stay applied.
    const bool ok = m_puerto.setBaudRate(p.velocidad) && m_puerto.setDataBits(QSerialPort::DataBits(p.bitsDatos))
                    && m_puerto.setParity(paridadDe(p.paridad)) && m_puerto.setStopBits(paradaDe(p.bitsParada));
    if (!ok)
        fallar(kConfiguracionRechazada,
               QStringLiteral("El puerto %1 no admite la configuración %2: %3")
                   .arg(m_puerto.portName(), p.texto(), motivo(m_puerto)));
}

// Sets the flow control Qt supports, then, for comRTSXOnXOff only, adds XON/XOFF on top of
// hardware control. It needs an open port, since it uses the native handle.
void MSComm::aplicarFlujo()
{
    if (!m_puerto.setFlowControl(flujoDe(m_handshaking)))
        fallar(kConfiguracionRechazada,
               QStringLiteral("El puerto %1 no admite el control de flujo: %2").arg(m_puerto.portName(), motivo(m_puerto)));
    if (m_handshaking != comRTSXOnXOff)
        return;
    // QSerialPort offers one kind of flow control at a time; the line discipline takes both.
    termios tio {};
    const int fd = int(m_puerto.handle());
    if (tcgetattr(fd, &tio) != 0)
        fallar(kConfiguracionRechazada, QStringLiteral("El puerto %1 no admite el control de flujo").arg(m_puerto.portName()));
    // Only adds the software flags, keeping whatever hardware flow control setFlowControl set.
    tio.c_iflag |= IXON | IXOFF;
    if (tcsetattr(fd, TCSANOW, &tio) != 0)
        fallar(kConfiguracionRechazada, QStringLiteral("El puerto %1 no admite el control de flujo").arg(m_puerto.portName()));
}

void MSComm::setPortOpen(bool abrir)
{
    if (!abrir) {
        if (PortOpen()) {
            // Makes alFallar ignore errors raised while this close is in progress.
            m_cerrando = true;
            m_puerto.close();
            m_cerrando = false;
        }
        // Break is cleared even when the port was already closed, so Break never reads true for a
        // closed port.
        m_break = false;
        return;
    }
    if (PortOpen())
        fallar(kPuertoYaAbierto, QStringLiteral("El puerto ya está abierto"));

    const QString dispositivo = Dispositivo();
    const ParametrosPuerto p = *ParametrosPuerto::leer(m_settings);
    m_puerto.setPortName(dispositivo);
    // Line settings are set before open so the device opens with them; any refusal shows up when
    // open or aplicarFlujo runs.
    m_puerto.setBaudRate(p.velocidad);
    m_puerto.setDataBits(QSerialPort::DataBits(p.bitsDatos));
    m_puerto.setParity(paridadDe(p.paridad));
    m_puerto.setStopBits(paradaDe(p.bitsParada));
    m_puerto.setFlowControl(flujoDe(m_handshaking));
    // Device-not-found and permission errors get their own numbers and messages; every other
    // failure carries the system reason.
    if (!m_puerto.open(QIODevice::ReadWrite)) {
        const QSerialPort::SerialPortError error = m_puerto.error();
        const QString detalle = motivo(m_puerto);
        // Clears the error so a later error() check does not report this stale failure.
        m_puerto.clearError();
        if (error == QSerialPort::DeviceNotFoundError)
            fallar(kPuertoNoValido, QStringLiteral("No existe el puerto %1").arg(dispositivo));
        if (error == QSerialPort::PermissionError)
            fallar(kPuertoNoDisponible,
                   QStringLiteral("El puerto %1 está en uso o no hay permiso para abrirlo").arg(dispositivo));
        fallar(kPuertoNoDisponible, QStringLiteral("No se puede abrir el puerto %1: %2").arg(dispositivo, detalle));
    }
    try {
        // Runs after open because the termios step needs the descriptor; on failure the port is
        // closed again rather than left half-configured.
        aplicarFlujo();
    } catch (const RuntimeError&) {
        setPortOpen(false);
        throw;
    }
}

// Zero means Input reads everything buffered.
void MSComm::setInputLen(int n)
{
    if (n < 0)
        valorNoValido();
    m_inputLen = n;
}

void MSComm::setInBufferSize(int n)
{
    if (n < 1)
        valorNoValido();
    m_inBufferSize = n;
}

// Zero turns the receive event off.
void MSComm::setRThreshold(int n)
{
    if (n < 0)
        valorNoValido();
    m_rThreshold = n;
}

void MSComm::setInputMode(int modo)
{
    if (modo != comInputModeText && modo != comInputModeBinary)
        valorNoValido();
    m_inputMode = modo;
}

// `operacion` names the property in the message, such as "Output: la operación sólo es válida con
// el puerto abierto".
void MSComm::exigirAbierto(const char* operacion) const
{
    if (!PortOpen())
        fallar(kPuertoCerrado, QStringLiteral("%1: la operación sólo es válida con el puerto abierto")
                                   .arg(QLatin1String(operacion)));
}

void MSComm::setBreak(bool activo)
{
    exigirAbierto("Break");
    if (!m_puerto.setBreakEnabled(activo))
        fallar(kConfiguracionRechazada,
               QStringLiteral("El puerto %1 no admite la señal de parada: %2").arg(m_puerto.portName(), motivo(m_puerto)));
    // Recorded only after the device accepted the change.
    m_break = activo;
}

void MSComm::setOutput(const QString& texto)
{
    exigirAbierto("Output");
    // Characters outside Latin-1 are written as "?", as QString::toLatin1 converts them.
    const QByteArray bytes = texto.toLatin1();
    // PortOpen is checked again because a write failure can reach alFallar, which closes the port
    // during the write.
    if (m_puerto.write(bytes) != bytes.size() || !PortOpen())
        fallar(kPuertoPerdido, QStringLiteral("No se pudo escribir en el puerto %1").arg(Dispositivo()));
    // Hand the bytes to the driver now rather than on the next pass of the event
    // loop: the request must leave even while the screen is busy.
    m_puerto.flush();
}

QString MSComm::Input()
{
    exigirAbierto("Input");
    // With InputLen 5 and 12 bytes waiting, this returns 5 characters and leaves 7; each byte
    // becomes one character.
    const QByteArray bytes = m_inputLen > 0 ? m_puerto.read(m_inputLen) : m_puerto.readAll();
    return QString::fromLatin1(bytes);
}

int MSComm::InBufferCount() const
{
    return PortOpen() ? int(m_puerto.bytesAvailable()) : 0;
}

// The value is checked before the port state, so a nonzero value gives the invalid-value error
// even when the port is closed.
void MSComm::setInBufferCount(int n)
{
    if (n != 0)
        valorNoValido();
    exigirAbierto("InBufferCount");
    m_puerto.clear(QSerialPort::Input);
}

// Checks for data without waiting. waitForReadyRead may deliver readyRead, which feeds
// alLlegarDatos even when the event loop is busy elsewhere.
void MSComm::Sondear()
{
    // Nothing there is no failure of the port: the time-out it reports goes.
    if (PortOpen() && !m_puerto.waitForReadyRead(0) && m_puerto.error() == QSerialPort::TimeoutError)
        m_puerto.clearError();
}

// Stores the event code before emitting, so handlers of OnComm can read which event it was.
void MSComm::RaiseCommEvent(int evento)
{
    m_commEvent = evento;
    emit OnComm();
}

void MSComm::alLlegarDatos()
{
    // With RThreshold 1, every arrival raises the event; with 0, none does.
    if (m_rThreshold > 0 && m_puerto.bytesAvailable() >= m_rThreshold)
        RaiseCommEvent(comEvReceive);
}

void MSComm::alFallar(QSerialPort::SerialPortError error)
{
    switch (error) {
    case QSerialPort::ReadError:
    case QSerialPort::WriteError:
    case QSerialPort::ResourceError:
    case QSerialPort::UnknownError:
        break;
    default:
        // Failures of a call (open, a setting) are reported by that call.
        return;
    }
    // Errors raised by a close in progress, or arriving after the port is already shut, are
    // dropped.
    if (m_cerrando || !PortOpen())
        return;
    // A vanished device keeps reporting the same error on every pass of the event
    // loop while it stays open: close it at the first one.
    const RuntimeError falla(kPuertoPerdido,
                             QStringLiteral("Se perdió la comunicación con el puerto %1: %2")
                                 .arg(Dispositivo(), motivo(m_puerto)),
                             kOrigen);
    // The port is closed before PortLost is emitted, so handlers already see it closed and can
    // reopen it.
    setPortOpen(false);
    m_puerto.clearError();
    emit PortLost(falla);
}
