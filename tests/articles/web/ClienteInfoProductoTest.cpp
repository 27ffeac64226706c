/*
 * Exercises ClienteInfoProducto against a local HTTP server, along with the stored settings that
 * feed it and the name cleaning in NombresWeb. The ProductInfo fixture starts the server and
 * points the client at its /api/v1 base with a key holding '+' and '/'. Every test can therefore
 * check that the key goes out as one encoded query value and never shows up in error text. Each
 * test sets replies with responder before calling the client, then reads the recorded requests to
 * see the path and query that were sent. The settings tests point STATION_CONFIG_DIR at a
 * temporary folder and restore it at the end.
 */
#include "LocalPorts.h"
#include "ServidorHttpLocal.h"
#include "articles/web/ClienteInfoProducto.h"
#include "articles/web/DescargaImagen.h"
#include "articles/web/NombresWeb.h"
#include "platform/runtime/Regional.h"
#include "platform/suite/ArchivoIni.h"
#include "platform/suite/UtilidadesComunes.h"
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using R = ServidorHttpLocal::Respuesta;
// '+' and '/' are altered by careless query encoding, so getting this key back intact through
// valorConsulta shows it was encoded correctly.
const QString kKey = QStringLiteral("a+b/c");

// Encodes a 16x16 red picture in the named Qt format, giving real image bytes for replies that
// must decode.
QByteArray imageBytes(const char* format)
{
    QImage img(16, 16, QImage::Format_RGB32);
    img.fill(Qt::red);
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    img.save(&b, format);
    return b.data();
}

// The prices mix JSON forms on purpose. Dates come with and without a time. The price comes as a
// number, a string and an integer. Availability comes as a bool and as 1, and quantity as an
// integer and as 2.5.
const QByteArray kThreePrices = R"({"data":{"description":"Leche entera 1L","imageLinkToDownload":null,
 "imageName":"leche.png","descriptionBrand":"La Vaca","descriptionUnitOfMeasurement":"litro",
 "prices":[
  {"priceDate":"2024-12-31T10:15:00","commerce":"Super Uno","currentPrice":1999.99,"isAvailable":true,"availableQuantity":12,"url":"http://shop/1"},
  {"priceDate":"2025-03-07","commerce":"Almacen","currentPrice":"0.10","isAvailable":false,"availableQuantity":0,"url":"u2"},
  {"priceDate":"2025-01-02","commerce":"Tres","currentPrice":5,"isAvailable":1,"availableQuantity":2.5,"url":"u3"}]}})";

class ProductInfo : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(servidor.iniciar());
        // The base has no trailing slash; requests go to it plus "/ProductInfo/<code>".
        cliente.URL_SERVICE = servidor.base() + QStringLiteral("/api/v1");
        cliente.API_KEY = kKey;
    }
    // No error text may carry the key in any form.
    void expectNoKey(const QString& text)
    {
        EXPECT_FALSE(text.contains(kKey)) << text.toStdString();
        // The encoded form is matched without regard to case, so lower-case escapes such as "%2b"
        // are caught too.
        EXPECT_FALSE(text.contains(QStringLiteral("a%2Bb"), Qt::CaseInsensitive)) << text.toStdString();
    }

    ServidorHttpLocal servidor;
    // A loaded machine may answer late: a short idle time-out would turn a reply into a
    // time-out. The silent server's case has a client of its own.
    net::HttpClient http{60000};
    ClienteInfoProducto cliente{http};
};

TEST_F(ProductInfo, ReadsTheProductAndItsPricesInReplyOrderUnderEitherProfile)
{
    servidor.responder("/api/v1/ProductInfo/779", R{200, kThreePrices, "application/json", {}});
    // The same reply is read under both profiles, so parsing of numbers and dates must not follow
    // the regional separators.
    for (const Regional& profile : {Regional::spanish(), Regional::english()}) {
        Regional::set(profile);
        ASSERT_TRUE(cliente.GetProductInfo(QStringLiteral("779"))) << cliente.ErrMessage.toStdString();
        EXPECT_EQ(cliente.ErrMessage, QString());
        EXPECT_EQ(cliente.Description, QStringLiteral("Leche entera 1L"));
        EXPECT_EQ(cliente.ImageLinkToDownload, QString());
        EXPECT_EQ(cliente.ImageName, QStringLiteral("leche.png"));
        EXPECT_EQ(cliente.DescriptionBrand, QStringLiteral("La Vaca"));
        EXPECT_EQ(cliente.DescriptionUnitOfMeasurement, QStringLiteral("litro"));
        ASSERT_EQ(cliente.Prices.size(), 3u);
        const PriceInfo& a = cliente.Prices[0];
        EXPECT_EQ(a.priceDate, QDate(2024, 12, 31));
        EXPECT_EQ(a.commerce, QStringLiteral("Super Uno"));
        // 1999.99 at four decimal places is 19999900. The string "0.10" gives 1000.
        EXPECT_EQ(a.currentPrice.scaled(), 19999900);
        EXPECT_TRUE(a.isAvailable);
        EXPECT_EQ(a.availableQuantity, 12);
        EXPECT_EQ(a.url, QStringLiteral("http://shop/1"));
        EXPECT_EQ(cliente.Prices[1].priceDate, QDate(2025, 3, 7));
        EXPECT_EQ(cliente.Prices[1].currentPrice.scaled(), 1000);
        EXPECT_FALSE(cliente.Prices[1].isAvailable);
        EXPECT_TRUE(cliente.Prices[2].isAvailable);
        // 2.5 rounds half to even, giving 2 rather than 3.
        EXPECT_EQ(cliente.Prices[2].availableQuantity, 2); // half to even
    }
    Regional::set(Regional());
    const auto& p = servidor.pedidos().back();
    EXPECT_EQ(p.ruta, "/api/v1/ProductInfo/779");
    // The key travels as the ApiKey query value and decodes back to "a+b/c" exactly.
    EXPECT_EQ(ServidorHttpLocal::valorConsulta(p, QStringLiteral("ApiKey")), kKey);
}

TEST_F(ProductInfo, EveryOtherReplyGivesFalseWithItsErrorText)
{
    const QByteArray html = "<html><body>" + QByteArray(1000, 'e') + "</body></html>";
    struct Case { QByteArray body; int status; QString err; };
    // A "barcode not found" message maps to kCodigoNoEncontrado, and any other non-blank message
    // is passed on as it is. A blank message, and the form with spaces around the colon after
    // "data", come back as the whole body. Non-200 replies read "HTTP Status = N".
    const Case cases[] = {
        {R"({"error":{"message":"barcode not found"}})", 200, ClienteInfoProducto::kCodigoNoEncontrado},
        {R"({"error":{"message":"quota exceeded"}})", 200, "quota exceeded"},
        {R"({"error":{"message":"  "}})", 200, R"({"error":{"message":"  "}})"},
        {R"({"data" : {"description":"x","prices":[]}})", 200, R"({"data" : {"description":"x","prices":[]}})"},
        {"not found", 404, "HTTP Status = 404"},
        {"boom", 500, "HTTP Status = 500"},
        {html, 200, QString::fromLatin1(html.left(500))},
        {"<p>ApiKey=a+b/c rejected, key a%2Bb%2Fc</p>", 200, "<p>ApiKey=... rejected, key ...</p>"},
        {R"([{"data":{"description":"x","prices":[]}}])", 200, "Se requiere un objeto"},
        {R"({"data":{"description":"x","prices":[{"priceDate":"31/12/2024","commerce":"c"}]}})", 200, "No coinciden los tipos"},
        {R"({"data":{"description":"x","prices":[{"commerce":null}]}})", 200, "Uso no válido de Null"},
        {R"({"data":{"description":"x","prices":[{"priceDate":"2024-01-01","commerce":"c","availableQuantity":3e9}]}})", 200, "Desbordamiento"},
    };
    for (const Case& c : cases) {
        servidor.responder("/api/v1/ProductInfo/1", R{c.status, c.body, "text/html", {}});
        EXPECT_FALSE(cliente.GetProductInfo(QStringLiteral("1"))) << c.body.toStdString();
        EXPECT_EQ(cliente.ErrMessage, c.err) << c.body.toStdString();
    }
}

TEST_F(ProductInfo, AFailedReplyKeepsTheOutputsItDidNotReach)
{
    servidor.responder("/api/v1/ProductInfo/1", R{200, kThreePrices, "application/json", {}});
    // This good reply fills every output, so the later failures show which outputs each one
    // overwrites.
    ASSERT_TRUE(cliente.GetProductInfo(QStringLiteral("1")));
    servidor.responder("/api/v1/ProductInfo/1",
                       R{200, R"({"data":{"description":null,"descriptionBrand":"Otra"}})", "application/json", {}});
    // The null description fails on the first field, so Description, DescriptionBrand and the
    // three Prices all keep their earlier values.
    EXPECT_FALSE(cliente.GetProductInfo(QStringLiteral("1")));
    EXPECT_EQ(cliente.ErrMessage, QStringLiteral("Uso no válido de Null"));
    EXPECT_EQ(cliente.Description, QStringLiteral("Leche entera 1L"));
    EXPECT_EQ(cliente.DescriptionBrand, QStringLiteral("La Vaca"));
    EXPECT_EQ(cliente.Prices.size(), 3u);

    servidor.responder("/api/v1/ProductInfo/1",
                       R{200, R"({"data":{"description":"Sin precios","imageName":"n.jpg"}})", "application/json", {}});
    // Here description is read and the absent brand is cleared to empty. Prices is emptied before
    // the missing array fails the call.
    EXPECT_FALSE(cliente.GetProductInfo(QStringLiteral("1")));
    EXPECT_EQ(cliente.ErrMessage, QStringLiteral("Se requiere un objeto"));
    EXPECT_EQ(cliente.Description, QStringLiteral("Sin precios"));
    EXPECT_EQ(cliente.DescriptionBrand, QString());
    EXPECT_TRUE(cliente.Prices.empty());

    servidor.responder("/api/v1/ProductInfo/1",
                       R{200, R"({"data":{"description":"Vacio","prices":[]}})", "application/json", {}});
    // An empty prices array counts as success with no rows.
    EXPECT_TRUE(cliente.GetProductInfo(QStringLiteral("1")));
    EXPECT_TRUE(cliente.Prices.empty());
}

TEST_F(ProductInfo, ScannedTextAndTheKeyCannotChangeOrLeakFromTheRequest)
{
    // The route is the whole scanned text percent-encoded, so '/', '?', '=' and '#' stay inside
    // one path segment.
    servidor.responder("/api/v1/ProductInfo/12%2F3%3FApiKey%3Dx%23", R{404, "", "text/plain", {}});
    EXPECT_FALSE(cliente.GetProductInfo(QStringLiteral("12/3?ApiKey=x#")));
    EXPECT_EQ(cliente.ErrMessage, QStringLiteral("HTTP Status = 404"));
    ASSERT_EQ(servidor.pedidos().size(), 1);
    const auto& p = servidor.pedidos().front();
    EXPECT_EQ(QUrl::fromPercentEncoding(p.ruta.split('/').last()), QStringLiteral("12/3?ApiKey=x#"));
    // One slash each before "api", "v1", "ProductInfo" and the single encoded segment gives four.
    EXPECT_EQ(p.ruta.count('/'), 4); // "/api/v1/ProductInfo/" and one segment
    EXPECT_EQ(ServidorHttpLocal::valorConsulta(p, QStringLiteral("ApiKey")), kKey);
    // With no '&', the query holds only ApiKey; the scanned text added no parameter.
    EXPECT_EQ(p.consulta.count('&'), 0);

    // Failures that never reach a status: the texts are Qt's or ours, without the key.
    servidor.responder("/api/v1/ProductInfo/silent", R{200, "", "text/plain", {}, 0, true});
    // The body is one byte over 2 MiB.
    servidor.responder("/api/v1/ProductInfo/big", R{200, QByteArray(2 * net::kMiB + 1, 'x'), "text/plain", {}});
    // The route redirects to itself with the encoded key in Location, so an error about the loop
    // must not repeat that address.
    servidor.responder("/api/v1/ProductInfo/loop", R{302, "", "text/plain", {{"Location", "/api/v1/ProductInfo/loop?ApiKey=a%2Bb%2Fc"}}});
    // The client with a 500 ms time-out is used only for the silent route, so its failure comes
    // quickly.
    net::HttpClient impaciente{500};
    ClienteInfoProducto corto{impaciente};
    corto.URL_SERVICE = cliente.URL_SERVICE;
    corto.API_KEY = cliente.API_KEY;
    for (const char* ean : {"silent", "big", "loop"}) {
        ClienteInfoProducto& c = QByteArray(ean) == "silent" ? corto : cliente;
        EXPECT_FALSE(c.GetProductInfo(QString::fromLatin1(ean)));
        EXPECT_FALSE(c.ErrMessage.isEmpty()) << ean;
        expectNoKey(c.ErrMessage);
    }
    // A refused connection must also report an error without the key.
    cliente.URL_SERVICE = QStringLiteral("http://127.0.0.1:%1").arg(closedLocalPort());
    EXPECT_FALSE(cliente.GetProductInfo(QStringLiteral("1")));
    EXPECT_FALSE(cliente.ErrMessage.isEmpty());
    expectNoKey(cliente.ErrMessage);
}

TEST_F(ProductInfo, WithoutAddressOrKeyNothingIsSent)
{
    QTemporaryDir dir;
    QString err = QStringLiteral("old");
    // A missing address, a blank address and a missing key each count as not configured.
    for (const auto& [url, key] : {std::pair<QString, QString>{QString(), kKey}, {QStringLiteral("  "), kKey},
                                   {servidor.base(), QString()}}) {
        cliente.URL_SERVICE = url;
        cliente.API_KEY = key;
        EXPECT_FALSE(cliente.GetProductInfo(QStringLiteral("1")));
        EXPECT_EQ(cliente.ErrMessage, ClienteInfoProducto::kNoConfigurado);
        // err is overwritten from "old", and the icon call also fails.
        EXPECT_FALSE(cliente.DownloadProductImage(QStringLiteral("1"), dir.filePath("p.jpg"), err, true));
        EXPECT_EQ(err, ClienteInfoProducto::kNoConfigurado);
        EXPECT_FALSE(cliente.TryGetFavIconCommerce(QStringLiteral("S"), dir.filePath("s.ico")));
    }
    // None of the three configurations sent a request.
    EXPECT_TRUE(servidor.pedidos().isEmpty());
    // A file: address fails too, and its error still holds no key.
    cliente.URL_SERVICE = QStringLiteral("file:///etc");
    cliente.API_KEY = kKey;
    EXPECT_FALSE(cliente.GetProductInfo(QStringLiteral("passwd")));
    expectNoKey(cliente.ErrMessage);
}

TEST_F(ProductInfo, DownloadsWriteOnlyPicturesThatDecode)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("p.jpg"));
    struct Case { QByteArray path; R reply; bool ok; QString err; };
    // Download errors read "HTTP Status: N", with a colon, unlike the "=" form of GetProductInfo.
    const Case cases[] = {
        {"/api/v1/ProductImage/404", R{404, "<html>no</html>", "text/html", {}}, false, "HTTP Status: 404"},
        {"/api/v1/ProductImage/html", R{200, "<html>error page</html>", "text/html", {}}, false, DescargaImagen::kNoEsImagen},
        {"/api/v1/ProductImage/big", R{200, imageBytes("PNG") + QByteArray(10 * net::kMiB, 0), "image/png", {}}, false,
         QStringLiteral("La respuesta supera el tamaño permitido (%1 bytes)").arg(10 * net::kMiB)},
        {"/api/v1/ProductImage/jpg", R{200, imageBytes("JPG"), "image/jpeg", {}}, true, ""},
    };
    for (const Case& c : cases) {
        servidor.responder(c.path, c.reply);
        // err is reset on every case; success leaves it empty.
        QString err = QStringLiteral("old");
        const QString ean = QString::fromLatin1(c.path.split('/').last());
        EXPECT_EQ(cliente.DownloadProductImage(ean, file, err, true), c.ok) << c.path.toStdString();
        EXPECT_EQ(err, c.err) << c.path.toStdString();
        // Only the successful case leaves a file; each failure leaves none.
        EXPECT_EQ(QFile::exists(file), c.ok) << c.path.toStdString();
        // Every request asks for format=JPG, the failed ones included.
        EXPECT_EQ(ServidorHttpLocal::valorConsulta(servidor.pedidos().back(), QStringLiteral("format")), QStringLiteral("JPG"));
    }
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The saved file holds exactly the bytes served.
    EXPECT_EQ(f.readAll(), imageBytes("JPG"));
}

TEST_F(ProductInfo, ShopIconsAreFetchedOnceAndAnErrorPageIsAskedAgain)
{
    QTemporaryDir dir;
    // The icon path has the same shape as RutaIconoComercio, name followed by "fav-icon.ico", here
    // without the name cleaning.
    const QString icon = dir.filePath(QStringLiteral("Super Uno") + QStringLiteral("fav-icon.ico"));
    // The space in the shop name goes into the path as %20.
    servidor.responder("/api/v1/CommerceFavIcon/Super%20Uno", R{200, "<html>later</html>", "text/html", {}});
    EXPECT_FALSE(cliente.TryGetFavIconCommerce(QStringLiteral("Super Uno"), icon));
    EXPECT_FALSE(QFile::exists(icon));
    servidor.responder("/api/v1/CommerceFavIcon/Super%20Uno", R{200, imageBytes("ICO"), "image/x-icon", {}});
    EXPECT_TRUE(cliente.TryGetFavIconCommerce(QStringLiteral("Super Uno"), icon));
    EXPECT_TRUE(cliente.TryGetFavIconCommerce(QStringLiteral("Super Uno"), icon));
    // The second call finds the icon file already there and sends nothing, so only two requests
    // exist.
    ASSERT_EQ(servidor.pedidos().size(), 2); // asked again after the error page, never after the icon
    EXPECT_EQ(ServidorHttpLocal::valorConsulta(servidor.pedidos().back(), QStringLiteral("format")), QStringLiteral("ICO"));

    // The whole address as written may be 2048 characters long, not one more.
    const int fixed = int(cliente.URL_SERVICE.size() + QStringLiteral("/CommerceFavIcon/?ApiKey=&format=ICO").size() + kKey.size());
    QString err;
    EXPECT_FALSE(cliente.DownloadCommerceFavIcon(QString(2049 - fixed, u'x'), dir.filePath("l.ico"), err, true));
    EXPECT_EQ(err, QStringLiteral("URL parameter too long"));
    // The refused address sent no request.
    EXPECT_EQ(servidor.pedidos().size(), 2);
    EXPECT_FALSE(cliente.DownloadCommerceFavIcon(QString(2048 - fixed, u'x'), dir.filePath("l.ico"), err, true));
    // The server has no route for that name and answers 404; the request count rises to 3.
    EXPECT_EQ(err, QStringLiteral("HTTP Status: 404"));
    EXPECT_EQ(servidor.pedidos().size(), 3);
}

// Asked for every article put on the screen, the keys are read again only after
// the file appears, disappears or changes.
TEST(ProductInfoSettings, KeptKeysFollowTheFile)
{
    QTemporaryDir dir;
    // The old value is kept so the store can be redirected to the temporary folder and put back at
    // the end.
    const QByteArray before = qgetenv("STATION_CONFIG_DIR");
    qputenv("STATION_CONFIG_DIR", dir.path().toLocal8Bit());
    PredeterminadosInfoProducto predeterminados;
    // Before the file exists, the address is empty.
    EXPECT_TRUE(predeterminados.Leer().url.isEmpty());
    const auto escribir = [](const QString& url) {
        gArchivoIni().EscribirValor(QStringLiteral("LANZADOR.INI"), QStringLiteral("Credenciales"),
                                    QStringLiteral("URLProductInfo"), url);
    };
    escribir(QStringLiteral("https://api.example/v1"));
    EXPECT_EQ(predeterminados.Leer().url, QStringLiteral("https://api.example/v1"));
    // A second read with the file unchanged returns the same address.
    EXPECT_EQ(predeterminados.Leer().url, QStringLiteral("https://api.example/v1"));
    escribir(QStringLiteral("https://api.example/v22"));
    EXPECT_EQ(predeterminados.Leer().url, QStringLiteral("https://api.example/v22"));
    ASSERT_TRUE(QFile::remove(gArchivoIni().RutaAlmacen(QStringLiteral("LANZADOR.INI"))));
    // Once the file is removed, the kept address empties again.
    EXPECT_TRUE(predeterminados.Leer().url.isEmpty());
    qputenv("STATION_CONFIG_DIR", before);
}

TEST(ProductInfoSettings, EmptyUnlessThePlantSetsThemAndTheKeyIsKeptInStoredForm)
{
    QTemporaryDir dir;
    const QByteArray before = qgetenv("STATION_CONFIG_DIR");
    qputenv("STATION_CONFIG_DIR", dir.path().toLocal8Bit());
    // With no file, every field starts empty.
    ConfiguracionInfoProducto c = ConfiguracionInfoProducto::Predeterminada();
    EXPECT_TRUE(c.url.isEmpty() && c.clave.isEmpty() && c.urlImagenes.isEmpty());

    // The key is stored only in its coded form, which differs from the plain key.
    const QString stored = gUtilidades().CodificarClave(kKey);
    EXPECT_NE(stored, kKey);
    // The spaces around the address are trimmed when it is read.
    gArchivoIni().EscribirValor(QStringLiteral("LANZADOR.INI"), QStringLiteral("Credenciales"), QStringLiteral("URLProductInfo"),
                                QStringLiteral(" https://api.example/v1 "));
    gArchivoIni().EscribirValor(QStringLiteral("LANZADOR.INI"), QStringLiteral("Credenciales"), QStringLiteral("ClaveProductInfo"), stored);
    gArchivoIni().EscribirValor(QStringLiteral("LANZADOR.INI"), QStringLiteral("Credenciales"), QStringLiteral("URLImagenesUPC"),
                                QStringLiteral("http://img.example"));
    c = ConfiguracionInfoProducto::Predeterminada();
    EXPECT_EQ(c.url, QStringLiteral("https://api.example/v1"));
    // The key comes back decoded to its plain form.
    EXPECT_EQ(c.clave, kKey);
    EXPECT_EQ(c.urlImagenes, QStringLiteral("http://img.example"));
    QFile ini(gArchivoIni().RutaAlmacen(QStringLiteral("LANZADOR.INI")));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    // The raw file bytes never contain the plain key.
    EXPECT_FALSE(ini.readAll().contains(kKey.toUtf8())); // never in the clear on disk
    qputenv("STATION_CONFIG_DIR", before);
}

TEST(WebNames, NamesFromRepliesStayInTheirFolder)
{
    struct Case { const char* in; const char* safe; };
    // '/', '\\', ':', '*', spaces and non-ASCII letters become '_', and leading dots are dropped.
    // "../../x.png" loses its first two dots, and "/../x.png" then becomes "_.._x.png". "..."
    // becomes empty.
    const Case cases[] = {
        {"leche.png", "leche.png"}, {"../../x.png", "_.._x.png"}, {"/etc/x.png", "_etc_x.png"},
        {".hidden", "hidden"}, {"a b\\c:d*.jpg", "a_b_c_d_.jpg"}, {"ñandú.ico", "_and_.ico"}, {"...", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NombresWeb::NombreBaseSeguro(QString::fromUtf8(c.in)), QLatin1String(c.safe)) << c.in;
    // Names are cut to 100 characters.
    EXPECT_EQ(NombresWeb::NombreBaseSeguro(QString(300, u'a')).size(), 100);
    EXPECT_EQ(NombresWeb::RutaEnCarpeta(QStringLiteral("/tmp/cache/"), QStringLiteral("a.jpg")), QStringLiteral("/tmp/cache/a.jpg"));
    // RutaEnCarpeta accepts the folder with or without a trailing slash. It returns empty for any
    // name that is empty, is "..", starts a parent step, or holds a separator.
    for (const char* bad : {"../x.jpg", "..", "", "sub/x.jpg", "/etc/x"})
        EXPECT_EQ(NombresWeb::RutaEnCarpeta(QStringLiteral("/tmp/cache"), QString::fromLatin1(bad)), QString()) << bad;
}

} // namespace
