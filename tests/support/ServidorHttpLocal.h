#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for tests of the web clients: each test
// starts its own on a port the system gives, says what each path answers and reads
// back the requests it received. It runs on the test's thread, served by the
// local event loop of the client under test.
//
// The listening object is a QTcpServer by default; a test that needs TLS passes a
// configured QSslServer instead (both hand over their connections the same way).
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <functional>
#include <memory>
#include <utility>

class QTcpSocket;

class ServidorHttpLocal : public QObject {
public:
    struct Respuesta {
        int status = 200;
        QByteArray cuerpo;
        QByteArray tipo = "application/json; charset=utf-8";
        QList<std::pair<QByteArray, QByteArray>> cabeceras; // extra headers (Location ...)
        int demoraMs = 0;     // wait before answering
        bool silencio = false; // read the request and never answer
        // Bytes sent after the body, in pieces, with no Content-Length and the
        // connection then closed: a body that keeps coming.
        qint64 excedente = 0;
    };
    struct Pedido {
        QByteArray metodo;
        QByteArray destino; // the request target as sent: path and query, still encoded
        QByteArray ruta;    // the path part of it
        QByteArray consulta; // the query part, without "?"
        QList<std::pair<QByteArray, QByteArray>> cabeceras;
        QByteArray cuerpo;
    };

    explicit ServidorHttpLocal(std::unique_ptr<QTcpServer> servidor = nullptr);
    ~ServidorHttpLocal() override;

    // A QSslServer with the given PEM certificate and key, for an HTTPS server.
    static std::unique_ptr<QTcpServer> Tls(const QString& certificado, const QString& clave);

    // Listens on 127.0.0.1, port 0; false when it could not.
    bool iniciar();
    quint16 puerto() const;
    QString base() const; // "http://127.0.0.1:<port>" ("https" with a TLS server)

    // The answer for a path (without query), and the answer for paths nobody set.
    void responder(const QByteArray& ruta, const Respuesta& respuesta);
    void responderPorDefecto(const Respuesta& respuesta) { m_porDefecto = respuesta; }
    // The answer for a path worked out from each request (it takes precedence).
    void responderCon(const QByteArray& ruta, std::function<Respuesta(const Pedido&)> calcular);

    const QList<Pedido>& pedidos() const { return m_pedidos; }
    // The query value of a request, percent-decoded ("" when missing).
    static QString valorConsulta(const Pedido& pedido, const QString& clave);

private:
    struct Conexion;
    void nuevaConexion();
    void leer(QTcpSocket* socket);
    void contestar(QTcpSocket* socket, const Respuesta& r);

    std::unique_ptr<QTcpServer> m_servidor;
    bool m_tls = false;
    QHash<QByteArray, Respuesta> m_respuestas;
    QHash<QByteArray, std::function<Respuesta(const Pedido&)>> m_calculadas;
    Respuesta m_porDefecto{404, "not found", "text/plain", {}};
    QList<Pedido> m_pedidos;
    QHash<QTcpSocket*, QByteArray> m_entrada;
};
