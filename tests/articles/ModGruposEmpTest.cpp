// Replication of a changed row to points of sale and the group company, on several
// embedded databases in one data folder: the main one, the points of sale and the
// group company are copies of the demo database.
#include "ConexionDemo.h"
#include "TestDialogs.h"
#include "articles/ModGruposEmp.h"
#include "platform/runtime/Regional.h"
#include "platform/suite/UtilidadesComunes.h"
#include <QDir>
#include <QFile>
#include <QMap>
#include <gtest/gtest.h>

// Lets gtest print QString values as quoted text in failure messages, instead of as raw bytes.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Right-aligns a code to width 25, the form in which the tests write and compare IDARTICULO.
QString A25(const QString& t) { return gUtilidades().AlinearDerecha(t, Variant(qint64(25))); }
// Wraps the aligned code in single quotes, the form a key has when it is passed to
// ActualizaGEmpresas.
QString Clave(const QString& t) { return QLatin1Char('\'') + A25(t) + QLatin1Char('\''); }

// Each test starts from the demo database plus five copies of it, all in one folder: pos1 to pos4
// are points of sale and grupo is the group company. No pos5 file is made, so connecting to point
// 5 fails.
class Replicacion : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The copies sit beside the demo file, so En and EnBase can reach each one by its bare
        // name.
        carpeta = QFileInfo(demo.base.file()).path();
        // QFile::copy returns false when the target already exists, so a copy left over from an
        // earlier run fails SetUp here rather than being silently reused.
        for (const char* base : {"pos1", "pos2", "pos3", "pos4", "grupo"})
            ASSERT_TRUE(QFile::copy(demo.base.file(), Archivo(base)));
        // The five rows are the cases the replication tells apart. Point 1 is active with a NULL
        // exception flag. Point 2 excepts articles. Point 3 is unsubscribed (BAJA). Point 4 is the
        // internet shop. Point 5 names a database that does not exist.
        Ejecutar(QStringLiteral("DELETE FROM V_TA_TPV"));
        Ejecutar(QStringLiteral(
            "INSERT INTO V_TA_TPV (CODIGO, DESCRIPCION, Server, Dbname, INTERNET, BAJA, OL_ExceptoArticulos) VALUES "
            "('   1', 'LOCAL UNO', '(local)', 'pos1', 0, 0, NULL),"
            "('   2', 'LOCAL DOS', '(local)', 'pos2', 0, 0, 1),"
            "('   3', 'LOCAL TRES', '(local)', 'pos3', 0, 1, 0),"
            "('   4', 'TIENDA WEB', '(local)', 'pos4', 1, 0, 0),"
            "('   5', 'LOCAL CINCO', '(local)', 'pos5', 0, 0, 0)"));
        // In GRP_Tipos, each digit enables one operation type. With "101" an update (2) is skipped
        // while a delete (3) is applied. GRP_Tablas ends each table name with "|".
        ajustes = {{"GRP_Deshabilitado", "0"}, {"GRP_Tipos", "111"}, {"GRP_Server", "(local):1433"},
                   {"GRP_Base", "grupo"}, {"GRP_Tablas", "V_MA_ARTICULOS|TA_CONFIGURACION|"}};
    }
    QString Archivo(const char* base) const { return QDir(carpeta).filePath(QString::fromLatin1(base) + ".db"); }
    void Ejecutar(const QString& sql)
    {
        // An ASSERT inside a void helper returns only from the helper, so the calling test goes on
        // after a failed statement; the SQL shown names the statement.
        db.EjecutaConsultaSQL(sql);
        ASSERT_EQ(db.gCnn.Errors().Count(), 0) << sql.toStdString();
    }
    // The first column of the query in one database, seen from outside.
    QStringList En(const char* base, const QString& sql) const
    {
        // A second connection, with database, user and password all equal to the name. It sees
        // only what the replication has written to that database.
        ado::Connection cn;
        cn.Open(QStringLiteral("PROVIDER=SQLOLEDB;Server=(local);Database =") + base + QStringLiteral(";UId=")
                + base + QStringLiteral(";Pwd=") + base + QStringLiteral(";"));
        ado::Recordset rs = cn.Execute(sql);
        QStringList valores;
        // State() is 0 when the statement opened no recordset, which gives an empty list. NULL is
        // shown as "<NULL>" so that it differs from empty text.
        for (; rs.State() != 0 && !rs.EOF_(); rs.MoveNext())
            valores << (rs.Fields(0).Value().isNull() ? QStringLiteral("<NULL>") : rs.Fields(0).Value().toString());
        return valores;
    }
    // Runs a statement on one database without reading its result or checking its errors.
    void EnBase(const char* base, const QString& sql)
    {
        ado::Connection cn;
        cn.Open(QStringLiteral("PROVIDER=SQLOLEDB;Server=(local);Database =") + base + QStringLiteral(";UId=")
                + base + QStringLiteral(";Pwd=") + base + QStringLiteral(";"));
        cn.Execute(sql);
    }
    ModGruposEmp::Replicacion Nueva()
    {
        // The settings callback answers from ajustes, and an absent key gives an empty string.
        // GRP_Tablas comes back only through aux, with an empty main value; every other key comes
        // back in the main value, with an empty aux.
        return ModGruposEmp::Replicacion(db, [this](const QString& clave, QString* aux) {
            const QString v = ajustes.value(clave);
            if (aux)
                *aux = clave == QLatin1String("GRP_Tablas") ? v : QString();
            return clave == QLatin1String("GRP_Tablas") ? QString() : v;
        });
    }
    QStringList Descripciones(const QString& codigo) const
    {
        QStringList d;
        const QString sql = QStringLiteral("SELECT Descripcion FROM V_MA_ARTICULOS WHERE IDARTICULO = '") + A25(codigo)
                            + QStringLiteral("'");
        // One "base=description" entry per database, always in this order with the main demo
        // first. Nothing after "=" means the row is missing, and several rows are joined by
        // commas.
        for (const char* base : {"demo", "pos1", "pos2", "pos3", "pos4", "grupo"})
            d << QString::fromLatin1(base) + QLatin1Char('=') + En(base, sql).join(QLatin1Char(','));
        return d;
    }

    ConexionDemo demo;
    TestDialogs dlg;
    DB_Dll& db = gDB();
    QString carpeta;
    QMap<QString, QString> ajustes;
};

// The table name is passed with an "@admin_" prefix and still replicates. Only pos1 and grupo take
// the new description: pos2 excepts articles, pos3 is unsubscribed and pos4 is the internet shop.
TEST_F(Replicacion, AnArticleReachesTheActivePointsOfSaleThatTakeArticlesAndTheGroup)
{
    Ejecutar(QStringLiteral("UPDATE V_MA_ARTICULOS SET Descripcion = 'NOVILLO PESADO' WHERE IDARTICULO = '")
             + A25(QStringLiteral("NO")) + QStringLiteral("'"));
    // The one box expected names point 5, whose database cannot be opened.
    dlg.expectMessage(1, QStringLiteral("No se pudo conectar al Punto de ventas LOCAL CINCO"));
    Nueva().ActualizaGEmpresas(QStringLiteral("@admin_V_MA_ARTICULOS"), 2, Clave(QStringLiteral("NO")));
    EXPECT_EQ(Descripciones(QStringLiteral("NO")),
              (QStringList{"demo=NOVILLO PESADO", "pos1=NOVILLO PESADO", "pos2=NOVILLO", "pos3=NOVILLO",
                           "pos4=NOVILLO", "grupo=NOVILLO PESADO"}));
    // The failed point is also marked as not connected in the main database.
    EXPECT_EQ(demo.Columna(QStringLiteral("SELECT COUNT(*) FROM V_TA_TPV WHERE CODIGO = '   5' AND CONECTADO = 0")),
              QStringList{"1"});
    // The attempt to connect must not create the missing database file.
    EXPECT_FALSE(QFile::exists(Archivo("pos5")));

    // A new article is inserted where it is missing; a delete removes it.
    Ejecutar(QStringLiteral("INSERT INTO V_MA_ARTICULOS (IDARTICULO, Descripcion, UsaSerie, UsaLote, Exento, "
                            "Suspendido) VALUES ('")
             + A25(QStringLiteral("NUEVO")) + QStringLiteral("', 'D''ANGELO', 0, 0, 0, 0)"));
    dlg.expectMessage(1, QStringLiteral("LOCAL CINCO"));
    // Type 1 inserts the new row where it is missing, and the quote in D'ANGELO survives the SQL.
    Nueva().ActualizaGEmpresas(QStringLiteral("V_MA_ARTICULOS"), 1, Clave(QStringLiteral("NUEVO")));
    EXPECT_EQ(Descripciones(QStringLiteral("NUEVO")),
              (QStringList{"demo=D'ANGELO", "pos1=D'ANGELO", "pos2=", "pos3=", "pos4=", "grupo=D'ANGELO"}));
    dlg.expectMessage(1, QStringLiteral("LOCAL CINCO"));
    // Type 3 deletes the row in the targets only; the main database keeps it.
    Nueva().ActualizaGEmpresas(QStringLiteral("V_MA_ARTICULOS"), 3, Clave(QStringLiteral("NUEVO")));
    EXPECT_EQ(Descripciones(QStringLiteral("NUEVO")),
              (QStringList{"demo=D'ANGELO", "pos1=", "pos2=", "pos3=", "pos4=", "grupo="}));
}

// With no points of sale, the only target is grupo. The values chosen would be changed by any
// rewriting: lower case, the text "Null", a quote and a date with seconds.
TEST_F(Replicacion, UpdateSendsValuesAsTheyAre)
{
    Ejecutar(QStringLiteral("DELETE FROM V_TA_TPV"));
    Ejecutar(QStringLiteral("UPDATE V_MA_ARTICULOS SET Descripcion = 'novillo', DescripAbrev = 'Null', "
                            "CodigoArtProveedor = 'O''HARA', FechaAlta = '2025-01-31 10:20:30' WHERE IDARTICULO = '")
             + A25(QStringLiteral("NO")) + QStringLiteral("'"));
    Nueva().ActualizaGEmpresas(QStringLiteral("V_MA_ARTICULOS"), 2, Clave(QStringLiteral("NO")));
    const QString fila = QStringLiteral(" FROM V_MA_ARTICULOS WHERE IDARTICULO = '") + A25(QStringLiteral("NO"))
                         + QStringLiteral("'");
    for (const char* c : {"Descripcion", "DescripAbrev", "CodigoArtProveedor", "FechaAlta"})
        EXPECT_EQ(En("grupo", QStringLiteral("SELECT ") + c + fila), demo.Columna(QStringLiteral("SELECT ") + c + fila))
            << c;
    // The lower case must not be turned into upper case on the way.
    EXPECT_EQ(En("grupo", QStringLiteral("SELECT Descripcion") + fila), QStringList{"novillo"});
}

TEST_F(Replicacion, OperationFlagsOfTheGroupAndKeylessCallsRefused)
{
    Ejecutar(QStringLiteral("DELETE FROM V_TA_TPV"));
    // The middle digit off disables updates for the group, while inserts and deletes stay on.
    ajustes[QStringLiteral("GRP_Tipos")] = QStringLiteral("101");
    Ejecutar(QStringLiteral("UPDATE V_MA_ARTICULOS SET Descripcion = 'CAMBIADO' WHERE IDARTICULO = '")
             + A25(QStringLiteral("NO")) + QStringLiteral("'"));
    Nueva().ActualizaGEmpresas(QStringLiteral("V_MA_ARTICULOS"), 2, Clave(QStringLiteral("NO")));
    EXPECT_EQ(Descripciones(QStringLiteral("NO")).last(), QStringLiteral("grupo=NOVILLO"));
    Nueva().ActualizaGEmpresas(QStringLiteral("V_MA_ARTICULOS"), 3, Clave(QStringLiteral("NO")));
    EXPECT_EQ(Descripciones(QStringLiteral("NO")).last(), QStringLiteral("grupo="));

    dlg.expectMessage(1, QStringLiteral("V_MA_ARTICULOS"));
    // An empty key is refused with a box naming the table. Nothing is deleted: grupo still counts
    // more than zero rows.
    Nueva().ActualizaGEmpresas(QStringLiteral("V_MA_ARTICULOS"), 3, QString());
    EXPECT_FALSE(En("grupo", QStringLiteral("SELECT COUNT(*) FROM V_MA_ARTICULOS")).startsWith(QStringLiteral("0")));
}

// pos1 refuses the update. Only its change is rolled back, the box names its database and server,
// and grupo still gets the change.
TEST_F(Replicacion, ATargetThatRefusesIsRolledBackAloneAndNamed)
{
    // Only this point of sale keeps short descriptions unique: the change breaks it there.
    EnBase("pos1", QStringLiteral("CREATE UNIQUE INDEX UQ_DescripAbrev ON V_MA_ARTICULOS (DescripAbrev)"));
    Ejecutar(QStringLiteral("UPDATE V_MA_ARTICULOS SET Descripcion = 'OTRO', DescripAbrev = 'NOVILLITO' WHERE IDARTICULO = '")
             + A25(QStringLiteral("NO")) + QStringLiteral("'"));
    dlg.expectMessage(1, QStringLiteral("No se pudo actualizar la base de datos pos1 Server: (local)"));
    dlg.expectMessage(1, QStringLiteral("LOCAL CINCO"));
    Nueva().ActualizaGEmpresas(QStringLiteral("V_MA_ARTICULOS"), 2, Clave(QStringLiteral("NO")));
    EXPECT_EQ(Descripciones(QStringLiteral("NO")),
              (QStringList{"demo=OTRO", "pos1=NOVILLO", "pos2=NOVILLO", "pos3=NOVILLO", "pos4=NOVILLO", "grupo=OTRO"}));
    // The failed statement is logged once in AUX_ERR of the main database.
    const QStringList aux = demo.Columna(QStringLiteral("SELECT Sql FROM AUX_ERR"));
    ASSERT_EQ(aux.size(), 1);
    EXPECT_TRUE(aux[0].startsWith(QStringLiteral("UPDATE V_MA_ARTICULOS SET"))) << aux[0].toStdString();
}

// Settings go to point 2 even though it excepts articles, but not to the unsubscribed point 3 or
// the internet point 4.
TEST_F(Replicacion, SettingsReachEveryActivePointOfSale)
{
    Ejecutar(QStringLiteral("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', 'PRUEBA_REPL', 'SI')"));
    dlg.expectMessage(1, QStringLiteral("LOCAL CINCO"));
    Nueva().ActualizaGEmpresas(QStringLiteral("TA_CONFIGURACION"), 2, QStringLiteral("'PRUEBA_REPL'"));
    const QString sql = QStringLiteral("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'PRUEBA_REPL'");
    for (const char* base : {"pos1", "pos2", "grupo"})
        EXPECT_EQ(En(base, sql), QStringList{"SI"}) << base;
    for (const char* base : {"pos3", "pos4"})
        EXPECT_TRUE(En(base, sql).isEmpty()) << base;
}

// As the cases expect: a disabled setting of "1" or "" replicates nothing. The table name matches
// whole, with no regard to case or an "@admin_" prefix. V_MV_CPTE_OBSERV and ma_contactos_cuentas
// replicate whatever the list holds.
TEST_F(Replicacion, WhichTablesTheGroupCompanyTakes)
{
    const struct {
        const char* deshabilitado;
        const char* tablas;
        const char* tabla;
        bool replica;
    } casos[] = {
        {"0", "V_MA_ARTICULOS|V_TA_RUBROS", "V_TA_RUBROS", true}, // the missing last "|" is supplied
        {"0", "|V_MA_ARTICULOS|", "@ADMIN_v_ma_articulos", true},
        {"0", "V_MA_ARTICULOS|", "V_MA_ARTICULOSX", false},
        {"0", "", "V_MA_ARTICULOS", false},
        {"0", "X|", "V_MV_CPTE_OBSERV", true},
        {"0", "", "ma_contactos_cuentas", true},
        {"1", "V_MA_ARTICULOS|", "V_MA_ARTICULOS", false},
        {"", "V_MA_ARTICULOS|", "V_MA_ARTICULOS", false},
    };
    for (const auto& c : casos) {
        ajustes[QStringLiteral("GRP_Deshabilitado")] = QString::fromLatin1(c.deshabilitado);
        ajustes[QStringLiteral("GRP_Tablas")] = QString::fromLatin1(c.tablas);
        EXPECT_EQ(Nueva().ReplicaTabla(QString::fromLatin1(c.tabla)), c.replica) << c.tabla << " " << c.tablas;
    }
}

TEST(ReplicacionCondicion, KeysAndFilter)
{
    using ModGruposEmp::Replicacion;
    // Keys are matched in order to the table's key columns. For V_MA_PRECIOS these are IDLISTA,
    // TipoLista and IDARTICULO.
    EXPECT_EQ(Replicacion::Condicion("V_MA_ARTICULOS", {"'  1'"}, QString()), " WHERE IDARTICULO = '  1'");
    EXPECT_EQ(Replicacion::Condicion("V_MA_PRECIOS", {"1", "'V'", "'  9'"}, QString()),
              " WHERE IDLISTA = 1 AND TipoLista = 'V' AND IDARTICULO = '  9'");
    // A filter comes first, joined to the keys by AND. A filter that already starts with "where"
    // is used as it stands when no keys are given.
    EXPECT_EQ(Replicacion::Condicion("V_MA_ARTICULOS", {"'1'"}, "x = 1"), " WHERE x = 1 AND IDARTICULO = '1'");
    EXPECT_EQ(Replicacion::Condicion("V_MA_ARTICULOS", {}, " where x = 1"), " where x = 1");
    // All-empty keys give no condition at all.
    EXPECT_EQ(Replicacion::Condicion("V_MA_ARTICULOS", {"", ""}, QString()), "");
}

TEST(ReplicacionLiteral, ValuesAsASqlServerOrOracleTargetGetsThem)
{
    Regional::set(Regional::spanish()); // a decimal comma on the station never reaches SQL
    // A DB_Dll with no Oracle connection string gets SQL Server literals; the date then comes out
    // day first.
    DB_Dll servidor; // a SQL Server target (not opened: only its literals are asked)
    const QDateTime fecha(QDate(2025, 1, 31), QTime(10, 20, 30));
    const struct {
        const char* caso;
        Variant valor;
        long tipo;
        QString literal;
    } casos[] = {
        {"null", Variant::null(), 200, "NULL"},
        {"quote doubled", Variant("O'HARA"), 200, "'O''HARA'"},
        {"the word Null is text", Variant("Null"), 200, "'Null'"},
        {"empty text", Variant(""), 200, "''"},
        {"decimal", Variant(12.5), 5, "12.5"},
        {"money", Variant(Money::fromDouble(1234.25)), 6, "1234.25"},
        {"integer", Variant(qint64(7)), 3, "7"},
        {"flag false", Variant(false), 11, "0"},
        {"flag true", Variant(true), 11, "1"},
        {"date", Variant(fecha), 135, "'31/01/2025 10:20:30'"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ModGruposEmp::Replicacion::Literal(servidor, c.valor, c.tipo), c.literal) << c.caso;
    DB_Dll oracle;
    // Naming the Oracle provider in the connection string switches dates to TO_DATE with an
    // explicit format.
    oracle.gConnString = QStringLiteral("Provider=OraOLEDB.Oracle.1;Data Source=X");
    EXPECT_EQ(ModGruposEmp::Replicacion::Literal(oracle, Variant(fecha), 135),
              "TO_DATE('2025-01-31 10:20:30', 'YYYY-MM-DD HH24:MI:SS')");
    // Put English back, since the other tests in this program assume it.
    Regional::set(Regional::english());
}

} // namespace
