// Recording weighed pieces: 1,000 confirmations through "Confirma Pesada" on the
// station screen (offscreen, labels off), against the same inserts committed one
// by one through raw sqlite3 prepared statements, in one run and on the same
// disk, then again on a memory file system where fsync costs nothing (the CPU-only
// ratio). Prints ms per piece and the ratios (goals: at most 2 on disk, 3.5 CPU-only).
// Never fails on time.
//
//   bench_cuarteo_pesada [pieces] [folder]   (default 1000, a temporary folder)
#include "platform/runtime/TimeZone.h"
#include "EstacionBench.h"
#include "platform/suite/UtilidadesComunes.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>

namespace {

// The next free run: its first confirmation writes the header, its sequences start at 1.
constexpr int kPreparacion = 3;

QString peso(int i) { return QString::number(10 + (i % 500) / 10.0).replace(QLatin1Char('.'), QLatin1Char(',')); }

// Seconds for the confirmations; `peticiones` receives the requests sent per piece.
double estacion(const QString& carpeta, int piezas, double& peticiones)
{
    bench::Estacion e(carpeta);
    frmCuartDesp& p = *e.pantalla;
    p.txtfields[6]->setText(QString::number(kPreparacion));
    p.txtfields[3]->setText(QStringLiteral("10110"));
    p.lbltropa->setText(QStringLiteral("1002"));
    p.lblplanilla->setText(QStringLiteral("502"));
    const long antes = gDB().gCnn.requestsSent();
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < piezas; ++i) {
        p.txtfields[2]->setText(peso(i));
        p.CmdAgregar_Click();
    }
    const double segundos = t.nsecsElapsed() / 1e9;
    peticiones = double(gDB().gCnn.requestsSent() - antes) / piezas;
    const long grabadas = long(gDB().gCnn.Execute(QStringLiteral("SELECT COUNT(*) FROM V_MV_TROPA_CUARTEODESP WHERE IDPREPARACION = %1")
                                                      .arg(kPreparacion))
                                   .Fields(0).Value().toLong());
    if (grabadas != piezas)
        std::fprintf(stderr, "the station recorded %ld pieces of %d\n", grabadas, piezas);
    return segundos;
}

double crudo(const QString& archivo, int piezas)
{
    bench::Crudo c(archivo);
    const QByteArray articulo = gUtilidades().AlinearDerecha(QStringLiteral("10110"), Variant(25)).toUtf8();
    return c.insertarUnoPorUno(
        "INSERT INTO V_MV_TROPA_CUARTEODESP (IDPLANILLA,IDTROPA,ORDEN,KG,IDARTICULO,SECUENCIA,FechaElaboracion,"
        "FechaAlta,ClaveRomaneo,IDPREPARACION) VALUES (502,1002,0,?,?,?,?,?,'',?)",
        piezas, [&](sqlite3_stmt* insert, int i) {
            sqlite3_bind_double(insert, 1, 10 + (i % 500) / 10.0);
            sqlite3_bind_text(insert, 2, articulo.constData(), int(articulo.size()), SQLITE_STATIC);
            sqlite3_bind_int(insert, 3, i + 1);
            sqlite3_bind_text(insert, 4, "2026-03-05 00:00:00", -1, SQLITE_STATIC);
            sqlite3_bind_text(insert, 5, "2026-03-05 10:15:00", -1, SQLITE_STATIC);
            sqlite3_bind_int(insert, 6, kPreparacion);
        });
}

// Both sides in fresh copies under `plantilla` (QTemporaryDir's template; "" the
// system's temporary folder); prints the times and returns the ratio.
double medir(const QString& plantilla, int piezas, const char* titulo)
{
    QTemporaryDir temp(plantilla);
    QDir(temp.path()).mkpath(QStringLiteral("estacion"));
    QDir(temp.path()).mkpath(QStringLiteral("crudo"));
    const QString carpetaEstacion = QDir(temp.path()).filePath(QStringLiteral("estacion"));
    bench::crearBaseDemo(carpetaEstacion, QStringLiteral("demo"));
    const QString archivoCrudo = bench::crearBaseDemo(QDir(temp.path()).filePath(QStringLiteral("crudo")), QStringLiteral("demo"));

    const double raw = crudo(archivoCrudo, piezas);
    double peticiones = 0;
    const double pantalla = estacion(carpetaEstacion, piezas, peticiones);
    std::printf("recording %d weighed pieces, one transaction each, %s, folder %s\n", piezas, titulo, qPrintable(temp.path()));
    std::printf("  raw sqlite3 insert + commit:        %8.3f ms per piece\n", raw * 1000 / piezas);
    std::printf("  \"Confirma Pesada\" (CmdAgregar_Click): %8.3f ms per piece\n", pantalla * 1000 / piezas);
    std::printf("  statements per confirmation:         %8.1f (goal: at most 6)\n", peticiones);
    return pantalla / raw;
}

} // namespace

int main(int argc, char** argv)
{
    pinLocalTimeZone();
    bench::sinPantalla();
    QApplication app(argc, argv);
    const bench::Argumentos args = bench::leerArgumentos(app.arguments(), 1000, 32000);
    const double disco = medir(args.plantillaTemporal, args.piezas, "on disk");
    std::printf("  ratio station / raw: %.2f (goal: at most 2)\n", disco);
    // On a memory file system fsync costs nothing: what is left is the code's CPU.
    const QString memoria = QStringLiteral("/dev/shm");
    if (QFileInfo(memoria).isDir() && QFileInfo(memoria).isWritable()) {
        const double cpu = medir(QDir(memoria).filePath(QStringLiteral("bench-XXXXXX")), args.piezas, "memory file system");
        std::printf("  CPU-only ratio station / raw: %.2f (goal: at most 3.5)\n", cpu);
    }
    return 0;
}
