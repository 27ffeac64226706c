#pragma once
// The station's conversation with its scale: the weight requests, what the port
// reads, the line going quiet, each request's wait, and the operator confirming
// the weight ("Confirma Pesada"). No port, no timer and no widget: the scale
// (Balanza) feeds it the events and its timers' ticks, and applies the changes
// it answers to the weight field and the status line.
//
// The wait. Requests that wait together are one question, and the wait is judged
// from the latest of them: each request starts the wait again. A whole reply
// read while requests wait answers every one of them, so a second PESAR or a tick
// of the automatic reading next to PESAR never leaves a request "waiting" beside
// the reading that answered it. The wait then runs to its end:
// a whole reply that comes within it takes the place of the one shown, so a reply
// that came late for an earlier request (after its wait ran out) is not the
// reading left shown when the scale also answers the request after it. At the
// end of the wait the weight field holds the scale's last whole reply read
// within it; when no reply answered the latest requests, it is emptied and the
// status line says "La balanza no responde". An automatic reading that asks
// faster than the wait would keep it running for ever: a question unanswered for
// kPlazo ends so all the same.
//
// What no rule tells apart: a reply that comes late for a request whose wait ran
// out, while the next request waits, followed by no reply to that next request.
// It reads exactly as a prompt reply to the next request, and the station shows
// and takes it as that request's reading: a press made while it is shown records
// it, even when the scale's own reply to the next request follows.
//
// A weight typed. What the operator types into the weight field is the
// operator's weight when it is typed whole: into an empty field, over the whole
// text selected, or over a text the scale did not put there. Keys that keep part
// of a reading (End and a digit after it) make no weight: the text mixes the
// scale's and the operator's. Without the automatic reading, typing ends the
// question: a reply to a request sent before the typing answers nothing and
// never overwrites it; the operator's own request after the typing (PESAR) is
// the operator's last word: it is answered as ever and its reading takes the
// typed weight's place; when its wait runs out the status line says so, but the
// typed weight stays. A field the operator emptied holds no weight: it ends
// nothing, and a reply fills it as ever.
//
// The automatic reading. Every tick asks, also while the field holds keys the
// operator typed, and every reply takes the field's place, typed keys and all:
// the field is the scale's. A reply that comes while the operator is typing an
// entry into the field waits for that entry to end (its Enter or Tab handled,
// a pause, a click, another key), and is then shown (selected whole, so the next
// key typed replaces it): it never lands between the keys of an entry.
//
// Confirming ("Confirma Pesada") is done with what the screen held at the press.
// When no request waits unanswered the field is recorded at once: the weight the
// operator typed, or the reading that answered the latest request before the
// press. While a request sent before the press waits unanswered (a request before
// a typed weight waits for nothing: the typing ended it), the field holds nothing
// as new as that request, so the confirmation waits for its answer: the reading
// it brings within the request's wait is recorded, also when a reply that was
// no reading came before it (as PESAR shows the reading that follows a bad
// reply). No reading within the request's wait (no reply, or only replies that
// were no reading), or a reply still under way at the confirmation's limit
// (kPlazo from the press, however long the line keeps sending) records nothing
// and is told with kPesoNoRecibido (when no reply came, a typed weight stays in the
// field). No request
// goes out while a confirmation waits (the scale sends none), so nothing asked
// after the press is taken for it. A confirmation that goes ahead ends the
// question: what the scale sends after it for the requests before it answers
// nothing and never fills the weight field for the next piece. A press while the
// field holds keys the operator typed and no request waits records nothing, and
// says why, when they keep part of a reading (kMezclado). With the automatic
// reading on, a press while the field holds keys the operator typed records
// nothing whether a tick waits or not (kTecleadoConAutomatica, or kMezclado's
// words for that mode): the press is done with what the screen held, its next
// reading takes their place, a stray key is never recorded as a weight, and the
// answer to a tick is recorded only for a press made while the field showed a
// reading, or nothing.
#include "LectorBalanza.h"
#include <QString>
#include <optional>

class ConversacionBalanza {
public:
    // The status line's words.
    static inline const QString kSinRespuesta = QStringLiteral("La balanza no responde");
    static inline const QString kLecturaInvalida = QStringLiteral("Lectura de balanza no válida");
    // A confirmation refused because the scale gave no weight for the request
    // waiting.
    static inline const QString kPesoNoRecibido =
        QStringLiteral("La balanza no dio el peso pedido: no se registró la pesada. Vuelva a pesar.");
    // A confirmation refused because the weight field holds keys typed over part
    // of a reading.
    static inline const QString kMezclado = QStringLiteral(
        "KILOS mezcla la lectura de la balanza con lo tecleado: no se registró la pesada. Pulse PESAR o escriba el peso entero.");
    // ... with the automatic reading on, where a weight typed whole is refused too.
    static inline const QString kMezcladoConAutomatica = QStringLiteral(
        "KILOS mezcla la lectura de la balanza con lo tecleado: no se registró la pesada. Pulse PESAR o espere la lectura.");
    // A confirmation refused because the weight field holds keys typed while the
    // automatic reading is on.
    static inline const QString kTecleadoConAutomatica = QStringLiteral(
        "Con la lectura automática el peso lo da la balanza: no se registró lo tecleado en KILOS. Espere la lectura y "
        "confirme, o quite la lectura automática para teclear el peso.");

    // The wait, from the latest request, in milliseconds.
    static constexpr int kEspera = 2000;
    // The longest a question stays unanswered however often the automatic reading
    // asks again (each request starts the wait anew), and the longest a
    // confirmation waits from the press, however long a reply stays under way.
    static constexpr int kPlazo = 2 * kEspera;

    enum class Confirmacion {
        Registrar, // the weight field holds the weight to record
        Rechazar,  // nothing may be recorded: kPesoNoRecibido
        Cancelada, // the operator ended the wait: nothing is recorded, nothing said
        Mezclado,  // the field mixes a reading and typed keys: kMezclado
        TecleadoConAutomatica, // typed keys while the automatic reading is on: kTecleadoConAutomatica
    };
    // What the operator is told of a confirmation that records nothing (empty:
    // nothing), with the automatic reading on or off.
    static QString AvisoDe(Confirmacion confirmacion, bool automatica);

    // Who asks the scale for a weight.
    enum class Origen {
        Operador,   // PESAR
        Automatica, // a tick of the automatic reading
    };

    // What an event changes.
    struct Cambio {
        std::optional<QString> kilos;  // the weight field's new text ("" empties it)
        std::optional<QString> aviso;  // a word for the status line
        std::optional<QString> quitarAviso; // this word of the conversation leaves the status line
        bool leida = false;            // what came for the requests was read
        bool pesoLeido = false;        // a reading was put into the weight field
        bool prolongar = false;        // (FinEspera) a reply is under way: the wait starts again
        std::optional<Confirmacion> confirmacion; // a confirmation that waited may go on, or not
    };

    // Whether a request may go out now: none while a confirmation waits.
    bool PuedePedir(Origen origen) const;
    // The automatic reading asks the scale (its ticks are on and the port open).
    void Automatica(bool encendida) { m_automatica = encendida; }
    // A request went out (only when PuedePedir said so): the caller starts the
    // wait again, and the time limit (kPlazo) when this is true (the first
    // request of a question unanswered).
    bool Pedir(Origen origen);
    // What the port read; the caller starts the quiet again while EnRafaga().
    Cambio Recibir(const QString& bytes);
    // The line went quiet.
    Cambio Silencio();
    // The wait ran out (a reply under way makes it start again).
    Cambio FinEspera();
    // The time limit ran out: requests still unanswered go as at the wait's end,
    // and a confirmation waiting is refused (a reply still under way is no reading).
    Cambio Plazo();
    // The operator typed into the weight field, which now holds `texto`; the
    // keys kept part of the reading it showed when `sobreLectura`. The operator's
    // entry there is open until FinEntrada.
    void Teclear(const QString& texto, bool sobreLectura = false);
    // The operator's entry in the weight field ended: a reply that waited for it
    // is shown.
    Cambio FinEntrada();
    // The field shows a reading of the scale, untouched.
    bool MuestraLectura() const { return m_lectura.has_value(); }
    // The weight field's text changed (whoever changed it): a typed weight it no
    // longer shows is no longer the operator's weight.
    void CampoCambiado(const QString& texto);
    // The operator confirms the weight: at once, or nothing while the answer to
    // a request waiting is awaited (the caller then starts the time limit; the Cambio of a later event
    // carries the answer).
    std::optional<Confirmacion> Confirmar();
    // The port was opened again or lost: the requests waiting go unanswered and
    // a confirmation waiting is refused.
    Cambio Descartar();
    // The operator ends the confirmation's wait (Esc, "Cancelar"): it records
    // nothing; the requests waiting go on waiting for their answer.
    Cambio Cancelar();

    // Requests sent and not answered yet.
    int Pendientes() const { return m_lector.Pendientes(); }
    // The operator's PESAR is among the requests not answered yet (a tick of
    // the automatic reading alone is not).
    bool PesarPendiente() const { return m_pesarPedido && m_lector.Pendientes() > 0; }
    // Bytes have come and the line has not gone quiet yet.
    bool EnRafaga() const { return m_lector.EnRafaga(); }
    // A request's wait runs.
    bool Esperando() const { return m_lector.Abierta(); }
    // A confirmation waits for the scale.
    bool ConfirmacionEnEspera() const { return m_confirmando; }
    // The longest burst read now (it grows with the requests waiting).
    qsizetype Limite() const { return m_lector.Limite(); }

private:
    enum class Aviso { Ninguno, SinRespuesta, LecturaInvalida };
    Cambio mostrar(const std::vector<LectorBalanza::Respuesta>& respuestas);
    void resolver(Cambio& cambio, Confirmacion confirmacion);
    // The requests waiting go unanswered: the weight shown before goes (a typed
    // one stays).
    void vencer(Cambio& cambio);
    // What a reply puts into the field is shown: it takes the place of the keys
    // typed there.
    void poner(const Cambio& cambio);

    LectorBalanza m_lector;
    Aviso m_aviso = Aviso::Ninguno;   // the word of the status line this conversation put there
    struct Tecleado {
        QString texto;
        bool entero = true; // no key kept part of a reading
    };
    std::optional<Tecleado> m_tecleado; // what the operator typed, while the field shows it
    std::optional<QString> m_lectura;   // the reading the field shows, untouched
    bool m_entrada = false;             // the operator is typing an entry into the field
    std::optional<Cambio> m_retenida;   // a reply waiting for that entry to end
    bool m_automatica = false;
    bool m_confirmando = false;
    bool m_pesarPedido = false; // the operator's PESAR went out with the requests unanswered
};
