#pragma once
// The operator's entry as the waits judge it (Espera.h): an entry is taken whole
// or not at all.
//
// An entry is the keys the operator typed since the last Enter, Return, Tab or
// Backtab, since a pause of kPausaMs without a key, or since a click the program
// took. Pauses are measured on the keys' own times (the window system's time of
// each keystroke, so keys read in a burst after a wait keep their real spacing);
// a key without one (made up by the program or a test) takes the time it is
// read.
//
// When a wait refuses a key of an entry (any key it does not take for itself),
// the whole entry is refused:
// - what a field took of it before the wait (its head) is taken back: the field
//   is emptied once no wait holds its window (its change handlers run then, not
//   inside the wait), or at the latest before the program takes the operator's
//   next key or click;
// - its later keys are refused too, whatever window has the keyboard (a box that
//   shows after the wait is not answered by its Enter), until it ends: Enter,
//   Return, Tab or Backtab end it and are refused themselves; a pause, a click
//   the program takes, or a key that is no part of typing (Esc, function keys,
//   arrows, Ctrl or Alt combinations) ends it and is taken as ever. The release
//   of a refused key is refused with it;
// - the operator hears one beep and reads kAviso where the wait's notice shows,
//   once the wait is over, until the next entry is taken.
// Keys that no wait refused are never held or changed: typing between waits
// reaches the fields as typed. A modifier key alone (Shift of a capital letter)
// is no key of an entry: it neither starts nor ends one.
#include "AvisoEnVentana.h"
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <array>

class QKeyEvent;
class QWidget;

namespace kit {

class EntradaRechazada {
public:
    // A pause this long without a key ends an entry.
    static constexpr qint64 kPausaMs = 1000;
    static inline const QString kAviso =
        QStringLiteral("Se descarto lo tecleado mientras el programa esperaba: vuelva a ingresarlo.");

    enum class Clase {
        Escritura,   // a character, Backspace or Delete
        Fin,         // Enter, Return, Tab, Backtab: the entry's last key
        Otra,        // no part of typing: Esc, function keys, arrows, Ctrl or Alt combinations
        Modificador, // Shift, Ctrl, Alt ... alone
    };
    static Clase ClaseDe(const QKeyEvent& tecla);

    // A key pressed for `campo` (the widget with the keyboard, else its window),
    // whose window a wait holds when `retenida`. True: refused for its entry (the
    // wait's own rules are not asked). False: the entry takes it; a wait that
    // holds the window still refuses it (a key that is no part of typing, beeping
    // as ever) or takes it for itself (Esc). The same press seen again (the
    // window passes it to the field, a field to its parent) changes nothing.
    bool Pulsacion(QKeyEvent& tecla, QWidget* campo, bool retenida);
    // A pressed key was refused (by its entry or by a wait): its release is too.
    void Rechazada(const QKeyEvent& tecla);
    // A key released: true when its press was refused.
    bool Liberacion(const QKeyEvent& tecla);
    // Before a key press, the question whether it is a shortcut: true when the
    // press will be refused for its entry (then it starts no shortcut either).
    bool Anticipo(const QKeyEvent& tecla) const;
    // A click the program took: the entry ends.
    void Clic();

private:
    struct Momento {
        quint64 sistema = 0; // the window system's time of the key (0: none)
        qint64 leido = 0;    // when it was read
    };
    static Momento momentoDe(const QKeyEvent& tecla);
    // The entry's rule for a press first seen: true when refused for its entry.
    bool decidir(Clase clase, const Momento& ahora, QWidget* campo, bool retenida);
    bool pausaDesde(const Momento& ahora) const;
    void terminar();
    void rechazarEntrada(QWidget* campo);
    void tomarCabeza();
    void vaciar(const QPointer<QWidget>& campo);
    void vaciarPendientes();

    bool m_abierta = false;   // an entry has keys
    bool m_rechazada = false; // the entry is refused: its later keys are too
    Momento m_ultima;         // of the entry's last key
    QList<QPointer<QWidget>> m_cabeza;     // the fields that took keys of the entry
    QList<QPointer<QWidget>> m_porVaciar;  // the heads to take back
    QSet<int> m_teclasRechazadas;          // pressed and refused: their releases are too
    AvisoEnVentana m_aviso;
    quint64 m_avisos = 0; // refused entries: a notice shows only for the latest, while no entry was taken since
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
