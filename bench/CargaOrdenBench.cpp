// Loading a packing order on the packing screen ("Cargar"): every piece the order
// holds is replayed through the piece check and stamped again, with the window
// shown (offscreen, as the program shows it), against the same replay on the
// same screen before it is shown, for an order of 500 pieces and one of 1,500.
// The difference is what showing the window costs the load. Prints the times (the
// best of a few rounds taken in turns) and the ratio (goal: at most 1.5). Never
// fails on time.
//
//   bench_empaque_carga [pieces] [folder]   (default 500, then 1500; a temporary folder)
#include "EstacionBench.h"
#include "stations/empaque/frmEmpaque2024.h"
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

namespace {

constexpr int kOrden = 60;
constexpr int kRondas = 5;
constexpr int kPiezasLargas = 1500;

// A bovine order holding `piezas` quartering output pieces of lot 1001, stamped
// as the packing station stamps them.
void llenarOrden(const QString& archivo, int piezas)
{
    bench::Crudo c(archivo);
    c.ejecutar("BEGIN");
    c.ejecutar(QStringLiteral("INSERT INTO V_MV_TROPA_EMPAQUE_CAB (IDPREPARACION, FECHA_INICIO, USUARIO, CONTROLADOPOR, "
                              "OBSERVACIONES, DEPOSITO, FECHA_FINALIZACION) VALUES (%1, '2025-03-05 11:00:00', 'operador', "
                              "'EMPAQUE', 'PC-EMPAQUE-01', '', NULL)")
                   .arg(kOrden)
                   .toUtf8()
                   .constData());
    sqlite3_stmt* insert = c.preparar(
        "INSERT INTO V_MV_TROPA_CUARTEODESP (IDPREPARACION,IDTROPA,IDPLANILLA,ORDEN,SECUENCIA,IDARTICULO,KG,"
        "FechaElaboracion,FechaAlta,ClaveRomaneo,TC,IdComprobante) VALUES (1,1001,501,0,?,?,?,'2025-03-05 00:00:00',"
        "'2025-03-05 06:29:00','','EMP',?)");
    const QByteArray orden = QByteArray::number(kOrden);
    for (int i = 0; i < piezas; ++i) {
        const QByteArray articulo = QByteArray::number(i % 2 ? 10120 : 10110).rightJustified(25, ' ');
        sqlite3_bind_int(insert, 1, 100 + i);
        sqlite3_bind_text(insert, 2, articulo.constData(), int(articulo.size()), SQLITE_TRANSIENT);
        sqlite3_bind_double(insert, 3, 50 + (i % 150) / 10.0);
        sqlite3_bind_text(insert, 4, orden.constData(), int(orden.size()), SQLITE_STATIC);
        if (sqlite3_step(insert) != SQLITE_DONE)
            std::fprintf(stderr, "insert failed: %s\n", sqlite3_errmsg(c.db));
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    c.ejecutar("COMMIT");
}

// "Cargar" on the order: the seconds until the screen is ready again.
double cargar(frmEmpaque2024& p, int piezas)
{
    p.txtfields[6]->setText(QString::number(kOrden));
    QElapsedTimer t;
    t.start();
    p.CmdIniciar_Click();
    const double segundos = t.nsecsElapsed() / 1e9;
    if (p.ListVTropas->topLevelItemCount() != piezas)
        std::fprintf(stderr, "the order lists %d pieces of %d\n", p.ListVTropas->topLevelItemCount(), piezas);
    return segundos;
}

} // namespace

void medir(int piezas, const QString& plantilla);

int main(int argc, char** argv)
{
    return bench::medirDosTamanos(argc, argv, 500, kPiezasLargas, medir);
}

void medir(int piezas, const QString& plantilla)
{
    QTemporaryDir temp(plantilla);
    const QString archivo = bench::crearBaseDemo(temp.path(), QStringLiteral("demo"));
    llenarOrden(archivo, piezas);
    // Two screens on the same database: one never shown, one shown as the program
    // shows it. They load in turns, so a busy machine weighs on both alike.
    bench::EstacionDe<frmEmpaque2024> oculta(temp.path());
    bench::EstacionDe<frmEmpaque2024> vista(temp.path());
    vista.pantalla->show();
    if (!QTest::qWaitForWindowExposed(vista.pantalla.get()))
        std::fprintf(stderr, "the window did not show\n");
    double sinVentana = 1e9, conVentana = 1e9;
    for (int ronda = 0; ronda < kRondas; ++ronda) {
        // Each goes first in every other round: the disk's flushes of one load do
        // not fall on the same side each time.
        const bool vistaPrimero = ronda % 2 != 0;
        if (vistaPrimero)
            conVentana = std::min(conVentana, cargar(*vista.pantalla, piezas));
        sinVentana = std::min(sinVentana, cargar(*oculta.pantalla, piezas));
        if (!vistaPrimero)
            conVentana = std::min(conVentana, cargar(*vista.pantalla, piezas));
    }
    std::printf("loading a packing order of %d pieces (\"Cargar\"), best of %d, folder %s\n", piezas, kRondas,
                qPrintable(temp.path()));
    std::printf("  the replay, window not shown:  %8.1f ms (%.2f ms per piece)\n", sinVentana * 1000,
                sinVentana * 1000 / piezas);
    std::printf("  the replay, window shown:      %8.1f ms (%.2f ms per piece)\n", conVentana * 1000,
                conVentana * 1000 / piezas);
    std::printf("  ratio shown / not shown: %.2f (goal: at most 1.5)\n", conVentana / sinVentana);
}
