// The lookups of the station's fields, with a list dialog that answers from the test.
#include "DemoDatabase.h"
#include "TestDialogs.h"
#include "data/DB_Dll.h"
#include "lookup/Lib_ClsCons3.h"
#include "startup/MascarasConsultas.h"
#include "stations/cuarteo/ConsultaCampoCuarteo.h"
#include <gtest/gtest.h>

namespace {

class ConsultaCampo : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(demo.isValid());
        db.gServidor = "(local)";
        db.gDBName = "demo";
        db.gUsuario = "demo";
        db.gUserPassWord = "demo";
        db.OpenServerADODB(false, 3, QString(), true, false);
        ASSERT_TRUE(db.gOpenFlag);
        servicio.emplace(db, [](const QString&) { return QString(" "); }, AjustesConsulta());
        InstalarDialogosConsulta([this](ConsultaLista& l) {
            mostradas.push_back(l);
            l.ValorDevuelto = respuesta;
            l.Valores = QStringList{"502"};
        }, nullptr);
    }
    void TearDown() override
    {
        InstalarDialogosConsulta(nullptr, nullptr);
        db.gCnn.Close();
    }

    DemoDatabase demo;
    DB_Dll db;
    std::optional<Lib_ClsCons3> servicio;
    std::vector<ConsultaLista> mostradas;
    QString respuesta;
};

TEST_F(ConsultaCampo, PiezasLibresDelLoteYSuClave)
{
    ConsultaCampoCuarteo c(db, *servicio);
    respuesta = "41";
    EXPECT_EQ(c.Pieza(" 1002 "), "D201");
    ASSERT_EQ(mostradas.size(), 1u);
    EXPECT_EQ(mostradas[0].Sql, "SELECT CATEGORIA, SECUENCIA,LADO, KG,FECHA, IDTROPA, IDPLANILLA, ID FROM V_MV_TROPA_STOCK "
                                "WHERE (NROREMITO = '' OR NROREMITO IS NULL ) and  kg > 1 AND IDTROPA = 1002 ORDER BY FECHA DESC");
    EXPECT_EQ(mostradas[0].CampoDevuelto, "ID");
    EXPECT_FALSE(mostradas[0].OrdenarPorLwv);

    EXPECT_EQ(*ConsultaCampoCuarteo::SentenciaPiezas(""),
              "SELECT CATEGORIA, SECUENCIA,LADO, KG,FECHA, IDTROPA, IDPLANILLA, ID FROM V_MV_TROPA_STOCK "
              "WHERE (NROREMITO = '' OR NROREMITO IS NULL ) and  kg > 1 ORDER BY FECHA DESC");
    // A lot that is no number, or none an INT column holds, asks nothing.
    EXPECT_EQ(c.Pieza("1002 OR 1=1"), "");
    EXPECT_EQ(c.Pieza("99999999999"), "");
    EXPECT_EQ(c.Pieza("1e3"), "");
    EXPECT_EQ(mostradas.size(), 1u);

    respuesta = "";
    EXPECT_EQ(c.Pieza(""), "");

    // A half whose slaughter-list row is gone comes back as its stock id.
    ado::Connection cn = demo.open();
    cn.Execute("DELETE FROM v_mv_tropa_romaneo WHERE ID = 201");
    cn.Close();
    respuesta = "41";
    EXPECT_EQ(c.Pieza("1002"), "41");
}

TEST_F(ConsultaCampo, ArticulosLotesYFamilias)
{
    ConsultaCampoCuarteo c(db, *servicio);
    respuesta = "                    10110 ";
    EXPECT_EQ(c.Articulo(), "10110");
    EXPECT_EQ(mostradas.back().Sql, "SELECT idArticulo,Descripcion FROM VT_MA_ARTICULOS");

    respuesta = "1002";
    QString planilla;
    EXPECT_EQ(c.Lote("1002", false, planilla), "1002");
    EXPECT_EQ(planilla, "502");
    EXPECT_EQ(mostradas.back().Sql, "SELECT IdTropa, Dte, Corral, IdPlanillaMatanza, fechahorafinromaneo FROM VT_MV_TROPA "
                                    "WHERE (IDPLANILLAMATANZA>0) AND fechahorafinmenudencia is null AND IdTropa = 1002");
    EXPECT_TRUE(servicio->CmpsDevueltos.isEmpty());

    respuesta = "NO";
    EXPECT_EQ(c.Familia(), "NO");
    EXPECT_EQ(mostradas.back().CampoDevuelto, "IdFamilia");
}

} // namespace
