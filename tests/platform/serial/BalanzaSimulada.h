#pragma once
// A scale on the far end of a pseudo-terminal pair: the program opens the port
// through a link that stands for the device, the test reads the requests and
// writes the replies on the master side. Switching the scale off closes the
// master and removes the link, as unplugging a USB adapter removes its device;
// switching it on makes a new pair behind the same link.
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <termios.h>

class BalanzaSimulada {
public:
    BalanzaSimulada();
    ~BalanzaSimulada();
    BalanzaSimulada(const BalanzaSimulada&) = delete;
    BalanzaSimulada& operator=(const BalanzaSimulada&) = delete;

    // The path the program opens (a link to the slave side).
    QString dispositivo() const { return m_enlace; }

    void encender();
    void apagar();
    bool encendida() const { return m_maestro >= 0; }

    // Writes to the program.
    void enviar(const QByteArray& bytes);
    // Everything the program sent since the last call (never blocks).
    QByteArray recibir();
    // Everything received so far and not yet taken by recibir().
    const QByteArray& acumulado();
    // The line settings the program gave its end of the pair.
    termios lineaDelPrograma() const;

private:
    QTemporaryDir m_carpeta;
    QString m_enlace;
    int m_maestro = -1;
    QByteArray m_recibido;
};
