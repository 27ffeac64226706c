// The paged grid's engine against raw sqlite3, in one run on files built in a
// temporary folder:
//  - pages: the first page, a middle page reached with Next and the last page of
//    a 10,000-row table and of a 1,000,000-row one (goal: the large table's pages
//    cost at most 1.5 times the small one's);
//  - LoadCvDBGrid on 1,000,000 rows against raw sqlite3 counting the rows and
//    reading the first page (goal: at most 3);
//  - the statement export of 100,000 rows against libxlsxwriter fed by raw
//    sqlite3 with the same cells (goal: at most 3).
// Prints times and ratios; a missed goal is marked and counted in the exit code
// (Metas.h).
//
//   bench_grilla [large rows] [folder]   (default 1000000, a temporary folder)
#include "ConexionDemo.h"
#include "CrudoBench.h"
#include "Metas.h"
#include "controls/CvDbGrid.h"
#include "controls/ModExportarExcel.h"
#include "data/CarpetaPrograma.h"
#include "data/DB_Dll.h"
#include "data/GlobalesSesion.h"
#include "platform/ado/sqlite/DatabaseFile.h"
#include "platform/runtime/TimeZone.h"
#include "platform/ui/ScriptedDialogs.h"
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <sqlite3.h>
#include <xlsxwriter.h>

namespace {

// Round count for the load and export measurements, and the default of medir; the page timings use
// kRondasPagina instead.
constexpr int kRondas = 3;
constexpr int kRondasPagina = 30; // a page costs a fraction of a millisecond: more rounds
// Rows per page for both engines; the raw load query at 786 has its own LIMIT 20 in its SQL text.
constexpr long kPagina = 20;
// Used only in the export line's printout; both export queries have the limit 100000 in their own
// SQL text.
constexpr long kExportadas = 100000;

using bench::Crudo;

// Builds the demo database and then adds BENCH_GRILLA with `filas` rows. For example, row i = 1234
// gets Codigo "00001234", Nombre "ARTICULO DE PRUEBA 237" (1234 % 997), a date 534 days after
// 2024-01-01 (1234 % 700) at 10:34 (1234 % 60), and Importe 308.5 (1234 / 4).
void crearBase(const QString& carpeta, const QString& nombre, long filas)
{
    const QString archivo = QDir(carpeta).filePath(nombre + QStringLiteral(".db"));
    const QDir db(QStringLiteral(STATION_SOURCE_DIR) + QStringLiteral("/db"));
    ado::sqlite::createDatabaseFile(archivo, {db.filePath(QStringLiteral("schema.sql")), db.filePath(QStringLiteral("demo.sql"))});
    Crudo c(archivo);
    // The trailing BEGIN leaves the CREATE outside the transaction and opens the one that holds
    // every insert, which is committed at 635.
    sqlite3_exec(c.db,
                 "CREATE TABLE BENCH_GRILLA (ID INTEGER PRIMARY KEY, Codigo VARCHAR(10) COLLATE SQLSRV, "
                 "Nombre VARCHAR(40) COLLATE SQLSRV, Fecha DATETIME, Importe DECIMAL(18,4)); BEGIN",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* s = c.preparar("INSERT INTO BENCH_GRILLA VALUES (?, ?, ?, ?, ?)");
    // IDs run from 1 to filas in insertion order, so ORDER BY ID and WHERE ID <= 100000 give the
    // first rows as written.
    for (long i = 1; i <= filas; ++i) {
        // Eight digits with leading zeros; the largest allowed count, 5000000, still fits in
        // eight, so every code has the same width.
        const QByteArray codigo = QByteArray::number(qlonglong(i)).rightJustified(8, '0');
        const QByteArray nombre = "ARTICULO DE PRUEBA " + QByteArray::number(qlonglong(i % 997));
        const QByteArray fecha = QDateTime(QDate(2024, 1, 1).addDays(i % 700), QTime(10, int(i % 60), 0))
                                     .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                                     .toLatin1();
        sqlite3_bind_int64(s, 1, i);
        sqlite3_bind_text(s, 2, codigo.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(s, 3, nombre.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(s, 4, fecha.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(s, 5, double(i % 10000) / 4);
        sqlite3_step(s);
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    sqlite3_exec(c.db, "COMMIT", nullptr, nullptr, nullptr);
}

// Runs f `rondas` times and returns the fastest run in seconds. The 1e9 start is replaced by the
// first real run. Everything f does, including opening files or connections, is timed.
double medir(const std::function<void()>& f, int rondas = kRondas)
{
    double mejor = 1e9;
    for (int r = 0; r < rondas; ++r) {
        QElapsedTimer t;
        t.start();
        f();
        mejor = std::min(mejor, t.nsecsElapsed() / 1e9);
    }
    return mejor;
}

// Errors are shown (and answered by the scripted dialogs); the outcome in gOpenFlag is not checked
// here.
void abrir(DB_Dll& db, const QString& nombre)
{
    bench::abrirDemo(db, nombre, true);
}

// Seconds for the first, middle and last page, and the rows each read returned, in the same order:
// 0 first, 1 middle, 2 last.
struct Tiempos {
    double primera, media, ultima;
    size_t filas[3];
};

// The three pages through the engine (what both grids run for a page).
Tiempos paginas(DB_Dll& db)
{
    // This engine is prepared and counted once, untimed, to learn the last page and the total that
    // the fresh engines below reuse.
    MotorGrilla m(db, CaraGrilla{true, true});
    m.mSql = QStringLiteral("SELECT * FROM BENCH_GRILLA ");
    m.mPageSize = kPagina;
    m.Preparar();
    m.CargarCampos();
    m.ArmarOrden(QString());
    m.Contar();
    // For a last page of 50000, the middle is 25000, and the Next below starts from page 24999.
    const int ultima = m.mUltimaPagina, media = ultima / 2;
    Tiempos t{};
    // A page read by a fresh engine (no boundary known): only the read is timed.
    const auto fresca = [&](int pagina, size_t* filas) {
        double mejor = 1e9;
        for (int r = 0; r < kRondasPagina; ++r) {
            // A new engine in each round, so no boundary from an earlier read helps. The total and
            // last page are copied from m instead of calling Contar, which keeps the count out of
            // the timed read.
            MotorGrilla otro(db, CaraGrilla{true, true});
            otro.mSql = m.mSql;
            otro.mPageSize = kPagina;
            otro.Preparar();
            otro.CargarCampos();
            otro.ArmarOrden(QString());
            otro.mTotalRegistros = m.mTotalRegistros;
            otro.mUltimaPagina = ultima;
            QElapsedTimer x;
            x.start();
            *filas = otro.LeerPagina(pagina).filas.size();
            mejor = std::min(mejor, x.nsecsElapsed() / 1e9);
        }
        return mejor;
    };
    t.primera = fresca(1, &t.filas[0]);
    t.ultima = fresca(ultima, &t.filas[2]);
    // The Next from the page before the middle one: only the Next is timed.
    t.media = 1e9;
    for (int r = 0; r < kRondasPagina; ++r) {
        // This untimed read of the page before leaves the engine positioned there, so the timed
        // read of `media` is a Next from its neighbour and not a fresh read.
        m.LeerPagina(media - 1);
        QElapsedTimer x;
        x.start();
        t.filas[1] = m.LeerPagina(media).filas.size();
        t.media = std::min(t.media, x.nsecsElapsed() / 1e9);
    }
    return t;
}

// Opening the file, building the workbook and closing it, which writes the file, all fall inside
// the timed lambda. In constant-memory mode libxlsxwriter requires rows in ascending order; here
// the header is row 0 and each data row follows it.
double exportarCrudo(const QString& archivoDb, const QString& destino)
{
    return medir([&] {
        Crudo c(archivoDb);
        lxw_workbook_options o{};
        o.constant_memory = LXW_TRUE;
        lxw_workbook* libro = workbook_new_opt(QFile::encodeName(destino).constData(), &o);
        lxw_worksheet* hoja = workbook_add_worksheet(libro, nullptr);
        lxw_format* cabecera = workbook_add_format(libro);
        format_set_bold(cabecera);
        lxw_format* texto = workbook_add_format(libro);
        format_set_num_format(texto, "@");
        lxw_format* numero = workbook_add_format(libro);
        format_set_num_format(numero, "#,##0.00");
        lxw_format* fecha = workbook_add_format(libro);
        format_set_num_format(fecha, "dd/mm/yyyy hh:mm:ss");
        const char* titulos[] = {"Codigo", "Nombre", "Fecha", "Importe"};
        for (int i = 0; i < 4; ++i)
            worksheet_write_string(hoja, 0, lxw_col_t(i), titulos[i], cabecera);
        sqlite3_stmt* s = c.preparar("SELECT Codigo, Nombre, Fecha, Importe FROM BENCH_GRILLA WHERE ID <= 100000 ORDER BY ID");
        lxw_row_t fila = 1;
        while (sqlite3_step(s) == SQLITE_ROW) {
            worksheet_write_string(hoja, fila, 0, reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), texto);
            worksheet_write_string(hoja, fila, 1, reinterpret_cast<const char*>(sqlite3_column_text(s, 1)), texto);
            // The stored text is split into a workbook date: "2025-06-18 10:34:00" becomes {2025,
            // 6, 18, 10, 34, 0.0}.
            const QDateTime d = QDateTime::fromString(QString::fromLatin1(reinterpret_cast<const char*>(sqlite3_column_text(s, 2))),
                                                      QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            lxw_datetime v{d.date().year(), d.date().month(), d.date().day(), d.time().hour(), d.time().minute(), double(d.time().second())};
            worksheet_write_datetime(hoja, fila, 2, &v, fecha);
            worksheet_write_number(hoja, fila, 3, sqlite3_column_double(s, 3), numero);
            ++fila;
        }
        sqlite3_finalize(s);
        workbook_close(libro);
    });
}

} // namespace

int main(int argc, char** argv)
{
    pinLocalTimeZone();
    // The grid is a widget, so a QApplication is needed; it is drawn offscreen unless the caller
    // chose a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    // A bad count is clamped, not refused: "5" gives 20000, "9000000" gives 5000000, and text that
    // is no number reads as 0, so it also gives 20000.
    const long grandes = args.size() > 1 ? std::clamp(args[1].toLong(), 20000L, 5000000L) : 1000000L;
    // With no second argument the empty template means the system's temporary folder. A given
    // folder is not checked here.
    QTemporaryDir temp(args.size() > 2 ? QDir(args[2]).filePath(QStringLiteral("bench-XXXXXX")) : QString());
    QElapsedTimer armado;
    armado.start();
    crearBase(temp.path(), QStringLiteral("chica"), 10000);
    crearBase(temp.path(), QStringLiteral("grande"), grandes);
    std::printf("databases of 10000 and %ld rows built in %.1f s, folder %s\n", grandes, armado.nsecsElapsed() / 1e9,
                qPrintable(temp.path()));

    bench::usarCarpeta(temp.path());
    ui::ScriptedDialogs dialogos;
    dialogos.onFailure = [](const QString& que) { std::fprintf(stderr, "unexpected box: %s\n", qPrintable(que)); };
    gUsuarioActual = QStringLiteral("admin");
    // The small database has a local connection. The large one is opened on the global connection
    // that LiberarGDB releases at the end and that ExportarSentencia receives.
    DB_Dll chica;
    abrir(chica, QStringLiteral("chica"));
    DB_Dll& grande = gDB();
    abrir(grande, QStringLiteral("grande"));

    bench::Metas metas;
    // Each page ratio divides the large table's time by the small table's, with a goal of 1.5.
    const Tiempos a = paginas(chica), b = paginas(grande);
    std::printf("pages of %ld rows, best of %d         10000 rows   %ld rows   ratio\n", kPagina, kRondasPagina, grandes);
    std::printf("  first page                         %8.2f ms  %8.2f ms  %.2f %s\n", a.primera * 1000, b.primera * 1000,
                b.primera / a.primera, metas.hasta(b.primera / a.primera, 1.5).c_str());
    std::printf("  middle page reached with Next      %8.2f ms  %8.2f ms  %.2f %s\n", a.media * 1000, b.media * 1000,
                b.media / a.media, metas.hasta(b.media / a.media, 1.5).c_str());
    std::printf("  last page                          %8.2f ms  %8.2f ms  %.2f %s\n", a.ultima * 1000, b.ultima * 1000,
                b.ultima / a.ultima, metas.hasta(b.ultima / a.ultima, 1.5).c_str());
    std::printf("  rows read: %zu, %zu, %zu and %zu, %zu, %zu\n", a.filas[0], a.filas[1], a.filas[2], b.filas[0], b.filas[1], b.filas[2]);

    // LoadCvDBGrid against raw count + first page.
    const QString archivoGrande = QDir(temp.path()).filePath(QStringLiteral("grande.db"));
    // The raw load counts the rows and reads the first 20 in ID order; opening the file is part of
    // each timed round.
    const double crudoCarga = medir([&] {
        Crudo c(archivoGrande);
        sqlite3_stmt* n = c.preparar("SELECT COUNT(*) FROM BENCH_GRILLA");
        sqlite3_step(n);
        sqlite3_finalize(n);
        sqlite3_stmt* p = c.preparar("SELECT ID, Codigo, Nombre, Fecha, Importe FROM BENCH_GRILLA ORDER BY ID LIMIT 20");
        while (sqlite3_step(p) == SQLITE_ROW) {
        }
        sqlite3_finalize(p);
    });
    // A new grid in each round, so nothing read by an earlier round is reused.
    const double carga = medir([&] {
        CvDbGrid g;
        g.InitProperties();
        g.setSql(QStringLiteral("SELECT * FROM BENCH_GRILLA"));
        g.setPageSize(kPagina);
        g.LoadCvDBGrid();
    });
    std::printf("LoadCvDBGrid on %ld rows: raw count + first page %.2f ms, grid %.2f ms, ratio %.2f %s\n", grandes,
                crudoCarga * 1000, carga * 1000, carga / crudoCarga, metas.hasta(carga / crudoCarga, 3).c_str());

    const QString destino = QDir(temp.path()).filePath(QStringLiteral("crudo.xlsx"));
    // The raw side writes crudo.xlsx and the program writes export.xlsx, each rewritten every
    // round in the temporary folder.
    const double crudoExp = exportarCrudo(archivoGrande, destino);
    const QString nuestro = QDir(temp.path()).filePath(QStringLiteral("export.xlsx"));
    const double exp = medir([&] {
        ModExportarExcel::ExportarSentencia(grande,
                                            QStringLiteral("SELECT Codigo, Nombre, Fecha, Importe FROM BENCH_GRILLA WHERE ID <= 100000 ORDER BY ID"),
                                            false, QString(), QString(), nuestro, QString(), {});
    });
    std::printf("export of %ld rows: raw sqlite3 + libxlsxwriter %.1f ms, ExportarSentencia %.1f ms, ratio %.2f %s\n",
                kExportadas, crudoExp * 1000, exp * 1000, exp / crudoExp, metas.hasta(exp / crudoExp, 3).c_str());
    // The global connection is released before main returns; the temporary folder is removed when
    // `temp` is destroyed.
    LiberarGDB();
    return metas.fin();
}
