// Single-row inserts, each in its own transaction, as the station records pieces:
// written in the SQL Server dialect through ado::Connection, against the same
// rows through raw sqlite3 prepared statements on an identical database, in one
// run, on disk and again on a memory file system where fsync costs nothing (the
// CPU-only ratio; seven rounds there, two on disk, the best of each side). Prints
// the ratios (goals: at most 1.5, 1.3 CPU-only) and the translator's own rate.
//
//   bench_ado_inserts [rows] [folder]     (default 2000 rows, a temporary folder)
#include "platform/ado/Connection.h"
#include "platform/ado/sqlite/DatabaseFile.h"
#include "platform/ado/sqlite/Functions.h"
#include "platform/ado/sqlite/TextFold.h"
#include "platform/ado/sqlite/Tokenizer.h"
#include "platform/ado/sqlite/Translator.h"
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include "Metas.h"
#include <cstdio>
#include <vector>
#include <sqlite3.h>

namespace {

const char* kSchema =
    "CREATE TABLE V_MV_TROPA_CUARTEODESP (\n"
    "  ID INTEGER PRIMARY KEY AUTOINCREMENT, IDPREPARACION INT, IDTROPA INT, IDPLANILLA INT,\n"
    "  ORDEN INT DEFAULT 0, SECUENCIA SMALLINT, IDARTICULO VARCHAR(25) COLLATE SQLSRV,\n"
    "  KG DECIMAL(18,4), FechaElaboracion DATETIME, FechaAlta DATETIME,\n"
    "  ClaveRomaneo VARCHAR(25) COLLATE SQLSRV,\n"
    "  CONSTRAINT len_IDARTICULO CHECK (length(IDARTICULO) <= 25),\n"
    "  CONSTRAINT len_ClaveRomaneo CHECK (length(ClaveRomaneo) <= 25));\n"
    "CREATE INDEX IX_PREP ON V_MV_TROPA_CUARTEODESP (IDPREPARACION, SECUENCIA);\n";

QString article(int i) { return QString::number(20101 + i % 20).rightJustified(25, u' '); }

double dialectRun(const QString& folder, int rows)
{
    qputenv("STATION_DATA_DIR", QFile::encodeName(folder));
    ado::Connection cn;
    cn.Open(QStringLiteral("PROVIDER=SQLOLEDB;Server=(local);Database =dialecto;UId=x;Pwd=x;"));
    // The statement texts are made before timing: both sides time the database work.
    QStringList inserts;
    for (int i = 0; i < rows; ++i)
        inserts << QStringLiteral(" INSERT INTO V_MV_TROPA_CUARTEODESP (IDPLANILLA,IDTROPA,ORDEN,KG,idArticulo,SECUENCIA, "
                                  "FechaElaboracion, FechaAlta, ClaveRomaneo, idpreparacion)  VALUES (502,1002,0,%1,'%2',%3,"
                                  "'05/03/2026','05/03/2026 10:15:00','D%4','7')")
                       .arg(10 + (i % 500) / 10.0).arg(article(i)).arg(i + 1).arg(200 + i);
    const QString begin = QStringLiteral("BEGIN TRANSACTION");
    const QString commit = QStringLiteral("COMMIT TRANSACTION");
    QElapsedTimer t;
    t.start();
    for (const QString& insert : inserts) {
        cn.Execute(begin);
        cn.Execute(insert);
        cn.Execute(commit);
    }
    return t.nsecsElapsed() / 1e9;
}

double rawRun(const QString& file, int rows)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    ado::sqlite::SessionState session;
    ado::sqlite::registerCollation(db);
    ado::sqlite::registerFunctions(db, &session);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON", nullptr, nullptr, nullptr);
    sqlite3_stmt *begin, *insert, *commit;
    sqlite3_prepare_v2(db, "BEGIN IMMEDIATE", -1, &begin, nullptr);
    sqlite3_prepare_v2(db, "COMMIT", -1, &commit, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO V_MV_TROPA_CUARTEODESP (IDPLANILLA,IDTROPA,ORDEN,KG,IDARTICULO,SECUENCIA,"
                           "FechaElaboracion,FechaAlta,ClaveRomaneo,IDPREPARACION) VALUES (?,?,?,?,?,?,?,?,?,?)",
                       -1, &insert, nullptr);
    std::vector<QByteArray> articles, claves;
    for (int i = 0; i < rows; ++i) {
        articles.push_back(article(i).toUtf8());
        claves.push_back(QStringLiteral("D%1").arg(200 + i).toUtf8());
    }
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < rows; ++i) {
        sqlite3_step(begin);
        sqlite3_reset(begin);
        const QByteArray& art = articles[size_t(i)];
        const QByteArray& clave = claves[size_t(i)];
        sqlite3_bind_int(insert, 1, 502);
        sqlite3_bind_int(insert, 2, 1002);
        sqlite3_bind_int(insert, 3, 0);
        sqlite3_bind_double(insert, 4, 10 + (i % 500) / 10.0);
        sqlite3_bind_text(insert, 5, art.constData(), int(art.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(insert, 6, i + 1);
        sqlite3_bind_text(insert, 7, "2026-03-05 00:00:00", -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 8, "2026-03-05 10:15:00", -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 9, clave.constData(), int(clave.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(insert, 10, 7);
        if (sqlite3_step(insert) != SQLITE_DONE)
            std::fprintf(stderr, "raw insert failed: %s\n", sqlite3_errmsg(db));
        sqlite3_reset(insert);
        sqlite3_step(commit);
        sqlite3_reset(commit);
    }
    const double seconds = t.nsecsElapsed() / 1e9;
    sqlite3_finalize(begin);
    sqlite3_finalize(insert);
    sqlite3_finalize(commit);
    sqlite3_close_v2(db);
    return seconds;
}

// The translator alone, on statements that all differ in shape (no cache).
double translatorRate()
{
    const QStringList shapes = {
        QStringLiteral("SELECT TOP 1 * FROM T%1 with(nolock) WHERE LTRIM(RTRIM(CODIGO)) = 'x' AND F > '05/03/2026'"),
        QStringLiteral(" INSERT INTO T%1 (A,B,C) VALUES (1, 'b' + 'c', ISNULL(NULL, 2))"),
        QStringLiteral("UPDATE T%1 SET A = CONVERT(varchar(10), getDate(), 103) WHERE [ID] = 5"),
        QStringLiteral("\r\n delete   T%1    where id = 7"),
        QStringLiteral("SELECT CATEGORIA, SECUENCIA,LADO, KG FROM T%1 WHERE (NROREMITO = '' OR NROREMITO IS NULL ) and  kg > 1 ORDER BY FECHA DESC"),
    };
    const int n = 20000;
    QStringList texts;
    for (int i = 0; i < n; ++i)
        texts << shapes[i % shapes.size()].arg(i);
    QElapsedTimer t;
    t.start();
    int steps = 0;
    for (const QString& text : texts) {
        const auto tokens = ado::sqlite::tokenize(text);
        steps += int(ado::sqlite::translateBatch(tokens).steps.size());
    }
    const double seconds = t.nsecsElapsed() / 1e9;
    return steps / seconds;
}

// Both sides in fresh files under a new folder made from `plantilla` (QTemporaryDir's
// template; "" the system's temporary folder), `rounds` times alternating, each
// on fresh files; the best of each side counts. Prints the times and returns the
// ratio.
double medir(const QString& plantilla, int rows, const char* title, int rounds)
{
    QTemporaryDir temp(plantilla);
    const QString folder = temp.path();
    QFile schema(QDir(folder).filePath(QStringLiteral("schema.sql")));
    schema.open(QIODevice::WriteOnly);
    schema.write(kSchema);
    schema.close();

    double dialect = 1e9, raw = 1e9;
    for (int round = 0; round < rounds; ++round) {
        const QString d = QDir(folder).filePath(QStringLiteral("dialecto.db"));
        const QString r = QDir(folder).filePath(QStringLiteral("crudo.db"));
        for (const QString& f : {d, r}) {
            for (const char* suffix : {"", "-wal", "-shm"})
                QFile::remove(f + QLatin1String(suffix));
            ado::sqlite::createDatabaseFile(f, {schema.fileName()});
        }
        raw = std::min(raw, rawRun(r, rows));
        dialect = std::min(dialect, dialectRun(folder, rows));
    }
    std::printf("single-row inserts, one transaction each, %d rows, %s, folder %s\n", rows, title, qPrintable(folder));
    std::printf("  raw sqlite3 prepared statements: %8.3f s  (%8.0f rows/s)\n", raw, rows / raw);
    std::printf("  dialect through ado::Connection: %8.3f s  (%8.0f rows/s)\n", dialect, rows / dialect);
    return dialect / raw;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int rows = args.size() > 1 ? std::max(args[1].toInt(), 10) : 2000;
    const QString plantilla = args.size() > 2 ? QDir(args[2]).filePath(QStringLiteral("bench-XXXXXX")) : QString();
    bench::Metas metas;
    const double disk = medir(plantilla, rows, "on disk", 2);
    std::printf("  ratio dialect / raw: %.2f %s\n", disk, metas.hasta(disk, 1.5).c_str());
    // On a memory file system fsync costs nothing: what is left is the code's CPU.
    const QString memory = QStringLiteral("/dev/shm");
    if (QFileInfo(memory).isDir() && QFileInfo(memory).isWritable()) {
        // Its rounds are short: more of them keep a busy machine's pauses out.
        const double cpu = medir(QDir(memory).filePath(QStringLiteral("bench-XXXXXX")), rows, "memory file system", 7);
        std::printf("  CPU-only ratio dialect / raw: %.2f %s\n", cpu, metas.hasta(cpu, 1.3).c_str());
    }
    std::printf("translator alone (tokenize + translate, no cache): %.0f statements/s\n", translatorRate());
    return metas.fin();
}
