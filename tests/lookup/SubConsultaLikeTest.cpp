// The search by partial text: the statement of every entity, from a table, and the
// whole search with a list dialog that answers from the test.
#include "lookup/Lib_ClsCons3.h"
#include "lookup/SubConsultaLike.h"
#include "startup/MascarasConsultas.h"
#include "TestDialogs.h"
#include "data/DB_Dll.h"
#include <QMap>
#include "TextoQt.h"
#include <gtest/gtest.h>

namespace {

using ModGlobal::ArmarSentenciaLike;
using ModGlobal::EntornoConsultaLike;

// Builds the environment the search reads its settings and field lists from. The cfg reader
// answers "SI" or "NO" for UsaConsultaLIKE according to usaLike, and a single blank for every
// other key.
EntornoConsultaLike entornoDePrueba(bool usaLike, QMap<QString, QString> listas = {})
{
    // A non-empty map replaces all of these defaults rather than adding to them. With {{"X", "Y"}}
    // in the stock test, every real table falls back to "*".
    if (listas.isEmpty())
        listas = {{"VT_CLIENTES", "RAZON_SOCIAL,CODIGO,CONTACTO"},
                  {"VT_PROVEEDORES", "RAZON_SOCIAL,CODIGO"},
                  {"V_MA_ARTICULOS", "V_MA_ARTICULOS.DESCRIPCION,V_MA_ARTICULOS.IDARTICULO,V_MA_ARTICULOS.PRECIO1"},
                  {"STK_MA_ARTICULOS", "STK_MA_ARTICULOS.DESCRIPCION,STK_MA_ARTICULOS.IDARTICULO,Deposito"},
                  {"MA_CONTACTOS", "Nombre_y_Apellido,Domicilio"},
                  {"MA_CUENTAS", "DESCRIPCION,CODIGO"},
                  {"V_TA_TECNICOS", "NOMBRE,IDTECNICO"},
                  {"V_MV_TROPA", "FechaDte,Dte,IdTropa"},
                  {"V_TA_RUBROS", "Descripcion,IdRubro"}};
    EntornoConsultaLike e;
    e.cfg = [usaLike](const QString& clave) {
        // The key is matched without regard to case, so "usaconsultalike" gets the same answer.
        if (clave.compare("UsaConsultaLIKE", Qt::CaseInsensitive) == 0)
            return QString(usaLike ? "SI" : "NO");
        return QString(" ");
    };
    // The table name is upper-cased before the lookup, so the map keys must be upper case. An
    // unknown table gives "*" and an empty first field. Otherwise the first field is the first
    // comma-separated item, e.g. "RAZON_SOCIAL" for VT_CLIENTES.
    e.campos = [listas](const QString& tabla, QString& campos, QString& primero) {
        campos = listas.value(tabla.toUpper(), "*");
        primero = campos == "*" ? QString() : campos.section(',', 0, 0);
    };
    return e;
}

// The expected statements are compared character by character, doubled and trailing blanks
// included. Any change in the builder's spacing fails these cases even when the SQL means the
// same.
TEST(SubConsultaLike, SentenciaDeCadaEntidad)
{
    // One entity per row. The defaults let short rows skip soloActivos, filtro and usaLike, but
    // aggregate order still binds every value to its field.
    struct Caso {
        const char* nombre;
        QString tabla, texto;
        bool soloActivos = false;
        QString filtro;
        bool usaLike = true;
        QString sql, campo;
    };
    // The expected texts carry the escaping rules. A quote is doubled ("d'an" gives 'd''an'),
    // while % and _ are bracketed ("50%" gives '%50[%]%'). Blanks become % ("12 34" gives
    // '%12%34%') except with soloActivos, and usaLike false drops the leading % ('a[_]b%').
    const Caso casos[] = {
        {"clientes con texto", "VT_CLIENTES", "d'an", false, "", true,
         "SELECT top 1000 RAZON_SOCIAL,CODIGO,CONTACTO FROM VT_CLIENTES with(nolock)  WHERE (RAZON_SOCIAL LIKE '%d''an%' OR "
         "NUMERO_DOCUMENTO LIKE '%d''an%')  AND Dada_De_Baja = 0",
         "CODIGO"},
        {"clientes sin texto, filtro", "VT_CLIENTES", "", false, "Tipo = 1", true,
         "SELECT top 1000 RAZON_SOCIAL,CODIGO,CONTACTO FROM VT_CLIENTES with(nolock)   WHERE Tipo = 1 and Dada_De_Baja = 0",
         "CODIGO"},
        {"proveedores con filtro propio", "VT_PROVEEDORES", "50%", false, "Tipo = 1", true,
         "SELECT top 1000 RAZON_SOCIAL,CODIGO FROM VT_PROVEEDORES  with(nolock) WHERE RAZON_SOCIAL LIKE '%50[%]%' AND Tipo = 1",
         "CODIGO"},
        {"articulos, en cualquier parte", "V_MA_ARTICULOS", "12 34", false, "", true,
         "SELECT top 1000 V_MA_ARTICULOS.DESCRIPCION,V_MA_ARTICULOS.IDARTICULO,V_MA_ARTICULOS.PRECIO1 FROM V_MA_ARTICULOS "
         "with(nolock)   WHERE IdArticulo LIKE '%12%34%' ",
         "IDARTICULO"},
        {"articulos activos: los blancos quedan", "V_MA_ARTICULOS", "12 34", true, "Zona = 3", true,
         "SELECT top 1000 V_MA_ARTICULOS.DESCRIPCION,V_MA_ARTICULOS.IDARTICULO,V_MA_ARTICULOS.PRECIO1 FROM V_MA_ARTICULOS "
         "with(nolock)   WHERE IdArticulo LIKE '%12 34%'  AND SUSPENDIDO = 0",
         "IDARTICULO"},
        {"articulos desde el comienzo", "V_MA_ARTICULOS", "a_b", false, "", false,
         "SELECT top 1000 V_MA_ARTICULOS.DESCRIPCION,V_MA_ARTICULOS.IDARTICULO,V_MA_ARTICULOS.PRECIO1 FROM V_MA_ARTICULOS  "
         "with(nolock)  WHERE IdArticulo LIKE 'a[_]b%' ",
         "IDARTICULO"},
        {"articulos con lista de precios", "V_MA_ARTICULOS", "", false, "V_MA_PRECIOS.IdLista = '   1'", true,
         "SELECT top 1000 V_MA_ARTICULOS.DESCRIPCION,V_MA_ARTICULOS.IDARTICULO,V_MA_PRECIOS.PRECIO1 FROM V_MA_ARTICULOS  "
         "with(nolock)  LEFT OUTER JOIN V_MA_Precios ON V_MA_ARTICULOS.IdArticulo = V_MA_Precios.IdArticulo  where "
         "V_MA_PRECIOS.IdLista = '   1'",
         "IDARTICULO"},
        {"contactos", "MA_CONTACTOS", "ro", false, "", true,
         "SELECT top 1000 Nombre_y_Apellido,Domicilio FROM MA_CONTACTOS  with(nolock) WHERE Nombre_y_Apellido LIKE '%ro%'",
         "idContacto"},
        {"cuentas", "MA_CUENTAS", "caja", false, "", true,
         "SELECT top 1000 DESCRIPCION,CODIGO FROM MA_CUENTAS  with(nolock)   WHERE DESCRIPCION LIKE '%caja%'", "CODIGO"},
        {"localidades sin mascara", "MAPINFO_LOCALIDADES", "", false, "", true,
         "SELECT top 1000  LOCALIDAD,PARTIDO,Cod_postal FROM MAPINFO_LOCALIDADES  with(nolock) ", "LOCALIDAD"},
        {"destinatarios", "MA_DESTINATARIOS", "ana", false, "", true,
         "SELECT  Nombre, Domicilio, Cliente + Codigo + Sucursal AS Id From ma_destinatarios WHERE Nombre LIKE '%ana%'  ",
         "ID"},
        {"avisos por correo", "V_MA_EMAIL", "", false, "", true, "SELECT top 1000 Evento FROM V_MA_EMAIL  with(nolock) ",
         "EVENTO"},
        {"tropas", "V_MV_TROPA", "12", false, "", true,
         "SELECT top 1000 FechaDte,Dte,IdTropa, id FROM V_MV_TROPA  with(nolock) WHERE DTe LIKE '%12%'", "DTE"},
        {"tecnicos", "V_TA_TECNICOS", "", false, "Activo = 1", true,
         "SELECT top 1000 NOMBRE,IDTECNICO FROM V_TA_TECNICOS with(nolock)   WHERE Activo = 1", "IDTECNICO"},
        {"otra tabla", "V_TA_RUBROS", "va", false, "", true,
         "SELECT top 1000 Descripcion,IdRubro FROM V_TA_RUBROS with(nolock)    WHERE Descripcion LIKE '%va%'", "Descripcion"},
    };
    for (const Caso& c : casos) {
        // A fresh environment for each case, so usaLike never leaks from one row into the next.
        const auto e = entornoDePrueba(c.usaLike);
        // The same name is passed as both tables here, with a limit of 1000 and the last flag
        // false. The stock test shows that the second table is the one named in FROM.
        const auto s = ArmarSentenciaLike(e, c.tabla, c.tabla, c.texto, c.soloActivos, c.filtro, 1000, false);
        EXPECT_EQ(s.Sql, c.sql) << c.nombre;
        EXPECT_EQ(s.CampoDevuelto, c.campo) << c.nombre;
        // An empty Mensaje means the builder raised no warning for that entity.
        EXPECT_TRUE(s.Mensaje.isEmpty()) << c.nombre;
    }
}

TEST(SubConsultaLike, StockDeArticulosConImagenYCamposFaltantes)
{
    auto e = entornoDePrueba(false);
    // The limit of 250 goes into "top 250". With the last flag true, RutaImagen is appended after
    // the configured fields.
    auto s = ArmarSentenciaLike(e, "V_MA_ARTICULOS", "STK_MA_ARTICULOS", "", false, "", 250, true);
    EXPECT_EQ(s.Sql, "SELECT top 250 STK_MA_ARTICULOS.DESCRIPCION,STK_MA_ARTICULOS.IDARTICULO,Deposito,"
                     "STK_MA_ARTICULOS.RutaImagen  FROM STK_MA_ARTICULOS  with(nolock) ");

    // Customers without custom fields: every column, still only the ones not written off.
    e = entornoDePrueba(true, {{"X", "Y"}});
    // Every table now resolves to "*". Customers still get a statement, restricted to rows not
    // written off, plus a message naming Clientes.
    s = ArmarSentenciaLike(e, "VT_CLIENTES", "VT_CLIENTES", "x", false, "", 1000, false);
    EXPECT_EQ(s.Sql, "SELECT top 1000 * FROM VT_CLIENTES  with(nolock)  WHERE Dada_De_Baja = 0");
    EXPECT_TRUE(s.Mensaje.contains("Clientes"));
    // For each of these entities, a missing field list yields no statement at all, only a message.
    for (const char* tabla : {"VT_PROVEEDORES", "MA_CONTACTOS", "MA_CUENTAS", "V_MV_TROPA", "V_TA_TECNICOS", "OTRA"}) {
        s = ArmarSentenciaLike(e, tabla, tabla, "x", false, "", 1000, false);
        EXPECT_TRUE(s.Sql.isEmpty()) << tabla;
        EXPECT_FALSE(s.Mensaje.isEmpty()) << tabla;
    }
    // With exigeClave set, a text of only blanks is refused with a warning instead of a statement.
    e.exigeClave = true;
    s = ArmarSentenciaLike(e, "V_MA_ARTICULOS", "V_MA_ARTICULOS", "  ", false, "", 1000, false);
    EXPECT_TRUE(s.Sql.isEmpty());
    EXPECT_TRUE(s.Mensaje.startsWith("Atención"));
}

// The whole search: mask condition merged, the list dialog answering, the results.
class BusquedaParcial : public ::testing::Test {
protected:
    void SetUp() override
    {
        // This must be set before the emplace below, which receives ajustes.
        ajustes.gUsarMascarasConsultas = true;
        // The consulta is built in place, reading settings from the cfg map by upper-cased key.
        // Missing keys answer a single blank, as in entornoDePrueba.
        consulta.emplace(gDB(), [this](const QString& clave) { return cfg.value(clave.toUpper(), " "); }, ajustes);
        entorno = entornoDePrueba(true);
        // This points into the optional member, so it is valid only after the emplace and only
        // while the fixture lives.
        entorno.consulta = &*consulta;
        entorno.tituloClientes = "CLIENTES";
        // existe is set to true on every call. VT_CLIENTES gets "Zona = 3", destinatarios and
        // tropas get an empty condition, and any other table gets nullopt.
        entorno.condicionMascara = [this](const QString& tabla, bool& existe) -> std::optional<QString> {
            existe = true;
            if (tabla.compare("VT_CLIENTES", Qt::CaseInsensitive) == 0)
                return QString("Zona = 3");
            if (tabla.compare("MA_DESTINATARIOS", Qt::CaseInsensitive) == 0 || tabla.compare("V_MV_TROPA", Qt::CaseInsensitive) == 0)
                return QString();
            return std::nullopt;
        };
        // Records each table handed over, which lets tests check how many times and with which
        // name.
        entorno.agregarMascarasTropa = [this](const QString& tabla) { agregadas << tabla; };
        // The list is copied before respuesta edits it. mostradas therefore holds what the search
        // sent to the dialog, not the answer.
        InstalarDialogosConsulta([this](ConsultaLista& l) { mostradas.push_back(l); respuesta(l); }, nullptr);
    }
    // Uninstalls the hook so no later test calls into this destroyed fixture.
    void TearDown() override { InstalarDialogosConsulta(nullptr, nullptr); }

    QMap<QString, QString> cfg;
    AjustesConsulta ajustes;
    std::optional<Lib_ClsCons3> consulta;
    EntornoConsultaLike entorno;
    QStringList agregadas;
    std::vector<ConsultaLista> mostradas;
    // By default the dialog answers nothing.
    std::function<void(ConsultaLista&)> respuesta = [](ConsultaLista&) {};
};

TEST_F(BusquedaParcial, ClientesConLaCondicionDeLaMascaraYElTitulo)
{
    // The blanks around the returned code must be trimmed away in resultado.
    respuesta = [](ConsultaLista& l) { l.ValorDevuelto = " C0001 "; };
    QString tabla = "VT_CLIENTES", texto = "clientes", resultado, r2, r3, r4;
    // The caller's filter "Tipo = 1" goes after the mask's "Zona = 3", and the written-off filter
    // comes last.
    ModGlobal::SubConsultaLike(tabla, texto, resultado, 0, false, "Tipo = 1", r2, r3, r4, entorno);
    ASSERT_EQ(mostradas.size(), 1u);
    EXPECT_EQ(mostradas[0].Sql, "SELECT top 1000 RAZON_SOCIAL,CODIGO,CONTACTO FROM VT_CLIENTES with(nolock)   WHERE Zona = 3 and "
                                "Tipo = 1 and Dada_De_Baja = 0");
    EXPECT_EQ(mostradas[0].CampoDevuelto, "CODIGO");
    EXPECT_EQ(resultado, "C0001");
    // The typed text is cleared once the search returns a value.
    EXPECT_TRUE(texto.isEmpty());
    // VT_CLIENTES has a mask condition, so no mask is added.
    EXPECT_TRUE(agregadas.isEmpty());
}

TEST_F(BusquedaParcial, DestinatarioPartidoEnSusTresPartes)
{
    // The composed Id, Cliente + Codigo + Sucursal, is split back into parts. Per the
    // expectations, the leading "0001" goes to r4, the trimmed middle "ABC" to resultado, the
    // trailing "000002" to r2, and r3 is cleared.
    respuesta = [](ConsultaLista& l) { l.ValorDevuelto = "0001ABC             000002"; };
    QString tabla = "MA_DESTINATARIOS", texto, resultado, r2 = "x", r3 = "x", r4 = "x";
    ModGlobal::SubConsultaLike(tabla, texto, resultado, 0, false, "", r2, r3, r4, entorno);
    EXPECT_EQ(resultado, "ABC");
    EXPECT_EQ(r2, "000002");
    EXPECT_EQ(r3, "");
    EXPECT_EQ(r4, "0001");

    // An empty answer clears resultado but leaves r2 as it was ("x").
    respuesta = [](ConsultaLista& l) { l.ValorDevuelto.clear(); };
    r2 = "x";
    ModGlobal::SubConsultaLike(tabla, texto, resultado, 0, false, "", r2, r3, r4, entorno);
    EXPECT_EQ(resultado, "");
    EXPECT_EQ(r2, "x");
}

TEST_F(BusquedaParcial, TropaDevuelveSuIdYUnaTablaSinMascaraLaAgrega)
{
    respuesta = [](ConsultaLista& l) {
        // For tropas the dialog is asked to return both DTE and id. The second value, "15",
        // reaches r2.
        EXPECT_EQ(l.CmpsDevueltos.value_or(QStringList()), (QStringList{"DTE", "id"}));
        l.ValorDevuelto = "D-77";
        l.Valores = QStringList{"D-77", "15"};
    };
    QString tabla = "V_MV_TROPA", texto, resultado, r2, r3, r4;
    ModGlobal::SubConsultaLike(tabla, texto, resultado, 0, false, "", r2, r3, r4, entorno);
    EXPECT_EQ(resultado, "D-77");
    EXPECT_EQ(r2, "15");
    // The consulta's own returned-field list is left empty after the search.
    EXPECT_TRUE(consulta->CmpsDevueltos.isEmpty());

    // This table's mask condition is nullopt, so agregarMascarasTropa is called exactly once with
    // its name.
    tabla = "V_MV_TROPA_STOCK";
    ModGlobal::SubConsultaLike(tabla, texto, resultado, 0, false, "", r2, r3, r4, entorno);
    EXPECT_EQ(agregadas, QStringList{"V_MV_TROPA_STOCK"}); // once, then the search goes on
}

TEST_F(BusquedaParcial, ArticulosDelStockVuelvenConSuNombreYElTextoCambiado)
{
    QString tabla = "STK_MA_ARTICULOS", texto = "12 34", resultado, r2, r3, r4;
    respuesta = [](ConsultaLista& l) {
        EXPECT_TRUE(l.Sql.startsWith("SELECT top 1000 STK_MA_ARTICULOS.DESCRIPCION")) << l.Sql.toStdString();
        // The returned value is padded with blanks on both sides, which resultado must not keep.
        l.ValorDevuelto = "   1234 ";
    };
    ModGlobal::SubConsultaLike(tabla, texto, resultado, 0, false, "", r2, r3, r4, entorno);
    // The table name is not changed, though the statement reads STK_MA_ARTICULOS fields.
    EXPECT_EQ(tabla, "STK_MA_ARTICULOS");
    // The blank typed between 12 and 34 comes back as %, the wildcard the statement used.
    EXPECT_EQ(texto, "12%34");
    EXPECT_EQ(resultado, "1234");
}

} // namespace
