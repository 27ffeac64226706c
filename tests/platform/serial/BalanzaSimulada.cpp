#include "BalanzaSimulada.h"
#include <QFile>
#include <QUuid>
#include <cerrno>
#include <fcntl.h>
#include <stdexcept>
#include <stdlib.h>
#include <unistd.h>

BalanzaSimulada::BalanzaSimulada()
{
    // A unique link name: the serial port's lock file is named after it, and
    // tests run side by side.
    m_enlace = m_carpeta.filePath(QStringLiteral("balanza-") + QUuid::createUuid().toString(QUuid::Id128).left(12));
    encender();
}

BalanzaSimulada::~BalanzaSimulada()
{
    apagar();
}

void BalanzaSimulada::encender()
{
    if (encendida())
        return;
    m_maestro = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (m_maestro < 0 || grantpt(m_maestro) != 0 || unlockpt(m_maestro) != 0)
        throw std::runtime_error("no pseudo-terminal available");
    const char* esclavo = ptsname(m_maestro);
    QFile::remove(m_enlace);
    if (!esclavo || symlink(esclavo, QFile::encodeName(m_enlace).constData()) != 0)
        throw std::runtime_error("cannot link the pseudo-terminal");
}

void BalanzaSimulada::apagar()
{
    if (!encendida())
        return;
    QFile::remove(m_enlace);
    ::close(m_maestro);
    m_maestro = -1;
}

void BalanzaSimulada::enviar(const QByteArray& bytes)
{
    if (!encendida() || ::write(m_maestro, bytes.constData(), size_t(bytes.size())) != bytes.size())
        throw std::runtime_error("the fake scale could not write");
}

const QByteArray& BalanzaSimulada::acumulado()
{
    char bloque[256];
    while (encendida()) {
        const ssize_t n = ::read(m_maestro, bloque, sizeof bloque);
        if (n <= 0)
            break; // EAGAIN: nothing waiting; EIO: the program has the port closed
        m_recibido.append(bloque, qsizetype(n));
    }
    return m_recibido;
}

QByteArray BalanzaSimulada::recibir()
{
    acumulado();
    QByteArray r;
    r.swap(m_recibido);
    return r;
}

termios BalanzaSimulada::lineaDelPrograma() const
{
    // On a pseudo-terminal the master reports the slave's settings.
    termios tio {};
    if (!encendida() || tcgetattr(m_maestro, &tio) != 0)
        throw std::runtime_error("cannot read the line settings");
    return tio;
}
