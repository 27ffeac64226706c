// The translator and the embedded engine as a caller would meet them: the input
// is a batch in the SQL Server dialect, run through ado::Connection on a small
// database (tests/platform/ado/engine.sql), every value read back and converted
// as the program does. Any failure must come back as an error object.
//
// A second connection on the same database stands for another station changing
// the schema under the first: the text before the input's first NUL byte (when
// it has one) is its batch, run and committed before the first connection's, so
// that each batch of the first meets whatever tables and columns the second made,
// changed or dropped since its last one (DROP, ALTER ... RENAME, ADD, DROP COLUMN).
//
// After every batch each date column holds dates alone (DateColumns.h).
//
// The engine itself may be asked for unbounded work (a recursive query, a huge
// blob): each connection gets a budget of engine steps and a 1 MB value limit, so
// that only our own code can be slow or large.
#include "DateColumns.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Field.h"
#include "platform/ado/Recordset.h"
#include "platform/ado/sqlite/DatabaseFile.h"
#include "platform/runtime/RuntimeError.h"
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <memory>
#include <sqlite3.h>

namespace {

int g_steps = 0;

int onProgress(void*) { return ++g_steps > 20000; } // about 20 million engine instructions

int limitConnection(sqlite3* db, char**, const sqlite3_api_routines*)
{
    sqlite3_progress_handler(db, 1000, onProgress, nullptr);
    sqlite3_limit(db, SQLITE_LIMIT_LENGTH, 1000000);
    return SQLITE_OK;
}

struct Engine {
    QTemporaryDir dir;
    ado::Connection cn;
    ado::Connection other; // the second connection, changing the schema
    int runs = 0;

    Engine()
    {
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(limitConnection));
        qputenv("STATION_DATA_DIR", QFile::encodeName(dir.path()));
        reopen();
    }

    // A fresh copy now and then, so that what earlier inputs committed does not pile up.
    void reopen()
    {
        for (ado::Connection* c : {&cn, &other})
            if (c->State() != 0)
                c->Close();
        ado::sqlite::createDatabaseFile(QDir(dir.path()).filePath(QStringLiteral("motor.db")),
                                        {QStringLiteral(STATION_SOURCE_DIR "/tests/platform/ado/engine.sql")});
        for (ado::Connection* c : {&cn, &other})
            c->Open(QStringLiteral("PROVIDER=SQLOLEDB;Server=(local);Database=motor;UId=a;Pwd=a;"));
    }
};

void readAll(ado::Recordset& rs)
{
    if (rs.State() == 0)
        return;
    for (int row = 0; row < 1000 && !rs.EOF_(); ++row) {
        const int n = int(rs.Fields().Count());
        for (int c = 0; c < n; ++c) {
            const Variant v = rs.Fields(c).Value();
            (void)v.toString();
            (void)v.toDouble();
            (void)v.toDateTime();
            try {
                (void)v.toMoney();
            } catch (const RuntimeError&) {
            }
        }
        rs.MoveNext();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_engine";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    static Engine engine;
    if (++engine.runs % 2000 == 0)
        engine.reopen();
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype split = input.indexOf('\0');
    if (split >= 0) {
        g_steps = 0;
        try {
            engine.other.Execute(QString::fromUtf8(input.left(split)));
        } catch (const RuntimeError&) {
        }
        try {
            if (engine.other.knownTranCount().value_or(1) > 0) // whatever it left open would hold the write lock
                engine.other.RollbackTrans();
        } catch (const RuntimeError&) {
        }
    }
    const QString sql = QString::fromUtf8(input.mid(split + 1));
    g_steps = 0;
    try {
        engine.cn.BeginTrans();
        ado::Recordset rs = engine.cn.Execute(sql);
        readAll(rs);
    } catch (const RuntimeError&) {
    }
    g_steps = 0;
    const QString dates = fuzzing::datesOutOfForm([](const QString& query) {
        std::vector<QStringList> rows;
        for (ado::Recordset rs = engine.cn.Execute(query); rs.State() != 0 && !rs.EOF_(); rs.MoveNext()) {
            QStringList& row = rows.emplace_back();
            for (int c = 0; c < int(rs.Fields().Count()); ++c)
                row << rs.Fields(c).Value().toString();
        }
        return rows;
    });
    if (!dates.isEmpty()) {
        std::fprintf(stderr, "batch: %s\n%s\n", sql.toUtf8().constData(), dates.toUtf8().constData());
        std::abort();
    }
    try {
        engine.cn.RollbackTrans(); // whatever the batch left open, and the one begun here
    } catch (const RuntimeError&) {
    }
    return 0;
}
