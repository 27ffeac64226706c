#pragma once
// The program's one HTTP client. Callers see a synchronous call: the request runs
// on QNetworkAccessManager inside a local event loop, so the window keeps painting
// while it waits (callers hold their own commands meanwhile). Only http and https
// addresses are sent; a request that receives nothing for the client's idle time
// is aborted; a reply larger than the request's limit is aborted while it arrives;
// a redirect from https to http is refused. TLS goes through Qt's OpenSSL backend.
#include <QByteArray>
#include <QList>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QSslCertificate>
#include <QString>
#include <QUrl>
#include <utility>

class QNetworkReply;

namespace net {

inline constexpr qint64 kMiB = 1024 * 1024;
inline constexpr int kEsperaPredeterminadaMs = 15000;

struct HttpRequest {
    QUrl url;
    QByteArray method = "GET";
    QByteArray body;                                  // sent when not empty (POST)
    QList<std::pair<QByteArray, QByteArray>> headers;
    qint64 maxBytes = 2 * kMiB;                       // largest reply body accepted
    // Authorities trusted besides the system's for this request (a service whose
    // certificates come from its own authority); peer and host name still verified.
    QList<QSslCertificate> caCertificates;
};

struct HttpReply {
    enum Failure {
        None,         // the server answered: status and body hold its reply
        BadAddress,   // not an http or https address; nothing was sent
        Timeout,      // nothing received for the client's idle time
        TooLarge,     // the body passed the request's limit
        Cancelled,    // abort() while it ran
        Transport     // connection refused, name not found, TLS, refused redirect ...
    };
    Failure failure = None;
    int status = 0;
    QByteArray body;
    QString error; // the failure's description; Qt's texts may carry the address

    bool answered() const { return failure == None; }
};

class HttpClient {
public:
    explicit HttpClient(int idleTimeoutMs = kEsperaPredeterminadaMs);
    ~HttpClient();

    HttpReply get(const QUrl& url, qint64 maxBytes = 2 * kMiB);
    HttpReply send(const HttpRequest& request);

    // Aborts the request that is running (for instance when its window closes).
    // The client itself must outlive the call that is waiting: a window deletes it
    // later (deleteLater), never from inside the wait.
    void abort();
    bool busy() const { return !m_running.isNull(); }
    int idleTimeoutMs() const { return m_idleTimeoutMs; }

private:
    QNetworkAccessManager m_manager;
    int m_idleTimeoutMs;
    QPointer<QNetworkReply> m_running;
    bool m_cancelled = false;
};

} // namespace net
