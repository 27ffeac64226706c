#include "Balanza.h"
#include "AlmacenPuerto.h"
#include "frmProps.h"
#include "platform/serial/ParametrosPuerto.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Numbers.h"
#include "platform/suite/UtilidadesComunes.h"
#include "platform/suite/widgets/EntradaRechazada.h"
#include "platform/suite/widgets/Espera.h"
#include "platform/ui/Dialogs.h"
#include "startup/Configuracion.h"
#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <cmath>
#include <utility>

namespace {

const QString kTituloErrorPuerto = QStringLiteral("Haga clic en Cancelar para salir, clic en Aceptar para ignorar.");
const QString kSolicitud = QString(QChar(5));

enum class Reaccion { Nada, Recibir, Estado, Error };
struct EventoPuerto {
    Reaccion reaccion;
    QString texto;
};

EventoPuerto eventoPuerto(int codigo)
{
    switch (codigo) {
    case MSComm::comEvSend: return {Reaccion::Nada, {}};
    case MSComm::comEvReceive: return {Reaccion::Recibir, {}};
    case MSComm::comEvCTS: return {Reaccion::Estado, QStringLiteral("Detectado cambio en CTS")};
    case MSComm::comEvDSR: return {Reaccion::Estado, QStringLiteral("Detectado cambio en DSR")};
    case MSComm::comEvCD: return {Reaccion::Estado, QStringLiteral("Detectado cambio en CD")};
    case MSComm::comEvRing: return {Reaccion::Estado, QStringLiteral("El teléfono está sonando")};
    case MSComm::comEvEOF: return {Reaccion::Estado, QStringLiteral("Detectado el final del archivo")};
    case MSComm::comEventBreak: return {Reaccion::Error, QStringLiteral("Parada recibida")};
    case MSComm::comEventCTSTO: return {Reaccion::Error, QStringLiteral("Soprepasado el tiempo de espera de CTS")};
    case MSComm::comEventDSRTO: return {Reaccion::Error, QStringLiteral("Sobrepasado el tiempo de espera de DSR")};
    case MSComm::comEventFrame: return {Reaccion::Nada, {}};
    case MSComm::comEventOverrun: return {Reaccion::Error, QStringLiteral("Error de sobrecarga")};
    case MSComm::comEventCDTO:
        return {Reaccion::Error, QStringLiteral("Sobrepasado el tiempo de espera de detección de portadora")};
    case MSComm::comEventRxOver: return {Reaccion::Error, QStringLiteral("Desbordamiento en el búfer de recepción")};
    case MSComm::comEventRxParity: return {Reaccion::Nada, {}};
    case MSComm::comEventTxFull: return {Reaccion::Error, QStringLiteral("Búfer de transmisión lleno")};
    case MSComm::comEventDCB: return {Reaccion::Error, QStringLiteral("Error recibiendo DCB")};
    default: return {Reaccion::Error, QStringLiteral("Error o evento desconocido")};
    }
}

bool esSi(const QString& valor)
{
    return valor.trimmed().compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0;
}

// Numbers the station writes into a field or a setting and reads back with the
// leading-number rule: "." as the decimal point, so "2.5" reads back as 2.5.
QString textoNumero(double valor)
{
    return Money::fromDouble(valor).toPlainString();
}

} // namespace

Balanza::Balanza(QWidget* formulario, const ControlesBalanza& controles, Configuracion configuracion)
    : ControlesBalanza(controles), m_formulario(formulario), m_configuracion(std::move(configuracion))
{
    Timer1.setInterval(kIntervaloInicial);
    TimerReapertura.setInterval(kIntervaloReapertura);
    connect(&Timer1, &QTimer::timeout, this, &Balanza::Timer1_Timer);
    connect(&TimerReapertura, &QTimer::timeout, this, &Balanza::reintentarApertura);
    // The conversation's waits are never shorter than they say: a coarse timer
    // may run out a twentieth early, and a reply on its way at the very end of
    // a wait would be taken for no reply.
    for (QTimer* espera : {&TimerRespuesta, &TimerPlazo, &TimerSilencio}) {
        espera->setSingleShot(true);
        espera->setTimerType(Qt::PreciseTimer);
    }
    TimerRespuesta.setInterval(kEsperaRespuesta);
    connect(&TimerRespuesta, &QTimer::timeout, this, &Balanza::finEspera);
    TimerPlazo.setInterval(ConversacionBalanza::kPlazo);
    connect(&TimerPlazo, &QTimer::timeout, this, &Balanza::finPlazo);
    connect(&TimerSilencio, &QTimer::timeout, this, &Balanza::silencio);
    connect(&MSComm1, &MSComm::OnComm, this, &Balanza::MSComm1_OnComm);
    connect(&MSComm1, &MSComm::PortLost, this, &Balanza::alPerderPuerto);
    connect(CMdPesar, &QPushButton::clicked, this, &Balanza::CMdPesar_Click);
    connect(Chkautomatica, &QCheckBox::toggled, this, &Balanza::Chkautomatica_Click);
    connect(CmdConfig, &QPushButton::clicked, this, &Balanza::CmdConfig_Click);
    // What the operator types into the weight field is the operator's weight
    // (the program's own setText does not say it was edited).
    connect(kilos, &QLineEdit::textEdited, this, &Balanza::tecleado);
    connect(kilos, &QLineEdit::textChanged, this, [this](const QString& texto) { m_conversacion.CampoCambiado(texto); });
    TxtSegundos->installEventFilter(this);
    CMdPesar->installEventFilter(this);
    kilos->installEventFilter(this);

    m_inicial = {ChkBalanza->isChecked(), Chkautomatica->isChecked(), Val(TxtSegundos->text())};
    // The OFF picture from the start: the port is closed until it is opened.
    EstadoBalanza();
}

Balanza::~Balanza()
{
    Timer1.stop();
    TimerReapertura.stop();
    // The dialog works on this scale's port.
    delete m_props.data();
}

bool Balanza::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == TxtSegundos && evento->type() == QEvent::FocusOut)
        TxtSegundos_LostFocus();
    // A double click on PESAR is one request: its second click (the press that
    // comes as a double click) does not press the button again. A second request
    // the scale does not answer would empty the weight it gave for the first.
    if (objeto == CMdPesar && evento->type() == QEvent::MouseButtonDblClick)
        return true;
    // A key typed into a reading without replacing all of it (End and a digit)
    // keeps part of the reading: the text is no weight. A key that types nothing
    // (an arrow, End, Enter, Esc) tells nothing of the next one typed: the arrows
    // leave the field, and the field they leave is no longer selected.
    if (objeto == kilos && evento->type() == QEvent::KeyPress && m_conversacion.MuestraLectura()) {
        using Clase = kit::EntradaRechazada::Clase;
        const Clase clase = kit::EntradaRechazada::ClaseDe(*static_cast<QKeyEvent*>(evento));
        const bool escribe = clase != Clase::Movimiento && clase != Clase::Fin && clase != Clase::Modificador
                          && static_cast<QKeyEvent*>(evento)->key() != Qt::Key_Escape;
        m_sobreLectura = escribe && !kilos->text().isEmpty() && kilos->selectedText() != kilos->text();
    }
    return QObject::eventFilter(objeto, evento);
}

void Balanza::IniciarBalanza()
{
    const bool usa = esSi(m_configuracion.Cfg(kUsaBalanza));
    ChkBalanza->setChecked(usa);
    CMdPesar->setEnabled(usa);
    if (usa)
        AbrirComm();

    Chkautomatica->setChecked(esSi(m_configuracion.Cfg(kAutomatica)));

    const double segundos = Val(m_configuracion.Cfg(kSegundos));
    TxtSegundos->setText(segundos == 0 ? QStringLiteral("3") : textoNumero(segundos));

    // A period the timer cannot take leaves it at its design interval.
    const qint64 ms = std::llround(Val(TxtSegundos->text()) * 1000);
    if (ms >= 0 && ms <= kIntervaloMaximo)
        ponerIntervalo(ms);
    ponerTimer1(Chkautomatica->isChecked());

    m_inicial = {usa, Chkautomatica->isChecked(), Val(TxtSegundos->text())};
}

void Balanza::AbrirComm()
{
    ui::ReentryGuard guardia(m_abriendo);
    if (!guardia.entered())
        return;
    gUtilidades().PrepararFormulario(m_formulario, Variant(0));
    TimerReapertura.stop();
    m_abrirPedido = false;
    for (;;) {
        RuntimeError falla;
        const Apertura resultado = abrirConAlmacen(falla);
        if (resultado == Apertura::Abierto) {
            m_abrirPedido = true;
            m_falloAvisado = false;
            break;
        }
        avisar(falla);
        m_falloAvisado = true;
        // Settings the port refuses stay refused until the operator changes them.
        if (resultado == Apertura::AjustesInvalidos)
            break;
        m_abrirPedido = true;
        // The operator may pick another port; an accepted choice is tried at once.
        if (!MostrarPropiedades(true))
            break;
    }
    EstadoBalanza();
    if (m_abrirPedido && !MSComm1.PortOpen())
        TimerReapertura.start();
}

Balanza::Apertura Balanza::abrirConAlmacen(RuntimeError& falla)
{
    MSComm1.setPortOpen(false);
    try {
        aplicarAlmacen();
        MSComm1.setInputLen(0);
        MSComm1.setInBufferSize(1);
        MSComm1.setRThreshold(1);
        MSComm1.setInputMode(MSComm::comInputModeText);
    } catch (const RuntimeError& e) {
        falla = e;
        return Apertura::AjustesInvalidos;
    }
    try {
        MSComm1.setPortOpen(true);
        MSComm1.setBreak(false);
    } catch (const RuntimeError& e) {
        falla = e;
        MSComm1.setPortOpen(false);
        return Apertura::NoAbre;
    }
    // A reply cut short by the reopening is no reading, and its rest is none either.
    descartarRespuestas();
    return Apertura::Abierto;
}

QString Balanza::puertoAlmacenado() const
{
    const QString valor = AlmacenPuerto::leer(AlmacenPuerto::kCommPort).trimmed();
    if (valor.isEmpty())
        return MSComm1.CommPort(); // a missing key keeps the port as it is
    if (valor.startsWith(QLatin1Char('/')))
        return valor;
    qint64 numero = 0;
    if (!parseWholeNumber(valor, &numero))
        throw RuntimeError(MSComm::kPuertoNoValido, QStringLiteral("Número de puerto no válido"), QStringLiteral("MSComm"));
    return QString::number(numero);
}

void Balanza::aplicarAlmacen()
{
    // An empty or missing key leaves the port's value as it is.
    const QString settings = AlmacenPuerto::leer(AlmacenPuerto::kSettings);
    if (!settings.isEmpty())
        MSComm1.setSettings(settings);
    const QString puerto = puertoAlmacenado();
    if (puerto != MSComm1.CommPort())
        MSComm1.setCommPort(puerto);
    const QString flujo = AlmacenPuerto::leer(AlmacenPuerto::kHandshaking);
    if (!flujo.isEmpty()) {
        qint64 valor = 0;
        if (!parseWholeNumber(flujo, &valor))
            throw RuntimeError(ErrorEstandar::ValorDePropiedadNoValido, QStringLiteral("MSComm"));
        // Clamped into int range only; the port's own check refuses anything outside 0 to 3.
        MSComm1.setHandshaking(int(std::clamp<qint64>(valor, -1, 4)));
    }
    const QString eco = AlmacenPuerto::leer(AlmacenPuerto::kEcho);
    if (!eco.isEmpty())
        MSComm1.setEcho(AlmacenPuerto::ecoDe(eco));
}

void Balanza::EstadoBalanza()
{
    const bool abierto = MSComm1.PortOpen();
    ImgOn->setVisible(abierto);
    iMGoFF->setVisible(!abierto);
}

void Balanza::GrabaBalanza()
{
    const bool usa = ChkBalanza->isChecked();
    CMdPesar->setEnabled(usa);
    if (usa != m_inicial.usa)
        m_configuracion.GrabaDfg(kUsaBalanza, usa ? QStringLiteral("SI") : QStringLiteral("NO"));

    const bool automatica = Chkautomatica->isChecked();
    ponerTimer1(automatica);
    if (automatica != m_inicial.automatica)
        m_configuracion.GrabaDfg(kAutomatica, automatica ? QStringLiteral("SI") : QStringLiteral("NO"));

    const double segundos = Val(TxtSegundos->text());
    if (segundos != m_inicial.segundos)
        m_configuracion.GrabaDfg(kSegundos, segundos <= 10 ? textoNumero(segundos) : QStringLiteral("3"));
}

void Balanza::CMdPesar_Click()
{
    pedir(ConversacionBalanza::Origen::Operador);
}

void Balanza::pedir(ConversacionBalanza::Origen origen)
{
    // A confirmation waiting takes the answer to the requests made before it:
    // none is asked meanwhile (the automatic reading's tick waits too).
    if (!m_conversacion.PuedePedir(origen))
        return;
    try {
        // With no request unanswered, what the port holds (the rest of a reply
        // whose wait ran out, noise) answers nothing: it goes before the request,
        // where it drops nothing that answers it.
        if (m_conversacion.Pendientes() == 0) {
            MSComm1.setInBufferCount(0);
            TimerSilencio.stop();
        }
        MSComm1.setOutput(kSolicitud);
    } catch (const RuntimeError&) {
        // A closed port (scale not in use, or failed) simply gets no request.
        return;
    }
    if (m_conversacion.Pedir(origen))
        TimerPlazo.start();
    // The wait is judged from the latest request.
    TimerRespuesta.start();
}

void Balanza::finEspera()
{
    timerVencido(TimerRespuesta, &ConversacionBalanza::FinEspera);
}

void Balanza::finPlazo()
{
    timerVencido(TimerPlazo, &ConversacionBalanza::Plazo);
}

void Balanza::timerVencido(QTimer& timer, ConversacionBalanza::Cambio (ConversacionBalanza::*evento)())
{
    // A busy event loop is no silent scale: what the driver holds is taken first,
    // and a reply under way is read when the line goes quiet.
    MSComm1.Sondear();
    const ConversacionBalanza::Cambio cambio = (m_conversacion.*evento)();
    if (cambio.prolongar)
        timer.start();
    aplicar(cambio);
}

std::optional<QString> Balanza::PesoParaConfirmar(QWidget* cancelar)
{
    // The first confirmation goes on when the scale answers; this one does nothing.
    if (m_conversacion.ConfirmacionEnEspera())
        return std::nullopt;
    m_conversacion.Automatica(lecturaAutomatica());
    m_confirmacion = m_conversacion.Confirmar();
    if (!m_confirmacion) {
        // The confirmation waits for the wait of the requests before the press,
        // prolonged while a reply is under way, but never longer than this from
        // the press.
        TimerPlazo.start();
        // Esc, the screen's cancel button or closing the window end the wait
        // with nothing recorded; the rest of the operator's input is refused.
        kit::Espera espera({kEsperandoBalanza, [this] { aplicar(m_conversacion.Cancelar()); }, {cancelar}});
        QEventLoop bucle;
        connect(this, &Balanza::ConfirmacionResuelta, &bucle, &QEventLoop::quit);
        while (!m_confirmacion) {
            if (bucle.exec() < 0) {
                // The program is ending (its last window closed and its event
                // loop quit): no answer can come any more, and nothing is recorded.
                TimerPlazo.stop();
                descartarRespuestas();
                return std::nullopt;
            }
        }
    }
    if (*m_confirmacion == ConversacionBalanza::Confirmacion::Registrar)
        return kilos->text();
    if (const QString aviso = ConversacionBalanza::AvisoDe(*m_confirmacion, lecturaAutomatica()); !aviso.isEmpty())
        ui::MsgBox(aviso, ui::vbOKOnly | ui::vbExclamation, QStringLiteral("Aviso"));
    return std::nullopt;
}

void Balanza::tecleado(const QString& texto)
{
    m_conversacion.Automatica(lecturaAutomatica());
    m_conversacion.Teclear(texto, std::exchange(m_sobreLectura, false));
    // A reply that comes meanwhile waits for the operator's entry there to end.
    if (std::exchange(m_finEntradaPedido, true))
        return;
    kit::Espera::TrasEntrada(kilos, [this] {
        m_finEntradaPedido = false;
        aplicar(m_conversacion.FinEntrada());
    });
}

bool Balanza::lecturaAutomatica() const
{
    return m_timer1Habilitado && Timer1.interval() > 0 && MSComm1.PortOpen();
}

void Balanza::Timer1_Timer()
{
    m_conversacion.Automatica(lecturaAutomatica());
    pedir(ConversacionBalanza::Origen::Automatica);
}

void Balanza::MSComm1_OnComm()
{
    const EventoPuerto evento = eventoPuerto(MSComm1.CommEvent());
    switch (evento.reaccion) {
    case Reaccion::Nada:
        return;
    case Reaccion::Recibir:
        recibirRespuesta();
        return;
    case Reaccion::Estado:
        estado(evento.texto);
        return;
    case Reaccion::Error:
        estado(evento.texto);
        QApplication::beep();
        // Further errors while the box is up go to the status line only; the
        // box waits for any wait running.
        if (m_mostrandoError)
            return;
        m_mostrandoError = true;
        kit::Espera::Despues(this, [this, texto = evento.texto] {
            const int respuesta = ui::MsgBox(texto, ui::vbOKCancel, kTituloErrorPuerto);
            m_mostrandoError = false;
            if (respuesta == ui::vbCancel) {
                MSComm1.setPortOpen(false);
                m_abrirPedido = false; // the operator closed it: not reopened behind the operator's back
                TimerReapertura.stop();
                EstadoBalanza();
            }
        });
        return;
    }
}

void Balanza::recibirRespuesta()
{
    QString bytes;
    try {
        bytes = MSComm1.Input();
    } catch (const RuntimeError&) {
        return;
    }
    aplicar(m_conversacion.Recibir(bytes));
    // The reply ends where the line goes quiet.
    if (m_conversacion.EnRafaga())
        TimerSilencio.start(intervaloSilencio());
}

void Balanza::silencio()
{
    // A busy event loop is no quiet line: what the driver holds now is taken
    // first, and when anything came the quiet starts again from it.
    MSComm1.Sondear();
    if (!TimerSilencio.isActive())
        aplicar(m_conversacion.Silencio());
}

int Balanza::intervaloSilencio() const
{
    // Ten characters of ten bits each at the port's speed.
    const std::optional<ParametrosPuerto> p = ParametrosPuerto::leer(MSComm1.Settings());
    const qint64 velocidad = p && p->velocidad > 0 ? p->velocidad : 9600;
    return int(std::clamp<qint64>((100 * 1000 + velocidad - 1) / velocidad, kSilencioMinimo, kEsperaRespuesta / 2));
}

void Balanza::descartarRespuestas()
{
    TimerSilencio.stop();
    aplicar(m_conversacion.Descartar());
}

void Balanza::aplicar(const ConversacionBalanza::Cambio& cambio)
{
    // Only its own word leaves the status line (another event told since stays).
    if (cambio.quitarAviso && lblDesc->text().startsWith(QStringLiteral("Estado:") + *cambio.quitarAviso))
        lblDesc->clear();
    if (cambio.aviso)
        estado(*cambio.aviso);
    if (cambio.kilos) {
        kilos->setText(*cambio.kilos);
        // A reading that lands while the operator has the keyboard in the field
        // (selected to be typed over) is shown selected whole, as the field is
        // when it takes the keyboard: the next key typed replaces it and starts
        // the operator's own weight, never one made of the reading and the keys.
        if (cambio.pesoLeido && kilos->window()->focusWidget() == kilos)
            kilos->selectAll();
    }
    if (cambio.pesoLeido)
        emit PesoLeido();
    if (cambio.leida)
        emit RespuestaLeida();
    if (cambio.confirmacion) {
        m_confirmacion = cambio.confirmacion;
        emit ConfirmacionResuelta();
    }
}

void Balanza::alPerderPuerto(const RuntimeError& falla)
{
    // A reply cut short by the lost device is no reading.
    descartarRespuestas();
    estado(falla.Description());
    EstadoBalanza();
    if (m_abrirPedido)
        TimerReapertura.start();
    if (m_falloAvisado)
        return;
    m_falloAvisado = true;
    // The box waits for any wait running (a statement waiting for its lock, a
    // confirmation): the state above changed at once.
    kit::Espera::Despues(this, [this, falla] { avisar(falla); });
}

void Balanza::reintentarApertura()
{
    if (MSComm1.PortOpen() || !m_abrirPedido || m_abriendo) {
        TimerReapertura.stop();
        return;
    }
    RuntimeError falla;
    switch (abrirConAlmacen(falla)) {
    case Apertura::Abierto:
        TimerReapertura.stop();
        m_falloAvisado = false;
        EstadoBalanza();
        break;
    case Apertura::AjustesInvalidos:
        // Only the operator can mend these; trying them again changes nothing.
        TimerReapertura.stop();
        m_abrirPedido = false;
        break;
    case Apertura::NoAbre:
        break; // the next tick tries again
    }
}

void Balanza::avisar(const RuntimeError& falla)
{
    ui::ReentryGuard guardia(m_avisando);
    if (guardia.entered())
        ui::MsgBox(falla.Description(), ui::vbOKOnly | ui::vbExclamation);
}

void Balanza::estado(const QString& texto)
{
    lblDesc->setText(QStringLiteral("Estado:") + texto + QLatin1Char(' ')
                     + Format(Variant(QDateTime::currentDateTime()), QStringLiteral("hh:mm:ss")));
}

void Balanza::Chkautomatica_Click()
{
    ponerTimer1(Chkautomatica->isChecked());
}

void Balanza::TxtSegundos_LostFocus()
{
    const double segundos = Val(TxtSegundos->text());
    if (segundos > 10 || segundos < 0) {
        ui::MsgBox(QStringLiteral("Maximo 10 segundos"), ui::vbOKOnly);
        TxtSegundos->setText(QStringLiteral("3"));
        return;
    }
    ponerIntervalo(std::llround(segundos * 1000));
}

void Balanza::CmdConfig_Click()
{
    // The port is opened with the stored choice once the operator accepts it;
    // "Cancelar" leaves the port as it was.
    MostrarPropiedades(false);
    if (m_props)
        connect(m_props.data(), &QDialog::accepted, this, &Balanza::abrirTrasAceptar, Qt::UniqueConnection);
}

void Balanza::abrirTrasAceptar()
{
    try {
        if (!MSComm1.PortOpen() && !m_abrirPedido)
            AbrirComm();
    } catch (const RuntimeError&) {
    }
}

bool Balanza::MostrarPropiedades(bool modal)
{
    if (m_props && m_props->isVisible()) {
        m_props->raise();
        m_props->activateWindow();
        return false;
    }
    auto* dialogo = new frmProps(MSComm1, m_formulario);
    dialogo->setAttribute(Qt::WA_DeleteOnClose);
    m_props = dialogo;
    if (modal)
        return dialogo->exec() == QDialog::Accepted;
    connect(dialogo, &QDialog::accepted, this, &Balanza::AplicarPropiedades);
    dialogo->show();
    return false;
}

frmProps* Balanza::propiedades() const
{
    return m_props;
}

void Balanza::AplicarPropiedades()
{
    try {
        const bool abierto = MSComm1.PortOpen();
        // Another device for an open port, or a port the scale is waiting for:
        // open it with the new choice now.
        if ((abierto && puertoAlmacenado() != MSComm1.CommPort()) || (!abierto && m_abrirPedido)) {
            AbrirComm();
            return;
        }
        aplicarAlmacen();
    } catch (const RuntimeError& e) {
        avisar(e);
    }
    EstadoBalanza();
}

void Balanza::ponerTimer1(bool habilitado)
{
    m_timer1Habilitado = habilitado;
    m_conversacion.Automatica(lecturaAutomatica());
    if (habilitado && Timer1.interval() > 0) {
        if (!Timer1.isActive())
            Timer1.start();
    } else {
        Timer1.stop();
    }
}

void Balanza::ponerIntervalo(qint64 milisegundos)
{
    Timer1.setInterval(int(milisegundos));
    // Period 0 means no ticks (a zero-interval QTimer would fire without pause).
    ponerTimer1(m_timer1Habilitado);
}

Balanza::Configuracion Balanza::Configuracion::DelPrograma()
{
    return {[](const QString& clave) { return ModGlobal::Cfg(clave); },
            [](const QString& clave, const QString& valor) { ModGlobal::GrabaDfg(clave, Variant(valor)); }};
}
