#pragma once
// The scale of a station screen: its serial port, the weight requests (on "&PESAR"
// and on every tick of the automatic reading), the scale's replies turned into
// kilograms in the screen's weight field, the port's events and state pictures,
// and the three scale settings of the settings table.
//
// A station screen creates one Balanza over its own scale controls and its
// settings services, calls IniciarBalanza while it loads and GrabaBalanza while
// it unloads; the rest runs on the controls' and the port's events.
//
// Protocol: the request is the single byte 5 (ENQ). A reply ends where the line
// goes quiet (TimerSilencio, a few characters' time), and LectorBalanza reads what
// came between a request and that silence, all or nothing (it says what a reply
// is). ConversacionBalanza holds the rest of the conversation: each request
// starts the wait (TimerRespuesta) again, a reply answers every request waiting,
// the weight field holds the last whole reply of the wait or nothing, a weight the
// operator types whole is the operator's (each reply of the automatic reading
// takes its place all the same), and "Confirma Pesada" waits for the answer of a
// request sent before the press and still waiting (PesoParaConfirmar), at most
// TimerPlazo from the press. A reply that comes while the operator types an
// entry into the weight field waits for the entry to end (kit::Espera::TrasEntrada);
// a reading that lands while the operator has the keyboard in the field is shown
// selected whole, so the keys typed next replace it. It says what no rule tells apart: a late reply
// followed by no reply to the next request, which is shown and confirmed as that
// request's reading. A double click on "&PESAR" is one request.
//
// A port that cannot be opened, or that fails or vanishes while open, is closed
// and the operator told once; the scale then tries it again every few seconds
// without a word until it opens, or until the operator opens it anew.
#include "ControlesBalanza.h"
#include "ConversacionBalanza.h"
#include "platform/serial/MSComm.h"
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <functional>

class frmProps;

class Balanza : public QObject, public ControlesBalanza {
    Q_OBJECT
public:
    // The settings rows of group "DATOS", through the screen's settings services
    // (Cfg reads a key's value, " " when missing; GrabaDfg creates or updates the row).
    struct Configuracion {
        std::function<QString(const QString& clave)> Cfg;
        std::function<void(const QString& clave, const QString& valor)> GrabaDfg;
        // The program's own settings table (ModGlobal::Cfg and GrabaDfg), as both
        // station screens use it.
        static Configuracion DelPrograma();
    };
    static inline const QString kUsaBalanza = QStringLiteral("UsaBalanzaMenudencias");
    static inline const QString kAutomatica = QStringLiteral("UsaBalanzaMenudenciasAutomatica");
    static inline const QString kSegundos = QStringLiteral("UsaBalanzaMenudenciasSegundo");

    // The status line's word for a reply that is no reading.
    static inline const QString kLecturaInvalida = ConversacionBalanza::kLecturaInvalida;

    static constexpr int kIntervaloInicial = 5000;    // Timer1 until the settings are read
    static constexpr int kIntervaloMaximo = 65535;    // the longest period the timer is given
    static constexpr int kIntervaloReapertura = 3000; // between quiet attempts on a failed port
    static constexpr int kEsperaRespuesta = ConversacionBalanza::kEspera;    // from the latest request: the scale's replies to it are read
    // The shortest quiet that ends a reply: a USB adapter hands the bytes of one
    // reply over in slices up to 16 ms apart. At low speeds ten characters' time.
    static constexpr int kSilencioMinimo = 50;
    // What the screen says while "Confirma Pesada" waits for the scale.
    static inline const QString kEsperandoBalanza = QStringLiteral("Esperando la balanza... (Esc cancela)");
    // The status line's word for a scale that does not answer.
    static inline const QString kSinRespuesta = ConversacionBalanza::kSinRespuesta;

    // `formulario` is the screen: the parent of the port dialog. Every control and
    // both services are required.
    Balanza(QWidget* formulario, const ControlesBalanza& controles, Configuracion configuracion);
    ~Balanza() override;

    MSComm MSComm1;
    QTimer Timer1;
    QTimer TimerReapertura;
    // The conversation's waits, precise timers: never shorter than they are said to be.
    QTimer TimerRespuesta; // the wait: runs from the latest request
    QTimer TimerPlazo;     // the longest a question stays unanswered, or a confirmation waits from its press
    QTimer TimerSilencio;  // runs from the last byte that came for a request

    // The screen's load: applies the stored scale settings and opens the port
    // when the scale is in use.
    void IniciarBalanza();
    // Closes the port and opens it again with the stored port settings.
    void AbrirComm();
    // ON picture while the port is open, OFF picture otherwise.
    void EstadoBalanza();
    // The screen's unload: enables the controls as ticked and stores the scale
    // settings the operator changed. The port is left as it is.
    void GrabaBalanza();

    void CMdPesar_Click();
    void Timer1_Timer();
    void MSComm1_OnComm();
    void Chkautomatica_Click();
    void TxtSegundos_LostFocus();
    void CmdConfig_Click();

    // Shows the port dialog for this scale's port. Modeless: returns at once and
    // the port takes the stored choice on "Aceptar". Modal: returns whether the
    // operator accepted. An open dialog is only brought to the front.
    bool MostrarPropiedades(bool modal);
    // Gives the port the settings the dialog stored: an open port on the same
    // device takes the line settings as it is, another device is opened in its
    // place, a closed port stays closed unless the scale is waiting for it.
    void AplicarPropiedades();

    // "Confirma Pesada" of either station asks this for the weight to record,
    // after taking the rest of the screen as it was at the press. The weight
    // field's text: at once when no request waits unanswered (the field holds
    // the weight the operator typed, or the reading that answered the latest
    // request); else once the scale has answered the requests sent before the
    // press (the operator's PESAR after a typed weight among them) (a wait of the form kit: the screen says so, the
    // operator's input to it is refused, Esc or `cancelar` ends it; no request
    // goes out meanwhile). nullopt: nothing may be recorded: the scale gave no
    // weight for the requests waiting (the operator is told), the operator
    // cancelled, or an earlier confirmation is still waiting.
    std::optional<QString> PesoParaConfirmar(QWidget* cancelar = nullptr);
    // A request's wait runs.
    bool Esperando() const { return m_conversacion.Esperando(); }
    // Requests sent and not answered yet.
    int Pendientes() const { return m_conversacion.Pendientes(); }
    // The operator's PESAR is among the requests not answered yet (a tick of
    // the automatic reading alone is not).
    bool PesarPendiente() const { return m_conversacion.PesarPendiente(); }
    // A confirmation waits for the scale's answer.
    bool ConfirmacionEnEspera() const { return m_conversacion.ConfirmacionEnEspera(); }
    // What the scale said waits for the operator's entry in the weight field to
    // end (it lands there once the entry ended, its key or click handled).
    bool LecturaTrasEntrada() const { return m_finEntradaPedido; }

    // Whether the automatic reading is switched on (it ticks only with a period above 0).
    bool Timer1Enabled() const { return m_timer1Habilitado; }
    // The port dialog while it is open.
    frmProps* propiedades() const;

signals:
    // A reading was written into the weight field.
    void PesoLeido();
    // What came for a request was read (a reading, a reply of blanks or a refusal).
    void RespuestaLeida();
    // A confirmation waiting for the scale may go on, or not.
    void ConfirmacionResuelta();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    enum class Apertura { Abierto, AjustesInvalidos, NoAbre };
    Apertura abrirConAlmacen(RuntimeError& falla);
    void aplicarAlmacen();
    QString puertoAlmacenado() const;
    // A request to the scale, when the conversation lets it go out.
    void pedir(ConversacionBalanza::Origen origen);
    void recibirRespuesta();
    // The line went quiet: what came for the requests is read.
    void silencio();
    int intervaloSilencio() const;
    // Forgets the requests waiting and what came for them (port reopened or lost).
    void descartarRespuestas();
    void aplicar(const ConversacionBalanza::Cambio& cambio);
    void alPerderPuerto(const RuntimeError& falla);
    void reintentarApertura();
    // The wait ran out.
    void finEspera();
    // The time limit of a question or a confirmation ran out.
    void finPlazo();
    // A timer of the conversation ran out: the event it stands for, started again
    // while a reply is under way.
    void timerVencido(QTimer& timer, ConversacionBalanza::Cambio (ConversacionBalanza::*evento)());
    // After "Aceptar" of the dialog "Conf. Balanza" opened: a closed port opens.
    void abrirTrasAceptar();
    void avisar(const RuntimeError& falla);
    void estado(const QString& texto);
    void ponerTimer1(bool habilitado);
    // The automatic reading asks the scale: its ticks are on and the port open.
    bool lecturaAutomatica() const;
    // The operator typed into the weight field.
    void tecleado(const QString& texto);
    void ponerIntervalo(qint64 milisegundos);

    QWidget* m_formulario;
    Configuracion m_configuracion;
    QPointer<frmProps> m_props;

    ConversacionBalanza m_conversacion;
    std::optional<ConversacionBalanza::Confirmacion> m_confirmacion; // what a waiting confirmation was told
    bool m_timer1Habilitado = false;
    bool m_abrirPedido = false;  // the port is meant to be open: a failure is retried
    bool m_falloAvisado = false; // the operator has been told of the current failure
    bool m_avisando = false;     // a failure box is on screen
    bool m_mostrandoError = false; // a port-event error box is on screen
    bool m_abriendo = false;
    bool m_sobreLectura = false; // the key being typed into the weight field keeps part of its reading
    bool m_finEntradaPedido = false; // the end of the operator's entry in the weight field is awaited

    // The scale settings as the screen started with them: only what the operator
    // changed is stored, so one station does not overwrite another's choice.
    struct Inicial {
        bool usa = false;
        bool automatica = false;
        double segundos = 3;
    } m_inicial;
};
