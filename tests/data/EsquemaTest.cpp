// Tables and columns of the database, closing recordsets, and which statements
// the restricted-view rewriting reaches.
#include "ConexionDemo.h"
#include "TestDialogs.h"
#include <gtest/gtest.h>

namespace {

TEST(Esquema, TablesViewsAndColumns)
{
    // demo and dlg are held for the whole test body; gDB() gives the connection object every check
    // below uses.
    ConexionDemo demo;
    TestDialogs dlg;
    DB_Dll& db = gDB();
    // Table and field names are matched after trimming and regardless of case: " ta_usuarios "
    // finds TA_USUARIOS, and " administrador" is found despite its leading space.
    EXPECT_TRUE(db.ExisteTablaDB(QStringLiteral(" ta_usuarios ")));
    EXPECT_TRUE(db.ExisteTablaDB(QStringLiteral("VT_CLIENTES"))) << "views count";
    EXPECT_FALSE(db.ExisteTablaDB(QStringLiteral("NO_EXISTE")));
    EXPECT_TRUE(db.ExisteCampoDB(QStringLiteral("TA_USUARIOS"), QStringLiteral(" administrador")));
    EXPECT_FALSE(db.ExisteCampoDB(QStringLiteral("TA_USUARIOS"), QStringLiteral("NoHay")));

    // After VerCampoDB the column exists and the single row reads back x, so the default literal
    // passed last is applied to rows already in the view.
    EXPECT_TRUE(db.VerCampoDB(QStringLiteral("V_TA_Cajas"), QStringLiteral("Nota"), true, QStringLiteral("VARCHAR(20)"), true,
                              Variant(QStringLiteral("'x'"))));
    EXPECT_TRUE(db.ExisteCampoDB(QStringLiteral("V_TA_Cajas"), QStringLiteral("Nota")));
    EXPECT_EQ(demo.Columna(QStringLiteral("SELECT Nota FROM V_TA_Cajas")), QStringList{QStringLiteral("x")});
    EXPECT_TRUE(db.VerCampoDB(QStringLiteral("NO_EXISTE"), QStringLiteral("Nota"), true, QStringLiteral("INT")))
        << "a missing table is not an error";

    // Under an Oracle provider, ExisteCampoDB answers true without consulting the schema. The
    // saved provider is restored afterwards so later checks use the demo provider again.
    const QString antes = db.gProveedor;
    db.gProveedor = QStringLiteral("OraOLEDB.Oracle.1");
    EXPECT_TRUE(db.ExisteCampoDB(QStringLiteral("TA_USUARIOS"), QStringLiteral("NoHay"))) << "Oracle is not asked";
    db.gProveedor = antes;
}

// A new row gets a value but is never saved. Closing must discard it without raising, a second
// close must be harmless, and the final query confirms the row never reached the table.
TEST(Esquema, ClosingARecordsetWithAPendingEditIsQuiet)
{
    ConexionDemo demo;
    TestDialogs dlg;
    ado::Recordset rs;
    gDB().AbrirRecordset(QStringLiteral("SELECT * FROM V_TA_Cajas"), rs, nullptr, 2, 3);
    rs.AddNew();
    rs.Fields("IdCajas").setValue(Variant(QStringLiteral("  66")));
    gDB().CierraRecordset(rs);
    EXPECT_EQ(rs.State(), 0);
    gDB().CierraRecordset(rs);
    EXPECT_TRUE(demo.Columna(QStringLiteral("SELECT IdCajas FROM V_TA_Cajas WHERE IdCajas = '  66'")).isEmpty());
}

TEST(Esquema, OnlyStatementsThatDropAndCreateReachTheRestrictedViews)
{
    // Logs in as operador, who must not be an administrator. The ASSERT stops the test otherwise,
    // because every row expects the non-administrator rewriting.
    ConexionDemo demo(QStringLiteral("operador"));
    ASSERT_FALSE(gDB().gEsAdmin);
    struct Caso {
        const char* entrada;
        const char* enviada;
    };
    const Caso casos[] = {
        {"UPDATE MA_CUENTAS SET Descripcion = Descripcion WHERE 1=0", "UPDATE MA_CUENTAS SET Descripcion = Descripcion WHERE 1=0"},
        {"DROP VIEW V_PRUEBA\r\nCREATE VIEW V_PRUEBA AS SELECT * FROM MA_CUENTAS",
         "DROP VIEW V_PRUEBA\r\nCREATE VIEW V_PRUEBA AS SELECT * FROM SS_MA_CUENTAS"},
        {"DROP VIEW V_PRUEBA\r\nCREATE VIEW V_PRUEBA AS SELECT * FROM @Admin_MA_CUENTAS",
         "DROP VIEW V_PRUEBA\r\nCREATE VIEW V_PRUEBA AS SELECT * FROM MA_CUENTAS"},
        {"DROP TABLE X\r\nCREATE TABLE X (A INT)\r\nDELETE FROM MA_CUENTAS WHERE 1=0",
         "DROP TABLE X\r\nCREATE TABLE X (A INT)\r\nDELETE FROM MA_CUENTAS WHERE 1=0"},
    };
    // EjecutaConsultaSQL takes the statement by reference and leaves in it the text actually sent.
    // Plain UPDATE and DELETE keep MA_CUENTAS. A DROP VIEW followed by CREATE VIEW is redirected,
    // and a marker in it lifts the redirection. The DROP TABLE/CREATE TABLE script keeps the real
    // name in its DELETE.
    for (const Caso& c : casos) {
        QString sentencia = QString::fromUtf8(c.entrada);
        gDB().EjecutaConsultaSQL(sentencia);
        EXPECT_EQ(sentencia, QString::fromUtf8(c.enviada));
    }
    ado::Recordset rs;
    QString consulta = QStringLiteral("SELECT Codigo FROM MA_CUENTAS WHERE Codigo = '510101001001'");
    // AbrirRecordset also rewrites its query argument in place. For this user the SELECT reads
    // SS_MA_CUENTAS, where the confidential account row is absent.
    gDB().AbrirRecordset(consulta, rs);
    EXPECT_EQ(consulta, QStringLiteral("SELECT Codigo FROM SS_MA_CUENTAS WHERE Codigo = '510101001001'"));
    EXPECT_TRUE(rs.EOF_()) << "the confidential account is hidden from this user";
}

} // namespace
