// A second program on the same database, for the tests that need one:
//   ado_test_child commit <data folder> <database>  commits a row, says "committed", waits
//   ado_test_child lock <data folder> <database>    holds a write transaction, says "locked", waits
// The test kills it with SIGKILL.
#include "platform/ado/Connection.h"
#include <QCoreApplication>
#include <QFile>
#include <QThread>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4)
        return 2;
    qputenv("STATION_DATA_DIR", QFile::encodeName(args[2]));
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
