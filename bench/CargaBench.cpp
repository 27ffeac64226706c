// Loading a run into the output grid: a run of 5,000 output pieces brought into
// the station screen's grid (offscreen), against a raw sqlite3 select of the same
// rows reading every column, in one run, and again for a run of 30,000 pieces.
// Prints the times (the first reload of the process apart) and the ratio (goal:
// at most 1.6; a missed goal is marked and counted in the exit code, Metas.h).
// For reference it also prints a raw select of only the columns the grid shows
// and the connection opening those rows without the grid: the data layer's share
// of a reload.
//
//   bench_cuarteo_carga [pieces] [folder]   (default 5000, a temporary folder)
#include "EstacionBench.h"
#include "platform/suite/UtilidadesComunes.h"
#include "controls/GrillaFlex.h"
#include "stations/comun/PreparacionEstacion.h"
#include <QElapsedTimer>
#include <QLineEdit>
#include <algorithm>

namespace {

constexpr int kPreparacion = 77;
constexpr int kRondas = 9; // the best of each side counts (a shared machine is noisy)
constexpr int kPiezasLargas = 30000;

// The run's pieces, written once: one production date, a piece recorded every
// 20 seconds (so every row has its own time stamp, as on the floor), every tenth
// one taken by the packing station.
void llenarPreparacion(const QString& archivo, int piezas)
{
    bench::Crudo c(archivo);
    sqlite3_exec(c.db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = c.preparar(
        "INSERT INTO V_MV_TROPA_CUARTEODESP (IDPLANILLA,IDTROPA,ORDEN,KG,IDARTICULO,SECUENCIA,FechaElaboracion,"
        "FechaAlta,ClaveRomaneo,TC,IdComprobante,IDPREPARACION) VALUES (502,1002,0,?,?,?,'2026-03-05 00:00:00',"
        "?,'',?,?,?)");
    const QDateTime comienzo(QDate(2026, 3, 5), QTime(6, 0));
    for (int i = 0; i < piezas; ++i) {
        const QByteArray articulo = QByteArray::number(20101 + i % 16).rightJustified(25, ' ');
        const bool empacada = i % 10 == 0;
        sqlite3_bind_double(insert, 1, 10 + (i % 500) / 10.0);
        sqlite3_bind_text(insert, 2, articulo.constData(), int(articulo.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(insert, 3, i + 1);
        const QByteArray alta = comienzo.addSecs(20LL * i).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toLatin1();
        sqlite3_bind_text(insert, 4, alta.constData(), int(alta.size()), SQLITE_TRANSIENT);
        if (empacada) {
            sqlite3_bind_text(insert, 5, "EMP", -1, SQLITE_STATIC);
            sqlite3_bind_text(insert, 6, "1", -1, SQLITE_STATIC);
        } else {
            sqlite3_bind_null(insert, 5);
            sqlite3_bind_null(insert, 6);
        }
        sqlite3_bind_int(insert, 7, kPreparacion);
        if (sqlite3_step(insert) != SQLITE_DONE)
            std::fprintf(stderr, "insert failed: %s\n", sqlite3_errmsg(c.db));
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(c.db, "COMMIT", nullptr, nullptr, nullptr);
}

// The same rows read through the connection object as the grid load reads them,
// every value turned into its text, without the grid: the data layer's share.
double conexion(int piezas)
{
    QElapsedTimer t;
    t.start();
    ado::Recordset rs;
    gDB().AbrirRecordset(QStringLiteral("SELECT * FROM V_MV_TROPA_CUARTEODESP WHERE IDPREPARACION = 77 ORDER BY SECUENCIA"), rs);
    int filas = 0;
    qint64 largo = 0;
    for (; !rs.EOF_(); rs.MoveNext(), ++filas)
        for (int col = 0; col < rs.Fields().Count(); ++col)
            largo += gUtilidades().ValorATexto(rs.Fields(col).Value()).size();
    const double segundos = t.nsecsElapsed() / 1e9;
    if (filas != piezas || largo == 0)
        std::fprintf(stderr, "the connection read %d rows of %d\n", filas, piezas);
    return segundos;
}

// The rows the grid reads opened through the connection, nothing more: where a
// reload's own work starts.
double abrirColumnasGrilla(int piezas)
{
    QElapsedTimer t;
    t.start();
    ado::Recordset rs;
    PreparacionEstacion(gDB(), QString(), DescripcionEstacion::Cuarteo()).AbrirPiezas(kPreparacion, rs, frmCuartDesp::ColumnasGrilla());
    const double segundos = t.nsecsElapsed() / 1e9;
    if (rs.EOF_())
        std::fprintf(stderr, "the connection opened no rows of %d\n", piezas);
    return segundos;
}

double cargaGrilla(frmCuartDesp& p, int piezas)
{
    QElapsedTimer t;
    t.start();
    p.cargaTropa();
    const double segundos = t.nsecsElapsed() / 1e9;
    if (p.MSFlexGrid5->Rows() != piezas + 2)
        std::fprintf(stderr, "the grid shows %d rows for %d pieces\n", p.MSFlexGrid5->Rows() - 2, piezas);
    return segundos;
}

} // namespace

// One run of `piezas` pieces: the three loads side by side, printed.
void medir(int piezas, const QString& plantilla, bench::Metas& metas);

int main(int argc, char** argv)
{
    // Then a long run of the plant, measured alike.
    return bench::medirDosTamanos(argc, argv, 5000, kPiezasLargas, medir);
}

void medir(int piezas, const QString& plantilla, bench::Metas& metas)
{
    QTemporaryDir temp(plantilla);
    const QString archivo = bench::crearBaseDemo(temp.path(), QStringLiteral("demo"));
    llenarPreparacion(archivo, piezas);

    // The three are measured in turns, so a busy machine weighs on all alike.
    bench::Crudo c(archivo);
    sqlite3_stmt* select = c.preparar("SELECT * FROM V_MV_TROPA_CUARTEODESP WHERE IDPREPARACION = 77 ORDER BY SECUENCIA");
    const QByteArray mostradas = ("SELECT " + frmCuartDesp::ColumnasGrilla()
                                  + " FROM V_MV_TROPA_CUARTEODESP WHERE IDPREPARACION = 77 ORDER BY SECUENCIA")
                                     .toUtf8();
    sqlite3_stmt* selectMostradas = c.preparar(mostradas.constData());
    bench::Estacion e(temp.path());
    e.pantalla->txtfields[6]->setText(QString::number(kPreparacion));
    double raw = 1e9, rawMostradas = 1e9, lectura = 1e9, apertura = 1e9, pantalla = 1e9, primera = 0;
    for (int ronda = 0; ronda < kRondas; ++ronda) {
        raw = std::min(raw, bench::leerFilas(select, piezas));
        rawMostradas = std::min(rawMostradas, bench::leerFilas(selectMostradas, piezas));
        lectura = std::min(lectura, conexion(piezas));
        apertura = std::min(apertura, abrirColumnasGrilla(piezas));
        const double carga = cargaGrilla(*e.pantalla, piezas);
        if (ronda == 0)
            primera = carga; // the first reload of the process
        pantalla = std::min(pantalla, carga);
    }
    sqlite3_finalize(select);
    sqlite3_finalize(selectMostradas);
    std::printf("loading a run of %d output pieces, best of %d, folder %s\n", piezas, kRondas, qPrintable(temp.path()));
    std::printf("  raw sqlite3 select of the rows:   %8.1f ms\n", raw * 1000);
    std::printf("  raw select of the shown columns:  %8.1f ms\n", rawMostradas * 1000);
    std::printf("  the rows through the connection:  %8.1f ms (values as text, no grid)\n", lectura * 1000);
    std::printf("  the shown columns opened:         %8.1f ms (through the connection, no text, no grid)\n",
                apertura * 1000);
    std::printf("  grid load (cargaTropa), first:    %8.1f ms\n", primera * 1000);
    std::printf("  grid load (cargaTropa), later:    %8.1f ms\n", pantalla * 1000);
    std::printf("  opened / raw %.2f; grid / raw of the shown columns %.2f\n", apertura / raw, pantalla / rawMostradas);
    std::printf("  ratio grid / raw: %.2f %s\n", pantalla / raw, metas.hasta(pantalla / raw, 1.6).c_str());
}
