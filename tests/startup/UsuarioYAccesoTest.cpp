// The user check against TA_USUARIOS and the access row.
#include "EntornoInicio.h"
#include "startup/ClaveUsuario.h"
#include "startup/Configuracion.h"
#include "startup/ControlAcceso.h"
#include "startup/ValidacionUsuario.h"
#include "data/CarpetaPrograma.h"
#include "data/DB_Dll.h"
#include "data/GlobalesSesion.h"

namespace {

// Each test first runs EntornoInicio's setup and then opens the demo database, so the TA_USUARIOS
// and Control_Acceso queries below run on the demo data.
class UsuarioYAcceso : public EntornoInicio {
protected:
    void SetUp() override
    {
        EntornoInicio::SetUp();
        abrirBaseDemo();
    }
    // Opens a connection of its own, runs one statement and closes it again, so nothing stays open
    // between steps.
    void ejecutar(const QString& sql)
    {
        ado::Connection cn = demo->open();
        cn.Execute(sql);
        cn.Close();
    }
};

TEST_F(UsuarioYAcceso, ValidaUsuarioSegunLaTablaDeUsuarios)
{
    // The 'otro' row belongs to system VENTAS, so the otroSistema case expects a refusal even
    // though its password was made for 'otro'.
    ejecutar(QStringLiteral("INSERT INTO TA_USUARIOS (NOMBRE, SISTEMA, Password) VALUES ('otro', 'VENTAS', '%1')")
                 .arg(ClaveUsuario::Generar("otro", 1000)));
    // The doubled quote stores the name as o'brien; comillaEnElNombre then passes it with a single
    // quote and expects it to be found.
    ejecutar(QStringLiteral("INSERT INTO TA_USUARIOS (NOMBRE, SISTEMA, Password) VALUES ('o''brien', 'lanzador', '%1')")
                 .arg(ClaveUsuario::Generar("x", 1000)));
    struct Caso {
        const char* nombre;
        QString usuario, clave;
        bool entrega;
        bool esperado;
        QString usuarioDespues; // gUsuarioActual afterwards (it starts as "previo")
    };
    // blancosAlrededor shows that a name with blanks around it still matches, yet gUsuarioActual
    // keeps the blanks. inyeccionNoEntra expects the quoted text to match no row. With entrega
    // set, "~ ~" is accepted only for a name that has a row.
    const Caso casos[] = {
        {"correcta", "admin", "admin", false, true, "admin"},
        {"mayusculasNoValen", "admin", "ADMIN", false, false, "admin"}, // the row sets the user anyway
        {"blancosAlrededor", " operador ", "operador", false, true, " operador "},
        {"sinFila", "nadie", "nadie", false, false, "previo"},
        {"otroSistema", "otro", "otro", false, false, "previo"},
        {"comillaEnElNombre", "o'brien", "x", false, true, "o'brien"},
        {"inyeccionNoEntra", "x' OR '1'='1", "", false, false, "previo"},
        {"entregaDelLanzador", "operador", "~ ~", true, true, "operador"},
        {"entregaSinFila", "nadie", "~ ~", true, false, "previo"},
        {"usuarioDeLaBaseConSuClave", "DEMO", "demo", false, true, "DEMO"},
        {"usuarioDeLaBaseSinClave", "demo", "", false, false, "previo"},
        {"usuarioDeLaBaseClaveAjena", "demo", "admin", false, false, "previo"},
    };
    for (const Caso& c : casos) {
        // The global is reset before each case, so usuarioDespues shows whether this call changed
        // it.
        gUsuarioActual = "previo";
        EXPECT_EQ(ast::ValidaUsuario(c.usuario, c.clave, c.entrega), c.esperado) << c.nombre;
        EXPECT_EQ(gUsuarioActual, c.usuarioDespues) << c.nombre;
    }
}

// With USUARIOBASESINCLAVE set to SI, the database user gets in with an empty password, unlike in
// usuarioDeLaBaseSinClave, and the login mode becomes UsuarioBase.
TEST_F(UsuarioYAcceso, UsuarioDeLaBaseSinClaveSoloConElAjuste)
{
    ModGlobal::GrabaDfg("USUARIOBASESINCLAVE", "SI");
    EXPECT_TRUE(ast::ValidaUsuario("demo", ""));
    EXPECT_EQ(gModoIngreso, ModoIngreso::UsuarioBase);
}

TEST_F(UsuarioYAcceso, ElAccesoQuedaRegistradoConTareaYModo)
{
    // This must succeed, because the access row below takes its user, name and mode from this
    // login.
    ASSERT_TRUE(ast::ValidaUsuario("operador", "operador"));
    ModGlobal::ControlAcceso("ENTRADACUARTEO");
    EXPECT_EQ(contar("SELECT COUNT(*) FROM Control_Acceso"), 1);
    // The user is stored in upper case, the form as it was passed, the task as that form's
    // description, the name as it was typed, and CLAVE for a password login.
    EXPECT_EQ(valor("SELECT Usuario + '|' + Formulario + '|' + Tarea + '|' + NombreUsuario + '|' + ModoIngreso "
                    "FROM Control_Acceso"),
              "OPERADOR|ENTRADACUARTEO|ENTRADA CUARTEO / DESPOSTE|operador|CLAVE");
    EXPECT_FALSE(valor("SELECT Ingreso FROM Control_Acceso").isEmpty());

    // Without menu rights the task stays empty unless the login is the database's own user.
    gDB().gUsuario = "otro-login";
    ASSERT_TRUE(ast::ValidaUsuario("operador", "~ ~", true));
    ModGlobal::ControlAcceso("EMPAQUE");
    EXPECT_EQ(valor("SELECT Tarea + '|' + ModoIngreso FROM Control_Acceso ORDER BY ID DESC"),
              "|ENTREGA DEL LANZADOR");
    // Once the login is the database's own user, the task is the executable's name in upper case,
    // even without menu rights.
    gDB().gUsuario = "demo";
    ModGlobal::ControlAcceso("EMPAQUE");
    EXPECT_EQ(valor("SELECT Tarea FROM Control_Acceso ORDER BY ID DESC"), NombreEjecutable().toUpper());
}

TEST_F(UsuarioYAcceso, UnUsuarioConComillaTambienQuedaRegistrado)
{
    // The user is set directly, with no validation, so only the quote's effect on the insert is
    // tested.
    gUsuarioActual = "o'brien";
    ModGlobal::ControlAcceso("ENTRADACUARTEO");
    EXPECT_EQ(contar("SELECT COUNT(*) FROM Control_Acceso"), 1);
}

} // namespace
