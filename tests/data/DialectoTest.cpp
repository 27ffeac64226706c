// Rewriting of statements: restricted views, the Oracle dialect and the splitting
// of scripts for Oracle.
#include "data/DB_Dll.h"
#include "data/DialectoOracle.h"
#include "data/GlobalesSesion.h"
#include "platform/runtime/Regional.h"
#include <gtest/gtest.h>

namespace {

// One row of the synonym table: the administrator flag and the confidentiality switch the rewrite
// reads, the statement passed in, and the exact text expected back.
struct CasoSinonimo {
    bool admin;
    bool confidencialidad;
    const char* entrada;
    const char* esperado;
};

TEST(SS_TSinonimos, RedirectsConfidentialTablesForUsersWhoAreNotAdministrators)
{
    // The expected texts show that the rewrite keeps the caller's case and spacing everywhere
    // except in redirected names. Those come out upper case with the SS_ prefix, as the lower case
    // ma_cuentas and v_ta_Cajas rows show. AC_CUENTASDIARIO_CCOSTO maps to a view whose name
    // differs by more than the prefix, so it needs its own mapping.
    const CasoSinonimo casos[] = {
        // Administrators lose the markers and nothing else.
        {true, false, "SELECT * FROM @Admin_MA_CUENTAS WHERE Codigo = '1'", "SELECT * FROM MA_CUENTAS WHERE Codigo = '1'"},
        {true, true, "SELECT * FROM MA_CUENTAS c, V_TA_CAJAS x", "SELECT * FROM MA_CUENTAS c, V_TA_CAJAS x"},
        // A whole name anywhere outside literals goes to its view.
        {false, false, "SELECT * FROM MA_CUENTAS WHERE Codigo = '1'", "SELECT * FROM SS_MA_CUENTAS WHERE Codigo = '1'"},
        {false, false, "SELECT * FROM MA_CUENTAS", "SELECT * FROM SS_MA_CUENTAS"},
        {false, false, "select * from ma_cuentas where x=1", "select * from SS_MA_CUENTAS where x=1"},
        {false, false, "SELECT * FROM (SELECT * FROM V_TA_CAJAS) c", "SELECT * FROM (SELECT * FROM SS_V_TA_CAJAS) c"},
        {false, false, "SELECT * FROM V_TA_FAMILIAS\r\nWHERE 1=1", "SELECT * FROM SS_V_TA_FAMILIAS\r\nWHERE 1=1"},
        {false, false, "SELECT MA_CUENTAS.Codigo FROM MA_CUENTAS", "SELECT SS_MA_CUENTAS.Codigo FROM SS_MA_CUENTAS"},
        {false, false, "{MA_CUENTAS.Codigo} = '1'", "{SS_MA_CUENTAS.Codigo} = '1'"},
        {false, false, "SELECT * FROM V_TA_DEPOSITO d", "SELECT * FROM SS_V_TA_DEPOSITO d"},
        {false, false, "SELECT * FROM AC_CUENTASDIARIO d", "SELECT * FROM SS_AC_CUENTASDIARIO d"},
        {false, false, "SELECT * FROM AC_CUENTASDIARIO_CCOSTO d", "SELECT * FROM SS_AC_CUENTAS_DIARIO_CCOSTO d"},
        // Longer names, names already redirected and literals are left alone.
        {false, false, "SELECT * FROM MA_CUENTAS_2 x", "SELECT * FROM MA_CUENTAS_2 x"},
        {false, false, "SELECT * FROM SS_MA_CUENTAS x", "SELECT * FROM SS_MA_CUENTAS x"},
        {false, false, "SELECT 'MA_CUENTAS ' AS t FROM X", "SELECT 'MA_CUENTAS ' AS t FROM X"},
        // Journal rows: with confidentiality off nothing at all is redirected.
        {false, false, "SELECT * FROM MV_ASIENTOS a, MA_CUENTAS c", "SELECT * FROM MV_ASIENTOS a, MA_CUENTAS c"},
        {false, true, "SELECT * FROM MV_ASIENTOS a, MA_CUENTAS c", "SELECT * FROM SS_MV_ASIENTOS a, SS_MA_CUENTAS c"},
        // A marker anywhere lets the whole statement read the accounts table itself.
        {false, false, "SELECT * FROM MA_CUENTAS m, @Admin_V_TA_CAJAS c", "SELECT * FROM MA_CUENTAS m, V_TA_CAJAS c"},
        {false, false, "SELECT * FROM @admin_MA_CUENTAS m, V_TA_CAJAS c", "SELECT * FROM MA_CUENTAS m, SS_V_TA_CAJAS c"},
        // The marker belongs to names: inside a literal it is a value, kept as typed,
        // and lifts nothing.
        {true, false, "UPDATE T SET Obs = 'x@Admin_y' WHERE Id IN (SELECT Id FROM @Admin_T)",
         "UPDATE T SET Obs = 'x@Admin_y' WHERE Id IN (SELECT Id FROM T)"},
        {false, false, "SELECT * FROM MA_CUENTAS WHERE Nombre = '@Admin_MA_CUENTAS'",
         "SELECT * FROM SS_MA_CUENTAS WHERE Nombre = '@Admin_MA_CUENTAS'"},
        {false, false, "SELECT * FROM @Admin_V_TA_CAJAS c WHERE c.Obs = 'it''s SS_MA_CUENTAS @admin_'",
         "SELECT * FROM V_TA_CAJAS c WHERE c.Obs = 'it''s SS_MA_CUENTAS @admin_'"},
        // Statements naming no restricted object: only a marker outside literals goes.
        {false, true, "SELECT * FROM V_MV_TROPA_CUARTEODESP WHERE Obs = 'x@Admin_'",
         "SELECT * FROM V_MV_TROPA_CUARTEODESP WHERE Obs = 'x@Admin_'"},
        {false, false, "SELECT * FROM @Admin_V_MA_ARTICULOS", "SELECT * FROM V_MA_ARTICULOS"},
        {false, false, "SELECT * FROM v_ta_Cajas WHERE Nombre = 'José'", "SELECT * FROM SS_V_TA_CAJAS WHERE Nombre = 'José'"},
    };
    // One connection object serves every row, so each row must set both switches before calling;
    // otherwise it would inherit whatever the previous row left.
    DB_Dll db;
    for (const CasoSinonimo& c : casos) {
        // The rows have no names of their own, so the input statement is attached to any failure
        // to tell the rows apart.
        SCOPED_TRACE(c.entrada);
        // gEsAdmin is a member of the connection object while gConfidencialidad is a global, which
        // is why only the global needs resetting after the loop.
        db.gEsAdmin = c.admin;
        gConfidencialidad = c.confidencialidad;
        EXPECT_EQ(db.SS_TSinonimos(QString::fromUtf8(c.entrada)), QString::fromUtf8(c.esperado));
    }
    // Turns confidentiality off again so later tests in the same process do not see it on.
    // EXPECT_EQ never returns early, so this line runs even when a row fails.
    gConfidencialidad = false;
}

TEST(ORACLE_Dicc, TranslatesTheConstructsTheProgramWrites)
{
    // Sets the Spanish regional settings before any row is translated, so the date row does not
    // depend on what an earlier test left set.
    Regional::set(Regional::spanish());
    struct Caso {
        const char* entrada;
        const char* esperado;
    };
    // Outputs are compared as exact strings, so the doubled and trailing spaces left where TOP is
    // removed and ROWNUM added are part of what is expected. TOP 10 before ORDER BY becomes WHERE
    // ROWNUM <= 10 placed ahead of the ORDER BY. TOP 1 with an existing WHERE becomes AND ROWNUM
    // <= 1 after it. CHARINDEX swaps its first two arguments into InStr and keeps an optional
    // start third. A comparison with '' turns into IS NULL.
    const Caso casos[] = {
        {"SELECT top 10 * FROM T ORDER BY X", "SELECT  * FROM T    WHERE ROWNUM <= 10  ORDER BY X"},
        {"SELECT top 1 * FROM T WHERE A = 1", "SELECT  * FROM T WHERE A = 1  AND ROWNUM <= 1  "},
        {"SELECT LEN (NOMBRE) FROM T", "SELECT LENGTH(NOMBRE) FROM T"},
        {"len", "LENGTH"},
        {"NOMBRE", "NOMBRE"},
        {"SELECT [Mi Campo] FROM T", "SELECT \"Mi Campo\" FROM T"},
        {"SELECT * FROM T WHERE F = '05/03/2026'", "SELECT * FROM T WHERE F = TO_DATE('05/03/2026','DD/MM/YYYY')"},
        {"SELECT * FROM T WHERE F = TO_DATE('05/03/2026','DD/MM/YYYY')",
         "SELECT * FROM T WHERE F = TO_DATE('05/03/2026','DD/MM/YYYY')"},
        {"SELECT * FROM T WHERE N = 'abc'", "SELECT * FROM T WHERE N = 'abc'"},
        {"SELECT CHARINDEX('b', NOMBRE) FROM T", "SELECT InStr(NOMBRE, 'b') FROM T"},
        {"SELECT CHARINDEX(',', SUBSTRING(A, 2, 5), 3) FROM T", "SELECT InStr(SUBSTR(A, 2, 5), ',', 3) FROM T"},
        {"SELECT CONVERT(NVARCHAR, FECHA, 103) FROM T", "SELECT TO_CHAR( FECHA, 'DD/MM/YYYY') FROM T"},
        {"SELECT CONVERT(INT, CODIGO) FROM T", "SELECT TO_NUMBER( CODIGO) FROM T"},
        {"SELECT * FROM T WHERE A = '' AND B=''", "SELECT * FROM T WHERE A  IS NULL  AND B IS NULL "},
        {"SELECT ISNULL(A, 0) FROM T", "SELECT NVL(A, 0) FROM T"},
    };
    DB_Dll db;
    // Every row above is translated under this Oracle provider string.
    db.gConnString = QStringLiteral("Provider=OraOLEDB.Oracle.1;Data Source=PLANTA;User Id=u;Password=p;");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.entrada);
        EXPECT_EQ(db.ORACLE_Dicc(QString::fromUtf8(c.entrada)), QString::fromUtf8(c.esperado));
    }
    // Under a SQL Server provider string the same TOP statement comes back untouched. The
    // translation therefore depends on the connection string and not on the statement.
    db.gConnString = QStringLiteral("PROVIDER=SQLOLEDB;Server=(local);Database =demo;UId=demo;Pwd=demo;");
    EXPECT_EQ(db.ORACLE_Dicc(QStringLiteral("SELECT top 1 * FROM T")), QStringLiteral("SELECT top 1 * FROM T"));
}

TEST(EjecutaScriptOracle, SplitsAScriptIntoTheStatementsOracleTakes)
{
    // One script mixes CRLF lines, a GO separator, an inline IF guard and SQL Server transaction
    // words. It exercises line splitting, separator dropping, guard splitting and keyword
    // rewriting at once.
    const QString script = QStringLiteral(
        "SET NOCOUNT ON\r\nBEGIN TRANSACTION\r\nINSERT INTO T VALUES (1)\r\nGO\r\n"
        "IF NOT EXISTS (SELECT 1 FROM T WHERE A = 2) INSERT INTO T VALUES (2)\r\n"
        "UPDATE T SET A = 3\r\nCOMMIT TRANSACTION\r\n");
    // PiezasDeScript is static and needs no connection. The expected list shows that the two
    // opening lines yield a single SET TRANSACTION, GO yields nothing, the guard and its INSERT
    // become separate pieces, and COMMIT TRANSACTION shortens to COMMIT.
    const QStringList piezas = DialectoOracle::PiezasDeScript(script);
    const QStringList esperadas = {
        QStringLiteral("SET TRANSACTION"),
        QStringLiteral("INSERT INTO T VALUES (1)"),
        QStringLiteral("IF NOT EXISTS (SELECT 1 FROM T WHERE A = 2)"),
        QStringLiteral("INSERT INTO T VALUES (2)"),
        QStringLiteral("UPDATE T SET A = 3"),
        QStringLiteral("COMMIT"),
    };
    EXPECT_EQ(piezas, esperadas);
    // SeDescarta tells the caller which pieces to skip. Because the guard is skipped, the INSERT
    // it guarded runs unconditionally under Oracle.
    EXPECT_TRUE(DialectoOracle::SeDescarta(piezas[2])) << "the guard goes, the guarded insert runs";
    EXPECT_FALSE(DialectoOracle::SeDescarta(piezas[3]));

    EXPECT_EQ(DialectoOracle::PiezasDeScript(QStringLiteral("SELECT 1\r\nDELETE FROM T")), QStringList{QStringLiteral("DELETE FROM T")})
        << "text before the first keyword is not sent";
    // A script holding only a SELECT produces no pieces at all.
    EXPECT_TRUE(DialectoOracle::PiezasDeScript(QStringLiteral("SELECT 1 FROM DUAL")).isEmpty());
    // ROLLBACK TRANS shortens the same way COMMIT TRANSACTION does.
    EXPECT_EQ(DialectoOracle::PiezasDeScript(QStringLiteral("ROLLBACK TRANS")), QStringList{QStringLiteral("ROLLBACK")});
}

} // namespace
