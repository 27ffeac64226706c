// The statistics connection's time-out and the settings loaded into the globals.
#include "EntornoInicio.h"
#include "startup/Configuracion.h"
#include "startup/ConfiguracionGlobal.h"
#include "startup/Estadisticas.h"
#include "data/DB_Dll.h"
#include "data/GlobalesSesion.h"
#include "platform/runtime/RuntimeError.h"

namespace {

// Fixture for the statistics connection. The main connection is open on the demo copy before each
// test. valorEstadisticas reads the statistics database through a connection of its own.
class Estadisticas : public EntornoInicio {
protected:
    void SetUp() override
    {
        EntornoInicio::SetUp();
        abrirBaseDemo();
    }
    QString valorEstadisticas(const QString& sql)
    {
        ado::Connection cn;
        // This is the same connection string crearBaseEstadisticas uses to write its settings, so
        // it reaches the file made beside the demo copy.
        cn.Open("PROVIDER=SQLOLEDB;Server=(local);Database =CV_ESTADISTICAS;UId=x;Pwd=x;");
        ado::Recordset rs = cn.Execute(sql);
        // Returns an empty string when no row matches.
        const QString v = rs.EOF_() ? QString() : rs.Fields(0).Value().toString();
        cn.Close();
        return v;
    }
};

TEST_F(Estadisticas, SinBaseDeEstadisticasElTiempoQuedaEn90)
{
    TestDialogs dialogos; // nothing is shown
    // Set away from 90 so the test shows that ConectarEstadisticas puts the default back, rather
    // than leaving the value as it was.
    gTimeOut = 5;
    ModGlobal::ConectarEstadisticas();
    EXPECT_EQ(gTimeOut, 90);
    EXPECT_FALSE(gDBEstadisticas().gOpenFlag);
}

TEST_F(Estadisticas, TiempoLeidoDeLosAjustes)
{
    struct Caso { QString valor; qint16 esperado; bool seEscribeCero; };
    // Each case gives the stored value, the time-out expected, and whether the row is rewritten as
    // "0". "45 segundos" yields its leading 45. "abc" and "0" fall back to 90 and are stored as
    // "0". "99999" also gives 90, but its row is not checked for "0".
    const Caso casos[] = {
        {"120", 120, false}, {"45 segundos", 45, false}, {"abc", 90, true}, {"0", 90, true}, {"99999", 90, false},
    };
    for (const Caso& c : casos) {
        // Each case stores its own TimeOut value before connecting.
        crearBaseEstadisticas({{"TimeOut", c.valor}});
        ModGlobal::ConectarEstadisticas();
        EXPECT_EQ(gTimeOut, c.esperado) << c.valor.toStdString();
        EXPECT_TRUE(gDBEstadisticas().gOpenFlag);
        if (c.seEscribeCero) {
            EXPECT_EQ(valorEstadisticas("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'TIMEOUT'"), "0");
        }
        // The connection is closed and marked closed, so the next case's ConectarEstadisticas
        // connects afresh.
        gDBEstadisticas().gCnn.Close();
        gDBEstadisticas().gOpenFlag = false;
    }
}

TEST_F(Estadisticas, SinLaClaveSeEscribeCeroEnBaseDeDatos)
{
    crearBaseEstadisticas();
    ModGlobal::ConectarEstadisticas();
    EXPECT_EQ(gTimeOut, 90);
    // Joining group and value checks two things at once: the missing key was added under the
    // BaseDeDatos group, and its value is "0".
    EXPECT_EQ(valorEstadisticas("SELECT GRUPO + '=' + VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'TIMEOUT'"),
              "BaseDeDatos=0");
}

TEST_F(Estadisticas, RemotaPorPuertoRechazadoYPuntoDeVentaInalcanzable)
{
    // A port given for the remote server makes the connection attempt return false.
    EXPECT_FALSE(ModGlobal::ConexionBaseRemota("(local)", "demo", "demo", "demo", "", "3306"));
    {
        ado::Connection cn = demo->open();
        // The code is padded to four characters, like '   1' elsewhere. CONECTADO starts at 1, so
        // the unreachable attempt below has to clear it to 0.
        cn.Execute("INSERT INTO V_TA_TPV (CODIGO, DESCRIPCION, CONECTADO) VALUES ('   7', 'SUCURSAL', 1)");
        cn.Close();
    }
    EXPECT_FALSE(ModGlobal::ConexionBaseRemota("(local)", "no_existe", "u", "p", "7"));
    // A failed attempt marks the point of sale disconnected and stamps ULTIMA_DETECCION.
    EXPECT_EQ(valor("SELECT CONECTADO FROM V_TA_TPV WHERE CODIGO = '   7'"), "False");
    EXPECT_FALSE(valor("SELECT ULTIMA_DETECCION FROM V_TA_TPV WHERE CODIGO = '   7'").isEmpty());
    EXPECT_EQ(valor("SELECT PEND_CLIENTES FROM V_TA_TPV WHERE CODIGO = '   7'"), "False"); // the station marks nothing pending

    // The reachable database sets CONECTADO back to true.
    EXPECT_TRUE(ModGlobal::ConexionBaseRemota("(local)", "demo", "demo", "demo", "7"));
    EXPECT_EQ(valor("SELECT CONECTADO FROM V_TA_TPV WHERE CODIGO = '   7'"), "True");
    // The remote connection gets a command time-out of 360, independent of gTimeOut.
    EXPECT_EQ(gDBRemota().gCnn.CommandTimeout(), 360);
}

class CargaConfiguracion : public EntornoInicio {
protected:
    void SetUp() override
    {
        EntornoInicio::SetUp();
        abrirBaseDemo();
    }
};

TEST_F(CargaConfiguracion, LosAjustesDeLaDemoLleganALasGlobales)
{
    gUsuarioActual = "operador";
    // Zeroed so the check below shows the colour comes from the settings.
    gColorFondo = 0;
    ModGlobal::CargarConfiguracion("/programa/");
    EXPECT_EQ(gTablaConfiguracion, "ta_configuracion");
    EXPECT_EQ(gCantidadDecimales, "2");
    EXPECT_EQ(gTituloClientes, "110202001");
    EXPECT_FALSE(gMostrarStockEnConsultas);
    EXPECT_TRUE(gUsaConsultaLike);
    EXPECT_EQ(gUnidadNegocio, "   1");
    EXPECT_EQ(gUnidadMedidaKg, "KG");
    EXPECT_EQ(gColorFondo, 16776960);
    EXPECT_EQ(gCondicionIVA, 1);
    EXPECT_EQ(gCondicionIVATexto, "1");
    EXPECT_EQ(gPeriodo, 2025);
    EXPECT_EQ(gTopDefault, "1000");
    // The tasks path is the folder passed in with CVDOCTareas.cvl appended.
    EXPECT_EQ(gRutaTareas, "/programa/CVDOCTareas.cvl");
    EXPECT_TRUE(gModuloOrdenDeTrabajo == false);
}

TEST_F(CargaConfiguracion, ValoresPorDefectoYRespaldoDeLaEmpresa)
{
    ado::Connection cn = demo->open();
    // Removing these keys exercises the default for each: colour, TOP value, order-of-work module
    // and IVA conditions.
    cn.Execute("DELETE FROM TA_CONFIGURACION WHERE CLAVE IN ('CFONDO', 'TOP_DEFAULT', 'MODULOORDENDETRABAJO', "
               "'CONDICIONIVA_UN_1', 'CONDIVAEMPRESA')");
    // An empty CUIT on unit 1 sends DatosUnidadNegocio to the company's data. With CONDIVAEMPRESA
    // deleted, that path has no IVA condition left.
    cn.Execute("UPDATE v_ta_unidadNegocio SET Cuit = '' WHERE codigo = '   1'");
    cn.Close();
    gUsuarioActual = "sin-fila";
    ModGlobal::CargarConfiguracion("/p/");
    EXPECT_EQ(gUnidadNegocio, "   1");
    EXPECT_EQ(gColorFondo, 16776960);
    EXPECT_EQ(gTopDefault, "1000");
    EXPECT_TRUE(gModuloOrdenDeTrabajo); // missing reads as blank, which is not "NO"
    EXPECT_EQ(gCondicionIVA, 1);        // a blank condition is no number: 0 becomes 1

    QString razon, cuit, inicio, ingresos, condicion, pdv, domicilio;
    // With no IVA condition anywhere the conversion fails and reaches the caller.
    EXPECT_THROW(ModGlobal::DatosUnidadNegocio("1", razon, cuit, inicio, ingresos, condicion, pdv, domicilio),
                 RuntimeError);
}

TEST_F(CargaConfiguracion, UnidadSinCuitTomaLosDatosDeLaEmpresa)
{
    ado::Connection cn = demo->open();
    // Blanking the unit's CUIT makes it take the company's name, CUIT and address. The unit's own
    // DOMICILIO_UN_1 setting is ignored.
    cn.Execute("UPDATE v_ta_unidadNegocio SET Cuit = '' WHERE codigo = '   1'");
    cn.Execute("UPDATE TA_CONFIGURACION SET VALOR = 'DOMICILIO PROPIO' WHERE CLAVE = 'DOMICILIO_UN_1'");
    cn.Close();
    QString razon, cuit, inicio, ingresos, condicion, pdv, domicilio;
    ModGlobal::DatosUnidadNegocio("1", razon, cuit, inicio, ingresos, condicion, pdv, domicilio);
    EXPECT_EQ(razon, "FRIGORIFICO DEMO S.A.");
    EXPECT_EQ(cuit, "30000000007");
    EXPECT_EQ(pdv, "0001"); // the point of sale still comes from the unit's row
    // The company address keeps its trailing blanks, so it is compared untrimmed.
    EXPECT_EQ(domicilio, "RUTA PROVINCIAL 100 KM 12   ");
    EXPECT_EQ(gCondicionIVATexto, "1");
}

TEST_F(CargaConfiguracion, AlicuotasDeIva)
{
    // 21 and 10.5 are accepted as rates, and 27 is not.
    EXPECT_TRUE(ModGlobal::EsAlicuotaIVA(21.0f));
    EXPECT_TRUE(ModGlobal::EsAlicuotaIVA(10.5f));
    EXPECT_FALSE(ModGlobal::EsAlicuotaIVA(27.0f));
}

} // namespace
