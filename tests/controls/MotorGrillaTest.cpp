// The page engine on a demo database: every page walked shows each row once in
// the order asked, the count and the search, the column lists of both faces.
#include "GrillaDemo.h"
#include "TestDialogs.h"
#include "controls/MotorGrilla.h"
#include "controls/TablaPlanilla.h"
#include <QDir>
#include <gtest/gtest.h>
#include <algorithm>

namespace {

// Each test gets its own demo database with PRUEBA_GRILLA built as in GrillaDemo.h, a connection
// opened on it, and `dialogos`, which the refused-page test tells to expect a message.
class MotorGrillaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An ASSERT failing in SetUp ends the test before its body runs, so no test body works on
        // a database that was never opened or filled.
        ASSERT_TRUE(demo.isValid());
        AbrirDemo(db, demo);
        ASSERT_TRUE(db.gOpenFlag);
        // The connection object logs its errors beside the program unless told
        // otherwise: here, the test's own folder.
        db.gLogErr = QDir(demo.folder()).filePath(QStringLiteral("CVERR.LOG"));
        CrearTablaPrueba(db);
        // The table and each of its rows go in through separate EjecutaConsultaSQL calls. The
        // connection's error collection must be empty afterwards.
        ASSERT_EQ(db.gCnn.Errors().Count(), 0);
    }

    // Builds an engine in the order a load takes: statement and page size, Preparar, CargarCampos,
    // ArmarOrden, Contar. With the 45 demo rows and the default 20 per page, Contar leaves
    // mTotalRegistros at 45 and mUltimaPagina at 3, since 45 / 20 rounded up is 3.
    MotorGrilla cargado(const QString& sql, long filas = 20, CaraGrilla cara = {})
    {
        MotorGrilla m(db, cara);
        m.mSql = sql + QLatin1Char(' ');
        m.mPageSize = filas;
        m.Preparar();
        // Starts false, so a CargarCampos that never sets it fails the expectation instead of
        // passing by default.
        bool ok = false;
        m.CargarCampos(&ok);
        EXPECT_TRUE(ok);
        m.ArmarOrden(QString()); // the host's own order, as every load builds it
        EXPECT_TRUE(m.Contar());
        return m;
    }

    // The IDs of pages read in the given sequence, joined in page order.
    static std::vector<int> ids(MotorGrilla& m, const std::vector<int>& paginas)
    {
        // Pages are kept with their numbers and sorted afterwards, so any reading sequence gives
        // one vector in page order. Reading {3, 2, 1} stores page 3 first, yet page 1's IDs still
        // come first. The same expected vector therefore checks every walk.
        std::vector<std::pair<int, std::vector<int>>> leidas;
        for (int p : paginas) {
            const PaginaGrilla pg = m.LeerPagina(p);
            EXPECT_TRUE(pg.ok);
            // Found by title, since the ID column's position depends on the field list; the engine
            // can append it last.
            const int col = int(pg.titulos.indexOf("ID"));
            EXPECT_GE(col, 0);
            std::vector<int> v;
            for (const QStringList& f : pg.filas)
                v.push_back(f[col].toInt());
            leidas.push_back({p, v});
        }
        std::sort(leidas.begin(), leidas.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<int> r;
        for (const auto& l : leidas)
            r.insert(r.end(), l.second.begin(), l.second.end());
        return r;
    }

    // Declared before `db`, so the demo database is destroyed after the connection object that
    // uses it.
    DemoDatabase demo;
    DB_Dll db;
    TestDialogs dialogos;
};

// Stable sorting keeps equal rows in key order. Under "name up", the NULL names (7, 14, 21, 28,
// 35, 42) come first, then the N0 rows 5, 10, 15, 20, 25, 30, 40, 45; 35 is not among them,
// because its name is NULL.
std::vector<int> esperado(bool (*antes)(const FilaPrueba&, const FilaPrueba&))
{
    std::vector<FilaPrueba> f = FilasPrueba();
    std::stable_sort(f.begin(), f.end(), antes);
    std::vector<int> r;
    for (const FilaPrueba& x : f)
        r.push_back(x.id);
    return r;
}

// NULL lowest, ties by key going up.
template <typename T>
bool menor(const std::optional<T>& a, const std::optional<T>& b)
{
    // A missing value is below a present one, and two missing values are equal. So (NULL, "N0") is
    // true and (NULL, NULL) is false, which keeps NULL rows in key order under the stable sort.
    if (!a || !b)
        return !a && b;
    return *a < *b;
}

TEST_F(MotorGrillaTest, EveryPageWalkedShowsEachRowOnceInOrder)
{
    struct Caso {
        const char* nombre;
        const char* columna; // "" natural
        int sentido;
        std::vector<int> orden;
    };
    std::vector<int> natural(45);
    for (int i = 0; i < 45; ++i)
        natural[size_t(i)] = i + 1;
    const Caso casos[] = {
        {"key", "", 0, natural},
        {"name up", "Nombre", 1, esperado([](const FilaPrueba& a, const FilaPrueba& b) { return menor(a.nombre, b.nombre); })},
        {"name down", "Nombre", 2, esperado([](const FilaPrueba& a, const FilaPrueba& b) { return menor(b.nombre, a.nombre); })},
        {"date up", "Fecha", 1, esperado([](const FilaPrueba& a, const FilaPrueba& b) { return menor(a.fecha, b.fecha); })},
    };
    // Forward, backward, starting in the middle, and skipping a page. Each walk must give the same
    // order, so reading a page cannot depend on which page was read before it.
    const std::vector<std::vector<int>> recorridos = {{1, 2, 3}, {3, 2, 1}, {2, 3, 1}, {1, 3, 2}};
    for (const Caso& c : casos) {
        MotorGrilla m = cargado("SELECT * FROM PRUEBA_GRILLA");
        EXPECT_EQ(m.mTotalRegistros, 45);
        EXPECT_EQ(m.mUltimaPagina, 3);
        m.mOrdenSent = c.sentido;
        // Dates repeat every 12 keys: month 1 + i % 3, day 1 + (i * 7) % 28. Rows 1, 13, 25 and 37
        // all fall on 8 February, and "date up" must keep them in that key order.
        m.ArmarOrden(QString::fromUtf8(c.columna));
        for (const auto& r : recorridos)
            EXPECT_EQ(ids(m, r), c.orden) << c.nombre << " walk starting " << r[0];
    }
}

TEST_F(MotorGrillaTest, HostOrderWhereAndSearch)
{
    // The host WHERE with OR stays one condition beside the search.
    MotorGrilla m = cargado("SELECT * FROM PRUEBA_GRILLA WHERE ID < 5 OR ID > 40 ORDER BY Codigo DESC", 3);
    // IDs 1 to 4 and 41 to 45 make 9 rows. Codigo is the ID padded to five digits, so descending
    // Codigo is descending ID, read as three pages of three.
    EXPECT_EQ(m.mTotalRegistros, 9);
    EXPECT_EQ(ids(m, {1, 2, 3}), (std::vector<int>{45, 44, 43, 42, 41, 4, 3, 2, 1}));
    bool invalida = false;
    // The search "n1" counts N1 names, so it matches regardless of case here. Among the nine rows,
    // only 1 and 41 are named N1; row 21 would be too, but its name is NULL.
    m.AgregarFiltro(*m.CondicionBusqueda("Nombre", {}, "n1", &invalida));
    m.mTotalRegistros = 0;
    ASSERT_TRUE(m.Contar());
    EXPECT_EQ(m.mTotalRegistros, 2); // 41 and 1
    EXPECT_EQ(ids(m, {1}), (std::vector<int>{41, 1}));
    EXPECT_TRUE(m.mSqlActual.contains("n1")) << m.mSqlActual.toStdString();

    // A search that finds nothing is dropped.
    m.AgregarFiltro(*m.CondicionBusqueda("Nombre", {}, "zz", &invalida));
    m.mTotalRegistros = 0;
    ASSERT_TRUE(m.Contar());
    EXPECT_EQ(m.mTotalRegistros, 0);
    // No rows means no pages: the last page is 0, not 1.
    EXPECT_EQ(m.mUltimaPagina, 0);
    EXPECT_TRUE(m.mFiltro.isEmpty());
}

TEST_F(MotorGrillaTest, SearchTextsMatchOnlyThemselves)
{
    db.EjecutaConsultaSQL("UPDATE PRUEBA_GRILLA SET Nombre = 'a''b' WHERE ID = 1");
    // "500" is there so that a search for "50%" taken as a pattern would count two rows instead of
    // one.
    db.EjecutaConsultaSQL("UPDATE PRUEBA_GRILLA SET Nombre = '50%' WHERE ID = 2");
    db.EjecutaConsultaSQL("UPDATE PRUEBA_GRILLA SET Nombre = '500' WHERE ID = 3");
    db.EjecutaConsultaSQL("UPDATE PRUEBA_GRILLA SET Nombre = '[x' WHERE ID = 4");
    db.EjecutaConsultaSQL("UPDATE PRUEBA_GRILLA SET Nombre = '@Admin_T' WHERE ID = 5");
    struct Caso {
        const char* campo;
        const char* texto;
        long filas;
    };
    // Row 1's date is 8 February 2024, and the rows sharing that day are 1, 13, 25 and 37. So
    // `delDia` comes to 4, and `dia` is "08/02/2024".
    const FilaPrueba f1 = FilasPrueba()[0];
    const QString dia = f1.fecha->toString("dd/MM/yyyy");
    long delDia = 0;
    for (const FilaPrueba& f : FilasPrueba())
        delDia += f.fecha && f.fecha->date() == f1.fecha->date();
    // An empty column name searches the list passed to CondicionBusqueda. An empty text on Fecha
    // must give no condition at all, which is what a row count of 0 marks here.
    const Caso casos[] = {
        {"Nombre", "a'b", 1}, {"Nombre", "50%", 1}, {"Nombre", "[x", 1}, {"Nombre", "@Admin_", 1},
        {"", "a'b", 1},       {"Codigo", "00004", 1}, {"Fecha", "", 0},
    };
    for (const Caso& c : casos) {
        MotorGrilla m = cargado("SELECT * FROM PRUEBA_GRILLA");
        bool invalida = false;
        const auto cond = m.CondicionBusqueda(QString::fromUtf8(c.campo), {"Nombre", "Fecha", "Codigo", "ID"},
                                              QString::fromUtf8(c.texto), &invalida);
        if (c.filas == 0) {
            EXPECT_FALSE(cond);
            continue;
        }
        ASSERT_TRUE(cond) << c.texto;
        m.AgregarFiltro(*cond);
        m.mTotalRegistros = 0;
        ASSERT_TRUE(m.Contar());
        EXPECT_EQ(m.mTotalRegistros, c.filas) << c.campo << " " << c.texto;
    }
    MotorGrilla m = cargado("SELECT * FROM PRUEBA_GRILLA");
    bool invalida = false;
    // 31 February is not a date, so there is no condition and `invalida` is raised.
    EXPECT_FALSE(m.CondicionBusqueda("Fecha", {}, "31/02/2024", &invalida));
    EXPECT_TRUE(invalida);
    EXPECT_EQ(*m.CondicionBusqueda("", {"Fecha"}, "abc", &invalida), ""); // no column takes the text
    m.AgregarFiltro(*m.CondicionBusqueda("Fecha", {}, dia, &invalida));
    m.mTotalRegistros = 0;
    ASSERT_TRUE(m.Contar());
    EXPECT_EQ(m.mTotalRegistros, delDia);
}

// Under CaraGrilla{true, true}, dates become dd/MM/yyyy text through CONVERT 103 and an unaliased
// Importe becomes decimal(14,2). ID is appended only when the statement lacks it. Under {false,
// false}, ID is appended even when already selected. An aliased date is converted from its source
// expression and keeps the alias as its name.
TEST_F(MotorGrillaTest, FieldListsOfBothFaces)
{
    struct Caso {
        const char* nombre;
        CaraGrilla cara;
        const char* sql;
        const char* campos;
    };
    const Caso casos[] = {
        {"CvDbGrid", CaraGrilla{true, true}, "SELECT ID, Nombre, Fecha, Importe FROM PRUEBA_GRILLA",
         "[ID], [Nombre], CONVERT(NVARCHAR,[Fecha],103) AS [Fecha], CONVERT(decimal(14,2),[Importe]) AS [Importe]"},
        {"UDB", CaraGrilla{false, false}, "SELECT Nombre, Importe FROM PRUEBA_GRILLA", "[Nombre], [Importe], ID"},
        {"UDB key present", CaraGrilla{false, false}, "SELECT ID, Nombre FROM PRUEBA_GRILLA", "[ID], [Nombre], ID"},
        {"CvDbGrid alias", CaraGrilla{true, true}, "SELECT Importe as Monto, Fecha as Alta FROM PRUEBA_GRILLA",
         "[Monto], CONVERT(NVARCHAR,Fecha,103) AS [Alta], ID"},
    };
    for (const Caso& c : casos) {
        MotorGrilla m = cargado(QString::fromUtf8(c.sql), 20, c.cara);
        EXPECT_EQ(m.mCampos, QString::fromUtf8(c.campos)) << c.nombre;
        const PaginaGrilla p = m.LeerPagina(1);
        ASSERT_TRUE(p.ok) << c.nombre;
        // 45 rows exceed the 20 per page, so every case's first page is full.
        EXPECT_EQ(p.filas.size(), 20u) << c.nombre;
    }
    MotorGrilla m = cargado("SELECT Importe as Monto, Fecha as Alta FROM PRUEBA_GRILLA");
    const PaginaGrilla p = m.LeerPagina(1);
    EXPECT_EQ(p.titulos, (QStringList{"Monto", "Alta", "ID"}));
    // The default face shows the aliased date as text, in the same dd/MM/yyyy form.
    EXPECT_EQ(p.filas[0][1], FilasPrueba()[0].fecha->toString("dd/MM/yyyy"));
}

TEST_F(MotorGrillaTest, ChosenListFromSavedValue)
{
    MotorGrilla m = cargado("SELECT * FROM PRUEBA_GRILLA");
    struct Caso {
        const char* valor;
        const char* camposSel;
    };
    const Caso casos[] = {
        {"[Codigo]|CONVERT(NVARCHAR|[Fecha]|103)AS[Fecha]|ID",
         "[Codigo], CONVERT(NVARCHAR,[Fecha],103) AS [Fecha], ID"},
        {"[Nombre]|ID);DROP TABLE PRUEBA_GRILLA--", "[Nombre], ID"},
        {"[NoExiste]|ID", ""},
    };
    for (const Caso& c : casos) {
        // The saved value separates items with '|', turned back into commas here. CargarCampos
        // keeps only items that match the statement. Text trailing a name ("ID);DROP...") leaves
        // "[Nombre], ID", and an unknown column empties the whole list.
        m.mCamposSel = QString::fromUtf8(c.valor).replace('|', ',');
        m.CargarCampos();
        EXPECT_EQ(m.mCamposSel, QString::fromUtf8(c.camposSel)) << c.valor;
        // Encoding the kept list and reading its names back gives an empty result exactly when the
        // list itself is empty.
        EXPECT_EQ(MotorGrilla::NombresDeLista(MotorGrilla::CodificarLista(m.mCamposSel)).isEmpty(), m.mCamposSel.isEmpty());
    }
    m.mCamposSel = "[Codigo], ID";
    m.CargarCampos();
    m.mTotalRegistros = 0;
    ASSERT_TRUE(m.Contar());
    // Once a chosen list is set, it decides the page's columns and titles.
    EXPECT_EQ(m.LeerPagina(1).titulos, (QStringList{"Codigo", "ID"}));
}

// The key "NoExiste" names no column, so the page statement is refused with a box. LeerPagina
// still returns ok and `completa`, holding all 30 rows the host WHERE keeps.
TEST_F(MotorGrillaTest, APageRefusedForAColumnNameShowsTheWholeStatement)
{
    MotorGrilla m(db, CaraGrilla{});
    m.mSql = "SELECT * FROM PRUEBA_GRILLA WHERE ID <= 30 ";
    m.mPrimaryKey = "NoExiste";
    m.Preparar();
    m.CargarCampos();
    ASSERT_TRUE(m.Contar());
    dialogos.expectMessage(3); // the connection object's box for the page statement
    const PaginaGrilla p = m.LeerPagina(1);
    EXPECT_TRUE(p.ok);
    EXPECT_TRUE(p.completa);
    EXPECT_EQ(p.filas.size(), 30u);
}

TEST_F(MotorGrillaTest, DataSheetTableFromTheCommandLine)
{
    db.EjecutaConsultaSQL("CREATE TABLE PRUEBA_DOBLE (A INT, B INT, C VARCHAR(5), PRIMARY KEY (A, B))");
    db.EjecutaConsultaSQL("CREATE TABLE PRUEBA_CLAVE (Codigo VARCHAR(5) PRIMARY KEY, C VARCHAR(5))");
    struct Caso {
        const char* parametro;
        const char* tabla;
        const char* clave;
    };
    // An empty parameter falls back to V_MV_TROPA_CUARTEODESP. Names are trimmed and matched
    // regardless of case. A single-column primary key gives its own name, a two-column one gives
    // ID, and a parameter carrying a second statement chooses no table.
    const Caso casos[] = {
        {"", "V_MV_TROPA_CUARTEODESP", "ID"},
        {" prueba_grilla ", "PRUEBA_GRILLA", "ID"},
        {"PRUEBA_CLAVE", "PRUEBA_CLAVE", "Codigo"},
        {"PRUEBA_DOBLE", "PRUEBA_DOBLE", "ID"},
        {"PRUEBA_GRILLA; DROP TABLE PRUEBA_GRILLA", "", ""},
    };
    for (const Caso& c : casos) {
        const TablaPlanilla t = ElegirTablaPlanilla(db, QString::fromUtf8(c.parametro));
        EXPECT_EQ(t.tabla, QString::fromUtf8(c.tabla)) << c.parametro;
        if (!t.tabla.isEmpty()) {
            EXPECT_EQ(t.clave, QString::fromUtf8(c.clave)) << c.parametro;
        }
    }
}

TEST_F(MotorGrillaTest, JoinsAndGroupingsRunWholeAndAreCutHere)
{
    // Six groups at 2 per page make 3 pages. NULL sorts before N0 here, so page 3 holds N3 and N4.
    MotorGrilla m = cargado("SELECT Nombre, COUNT(*) AS Cuantos FROM PRUEBA_GRILLA GROUP BY Nombre ORDER BY Nombre", 2);
    EXPECT_EQ(m.mTotalRegistros, 6); // five names and NULL
    EXPECT_EQ(m.mUltimaPagina, 3);
    const PaginaGrilla p = m.LeerPagina(3);
    ASSERT_TRUE(p.ok);
    ASSERT_EQ(p.filas.size(), 2u);
    EXPECT_EQ(p.filas[1][0], "N4");
}

} // namespace
