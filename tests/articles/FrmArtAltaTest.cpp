// The article screen offscreen, never shown: an existing article put on it, the
// reset for a new one, pictures, the price list, and a save through the screen.
#include "ConexionDemo.h"
#include "TestDialogs.h"
#include "articles/FrmArtAlta.h"
#include "articles/ServiciosDelPrograma.h"
#include "platform/runtime/Regional.h"
#include "platform/suite/UtilidadesComunes.h"
#include "startup/ConfiguracionGlobal.h"
#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Lets gtest print QString values in failure messages as quoted text; it sits at global scope so
// argument-dependent lookup finds it for QString.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Pads a code to width 25, the form used in the IDARTICULO queries and expected in CodArtNuevo.
QString A25(const QString& t) { return gUtilidades().AlinearDerecha(t, Variant(qint64(25))); }

class PantallaArticulo : public ::testing::Test {
protected:
    // Every test gets a new screen with English regional settings and two decimals, so expected
    // texts use '.' as the decimal point (e.g. "10.5", "116.67") and computed prices show as
    // "130.00".
    void SetUp() override
    {
        Regional::set(Regional::english());
        gCantidadDecimales = QStringLiteral("2");
        pantalla = std::make_unique<FrmArtAlta>(ServiciosDelPrograma());
        // Pictures are looked up in a fresh temporary folder, so each test starts with no image
        // files.
        pantalla->CarpetaImagenes = imagenes.path();
    }

    // A fatal assertion inside a helper returns only from the helper, not from the test, so the
    // statement text is attached to tell which SQL failed.
    void Ejecutar(const QString& sql)
    {
        db.EjecutaConsultaSQL(sql);
        ASSERT_EQ(db.gCnn.Errors().Count(), 0) << sql.toStdString();
    }
    void Ajuste(const QString& clave, const QString& valor)
    {
        Ejecutar(QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = '") + valor + QStringLiteral("' WHERE CLAVE = '")
                 + clave + QStringLiteral("'"));
    }
    // The article row put on the screen, as the lookup does.
    void Mostrar(const QString& codigo)
    {
        // The recordset must be filled into lrcsArticulo before AsignarDatos, which reads the row
        // from it.
        db.AbrirRecordset(QStringLiteral("SELECT * FROM V_MA_ARTICULOS WHERE IDARTICULO = '") + A25(codigo)
                              + QStringLiteral("'"),
                          pantalla->lrcsArticulo);
        pantalla->AsignarDatos();
    }
    QString Texto(const char* campo) const { return pantalla->Campo(QString::fromLatin1(campo))->text(); }
    // Writes an 8x6 red picture in the format chosen by the path's suffix (.jpg or .bmp); the
    // parent folders are made first because QImage::save does not create them.
    void Imagen(const QString& ruta)
    {
        QDir().mkpath(QFileInfo(ruta).path());
        QImage img(8, 6, QImage::Format_RGB32);
        img.fill(Qt::red);
        ASSERT_TRUE(img.save(ruta)) << ruta.toStdString();
    }

    // Members are built in declaration order and destroyed in reverse, so the screen goes first
    // and the temporary folder is removed after it.
    ConexionDemo demo;
    TestDialogs dlg;
    DB_Dll& db = gDB();
    QTemporaryDir imagenes;
    std::unique_ptr<FrmArtAlta> pantalla;
};

TEST_F(PantallaArticulo, ControlsCarryTheirIndexDataFieldTagAndLength)
{
    // The control array has a fixed layout: index 8 is Codigo, 9 TasaIva and 10 UTL_P1, and Campo
    // resolves names to these same pointers.
    ASSERT_EQ(pantalla->txtfields.size(), 14u);
    EXPECT_EQ(pantalla->txtfields[8]->property("DataField").toString(), QStringLiteral("Codigo"));
    EXPECT_EQ(pantalla->txtfields[8]->property("Index").toInt(), 8);
    EXPECT_EQ(pantalla->txtfields[0]->property("Tag").toString(), QStringLiteral("v_ma_articulos"));
    EXPECT_EQ(pantalla->txtfields[1]->maxLength(), 150);
    EXPECT_EQ(pantalla->Campo(QStringLiteral("UTL_P1")), pantalla->txtfields[10]);
    EXPECT_EQ(pantalla->Campo(QStringLiteral("TasaIva")), pantalla->txtfields[9]);
    EXPECT_EQ(pantalla->Descripcion(QStringLiteral("IDTIPO")), pantalla->TxtDesc[1]);
    EXPECT_EQ(pantalla->Casilla(QStringLiteral("pesable"))->text(), QStringLiteral("Producto para Balanza"));
    EXPECT_EQ(pantalla->lblDesc[4]->property("Tag").toString(), QStringLiteral("RazonSocial"));
}

TEST_F(PantallaArticulo, RateFromTheArticleOrPivaAndCarriedToTheNextNewArticle)
{
    Mostrar(QStringLiteral("20108"));
    EXPECT_EQ(Texto("TasaIVA"), QStringLiteral("21")) << "a rate of 0 shows PIVA";
    EXPECT_EQ(pantalla->AlicuotaIva, Money::fromInt(21));
    EXPECT_TRUE(pantalla->ArticuloExiste);
    // The load ends with the price-list lookup, which writes its own status line
    // over "EL PRODUCTO YA EXISTE EN LA BASE DE DATOS" (no service is configured here).
    EXPECT_TRUE(pantalla->LblProceso->text().endsWith(ClienteInfoProducto::kNoConfigurado))
        << pantalla->LblProceso->text().toStdString();
    // CodArtNuevo holds the padded id of the article just shown.
    EXPECT_EQ(pantalla->CodArtNuevo, A25(QStringLiteral("20108")));

    // A fractional rate checks that the field shows the row's rate as stored, with the English
    // decimal point.
    Ejecutar(QStringLiteral("UPDATE V_MA_ARTICULOS SET TasaIVA = 10.5 WHERE IDARTICULO = '") + A25("20101") + "'");
    Mostrar(QStringLiteral("20101"));
    EXPECT_EQ(Texto("TasaIVA"), QStringLiteral("10.5"));
    // The lookup's status is yellow; the reset makes it white, and the next lookup yellow again.
    const auto fondo = [&] { return pantalla->LblProceso->palette().color(QPalette::Window); };
    EXPECT_EQ(fondo(), QColor(255, 255, 0));
    // Inicializa is the reset for a new article: it clears the description and current price but
    // keeps the last rate shown.
    pantalla->Inicializa();
    EXPECT_EQ(fondo(), QColor(Qt::white));
    EXPECT_EQ(Texto("TasaIVA"), QStringLiteral("10.5")) << "the last rate carries over";
    EXPECT_TRUE(Texto("Descripcion").isEmpty());
    EXPECT_EQ(pantalla->PrecioActual, Money());
    Mostrar(QStringLiteral("20108"));
    EXPECT_EQ(fondo(), QColor(255, 255, 0));
}

TEST_F(PantallaArticulo, SalePriceFromTheListOrTheArticleRow)
{
    // With cost 60 the margin is (price - 60) / 60 * 100: list price 130 gives 116.67, the row's
    // own 99 gives 65.
    Ejecutar(QStringLiteral("UPDATE V_MA_ARTICULOS SET Precio1 = 99, Costo = 60 WHERE IDARTICULO = '") + A25("20108") + "'");
    // CLASEPRECIOVENTA is removed, yet every case below still reads ClasePrecio as "1".
    Ejecutar(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'CLASEPRECIOVENTA'"));
    struct Caso {
        const char* nombre;
        const char* lista; // nullptr: the setting is missing
        const char* precio;
        const char* utilidad;
    };
    const Caso casos[] = {
        {"list 1 has a row", "1", "130", "116.67"},
        {"setting empty: the article's own price", "", "99", "65"},
        {"setting missing: the field keeps its text", nullptr, "KEPT", "0"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        if (c.lista)
            Ajuste(QStringLiteral("DUVE_LISTAPR"), QString::fromLatin1(c.lista));
        else
            Ejecutar(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'DUVE_LISTAPR'"));
        // The field is primed with "KEPT" before each load, so the missing-setting case can show
        // the load left it untouched and the margin at 0.
        pantalla->Campo(QStringLiteral("Precio"))->setText(QStringLiteral("KEPT"));
        Mostrar(QStringLiteral("20108"));
        EXPECT_EQ(pantalla->ClasePrecio, QStringLiteral("1"));
        EXPECT_EQ(Texto("Precio"), QString::fromLatin1(c.precio));
        EXPECT_EQ(Texto("Utl_P1"), QString::fromLatin1(c.utilidad)) << "the margin follows the price shown";
    }
    // After the missing-setting case the list id is a single space, and the reset then shows it as
    // a blank in the label.
    EXPECT_EQ(pantalla->pIdLista, QStringLiteral(" "));
    pantalla->Inicializa();
    EXPECT_EQ(pantalla->LblLista->text(), QStringLiteral("Lista:   "));
}

TEST_F(PantallaArticulo, ListLabelOfTheSaleListOrThePurchasesProgram)
{
    pantalla->Inicializa();
    EXPECT_EQ(pantalla->LblLista->text(), QStringLiteral("Lista: 1 LISTA GENERAL"));
    EXPECT_EQ(pantalla->pIdLista, QStringLiteral("1"));
    // For the purchases program the label names no list number and the list id is empty.
    pantalla->EsProgramaCompras = true;
    pantalla->Inicializa();
    EXPECT_EQ(pantalla->LblLista->text(), QStringLiteral("Lista: COMPRA"));
    EXPECT_TRUE(pantalla->pIdLista.isEmpty());
}

TEST_F(PantallaArticulo, PictureFromTheThumbnailOrTheFolder)
{
    const QString carpeta = imagenes.path() + QLatin1Char('/');
    // The picture sits in the thumbs4 subfolder under the name held in RutaImagen; the screen
    // shows it from there but leaves the field with the row's relative name.
    Imagen(carpeta + QStringLiteral("thumbs4/20108.jpg"));
    Ejecutar(QStringLiteral("UPDATE V_MA_ARTICULOS SET RutaImagen = '20108.jpg' WHERE IDARTICULO = '") + A25("20108") + "'");
    Mostrar(QStringLiteral("20108"));
    EXPECT_EQ(pantalla->imglogo->toolTip(), carpeta + QStringLiteral("thumbs4/20108.jpg"));
    EXPECT_FALSE(pantalla->imglogo->pixmap().isNull());
    EXPECT_EQ(Texto("RutaImagen"), QStringLiteral("20108.jpg")) << "the row's value stays";

    // 20101's row is not changed here; its picture is found by its code in the folder root, and
    // the field then shows the full path.
    Imagen(carpeta + QStringLiteral("20101.bmp"));
    Mostrar(QStringLiteral("20101"));
    EXPECT_EQ(pantalla->imglogo->toolTip(), carpeta + QStringLiteral("20101.bmp"));
    EXPECT_EQ(Texto("RutaImagen"), carpeta + QStringLiteral("20101.bmp"));

    Mostrar(QStringLiteral("20102"));
    EXPECT_TRUE(pantalla->imglogo->pixmap().isNull()) << "no picture anywhere";
    EXPECT_TRUE(pantalla->PicLogo->pixmap().isNull());

    // A missing file leaves an empty picture and a tooltip saying the file does not exist.
    pantalla->AsignarFoto(carpeta + QStringLiteral("no-existe.jpg"));
    EXPECT_EQ(pantalla->imglogo->toolTip(), QStringLiteral("No existe el archivo..."));
    EXPECT_TRUE(pantalla->imglogo->pixmap().isNull());

    // A file that is no picture: the operator is told, the picture emptied.
    QFile roto(carpeta + QStringLiteral("roto.jpg"));
    ASSERT_TRUE(roto.open(QIODevice::WriteOnly));
    roto.write("no es una imagen");
    roto.close();
    // A valid picture is loaded first so that emptying it on the bad file can be seen; the
    // expected message is registered before the call that shows it.
    pantalla->AsignarFoto(carpeta + QStringLiteral("20101.bmp"));
    dlg.expectMessage(ui::vbOK);
    pantalla->AsignarFoto(roto.fileName());
    EXPECT_TRUE(pantalla->imglogo->pixmap().isNull());
}

TEST_F(PantallaArticulo, KeepingValuesAfterSaving)
{
    Mostrar(QStringLiteral("20108"));
    pantalla->Descripcion(QStringLiteral("IdRubro"))->setText(QStringLiteral("BOVINOS"));
    pantalla->Casilla(QStringLiteral("Exento"))->setChecked(true);
    // With ChkLimpiar checked, the reset empties IdArticulo, the description boxes and the
    // checkboxes, while the other typed values stay for the next article.
    pantalla->ChkLimpiar->setChecked(true);
    pantalla->Campo(QStringLiteral("Codigo"))->setText(QStringLiteral("7790001"));
    pantalla->Inicializa();
    EXPECT_TRUE(Texto("IdArticulo").isEmpty());
    EXPECT_EQ(Texto("Descripcion"), QStringLiteral("LOMO"));
    // The group code is kept in its padded width-4 form.
    EXPECT_EQ(Texto("IdRubro"), QStringLiteral("   B"));
    EXPECT_EQ(Texto("Precio"), QStringLiteral("130"));
    EXPECT_EQ(Texto("Codigo"), QStringLiteral("7790001"));
    EXPECT_EQ(Texto("TasaIVA"), QStringLiteral("21"));
    EXPECT_TRUE(pantalla->Descripcion(QStringLiteral("IdRubro"))->text().isEmpty());
    EXPECT_FALSE(pantalla->Casilla(QStringLiteral("Exento"))->isChecked());
    EXPECT_FALSE(pantalla->Grabando);
}

TEST_F(PantallaArticulo, PonerCodigoHandsTheCodeOverOnce)
{
    pantalla->CodArtNuevo = A25(QStringLiteral("42"));
    // The first call puts the code without padding, "42", into Codigo and returns empty; the
    // second call leaves Codigo empty, so the code is handed over only once.
    EXPECT_TRUE(pantalla->PonerCodigo().isEmpty());
    EXPECT_EQ(Texto("Codigo"), QStringLiteral("42"));
    pantalla->PonerCodigo();
    EXPECT_TRUE(Texto("Codigo").isEmpty());
}

TEST_F(PantallaArticulo, SavingThroughTheScreenWritesTheSettledCodeBack)
{
    pantalla->Inicializa();
    pantalla->Campo(QStringLiteral("Descripcion"))->setText(QStringLiteral("MORCILLA"));
    pantalla->Campo(QStringLiteral("Costo"))->setText(QStringLiteral("100"));
    pantalla->Campo(QStringLiteral("Utl_P1"))->setText(QStringLiteral("30"));
    // Cost 100 with a 30% margin gives 100 * 1.30 = 130, shown with the two decimals set in SetUp.
    pantalla->CalcularPrecios(QStringLiteral("Utl_P1"), QStringLiteral("30"), true);
    EXPECT_EQ(Texto("Precio"), QStringLiteral("130.00"));
    pantalla->Campo(QStringLiteral("IdRubro"))->setText(QStringLiteral("B"));
    pantalla->Casilla(QStringLiteral("Pesable"))->setChecked(true);
    // The save takes the next free code in the demo data, 30109, and writes it back into
    // CodArtNuevo, IdArticulo and Codigo. It also fills the unit with its padded default "  UD".
    pantalla->AltaArticulos();
    EXPECT_FALSE(pantalla->HayError);
    EXPECT_EQ(pantalla->CodArtNuevo, A25(QStringLiteral("30109")));
    EXPECT_EQ(Texto("IdArticulo"), QStringLiteral("30109"));
    EXPECT_EQ(Texto("Codigo"), QStringLiteral("30109"));
    EXPECT_EQ(Texto("IdUnidad"), QStringLiteral("  UD"));
    // The stored list price is read back as "130", not as the screen's "130.00".
    EXPECT_EQ(demo.Columna(QStringLiteral("SELECT Precio1 FROM V_MA_ARTICULOS WHERE IDARTICULO = '") + A25("30109") + "'"),
              QStringList{QStringLiteral("130")});
}

} // namespace
