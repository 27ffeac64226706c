#pragma once
// The window system's word on each key press, before Qt hands it on: Qt's X
// keyboard gives a key to the window Qt's keyboard is in, whatever window the
// key was reported on. Keys typed onto the station's window after the Enter or
// click that puts a box on screen, but before the box is there (a scanner's code
// and Enter 5 ms a key), reach the box once Qt's keyboard is in it (its Enter
// answers the box), or are dropped when Qt still gives them to the window the box
// blocks. This filter tells of each press made before the modal window that is
// up now was on screen: reported on a top-level of the program that is not that
// window nor one of its own (a list it opened), or on it before it was exposed.
// The entry's rule (EntradaRechazada) refuses the entry such a press belongs to.
// It tells too of each press reported on a window the program no longer has (a
// box that closed while keys typed onto it were on their way): Qt drops those
// before any filter of the program sees them, and the entry's rule refuses the
// entry they belong to; one of them that is an Enter or a Tab is that entry's
// end, and is told so (the keyboard's mapping, read from the X server once and
// again whenever it changes, says which key it is).
#include <QAbstractNativeEventFilter>
#include <QtGlobal>
#include <functional>
#include <vector>

class QWindow;

namespace kit {

class PulsacionesPrevias final : public QAbstractNativeEventFilter {
public:
    // `previa` is told the press's window-system time, its key code and the
    // top-level window it was reported on.
    using Aviso = std::function<void(quint64 momento, quint32 codigo, QWindow* ventana)>;
    // `perdida` is told the window-system time of a press on a window gone, and
    // whether its key ends an entry.
    using AvisoPerdida = std::function<void(quint64 momento, bool fin)>;
    PulsacionesPrevias(Aviso previa, AvisoPerdida perdida) : m_previa(std::move(previa)), m_perdida(std::move(perdida)) {}

    bool nativeEventFilter(const QByteArray& tipo, void* mensaje, qintptr* resultado) override;

    // The decision on its own: a press reported on `ventana` (a window of the
    // program, nullptr when none) while `modal` is the modal window up (nullptr:
    // none) was made before that window was on screen.
    static bool Previa(QWindow* ventana, QWindow* modal);
    // The key of X key code `codigo` ends an entry (Return, the keypad's Enter,
    // Tab) in the keyboard's mapping; false where there is no X server.
    bool TerminaEntrada(quint8 codigo);

private:
    // The keyboard's mapping: the first key code, the symbols of each code (empty: to be read).
    quint8 m_primerCodigo = 0;
    int m_simbolosPorCodigo = 0;
    std::vector<quint32> m_simbolos;
    Aviso m_previa;
    AvisoPerdida m_perdida;
};

} // namespace kit
