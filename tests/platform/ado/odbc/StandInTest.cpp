// The SQLite ODBC driver standing in for the server: the same database read
// through the embedded engine and through the driver gives the same fields and
// values; a driver string naming a file works like "(local)"; the session outlives
// a change of the lock wait; files are never made.
#include "DemoDatabase.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <gtest/gtest.h>

namespace {

using namespace ado;

QString driverString(const QString& file) { return QStringLiteral("Driver=SQLite3;Database=") + file; }

bool sameValue(const Variant& a, const Variant& b)
{
    if (a.type() == Variant::Double && b.type() == Variant::Double)
        return std::abs(a.toDouble() - b.toDouble()) <= 1e-9 * std::max(1.0, std::abs(a.toDouble()));
    return a.type() == b.type() && a == b;
}

// Every field of every row, with its type, size and value, as text for a readable difference.
void expectSameRecordset(Recordset embedded, Recordset odbc, const QString& what)
{
    SCOPED_TRACE(what.toStdString());
    ASSERT_EQ(embedded.Fields().Count(), odbc.Fields().Count());
    for (int c = 0; c < embedded.Fields().Count(); ++c) {
        const Field e = embedded.Fields(c), o = odbc.Fields(c);
        // The stand-in driver names a plain column after its declaration, the
        // embedded engine (as the server) as the statement writes it.
        EXPECT_EQ(o.Name().toUpper(), e.Name().toUpper());
        EXPECT_EQ(o.Type(), e.Type()) << qPrintable(e.Name());
        EXPECT_EQ(o.DefinedSize(), e.DefinedSize()) << qPrintable(e.Name());
        EXPECT_EQ(o.Precision(), e.Precision()) << qPrintable(e.Name());
        EXPECT_EQ(o.NumericScale(), e.NumericScale()) << qPrintable(e.Name());
    }
    int row = 0;
    for (; !embedded.EOF_(); embedded.MoveNext(), odbc.MoveNext(), ++row) {
        ASSERT_FALSE(odbc.EOF_()) << "row " << row << " missing";
        for (int c = 0; c < embedded.Fields().Count(); ++c) {
            const Variant e = embedded.Fields(c).Value(), o = odbc.Fields(c).Value();
            EXPECT_TRUE(sameValue(e, o)) << "row " << row << " " << qPrintable(embedded.Fields(c).Name()) << ": "
                                         << e.type() << " " << qPrintable(e.toString()) << " / " << o.type() << " "
                                         << qPrintable(o.toString());
        }
    }
    EXPECT_TRUE(odbc.EOF_()) << "more rows through ODBC";
}

class StandIn : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(demo.isValid());
        embedded.Open(demo.connectionString());
        ASSERT_TRUE(embedded.isEmbedded());
        odbc.Open(driverString(demo.file()));
        ASSERT_FALSE(odbc.isEmbedded());
    }

    DemoDatabase demo;
    Connection embedded;
    Connection odbc;
};

TEST_F(StandIn, EveryTableAndViewReadsTheSame)
{
    expectSameRecordset(embedded.OpenSchema(adSchemaTables), odbc.OpenSchema(adSchemaTables), QStringLiteral("tables"));
    expectSameRecordset(embedded.OpenSchema(adSchemaColumns, {QStringLiteral("DEMO"), Variant(), QStringLiteral("v_mv_tropa_stock")}),
                        odbc.OpenSchema(adSchemaColumns, {QStringLiteral("DEMO"), Variant(), QStringLiteral("v_mv_tropa_stock")}),
                        QStringLiteral("columns"));
    for (Recordset t = embedded.OpenSchema(adSchemaTables); !t.EOF_(); t.MoveNext()) {
        const QString sql = QStringLiteral("SELECT * FROM ") + t.Fields("TABLE_NAME").Value().toString();
        expectSameRecordset(embedded.Execute(sql), odbc.Execute(sql), sql);
    }
}

TEST_F(StandIn, ComputedColumnsAndTheDialectReadTheSame)
{
    const char* queries[] = {
        "SELECT COUNT(*) AS n, SUM(KG) AS kg, MAX(FECHA) AS ultima, MIN(idtropa) AS tropa FROM V_MV_TROPA_STOCK",
        "SELECT TOP 3 LEFT(DESCRIPCION, 5) + '-' + CONVERT(varchar(10), IDARTICULO) AS d, LEN(DESCRIPCION + '  ') AS largo "
        "FROM VT_MA_ARTICULOS with(nolock) ORDER BY DESCRIPCION",
        "SELECT ISNULL(NROREMITO, 'sin') AS remito, CONVERT(varchar(10), FECHA, 103) AS dia, ROUND(KG, 1) AS kg "
        "FROM V_MV_TROPA_STOCK",
        "SELECT nombre, SESSION_CONTEXT(N'nadie') AS nadie, @@TRANCOUNT AS niveles FROM ta_usuarios "
        "WHERE nombre = 'ADMIN   ' AND nombre LIKE 'adm%'",
    };
    for (const char* q : queries) {
        const QString sql = QString::fromLatin1(q);
        expectSameRecordset(embedded.Execute(sql), odbc.Execute(sql), sql);
    }
    // A statement the engine refuses is refused with the same number.
    const QString wrong = QStringLiteral("SELECT nombre_no_hay FROM ta_usuarios");
    EXPECT_THROW(embedded.Execute(wrong), RuntimeError);
    EXPECT_THROW(odbc.Execute(wrong), RuntimeError);
    EXPECT_EQ(odbc.Errors()[0].NativeError(), 207);
    EXPECT_EQ(odbc.Errors()[0].Number(), embedded.Errors()[0].Number());
}

TEST_F(StandIn, ALongerLockWaitKeepsTheSession)
{
    qputenv("STATION_ODBC_SQLITE", "1");
    Connection local;
    local.Open(demo.connectionString());
    qunsetenv("STATION_ODBC_SQLITE");
    ASSERT_FALSE(local.isEmbedded());
    local.Execute(QStringLiteral("EXEC sp_set_session_context 'usuario_logueado', N'operador'"));
    local.setCommandTimeout(5); // the driver is opened again with the new wait
    EXPECT_EQ(local.Execute(QStringLiteral("SELECT SESSION_CONTEXT(N'usuario_logueado')")).Fields(0).Value().toString(), "operador");
    EXPECT_EQ(local.Execute(QStringLiteral("SELECT @@TRANCOUNT")).Fields(0).Value().toLong(), 0);
    local.BeginTrans();
    EXPECT_EQ(local.Execute(QStringLiteral("SELECT @@TRANCOUNT")).Fields(0).Value().toLong(), 1);
    local.RollbackTrans();
}

TEST_F(StandIn, FilesAreNeverMadeNorReachedByAnotherName)
{
    const QString missing = QDir(demo.folder()).filePath(QStringLiteral("no_hay.db"));
    Connection cn;
    EXPECT_THROW(cn.Open(driverString(missing)), RuntimeError);
    EXPECT_FALSE(QFileInfo::exists(missing));

    // A database whose file name the SQLite driver cannot be given: refused, where
    // the embedded engine opens it.
    ASSERT_TRUE(QFile::copy(demo.file(), QDir(demo.folder()).filePath(QStringLiteral("a;b.db"))));
    const QString odd = QStringLiteral("Provider=SQLOLEDB;Server=(local);Database =\"a;b\";");
    cn.Open(odd);
    cn.Close();
    qputenv("STATION_ODBC_SQLITE", "1");
    EXPECT_THROW(cn.Open(odd), RuntimeError);
    qunsetenv("STATION_ODBC_SQLITE");
    ASSERT_GE(cn.Errors().Count(), 1);
    EXPECT_TRUE(cn.Errors()[0].Description().contains(QStringLiteral("no puede recibir"))) << qPrintable(cn.Errors()[0].Description());
}

// A driver string naming a file that is not there, as a path or as a "file:"
// address: refused in Spanish with the file's name, as the program's other
// refusals of a connection text (the driver alone says "connect failed"), and
// the file is not made. The same address of a file that is there opens.
TEST_F(StandIn, AMissingFileNamedInTheStringIsRefusedInSpanish)
{
    const QString missing = QDir(demo.folder()).filePath(QStringLiteral("no_hay.db"));
    for (const QString& database : {missing, QStringLiteral("file:") + missing, QStringLiteral("file://") + missing,
                                    QStringLiteral("file:") + missing + QStringLiteral("?mode=rw"),
                                    QStringLiteral("FILE://localhost") + QString(missing).replace(u'_', QStringLiteral("%5F"))}) {
        SCOPED_TRACE(database.toStdString());
        Connection cn;
        EXPECT_THROW(cn.Open(driverString(database)), RuntimeError);
        ASSERT_GE(cn.Errors().Count(), 1);
        EXPECT_EQ(cn.Errors()[0].Description(),
                  QStringLiteral("[ODBC] No existe el archivo de la base de datos \"%1\" que nombra la cadena de conexion: no se "
                                 "intento la conexion.").arg(missing));
        EXPECT_FALSE(QFileInfo::exists(missing));
    }
    Connection cn;
    cn.Open(driverString(QStringLiteral("file:") + demo.file()));
    EXPECT_EQ(cn.Execute(QStringLiteral("SELECT COUNT(*) FROM TA_USUARIOS WHERE NOMBRE = 'admin'")).Fields(0).Value().toLong(), 1);
}

} // namespace
