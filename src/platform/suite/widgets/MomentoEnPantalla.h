#pragma once
// When a window came on screen, by the window system's own clock (the clock the
// keys' times are on). The X server stamps no time on the exposure of a window,
// so once Qt has the window exposed the program asks the server for its time: it
// changes a property of the window, and the server's notice of that change
// carries the server's time, which is at least the moment the window was on
// screen (never before it, however late the program read the exposure). Keys
// the server stamped are then judged against that moment on the server's own
// clock, whatever the program's load was when it read them. Where there is no
// such clock (no X server), the moment is told at once, without a window-system
// time.
#include <QAbstractNativeEventFilter>
#include <QtGlobal>
#include <functional>

class QWindow;

namespace kit {

class MomentoEnPantalla final : public QAbstractNativeEventFilter {
public:
    // `enPantalla` is told the window and the window system's time of its
    // exposure (0: the window system has no clock to tell it on).
    using Aviso = std::function<void(QWindow* ventana, quint64 momento)>;
    explicit MomentoEnPantalla(Aviso enPantalla) : m_enPantalla(std::move(enPantalla)) {}

    // `ventana` is exposed: its moment is told once the window system answers.
    void Pedir(QWindow* ventana);

    bool nativeEventFilter(const QByteArray& tipo, void* mensaje, qintptr* resultado) override;

private:
    Aviso m_enPantalla;
    quint32 m_propiedad = 0; // the X atom of the property changed (0: not known yet)
};

} // namespace kit
