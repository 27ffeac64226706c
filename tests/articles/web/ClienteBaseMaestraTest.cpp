/*
 * Runs the master-catalogue client against a local HTTP server. The first test maps each reply
 * body and status to a RespuestaBaseMaestra state and its text fields. The second checks that a
 * picture fetched by bar code reaches disk only when the body decodes as an image. Each case sets
 * the server's reply before the call, then reads the recorded requests (pedidos) to see what was
 * actually sent.
 */
#include "LocalPorts.h"
#include "ServidorHttpLocal.h"
#include "articles/web/ClienteBaseMaestra.h"
#include "articles/web/DescargaImagen.h"
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using R = ServidorHttpLocal::Respuesta;
using E = RespuestaBaseMaestra::Estado;

TEST(MasterCatalogue, ReadsAnObjectOrFallsBackToTheProductLookup)
{
    ServidorHttpLocal servidor;
    ASSERT_TRUE(servidor.iniciar());
    struct Case { int status; QByteArray body; E estado; const char* desc; const char* rubro; const char* unidad; };
    // An object, or an array whose first element is an object, gives Encontrado; null fields read
    // as empty and numbers as their text ("descUnidad":2 gives "2"). A blank or missing
    // descripcion gives SinDescripcion, keeping the blank text and leaving the other fields empty.
    // Nested arrays, non-JSON bodies, empty bodies and non-200 statuses give Recurrir with all
    // fields empty.
    const Case cases[] = {
        {200, R"({"descripcion":"LECHE 1L","descRubro":"Lacteos","descMarca":"La Vaca","descFamilia":"F","descUnidad":"LT"})",
         RespuestaBaseMaestra::Encontrado, "LECHE 1L", "Lacteos", "LT"},
        {200, R"([{"descripcion":"QUESO","descRubro":null,"descUnidad":2}])", RespuestaBaseMaestra::Encontrado, "QUESO", "", "2"},
        {200, R"({"descripcion":"  ","descRubro":"x"})", RespuestaBaseMaestra::SinDescripcion, "  ", "", ""},
        {200, "{}", RespuestaBaseMaestra::SinDescripcion, "", "", ""},
        {200, R"([[{"descripcion":"NESTED"}]])", RespuestaBaseMaestra::Recurrir, "", "", ""},
        {200, "<html><body>Error</body></html>", RespuestaBaseMaestra::Recurrir, "", "", ""},
        {200, "", RespuestaBaseMaestra::Recurrir, "", "", ""},
        {500, R"({"descripcion":"from an error page"})", RespuestaBaseMaestra::Recurrir, "", "", ""},
    };
    // The 60-second time-out leaves room for a slow machine.
    net::HttpClient http(60000); // a loaded machine may answer late
    const ClienteBaseMaestra cliente(http, servidor.base() + QStringLiteral("/articulos?ean="));
    ASSERT_TRUE(cliente.Configurado());
    for (const Case& c : cases) {
        servidor.responder("/articulos", R{c.status, c.body, "application/json", {}});
        // The code is trimmed before it is sent: " 779 " arrives as ean=779.
        const RespuestaBaseMaestra r = cliente.Consultar(QStringLiteral(" 779 "));
        EXPECT_EQ(r.estado, c.estado) << c.body.toStdString();
        EXPECT_EQ(r.descripcion, QString::fromUtf8(c.desc)) << c.body.toStdString();
        EXPECT_EQ(r.descRubro, QString::fromUtf8(c.rubro)) << c.body.toStdString();
        EXPECT_EQ(r.descUnidad, QString::fromUtf8(c.unidad)) << c.body.toStdString();
        EXPECT_EQ(servidor.pedidos().back().consulta, "ean=779");
    }
    servidor.responder("/articulos", R{200, "{}", "application/json", {}});
    // '&' and '#' are encoded into the one ean value, so the scanned text can add neither a second
    // parameter nor a fragment.
    EXPECT_EQ(cliente.Consultar(QStringLiteral("1&ean=2#x")).estado, RespuestaBaseMaestra::SinDescripcion);
    EXPECT_EQ(ServidorHttpLocal::valorConsulta(servidor.pedidos().back(), QStringLiteral("ean")), QStringLiteral("1&ean=2#x"));

    // Nothing listens on this port, so the connection fails. That gives Recurrir with a non-empty
    // error.
    const ClienteBaseMaestra cerrado(http, QStringLiteral("http://127.0.0.1:%1/a?ean=").arg(closedLocalPort()));
    const RespuestaBaseMaestra r = cerrado.Consultar(QStringLiteral("1"));
    EXPECT_EQ(r.estado, RespuestaBaseMaestra::Recurrir);
    EXPECT_FALSE(r.error.isEmpty());
    // A blank address counts as not configured.
    EXPECT_FALSE(ClienteBaseMaestra(http, QStringLiteral("  ")).Configurado());
}

TEST(MasterCatalogue, PictureByBarCodeIsWrittenOnlyWhenItIsOne)
{
    ServidorHttpLocal servidor;
    ASSERT_TRUE(servidor.iniciar());
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(Qt::blue);
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    img.save(&png, "PNG");
    servidor.responder("/UPC/779.png", R{200, png.data(), "image/png", {}});
    servidor.responder("/UPC/html.png", R{200, "<html>no</html>", "text/html", {}});
    QTemporaryDir dir;
    net::HttpClient http(60000); // a loaded machine may answer late
    // The third argument is the base for UPC picture addresses. The lookup address is left empty
    // because only pictures are fetched here.
    const ClienteBaseMaestra cliente(http, QString(), servidor.base() + u'/');
    QString err;
    const QString file = dir.filePath(QStringLiteral("TMP_.jpg"));
    // An HTML body with status 200 fails with kNoEsImagen, and no file is created.
    EXPECT_FALSE(cliente.DescargarImagenUPC(QStringLiteral("html"), file, err));
    EXPECT_EQ(err, DescargaImagen::kNoEsImagen);
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_FALSE(cliente.DescargarImagenUPC(QStringLiteral("404"), file, err));
    EXPECT_EQ(err, QStringLiteral("HTTP Status: 404"));
    // The code is trimmed here too; the request path is /UPC/779.png.
    EXPECT_TRUE(cliente.DescargarImagenUPC(QStringLiteral(" 779 "), file, err)) << err.toStdString();
    EXPECT_EQ(QImage(file).size(), QSize(8, 8));
    EXPECT_EQ(servidor.pedidos().back().ruta, "/UPC/779.png");
    // "../x" is percent-encoded into one segment, "..%2Fx", so the request stays under /UPC/.
    EXPECT_FALSE(cliente.DescargarImagenUPC(QStringLiteral("../x"), file, err));
    EXPECT_EQ(servidor.pedidos().back().ruta, "/UPC/..%2Fx.png");

    // With no picture base, nothing is sent. The count stays at the four earlier requests: html,
    // 404, 779 and ../x.
    const ClienteBaseMaestra sinHost(http, QString());
    EXPECT_FALSE(sinHost.DescargarImagenUPC(QStringLiteral("779"), file, err));
    EXPECT_EQ(servidor.pedidos().size(), 4);
}

} // namespace
