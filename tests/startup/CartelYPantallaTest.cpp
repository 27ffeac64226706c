// The progress sign's window, skins, the status bar and the percentage bar.
#include "CierreDelGestor.h"
#include "EntornoInicio.h"
#include "TestPaths.h"
#include "startup/Dll_Display.h"
#include "startup/GlobalesInicio.h"
#include "startup/widgets/DibujarPorcentaje.h"
#include "startup/widgets/InterfazInicio.h"
#include "startup/widgets/Lbf_CtrlDisplay.h"
#include "startup/widgets/PreparacionPantalla.h"
#include "data/DB_Dll.h"
#include "data/GlobalesSesion.h"
#include "platform/suite/ArchivoIni.h"
#include "platform/suite/EntornoSistema.h"
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>

namespace {

class Cartel : public ::testing::Test {
protected:
    void SetUp() override { ModGlobal::InstalarInterfazInicio(); }
    void TearDown() override
    {
        gCartel().CartelCerrar();
        Dll_Display::instalarVentana(nullptr);
    }
    Lbf_CtrlDisplay& ventana() { return dynamic_cast<Lbf_CtrlDisplay&>(gCartel().ventana()); }
};

TEST_F(Cartel, LineasBotonYCancelacion)
{
    Dll_Display& c = gCartel();
    bool cancelado = true;
    c.CartelMostrar(cancelado, Variant("antes de mostrar"));
    EXPECT_FALSE(cancelado);
    EXPECT_FALSE(ventana().isVisible()); // loaded hidden until CartelInicio

    c.CartelInicio("Procesando", 0);
    EXPECT_TRUE(ventana().isVisible());
    EXPECT_FALSE(ventana().CmdDisplayCancelar->isVisible());
    c.CartelInicio("Procesando", -1);
    EXPECT_TRUE(ventana().CmdDisplayCancelar->isVisible());
    EXPECT_EQ(ventana().windowTitle(), "Procesando");

    c.CartelMostrar(cancelado, Variant("uno"), Variant::null(), Variant(42));
    EXPECT_EQ(ventana().linea(0), "uno");
    EXPECT_EQ(ventana().linea(1), "");
    EXPECT_EQ(ventana().linea(2), "42");
    c.CartelMostrar(cancelado); // no lines: they keep their text
    EXPECT_EQ(ventana().linea(0), "uno");
    EXPECT_FALSE(cancelado);

    QTest::mouseClick(ventana().CmdDisplayCancelar, Qt::LeftButton);
    QTest::mouseClick(ventana().CmdDisplayCancelar, Qt::LeftButton);
    c.CartelMostrar(cancelado, Variant("dos"));
    EXPECT_TRUE(cancelado);
    c.CartelMostrar(cancelado);
    EXPECT_TRUE(cancelado);

    c.CartelCerrar();
    EXPECT_FALSE(c.tieneVentana());
    c.CartelInicio("Otra vez", 1);
    c.CartelMostrar(cancelado);
    EXPECT_FALSE(cancelado); // a fresh window

    // Alt+F4 on the sign is its "Cancelar": the sign stays until its work ends
    // (hidden, the work would go on with nothing on screen to stop it).
    EXPECT_FALSE(CerrarComoElGestor(&ventana()));
    EXPECT_TRUE(ventana().isVisible());
    c.CartelMostrar(cancelado);
    EXPECT_TRUE(cancelado);
    c.CartelCerrar();
    c.CartelInicio("Sin cancelar", 0);
    EXPECT_FALSE(CerrarComoElGestor(&ventana()));
    EXPECT_TRUE(ventana().isVisible());
    c.CartelMostrar(cancelado);
    EXPECT_FALSE(cancelado);
    c.CartelCerrar();
    c.CartelInicio("Otra vez", 1);
    EXPECT_EQ(ventana().linea(0), "");
    EXPECT_EQ(ventana().CmdDisplayCancelar->text(), "&Cancelar");
}

// The block of work that must not be interrupted from the program's other windows
// is a wait of the form kit: the windows on screen when it began take no keys and
// no clicks, the sign shown after it (and its "Cancelar") does, and a window the
// window manager closes meanwhile goes once the block is over.
TEST_F(Cartel, ElBloqueoEsUnaEsperaDelKit)
{
    QWidget otra;
    auto* campo = new QLineEdit(&otra);
    otra.show();
    otra.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&otra));
    Dll_Display& c = gCartel();
    c.BloquearOtrasVentanas(true);
    c.CartelInicio("Procesando", -1);
    QTest::keyClicks(campo, QStringLiteral("12"));
    EXPECT_EQ(campo->text(), "");
    QTest::mouseClick(ventana().CmdDisplayCancelar, Qt::LeftButton);
    bool cancelado = false;
    c.CartelMostrar(cancelado);
    EXPECT_TRUE(cancelado);
    EXPECT_FALSE(CerrarComoElGestor(&otra));
    EXPECT_TRUE(otra.isVisible());
    c.BloquearOtrasVentanas(false);
    QCoreApplication::processEvents();
    EXPECT_FALSE(otra.isVisible()) << "the window manager's close was lost";
    otra.show();
    QTest::keyClicks(campo, QStringLiteral("3"));
    EXPECT_EQ(campo->text(), "3");
}

TEST_F(Cartel, AnimacionYSiempreVisible)
{
    gCartel().CartelInicio("x", 0);
    // The animation moves on by its timer; a loaded machine may take longer than the
    // few tenths of a second it usually needs.
    EXPECT_TRUE(QTest::qWaitFor([this] { return ventana().cuadroActual() >= 2; }, 20000));
    EXPECT_LE(ventana().cuadroActual(), 12);
    const QRect lugar = ventana().geometry();
    gCartel().Siempre_Visible(true);
    EXPECT_TRUE(ventana().windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(ventana().geometry(), lugar);
    gCartel().Siempre_Visible(false);
    EXPECT_FALSE(ventana().windowFlags() & Qt::WindowStaysOnTopHint);
}

TEST_F(Cartel, SeVeLegible)
{
    bool cancelado = false;
    gCartel().CartelInicio("Conectando Base de Datos", 1);
    gCartel().CartelMostrar(cancelado, Variant("Iniciando Aplicacion"), Variant("EntradaCuarteo"),
                            Variant("Espere por favor"));
    QTest::qWait(250);
    const QString ruta = testpaths::screenshotFile("startup-cartel.png");
    ASSERT_TRUE(ventana().grab().save(ruta));
    for (QLabel* l : ventana().LblCtrol)
        EXPECT_GE(l->height(), l->fontMetrics().height()) << l->text().toStdString();
}

TEST(DibujarPorcentaje, BarraYLeyenda)
{
    QLabel caja;
    caja.resize(200, 20);
    qint32 rojo = 255;
    QString texto = "Filas 5 de 10";
    ModGlobal::DibujarPorcentaje(caja, Variant(50.0), rojo, texto);
    const QImage imagen = caja.pixmap().toImage();
    ASSERT_EQ(imagen.width(), 200);
    EXPECT_NE(imagen.pixelColor(5, 2), imagen.pixelColor(195, 2)); // left half covered, right half not
    ModGlobal::DibujarPorcentaje(caja, Variant(150.0), rojo, texto);
    const QImage llena = caja.pixmap().toImage();
    EXPECT_EQ(llena.pixelColor(5, 2), llena.pixelColor(195, 2)); // clipped at the right edge
}

class Pantalla : public EntornoInicio {
protected:
    void SetUp() override
    {
        EntornoInicio::SetUp();
        abrirBaseDemo();
    }
};

TEST_F(Pantalla, BarraDeEstadoConCajaNueva)
{
    QMainWindow ventana;
    ventana.resize(1000, 600);
    QStatusBar* barra = ventana.statusBar();
    ModGlobal::AgregarPanelesBarraEstado(barra, {"MENSAJE", "SERVER", "USUARIO", "BASEDEDATOS", "CAJA", "VERSION", "X"});
    ventana.show();
    gUsuarioActual = "operador";
    gCaja = "5";
    QCoreApplication::setApplicationVersion("1.0.205");
    ModGlobal::CargarBarraEstado(barra, "");
    const auto texto = [&](const char* clave) { return barra->findChild<QLabel*>(clave)->text(); };
    EXPECT_EQ(texto("SERVER"), "Srv: (local)");
    EXPECT_EQ(texto("USUARIO"), "Uid: operador");
    EXPECT_EQ(texto("BASEDEDATOS"), "Db: demo");
    EXPECT_EQ(texto("CAJA"), "5 CAJA 5");
    EXPECT_EQ(texto("VERSION"), "V.1.0.205");
    EXPECT_EQ(barra->findChild<QLabel*>("BASEDEDATOS")->toolTip(), "Db: demo");
    EXPECT_EQ(valor("SELECT Descripcion FROM V_TA_Cajas WHERE IdCajas = '   5'"), "CAJA 5");

    gCaja = "1";
    ModGlobal::CargarBarraEstado(barra, "trabajando");
    EXPECT_EQ(texto("MENSAJE"), "trabajando");
    EXPECT_EQ(texto("CAJA"), "5 CAJA 5"); // later calls change only the message
}

TEST_F(Pantalla, SkinSegunElArchivoIni)
{
    QWidget formulario;
    const QString seccion = gEntorno().NombreIdentidad().toUpper() + "_DEMOStyles";
    struct Caso { QString valor; qint16 numero; };
    const Caso casos[] = {{"", 4}, {"1", 1}, {"3", 3}, {"x", 0}, {"5", 5}};
    for (const Caso& c : casos) {
        if (!c.valor.isEmpty())
            gArchivoIni().EscribirValor("LANZADOR.INI", seccion, "Styles", c.valor);
        ModGlobal::AplicarSkin(&formulario);
        EXPECT_EQ(gNroSkin, c.numero) << c.valor.toStdString();
        EXPECT_EQ(formulario.styleSheet(), ModGlobal::HojaEstiloSkin(c.numero));
    }
    EXPECT_EQ(ModGlobal::HojaEstiloSkin(0), ModGlobal::HojaEstiloSkin(7)); // any other number: the office look
    EXPECT_NE(ModGlobal::HojaEstiloSkin(4), ModGlobal::HojaEstiloSkin(7));
}

TEST_F(Pantalla, IconoYBarrasPlanas)
{
    QMainWindow formulario;
    auto* barra = formulario.addToolBar("x");
    barra->setObjectName("UtilNet1");
    barra->addAction("Uno");
    gFlatToolbars = Variant(1.0);
    ModGlobal::AsignarIconoYEstilo(&formulario);
    EXPECT_FALSE(formulario.windowIcon().isNull());
    EXPECT_EQ(barra->property("StyleBar").toDouble(), 1.0);
}

} // namespace
