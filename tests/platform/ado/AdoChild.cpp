// A second program on the same database, for the tests that need one:
//   ado_test_child commit <data folder> <database>  commits a row, says "committed", waits
//   ado_test_child lock <data folder> <database>    holds a write transaction, says "locked", waits
//   ado_test_child ddl <data folder> <database>     changes the schema without end, as another
//                                                    program on the file would (plain SQLite, not
//                                                    the engine): says "changing" after its first round
// The test kills it with SIGKILL.
#include "platform/ado/Connection.h"
#include "platform/ado/DataFolder.h"
#include "platform/ado/sqlite/TextFold.h"
#include <QCoreApplication>
#include <QFile>
#include <QThread>
#include <cstdio>
#include <sqlite3.h>

namespace {

// Tables made, changed and dropped again and again: one table of its own with a
// date column (renamed, a date column added and dropped), and a date column
// added to and dropped from PERSONAS, the table the test writes.
[[noreturn]] void changeSchemaForever(const QString& file)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        std::puts("failed: cannot open");
        std::exit(1);
    }
    ado::sqlite::registerCollation(db);
    sqlite3_busy_timeout(db, 10000);
    for (int round = 0;; ++round) {
        for (const char* sql : {"CREATE TABLE OTRA (P INT, DIA DATETIME)", "ALTER TABLE OTRA ADD COLUMN HASTA DATETIME",
                                "ALTER TABLE OTRA RENAME TO MOVIDA", "ALTER TABLE PERSONAS ADD COLUMN EXTRA DATETIME",
                                "ALTER TABLE MOVIDA DROP COLUMN HASTA", "ALTER TABLE PERSONAS DROP COLUMN EXTRA",
                                "DROP TABLE MOVIDA"})
            sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
        if (round == 0) {
            std::puts("changing");
            std::fflush(stdout);
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4)
        return 2;
    qputenv("STATION_DATA_DIR", QFile::encodeName(args[2]));
    if (args[1] == u"ddl")
        changeSchemaForever(ado::databaseFile(args[3]));
    ado::Connection cn; // kept open (and its transaction held) until the process is killed
    try {
        cn.Open(QStringLiteral("Provider=SQLOLEDB;Server=(local);Database =%1;").arg(args[3]));
        const QString insert = QStringLiteral("INSERT INTO PERSONAS (CODIGO, NOMBRE) VALUES ('KILL', 'durable')");
        if (args[1] == u"commit") {
            cn.Execute(QStringLiteral("BEGIN TRANSACTION"));
            cn.Execute(insert);
            cn.Execute(QStringLiteral("COMMIT TRANSACTION"));
            std::puts("committed");
        } else {
            cn.BeginTrans();
            cn.Execute(insert);
            std::puts("locked");
        }
    } catch (const RuntimeError& e) {
        std::printf("failed: %s\n", e.what());
        return 1;
    }
    std::fflush(stdout);
    for (;;)
        QThread::sleep(1);
}
