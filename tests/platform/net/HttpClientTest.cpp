#include "LocalPorts.h"
#include "ServidorHttpLocal.h"
#include "TestPaths.h"
#include "platform/net/HttpClient.h"
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using R = ServidorHttpLocal::Respuesta;

TEST(HttpClient, ReportsWhatTheServerAnsweredOrWhyItGotNoAnswer)
{
    ServidorHttpLocal servidor;
    ASSERT_TRUE(servidor.iniciar());
    servidor.responder("/ok", R{200, "{\"a\":1}", "application/json", {}});
    servidor.responder("/missing", R{404, "<html>nope</html>", "text/html", {}});
    servidor.responder("/slow", R{200, "late", "text/plain", {}, 150});
    servidor.responder("/silent", R{200, "", "text/plain", {}, 0, true});
    servidor.responder("/big", R{200, QByteArray(2 * net::kMiB + 1, 'x'), "text/plain", {}});
    servidor.responder("/limit", R{200, QByteArray(2 * net::kMiB, 'x'), "text/plain", {}});
    servidor.responder("/endless", R{200, "start", "text/plain", {}, 0, false, 50 * net::kMiB});
    servidor.responder("/moved", R{302, "", "text/plain", {{"Location", "/ok"}}});

    struct Case { QString url; net::HttpReply::Failure failure; int status; qint64 bodySize; };
    const QString b = servidor.base();
    const Case cases[] = {
        {b + "/ok", net::HttpReply::None, 200, 7},
        {b + "/missing", net::HttpReply::None, 404, 17},
        {b + "/slow", net::HttpReply::None, 200, 4},
        {b + "/moved", net::HttpReply::None, 200, 7},
        {b + "/limit", net::HttpReply::None, 200, 2 * net::kMiB},
        {b + "/silent", net::HttpReply::Timeout, 0, 0},
        {b + "/big", net::HttpReply::TooLarge, 0, 0},
        {b + "/endless", net::HttpReply::TooLarge, 0, 0},
        {QStringLiteral("http://127.0.0.1:%1/x").arg(closedLocalPort()), net::HttpReply::Transport, 0, 0},
        {QStringLiteral("ftp://127.0.0.1/x"), net::HttpReply::BadAddress, 0, 0},
        {QStringLiteral("file:///etc/passwd"), net::HttpReply::BadAddress, 0, 0},
        {QStringLiteral("not an address"), net::HttpReply::BadAddress, 0, 0},
    };
    // A server that answers is waited for as long as a loaded machine may need (a
    // short idle time-out once turned the 150 ms reply into a time-out); the silent
    // one is met with a short time-out, which ends the wait however slow the machine.
    net::HttpClient patient(60000);
    net::HttpClient impatient(600);
    for (const Case& c : cases) {
        net::HttpClient& client = c.failure == net::HttpReply::Timeout ? impatient : patient;
        QElapsedTimer t;
        t.start();
        const net::HttpReply r = client.get(QUrl(c.url));
        EXPECT_EQ(r.failure, c.failure) << c.url.toStdString() << " " << r.error.toStdString();
        EXPECT_EQ(r.status, c.status) << c.url.toStdString();
        EXPECT_EQ(r.body.size(), c.bodySize) << c.url.toStdString();
        EXPECT_EQ(r.error.isEmpty(), r.answered()) << c.url.toStdString();
        EXPECT_LT(t.elapsed(), 50000) << c.url.toStdString(); // ended by the reply or the client, not by the test's limit
        EXPECT_FALSE(client.busy());
    }
    QStringList rutas;
    for (const auto& p : servidor.pedidos())
        rutas << QString::fromLatin1(p.ruta);
    rutas.removeDuplicates(); // a GET may be sent again on a fresh connection
    // The refused addresses reached no server.
    EXPECT_EQ(rutas.join(u' ').toStdString(), "/ok /missing /slow /moved /limit /silent /big /endless");
}

TEST(HttpClient, SendsBodyAndHeadersForAPost)
{
    ServidorHttpLocal servidor;
    ASSERT_TRUE(servidor.iniciar());
    servidor.responder("/service", R{200, "<ok/>", "text/xml", {}});
    net::HttpRequest req;
    req.url = QUrl(servidor.base() + "/service?x=1");
    req.method = "POST";
    req.body = "<soap>ñ</soap>";
    req.headers = {{"Content-Type", "text/xml; charset=utf-8"}, {"SOAPAction", "\"login\""}};
    net::HttpClient client;
    const net::HttpReply r = client.send(req);
    ASSERT_TRUE(r.answered()) << r.error.toStdString();
    EXPECT_EQ(r.body, "<ok/>");
    ASSERT_EQ(servidor.pedidos().size(), 1);
    const ServidorHttpLocal::Pedido& p = servidor.pedidos().front();
    EXPECT_EQ(p.metodo, "POST");
    EXPECT_EQ(p.destino, "/service?x=1");
    EXPECT_EQ(p.cuerpo, req.body);
    bool action = false;
    for (const auto& [n, v] : p.cabeceras)
        action = action || (n == "SOAPAction" && v == "\"login\"");
    EXPECT_TRUE(action);
}

TEST(HttpClient, AbortFromTheWaitingWindowEndsTheRequestAtOnce)
{
    ServidorHttpLocal servidor;
    ASSERT_TRUE(servidor.iniciar());
    servidor.responder("/silent", R{200, "", "text/plain", {}, 0, true});
    net::HttpClient client; // 15 seconds: the abort, not the idle time, must end it
    QTimer::singleShot(100, [&] { client.abort(); });
    QElapsedTimer t;
    t.start();
    const net::HttpReply r = client.get(QUrl(servidor.base() + "/silent"));
    EXPECT_EQ(r.failure, net::HttpReply::Cancelled); // the idle time-out would say Timeout
    EXPECT_LT(t.elapsed(), 14000); // well before the 15 s time-out, however loaded the machine
}

TEST(HttpClient, HttpsIsVerifiedAndNeverRedirectedToPlainHttp)
{
    if (!QSslSocket::supportsSsl())
        GTEST_SKIP() << "no TLS backend";
    const QString cert = testpaths::dataFile(QStringLiteral("tls/localhost.crt"));
    ServidorHttpLocal plano;
    ASSERT_TRUE(plano.iniciar());
    plano.responder("/ok", R{200, "plain", "text/plain", {}});
    ServidorHttpLocal seguro(ServidorHttpLocal::Tls(cert, testpaths::dataFile(QStringLiteral("tls/localhost.key"))));
    ASSERT_TRUE(seguro.iniciar());
    ASSERT_TRUE(seguro.base().startsWith(u"https://"));
    seguro.responder("/ok", R{200, "secure", "text/plain", {}});
    seguro.responder("/same", R{302, "", "text/plain", {{"Location", "/ok"}}});
    seguro.responder("/down", R{302, "", "text/plain", {{"Location", (plano.base() + "/ok").toUtf8()}}});

    net::HttpClient client(60000); // a loaded machine may answer late
    // Not trusted yet: the certificate is refused.
    net::HttpReply r = client.get(QUrl(seguro.base() + "/ok"));
    EXPECT_EQ(r.failure, net::HttpReply::Transport);

    const QSslConfiguration before = QSslConfiguration::defaultConfiguration();
    QSslConfiguration trusting = before;
    trusting.setCaCertificates(before.caCertificates() + QSslCertificate::fromPath(cert));
    QSslConfiguration::setDefaultConfiguration(trusting);
    net::HttpClient trusted(60000);
    r = trusted.get(QUrl(seguro.base() + "/ok"));
    EXPECT_TRUE(r.answered()) << r.error.toStdString();
    EXPECT_EQ(r.body, "secure");
    r = trusted.get(QUrl(seguro.base() + "/same"));
    EXPECT_EQ(r.body, "secure");
    r = trusted.get(QUrl(seguro.base() + "/down"));
    EXPECT_EQ(r.failure, net::HttpReply::Transport);
    EXPECT_TRUE(plano.pedidos().isEmpty());
    QSslConfiguration::setDefaultConfiguration(before);
}

} // namespace
