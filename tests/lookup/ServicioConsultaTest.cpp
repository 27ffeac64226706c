// The lookup service on the demo database: which statement the list dialog gets,
// what comes back, and the request fields reset after every lookup.
#include "AbrirConexion.h"
#include "lookup/Def_QConsulta.h"
#include "lookup/Lib_ClsCons3.h"
#include "startup/MascarasConsultas.h"
#include "DemoDatabase.h"
#include "TestDialogs.h"
#include "data/CarpetaPrograma.h"
#include "data/DB_Dll.h"
#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include "TextoQt.h"
#include <gtest/gtest.h>

namespace {

// Each test gets the demo database, a temporary program folder holding the mask file, and dialog
// hooks that record each request and then answer it.
class ServicioConsulta : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(demo.isValid());
        ASSERT_TRUE(AbrirConexion(db, QStringLiteral("demo"), false).gOpenFlag);
        // The folder and settings must be in place before CrearMascarasConsultas, so the masks are
        // set up at the temporary path.
        FijarCarpetaPrograma(carpeta.path());
        ajustes.gUsarMascarasConsultas = true;
        ajustes.gRutaMascaraConsultas = QDir(carpeta.path()).filePath("consultas.cvl");
        gAjustesConsulta() = ajustes;
        ModGlobal::CrearMascarasConsultas();
        // The service is built after the settings because it reads them, and the configuration
        // rows, when created.
        crear();
        // The list hook stores a copy before respuesta fills in the answer, so recorded requests
        // show what the service asked. The tree hook always answers "A1".
        InstalarDialogosConsulta(
            [this](ConsultaLista& l) {
                mostradas.push_back(l);
                respuesta(l);
            },
            [this](ConsultaArbol& a) {
                arboles.push_back(a);
                a.ValorDevuelto = "A1";
            });
    }
    void TearDown() override
    {
        // Undoes every global set in SetUp, so no hook, folder or setting leaks into later tests.
        InstalarDialogosConsulta(nullptr, nullptr);
        FijarCarpetaPrograma(QString());
        gAjustesConsulta() = AjustesConsulta();
        db.gCnn.Close();
    }
    void crear()
    {
        // Keys are looked up in upper case, and a missing key reads as " " rather than an empty
        // string.
        consulta.emplace(db, [this](const QString& clave) { return cfg.value(clave.toUpper(), " "); }, ajustes);
    }
    // The first row's value in column `campo` of the statement, as a chosen row.
    static void elegirPrimera(ConsultaLista& l, const QString& valor)
    {
        l.ValorDevuelto = valor;
        QStringList valores;
        for (const QString& c : l.CmpsDevueltos.value_or(QStringList()))
            valores << c + "=" + valor;
        l.Valores = valores;
        l.Cantidades = QStringList();
    }

    DemoDatabase demo;
    DB_Dll db;
    QTemporaryDir carpeta;
    AjustesConsulta ajustes;
    QMap<QString, QString> cfg{{"STK_NIVEL1", "255"}, {"STK_NIVEL2", ""}, {"USACONSULTALIKE", "si"}};
    std::optional<Lib_ClsCons3> consulta;
    std::vector<ConsultaLista> mostradas;
    std::vector<ConsultaArbol> arboles;
    std::function<void(ConsultaLista&)> respuesta = [](ConsultaLista& l) { elegirPrimera(l, "X"); };
};

TEST_F(ServicioConsulta, AjustesLeidosAlCrearse)
{
    EXPECT_EQ(consulta->StkNivel1.toString(), "255");
    // An empty configuration value reads as 0, while a missing key keeps the reader's blank.
    EXPECT_EQ(consulta->StkNivel2, Variant(0));          // an empty row
    EXPECT_EQ(consulta->StkNivel3.toString(), " ");       // no row: the reader's blank
    EXPECT_EQ(consulta->gRutaMascaraConsultas, ajustes.gRutaMascaraConsultas);
}

TEST_F(ServicioConsulta, SentenciasSegunLoPedido)
{
    struct Caso {
        QString sql;
        QString opcional;
        QString esperado;
    };
    const Caso casos[] = {
        {"V_MA_ARTICULOS", "",
         "SELECT TOP 1000 DESCRIPCION,IDARTICULO FROM VT_MA_ARTICULOS  with(nolock)  WHERE SUSPENDIDO = 0 ORDER BY DESCRIPCION"},
        {"V_TA_TAREAS", "", "SELECT TOP 1000 Descripcion,IdTarea FROM V_TA_Tareas  with(nolock)  ORDER BY Descripcion"},
        {"V_TA_Unidad", "", "SELECT TOP 1000 Descripcion,IdUnidad FROM V_TA_Unidad  ORDER BY IdUnidad"},
        {"V_TA_Rubros", "select X from Y", "select X from Y"},
        {"V_TA_Rubros", "", "SELECT TOP 1000 pesable,Descripcion,IDRUBRO FROM V_TA_Rubros  ORDER BY Descripcion"},
        {"select idArticulo from v_ma_articulos order by 1", "", "select idArticulo from VT_MA_ARTICULOS order by 1"},
    };
    for (const Caso& c : casos) {
        mostradas.clear();
        consulta->CampoDevuelto = "IDARTICULO";
        // A non-empty optional statement replaces whatever the table or mask would give.
        consulta->ConsultaSearch(c.sql, nullptr, QString(), nullptr, nullptr, c.opcional);
        ASSERT_EQ(mostradas.size(), 1u);
        EXPECT_EQ(mostradas[0].Sql, c.esperado);
        // The dialog is asked to sort its own rows only when the statement has no ORDER BY.
        EXPECT_EQ(mostradas[0].OrdenarPorLwv, !c.esperado.contains("ORDER BY", Qt::CaseInsensitive));
        EXPECT_TRUE(mostradas[0].CfgUsaConsultaLIKE);
    }
    // The service was not rebuilt, yet TOPCONSART is honoured, so the limit is read at each
    // lookup.
    cfg["TOPCONSART"] = "250";
    mostradas.clear();
    consulta->ConsultaSearch("VT_CLIENTES");
    EXPECT_EQ(mostradas[0].Sql,
              "SELECT TOP 250 RAZON_SOCIAL,CODIGO,CONTACTO FROM VT_CLIENTES  with(nolock)  WHERE Dada_De_Baja = 0 ORDER BY RAZON_SOCIAL");
}

TEST_F(ServicioConsulta, ResultadosYCamposReiniciados)
{
    consulta->CampoDevuelto = "IDARTICULO";
    consulta->CmpsDevueltos << "DESCRIPCION" << "IDARTICULO";
    consulta->Checks = true;
    QString campo, where = "IDTIPO = '  20'";
    consulta->ConsultaSearch("SELECT DESCRIPCION, IDARTICULO FROM V_MA_ARTICULOS ORDER BY 1", &consulta->CmpsDevueltos,
                             "BI", &campo, &where, QString(), false, "10,20");
    ASSERT_EQ(mostradas.size(), 1u);
    const ConsultaLista& l = mostradas[0];
    EXPECT_EQ(l.Sql, "SELECT DESCRIPCION, IDARTICULO FROM VT_MA_ARTICULOS  WHERE  (IDTIPO = '  20') ORDER BY 1");
    EXPECT_EQ(where, " WHERE  (IDTIPO = '  20') ");
    EXPECT_EQ(l.CmpsDevueltos.value(), (QStringList{"DESCRIPCION", "IDARTICULO"}));
    EXPECT_EQ(l.CampoDevuelto, "IDARTICULO");
    EXPECT_TRUE(l.CheckBoxes);
    EXPECT_EQ(l.FiltroInicial, "BI");
    EXPECT_EQ(l.ValoresDefault, "10,20");
    EXPECT_EQ(consulta->ValorDevuelto, "X");
    EXPECT_EQ(consulta->Valores.value(), (QStringList{"DESCRIPCION=X", "IDARTICULO=X"}));
    // After the lookup, CampoDevuelto, CmpsDevueltos and Checks are reset, so the next request
    // starts clean.
    EXPECT_TRUE(consulta->CampoDevuelto.isEmpty());
    EXPECT_TRUE(consulta->CmpsDevueltos.isEmpty());
    EXPECT_FALSE(consulta->Checks);

    // A cancelled answer leaves Valores empty rather than holding an empty list.
    respuesta = [](ConsultaLista& l) { l.ValorDevuelto.clear(); }; // cancelled: no collection
    consulta->ConsultaSearch("V_MA_ARTICULOS");
    EXPECT_EQ(consulta->ValorDevuelto, "");
    EXPECT_FALSE(consulta->Valores.has_value());
}

TEST_F(ServicioConsulta, UnaSegundaConsultaMientrasHayUnaAbiertaNoSeMuestra)
{
    // A lookup opened while another is showing is refused without a dialog: it returns "" and
    // leaves the outer answer intact.
    respuesta = [this](ConsultaLista& l) {
        // A timer of the calling screen asks for another lookup inside this one.
        consulta->CampoDevuelto = "CODIGO";
        consulta->ConsultaSearch("VT_CLIENTES");
        EXPECT_EQ(consulta->ValorDevuelto, "");
        EXPECT_EQ(consulta->MenuOpciones("T", {"a", "b"}), "");
        l.ValorDevuelto = "1";
    };
    consulta->CampoDevuelto = "IDARTICULO";
    consulta->ConsultaSearch("V_MA_ARTICULOS");
    EXPECT_EQ(mostradas.size(), 1u);
    EXPECT_EQ(consulta->ValorDevuelto, "1");
    EXPECT_TRUE(consulta->CampoDevuelto.isEmpty());
}

TEST_F(ServicioConsulta, MascaraSinConfigurarYArchivoAusente)
{
    // A mask with one field and no search field cannot form a statement. The service shows a
    // warning answered with 1, opens no list and still resets the request.
    ModGlobal::AgregarMascaraConsulta(ajustes.gRutaMascaraConsultas, {"UNO", "V_TA_Rubros", "|Descripcion|", ""});
    TestDialogs dialogos;
    dialogos.expectMessage(1, "Debe configurar la consulta para esta tabla");
    consulta->CampoDevuelto = "IDRUBRO";
    consulta->ConsultaSearch("v_ta_rubros");
    EXPECT_TRUE(mostradas.empty());
    EXPECT_TRUE(consulta->CampoDevuelto.isEmpty());
    EXPECT_EQ(dialogos.shown().at(0).title, "Aviso al operador");

    // Masks on and the file gone: the table's own columns.
    QFile::remove(ajustes.gRutaMascaraConsultas);
    consulta->ConsultaSearch("v_ta_rubros");
    ASSERT_EQ(mostradas.size(), 1u);
    // With no mask file, the automatic columns are used, and the table name keeps the case it was
    // asked with.
    EXPECT_EQ(mostradas[0].Sql, "SELECT TOP 1000 pesable,Descripcion,IDRUBRO FROM v_ta_rubros  ORDER BY Descripcion");
}

TEST_F(ServicioConsulta, ArbolPedido)
{
    consulta->CampoDevuelto = "IDFAMILIA";
    consulta->Checks = true;
    consulta->ConsultaSearch("SELECT IdFamilia, Descripcion FROM V_TA_FAMILIAS", nullptr, "", nullptr, nullptr, "", true);
    ASSERT_EQ(arboles.size(), 1u);
    EXPECT_EQ(arboles[0].CampoDevuelto, "IDFAMILIA");
    EXPECT_TRUE(arboles[0].CheckBoxes);
    EXPECT_EQ(consulta->ValorDevuelto, "A1");
    EXPECT_FALSE(consulta->Checks);
}

TEST_F(ServicioConsulta, LanzadorPorTabla)
{
    respuesta = [](ConsultaLista& l) {
        l.ValorDevuelto = "    1";
        l.Valores = QStringList{"ALMACEN"};
    };
    QString tabla = "V_TA_Bancos", descripcion, codigo, extra, filtro;
    // Builds "select DESCRIPCION,ID..." for the table, with that ID as the returned field. The
    // code comes back with its padding intact.
    Def_QConsulta::ConsultaTabla(tabla, descripcion, codigo, extra, true, filtro, *consulta);
    EXPECT_EQ(mostradas.back().Sql, "select DESCRIPCION,IDBanco from V_TA_Bancos ");
    EXPECT_EQ(mostradas.back().CampoDevuelto, "IDBanco");
    EXPECT_EQ(codigo, "    1");

    tabla = "V_MA_ARTICULOS";
    descripcion = codigo = extra = "";
    Def_QConsulta::ConsultaTabla(tabla, descripcion, codigo, extra, true, filtro, *consulta);
    // For articles only DESCRIPCION is requested, and extra receives the first entry of Valores.
    EXPECT_EQ(mostradas.back().CmpsDevueltos.value(), QStringList{"DESCRIPCION"});
    EXPECT_EQ(codigo, "    1");
    EXPECT_EQ(extra, "ALMACEN");

    // A cancelled lookup clears both codigo and extra.
    respuesta = [](ConsultaLista& l) { l.ValorDevuelto.clear(); };
    tabla = "VT_CLIENTES";
    Def_QConsulta::ConsultaTabla(tabla, descripcion, codigo, extra, true, filtro, *consulta);
    EXPECT_EQ(mostradas.back().CampoDevuelto, "CODIGO");
    EXPECT_EQ(codigo, "");
    EXPECT_EQ(extra, "");

    // Without the mask file: the plain statement.
    QFile::remove(ajustes.gRutaMascaraConsultas);
    respuesta = [](ConsultaLista& l) { l.ValorDevuelto = "7"; };
    tabla = "V_TA_Unidad";
    descripcion = codigo = extra = "";
    Def_QConsulta::ConsultaTabla(tabla, descripcion, codigo, extra, true, filtro, *consulta);
    EXPECT_EQ(mostradas.back().Sql, "select DESCRIPCION,IDUnidad from V_TA_Unidad ");
    EXPECT_EQ(codigo, "7");
}

TEST_F(ServicioConsulta, MenusYLineasDeUnArchivo)
{
    // Answers with the last row's text and collects the rows marked as checked.
    respuesta = [](ConsultaLista& l) {
        ASSERT_TRUE(l.Elegir);
        l.ValorDevuelto = l.Elegir->Filas.empty() ? QString() : l.Elegir->Filas.back().Texto;
        QStringList marcadas;
        for (const auto& f : l.Elegir->Filas)
            if (f.Marcada)
                marcadas << f.Texto;
        l.Valores = marcadas;
    };
    EXPECT_EQ(consulta->MenuOpciones("ESPECIE", {QVariantList{"BOVINO   B", "OVINO    O", "PORCINO  P"}}), "PORCINO  P");
    EXPECT_EQ(mostradas.back().Elegir->Titulo, "ESPECIE");
    EXPECT_EQ(mostradas.back().Elegir->Medida, 10);
    EXPECT_EQ(consulta->MenuOpciones("UNA", {"SOLA"}), "SOLA");
    // A leading "1" marks a row and is dropped from its text. CheckOpciones returns "" here and
    // reports the marked rows through Valores.
    EXPECT_EQ(consulta->CheckOpciones("MARCAS", {}, {"1uno", "0dos", "xtres"}), "");
    EXPECT_EQ(consulta->Valores.value(), QStringList{"uno"});

    const QString archivo = QDir(carpeta.path()).filePath("lineas.txt");
    {
        QFile f(archivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Lines are split on carriage returns, and the comma passed below does not split "primera,
        // con coma".
        f.write("primera, con coma\rsegunda\rtercera\r");
    }
    EXPECT_EQ(consulta->ConsultaDesdeArchivo("LINEAS", archivo, ","), "tercera");
    EXPECT_EQ(mostradas.back().Elegir->Filas.size(), 3u);
    EXPECT_EQ(mostradas.back().Elegir->Filas[0].Texto, "primera, con coma");

    TestDialogs dialogos;
    // A missing file only shows a message and opens no dialog.
    dialogos.expectMessage(1, "No existe el archivo");
    const size_t antes = mostradas.size();
    EXPECT_EQ(consulta->ConsultaDesdeArchivo("LINEAS", archivo + ".no"), "");
    EXPECT_EQ(mostradas.size(), antes);
}

} // namespace
