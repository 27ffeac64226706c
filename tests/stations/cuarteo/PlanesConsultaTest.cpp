// The statements of a confirmation, a run reload, a piece key and a label, as the
// station sends them, on a plant-sized article table: each finds its rows through
// an index, never by reading a large table whole. The station never gathers the
// engine's statistics (the connection refuses ANALYZE), so its file has none and
// the plans are judged without them first; then with the statistics a tool could
// leave in the file (gathered here straight through SQLite), which must not turn a
// plan into a read of the whole table either.
#include "DemoDatabase.h"
#include "platform/ado/sqlite/Functions.h"
#include "platform/ado/sqlite/TextFold.h"
#include "platform/ado/sqlite/Translator.h"
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

class Planes : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        base = new DemoDatabase();
        ado::Connection cn = base->open();
        // 50,000 articles, their codes right-aligned in 25 as the plant stores them.
        cn.Execute(QStringLiteral("CREATE TABLE DIGITOS (i INT)"));
        cn.Execute(QStringLiteral("INSERT INTO DIGITOS (i) VALUES (0),(1),(2),(3),(4),(5),(6),(7),(8),(9)"));
        cn.Execute(QStringLiteral(
            "INSERT INTO V_MA_ARTICULOS (IDARTICULO, Descripcion, IDTIPO, IDRUBRO, IdUnidad, UsaSerie, UsaLote, Exento, "
            "Suspendido) SELECT TOP 50000 REPLICATE(' ', 19) + CAST(200000 + a.i * 10000 + b.i * 1000 + c.i * 100 + d.i * 10 "
            "+ e.i AS VARCHAR(6)), 'ARTICULO', '  99', '   Z', 'KG', 0, 0, 0, 0 FROM DIGITOS a, DIGITOS b, DIGITOS c, "
            "DIGITOS d, DIGITOS e"));
    }
    static void TearDownTestSuite()
    {
        delete base;
        base = nullptr;
    }

    // The fixture's file opened straight through SQLite, with the station's
    // collation and functions (its indexes use them).
    static sqlite3* abrir(int modo, ado::sqlite::SessionState& sesion)
    {
        sqlite3* archivo = nullptr;
        EXPECT_EQ(sqlite3_open_v2(QFile::encodeName(base->file()).constData(), &archivo, modo, nullptr), SQLITE_OK);
        ado::sqlite::registerCollation(archivo);
        ado::sqlite::registerFunctions(archivo, &sesion);
        return archivo;
    }

    // The plan's steps, one text per step, of the statement as the engine runs it:
    // translated as the connection translates it (its literals bound as parameters
    // in the text collation).
    static QStringList plan(const QString& sql)
    {
        const ado::sqlite::CompiledBatch lote = ado::sqlite::translateBatch(ado::sqlite::tokenize(sql));
        EXPECT_EQ(lote.steps.size(), 1u);
        ado::sqlite::SessionState sesion;
        sqlite3* archivo = abrir(SQLITE_OPEN_READONLY, sesion);
        QStringList pasos;
        sqlite3_stmt* st = nullptr;
        const QByteArray texto = (QStringLiteral("EXPLAIN QUERY PLAN ") + lote.steps.front().sql).toUtf8();
        EXPECT_EQ(sqlite3_prepare_v2(archivo, texto.constData(), -1, &st, nullptr), SQLITE_OK) << sqlite3_errmsg(archivo);
        while (st && sqlite3_step(st) == SQLITE_ROW)
            pasos << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 3)));
        sqlite3_finalize(st);
        sqlite3_close(archivo);
        return pasos;
    }

    static inline DemoDatabase* base = nullptr;
};

TEST_F(Planes, CadaSentenciaDeLaEstacionUsaUnIndice)
{
    const char* sentencias[] = {
        // the product of a confirmation, and its description
        "SELECT * FROM V_MA_ARTICULOS WHERE LTRIM(RTRIM(idarticulo)) ='10110'",
        "SELECT TOP 1 getDate() AS fecha, Descripcion FROM V_MA_ARTICULOS with(nolock) WHERE LTRIM(RTRIM(idarticulo)) ='10110'",
        "SELECT DESCRIPCION FROM V_MA_ARTICULOS WHERE LTRIM(RTRIM(IDARTICULO)) ='10110'",
        // the sequence and the new row
        "Select max(secuencia) as secuencia from V_MV_TROPA_CUARTEODESP where IDPREPARACION = 2 ",
        "SELECT * FROM V_MV_TROPA_CUARTEODESP WHERE id  = 9",
        // the run's header, its pieces and its output rows
        "SELECT * FROM V_MV_TROPA_CUARTEO_CAB WHERE IDPREPARACION=2",
        "SELECT * FROM V_MV_TROPA_STOCK WHERE NROREMITO  = '2'",
        "SELECT * FROM V_MV_TROPA_CUARTEODESP WHERE IDPREPARACION = 2 ORDER BY SECUENCIA",
        // a piece key
        "select * from v_mv_tropa_romaneo where id = 203",
        "select * from v_mv_tropa_romaneo where idtropa = 1002 and idplanilla = 502 and secuencia = 3 ",
        "SELECT * FROM V_MV_TROPA_STOCK WHERE IDTROPA = 1002 AND IDPLANILLA = 502 AND CATEGORIA = 'VA' AND LADO = 'D'  "
        "AND SECUENCIA = 3",
        // the label of a piece
        "SELECT d.ID, LTRIM(RTRIM(d.IDARTICULO)) AS Articulo, a.Descripcion, d.KG FROM V_MV_TROPA_CUARTEODESP d "
        "LEFT JOIN V_MA_ARTICULOS a ON LTRIM(RTRIM(a.IDARTICULO)) = LTRIM(RTRIM(d.IDARTICULO)) WHERE d.ID = 9",
    };
    // A SCAN of one of these tables reads it whole; an index or the row identity does not.
    static const QRegularExpression lectura(
        QStringLiteral(R"(^SCAN (V_MA_ARTICULOS|V_MV_TROPA_CUARTEODESP|V_MV_TROPA_STOCK|v_mv_tropa_romaneo|a|d)\b(?! USING))"),
        QRegularExpression::CaseInsensitiveOption);
    for (const bool conEstadisticas : {false, true}) {
        SCOPED_TRACE(conEstadisticas ? "with the engine's statistics" : "without statistics, as the station's file is");
        if (conEstadisticas) {
            ado::sqlite::SessionState sesion;
            sqlite3* archivo = abrir(SQLITE_OPEN_READWRITE, sesion);
            const int rc = sqlite3_exec(archivo, "ANALYZE", nullptr, nullptr, nullptr);
            const std::string error = sqlite3_errmsg(archivo);
            sqlite3_close(archivo);
            ASSERT_EQ(rc, SQLITE_OK) << error;
        }
        for (const char* sql : sentencias) {
            SCOPED_TRACE(sql);
            const QStringList pasos = plan(QString::fromLatin1(sql));
            ASSERT_FALSE(pasos.isEmpty());
            for (const QString& paso : pasos)
                EXPECT_FALSE(lectura.match(paso).hasMatch()) << paso.toStdString();
        }
    }
}

} // namespace
