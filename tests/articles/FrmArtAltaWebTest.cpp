// The article screen's web lookups offscreen on the demo database, against a
// loopback server: the product lookup, the master catalogue and the picture by
// bar code.
#include "ConexionDemo.h"
#include "LocalPorts.h"
#include "ServidorHttpLocal.h"
#include "TestDialogs.h"
#include "TestPaths.h"
#include "articles/FrmArtAlta.h"
#include "articles/ServiciosDelPrograma.h"
#include "platform/runtime/Regional.h"
#include "platform/suite/ArchivoIni.h"
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QCheckBox>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QPainter>
#include <QTimer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

// Lets GoogleTest print a QString in a failed expectation as quoted UTF-8 text instead of raw
// bytes, so messages such as a wrong label read plainly.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using R = ServidorHttpLocal::Respuesta;
// The key holds '+' and '/', which change when put in a URL query, so SinClave looks for both the
// plain key and its encoded start "a%2Bb".
const QString kKey = QStringLiteral("a+b/c");

// Encodes a 40 x 20 green picture in the given format ("PNG" or "ICO" here), giving the bytes the
// loopback server hands back as a product picture or a shop icon.
QByteArray imagen(const char* formato)
{
    QImage img(40, 20, QImage::Format_RGB32);
    img.fill(Qt::green);
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    img.save(&b, formato);
    return b.data();
}

// Three prices, two from "Super Uno", so the shop icons are fetched once per distinct shop (two
// requests, two icons). The first price carries a time and decimals: under Spanish settings it
// shows as "31/12/24" and "$ 1999,99". The picture name "leche.v2.png" is expected cached as
// leche.jpg, the part before its first dot with .jpg.
const QByteArray kProducto = R"({"data":{"description":"Leche entera 1L","imageLinkToDownload":"x",
 "imageName":"leche.v2.png","descriptionBrand":"La Vaca","descriptionUnitOfMeasurement":"litro","prices":[
  {"priceDate":"2024-12-31T10:15:00","commerce":"Super Uno","currentPrice":1999.99,"isAvailable":true,"availableQuantity":12,"url":"http://shop/1"},
  {"priceDate":"2025-03-07","commerce":"Almacen","currentPrice":10,"isAvailable":false,"availableQuantity":0,"url":"u2"},
  {"priceDate":"2025-01-02","commerce":"Super Uno","currentPrice":5,"isAvailable":true,"availableQuantity":2,"url":"u3"}]}})";

// Each test gets the demo database, recorded dialogs, a temporary cache and config folder, a
// loopback server with the four answers of product 779, and a screen with the master catalogue
// ticked.
class PantallaWeb : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Spanish regional settings give the comma decimals and day-first dates the price rows are
        // checked against; TearDown puts the default settings back.
        Regional::set(Regional::spanish());
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without
        // its temporary folders.
        ASSERT_TRUE(cache.isValid() && config.isValid());
        // Kept so TearDown can put the variable back after the test has pointed it at its own
        // folder.
        configAntes = qgetenv("STATION_CONFIG_DIR");
        qputenv("STATION_CONFIG_DIR", config.path().toLocal8Bit());
        // Started before the settings are written, because base() carries the port the server
        // listens on.
        ASSERT_TRUE(servidor.iniciar());
        // The lookups add their own routes to this base, as the requested paths show:
        // /api/ProductInfo/779, /api/ProductImage/779 and /api/CommerceFavIcon/<shop>.
        Ajuste(QStringLiteral("WS_PRODUCTINFO_URL"), servidor.base() + QStringLiteral("/api"));
        Ajuste(QStringLiteral("WS_PRODUCTINFO_API_KEY"), kKey);
        Ajuste(QStringLiteral("PRODUCTINFO_CACHE_IMAGE_DIRECTORY"), cache.path());
        servidor.responder("/api/ProductInfo/779", R{200, kProducto, "application/json", {}});
        servidor.responder("/api/ProductImage/779", R{200, imagen("PNG"), "image/png", {}});
        // The space in the shop name arrives percent-encoded, so the route is registered as it
        // reaches the server.
        servidor.responder("/api/CommerceFavIcon/Super%20Uno", R{200, imagen("ICO"), "image/x-icon", {}});
        servidor.responder("/api/CommerceFavIcon/Almacen", R{200, imagen("ICO"), "image/x-icon", {}});
        pantalla = std::make_unique<FrmArtAlta>(ServiciosDelPrograma());
        pantalla->resize(800, 600);
        pantalla->PicLogo->resize(200, 100);
        // Ticked so the catalogue lookups run; UntickedOrUnconfiguredCatalogueSendsNothing unticks
        // it to see that nothing is sent.
        pantalla->ChkBaseMaestra->setChecked(true);
    }
    void TearDown() override
    {
        // The screen goes first, while the environment variable and regional settings it was built
        // under still hold.
        pantalla.reset();
        qputenv("STATION_CONFIG_DIR", configAntes);
        Regional::set(Regional());
    }

    // Deletes then inserts, so the key ends with exactly one row whatever it held; both values
    // pass through SQLValue, so the key's '+' and '/' are stored as typed.
    void Ajuste(const QString& clave, const QString& valor)
    {
        DB_Dll& db = gDB();
        db.EjecutaConsultaSQL(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = ") + db.SQLValue(Variant(clave)));
        db.EjecutaConsultaSQL(QStringLiteral("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', ")
                              + db.SQLValue(Variant(clave)) + QStringLiteral(", ") + db.SQLValue(Variant(valor))
                              + QStringLiteral(")"));
        // An ASSERT inside a void helper only leaves the helper; the calling test records the
        // failure and goes on.
        ASSERT_EQ(db.gCnn.Errors().Count(), 0);
    }
    QString Texto(const char* campo) const { return pantalla->Campo(QString::fromLatin1(campo))->text(); }
    QString Caja(const char* campo) const { return pantalla->Descripcion(QString::fromLatin1(campo))->text(); }
    // The path of every request in arrival order, without the query: the ApiKey parameter is read
    // separately through valorConsulta.
    QStringList Rutas() const
    {
        QStringList r;
        for (const auto& p : servidor.pedidos())
            r << QString::fromLatin1(p.ruta);
        return r;
    }
    // The shop column of each price row, in the answer's order, repeats included.
    QStringList Tiendas() const
    {
        QStringList r;
        for (int i = 0; i < pantalla->ListView1->topLevelItemCount(); ++i)
            r << pantalla->ListView1->topLevelItem(i)->text(0);
        return r;
    }
    // The key may reach the server, never a label, a field or a file of the program.
    void SinClave()
    {
        // Each failing label is named by its object name, so the message says where the key
        // showed.
        for (const QLabel* l : pantalla->findChildren<QLabel*>())
            EXPECT_FALSE(l->text().contains(kKey) || l->text().contains(QStringLiteral("a%2Bb"))) << l->objectName().toStdString();
        for (const QLineEdit* e : pantalla->findChildren<QLineEdit*>())
            EXPECT_FALSE(e->text().contains(kKey));
        for (const QString& t : dlg.messageTexts())
            EXPECT_FALSE(t.contains(kKey));
        // Walks every file under the demo folder. The database file and its ".db-" companions are
        // skipped, and so is any file that cannot be opened.
        QDirIterator it(demo.base.folder(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            if (f.fileName().endsWith(u".db") || f.fileName().contains(u".db-") || !f.open(QIODevice::ReadOnly))
                continue;
            EXPECT_FALSE(f.readAll().contains(kKey.toUtf8())) << f.fileName().toStdString();
        }
    }

    ConexionDemo demo;
    TestDialogs dlg;
    QTemporaryDir cache, config;
    QByteArray configAntes;
    ServidorHttpLocal servidor;
    std::unique_ptr<FrmArtAlta> pantalla;
};

TEST_F(PantallaWeb, FullLookupFillsFieldsPictureAndPricesAndCachesFiles)
{
    EXPECT_EQ(pantalla->ObtenerDescMaestra2025(QStringLiteral("779")), QStringLiteral("LECHE ENTERA 1L"));
    EXPECT_EQ(Texto("Codigo"), QStringLiteral("779"));
    EXPECT_EQ(Texto("Descripcion"), QStringLiteral("LECHE ENTERA 1L"));
    EXPECT_EQ(Caja("idTipo"), QStringLiteral("LA VACA"));
    EXPECT_EQ(Caja("IdUnidad"), QStringLiteral("LITRO"));
    // The label's Tag keeps the code the lookup was made for.
    EXPECT_EQ(pantalla->Label9->property("Tag").toString(), QStringLiteral("779"));
    EXPECT_EQ(pantalla->pImageName, QStringLiteral("leche.v2.png"));
    EXPECT_EQ(Texto("RutaImagen"), cache.path() + QStringLiteral("/leche.jpg"));
    EXPECT_TRUE(QFile::exists(cache.path() + QStringLiteral("/leche.jpg")));
    EXPECT_FALSE(pantalla->PicLogo->pixmap().isNull());
    // Rows follow the answer's order, and a shop with two prices gets two rows.
    EXPECT_EQ(Tiendas().join(u','), QStringLiteral("Super Uno,Almacen,Super Uno"));
    const QTreeWidgetItem* fila = pantalla->ListView1->topLevelItem(0);
    EXPECT_EQ(fila->text(1), QStringLiteral("31/12/24"));
    EXPECT_EQ(fila->text(2), QStringLiteral("$ 1999,99"));
    // isAvailable true shows as "SI".
    EXPECT_EQ(fila->text(4), QStringLiteral("SI"));
    EXPECT_EQ(pantalla->ImageList1.size(), 2); // one icon per shop
    // Order of a first lookup: the product, its picture, then one icon per distinct shop.
    EXPECT_EQ(Rutas().join(u' '), QStringLiteral("/api/ProductInfo/779 /api/ProductImage/779 "
                                                 "/api/CommerceFavIcon/Super%20Uno /api/CommerceFavIcon/Almacen"));
    // Pictures and icons come from their files the second time.
    pantalla->ObtenerDescMaestra2025(QStringLiteral("779"));
    // Four requests from the first lookup plus only the product request of the second: 4 + 1 = 5,
    // since the picture and icons now come from the cache folder.
    EXPECT_EQ(Rutas().size(), 5);
    EXPECT_EQ(Rutas().last(), QStringLiteral("/api/ProductInfo/779"));
    // The key travels as the ApiKey query value and reaches the server intact, decoded back to
    // "a+b/c".
    EXPECT_EQ(ServidorHttpLocal::valorConsulta(servidor.pedidos().last(), QStringLiteral("ApiKey")), kKey);
    SinClave();

    // What the operator sees of a full lookup: the prices and the picture.
    pantalla->ListView1->resize(600, 120);
    // Columns fitted to their text before rendering, so the saved screenshot shows whole prices.
    for (int c = 0; c < 6; ++c)
        pantalla->ListView1->resizeColumnToContents(c);
    // 820 x 130 holds the 600-wide list and, from x = 610, the picture beside it.
    QPixmap vista(820, 130);
    vista.fill(Qt::white);
    QPainter p(&vista);
    pantalla->ListView1->render(&p, QPoint(0, 0));
    pantalla->PicLogo->render(&p, QPoint(610, 10));
    p.end();
    EXPECT_TRUE(vista.save(testpaths::screenshotFile(QStringLiteral("frmartalta-precios.png"))));
}

TEST_F(PantallaWeb, ClosingTheScreenAbortsTheRequestItWaitsFor)
{
    // This answer keeps the request for code 9 waiting, as the test's name and the elapsed-time
    // check below rely on.
    servidor.responder("/api/ProductInfo/9", R{200, "", "text/plain", {}, 0, true});
    // Fires while the lookup waits inside its own event loop. The screen is the timer's context,
    // so the call is dropped if the screen is gone first.
    QTimer::singleShot(150, pantalla.get(), [&] { pantalla->close(); });
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(pantalla->ObtenerDescMaestra2025(QStringLiteral("9")), QString());
    EXPECT_LT(t.elapsed(), 12000); // not the 15 seconds of a silent server, however loaded the machine
    EXPECT_TRUE(pantalla->LblProceso->text().endsWith(u"Pedido cancelado"));
}

TEST_F(PantallaWeb, AFailedLookupShowsWhyWithoutTheKey)
{
    // Three ways to fail: an HTTP status, an error object in a 200 answer (shown in Spanish), and
    // a body echoing the key, shown with the key masked as "...".
    struct Case { QByteArray body; int status; const char* shown; };
    const Case cases[] = {
        {"not here", 404, "HTTP Status = 404"},
        {R"({"error":{"message":"barcode not found"}})", 200, "No se ha encontrado el CODIGO de BARRAS"},
        {"<html><b>ApiKey=a+b/c</b></html>", 200, "<html><b>ApiKey=...</b></html>"},
    };
    for (const Case& c : cases) {
        // The same route is answered anew on each pass. All three use text/html, so the error
        // object is recognised from the body alone.
        servidor.responder("/api/ProductInfo/1", R{c.status, c.body, "text/html", {}});
        EXPECT_EQ(pantalla->ObtenerDescMaestra2025(QStringLiteral("1")), QString());
        EXPECT_TRUE(pantalla->LblProceso->text().startsWith(u"No se ha podido consultar el EAN en el webservice"));
        EXPECT_TRUE(pantalla->LblProceso->text().contains(QString::fromUtf8(c.shown))) << pantalla->LblProceso->text().toStdString();
        // A failed lookup leaves no price rows behind.
        EXPECT_EQ(pantalla->ListView1->topLevelItemCount(), 0);
    }
    // Nothing listens on that port, so the connection is refused; the code field still takes 779.
    Ajuste(QStringLiteral("WS_PRODUCTINFO_URL"), QStringLiteral("http://127.0.0.1:%1/api").arg(closedLocalPort()));
    EXPECT_EQ(pantalla->ObtenerDescMaestra2025(QStringLiteral("779")), QString());
    EXPECT_EQ(Texto("Codigo"), QStringLiteral("779"));
    SinClave();
}

TEST_F(PantallaWeb, PriceListOnlyLeavesFieldsAndAnExistingPicture)
{
    pantalla->Campo(QStringLiteral("Descripcion"))->setText(QStringLiteral("MI ARTICULO"));
    pantalla->Campo(QStringLiteral("RutaImagen"))->setText(QStringLiteral("imagenes/thumbs4/7.bmp"));
    // The last argument asks for the prices only: no description is returned, and typed fields and
    // a picture path already set stay as they are.
    EXPECT_EQ(pantalla->ObtenerDescMaestra2025(QStringLiteral("779"), false, QString(), true), QString());
    EXPECT_EQ(Texto("Descripcion"), QStringLiteral("MI ARTICULO"));
    EXPECT_EQ(Texto("RutaImagen"), QStringLiteral("imagenes/thumbs4/7.bmp"));
    EXPECT_EQ(Tiendas().size(), 3);
    // A prices-only lookup never asks for the picture.
    EXPECT_FALSE(Rutas().contains(QStringLiteral("/api/ProductImage/779")));
}

TEST_F(PantallaWeb, MasterCatalogueResolvesKnownCodesAndLeavesNewOnesToTheSave)
{
    // Counts the brand rows, to show the lookup itself adds none.
    const auto tipos = [&] { return demo.Columna(QStringLiteral("SELECT COUNT(*) FROM V_TA_TIPOARTICULO")); };
    const QStringList antes = tipos();
    // The code is appended after "?ean=", so the server's route "/maestro" matches without the
    // query.
    Ajuste(QStringLiteral("WSArticulos"), servidor.base() + QStringLiteral("/maestro?ean="));
    // BOVINOS and KILOGRAMOS exist in the demo and resolve to codes B and KG. The brand does not,
    // so IdTipo stays empty and its box shows the name without quotes or commas: "Marca 'Nueva',
    // S.A." becomes "Marca Nueva S.A.".
    servidor.responder("/maestro", R{200, R"([{"descripcion":"Leche del maestro","descRubro":"BOVINOS",
        "descMarca":"Marca 'Nueva', S.A.","descFamilia":null,"descUnidad":"KILOGRAMOS"}])", "application/json", {}});
    EXPECT_EQ(pantalla->ObtenerDescMaestra(QStringLiteral("779")), QStringLiteral("Leche del maestro"));
    EXPECT_EQ(Texto("IdRubro"), QStringLiteral("B"));
    EXPECT_EQ(Texto("IdUnidad"), QStringLiteral("KG"));
    EXPECT_EQ(Texto("IdTipo"), QString());
    EXPECT_EQ(Caja("idTipo"), QStringLiteral("Marca Nueva S.A."));
    EXPECT_EQ(tipos(), antes); // created by the save, not by the lookup
    EXPECT_EQ(Tiendas().size(), 3); // the product lookup added the prices
    EXPECT_EQ(Rutas().first(), QStringLiteral("/maestro"));

    // No usable answer: the full product lookup, without a box.
    for (const R& r : {R{500, "<html>error</html>", "text/html", {}}, R{200, "<html>no json</html>", "text/html", {}}}) {
        servidor.responder("/maestro", r);
        EXPECT_EQ(pantalla->ObtenerDescMaestra(QStringLiteral("779")), QStringLiteral("LECHE ENTERA 1L"));
        EXPECT_EQ(Texto("Descripcion"), QStringLiteral("LECHE ENTERA 1L"));
    }
    Ajuste(QStringLiteral("WSArticulos"), QStringLiteral("http://127.0.0.1:%1/maestro?ean=").arg(closedLocalPort()));
    EXPECT_EQ(pantalla->ObtenerDescMaestra(QStringLiteral("779")), QStringLiteral("LECHE ENTERA 1L"));

    // A description of only blanks counts as no article. The answer is changed before the URL
    // points back at the server.
    servidor.responder("/maestro", R{200, R"({"descripcion":" "})", "application/json", {}});
    Ajuste(QStringLiteral("WSArticulos"), servidor.base() + QStringLiteral("/maestro?ean="));
    bool error = false;
    QString mensaje;
    EXPECT_EQ(pantalla->ObtenerDescMaestra(QStringLiteral("779"), error, mensaje), QString());
    EXPECT_TRUE(error);
    EXPECT_EQ(mensaje, QStringLiteral("Actualmente el codigo informado no existe en la base maestra"));
    EXPECT_EQ(pantalla->LblProceso->text(), mensaje);
}

TEST_F(PantallaWeb, UntickedOrUnconfiguredCatalogueSendsNothing)
{
    pantalla->ChkBaseMaestra->setChecked(false);
    EXPECT_EQ(pantalla->ObtenerDescMaestra(QStringLiteral("779")), QString());
    EXPECT_EQ(pantalla->LblProceso->text(), QStringLiteral("Consultando Base Maestra DESACTIVADA..."));
    pantalla->ChkBaseMaestra->setChecked(true);
    // Starts true, to show the call itself sets it false when no service is configured.
    bool error = true;
    QString mensaje;
    EXPECT_EQ(pantalla->ObtenerDescMaestra(QStringLiteral("779"), error, mensaje), QString());
    EXPECT_FALSE(error);
    // WSArticulos is not written in SetUp, so here the service is unconfigured.
    EXPECT_TRUE(pantalla->LblProceso->text().startsWith(u"NO ESTA CONFIGURADO EL WEB SERVICE DE ARTICULOS,  Vaya"));
    Ajuste(QStringLiteral("WSArticulos"), servidor.base() + QStringLiteral("/maestro?ean="));
    // With a service configured, a blank code shows a box the operator accepts and reports an
    // error, still before any request.
    dlg.expectMessage(ui::vbOK, QStringLiteral("Debe informar el numero de Codigo de Barras"));
    EXPECT_EQ(pantalla->ObtenerDescMaestra(QStringLiteral("  "), error, mensaje), QString());
    EXPECT_TRUE(error);
    EXPECT_EQ(mensaje, QStringLiteral("Debe informar el codigo."));
    EXPECT_TRUE(servidor.pedidos().isEmpty());
}

TEST_F(PantallaWeb, PictureByBarCodeBecomesTheArticlesPicture)
{
    // The operator cancels the prompt for a bar code, since the code field is empty.
    dlg.expectInput(std::nullopt, QStringLiteral("Ingrese el codigo de barras"));
    pantalla->DescargarImagen();
    EXPECT_EQ(pantalla->lblMensaje->text(), QStringLiteral("para descargar la imagen debe informar el codigo de barras..."));
    EXPECT_TRUE(servidor.pedidos().isEmpty());

    // The picture service is read from LANZADOR.INI; a picture is asked for as /UPC/<code>.png.
    gArchivoIni().EscribirValor(QStringLiteral("LANZADOR.INI"), QStringLiteral("Credenciales"), QStringLiteral("URLImagenesUPC"),
                                servidor.base());
    pantalla->CarpetaImagenes = QStringLiteral("imagenes");
    servidor.responder("/UPC/779.png", R{200, imagen("PNG"), "image/png", {}});
    // A 200 whose body is HTML is not a picture: the message names the code and the path stays
    // empty.
    servidor.responder("/UPC/780.png", R{200, "<html>none</html>", "text/html", {}});
    pantalla->Campo(QStringLiteral("Codigo"))->setText(QStringLiteral("780"));
    pantalla->DescargarImagen();
    EXPECT_EQ(pantalla->lblMensaje->text(), QStringLiteral("No se encontro la imagen para el Codigo 780"));
    EXPECT_EQ(Texto("RutaImagen"), QString());
    // The blanks around the code are trimmed before the request, which matches /UPC/779.png.
    pantalla->Campo(QStringLiteral("Codigo"))->setText(QStringLiteral(" 779 "));
    pantalla->DescargarImagen();
    EXPECT_EQ(pantalla->lblMensaje->text(), QStringLiteral("Imagen descargada con exito..."));
    const QFileInfo archivo(Texto("RutaImagen"));
    EXPECT_EQ(QDir::cleanPath(archivo.path()), QDir::cleanPath(demo.base.folder() + QStringLiteral("/imagenes")));
    EXPECT_TRUE(archivo.fileName().startsWith(QStringLiteral("TMP_")));
    EXPECT_NE(archivo.fileName(), QStringLiteral("TMP_.jpg")) << "a new article's picture is named for its screen";
    EXPECT_TRUE(archivo.exists()); // kept: the save stores the picture shown
    EXPECT_FALSE(pantalla->PicLogo->pixmap().isNull());
}

TEST_F(PantallaWeb, TwoScreensDownloadingForNewArticlesKeepTwoFiles)
{
    gArchivoIni().EscribirValor(QStringLiteral("LANZADOR.INI"), QStringLiteral("Credenciales"), QStringLiteral("URLImagenesUPC"),
                                servidor.base());
    // Red pictures of different widths, so each saved file shows which screen wrote it.
    const auto png = [](int ancho) {
        QImage img(ancho, 10, QImage::Format_RGB32);
        img.fill(Qt::red);
        QBuffer b;
        b.open(QIODevice::WriteOnly);
        img.save(&b, "PNG");
        return b.data();
    };
    auto otra = std::make_unique<FrmArtAlta>(ServiciosDelPrograma());
    const struct {
        FrmArtAlta* pantalla;
        const char* codigo;
        int ancho; // tells the two pictures apart
    } casos[] = {{pantalla.get(), "779", 30}, {otra.get(), "781", 50}};
    for (const auto& c : casos) {
        c.pantalla->CarpetaImagenes = QStringLiteral("imagenes");
        servidor.responder(QByteArray("/UPC/") + c.codigo + ".png", R{200, png(c.ancho), "image/png", {}});
        c.pantalla->Campo(QStringLiteral("Codigo"))->setText(QString::fromLatin1(c.codigo));
    }
    // Both screens download before either saves, as two stations on one folder do.
    for (const auto& c : casos)
        c.pantalla->DescargarImagen();
    QStringList archivos;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo);
        EXPECT_EQ(c.pantalla->lblMensaje->text(), QStringLiteral("Imagen descargada con exito..."));
        const QString archivo = c.pantalla->Campo(QStringLiteral("RutaImagen"))->text();
        EXPECT_EQ(QImage(archivo).width(), c.ancho) << "the file still holds this screen's picture";
        archivos << QDir::cleanPath(archivo);
    }
    EXPECT_NE(archivos[0], archivos[1]);

    // A pasted picture of the same screen goes into the same file, not a third one.
    QImage pegada(70, 10, QImage::Format_RGB32);
    pegada.fill(Qt::blue);
    QApplication::clipboard()->setImage(pegada);
    otra->CmdPegar->click();
    EXPECT_EQ(QDir::cleanPath(otra->Campo(QStringLiteral("RutaImagen"))->text()), archivos[1]);
    EXPECT_EQ(QImage(archivos[0]).width(), 30);
}

TEST_F(PantallaWeb, PicturesArePaintedFittedAndCentred)
{
    QLabel caja;
    caja.resize(200, 100);
    QImage ancha(400, 100, QImage::Format_RGB32);
    ancha.fill(Qt::red);
    // 400 x 100 into a 200 x 100 box halves to 200 x 50, drawn on rows 25 to 74. Row 50 and row 30
    // are red, and row 10 is transparent.
    pantalla->Escalar_Imagen(ancha, &caja);
    QImage pintada = caja.pixmap().toImage();
    ASSERT_EQ(pintada.size(), QSize(200, 100));
    EXPECT_EQ(QColor(pintada.pixel(100, 50)), QColor(Qt::red));
    EXPECT_EQ(qAlpha(pintada.pixel(100, 10)), 0);  // 200 x 50 across the width, centred vertically
    EXPECT_EQ(QColor(pintada.pixel(100, 30)), QColor(Qt::red));
    // Smaller than the box, it is not enlarged: 20 x 10 sits at columns 90 to 109, so column 85 is
    // transparent.
    QImage chica(20, 10, QImage::Format_RGB32);
    chica.fill(Qt::blue);
    pantalla->Escalar_Imagen(chica, &caja);
    pintada = caja.pixmap().toImage();
    EXPECT_EQ(QColor(pintada.pixel(100, 50)), QColor(Qt::blue)); // its own size in the middle
    EXPECT_EQ(qAlpha(pintada.pixel(85, 50)), 0);
    pantalla->Escalar_Imagen(QImage(), &caja);
    EXPECT_FALSE(caja.pixmap().isNull()); // nothing happens without a picture
}

} // namespace
