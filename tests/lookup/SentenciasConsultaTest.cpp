// The statements the lookup service builds and the F5 narrowing, from tables.
#include "lookup/BusquedaF5.h"
#include "lookup/SentenciasConsulta.h"
#include "TextoQt.h"
#include <gtest/gtest.h>

namespace {

using namespace SentenciasConsulta;

// Blank, non-numeric, zero and negative text fall back to 1000. Halves round to the even
// neighbour, so 12.5 gives 12 and 13.5 gives 14. Anything beyond an int, including 1e308, clamps
// to 2147483647.
TEST(SentenciasConsulta, LimiteDeFilas)
{
    const std::pair<QString, int> casos[] = {
        {" ", 1000}, {"", 1000}, {"0", 1000}, {"abc", 1000}, {"250", 250}, {"12.5", 12}, {"13.5", 14}, {"1000", 1000},
        {"2147483648", 2147483647}, {"1e308", 2147483647}, {"-5", 1000},
    };
    for (const auto& [valor, esperado] : casos)
        EXPECT_EQ(LimiteFilas(valor), esperado) << valor.toStdString();
}

// Per these cases, only "a=1" gets wrapped in " (...) ". Text already in parentheses, the empty
// string and "x" come back unchanged.
TEST(SentenciasConsulta, CondicionEnvuelta)
{
    EXPECT_EQ(EnvolverWhere("x"), "x");
    EXPECT_EQ(EnvolverWhere("a=1"), " (a=1) ");
    EXPECT_EQ(EnvolverWhere("(a=1)"), "(a=1)");
    EXPECT_EQ(EnvolverWhere(""), "");
}

// Pads the table to 100 characters and the field list and condition to 500 each, so DesdeMascara
// has to trim fixed-width fields.
RegistroMascaraConsulta mascara(const QString& tabla, const QString& campos, const QString& where = QString())
{
    RegistroMascaraConsulta r{"X", tabla.leftJustified(100), campos.leftJustified(500), where.leftJustified(500)};
    return r;
}

// The bar-separated fields become the SELECT list. The search field, or else the first field,
// becomes the ORDER BY. Some tables get a renamed view or a fixed condition, as the expected texts
// show.
TEST(SentenciasConsulta, DesdeLaMascara)
{
    struct Caso {
        RegistroMascaraConsulta registro;
        QString campoBusqueda;
        QString where;
        QString esperado;
        QString campoUsado;
    };
    const Caso casos[] = {
        {mascara("V_MA_ARTICULOS", "|DESCRIPCION|IDARTICULO|"), "", "",
         "SELECT TOP 1000 DESCRIPCION,IDARTICULO FROM VT_MA_ARTICULOS  with(nolock)  WHERE SUSPENDIDO = 0 ORDER BY DESCRIPCION",
         "DESCRIPCION"},
        {mascara("VT_CLIENTES", "|RAZON_SOCIAL|CODIGO|CONTACTO|"), "", "",
         "SELECT TOP 1000 RAZON_SOCIAL,CODIGO,CONTACTO FROM VT_CLIENTES  with(nolock)  WHERE Dada_De_Baja = 0 ORDER BY RAZON_SOCIAL",
         "RAZON_SOCIAL"},
        // A fixed condition of the mask wins over the caller's.
        {mascara("V_TA_DEPOSITO", "|Descripcion|IdDeposito|", "Confidencial = 0"), "IdDeposito", " (x = 1) ",
         "SELECT TOP 1000 Descripcion,IdDeposito FROM V_TA_DEPOSITO  with(nolock)  WHERE Confidencial = 0 ORDER BY IdDeposito",
         "IdDeposito"},
        {mascara("V_TA_DEPOSITO", "|Descripcion|IdDeposito|"), "", " (x = 1) ",
         "SELECT TOP 1000 Descripcion,IdDeposito FROM V_TA_DEPOSITO  with(nolock)  WHERE  (x = 1)  ORDER BY Descripcion",
         "Descripcion"},
        // A list beginning with an empty field has no field to order by.
        {mascara("V_TA_Tareas", "||Descripcion|IdTarea|"), "", "",
         "SELECT TOP 1000 ,Descripcion,IdTarea FROM V_TA_Tareas with(nolock) ", ""},
        // Padding some editors leave in the stored table name.
        {mascara(QString("V_TA_Tareas") + QChar(0) + QChar(0xFF), "|Descripcion|IdTarea|"), "", "",
         "SELECT TOP 1000 Descripcion,IdTarea FROM V_TA_Tareas  with(nolock)  ORDER BY Descripcion", "Descripcion"},
    };
    for (const Caso& c : casos) {
        QString campo = c.campoBusqueda;
        // campo is in and out: it goes in as the caller's search field and comes back as the field
        // actually used for ordering. value_or shows a missing statement as "(none)".
        EXPECT_EQ(DesdeMascara(c.registro, 1000, campo, c.where).value_or("(none)"), c.esperado);
        EXPECT_EQ(campo, c.campoUsado);
    }
    QString campo;
    // With no search field named, a one-field mask and an empty mask both give no statement.
    // Naming "Descripcion" makes the one-field mask usable, with TOP 250 taken from the limit
    // argument.
    EXPECT_FALSE(DesdeMascara(mascara("V_TA_Unidad", "|Descripcion|"), 1000, campo, ""));
    EXPECT_FALSE(DesdeMascara(mascara("V_TA_Unidad", ""), 1000, campo, ""));
    campo = "Descripcion";
    EXPECT_EQ(*DesdeMascara(mascara("V_TA_Unidad", "|Descripcion|"), 250, campo, ""),
              "SELECT TOP 250 Descripcion FROM V_TA_Unidad  with(nolock)  ORDER BY Descripcion");
}

// From the columns read, DESCRIPCION and CODIGO are kept with DESCRIPCION first and as the search
// field. ID and FECHAHORA_GRABACION are left out of this list.
TEST(SentenciasConsulta, Automatica)
{
    const QStringList columnas = {"ID", "CODIGO", "DESCRIPCION", "FECHAHORA_GRABACION"};
    const CamposAutomaticos c = ListaAutomatica("MA_X", columnas);
    EXPECT_EQ(c.Lista, "DESCRIPCION,CODIGO");
    EXPECT_EQ(c.CampoBusqueda, "DESCRIPCION");
    EXPECT_EQ(Automatica("MA_X", 1000, c, ""), "SELECT TOP 1000 DESCRIPCION,CODIGO FROM MA_X  ORDER BY DESCRIPCION");
    EXPECT_EQ(Automatica("MA_X", 5, c, " (A=1) "), "SELECT TOP 5 DESCRIPCION,CODIGO FROM MA_X WHERE   (A=1)  ORDER BY DESCRIPCION");

    // The stock view keeps all three columns in reverse order and searches by ID.
    const CamposAutomaticos stock = ListaAutomatica("V_MV_TROPA_STOCK", {"ID", "IDTROPA", "KG"});
    EXPECT_EQ(stock.Lista, "KG,IDTROPA,ID");
    EXPECT_EQ(stock.CampoBusqueda, "ID");

    // "v_ta_unidad" with no columns still yields Descripcion,IdUnidad ordered by IdUnidad, and the
    // FROM uses the name given to Automatica.
    EXPECT_EQ(Automatica("V_TA_Unidad", 1000, ListaAutomatica("v_ta_unidad", {}), ""),
              "SELECT TOP 1000 Descripcion,IdUnidad FROM V_TA_Unidad  ORDER BY IdUnidad");
    // Nothing read: every column and no ordering.
    EXPECT_EQ(Automatica("MA_Y", 1000, ListaAutomatica("MA_Y", {}), ""), "SELECT TOP 1000  *  FROM MA_Y ");
}

// where is in and out: it comes back as the exact piece inserted. That piece begins with WHERE, or
// with AND when the statement already filters, and goes before GROUP BY or ORDER BY.
TEST(SentenciasConsulta, SentenciaDelLlamador)
{
    struct Caso {
        QString sql, where, esperado, whereDevuelto;
    };
    const Caso casos[] = {
        {"SELECT idArticulo,Descripcion FROM V_MA_ARTICULOS", "",
         "SELECT idArticulo,Descripcion FROM VT_MA_ARTICULOS", ""},
        {"SELECT A FROM T", " (B = 1) ", "SELECT A FROM T WHERE  (B = 1) ", " WHERE  (B = 1) "},
        {"SELECT A FROM T WHERE C = 2 ORDER BY A", " (B = 1) ", "SELECT A FROM T WHERE C = 2  AND  (B = 1) ORDER BY A",
         " AND  (B = 1) "},
        {"SELECT A, COUNT(*) FROM T GROUP BY A ORDER BY A", "WHERE B = 1",
         "SELECT A, COUNT(*) FROM T  WHERE  B = 1 GROUP BY A ORDER BY A", " WHERE  B = 1 "},
        // WHERE only inside a subquery or a name is not the statement's own.
        {"SELECT SOMEWHERE FROM T WHERE_X", " (B = 1) ", "SELECT SOMEWHERE FROM T WHERE_X WHERE  (B = 1) ",
         " WHERE  (B = 1) "},
    };
    for (const Caso& c : casos) {
        QString where = c.where;
        // The first case shows V_MA_ARTICULOS replaced by VT_MA_ARTICULOS even without a
        // condition.
        EXPECT_EQ(DesdeSelect(c.sql, where), c.esperado);
        EXPECT_EQ(where, c.whereDevuelto);
    }
}

// With like set, the text is wrapped in % and its spaces become %. Without it, the text is only
// anchored at the start and its spaces stay. In both modes "*" becomes %, quotes are doubled, and
// %, _ and [ are bracketed. TextoCaja shows the text with "*" as "%".
TEST(BusquedaF5, EjemplosYTextoEscapado)
{
    struct Caso {
        QString sql, campo, texto;
        bool like;
        QString esperado, caja;
    };
    const QString art = "SELECT TOP 1000 DESCRIPCION,IDARTICULO FROM VT_MA_ARTICULOS WHERE SUSPENDIDO = 0 ORDER BY DESCRIPCION";
    const Caso casos[] = {
        {art, "DESCRIPCION", "tor nillo", true,
         "SELECT TOP 1000 DESCRIPCION,IDARTICULO FROM VT_MA_ARTICULOS WHERE SUSPENDIDO = 0  and DESCRIPCION like '%tor%nillo%' ORDER BY DESCRIPCION",
         "tor nillo"},
        {"SELECT CODIGO,NOMBRE FROM VT_CLIENTES", "NOMBRE", "gar*cia", false,
         "SELECT CODIGO,NOMBRE FROM VT_CLIENTES where NOMBRE like 'gar%cia%' ", "gar%cia"},
        {"SELECT A FROM T", "A", "D'ANGELO", true, "SELECT A FROM T where A like '%D''ANGELO%' ", "D'ANGELO"},
        {"SELECT A FROM T", "A", "50%", false, "SELECT A FROM T where A like '50[%]%' ", "50%"},
        {"SELECT A FROM T", "A", "a_b", true, "SELECT A FROM T where A like '%a[_]b%' ", "a_b"},
        {"SELECT A FROM T", "A", "[x", false, "SELECT A FROM T where A like '[[]x%' ", "[x"},
        {"SELECT A FROM T", "A", "", true, "SELECT A FROM T where A like '%%' ", ""},
        {"SELECT A FROM T", "A", "a b", false, "SELECT A FROM T where A like 'a b%' ", "a b"},
        {"SELECT A, COUNT(*) N FROM T WHERE B = 1 GROUP BY A ORDER BY A", "A", "x", false,
         "SELECT A, COUNT(*) N FROM T WHERE B = 1  and A like 'x%' GROUP BY A ORDER BY A", "x"},
        {"SELECT SOMEWHERE FROM T", "SOMEWHERE", "x", false, "SELECT SOMEWHERE FROM T where SOMEWHERE like 'x%' ", "x"},
        {"SELECT A FROM T WHERE B IN (SELECT C FROM U WHERE D = 'order by') ORDER BY A", "A", "x", false,
         "SELECT A FROM T WHERE B IN (SELECT C FROM U WHERE D = 'order by')  and A like 'x%' ORDER BY A", "x"},
        {"SELECT v_ma_articulos.DESCRIPCION FROM v_ma_articulos ORDER BY 1", "DESCRIPCION", "x", false,
         "SELECT v_ma_articulos.DESCRIPCION FROM v_ma_articulos  where v_ma_articulos.DESCRIPCION like 'x%' ORDER BY 1", "x"},
    };
    for (const Caso& c : casos) {
        // Only top-level WHERE, GROUP BY and ORDER BY count, so a subquery's quoted 'order by' or
        // a name like SOMEWHERE does not move the insertion. A qualified select column is searched
        // with its qualifier.
        const NarrowedF5 r = NarrowF5Lista(c.sql, c.campo, c.texto, c.like);
        EXPECT_EQ(r.Sql, c.esperado) << c.texto.toStdString();
        EXPECT_EQ(r.TextoCaja, c.caja);
    }
    // Two presses: the second condition after the first.
    const QString una = NarrowF5Lista(art, "DESCRIPCION", "a", false).Sql;
    EXPECT_EQ(NarrowF5Lista(una, "IDARTICULO", "1", false).Sql,
              "SELECT TOP 1000 DESCRIPCION,IDARTICULO FROM VT_MA_ARTICULOS WHERE SUSPENDIDO = 0  and DESCRIPCION like 'a%'  and IDARTICULO like '1%' ORDER BY DESCRIPCION");
}

TEST(BusquedaF5, Arbol)
{
    // The tree always searches Descripcion with % on both sides and keeps the spaces, as the
    // second case shows.
    EXPECT_EQ(NarrowF5Arbol("SELECT C, Descripcion FROM T WHERE X = 1 ORDER BY C", "lo'ma"),
              "SELECT C, Descripcion FROM T WHERE X = 1  and Descripcion like '%lo''ma%' ORDER BY C");
    EXPECT_EQ(NarrowF5Arbol("SELECT C, Descripcion FROM T", "a b"),
              "SELECT C, Descripcion FROM T where Descripcion like '%a b%' ");
}

} // namespace
