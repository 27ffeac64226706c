/*
 * Runs one HTTP or HTTPS request at a time and blocks until it ends. send checks the address,
 * starts the reply on the client's manager, and runs a local event loop until the reply finishes.
 * An idle timer aborts a stalled transfer, and a download that grows past maxBytes is aborted too.
 * abort sets m_cancelled and aborts the running reply. Afterwards the reason for an abort is
 * reported ahead of the transport error that the abort itself causes.
 */
#include "HttpClient.h"
#include <QEventLoop>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QTimer>

namespace net {

HttpClient::HttpClient(int idleTimeoutMs) : m_idleTimeoutMs(idleTimeoutMs) {}

// A request still in flight is aborted and marked cancelled.
HttpClient::~HttpClient() { abort(); }

HttpReply HttpClient::get(const QUrl& url, qint64 maxBytes)
{
    HttpRequest r;
    r.url = url;
    r.maxBytes = maxBytes;
    return send(r);
}

void HttpClient::abort()
{
    if (m_running) {
        m_cancelled = true;
        m_running->abort();
    }
}

HttpReply HttpClient::send(const HttpRequest& request)
{
    HttpReply out;
    const QString scheme = request.url.scheme().toLower();
    // Only URLs with a host and an http or https scheme pass, so a file: URL or a relative path
    // fails as BadAddress before anything is sent.
    if (!request.url.isValid() || request.url.host().isEmpty()
        || (scheme != u"http" && scheme != u"https")) {
        out.failure = HttpReply::BadAddress;
        out.error = QStringLiteral("Dirección no válida: solo se admiten direcciones http y https");
        return out;
    }
    if (busy()) { // one request at a time per client
        out.failure = HttpReply::Cancelled;
        out.error = QStringLiteral("Ya hay un pedido en curso");
        return out;
    }

    QNetworkRequest req(request.url);
    // At most 5 redirects are followed, and none from https to http.
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    req.setMaximumRedirectsAllowed(5);
    for (const auto& [name, value] : request.headers)
        req.setRawHeader(name, value);
    if (!request.caCertificates.isEmpty()) {
        QSslConfiguration tls = req.sslConfiguration();
        tls.addCaCertificates(request.caCertificates);
        req.setSslConfiguration(tls);
    }

    // Only a GET without a body uses get(); every other method, and a GET with a body, is sent
    // with its own verb.
    QNetworkReply* reply = request.body.isEmpty() && request.method == "GET"
        ? m_manager.get(req)
        : m_manager.sendCustomRequest(req, request.method, request.body);
    m_running = reply;
    m_cancelled = false;

    QEventLoop loop;
    QTimer idle;
    idle.setSingleShot(true);
    idle.setInterval(m_idleTimeoutMs);
    bool timedOut = false, tooLarge = false;
    // Every sign of progress restarts the idle timer, so the timeout limits a silence, not the
    // whole transfer.
    auto activity = [&] { idle.start(); };
    QObject::connect(&idle, &QTimer::timeout, reply, [&] {
        timedOut = true;
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [&](qint64 received, qint64 total) {
        activity();
        // Checking the announced total as well aborts early when the declared length is already
        // over the limit.
        if (received > request.maxBytes || total > request.maxBytes) {
            tooLarge = true;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::uploadProgress, reply, activity);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, activity);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    idle.start();
    // A reply that is already finished has emitted finished before the connection, and the loop
    // would then never quit.
    if (!reply->isFinished())
        loop.exec();
    idle.stop();

    // An abort for size or time also leaves a transport error on the reply, so these flags are
    // checked first.
    if (tooLarge) {
        out.failure = HttpReply::TooLarge;
        out.error = QStringLiteral("La respuesta supera el tamaño permitido (%1 bytes)").arg(request.maxBytes);
    } else if (timedOut) {
        out.failure = HttpReply::Timeout;
        out.error = QStringLiteral("El servidor no respondió en %1 segundos").arg(m_idleTimeoutMs / 1000.0);
    } else if (m_cancelled) {
        out.failure = HttpReply::Cancelled;
        out.error = QStringLiteral("Pedido cancelado");
    } else {
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // Any HTTP status counts as an answer, including 4xx and 5xx; a redirect refused by the
        // policy is reported as a transport failure.
        if (status.isValid() && reply->error() != QNetworkReply::InsecureRedirectError) {
            out.status = status.toInt();
            out.body = reply->readAll();
            // The body is checked again after it is read, so an oversize body that no progress
            // signal flagged still fails.
            if (out.body.size() > request.maxBytes) {
                out = HttpReply();
                out.failure = HttpReply::TooLarge;
                out.error = QStringLiteral("La respuesta supera el tamaño permitido (%1 bytes)").arg(request.maxBytes);
            }
        } else {
            out.failure = HttpReply::Transport;
            out.error = reply->errorString();
        }
    }
    m_running.clear();
    // The lambdas capture this call's locals by reference, so a late signal from the reply must
    // not reach them once it returns.
    reply->disconnect(); // nothing may reach this call's locals any more
    reply->deleteLater();
    return out;
}

} // namespace net
