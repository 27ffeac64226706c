// The host statement taken apart: aliases, table, WHERE, ORDER BY and the order
// text the sort pictures build.
#include "controls/MotorGrilla.h"
#include "controls/SentenciaGrilla.h"
#include "data/DB_Dll.h"
#include <gtest/gtest.h>

namespace {

// Without equivalence, EquiCampo maps a bracketed alias (brackets and inner spaces trimmed) to its
// whole source expression. With equivalence, it maps the expression to the bracketed alias. AS
// inside CAST or inside a quoted literal makes no alias, and unknown names come back unchanged.
TEST(SentenciaGrilla, AliasesKeepTheirWholeExpression)
{
    struct Caso {
        const char* sql;
        const char* campo;
        bool equivalencia;
        const char* esperado;
    };
    const Caso casos[] = {
        {"SELECT Codigo as Cod, Descripcion as [Nombre Art] FROM T", "[Cod]", false, "Codigo"},
        {"SELECT Codigo as Cod, Descripcion as [Nombre Art] FROM T", "[ Nombre Art ]", false, "Descripcion"},
        {"SELECT [Codigo] as [Cod] FROM T", "[Cod]", false, "[Codigo]"},
        {"SELECT CONVERT(varchar, F, 103) as X FROM T", "[X]", false, "CONVERT(varchar, F, 103)"},
        {"SELECT a  as   b, c\tAS\nd FROM T", "[b]", false, "a"},
        {"SELECT a  as   b, c\tAS\nd FROM T", "[d]", false, "c"},
        {"SELECT CAST(a as int), b FROM T", "[int]", false, "[int]"},
        {"SELECT a,T.b as x FROM T", "[x]", false, "T.b"},
        {"SELECT a,T.b as x FROM T", "T.b", true, "[x]"},
        {"SELECT [Razón Social] as RS FROM T1", "[Razón Social]", true, "[RS]"},
        {"SELECT * FROM T", "[Otro]", false, "[Otro]"},
        {"SELECT 'x as y' as z FROM T", "[y]", false, "[y]"},
    };
    for (const Caso& c : casos) {
        const SentenciaGrilla s = SentenciaGrilla::Separar(QString::fromUtf8(c.sql));
        EXPECT_EQ(s.EquiCampo(QString::fromUtf8(c.campo), c.equivalencia), QString::fromUtf8(c.esperado)) << c.sql;
    }
}

TEST(SentenciaGrilla, PartsAndKeywordsAsWords)
{
    struct Caso {
        const char* sql;
        const char* tabla, *calificador, *donde, *orden;
        bool join, grupo, sinPaginar;
    };
    // "with(nolock)" after the alias leaves t as the qualifier. A quoted 'where', an ORDER BY
    // inside a subquery, and bracketed [join] or [order] are not clauses. JOIN, GROUP BY and TOP
    // each make SinPaginar true, and trailing spaces are trimmed from the order.
    const Caso casos[] = {
        {"SELECT A, B FROM T1 WHERE B > 0 ORDER BY A  ", "T1", "T1", "B > 0", "A", false, false, false},
        {"SELECT * FROM dbo.T1 t with(nolock) WHERE (x = 'where') OR y = 1", "dbo.T1", "t", "(x = 'where') OR y = 1", "",
         false, false, false},
        {"SELECT * FROM T1\nJOIN T2 ON T1.a = T2.a", "T1", "T1", "", "", true, false, true},
        {"select a, count(*) from T Group   By a", "T", "T", "", "", false, true, true},
        {"SELECT * FROM T WHERE n IN (SELECT n FROM U WHERE m = 1 ORDER BY n)", "T", "T",
         "n IN (SELECT n FROM U WHERE m = 1 ORDER BY n)", "", false, false, false},
        {"SELECT [join] FROM [order]", "[order]", "[order]", "", "", false, false, false},
        {"SELECT TOP 5 * FROM T ORDER BY a DESC", "T", "T", "", "a DESC", false, false, true},
    };
    for (const Caso& c : casos) {
        const SentenciaGrilla s = SentenciaGrilla::Separar(QString::fromUtf8(c.sql));
        EXPECT_TRUE(s.esSelect) << c.sql;
        EXPECT_EQ(s.tabla, QString::fromUtf8(c.tabla)) << c.sql;
        EXPECT_EQ(s.calificador, QString::fromUtf8(c.calificador)) << c.sql;
        EXPECT_EQ(s.donde, QString::fromUtf8(c.donde)) << c.sql;
        EXPECT_EQ(s.orden, QString::fromUtf8(c.orden)) << c.sql;
        EXPECT_EQ(s.tieneJoin, c.join) << c.sql;
        EXPECT_EQ(s.tieneGroupBy, c.grupo) << c.sql;
        EXPECT_EQ(s.SinPaginar(), c.sinPaginar) << c.sql;
    }
    EXPECT_TRUE(SentenciaGrilla::Separar("EXEC sp_algo 1").tieneExec);
    // An unclosed quote leaves the statement unrecognised as a SELECT.
    EXPECT_FALSE(SentenciaGrilla::Separar("SELECT 'abc FROM T").esSelect); // unclosed quote
}

TEST(SentenciaGrilla, OrderTextOfTheSortPictures)
{
    // The connection is never opened; building order text needs only the prepared statement.
    DB_Dll db;
    MotorGrilla m(db, CaraGrilla{});
    m.mSql = "SELECT Nombre, Alta FROM T ";
    m.Preparar();
    m.mOrder = 2;
    struct Paso {
        const char* columna;
        int sentido;
        const char* esperado;
    };
    // Direction 1 adds ascending and 2 descending. Choosing a column already listed moves it to
    // the end with its new direction. Direction 0 clears the whole list, not only that column, and
    // the next column then starts a fresh list.
    const Paso pasos[] = {
        {"Nombre", 1, " Order by [Nombre] Asc "},
        {"Alta", 2, " Order by [Nombre] Asc , [Alta] Desc "},
        {"Nombre", 2, " Order by  [Alta] Desc , [Nombre] Desc "},
        {"Alta", 0, ""},
        {"Nombre", 1, " Order by [Nombre] Asc "},
        {"Nombre", 2, " Order by [Nombre] Desc "},
    };
    for (const Paso& p : pasos) {
        m.mOrdenSent = p.sentido;
        m.ArmarOrden(p.columna);
        EXPECT_EQ(m.mOrderBy, QString::fromUtf8(p.esperado)) << p.columna << p.sentido;
    }
    m.mSql = " SELECT * FROM T Order by Nombre ";
    m.Preparar();
    m.mOrdenSent = 0;
    m.ArmarOrden("Alta");
    // With direction 0, a host ORDER BY comes back in place of the picture order.
    EXPECT_EQ(m.mOrderBy, " Order by Nombre");
    m.mOrdenSent = 3;
    m.mOrderBy = " Order by X";
    m.ArmarOrden("Alta");
    // Direction 3 leaves whatever order text is there untouched.
    EXPECT_EQ(m.mOrderBy, " Order by X");
}

TEST(SentenciaGrilla, OrderItems)
{
    // Commas inside parentheses stay within an item, and ASC or DESC set `desc`. A position number
    // or a COLLATE clause makes the whole list refused, and empty text gives no items.
    const OrdenSeparado a = SepararOrden(" Order by  [Alta] Desc , CONVERT(varchar, F, 103) , b asc");
    ASSERT_TRUE(a.ok);
    ASSERT_EQ(a.items.size(), 3u);
    EXPECT_EQ(a.items[0].expresion, "[Alta]");
    EXPECT_TRUE(a.items[0].desc);
    EXPECT_EQ(a.items[1].expresion, "CONVERT(varchar, F, 103)");
    EXPECT_FALSE(a.items[2].desc);
    EXPECT_FALSE(SepararOrden("ORDER BY 1, a").ok);
    EXPECT_FALSE(SepararOrden("ORDER BY a COLLATE Latin1_General_CI_AS").ok);
    EXPECT_TRUE(SepararOrden("").items.empty());
}

TEST(SentenciaGrilla, SavedListCodec)
{
    // Commas become '|' even inside CONVERT, and spaces are dropped except within brackets.
    // NombresDeLista splits on brackets, parentheses and '|', and an unclosed bracket gives no
    // names.
    EXPECT_EQ(MotorGrilla::CodificarLista("[Nombre Largo], CONVERT(NVARCHAR,[Fecha],103) AS [Fecha], ID"),
              "[Nombre Largo]|CONVERT(NVARCHAR|[Fecha]|103)AS[Fecha]|ID");
    EXPECT_EQ(MotorGrilla::NombresDeLista("[Nombre Largo]|CONVERT(NVARCHAR|[Fecha]|103)AS[Fecha]|ID"),
              (QStringList{"Nombre Largo", "CONVERT", "NVARCHAR", "Fecha", "AS", "Fecha", "ID"}));
    EXPECT_TRUE(MotorGrilla::NombresDeLista("[abierto|ID").isEmpty());
}

} // namespace

namespace {

TEST(SentenciaGrilla, PageStatementsOfBothDialects)
{
    struct Caso {
        const char* proveedor;
        int pagina;
        const char* esperado;
    };
    // 100 rows at 20 per page make page 5 the last. Its statement is page 1's with every direction
    // reversed. Oracle wraps the query in ROWNUM and adds NULLS FIRST or LAST, and the provider
    // name is matched regardless of case. The host ORDER BY A becomes PagOrden1, with the key ID
    // as PagOrden2 to break ties.
    const Caso casos[] = {
        {"SQLOLEDB", 1,
         "SELECT TOP 20 [A], [B], A AS [PagOrden1], ID AS [PagOrden2] FROM T1 WHERE (B > 0) ORDER BY [PagOrden1] ASC, "
         "[PagOrden2] ASC"},
        {"SQLOLEDB", 5,
         "SELECT TOP 20 [A], [B], A AS [PagOrden1], ID AS [PagOrden2] FROM T1 WHERE (B > 0) ORDER BY [PagOrden1] DESC, "
         "[PagOrden2] DESC"},
        {"OraOLEDB.Oracle.1", 1,
         "SELECT * FROM (SELECT [A], [B], A AS [PagOrden1], ID AS [PagOrden2] FROM T1 WHERE (B > 0) ORDER BY [PagOrden1] ASC "
         "NULLS FIRST, [PagOrden2] ASC NULLS FIRST) WHERE ROWNUM <= 20"},
        {"oraoledb.oracle.1", 5,
         "SELECT * FROM (SELECT [A], [B], A AS [PagOrden1], ID AS [PagOrden2] FROM T1 WHERE (B > 0) ORDER BY [PagOrden1] DESC "
         "NULLS LAST, [PagOrden2] DESC NULLS LAST) WHERE ROWNUM <= 20"},
    };
    for (const Caso& c : casos) {
        DB_Dll db;
        db.gProveedor = QString::fromLatin1(c.proveedor);
        MotorGrilla m(db, CaraGrilla{});
        m.mSql = "SELECT A, B FROM T1 WHERE B > 0 ORDER BY A  ";
        m.Preparar();
        // Set by hand in place of CargarCampos, since this connection is never opened.
        m.mCampos = "[A], [B]";
        m.mPageSize = 20;
        m.mTotalRegistros = 100;
        m.ArmarOrden(QString());
        EXPECT_EQ(m.SentenciaPagina(c.pagina), QString::fromLatin1(c.esperado)) << c.proveedor << " " << c.pagina;
    }
}

} // namespace
