// The paged grid's skin: the number kept for the workstation and database in the
// suite INI file chooses the sheet; only windows marked with SkinFramework1 take it.
#include "controls/CvDbGrid.h"
#include "data/DB_Dll.h"
#include "data/GlobalesSesion.h"
#include "platform/suite/ArchivoIni.h"
#include "platform/suite/EntornoSistema.h"
#include "startup/GlobalesInicio.h"
#include "startup/widgets/PreparacionPantalla.h"
#include <QLineEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class CargarSkinTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_previo = qgetenv("STATION_CONFIG_DIR");
        qputenv("STATION_CONFIG_DIR", configuracion.path().toLocal8Bit());
        gDB().gDBName = "Planta";
        identidad = gEntorno().NombreIdentidad().toUpper();
    }
    void TearDown() override
    {
        LiberarGDB();
        qputenv("STATION_CONFIG_DIR", m_previo);
    }
    void guardar(const QString& base, const QString& numero)
    {
        gArchivoIni().EscribirValor("LANZADOR.INI", identidad + "_" + base + "Styles", "Styles", numero);
    }

    QTemporaryDir configuracion;
    QString identidad;

private:
    QByteArray m_previo;
};

TEST_F(CargarSkinTest, InicializaGivesTheGridTheSheetOfItsDatabase)
{
    CvDbGrid g;
    EXPECT_TRUE(g.styleSheet().isEmpty());
    g.Inicializa();
    EXPECT_EQ(gNroSkin, 4); // nothing stored
    EXPECT_EQ(g.styleSheet(), ModGlobal::HojaEstiloSkin(4));

    guardar("PLANTA", "2");
    guardar("OTRA", "1");
    g.Inicializa();
    EXPECT_EQ(gNroSkin, 2);
    EXPECT_EQ(g.styleSheet(), ModGlobal::HojaEstiloSkin(2));
    EXPECT_FALSE(g.isEnabled()); // still blanked as before
    EXPECT_FALSE(g.txtEdit1->isVisible());
}

TEST_F(CargarSkinTest, OnlyMarkedWindowsTakeTheSheet)
{
    CvDbGrid g;
    QWidget sinMarca;
    sinMarca.setStyleSheet("QWidget { color: red; }");
    QWidget conGrilla; // the grid's own mark is not the window's
    auto* interna = new CvDbGrid(&conGrilla);
    QWidget marcada;
    (new QObject(&marcada))->setObjectName("SkinFramework1");

    guardar("PLANTA", "3");
    g.CargarSkin(&sinMarca);
    EXPECT_EQ(gNroSkin, 3);
    EXPECT_EQ(sinMarca.styleSheet(), "QWidget { color: red; }");
    guardar("PLANTA", "1");
    g.CargarSkin(&conGrilla);
    EXPECT_EQ(gNroSkin, 1);
    EXPECT_TRUE(conGrilla.styleSheet().isEmpty());
    EXPECT_TRUE(interna->styleSheet().isEmpty());
    g.CargarSkin(&marcada);
    EXPECT_EQ(marcada.styleSheet(), ModGlobal::HojaEstiloSkin(1));
    g.CargarSkin(nullptr); // nothing to skin: the number is still read
    EXPECT_EQ(gNroSkin, 1);
}

} // namespace
