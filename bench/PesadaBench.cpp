// Recording weighed pieces: 1,000 confirmations through "Confirma Pesada" on the
// station screen (offscreen, labels off), against the same inserts committed one
// by one through raw sqlite3 prepared statements, on the same disk, then again on
// a memory file system where fsync costs nothing (the CPU-only ratio). The two
// sides take turns in rounds of a fifth of the pieces, so a busy moment of the
// machine falls on both; each side's best round gives its time, and the spread of
// the rounds is printed beside it. Prints ms per piece, the statements per
// confirmation and the ratios (goals: at most 2 on disk, 3.5 CPU-only).
// A second raw side does a confirmation's whole work with statements prepared
// once (the article's description by its indexed code, BEGIN, the run's highest
// sequence, the insert, the new row's identity, COMMIT), in a file of its own;
// its ratio is printed as an extra line. A missed goal is marked and counted in the
// exit code (Metas.h).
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
#include <algorithm>
#include <vector>

namespace {

// The next free run: its first confirmation writes the header, its sequences start at 1.
constexpr int kPreparacion = 3;

QString peso(int i) { return QString::number(10 + (i % 500) / 10.0).replace(QLatin1Char('.'), QLatin1Char(',')); }

constexpr int kRondas = 5;

// Per-piece times of the rounds of one side.
struct Rondas {
    std::vector<double> ms;
    void sumar(double segundos, int piezas) { ms.push_back(segundos * 1000 / piezas); }
    double mejor() const { return *std::min_element(ms.begin(), ms.end()); }
    double peor() const { return *std::max_element(ms.begin(), ms.end()); }
};

// A confirmation's whole work through raw sqlite3, `veces` times from piece
// `primera`: the product checked by its description, the sequence taken inside
// the transaction, the identity read back. Returns the seconds.
double confirmarCrudo(bench::Crudo& c, int primera, int veces, const QByteArray& codigo, const QByteArray& articulo)
{
    sqlite3_stmt* producto = c.preparar("SELECT Descripcion FROM V_MA_ARTICULOS WHERE LTRIM(RTRIM(IDARTICULO)) = ?");
    sqlite3_stmt* begin = c.preparar("BEGIN IMMEDIATE");
    sqlite3_stmt* mayor = c.preparar("SELECT max(SECUENCIA) FROM V_MV_TROPA_CUARTEODESP WHERE IDPREPARACION = ?");
    sqlite3_stmt* insert = c.preparar("INSERT INTO V_MV_TROPA_CUARTEODESP (IDPLANILLA,IDTROPA,ORDEN,KG,IDARTICULO,SECUENCIA,"
                                      "FechaElaboracion,FechaAlta,ClaveRomaneo,IDPREPARACION) VALUES (502,1002,0,?,?,?,?,?,'',?)");
    sqlite3_stmt* commit = c.preparar("COMMIT");
    long leidas = 0;
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < veces; ++i) {
        sqlite3_bind_text(producto, 1, codigo.constData(), int(codigo.size()), SQLITE_STATIC);
        if (sqlite3_step(producto) == SQLITE_ROW)
            leidas += sqlite3_column_bytes(producto, 0) > 0;
        sqlite3_reset(producto);
        sqlite3_step(begin);
        sqlite3_reset(begin);
        sqlite3_bind_int(mayor, 1, kPreparacion);
        const int secuencia = sqlite3_step(mayor) == SQLITE_ROW ? sqlite3_column_int(mayor, 0) + 1 : 1;
        sqlite3_reset(mayor);
        sqlite3_bind_double(insert, 1, 10 + ((primera + i) % 500) / 10.0);
        sqlite3_bind_text(insert, 2, articulo.constData(), int(articulo.size()), SQLITE_STATIC);
        sqlite3_bind_int(insert, 3, secuencia);
        sqlite3_bind_text(insert, 4, "2026-03-05 00:00:00", -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 5, "2026-03-05 10:15:00", -1, SQLITE_STATIC);
        sqlite3_bind_int(insert, 6, kPreparacion);
        if (sqlite3_step(insert) != SQLITE_DONE)
            std::fprintf(stderr, "raw insert failed: %s\n", sqlite3_errmsg(c.db));
        sqlite3_reset(insert);
        if (sqlite3_last_insert_rowid(c.db) <= 0)
            std::fprintf(stderr, "raw insert gave no identity\n");
        sqlite3_step(commit);
        sqlite3_reset(commit);
    }
    const double segundos = t.nsecsElapsed() / 1e9;
    for (sqlite3_stmt* s : {producto, begin, mayor, insert, commit})
        sqlite3_finalize(s);
    if (leidas != veces)
        std::fprintf(stderr, "the raw side found the product %ld times of %d\n", leidas, veces);
    return segundos;
}

// The ratios of the station's best round against each raw side's.
struct Cocientes {
    double insercion = 0; // against the insert and commit alone (the headline)
    double confirmacion = 0; // against the raw confirmation's whole work
};

// Both sides in fresh copies under `plantilla` (QTemporaryDir's template; "" the
// system's temporary folder); prints the times and returns the ratios of the best rounds.
Cocientes medir(const QString& plantilla, int piezas, const char* titulo, bench::Metas& metas)
{
    QTemporaryDir temp(plantilla);
    QDir(temp.path()).mkpath(QStringLiteral("estacion"));
    QDir(temp.path()).mkpath(QStringLiteral("crudo"));
    QDir(temp.path()).mkpath(QStringLiteral("confirmacion"));
    const QString carpetaEstacion = QDir(temp.path()).filePath(QStringLiteral("estacion"));
    bench::crearBaseDemo(carpetaEstacion, QStringLiteral("demo"));
    const QString archivoCrudo = bench::crearBaseDemo(QDir(temp.path()).filePath(QStringLiteral("crudo")), QStringLiteral("demo"));

    bench::Crudo c(archivoCrudo);
    bench::Crudo cc(bench::crearBaseDemo(QDir(temp.path()).filePath(QStringLiteral("confirmacion")), QStringLiteral("demo")));
    const QByteArray codigo("10110");
    const QByteArray articulo = gUtilidades().AlinearDerecha(QStringLiteral("10110"), Variant(25)).toUtf8();
    bench::Estacion e(carpetaEstacion);
    frmCuartDesp& p = *e.pantalla;
    p.txtfields[6]->setText(QString::number(kPreparacion));
    p.txtfields[3]->setText(QStringLiteral("10110"));
    p.lbltropa->setText(QStringLiteral("1002"));
    p.lblplanilla->setText(QStringLiteral("502"));

    const int porRonda = std::max(1, piezas / kRondas);
    Rondas crudo;
    Rondas confirmacion;
    Rondas pantalla;
    long peticiones = 0;
    for (int ronda = 0; ronda < kRondas; ++ronda) {
        const int primera = ronda * porRonda;
        crudo.sumar(c.insertarUnoPorUno(
                        "INSERT INTO V_MV_TROPA_CUARTEODESP (IDPLANILLA,IDTROPA,ORDEN,KG,IDARTICULO,SECUENCIA,FechaElaboracion,"
                        "FechaAlta,ClaveRomaneo,IDPREPARACION) VALUES (502,1002,0,?,?,?,?,?,'',?)",
                        porRonda, [&](sqlite3_stmt* insert, int i) {
                            sqlite3_bind_double(insert, 1, 10 + ((primera + i) % 500) / 10.0);
                            sqlite3_bind_text(insert, 2, articulo.constData(), int(articulo.size()), SQLITE_STATIC);
                            sqlite3_bind_int(insert, 3, primera + i + 1);
                            sqlite3_bind_text(insert, 4, "2026-03-05 00:00:00", -1, SQLITE_STATIC);
                            sqlite3_bind_text(insert, 5, "2026-03-05 10:15:00", -1, SQLITE_STATIC);
                            sqlite3_bind_int(insert, 6, kPreparacion);
                        }),
                    porRonda);
        confirmacion.sumar(confirmarCrudo(cc, primera, porRonda, codigo, articulo), porRonda);
        const long antes = gDB().gCnn.requestsSent();
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < porRonda; ++i) {
            p.txtfields[2]->setText(peso(primera + i));
            p.CmdAgregar_Click();
        }
        pantalla.sumar(t.nsecsElapsed() / 1e9, porRonda);
        peticiones += gDB().gCnn.requestsSent() - antes;
    }
    const long grabadas = long(gDB().gCnn.Execute(QStringLiteral("SELECT COUNT(*) FROM V_MV_TROPA_CUARTEODESP WHERE IDPREPARACION = %1")
                                                      .arg(kPreparacion))
                                   .Fields(0).Value().toLong());
    if (grabadas != porRonda * kRondas)
        std::fprintf(stderr, "the station recorded %ld pieces of %d\n", grabadas, porRonda * kRondas);

    std::printf("recording %d weighed pieces, one transaction each, %s, in %d alternating rounds, folder %s\n",
                porRonda * kRondas, titulo, kRondas, qPrintable(temp.path()));
    std::printf("  raw sqlite3 insert + commit:          %8.3f ms per piece (rounds up to %.3f)\n", crudo.mejor(), crudo.peor());
    std::printf("  \"Confirma Pesada\" (CmdAgregar_Click): %8.3f ms per piece (rounds up to %.3f)\n", pantalla.mejor(),
                pantalla.peor());
    const double porConfirmacion = double(peticiones) / (porRonda * kRondas);
    std::printf("  statements per confirmation:           %8.1f %s\n", porConfirmacion, metas.hasta(porConfirmacion, 6).c_str());
    std::printf("  extra: raw sqlite3 whole confirmation:  %8.3f ms per piece (rounds up to %.3f)\n", confirmacion.mejor(),
                confirmacion.peor());
    return {pantalla.mejor() / crudo.mejor(), pantalla.mejor() / confirmacion.mejor()};
}

} // namespace

int main(int argc, char** argv)
{
    pinLocalTimeZone();
    bench::sinPantalla();
    QApplication app(argc, argv);
    const bench::Argumentos args = bench::leerArgumentos(app.arguments(), 1000, 32000);
    bench::Metas metas;
    const Cocientes disco = medir(args.plantillaTemporal, args.piezas, "on disk", metas);
    std::printf("  ratio station / raw: %.2f %s\n", disco.insercion, metas.hasta(disco.insercion, 2).c_str());
    std::printf("  extra: ratio station / raw whole confirmation (lookup, BEGIN, max, insert, identity, COMMIT): %.2f\n",
                disco.confirmacion);
    // On a memory file system fsync costs nothing: what is left is the code's CPU.
    const QString memoria = QStringLiteral("/dev/shm");
    if (QFileInfo(memoria).isDir() && QFileInfo(memoria).isWritable()) {
        const Cocientes cpu = medir(QDir(memoria).filePath(QStringLiteral("bench-XXXXXX")), args.piezas, "memory file system", metas);
        std::printf("  CPU-only ratio station / raw: %.2f %s\n", cpu.insercion, metas.hasta(cpu.insercion, 3.5).c_str());
        std::printf("  extra: CPU-only ratio station / raw whole confirmation (lookup, BEGIN, max, insert, identity, COMMIT): %.2f\n",
                    cpu.confirmacion);
    }
    return metas.fin();
}
