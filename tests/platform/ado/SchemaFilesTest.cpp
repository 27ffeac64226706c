// A schema another program wrote into the database file reaches no file and loads
// no code through this program's connection: a DEFAULT, a CHECK, a trigger or a
// view calling a function that reads or writes files (the engine's, or the SQLite
// ODBC driver's when the connection goes through it) or loads a library fails the
// statement that would run it, and nothing is read, written or loaded.
#include "EngineFixture.h"
#include "MarcaCarga.h"
#include "platform/ado/sqlite/TextFold.h"
#include <QFile>
#include <QTemporaryDir>
#include <sqlite3.h>

namespace {

// Stands for any function of that name while another program writes the schema
// (a CHECK names only functions its writer knows).
void anyFunction(sqlite3_context* ctx, int, sqlite3_value**) { sqlite3_result_null(ctx); }

void writeSchemaAsOtherProgram(const QString& file, const QString& sql)
{
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(file).constData(), &raw, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    ado::sqlite::registerCollation(raw);
    for (const auto& [name, args] : {std::pair{"blob_import", 1}, std::pair{"blob_export", 2}, std::pair{"readfile", 1},
                                     std::pair{"writefile", 2}, std::pair{"load_extension", 1}})
        sqlite3_create_function_v2(raw, name, args, SQLITE_UTF8, nullptr, anyFunction, nullptr, nullptr, nullptr);
    EXPECT_EQ(sqlite3_exec(raw, sql.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(raw) << " in "
                                                                                                 << qPrintable(sql);
    sqlite3_close(raw);
}

class SchemaFiles : public EngineTest {};

TEST_F(SchemaFiles, NoDefaultCheckTriggerOrViewReachesAFile)
{
    MarcaCarga marca;
    marca.comprobarControl();
    QTemporaryDir dir;
    const QString secret = dir.filePath(QStringLiteral("secreto.txt"));
    {
        QFile f(secret);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("CLAVE-DEL-SISTEMA");
    }
    const QString written = dir.filePath(QStringLiteral("escrito.bin"));
    const QString calls[] = {
        QStringLiteral("CAST(blob_import('%1') AS TEXT)").arg(secret),
        QStringLiteral("blob_export(x'41', '%1')").arg(written),
        QStringLiteral("CAST(readfile('%1') AS TEXT)").arg(secret),
        QStringLiteral("writefile('%1', x'41')").arg(written),
        QStringLiteral("load_extension('%1')").arg(MarcaCarga::biblioteca()),
    };
    const QString keepRow = QStringLiteral("INSERT INTO %1 (ID, NOMBRE) VALUES (1, 'a')");
    int n = 0;
    for (const QString& call : calls) {
        SCOPED_TRACE(call.toStdString());
        struct Place {
            const char* what;
            QString schema;    // written by the other program
            QString statement; // sent by this one
            QString table;     // where a row read from a file would land
        };
        const QString k = QString::number(n++);
        const Place places[] = {
            {"default", QStringLiteral("CREATE TABLE D%1 (ID INT, NOMBRE VARCHAR(20), OBS TEXT DEFAULT (%2));").arg(k, call),
             keepRow.arg(QStringLiteral("D") + k), QStringLiteral("D") + k},
            {"check", QStringLiteral("CREATE TABLE C%1 (ID INT, NOMBRE VARCHAR(20) CHECK (coalesce(%2, 1) IS NOT NULL));").arg(k, call),
             keepRow.arg(QStringLiteral("C") + k), QString()},
            {"trigger",
             QStringLiteral("CREATE TABLE T%1 (ID INT, NOMBRE VARCHAR(20), OBS TEXT);"
                            "CREATE TRIGGER TR%1 AFTER INSERT ON T%1 BEGIN UPDATE T%1 SET OBS = %2; END;")
                 .arg(k, call),
             keepRow.arg(QStringLiteral("T") + k), QStringLiteral("T") + k},
            {"view", QStringLiteral("CREATE VIEW V%1 AS SELECT %2 AS OBS;").arg(k, call), QStringLiteral("SELECT OBS FROM V%1").arg(k),
             QString()},
            {"a column added with a CHECK to a table with rows",
             QStringLiteral("CREATE TABLE A%1 (ID INT, NOMBRE VARCHAR(20)); INSERT INTO A%1 VALUES (1, 'a');").arg(k),
             QStringLiteral("ALTER TABLE A%1 ADD Z VARCHAR(10) CHECK (coalesce(%2, 1) IS NOT NULL)").arg(k, call), QString()},
        };
        for (const Place& p : places) {
            SCOPED_TRACE(p.what);
            writeSchemaAsOtherProgram(db->file(), p.schema);
            cn.Close();
            cn = db->open(); // the schema as a newly opened connection finds it
            try {
                cn.Execute(p.statement);
                ADD_FAILURE() << "the statement ran: " << qPrintable(p.statement);
            } catch (const RuntimeError& e) {
                EXPECT_FALSE(e.Description().trimmed().isEmpty());
            }
            EXPECT_FALSE(QFile::exists(written)) << "a file was written";
            EXPECT_FALSE(marca.cargada()) << "a library was loaded";
            if (!p.table.isEmpty()) {
                EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE OBS LIKE '%CLAVE%'").arg(p.table)).toString(),
                          QStringLiteral("0"))
                    << "a file was read into a row";
            }
            QFile::remove(written);
            marca.olvidar();
        }
    }
}

} // namespace

namespace {

// The backend's own helpers run from its statements only: a CHECK, a generated
// column or an index expression another program wrote that calls one is refused,
// and never marks a sound database damaged for the rest of the session.
TEST_F(SchemaFiles, NoSchemaCallsTheBackendsHelpers)
{
    writeSchemaAsOtherProgram(db->file(), QStringLiteral("CREATE TABLE SANA (ID INT, NOMBRE VARCHAR(20));"));
    const QString checks[] = {
        QStringLiteral("CREATE TABLE H1 (ID INT, NOMBRE VARCHAR(20) CHECK (coalesce(sqlsrv_damage_found('demo'), 1) = 1));"),
        QStringLiteral("CREATE TABLE H2 (ID INT, NOMBRE VARCHAR(20), G TEXT AS (sqlsrv_damage_found('demo')) VIRTUAL);"),
    };
    for (const QString& schema : checks) {
        SCOPED_TRACE(schema.toStdString());
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(db->file()).constData(), &raw, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        ado::sqlite::registerCollation(raw);
        sqlite3_create_function_v2(raw, "sqlsrv_damage_found", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, anyFunction, nullptr, nullptr, nullptr);
        EXPECT_EQ(sqlite3_exec(raw, schema.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(raw);
        sqlite3_close(raw);
        cn.Close();
        cn = db->open();
        const QString table = schema.mid(13, 2);
        try {
            cn.Execute(QStringLiteral("INSERT INTO %1 (ID, NOMBRE) VALUES (1, 'a')").arg(table));
        } catch (const RuntimeError&) {
        }
        // A sound database takes the next ordinary write.
        EXPECT_NO_THROW(cn.Execute(QStringLiteral("INSERT INTO SANA (ID, NOMBRE) VALUES (1, 'b')")));
    }
}

} // namespace
