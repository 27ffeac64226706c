#pragma once
// The serial-port control the station screens weigh through, over QSerialPort.
// It keeps the members and event codes the scale code has always used, so that
// code reads as it always has. A property change the port cannot take throws a
// RuntimeError with one of the numbers below; the caller decides what to show.
//
// Port names: a CommPort value n is the device "/dev/ttyS<n-1>"; a value that is
// a device path (a USB adapter, a by-id link, a pseudo-terminal) is used as it is.
//
// Events: OnComm is raised with CommEvent comEvReceive when at least RThreshold
// bytes are waiting. A port that fails while open (device unplugged, read or
// write error) is closed at once and reported through PortLost, never again
// through a stream of errors.
#include "ParametrosPuerto.h"
#include "platform/runtime/RuntimeError.h"
#include <QObject>
#include <QSerialPort>
#include <QString>
#include <QStringList>

class MSComm : public QObject {
    Q_OBJECT
public:
    // CommEvent values.
    enum Evento : int {
        comEvSend = 1, comEvReceive = 2, comEvCTS = 3, comEvDSR = 4, comEvCD = 5, comEvRing = 6, comEvEOF = 7,
        comEventBreak = 1001, comEventCTSTO = 1002, comEventDSRTO = 1003, comEventFrame = 1004,
        comEventOverrun = 1006, comEventCDTO = 1007, comEventRxOver = 1008, comEventRxParity = 1009,
        comEventTxFull = 1010, comEventDCB = 1011
    };
    // Handshaking values.
    enum Flujo : int { comNone = 0, comXOnXoff = 1, comRTS = 2, comRTSXOnXOff = 3 };
    enum ModoEntrada : int { comInputModeText = 0, comInputModeBinary = 1 };

    // Error numbers of the failures the control raises.
    static constexpr long kValorNoValido = long(ErrorEstandar::ValorDePropiedadNoValido);
    static constexpr long kPuertoNoValido = 8002;
    static constexpr long kPuertoYaAbierto = 8005;
    static constexpr long kPuertoNoDisponible = 8010;
    static constexpr long kConfiguracionRechazada = 8015;
    static constexpr long kPuertoCerrado = 8018;
    static constexpr long kPuertoPerdido = 8020;

    explicit MSComm(QObject* parent = nullptr);
    ~MSComm() override;

    // The port as set: a number without blanks ("1") or a device path.
    QString CommPort() const { return m_commPort; }
    // Throws kPuertoNoValido for a value that names no port, kPuertoYaAbierto while open.
    void setCommPort(const QString& puerto);
    void setCommPort(int numero) { setCommPort(QString::number(numero)); }
    // The device a CommPort value names; "" when it names none.
    static QString dispositivoDe(const QString& commPort);
    QString Dispositivo() const { return dispositivoDe(m_commPort); }
    // The serial devices the system reports now (USB adapters included), by path.
    static QStringList dispositivosDisponibles();

    // "9600,N,8,1" (see ParametrosPuerto). Throws kValorNoValido for a text the
    // port cannot take, kConfiguracionRechazada when the open device refuses it.
    QString Settings() const;
    void setSettings(const QString& texto);
    // Throws exactly what setSettings would throw for the text on a closed port.
    static void comprobarSettings(const QString& texto);

    // 0 none, 1 XON/XOFF, 2 RTS/CTS, 3 both. Throws kValorNoValido outside 0 to 3.
    int Handshaking() const { return m_handshaking; }
    void setHandshaking(int valor);

    // A terminal's local echo of what it sends. Kept so the settings dialog can
    // show the stored choice; nothing on the line depends on it.
    bool Echo() const { return m_echo; }
    void setEcho(bool eco) { m_echo = eco; }

    bool PortOpen() const { return m_puerto.isOpen(); }
    // Opening applies CommPort, Settings and Handshaking; throws kPuertoYaAbierto,
    // kPuertoNoValido (no such device) or kPuertoNoDisponible (busy, no permission,
    // refused). Closing a closed port does nothing.
    void setPortOpen(bool abrir);

    // Characters one Input read takes; 0 takes everything waiting.
    int InputLen() const { return m_inputLen; }
    void setInputLen(int n);
    // Kept as set: the driver's queue holds what arrives, so no byte is dropped
    // for a small value.
    int InBufferSize() const { return m_inBufferSize; }
    void setInBufferSize(int n);
    // Waiting bytes that raise comEvReceive; 0 raises no receive events.
    int RThreshold() const { return m_rThreshold; }
    void setRThreshold(int n);
    // Text and binary both read each byte as one character (Latin-1).
    int InputMode() const { return m_inputMode; }
    void setInputMode(int modo);

    // The break signal; the port must be open.
    bool Break() const { return m_break; }
    void setBreak(bool activo);

    // Sends the text, one byte per character; the port must be open.
    void setOutput(const QString& texto);
    // Reads what is waiting (at most InputLen characters); the port must be open.
    QString Input();
    // Bytes waiting; setting it to 0 discards them.
    int InBufferCount() const;
    void setInBufferCount(int n);
    // Takes what the driver holds now, without waiting for the event loop to
    // notice it: raises the receive event at once when anything came. A closed
    // port does nothing. (Whoever judges that the line went quiet asks first, so a
    // busy event loop never passes for a quiet line.)
    void Sondear();

    int CommEvent() const { return m_commEvent; }
    // Sets CommEvent and raises OnComm: how arrivals are reported, and how a line
    // event the driver does not report can still be delivered to the handler.
    void RaiseCommEvent(int evento);

signals:
    void OnComm();
    void PortLost(const RuntimeError& falla);

private:
    void alLlegarDatos();
    void alFallar(QSerialPort::SerialPortError error);
    void aplicarParametros(const ParametrosPuerto& p);
    void aplicarFlujo();
    void exigirAbierto(const char* operacion) const;

    QSerialPort m_puerto;
    QString m_commPort = QStringLiteral("1");
    QString m_settings = QStringLiteral("9600,N,8,1");
    int m_handshaking = comNone;
    bool m_echo = false;
    int m_inputLen = 0;
    int m_inBufferSize = 1024;
    int m_rThreshold = 0;
    int m_inputMode = comInputModeText;
    bool m_break = false;
    int m_commEvent = 0;
    bool m_cerrando = false;
};
