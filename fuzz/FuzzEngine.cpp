// The translator and the embedded engine as a caller would meet them: the input
// is a batch in the SQL Server dialect, run through ado::Connection on a small
// database (tests/platform/ado/engine.sql with fuzz/caches.sql, whose fixed
// registration time keeps the clock out of what is read), every value read back
// and converted as the program does. Any failure must come back as an error object.
//
// The input may hold up to two more batches before it, each ended by a NUL byte:
// with one, that one is a second connection's, standing for another station
// changing the schema under the first: run and committed before the first
// connection's batch, so that the batch meets whatever tables and columns the
// second made, changed or dropped since (DROP, ALTER ... RENAME, ADD, DROP
// COLUMN, RENAME COLUMN). With two, the first is the first connection's own,
// run in a transaction that is rolled back (a change of the schema it took back)
// before the second connection's.
//
// After every batch each date column holds dates alone (DateColumns.h), and the
// batch gives what it gives a connection opened afresh on the same database:
// what the first connection keeps of the schema it met before never shows. (Not
// compared: a batch that reads the clock or chance, the session's values, or the
// last identity and row count, which are the connection's own.)
//
// The engine itself may be asked for unbounded work (a recursive query, a huge
// blob): each connection gets a budget of engine steps and a 1 MB value limit, so
// that only our own code can be slow or large.
#include "ClockOrChance.h"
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
bool g_outOfSteps = false; // a run ran out of its budget

int onProgress(void*)
{
    if (++g_steps <= 20000) // about 20 million engine instructions
        return 0;
    g_outOfSteps = true;
    return 1;
}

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

    static QString connectionString() { return QStringLiteral("PROVIDER=SQLOLEDB;Server=(local);Database=motor;UId=a;Pwd=a;"); }

    // A fresh copy now and then, so that what earlier inputs committed does not pile up.
    void reopen()
    {
        for (ado::Connection* c : {&cn, &other})
            if (c->State() != 0)
                c->Close();
        ado::sqlite::createDatabaseFile(QDir(dir.path()).filePath(QStringLiteral("motor.db")),
                                        {QStringLiteral(STATION_SOURCE_DIR "/tests/platform/ado/engine.sql"),
                                         QStringLiteral(STATION_SOURCE_DIR "/fuzz/caches.sql")});
        for (ado::Connection* c : {&cn, &other})
            c->Open(connectionString());
    }
};

// Rolls back whatever the connection holds open: it would hold the write lock.
void rollBack(ado::Connection& c)
{
    try {
        if (c.knownTranCount().value_or(1) > 0)
            c.RollbackTrans();
    } catch (const RuntimeError&) {
    }
}

// Runs a batch and rolls back whatever it left open; failures are the batch's.
void runAndRollBack(ado::Connection& c, const QString& sql)
{
    g_steps = 0;
    try {
        c.Execute(sql);
    } catch (const RuntimeError&) {
    }
    rollBack(c);
}

// A value as the program reads it: as text, number, date and amount.
QString readValue(const Variant& v)
{
    (void)v.toDouble();
    (void)v.toDateTime();
    try {
        (void)v.toMoney();
    } catch (const RuntimeError&) {
    }
    return v.isNull() ? QStringLiteral("NULL;") : QStringLiteral("%1:%2;").arg(int(v.type())).arg(v.toString());
}

// Everything a caller can read of a batch, written out: its rows (the first
// thousand) with their fields' names, types and sizes, or its errors.
QString outcome(ado::Connection& c, const QString& sql)
{
    QString out;
    try {
        long affected = -1;
        ado::Recordset rs = c.Execute(sql, &affected);
        out += QStringLiteral("affected %1;").arg(affected);
        if (rs.State() != 0) {
            for (int k = 0; k < int(rs.Fields().Count()); ++k)
                out += QStringLiteral("%1:%2:%3 ").arg(rs.Fields(k).Name()).arg(rs.Fields(k).Type()).arg(rs.Fields(k).DefinedSize());
            for (int row = 0; row < 1000 && !rs.EOF_(); ++row, rs.MoveNext()) {
                out += u'|';
                for (int k = 0; k < int(rs.Fields().Count()); ++k)
                    out += readValue(rs.Fields(k).Value());
            }
        }
    } catch (const RuntimeError&) {
        for (int k = 0; k < int(c.Errors().Count()); ++k)
            out += QStringLiteral("error %1 %2 %3;").arg(c.Errors()[k].Number()).arg(c.Errors()[k].NativeError()).arg(c.Errors()[k].Description());
    }
    return out;
}

// What a connection keeps of its session and its last statements: a batch that
// reads it answers otherwise on a fresh connection.
bool readsSession(const QString& batch)
{
    static const QStringList words = {
        QStringLiteral("session_context"), QStringLiteral("@@identity"), QStringLiteral("scope_identity"),
        QStringLiteral("@@rowcount"),      QStringLiteral("@@error"),    QStringLiteral("last_insert_rowid"),
        QStringLiteral("changes"),         QStringLiteral("total_changes"), QStringLiteral("@@trancount"),
        QStringLiteral("sqlsrv_trancount"),
    };
    return fuzzing::namesAnyOf(batch, words);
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
    QList<QByteArray> parts = input.split('\0');
    const QString sql = QString::fromUtf8(parts.takeLast());
    if (parts.size() >= 2) { // the first connection's own change, taken back
        try {
            engine.cn.BeginTrans();
        } catch (const RuntimeError&) {
        }
        runAndRollBack(engine.cn, QString::fromUtf8(parts.takeFirst()));
    }
    if (!parts.isEmpty())
        runAndRollBack(engine.other, QString::fromUtf8(parts.join('\0')));
    g_steps = 0;
    g_outOfSteps = false;
    QString answer;
    try {
        engine.cn.BeginTrans();
        answer = outcome(engine.cn, sql);
    } catch (const RuntimeError&) {
    }
    const bool outOfSteps = g_outOfSteps;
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
    rollBack(engine.cn); // whatever the batch left open, and the one begun here
    if (outOfSteps || fuzzing::readsClockOrChance(sql) || readsSession(sql))
        return 0;
    // The same batch on a connection opened afresh, in a transaction rolled back.
    ado::Connection fresh;
    g_steps = 0;
    g_outOfSteps = false;
    QString freshAnswer;
    try {
        fresh.Open(Engine::connectionString());
        fresh.BeginTrans();
        freshAnswer = outcome(fresh, sql);
    } catch (const RuntimeError&) {
        return 0; // the file is held or the connection could not open: nothing to compare
    }
    rollBack(fresh);
    if (answer != freshAnswer && !g_outOfSteps) {
        std::fprintf(stderr, "batch: %s\nkept:  %s\nfresh: %s\n", sql.toUtf8().constData(), answer.toUtf8().constData(),
                     freshAnswer.toUtf8().constData());
        std::abort();
    }
    return 0;
}
