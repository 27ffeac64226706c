#pragma once
// The operator's entry as the waits judge it (Espera.h): an entry is taken whole
// or not at all, and no part of one is ever taken as another.
//
// An entry is the keys the operator typed since the last Enter, Return, Tab or
// Backtab, since a pause of kPausaMs without a key, since a click the program
// took, or since a key that is no part of typing (Esc, function keys, arrows,
// Home, End, Ctrl or Alt combinations). Pauses are measured on the keys' own
// times (the window system's time of each keystroke, so keys read in a burst
// after a wait keep their real spacing); a key without one (made up by the
// program or a test) takes the time it is read.
//
// A key typed while a wait holds its window, into a field that takes typed text
// (the field with the keyboard), is held for that field, with the keys typed
// after it there, in order: once no wait runs, each is given to its field, as
// typed, when that field has the keyboard again and holds what the entry is
// typed onto: what it held when the entry's first key was held (the entry's
// head, typed before the wait), or, for an entry begun during the wait, nothing
// or a text selected whole (the weights typed one after another into the weight
// field while the one before records, which empties it). Otherwise the held
// entry is refused, as below: what was meant for one field never lands in
// another, nor runs together with a text the program put there. The rest of an
// entry held (typed on within a pause, its Enter) is held with it, whatever
// window has the keyboard by then: a box that shows is not answered by the
// Enter that ends it. An Enter, Tab or
// arrow alone during a wait (after entries held too) is the wait's, refused
// with a beep as it is pressed (an impatient Enter given after the wait would
// act a second time). Entries still held when a message box shows that a key
// given after the wait brought (or what ran after the wait) were typed before
// it: they are refused then, in order, each with its beep; a box shown in the
// middle of a wait leaves them held for their field.
//
// When a wait refuses a key of an entry (typed into no field that takes text, or
// held for a field that lost the keyboard), the whole entry is refused:
// - what a field took of it before (its head) is taken back: the field is
//   emptied once no wait holds its window (its change handlers run then, not
//   inside the wait), or at the latest before the program takes the operator's
//   next key or click;
// - it stays refused to its end, the operator's own Enter, Return, Tab, Backtab
//   or Esc, which are refused with it (Esc still cuts a wait short). Whatever
//   comes inside it (a pause of any length, arrows, Home, End, Backspace, a
//   click) is no end: its later keys are refused, whatever window has the
//   keyboard (a box that shows after the wait is not answered by its Enter). A
//   function key or a Ctrl or Alt combination ends it and is taken as ever, and
//   closing the window it was typed in ends it (a box's does not: below). The release of a refused key is
//   refused with it;
// - the operator hears one beep, when it is refused (beeps given in one moment
//   ring apart, Timbre.h), and reads kAviso where the wait's notice shows, once
//   the wait is over (with a box up: now, kAvisoCaja), until the next entry is
//   taken; a key of the refused entry after a pause beeps and shows the word again.
// Keys no wait held or refused are never held or changed: typing between waits
// reaches the fields as typed. A modifier key alone (Shift of a capital letter)
// is no key of an entry: it neither starts nor ends one.
//
// A box (any modal window) is answered only by keys typed once it is on screen.
// A press the window system reported before the modal window up now was there
// (PulsacionesPrevias.h: typed onto the window under it, or onto it before it was
// exposed) refuses its entry as above, whether Qt hands it to the box or drops
// it (the window it was typed onto is blocked): the box stays, and nothing of
// the entry lands anywhere. As its own Enter may be among the keys dropped, such
// an entry also ends at a pause.
//
// Keys held for a field whose window closed meanwhile (a screen that closes after
// its save) are refused as an entry, once, and typed nowhere.
//
// A message box is answered by the operator's lone Enter or Space once it has
// been on screen kPausaMs, by Esc, or by a click on its button. Its second is
// counted from when it was on screen (mapped and exposed), on the window
// system's clock (MomentoEnPantalla.h), as the keys' times are: a box the
// program put up late on a busy machine is not answered by an Enter typed
// sooner after it showed. Lone: the first key of an entry (an Enter or Space
// behind other keys within kPausaMs ends or goes on with them). A character
// typed onto it makes its entry a typed one (a scanned code): refused whole
// with its Enter. An Enter or Space typed sooner than the box's second is
// refused by itself (one beep): it does not put the box's second off, and the
// next lone Enter or Space is judged on its own. Any other entry refused on a
// box ends at its own Enter, Tab or Esc (Esc still answers the box), or at a
// pause of kPausaMs: the next lone Enter or Space past the second answers the
// box. The box closing does not end it (the mouse let go on the box's button
// after the next key was pressed): its rest, typed onto the window under the
// box, is refused with it. The auto-repeats of a key held on a box (the one
// that answered it, one it refused, one held as it showed) are no keys: they
// never answer a box nor act under it, and ring nothing; the key acts once, as
// it is pressed (a Space on the box's button clicks it then, not as it is let
// go). A press at the very time of the key's release is a repeat, flagged or
// not (the window system sends a repeat so). While a box refuses keys the
// notice says to read it (kAvisoCaja); once it is answered, the notice says to
// type again what it refused (kAvisoTrasCaja), or goes when it refused no
// character.
//
// What is typed behind the key that answers a box never lands in part. The
// keyboard goes back to the window under the box as the box closes
// (TecladoDevuelto.h), but keys typed before it was back reached the box as it
// closed, or the window under it before the code that showed the box went on
// (its field not yet put back as the answer leaves it): the entry such a key
// belongs to is refused whole (one beep, kAvisoTrasCaja), from that key to its
// Enter or Tab, or to a pause; so is a key the window system reported on the
// box once the program no longer has its window (PulsacionPerdida). The rest
// of an entry whose Space answered the box (a scanner that sends a leading
// space) is refused the same way, however late the program reads it: its head
// went to the box. Keys typed once the program is back with the window under
// the box start an entry of their own and reach the fields as typed.
//
// The window manager holds a click while it looks at it, not the keys: keys
// typed right after a click (a triple click and a code) can reach the program
// before it. A click the window system stamped before keys of the entry already
// taken (within the entry's pause) refuses that entry whole: it was typed after
// the click, onto what the click changes.
//
// Work that must not land between the keys of an entry (a scale's reading for
// the field the operator types into) waits for the entry there to end: TrasEntrada.
#include "AvisoEnVentana.h"
#include "Timbre.h"
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QTimer>
#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QKeyEvent;
class QWidget;
class QWindow;

namespace kit {

class EntradaRechazada {
public:
    // `timbre`: the program's beep, which outlives this.
    explicit EntradaRechazada(Timbre& timbre);
    ~EntradaRechazada();

    // A pause this long without a key ends an entry that was not refused.
    static constexpr qint64 kPausaMs = 1000;
    // Short enough for the status bar of a 1024x768 screen beside its other panels.
    static inline const QString kAviso = QStringLiteral("Se descarto lo tecleado: pulse Enter y vuelva a escribirlo.");
    // ... while a message box is up: it is answered by the operator who read it.
    static inline const QString kAvisoCaja = QStringLiteral("Se descarto lo tecleado: lea el aviso y pulse Enter en un momento.");
    // ... once that box was answered, when characters typed onto it were refused.
    static inline const QString kAvisoTrasCaja = QStringLiteral("Se descarto lo tecleado con el aviso: vuelva a escribirlo.");

    enum class Clase {
        Escritura,   // a character, Backspace or Delete
        Fin,         // Enter, Return, Tab, Backtab: the entry's last key
        Movimiento,  // arrows, Home, End, Page Up, Page Down: the caret inside the entry
        Otra,        // no part of typing: Esc, function keys, Ctrl or Alt combinations
        Modificador, // Shift, Ctrl, Alt ... alone
    };
    static Clase ClaseDe(const QKeyEvent& tecla);

    // A key pressed for `campo` (the widget with the keyboard, else its window),
    // whose window a wait holds when `retenida`. True: refused for its entry, or
    // held to be given back (the wait's own rules are not asked). False: the
    // entry takes it; a wait that holds the window still refuses it (a key that
    // is no part of typing, beeping as ever) or takes it for itself (Esc). The
    // same press seen again (the window passes it to the field, a field to its
    // parent) changes nothing.
    bool Pulsacion(QKeyEvent& tecla, QWidget* campo, bool retenida);
    // The window system reported a press (its time and key code) before the modal
    // window up now was on screen; `campo` has the keyboard in the window it was
    // reported on. Its entry is refused when Qt hands the press on, or, when Qt
    // drops it, once the events read with it were handled.
    void PulsacionPrevia(quint64 momento, quint32 codigo, QWidget* campo);
    // The window system reported a press on a window the program no longer has
    // (a box that closed): nothing takes it, and the entry it belongs to is
    // refused. `fin`: the key ends an entry (Enter, Tab), and ends that one.
    void PulsacionPerdida(quint64 momento, bool fin = false);
    // A message box is shown: it takes no key until it has been on screen a while.
    void CajaMostrada(QWidget* caja);
    // `ventana` is exposed: true when it is a message box shown whose moment on
    // screen is to be asked (MomentoEnPantalla).
    bool CajaExpuesta(const QWindow* ventana);
    // ... that moment, on the window system's clock (0: none).
    void CajaEnPantalla(const QWindow* ventana, quint64 momento);
    // A pressed key was refused (by its entry or by a wait): its release is too.
    void Rechazada(const QKeyEvent& tecla);
    // A key released: true when its press was refused or held.
    bool Liberacion(const QKeyEvent& tecla);
    // Before a key press, the question whether it is a shortcut: true when the
    // press will be refused for its entry or held (then it starts no shortcut either).
    bool Anticipo(const QKeyEvent& tecla, QWidget* campo) const;
    // A click the program took (`momento`: the window system's time, 0: none):
    // an entry not refused ends, refused whole when keys of it were stamped
    // after the click.
    void Clic(quint64 momento = 0);
    // The mouse's buttons are all up again, and the click's release was handled.
    void Soltado();
    // A window the program closed: a refused entry typed into it ends, and keys
    // held for its fields are refused now (the program may end with it).
    void Cerrada(const QWidget* ventana);
    // Runs `trabajo` once no entry is being typed into `campo`: at once, or after
    // the entry there ends (after its Enter or Tab was handled, or at its pause,
    // click or other key), and never while a wait holds its window.
    void TrasEntrada(QWidget* campo, std::function<void()> trabajo);
    // Entries refused since the program started.
    quint64 Rechazadas() const { return m_rechazadas; }
    // A press (or the question before it whether it is a shortcut) that repeats
    // a key held down: flagged so, or a press at the very time of the key's last
    // release, which Qt does not flag when it read the release alone.
    bool EsRepeticion(const QKeyEvent& tecla) const;

private:
    struct Momento {
        quint64 sistema = 0; // the window system's time of the key (0: none)
        qint64 leido = 0;    // when it was read
    };
    static Momento momentoDe(const QKeyEvent& tecla);
    // A refused entry ends without its own key: its window closed, or (typed
    // before a box showed) its pause came.
    void acabarRechazo(const Momento& ahora);
    // A key of a refused entry refused in `campo` after the box it was refused
    // on closed: no beep told the operator of it yet.
    void rechazadaSinTimbre(QWidget* campo);
    // The entry's rule for a press first seen: true when refused for its entry.
    bool decidir(Clase clase, bool escape, const Momento& ahora, QWidget* campo, bool retenida);
    static bool pausaEntre(const Momento& antes, const Momento& ahora);
    bool pausaDesde(const Momento& ahora) const;
    // Holds a press typed during a wait for its field (true), or behind keys held there.
    bool retener(const QKeyEvent& tecla, const Momento& ahora, Clase clase, QWidget* campo, bool retenida);
    void programarEntrega();
    // Gives the held keys, in order, to their fields that have the keyboard.
    void dar();
    // Esc during a wait: what is held for `campo` is refused with its entry.
    void rechazarRetenidas(QWidget* campo);
    // An entry is being typed into `campo`, or keys are held for it.
    bool escribiendoEn(const QWidget* campo) const;
    // The entry ended: what waited for it runs, after the key that ended it when `trasLaTecla`.
    void terminar(bool trasLaTecla = false);
    void revisarTrasEntrada(bool trasLaTecla);
    // `aviso`: the notice to show (empty: the one for a box up, or none).
    void rechazarEntrada(QWidget* campo, const QString& aviso = {});
    // Refuses from `momento` the entry a key or click there belongs to.
    void rechazarDesde(QWidget* campo, const Momento& momento, const QString& aviso = {});
    void avisar(QWidget* campo, const QString& palabra = {});
    void tomarCabeza();
    void vaciar(const QPointer<QWidget>& campo);
    void vaciarPendientes();
    void alPausar();
    // The press is one the window system reported before the box up now was on screen.
    bool esPrevia(const QKeyEvent& tecla) const;
    // A key typed onto a message box that does not answer it: characters, or
    // an Enter or Space that ends them or comes before the box's second.
    bool noContesta(Clase clase, const QKeyEvent& tecla, const Momento& ahora, const QWidget* campo) const;
    // Enter, Return or Space: the keys that answer a box.
    static bool esRespuesta(const QKeyEvent& tecla);
    // Presses reported before the box, earlier than `hasta` (all when null), that
    // no widget was handed: their entry is refused.
    void revisarPrevias(const Momento* hasta);
    void rechazarPrevia(QWidget* campo, const Momento& momento, const QString& aviso = {});
    // A press that nothing takes (dropped by Qt, reported on a window gone):
    // the entry it belongs to is refused, and a pause also ends it.
    void rechazarNoTomada(QWidget* campo, const Momento& momento, const QString& aviso = {});
    // The key, read now, came with the answer of a box: read while the box that
    // closed is on its way out, or the rest of an entry whose Space answered it.
    bool conRespuesta(const Momento& ahora, const QWidget* campo) const;

    bool m_abierta = false;   // an entry has keys
    bool m_rechazada = false; // the entry is refused: its later keys are too
    bool m_finEnPausa = false; // ... typed before a box showed, or onto one: a pause ends it too
    bool m_enCaja = false;     // a character of the entry went to a message box (the Space that answered it)
    // The refused entry goes on under the box it was refused on, which closed
    // (a click on its button), and keys of it typed since were refused with no
    // beep: the operator took the box for answered and typed anew. It rings at
    // its end (its Enter, Tab or Esc, or its pause: m_finSinTimbre).
    bool m_trasSuCaja = false;
    bool m_sinTimbre = false;
    QTimer m_finSinTimbre;
    QPointer<QWidget> m_ventanaRechazada; // where it was typed: once that window is gone it ends
    Momento m_ultima;         // of the entry's last key
    QList<QPointer<QWidget>> m_cabeza;     // the fields that took keys of the entry
    QList<QPointer<QWidget>> m_porVaciar;  // the heads to take back
    QSet<int> m_teclasRechazadas;          // pressed and refused or held: their releases are refused
    QSet<int> m_teclasDeCaja;              // pressed on a box, not pressed afresh elsewhere since: their repeats are no keys
    struct Soltada {
        int tecla = 0;
        quint64 momento = 0;
    };
    Soltada m_soltada; // the last key released, at the window system's time
    AvisoEnVentana m_aviso;
    Timbre& m_timbre;
    quint64 m_avisos = 0; // refused entries: a notice shows only for the latest, while no entry was taken since
    quint64 m_rechazadas = 0;

    // Keys held during a wait for the field that had the keyboard, in the order typed.
    struct Retenida {
        std::unique_ptr<QKeyEvent> tecla;
        QPointer<QWidget> campo;
        Momento momento;
        bool inicio = false;    // the first key of an entry held
        bool conCabeza = false; // ... which the field took keys of before the wait
        QString texto;          // ... what the field held then
    };
    std::deque<Retenida> m_retenidas;
    bool m_entregaProgramada = false;
    bool m_dando = false;              // the held keys are being given
    const QKeyEvent* m_dada = nullptr; // the held key being given now
    // A held key that cannot be given (its field lost the keyboard or its text,
    // or a box showed): its entry is refused, or goes on being refused.
    void rechazarRetenida(const Retenida& r);
    // A held key whose window closed: its entry is refused, once.
    void rechazarEnVentanaCerrada(const Retenida& r);

    // Presses reported before the box up was on screen, the latest last.
    struct Previa {
        quint64 momento = 0;
        quint32 codigo = 0;
        QPointer<QWidget> campo;
        bool revisada = false; // its entry was judged
    };
    std::deque<Previa> m_previas;
    QTimer m_revisionPrevias;

    // The message boxes shown, each with the moment it came on screen.
    struct Caja {
        QPointer<QWidget> caja;
        std::optional<qint64> expuesta; // when the program had it exposed (its moment then asked)
        std::optional<Momento> desde;   // ... the moment told
        int nivel = 0;                  // the event loops running when it showed (its own runs inside them)
    };
    std::vector<Caja> m_cajas;
    // The box closed last, on its way out until the code that showed it goes on
    // (its own event loop ended) or it is gone, and the window it was opened over.
    struct CajaCerrada {
        QPointer<QWidget> caja;
        QPointer<QWidget> debajo;
        int nivel = 0;
    };
    CajaCerrada m_cerrada;
    // Where a key that came with the box's answer was meant: the window under
    // the box for a key read on the box (`campo` null: reported on it once gone).
    QWidget* bajoLaCaja(QWidget* campo) const;
    const Caja* cajaDe(const QWidget* campo) const;
    bool cajaArriba() const;
    // `caja` has been on screen a pause by `ahora`.
    static bool enPantallaDesde(const Caja& caja, const Momento& ahora);
    // Characters of an entry refused while a box was up (they are to be typed again).
    bool m_tecleadoEnCaja = false;
    QPointer<QWidget> m_cajaQueRechaza; // the box showing, while it refuses the entries held before it
    Momento m_leida; // the last key read that the window system stamped

    // What waits for an entry to end, and the pause that ends it.
    struct Pendiente {
        QPointer<QWidget> campo;
        std::function<void()> trabajo;
    };
    std::vector<Pendiente> m_trasEntrada;
    // What waited and may run, held while a mouse button is down: a click acts
    // at its release on what the screen showed when it was pressed.
    std::vector<Pendiente> m_trasSoltar;
    bool m_pulsado = false; // a click's press was taken, its release not yet
    void correr(Pendiente p, bool trasLaTecla);
    QTimer m_pausa;

    // The presses taken last, to know them again when passed on (those taken
    // while a wait lasts are few: the wait refuses the keys to its windows).
    struct Vista {
        const QKeyEvent* evento = nullptr;
        int tecla = 0;
        quint64 momento = 0;
        bool operator==(const Vista&) const = default;
    };
    std::array<Vista, 32> m_vistas{};
    std::size_t m_siguienteVista = 0;
    quint64 m_marcas = quint64(1) << 62; // above any time the window system gives
};

} // namespace kit
