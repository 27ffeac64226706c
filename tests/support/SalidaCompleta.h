#pragma once
// The output file of a stand-in program that a test lets the program start. The
// file can exist and still be partly written (a loaded machine may pause the
// writer at any point), so the stand-in ends by creating a marker beside it
// (MarcaCompleta, its last command) and the test reads the file only once the
// marker is there.
#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QThread>
#include <optional>

// The shell command that marks `ruta` as complete.
inline QString MarcaCompleta(const QString& ruta)
{
    return QStringLiteral(": > '%1.fin'").arg(ruta);
}

// The content of `ruta` once its marker exists; none when the marker has not come
// within `limiteMs` (the program never started the stand-in, or it failed).
inline std::optional<QByteArray> SalidaCompleta(const QString& ruta, int limiteMs = 30000)
{
    QElapsedTimer reloj;
    reloj.start();
    while (!QFile::exists(ruta + QStringLiteral(".fin"))) {
        if (reloj.elapsed() > limiteMs)
            return std::nullopt;
        QThread::msleep(20);
    }
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return f.readAll();
}
