// Closing a slaughter list: the closing service on a lot of N animals (default
// 400, four categories, one without its article), against the same rows written
// through raw sqlite3 prepared statements in one transaction, in one run and on
// the same disk. Prints ms per animal and the ratio. Never fails on time.
//
//   bench_romaneo_cierre [animals] [folder]   (default 400, a temporary folder)
#include "ConexionDemo.h"
#include "EstacionBench.h"
#include "data/GlobalesSesion.h"
#include "platform/runtime/TimeZone.h"
#include "stations/romaneo/CierreRomaneo.h"
#include <QCoreApplication>
#include <QElapsedTimer>

namespace {

constexpr int kTropa = 2000;
constexpr int kPlanilla = 900;
const char* const kCategorias[] = {"NO", "VQ", "VA", "TE"}; // TE has no article in the demo

double kgd(int i) { return 100 + (i % 50) / 10.0; }
double kgi(int i) { return 101 + (i % 40) / 10.0; }

// The open lot with its slaughter list, the same in both files.
void prepararTropa(const QString& archivo, int animales)
{
    bench::Crudo c(archivo);
    sqlite3_exec(c.db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_exec(c.db,
                 QStringLiteral("INSERT INTO V_MV_TROPA (IDTROPA, IDPLANILLAMATANZA, fechahoraalta, comprador) VALUES "
                                "(%1, %2, '2026-03-05 08:00:00', '200'); INSERT INTO V_MV_TROPA_PLANILLA "
                                "(IDPLANILLAMATANZA, FECHAHORA, IDTROPA) VALUES (%2, '2026-03-06 06:00:00', %1)")
                     .arg(kTropa)
                     .arg(kPlanilla)
                     .toUtf8()
                     .constData(),
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* fila = c.preparar("INSERT INTO v_mv_tropa_romaneo (IDTROPA, IdPLanilla, secuencia, Categoria, kgd, kgi) "
                                    "VALUES (?,?,?,?,?,?)");
    for (int i = 0; i < animales; ++i) {
        sqlite3_bind_int(fila, 1, kTropa);
        sqlite3_bind_int(fila, 2, kPlanilla);
        sqlite3_bind_int(fila, 3, i + 1);
        sqlite3_bind_text(fila, 4, kCategorias[i % 4], -1, SQLITE_STATIC);
        sqlite3_bind_double(fila, 5, kgd(i));
        sqlite3_bind_double(fila, 6, kgi(i));
        sqlite3_step(fila);
        sqlite3_reset(fila);
    }
    sqlite3_finalize(fila);
    sqlite3_exec(c.db, "COMMIT", nullptr, nullptr, nullptr);
}

double servicio(const QString& carpeta, int animales)
{
    bench::usarCarpeta(carpeta);
    gUsuarioActual = QStringLiteral("admin");
    DB_Dll& db = gDB();
    bench::abrirDemo(db, QStringLiteral("demo"), true);
    QElapsedTimer t;
    t.start();
    const ResultadoCierre r = CierreRomaneo(db).FinalizaRomaneo(QString::number(kTropa), animales);
    const double segundos = t.nsecsElapsed() / 1e9;
    if (!r.Cerrada())
        std::fprintf(stderr, "the closing did not close: %s\n", qPrintable(r.Mensaje()));
    LiberarGDB();
    return segundos;
}

double crudo(const QString& archivo, int animales)
{
    bench::Crudo c(archivo);
    QElapsedTimer t;
    t.start();
    sqlite3_exec(c.db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_exec(c.db,
                 "INSERT INTO V_MA_ARTICULOS (IdArticulo,Descripcion,IdUnidad) VALUES ('                       TE',"
                 "'TERNERO','KG'); DELETE FROM V_MV_TROPA_STOCK WHERE IDPLANILLA = 900 AND IDTROPA = 2000",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* media = c.preparar("INSERT INTO V_MV_TROPA_STOCK (idPlanilla,idTropa,comprador,categoria,secuencia,kg,"
                                     "fecha,lado) VALUES (900,2000,'200',?,?,?,'2026-03-07 10:00:00',?)");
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
    sqlite3_exec(c.db,
                 "INSERT INTO V_TA_UNIDAD (IdUnidad,Descripcion) VALUES ('BL','BULTOS'); "
                 "INSERT INTO V_MV_STOCK (TC,IDCOMPROBANTE,IDCOMPLEMENTO,SECUENCIA,FECHA,IDARTICULO,DESCRIPCION,IDUNIDAD,"
                 "CANTIDADUD,CANTIDAD,IDDEPOSITO,IDMOTIVOSTOCK,CONTROLADOPOR,CANT_KG,CANT_BL,UNEGOCIO) "
                 "SELECT 'IR','000100000001X','0','1','2026-03-06 00:00:00',substr('                         ' || "
                 "categoria, -25),categoria,'  KG',SUM(kg),SUM(kg),'   1','   1','2000-900',SUM(kg),COUNT(*),'   3' "
                 "FROM V_MV_TROPA_STOCK WHERE IDTROPA = 2000 AND IDPLANILLA = 900 GROUP BY categoria; "
                 "UPDATE V_MV_TROPA SET fechahorafinromaneo = '2026-03-07 10:00:00' WHERE IDTROPA = 2000 AND "
                 "fechahorafinromaneo IS NULL; COMMIT",
                 nullptr, nullptr, nullptr);
    return t.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char** argv)
{
    pinLocalTimeZone();
    QCoreApplication app(argc, argv);
    const bench::Argumentos args = bench::leerArgumentos(app.arguments(), 400, 20000);
    const int animales = args.piezas;
    QTemporaryDir temp(args.plantillaTemporal);
    QDir(temp.path()).mkpath(QStringLiteral("servicio"));
    QDir(temp.path()).mkpath(QStringLiteral("crudo"));
    const QString carpetaServicio = QDir(temp.path()).filePath(QStringLiteral("servicio"));
    prepararTropa(bench::crearBaseDemo(carpetaServicio, QStringLiteral("demo")), animales);
    const QString archivoCrudo = bench::crearBaseDemo(QDir(temp.path()).filePath(QStringLiteral("crudo")), QStringLiteral("demo"));
    prepararTropa(archivoCrudo, animales);

    ui::ScriptedDialogs dialogos;
    dialogos.onFailure = [](const QString& que) { std::fprintf(stderr, "unexpected box: %s\n", qPrintable(que)); };
    const double raw = crudo(archivoCrudo, animales);
    const double cierre = servicio(carpetaServicio, animales);
    std::printf("closing the slaughter list of %d animals (%d stock rows), folder %s\n", animales, 2 * animales,
                qPrintable(temp.path()));
    std::printf("  raw sqlite3, one transaction:     %8.3f ms (%.4f ms per animal)\n", raw * 1000, raw * 1000 / animales);
    std::printf("  FinalizaRomaneo (the service):    %8.3f ms (%.4f ms per animal)\n", cierre * 1000,
                cierre * 1000 / animales);
    std::printf("  ratio service / raw: %.2f\n", cierre / raw);
    return 0;
}
