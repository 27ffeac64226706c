// The lookups of both stations' entry fields, with a list dialog that answers
// from the test (a menu by the option that starts with the answer).
//
// The demo: lot 1002's halves 44 (animal 2, left, key I202) and 41 (D201);
// the ovine lot 1003's half 82 (I301); output pieces 9 to 13 are free.
#include "AbrirConexion.h"
#include "DemoDatabase.h"
#include "TestDialogs.h"
#include "data/DB_Dll.h"
#include "lookup/Lib_ClsCons3.h"
#include "startup/MascarasConsultas.h"
#include "stations/comun/ConsultaCampoEstacion.h"
#include <gtest/gtest.h>

namespace {

// Opens its own DB_Dll connection to a fresh demo database and builds the lookup service on it. It
// installs a list dialog that records every list shown in mostradas and answers from respuesta.
class ConsultaCampo : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(demo.isValid());
        ASSERT_TRUE(AbrirConexion(db, QStringLiteral("demo"), false).gOpenFlag);
        servicio.emplace(db, [](const QString&) { return QString(" "); }, AjustesConsulta());
        InstalarDialogosConsulta([this](ConsultaLista& l) {
            mostradas.push_back(l);
            // For a menu, the answer is the last row whose text starts with respuesta, since the
            // loop does not stop at the first match. An empty respuesta leaves ValorDevuelto as it
            // was.
            if (l.Elegir) {
                for (const auto& f : l.Elegir->Filas)
                    if (!respuesta.isEmpty() && f.Texto.startsWith(respuesta))
                        l.ValorDevuelto = f.Texto;
                return;
            }
            // A plain list answers respuesta and always returns "502" as its values, which the lot
            // lookup reads back as the planilla.
            l.ValorDevuelto = respuesta;
            l.Valores = QStringList{"502"};
        }, nullptr);
    }
    void TearDown() override
    {
        // The handler is removed because it captures this fixture, which is destroyed after the
        // test.
        InstalarDialogosConsulta(nullptr, nullptr);
        db.gCnn.Close();
    }
    // Builds the lookup on the fixture's connection and service, so it is usable only after SetUp
    // has emplaced servicio.
    ConsultaCampoEstacion consulta(const DescripcionEstacion& tablas) { return ConsultaCampoEstacion(db, *servicio, tablas); }
    // What the screen knows: the lot field's text.
    static ConsultaCampoEstacion::Contexto deLote(const char* lote)
    {
        ConsultaCampoEstacion::Contexto c;
        c.lote = QString::fromLatin1(lote);
        return c;
    }
    // Deletes the slaughter-list row of stock half `idStock`.
    void sinRomaneo(int idStock)
    {
        ado::Connection cn = demo.open();
        // The stock half is matched to its slaughter-list row by lot, planilla, sequence and
        // category, and only that row is deleted.
        cn.Execute(QStringLiteral("DELETE FROM v_mv_tropa_romaneo WHERE ID = (SELECT r.ID FROM v_mv_tropa_romaneo r JOIN "
                                  "V_MV_TROPA_STOCK s ON s.IDTROPA = r.IDTROPA AND s.IDPLANILLA = r.IDPLANILLA AND "
                                  "s.SECUENCIA = r.SECUENCIA AND s.CATEGORIA = r.CATEGORIA WHERE s.ID = %1)")
                       .arg(idStock));
        cn.Close();
    }

    DemoDatabase demo;
    DB_Dll db;
    std::optional<Lib_ClsCons3> servicio;
    std::vector<ConsultaLista> mostradas;
    QString respuesta;
};

TEST_F(ConsultaCampo, PiezasLibresDelLoteYSuClave)
{
    ConsultaCampoEstacion c = consulta(DescripcionEstacion::Cuarteo());
    // The dialog answers with the stock ID, 44, and Consultar turns it into that half's key, I202.
    // The lot " 1002 " reaches the query trimmed.
    respuesta = "44";
    EXPECT_EQ(c.Consultar("PIEZA", deLote(" 1002 ")).valor, "I202");
    ASSERT_EQ(mostradas.size(), 1u);
    EXPECT_EQ(mostradas[0].Sql, "SELECT CATEGORIA, SECUENCIA,LADO, KG,FECHA, IDTROPA, IDPLANILLA, ID FROM V_MV_TROPA_STOCK "
                                "WHERE (NROREMITO = '' OR NROREMITO IS NULL ) and  kg > 1 AND IDTROPA = 1002 ORDER BY FECHA DESC");
    EXPECT_EQ(mostradas[0].CampoDevuelto, "ID");
    EXPECT_FALSE(mostradas[0].OrdenarPorLwv);

    // With no lot, the IDTROPA filter is left out altogether.
    EXPECT_EQ(*ConsultaCampoEstacion::SentenciaPiezas(""),
              "SELECT CATEGORIA, SECUENCIA,LADO, KG,FECHA, IDTROPA, IDPLANILLA, ID FROM V_MV_TROPA_STOCK "
              "WHERE (NROREMITO = '' OR NROREMITO IS NULL ) and  kg > 1 ORDER BY FECHA DESC");
    // A lot that is no number, or none an INT column holds, asks nothing.
    for (const char* lote : {"1002 OR 1=1", "99999999999", "1e3"})
        EXPECT_EQ(c.Consultar("pieza", deLote(lote)).valor, "") << lote;
    EXPECT_EQ(mostradas.size(), 1u);

    // An empty answer stands for a cancelled dialog: no value and no notice.
    respuesta = "";
    const ConsultaCampoEstacion::Eleccion cancelada = c.Consultar("PIEZA", deLote(""));
    EXPECT_EQ(cancelada.valor, "");
    EXPECT_FALSE(cancelada.aviso);
}

// A stock half whose slaughter-list row is gone has no piece key: on either
// station nothing is written, and the operator is told why.
TEST_F(ConsultaCampo, UnaMediaSinSuFilaDeRomaneoNoEscribeNadaYDiceElPorQue)
{
    // Removes the slaughter-list rows of the two halves chosen below, one per station.
    sinRomaneo(44);
    sinRomaneo(85);
    struct Caso {
        const char* nombre;
        DescripcionEstacion tablas;
        ConsultaCampoEstacion::Contexto contexto;
        const char* elegida;
    };
    ConsultaCampoEstacion::Contexto ovino;
    ovino.ovino = true;
    const Caso casos[] = {
        {"quartering", DescripcionEstacion::Cuarteo(), deLote("1002"), "44"},
        {"ovine order", DescripcionEstacion::Empaque(), ovino, "85"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        respuesta = QString::fromLatin1(c.elegida);
        const ConsultaCampoEstacion::Eleccion e = consulta(c.tablas).Consultar("PIEZA", c.contexto);
        EXPECT_EQ(e.valor, "");
        ASSERT_TRUE(e.aviso);
        // The notice names the stock ID the operator chose.
        EXPECT_EQ(e.aviso->texto, QStringLiteral("La pieza ") + respuesta
                                      + QStringLiteral(" del stock no figura en el romaneo: no tiene clave de pieza y no se carga"));
    }
}

TEST_F(ConsultaCampo, ElEmpaqueOfreceLasPiezasYArticulosDeSuEspecie)
{
    ConsultaCampoEstacion c = consulta(DescripcionEstacion::Empaque());
    ConsultaCampoEstacion::Contexto bovino;
    bovino.tipoDesposte = "20";
    ConsultaCampoEstacion::Contexto ovino;
    ovino.ovino = true;
    // The blanks around 11 are trimmed, and packing builds the key for output piece 11 as C11.
    respuesta = " 11 ";
    EXPECT_EQ(c.Consultar("PIEZA", bovino).valor, "C11");
    EXPECT_TRUE(mostradas.back().Sql.contains("FROM V_MV_TROPA_CUARTEODESP WHERE (IDCOMPROBANTE = '' OR IDCOMPROBANTE IS NULL ) "));
    respuesta = "82";
    EXPECT_EQ(c.Consultar("PIEZA", ovino).valor, "I301");
    EXPECT_TRUE(mostradas.back().Sql.contains("CATEGORIA = 'OV'"));

    respuesta = "CUARTO TRASERO";
    // A menu answer matched on its description, CUARTO TRASERO, returns the article code COT.
    EXPECT_EQ(c.Consultar("V_MA_ARTICULOS", ovino).valor, "COT");
    respuesta = "20101";
    EXPECT_EQ(c.Consultar("V_MA_ARTICULOS", bovino).valor, "20101");
    // For cattle, the despatch type appears in the filter padded to four characters.
    EXPECT_EQ(mostradas.back().Sql, "SELECT idArticulo,Descripcion FROM VT_MA_ARTICULOS  WHERE IDTIPO='  20' AND IDRUBRO='   B'");

    respuesta = "3";
    EXPECT_EQ(c.Consultar("V_MV_TROPA_EMPAQUE_CAB", bovino).valor, "3");
    EXPECT_EQ(mostradas.back().CampoDevuelto, "IDPREPARACION");
}

TEST_F(ConsultaCampo, ArticulosLotesFamiliasYFecha)
{
    ConsultaCampoEstacion c = consulta(DescripcionEstacion::Cuarteo());
    // The leading blanks of the answer are trimmed, and the quartering station lists its articles
    // with no filter.
    respuesta = "                    10110 ";
    EXPECT_EQ(c.Consultar("V_MA_ARTICULOS", deLote("")).valor, "10110");
    EXPECT_EQ(mostradas.back().Sql, "SELECT idArticulo,Descripcion FROM VT_MA_ARTICULOS");

    respuesta = "1002";
    // The lot lookup returns the lot and, as planilla, the "502" the dialog gave. The service's
    // returned fields are empty afterwards.
    const ConsultaCampoEstacion::Eleccion lote = c.Consultar("V_MV_TROPA_PLANILLA", deLote("1002"));
    EXPECT_EQ(lote.valor, "1002");
    EXPECT_EQ(lote.planilla, "502");
    EXPECT_EQ(mostradas.back().Sql, "SELECT IdTropa, Dte, Corral, IdPlanillaMatanza, fechahorafinromaneo FROM VT_MV_TROPA "
                                    "WHERE (IDPLANILLAMATANZA>0) AND fechahorafinmenudencia is null AND IdTropa = 1002");
    EXPECT_TRUE(servicio->CmpsDevueltos.isEmpty());

    respuesta = "NO";
    EXPECT_EQ(c.Consultar("V_TA_FAMILIAS", deLote("")).valor, "NO");
    EXPECT_EQ(mostradas.back().CampoDevuelto, "IdFamilia");

    // The date field's lookup only shows; an empty tag asks nothing.
    const size_t antes = mostradas.size();
    respuesta = "05/03/2025";
    EXPECT_EQ(c.Consultar("FECHA", deLote("")).valor, "");
    EXPECT_EQ(c.Consultar(" ", deLote("")).valor, "");
    EXPECT_LE(mostradas.size(), antes + 1);
}

} // namespace
