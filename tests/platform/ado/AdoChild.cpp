// A second program on the same database, for the tests that need one:
//   ado_test_child commit <data folder> <database>  commits a row, says "committed", waits
//   ado_test_child lock <data folder> <database>    holds a write transaction, says "locked", waits
//   ado_test_child ddl <data folder> <database>     changes the schema without end, as another
//                                                    program on the file would (plain SQLite, not
//                                                    the engine): says "changing" after its first round
//   ado_test_child station <data folder> <database> a station taking orders on its input, one a line,
//                                                    each answered with one line marked "@ "
//                                                    (tests/support/HijoConOrdenes.h); "@ abierta" once open:
//       graba TAG N   records N rows, one transaction each (CODIGO TAG0001 on): "grabadas K"
//                     with the K rows it was told were recorded, and the error that stopped it
//       cuenta TAG    the rows it reads whose CODIGO begins with TAG: "filas N"
//       reabre        closes its connection and opens it again: "abierta"
//       cierra        closes its connection: "cerrada"
//                     and ends at the end of its input
// The test kills it with SIGKILL.
#include "platform/ado/Connection.h"
#include "platform/ado/DataFolder.h"
#include "platform/ado/sqlite/TextFold.h"
#include <QCoreApplication>
#include <QFile>
#include <QThread>
#include <cstdio>
#include <iostream>
#include <string>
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

// Orders from the test, one a line, until its input ends.
int serveOrders(ado::Connection& cn, const QString& connection)
{
    const auto say = [](const QString& text) {
        std::printf("@ %s\n", text.toUtf8().constData());
        std::fflush(stdout);
    };
    std::string line;
    while (std::getline(std::cin, line)) {
        const QStringList order = QString::fromStdString(line).split(u' ', Qt::SkipEmptyParts);
        if (order.value(0) == u"graba" && order.size() == 3) {
            int recorded = 0;
            QString stop;
            for (int i = 1; i <= order[2].toInt(); ++i) {
                try {
                    cn.Execute(QStringLiteral("BEGIN TRANSACTION\r\nINSERT INTO PERSONAS (CODIGO, NOMBRE) VALUES ('%1%2', 'estacion')"
                                              "\r\nCOMMIT TRANSACTION")
                                   .arg(order[1])
                                   .arg(i, 4, 10, QLatin1Char('0')));
                    ++recorded;
                } catch (const RuntimeError& e) {
                    stop = QStringLiteral(" error %1: %2").arg(cn.Errors().Count() ? cn.Errors()[0].NativeError() : 0).arg(e.Description());
                    try {
                        cn.Execute(QStringLiteral("IF @@TRANCOUNT > 0 ROLLBACK TRANSACTION"));
                    } catch (const RuntimeError&) {
                    }
                    break;
                }
            }
            say(QStringLiteral("grabadas %1").arg(recorded) + stop);
        } else if (order.value(0) == u"cuenta" && order.size() == 2) {
            try {
                ado::Recordset rs = cn.Execute(QStringLiteral("SELECT COUNT(*) FROM PERSONAS WHERE CODIGO LIKE '%1%'").arg(order[1]));
                say(QStringLiteral("filas %1").arg(rs.Fields(0).Value().toLong()));
            } catch (const RuntimeError& e) {
                say(QStringLiteral("error %1: %2").arg(cn.Errors().Count() ? cn.Errors()[0].NativeError() : 0).arg(e.Description()));
            }
        } else if (order.value(0) == u"reabre") {
            cn.Close();
            try {
                cn.Open(connection);
                say(QStringLiteral("abierta"));
            } catch (const RuntimeError& e) {
                say(QStringLiteral("error %1: %2").arg(cn.Errors().Count() ? cn.Errors()[0].NativeError() : 0).arg(e.Description()));
            }
        } else if (order.value(0) == u"cierra") {
            cn.Close();
            say(QStringLiteral("cerrada"));
        } else {
            say(QStringLiteral("orden desconocida: ") + QString::fromStdString(line));
        }
    }
    return 0;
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
    const QString connection = QStringLiteral("Provider=SQLOLEDB;Server=(local);Database =%1;").arg(args[3]);
    try {
        cn.Open(connection);
        if (args[1] == u"station") {
            std::puts("@ abierta");
            std::fflush(stdout);
            return serveOrders(cn, connection);
        }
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
