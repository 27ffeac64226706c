#include "ServidorHttpLocal.h"
#include <QFile>
#include <QPointer>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrlQuery>
#include <functional>

ServidorHttpLocal::ServidorHttpLocal(std::unique_ptr<QTcpServer> servidor)
    : m_servidor(servidor ? std::move(servidor) : std::make_unique<QTcpServer>())
{
    m_tls = m_servidor->metaObject()->className() == QByteArrayLiteral("QSslServer");
    connect(m_servidor.get(), &QTcpServer::pendingConnectionAvailable, this, &ServidorHttpLocal::nuevaConexion);
}

ServidorHttpLocal::~ServidorHttpLocal() = default;

std::unique_ptr<QTcpServer> ServidorHttpLocal::Tls(const QString& certificado, const QString& clave)
{
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.setLocalCertificateChain(QSslCertificate::fromPath(certificado));
    QFile archivoClave(clave);
    archivoClave.open(QIODevice::ReadOnly);
    config.setPrivateKey(QSslKey(&archivoClave, QSsl::Rsa));
    config.setPeerVerifyMode(QSslSocket::VerifyNone);
    auto servidor = std::make_unique<QSslServer>();
    servidor->setSslConfiguration(config);
    return servidor;
}

bool ServidorHttpLocal::iniciar() { return m_servidor->listen(QHostAddress::LocalHost, 0); }

quint16 ServidorHttpLocal::puerto() const { return m_servidor->serverPort(); }

QString ServidorHttpLocal::base() const
{
    return QStringLiteral("%1://127.0.0.1:%2").arg(m_tls ? u"https" : u"http").arg(puerto());
}

void ServidorHttpLocal::responder(const QByteArray& ruta, const Respuesta& respuesta) { m_respuestas.insert(ruta, respuesta); }

void ServidorHttpLocal::responderCon(const QByteArray& ruta, std::function<Respuesta(const Pedido&)> calcular)
{
    m_calculadas.insert(ruta, std::move(calcular));
}

QString ServidorHttpLocal::valorConsulta(const Pedido& pedido, const QString& clave)
{
    const QUrlQuery q(QString::fromLatin1(pedido.consulta));
    return q.queryItemValue(clave, QUrl::FullyDecoded);
}

void ServidorHttpLocal::nuevaConexion()
{
    while (QTcpSocket* s = m_servidor->nextPendingConnection()) {
        s->setParent(this);
        connect(s, &QTcpSocket::readyRead, this, [this, s] { leer(s); });
        connect(s, &QTcpSocket::disconnected, this, [this, s] {
            m_entrada.remove(s);
            s->deleteLater();
        });
    }
}

void ServidorHttpLocal::leer(QTcpSocket* socket)
{
    QByteArray& buffer = m_entrada[socket];
    buffer += socket->readAll();
    for (;;) {
        const qsizetype finCabecera = buffer.indexOf("\r\n\r\n");
        if (finCabecera < 0)
            return;
        Pedido p;
        const QList<QByteArray> lineas = buffer.left(finCabecera).split('\n');
        const QList<QByteArray> primera = lineas.value(0).trimmed().split(' ');
        p.metodo = primera.value(0);
        p.destino = primera.value(1);
        const qsizetype q = p.destino.indexOf('?');
        p.ruta = q < 0 ? p.destino : p.destino.left(q);
        p.consulta = q < 0 ? QByteArray() : p.destino.mid(q + 1);
        qsizetype largo = 0;
        for (qsizetype i = 1; i < lineas.size(); ++i) {
            const QByteArray l = lineas[i].trimmed();
            const qsizetype dos = l.indexOf(':');
            if (dos <= 0)
                continue;
            const QByteArray nombre = l.left(dos).trimmed(), valor = l.mid(dos + 1).trimmed();
            p.cabeceras.append({nombre, valor});
            if (nombre.compare("content-length", Qt::CaseInsensitive) == 0)
                largo = valor.toLongLong();
        }
        if (buffer.size() < finCabecera + 4 + largo)
            return; // the body is still coming
        p.cuerpo = buffer.mid(finCabecera + 4, largo);
        buffer.remove(0, finCabecera + 4 + largo);
        m_pedidos.append(p);

        const auto calculada = m_calculadas.constFind(p.ruta);
        const Respuesta r = calculada != m_calculadas.constEnd() ? (*calculada)(p) : m_respuestas.value(p.ruta, m_porDefecto);
        if (r.silencio)
            return;
        if (r.demoraMs > 0) {
            QPointer<QTcpSocket> s(socket);
            QTimer::singleShot(r.demoraMs, this, [this, s, r] {
                if (s)
                    contestar(s, r);
            });
        } else {
            contestar(socket, r);
        }
    }
}

void ServidorHttpLocal::contestar(QTcpSocket* socket, const Respuesta& r)
{
    QByteArray cabecera = "HTTP/1.1 " + QByteArray::number(r.status) + " Status\r\n";
    cabecera += "Content-Type: " + r.tipo + "\r\n";
    for (const auto& [nombre, valor] : r.cabeceras)
        cabecera += nombre + ": " + valor + "\r\n";
    if (r.excedente > 0) {
        cabecera += "Connection: close\r\n\r\n";
        socket->write(cabecera + r.cuerpo);
        // The rest in pieces, each written when the previous one has left.
        auto restante = std::make_shared<qint64>(r.excedente);
        QPointer<QTcpSocket> s(socket);
        auto enviar = std::make_shared<std::function<void()>>();
        *enviar = [s, restante] {
            if (!s || s->state() != QAbstractSocket::ConnectedState)
                return;
            if (*restante <= 0) {
                s->disconnectFromHost();
                return;
            }
            const qint64 pieza = std::min<qint64>(*restante, 64 * 1024);
            *restante -= pieza;
            s->write(QByteArray(pieza, 'x'));
        };
        connect(socket, &QTcpSocket::bytesWritten, socket, [enviar](qint64) {
            (*enviar)();
        });
        (*enviar)();
        return;
    }
    cabecera += "Content-Length: " + QByteArray::number(r.cuerpo.size()) + "\r\n\r\n";
    socket->write(cabecera + r.cuerpo);
}
