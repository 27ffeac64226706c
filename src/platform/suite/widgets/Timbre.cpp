/*
 * Spaces the program's beeps apart. Sonar rings at once when the last beep is at least kEspacioMs
 * back; otherwise it adds the beep to m_pendientes, which a single-shot timer drains one beep per
 * spacing. SonarPendientes drains the rest by sleeping between beeps.
 */
#include "Timbre.h"
#include <QApplication>
#include <QThread>

namespace kit {

Timbre::Timbre()
{
    m_siguiente.setSingleShot(true);
    // Never sooner than asked: two beeps closer than the spacing sound as one.
    m_siguiente.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_siguiente, &QTimer::timeout, [this] {
        sonarAhora();
        if (--m_pendientes > 0)
            m_siguiente.start(kEspacioMs);
    });
}

void Timbre::Sonar()
{
    // While beeps are waiting, this one joins the count, and the timer rings it in its turn.
    if (m_pendientes > 0) {
        ++m_pendientes;
        return;
    }
    const qint64 desde = m_ultima.isValid() ? m_ultima.elapsed() : kEspacioMs;
    if (desde >= kEspacioMs) {
        sonarAhora();
        return;
    }
    ++m_pendientes;
    // Example: if the last beep was 100 ms ago, the timer fires in 150 ms.
    m_siguiente.start(int(kEspacioMs - desde));
}

void Timbre::SonarPendientes()
{
    m_siguiente.stop();
    for (; m_pendientes > 0; --m_pendientes) {
        if (m_ultima.isValid() && m_ultima.elapsed() < kEspacioMs)
            QThread::msleep(unsigned(kEspacioMs - m_ultima.elapsed()));
        sonarAhora();
    }
}

void Timbre::sonarAhora()
{
    QApplication::beep();
    m_ultima.start();
}

} // namespace kit
