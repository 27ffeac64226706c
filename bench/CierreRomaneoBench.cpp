// Closing a slaughter list: the closing service on a lot of N animals (default
// 400, four categories, one without its article), against the same rows written
// through raw sqlite3 prepared statements in one transaction, in one run and on
// the same disk. Each side closes kRondas lots of its own and the best closing
// counts (the first pays for the missing article, and a closing is a handful of
// milliseconds, which one slow write to the disk would swamp). Prints ms per
// animal and the ratio (goal: at most kMaxRazon; a missed goal is marked and
// counted in the exit code, Metas.h). A closing that did not close (on either
// side), or a box shown during one, leaves figures of no closing: the bench says
// which and exits with 1 whatever the ratio. Bad arguments print the usage and
// exit with 2.
//
//   bench_romaneo_cierre [animals] [folder]   (10 to 20000, default 400; an
//                                              existing folder, default a temporary one)
#include "ConexionDemo.h"
#include "EstacionBench.h"
#include "data/GlobalesSesion.h"
#include "platform/runtime/TimeZone.h"
#include "stations/romaneo/CierreRomaneo.h"
#include <QCoreApplication>
#include <QElapsedTimer>

namespace {

constexpr int kTropa = 2000;    // lot of the first round; round r closes kTropa + r
constexpr int kPlanilla = 900;  // its slaughter sheet, kPlanilla + r
constexpr int kRondas = 5;
// The service does what the raw statements do plus its checks (who holds each
// half, the lot's state, the voucher's number) and its statement building;
// measured side by side on a shared 8-core machine it cost 0.9 to 2.1 times the
// raw statements (the disk's flush at the commit dominates both): a service half
// as fast again misses the goal.
constexpr double kMaxRazon = 3;
const char* const kCategorias[] = {"NO", "VQ", "VA", "TE"}; // TE has no article in the demo

double kgd(int i) { return 100 + (i % 50) / 10.0; }
double kgi(int i) { return 101 + (i % 40) / 10.0; }

// The open lots with their slaughter lists, the same in both files.
void prepararTropas(const QString& archivo, int animales)
{
    bench::Crudo c(archivo);
    sqlite3_exec(c.db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* fila = c.preparar("INSERT INTO v_mv_tropa_romaneo (IDTROPA, IdPLanilla, secuencia, Categoria, kgd, kgi) "
                                    "VALUES (?,?,?,?,?,?)");
    for (int r = 0; r < kRondas; ++r) {
        sqlite3_exec(c.db,
                     QStringLiteral("INSERT INTO V_MV_TROPA (IDTROPA, IDPLANILLAMATANZA, fechahoraalta, comprador) VALUES "
                                    "(%1, %2, '2026-03-05 08:00:00', '200'); INSERT INTO V_MV_TROPA_PLANILLA "
                                    "(IDPLANILLAMATANZA, FECHAHORA, IDTROPA) VALUES (%2, '2026-03-06 06:00:00', %1)")
                         .arg(kTropa + r)
                         .arg(kPlanilla + r)
                         .toUtf8()
                         .constData(),
                     nullptr, nullptr, nullptr);
        for (int i = 0; i < animales; ++i) {
            sqlite3_bind_int(fila, 1, kTropa + r);
            sqlite3_bind_int(fila, 2, kPlanilla + r);
            sqlite3_bind_int(fila, 3, i + 1);
            sqlite3_bind_text(fila, 4, kCategorias[i % 4], -1, SQLITE_STATIC);
            sqlite3_bind_double(fila, 5, kgd(i));
            sqlite3_bind_double(fila, 6, kgi(i));
            sqlite3_step(fila);
            sqlite3_reset(fila);
        }
    }
    sqlite3_finalize(fila);
    sqlite3_exec(c.db, "COMMIT", nullptr, nullptr, nullptr);
}

// Closings that did not close, on either side, and boxes shown during them.
int fallos = 0;

// The service's closing of round r's lot, on the open connection.
double servicio(DB_Dll& db, int r, int animales)
{
    QElapsedTimer t;
    t.start();
    const ResultadoCierre resultado = CierreRomaneo(db).FinalizaRomaneo(QString::number(kTropa + r), animales);
    const double segundos = t.nsecsElapsed() / 1e9;
    if (!resultado.Cerrada()) {
        ++fallos;
        std::fprintf(stderr, "the closing of lot %d did not close: %s\n", kTropa + r, qPrintable(resultado.Mensaje()));
    }
    return segundos;
}

// The same rows of round r's lot written through raw sqlite3.
double crudo(bench::Crudo& c, int r, int animales)
{
    const QString tropa = QString::number(kTropa + r), planilla = QString::number(kPlanilla + r);
    const QByteArray antes = QStringLiteral("INSERT OR IGNORE INTO V_MA_ARTICULOS (IdArticulo,Descripcion,IdUnidad) VALUES "
                                            "('                       TE','TERNERO','KG'); DELETE FROM V_MV_TROPA_STOCK "
                                            "WHERE IDPLANILLA = %1 AND IDTROPA = %2")
                                 .arg(planilla, tropa)
                                 .toUtf8();
    const QByteArray insertar = QStringLiteral("INSERT INTO V_MV_TROPA_STOCK (idPlanilla,idTropa,comprador,categoria,secuencia,kg,"
                                               "fecha,lado) VALUES (%1,%2,'200',?,?,?,'2026-03-07 10:00:00',?)")
                                    .arg(planilla, tropa)
                                    .toUtf8();
    const QByteArray despues =
        QStringLiteral("INSERT OR IGNORE INTO V_TA_UNIDAD (IdUnidad,Descripcion) VALUES ('BL','BULTOS'); "
                       "INSERT INTO V_MV_STOCK (TC,IDCOMPROBANTE,IDCOMPLEMENTO,SECUENCIA,FECHA,IDARTICULO,DESCRIPCION,IDUNIDAD,"
                       "CANTIDADUD,CANTIDAD,IDDEPOSITO,IDMOTIVOSTOCK,CONTROLADOPOR,CANT_KG,CANT_BL,UNEGOCIO) "
                       "SELECT 'IR','0001%3X','0','1','2026-03-06 00:00:00',substr('                         ' || "
                       "categoria, -25),categoria,'  KG',SUM(kg),SUM(kg),'   1','   1','%2-%1',SUM(kg),COUNT(*),'   3' "
                       "FROM V_MV_TROPA_STOCK WHERE IDTROPA = %2 AND IDPLANILLA = %1 GROUP BY categoria; "
                       "UPDATE V_MV_TROPA SET fechahorafinromaneo = '2026-03-07 10:00:00' WHERE IDTROPA = %2 AND "
                       "fechahorafinromaneo IS NULL; COMMIT")
            .arg(planilla, tropa, QStringLiteral("%1").arg(r + 1, 8, 10, QLatin1Char('0')))
            .toUtf8();
    QElapsedTimer t;
    t.start();
    sqlite3_exec(c.db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_exec(c.db, antes.constData(), nullptr, nullptr, nullptr);
    sqlite3_stmt* media = c.preparar(insertar.constData());
    for (int i = 0; i < animales; ++i) {
        for (int lado = 0; lado < 2; ++lado) {
            sqlite3_bind_text(media, 1, kCategorias[i % 4], -1, SQLITE_STATIC);
            sqlite3_bind_int(media, 2, i + 1);
            sqlite3_bind_double(media, 3, lado == 0 ? kgd(i) : kgi(i));
            sqlite3_bind_text(media, 4, lado == 0 ? "D" : "I", -1, SQLITE_STATIC);
            sqlite3_step(media);
            sqlite3_reset(media);
        }
    }
    sqlite3_finalize(media);
    char* error = nullptr;
    if (sqlite3_exec(c.db, despues.constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        ++fallos;
        std::fprintf(stderr, "raw closing of lot %d: %s\n", kTropa + r, error ? error : "?");
        sqlite3_free(error);
        sqlite3_exec(c.db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    return t.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char** argv)
{
    pinLocalTimeZone();
    QCoreApplication app(argc, argv);
    const bench::Argumentos args = bench::leerArgumentos(app.arguments(), 400, 20000, "animals");
    const int animales = args.piezas;
    QTemporaryDir temp(args.plantillaTemporal);
    if (!temp.isValid()) {
        std::fprintf(stderr, "no temporary folder could be made (%s): %s\n", qPrintable(args.plantillaTemporal),
                     qPrintable(temp.errorString()));
        return 2;
    }
    QDir(temp.path()).mkpath(QStringLiteral("servicio"));
    QDir(temp.path()).mkpath(QStringLiteral("crudo"));
    const QString carpetaServicio = QDir(temp.path()).filePath(QStringLiteral("servicio"));
    prepararTropas(bench::crearBaseDemo(carpetaServicio, QStringLiteral("demo")), animales);
    const QString archivoCrudo = bench::crearBaseDemo(QDir(temp.path()).filePath(QStringLiteral("crudo")), QStringLiteral("demo"));
    prepararTropas(archivoCrudo, animales);

    ui::ScriptedDialogs dialogos;
    dialogos.onFailure = [](const QString& que) {
        ++fallos;
        std::fprintf(stderr, "unexpected box: %s\n", qPrintable(que));
    };
    // The two ways side by side, lot after lot, so that a busy moment of the
    // machine or the disk falls on both.
    bench::usarCarpeta(carpetaServicio);
    gUsuarioActual = QStringLiteral("admin");
    DB_Dll& db = gDB();
    bench::abrirDemo(db, QStringLiteral("demo"), true);
    double raw = 1e9, cierre = 1e9;
    {
        bench::Crudo c(archivoCrudo);
        for (int r = 0; r < kRondas; ++r) {
            raw = std::min(raw, crudo(c, r, animales));
            cierre = std::min(cierre, servicio(db, r, animales));
        }
    }
    LiberarGDB();
    bench::Metas metas;
    std::printf("closing the slaughter list of %d animals (%d stock rows), best of %d lots, folder %s\n", animales, 2 * animales,
                kRondas, qPrintable(temp.path()));
    std::printf("  raw sqlite3, one transaction:     %8.3f ms (%.4f ms per animal)\n", raw * 1000, raw * 1000 / animales);
    std::printf("  FinalizaRomaneo (the service):    %8.3f ms (%.4f ms per animal)\n", cierre * 1000,
                cierre * 1000 / animales);
    std::printf("  ratio service / raw: %.2f %s\n", cierre / raw, metas.hasta(cierre / raw, kMaxRazon).c_str());
    if (fallos > 0) {
        std::printf("FAILED: %d closing(s) of %d did not close or showed a box (see above): the figures measure no closing\n",
                    fallos, 2 * kRondas);
        return 1;
    }
    return metas.fin();
}
