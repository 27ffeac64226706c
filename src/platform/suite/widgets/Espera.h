#pragma once
// A wait that runs the event loop: a statement waiting for another program's lock,
// "Confirma Pesada" waiting for the scale, a load with its sign, an export, an
// import, a page of the grid, any operator action of a screen on the form kit.
// Every such wait of the program is one of these, and while one lives:
//
// - the windows that were on screen when it began are the wait's: the operator's
//   keys, clicks, wheel and shortcuts to them are refused (with a beep), so what
//   the waiting work records is what the screen held when the work began; their
//   painting, moving, minimising, restoring and activation go on as ever. Only
//   what ends the wait reaches them: Esc, a click on one of its cancel buttons,
//   or the window manager closing the window (the close itself happens once the
//   waits are over) end a wait that can be cut short;
// - an entry the operator types is taken whole or not at all, and no part of
//   one is ever taken as another (EntradaRechazada.h): keys typed during the
//   wait into the field with the keyboard are held and given to it, in order,
//   once the wait is over and that field has the keyboard again; any other key
//   of an entry the wait refuses refuses the whole entry (what a field took of
//   it before the wait is taken back once the wait is over), and the entry stays
//   refused to its end, the operator's own Enter, Tab or Esc, whatever pause,
//   arrow or click comes inside it. One beep per entry refused, and the screen
//   says so where the wait's notice shows until the next entry is taken. Keys no
//   wait held or refused are never held or changed;
// - every window or box that shows during the wait is not the wait's: it takes
//   keyboard and mouse as ever (unless its keys belong to an entry refused; a
//   message box only from the operator who read it, EntradaRechazada.h) and
//   closes at its button;
// - work that a timer or the port would start meanwhile and that asks the
//   database or shows a box (a search as you type, a port-lost box, a window
//   restored that reads its settings again) is handed to Despues(), which runs
//   it once no wait holds its window;
// - the screen says that it waits when the wait has words for it (its status
//   bar's "MENSAJE" panel, its status bar, or its process line "LblProceso"), and
//   says again what it said before once the wait is over.
//
// Waits nest (an action, a lock wait inside it): each holds the windows that were
// on screen when it began, and the innermost one's notice shows.
//
// The same watch of the program's input, from its start, clicks a button by its
// Alt key (its underlined letter) as the key is pressed, once however long it is
// held, where Qt would click it a tenth of a second later, after keys typed
// meanwhile (Enter right after PESAR's Alt+P).
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QKeyEvent;
class QObject;
class QWidget;

namespace kit {

class Espera {
public:
    struct Opciones {
        // What the screen says while it waits; empty: it says nothing new.
        QString aviso;
        // Cuts the wait short (the waiting work then ends with nothing done): Esc
        // on a window of the wait, a click on one of `botonesCancelar` (whose own
        // handler does not run), or the window manager closing a window of the
        // wait. Empty: the wait cannot be cut short.
        std::function<void()> cancelar;
        std::vector<QWidget*> botonesCancelar;
    };

    // A wait with nothing to say and nothing that cuts it short.
    Espera();
    explicit Espera(Opciones opciones);
    ~Espera();
    Espera(const Espera&) = delete;
    Espera& operator=(const Espera&) = delete;

    // Runs the pending events under the waits' rules (the waiting work's own
    // "let the window run").
    static void Bombear();
    // `boton` closes its window (a screen's "Salir"). During a wait that holds
    // the window its click is what the window manager's close is: it cuts the
    // innermost wait there that can be cut short, and the window closes once the
    // waits are over. Outside a wait it is an ordinary button.
    static void CierraSuVentana(QWidget* boton);
    // A wait is running.
    static bool EnCurso();
    // Runs `trabajo` now, or, while a wait holds the window of `contexto` (the
    // nearest widget among it and its parents; an object of no window is held by
    // any wait), once no wait holds it: from the event loop, after the work that
    // waited, and only while `contexto` exists. A window opened during a wait
    // (a dialog an action shows) is held by none, so its own work runs at once.
    static void Despues(QObject* contexto, std::function<void()> trabajo);
    // Runs `trabajo` once no entry is being typed into `campo` (EntradaRechazada.h):
    // what the program would put there never lands between the operator's keys.
    static void TrasEntrada(QWidget* campo, std::function<void()> trabajo);
    // Entries of the operator refused since the program started (the screen
    // tests count them).
    static quint64 EntradasRechazadas();
    // Beeps given that have not rung yet: beeps given in one moment ring apart
    // (Timbre.h); the screen tests wait for them.
    static int TimbresPorSonar();
    // A press that repeats a key held down, flagged by Qt or known by its time
    // (EntradaRechazada::EsRepeticion): a key held down acts once, as it is pressed.
    static bool EsRepeticion(const QKeyEvent& tecla);

    struct Estado;

private:
    std::unique_ptr<Estado> m;
};

} // namespace kit
