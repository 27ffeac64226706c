#pragma once
// A second program on the test's database that takes orders on its input, one a
// line, and answers each with one line marked "@ " (its other output, such as a
// test binary's own, is passed over): how the tests play two or three stations in
// separate processes, step by step, with no sleep between the steps. The child is
// the test binary run again as one of its disabled tests (iniciarPrueba), or a
// helper program. A child still running when the object goes is killed.
#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

class HijoConOrdenes {
public:
    HijoConOrdenes() = default;
    HijoConOrdenes(const HijoConOrdenes&) = delete;
    HijoConOrdenes& operator=(const HijoConOrdenes&) = delete;
    ~HijoConOrdenes()
    {
        if (m_proceso.state() == QProcess::NotRunning)
            return;
        m_proceso.closeWriteChannel();
        if (!m_proceso.waitForFinished(30000))
            m_proceso.kill();
        m_proceso.waitForFinished(5000);
    }

    // Starts `programa` and returns its first answer (the one it gives once ready).
    QString iniciar(const QString& programa, const QStringList& argumentos,
                    const QProcessEnvironment& entorno = QProcessEnvironment::systemEnvironment())
    {
        m_proceso.setProcessEnvironment(entorno);
        m_proceso.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_proceso.setReadChannel(QProcess::StandardOutput);
        m_proceso.start(programa, argumentos);
        return respuesta();
    }
    // The test binary again, running the disabled test `prueba` alone, with the
    // variable `marca` set so that the test knows it is the child.
    QString iniciarPrueba(const QString& prueba, const char* marca, QProcessEnvironment entorno)
    {
        entorno.insert(QString::fromLatin1(marca), QStringLiteral("1"));
        return iniciar(QCoreApplication::applicationFilePath(),
                       {QStringLiteral("--gtest_filter=") + prueba, QStringLiteral("--gtest_also_run_disabled_tests"),
                        QStringLiteral("--gtest_brief=1")},
                       entorno);
    }

    // Sends one order and returns its answer (without the mark).
    QString pedir(const QString& orden)
    {
        m_proceso.write((orden + u'\n').toUtf8());
        m_proceso.waitForBytesWritten(-1);
        return respuesta();
    }

    // Sends one order without waiting for its answer (orders to several children
    // at once), which recibir() then reads.
    void enviar(const QString& orden)
    {
        m_proceso.write((orden + u'\n').toUtf8());
        m_proceso.waitForBytesWritten(-1);
    }
    QString recibir() { return respuesta(); }

    // Ends its input and waits for it to end (it ends when its input does).
    bool terminar()
    {
        m_proceso.closeWriteChannel();
        return m_proceso.waitForFinished(60000) && m_proceso.exitStatus() == QProcess::NormalExit && m_proceso.exitCode() == 0;
    }
    void matar()
    {
        m_proceso.kill();
        m_proceso.waitForFinished(5000);
    }

private:
    // The next marked line; what it printed last when it ended without one.
    QString respuesta()
    {
        QByteArray otras;
        for (;;) {
            while (m_proceso.canReadLine()) {
                const QByteArray linea = m_proceso.readLine();
                if (linea.startsWith("@ "))
                    return QString::fromUtf8(linea.mid(2)).trimmed();
                otras += linea;
            }
            // A bound against a child that hangs, far past any step's time.
            if (m_proceso.state() == QProcess::NotRunning || !m_proceso.waitForReadyRead(300000))
                return QStringLiteral("(sin respuesta: ") + QString::fromUtf8(otras + m_proceso.readAll()).trimmed() + u')';
        }
    }

    QProcess m_proceso;
};
