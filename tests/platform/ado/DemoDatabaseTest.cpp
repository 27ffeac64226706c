// The demo database made by make-demo-db, and statements the station sends, as
// written, running on it.
#include "BloqueoAjeno.h"
#include "DemoDatabase.h"
#include <gtest/gtest.h>

namespace {

using namespace ado;

// Fixture: each test gets its own DemoDatabase and a Connection opened on it in SetUp. A fatal
// failure in SetUp skips the test body, so no test runs on an invalid demo.
class DemoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(demo.isValid());
        cn = demo.open();
    }

    // Opens the statement static and read-only and returns the recordset's row count. The query
    // table below compares this count with the station's expectation.
    long rows(const QString& sql)
    {
        Recordset rs;
        rs.Open(sql, cn, adOpenStatic, adLockReadOnly);
        return rs.RecordCount();
    }

    DemoDatabase demo;
    Connection cn;
};

// The demo file is made in the write-ahead journal (its header says so), so no
// station switches it as it opens: stations starting on a fresh demo file at the
// same moment, one of them already writing, open at once, none waiting for the
// writer, and read what it holds. Both routes.
TEST(DemoFile, StationsOpenAFreshDemoFileWhileAnotherWritesWithoutWaiting)
{
    DemoDatabase demo;
    ASSERT_TRUE(demo.isValid());
    QFile made(DemoDatabase::templateFile());
    ASSERT_TRUE(made.open(QIODevice::ReadOnly));
    // The first 20 bytes of the template file are read so that bytes 18 and 19, the journal
    // markers named in the messages below, can be checked.
    const QByteArray header = made.read(20);
    ASSERT_EQ(header.size(), 20);
    EXPECT_EQ(int(header[18]), 2) << "written in the write-ahead journal";
    EXPECT_EQ(int(header[19]), 2) << "read in the write-ahead journal";
    // Held across the whole loop, so both station opens happen while the file is taken; EnEspera
    // is checked afterwards and must be false.
    BloqueoAjeno escribe(demo.file(), BloqueoAjeno::Hasta::Soltar);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        Connection station;
        // With a one-second connection timeout, an open that waits on the writer ends quickly
        // instead of stalling the test.
        station.setConnectionTimeout(1);
        station.Open(demo.connectionString());
        // A count above zero shows that each station read the demo data, not just opened the file.
        EXPECT_GT(station.Execute(QStringLiteral("SELECT COUNT(*) FROM ta_usuarios")).Fields(0).Value().toLong(), 0);
    }
    EXPECT_FALSE(escribe.EnEspera()) << "a station waited for the writer as it opened";
}

TEST_F(DemoTest, StationQueriesRunAsWritten)
{
    struct Query {
        const char* sql;
        long rows;
    };
    // Each entry pairs SQL written as the station sends it, including with(nolock), TOP and
    // bracketed names, with an expected row count. A count of -2 means only a nonempty result is
    // required.
    const Query queries[] = {
        {"select max(idpreparacion) as idpreparacion from V_MV_TROPA_CUARTEO_CAB where [FECHA_FINALIZACION] IS NULL ", 1},
        {"SELECT * FROM V_MV_TROPA_STOCK  with(nolock)  WHERE LTRIM(RTRIM(nroRemito)) ='2'", 3},
        {"SELECT * FROM V_MV_TROPA_STOCK WHERE NROREMITO  = '2'", 3},
        {"select * from MV_TransmisionesCodigos where zona = 'C' and procesado = 0", 2},
        {"SELECT TOP 1  * FROM ta_usuarios with(nolock)  WHERE LTRIM(RTRIM(nombre)) ='ADMIN'", 1},
        {"SELECT TOP 1000 DESCRIPCION,IDARTICULO FROM VT_MA_ARTICULOS  with(nolock)  WHERE SUSPENDIDO = 0 ORDER BY DESCRIPCION", -2},
        {"SELECT CATEGORIA, SECUENCIA,LADO, KG,FECHA, IDTROPA, IDPLANILLA, ID FROM V_MV_TROPA_STOCK WHERE "
         "(NROREMITO = '' OR NROREMITO IS NULL ) and  kg > 1 AND IDTROPA = 1002 ORDER BY FECHA DESC", -2},
    };
    for (const Query& q : queries) {
        const long n = rows(QString::fromUtf8(q.sql));
        // For example, the TOP 1000 article list expects -2, so it passes with any count from 1
        // up.
        if (q.rows == -2)
            EXPECT_GT(n, 0) << q.sql;
        else
            EXPECT_EQ(n, q.rows) << q.sql;
    }
    // The alias MAYOR is read back as "mayor", so field names are matched without regard to case.
    EXPECT_EQ(cn.Execute(QStringLiteral("SELECT MAX(idpreparacion) AS MAYOR FROM v_mv_tropa_cuarteo_cab")).Fields("mayor").Value().toLong(), 2);
    EXPECT_EQ(cn.Execute(QStringLiteral("select  getDate() as fecha")).Fields("fecha").Type(), adDBTimeStamp);
    // The third restriction item is the table name; ss_ma_cuentas must be listed with TABLE_TYPE
    // VIEW.
    EXPECT_EQ(cn.OpenSchema(adSchemaTables, {Variant(), Variant(), "ss_ma_cuentas"}).Fields("TABLE_TYPE").Value().toString(), "VIEW");
}

TEST_F(DemoTest, RecordingAPieceAsTheStationDoes)
{
    // The new piece takes one more than the current maximum sequence for preparation 2; for
    // example, a maximum of 7 gives 8.
    const qint64 next = cn.Execute(QStringLiteral("Select max(secuencia) as secuencia from V_MV_TROPA_CUARTEODESP where IDPREPARACION = 2 "))
                            .Fields("secuencia").Value().toLong() + 1;
    cn.Execute(QStringLiteral("BEGIN TRANSACTION"));
    cn.Execute(QStringLiteral("EXEC sp_set_session_context 'usuario_logueado', 'operador'"));
    // The article id is padded on the left with spaces to 25 characters, as the station sends it.
    // The dates are written day first, so '05/03/2026' must read back as 5 March 2026.
    cn.Execute(QStringLiteral(" INSERT INTO V_MV_TROPA_CUARTEODESP (IDPLANILLA,IDTROPA,ORDEN,KG,idArticulo,SECUENCIA, "
                              "FechaElaboracion, FechaAlta, ClaveRomaneo, idpreparacion)  VALUES (502,1002,0,12.5,'%1',%2,"
                              "'05/03/2026','05/03/2026 10:15:00','D203','2')")
                   .arg(QStringLiteral("20101").rightJustified(25, u' ')).arg(next));
    // Read before COMMIT, this gives the id the inserted row received. Every later statement finds
    // the piece by this id.
    const qint64 id = cn.Execute(QStringLiteral("SELECT SCOPE_IDENTITY()")).Fields(0).Value().toLong();
    cn.Execute(QStringLiteral("COMMIT TRANSACTION"));

    Recordset piece = cn.Execute(QStringLiteral("SELECT * FROM V_MV_TROPA_CUARTEODESP WHERE id  = %1").arg(id));
    ASSERT_FALSE(piece.EOF_());
    EXPECT_EQ(piece.Fields("KG").Value().toDouble(), 12.5);
    EXPECT_EQ(piece.Fields("IDPREPARACION").Value().toLong(), 2);
    EXPECT_EQ(piece.Fields("FechaElaboracion").Value().toDateTime(), QDateTime(QDate(2026, 3, 5), QTime(0, 0)));
    EXPECT_EQ(piece.Fields("idArticulo").Value().toString().trimmed(), "20101");
    EXPECT_EQ(piece.Fields("idArticulo").DefinedSize(), 25);

    long affected = 0;
    // The affected count must be exactly 1, showing that the update through the view changed only
    // the new piece.
    cn.Execute(QStringLiteral(" update V_MV_TROPA_CUARTEODESP set kg = 13.25 where id = %1").arg(id), &affected);
    EXPECT_EQ(affected, 1);
    // The entry day of tropa 1002 is fetched as text (style 23) and fed back into a CAST
    // comparison, so at least that tropa must match.
    const QString day = cn.Execute(QStringLiteral("SELECT CONVERT(varchar(10), fechahoraalta, 23) FROM V_MV_TROPA WHERE IDTROPA = 1002"))
                            .Fields(0).Value().toString();
    cn.Execute(QStringLiteral("UPDATE V_MV_TROPA SET FECHAHORAFINMENUDENCIA='05/03/2026 10:20:00' WHERE CAST(fechahoraalta AS date) = '%1'").arg(day),
               &affected);
    EXPECT_GE(affected, 1);
    // The leading CR LF and the DELETE without FROM are kept exactly as the station sends them.
    cn.Execute(QStringLiteral("\r\n delete   V_MV_TROPA_CUARTEODESP    where id = %1").arg(id), &affected);
    EXPECT_EQ(affected, 1);
    // Closing preparation 2 leaves no open preparation, so the query that first returned one row
    // now gives a null maximum.
    cn.Execute(QStringLiteral("UPDATE V_MV_TROPA_CUARTEO_CAB SET FECHA_FINALIZACION = '05/03/2026 18:00:00' where idpreparacion = 2"));
    EXPECT_TRUE(cn.Execute(QStringLiteral("select max(idpreparacion) as idpreparacion from V_MV_TROPA_CUARTEO_CAB where [FECHA_FINALIZACION] IS NULL "))
                    .Fields(0).Value().isNull());
}

TEST_F(DemoTest, AuditAndErrorRowsAsTheSharedRoutinesWriteThem)
{
    // The audit row goes in through the view with blank and padded strings exactly as the shared
    // routine writes them.
    cn.Execute(QStringLiteral(" INSERT INTO V_MV_CPTEACCIONES (TC,IdComprobante,IdComplemento,Tipo_accion,FECHAHORA,Usuario,PC,"
                              "SYSTEMUSER,Proceso,ProcesoLote,Cuenta) VALUES ('    ','','0','A','05/03/2026 10:00:00','operador',"
                              "'PC1','Intento de inicio de sesion fallido','EntradaCuarteo ','','')"));
    Recordset err;
    // Opened dynamic with optimistic locking so the row can be written through AddNew and Update;
    // top 1 only limits what is read.
    err.Open(QStringLiteral("select  top 1 * from AUX_ERR  with(nolock) "), cn, adOpenDynamic, adLockOptimistic);
    err.AddNew();
    err.Fields("Proceso").setValue("EntradaCuarteo");
    err.Fields("fecha").setValue("05/03/26 10:00"); // a text column keeps the text as written
    err.Fields("Error").setValue(2627);
    err.Fields("Sql").setValue("INSERT ...");
    err.Update();
    err.Close();
    // The new row is found by its Error value, and its fecha must come back exactly as written.
    EXPECT_EQ(cn.Execute(QStringLiteral("SELECT fecha FROM AUX_ERR WHERE Error = 2627")).Fields(0).Value().toString(), "05/03/26 10:00");
}

} // namespace
