// Reading and writing settings on the demo database.
#include "EntornoInicio.h"
#include "startup/Configuracion.h"
#include "data/DB_Dll.h"

namespace {

class Configuracion : public EntornoInicio {
protected:
    void SetUp() override
    {
        EntornoInicio::SetUp();
        abrirBaseDemo();
    }
    void fila(const QString& grupo, const QString& clave, const QString& valorSql, const QString& aux = "NULL")
    {
        ado::Connection cn = demo->open();
        cn.Execute(QStringLiteral("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR, valoraux) VALUES ('%1', '%2', %3, %4)")
                       .arg(grupo, clave, valorSql, aux));
        cn.Close();
    }
};

TEST_F(Configuracion, LecturasSegunClaveYGrupo)
{
    fila("DATOS", "NULO", "NULL");
    fila("DATOS", "PRECIO", "'12,5'", "'aux'");
    fila("OTRO", "SOLOOTRO", "'de otro grupo'");
    fila("DATOS", "THEME", "'  '");
    fila("DATOS", "COMILLA''S", "'con comilla'");
    struct Caso { QString clave; QString grupo; QString esperado; QString aux; };
    const Caso casos[] = {
        {"ROMANEO_PESOMAXIMOVALIDO", "DATOS", "300", ""},
        {"romaneo_pesomaximovalido", "datos", "300", ""}, // any letter case, "datos" is the general group
        {"NO_EXISTE", "DATOS", " ", ""},                  // a missing key reads as one blank
        {"NULO", "DATOS", "", ""},                        // a Null value reads empty
        {" Precio ", "DATOS", "12,5", "aux"},             // the reader trims the key
        {"SOLOOTRO", "DATOS", "de otro grupo", ""},        // "DATOS": the key alone selects the row
        {"SOLOOTRO", "OTRO", "de otro grupo", ""},
        {"PRECIO", "OTRO", " ", ""},
        {"THEME", "DATOS", "1", ""},                      // a blank theme reads "1"
        {"theme", "DATOS", "1", ""},
        {" THEME", "DATOS", "  ", ""},                    // only the key as given gets the default
        {"COMILLA'S", "DATOS", "con comilla", ""},         // a quote in a key is part of the key
    };
    for (const Caso& c : casos) {
        QString aux = "previo";
        EXPECT_EQ(ModGlobal::Cfg(c.clave, aux, c.grupo), c.esperado) << c.clave.toStdString();
        EXPECT_EQ(aux, c.aux) << c.clave.toStdString();
    }
}

TEST_F(Configuracion, ConLaConexionCerradaDaVacioSinPreguntar)
{
    gDB().gCnn.Close();
    gDB().gOpenFlag = false;
    QString aux = "previo";
    EXPECT_EQ(ModGlobal::Cfg("ROMANEO_PESOMAXIMOVALIDO", aux), "");
    EXPECT_EQ(aux, "previo");
    EXPECT_EQ(ModGlobal::Cfg("THEME"), "");
}

TEST_F(Configuracion, UnaLecturaFallidaPregunta_ReintentarLeeOtraVez)
{
    TestDialogs dialogos;
    gTablaConfiguracion = "NO_EXISTE_TABLA";
    // Each attempt: the query's own error box, and only that one (the reader's use
    // of the rows it never got asks nothing more). Retry reads again; Abort gives
    // an empty value.
    dialogos.expectMessage(ui::vbRetry, "NO_EXISTE_TABLA");
    dialogos.expectMessage(ui::vbAbort, "NO_EXISTE_TABLA");
    QString aux = "previo";
    EXPECT_EQ(ModGlobal::Cfg("ROMANEO_PESOMAXIMOVALIDO", aux), "");
    ASSERT_EQ(dialogos.shown().size(), 2u);
    EXPECT_TRUE(dialogos.shown()[1].title.contains("AbrirRecordset")) << dialogos.shown()[1].title.toStdString();
}

TEST_F(Configuracion, EscrituraAgregaActualizaYBorra)
{
    ModGlobal::GrabaDfg(" nueva ", "  valor  ");
    EXPECT_EQ(valor("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'NUEVA' AND GRUPO = 'DATOS'"), "valor");
    EXPECT_EQ(valor("SELECT PoliticaNegocio FROM TA_CONFIGURACION WHERE CLAVE = 'NUEVA'"), "False");

    ModGlobal::GrabaDfg("NUEVA", "  con blancos ", "aux1", true, "DATOS", false);
    EXPECT_EQ(valor("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'NUEVA'"), "  con blancos ");
    EXPECT_EQ(valor("SELECT valoraux FROM TA_CONFIGURACION WHERE CLAVE = 'NUEVA'"), "aux1");
    ModGlobal::GrabaDfg("NUEVA", 7); // an empty auxiliary value keeps the stored one
    EXPECT_EQ(valor("SELECT VALOR + '/' + valoraux FROM TA_CONFIGURACION WHERE CLAVE = 'NUEVA'"), "7/aux1");
    EXPECT_EQ(contar("SELECT COUNT(*) FROM TA_CONFIGURACION WHERE CLAVE = 'NUEVA'"), 1);

    ModGlobal::GrabaDfg("NUEVA", "", "", false, "DATOS", true, true);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM TA_CONFIGURACION WHERE CLAVE = 'NUEVA'"), 0);
    ModGlobal::GrabaDfg("NUEVA", "", "", false, "DATOS", true, true); // deleting what is absent adds nothing
    EXPECT_EQ(contar("SELECT COUNT(*) FROM TA_CONFIGURACION WHERE CLAVE = 'NUEVA'"), 0);
}

TEST_F(Configuracion, EscribirEnDatosNoMueveLaFilaDeOtroGrupo)
{
    fila("BALANZA", "PUERTO", "'COM1'");
    ModGlobal::GrabaDfg("PUERTO", "COM2");
    EXPECT_EQ(valor("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'PUERTO' AND GRUPO = 'BALANZA'"), "COM1");
    EXPECT_EQ(valor("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'PUERTO' AND GRUPO = 'DATOS'"), "COM2");
    ModGlobal::GrabaDfg("PUERTO", "COM3", "", false, "BALANZA");
    EXPECT_EQ(valor("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'PUERTO' AND GRUPO = 'BALANZA'"), "COM3");
}

TEST_F(Configuracion, UnValorDemasiadoLargoSeRechazaConUnMensajeYQuedaEnElRegistro)
{
    TestDialogs dialogos; // this box alone
    dialogos.expectMessage(ui::vbOK, "No se guardo la configuracion LARGO");
    ModGlobal::GrabaDfg("LARGO", QString(600, 'x'));
    EXPECT_EQ(dialogos.shown().back().title, "Atencion");
    EXPECT_EQ(contar("SELECT COUNT(*) FROM TA_CONFIGURACION WHERE CLAVE = 'LARGO'"), 0);
    const QStringList lineas = lineasRegistro();
    ASSERT_FALSE(lineas.isEmpty());
    EXPECT_TRUE(lineas.last().contains("GrabaDfg")) << lineas.last().toStdString();
    // The connection is usable afterwards.
    ModGlobal::GrabaDfg("CORTO", "ok");
    EXPECT_EQ(ModGlobal::Cfg("CORTO"), "ok");
}

} // namespace
