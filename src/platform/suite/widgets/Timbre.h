#pragma once
// The beep the operator hears for what the program refused. Beeps given in one
// moment (entries held during a wait and refused one after another as they come
// off the hold, or when a box shows) would sound as one: each rings kEspacioMs
// after the one before, from a timer, so the operator hears every one and can
// count what is to be scanned again. The event loop is never held for it.
#include <QElapsedTimer>
#include <QTimer>

namespace kit {

class Timbre {
public:
    // Apart enough for a person to hear two beeps (the window system's bell
    // lasts about a tenth of a second).
    static constexpr int kEspacioMs = 250;

    Timbre();
    // One beep: now, or kEspacioMs after the one before.
    void Sonar();
    // Beeps given that have not rung yet.
    int Pendientes() const { return m_pendientes; }
    // Rings now the beeps still to ring, each the spacing after the one before,
    // holding the caller meanwhile: as the program ends (a screen opened on its
    // own refuses what was held for it as it closes), where no timer's turn comes.
    void SonarPendientes();

private:
    void sonarAhora();

    QElapsedTimer m_ultima; // since the last beep rang (invalid: none yet)
    int m_pendientes = 0;
    QTimer m_siguiente;
};

} // namespace kit
