// Loading a packing order on the packing screen as the operator loads it: the
// order's number typed in "Preparacion" and Enter, with the window shown (offscreen
// unless QT_QPA_PLATFORM says otherwise). Every piece the order holds is replayed
// through the piece check. Two judgements, both on disk:
//   - the cost per piece of an order of 1,000 pieces against one of 10,000: a load
//     that grows faster than its pieces shows here (goal: at most 1.5 apart);
//   - the load against the bare statements of the same replay through raw sqlite3,
//     prepared once and run in one transaction on a copy of the same database in
//     the same folder: the order's stamped rows, then for each piece its row, its
//     article's kind and description, its stamp written again and the order's
//     header (goal: at most 3).
// The program and the raw side take turns; each side's best round counts. Prints
// the times, the statements the load sent and the ratios. Never fails on
// time.
//
//   bench_empaque_carga [pieces] [folder]   (default 1,000, then 10,000; a temporary folder)
#include "EstacionBench.h"
#include "stations/empaque/frmEmpaque2024.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>
#include <map>

namespace {

constexpr int kOrden = 60;
constexpr int kPiezasCortas = 1000;
constexpr int kPiezasLargas = 10000;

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

// The order's number and Enter in "Preparacion": the seconds until the screen is
// ready again.
double cargar(frmEmpaque2024& p, int piezas)
{
    QLineEdit* orden = p.txtfields[6];
    orden->setText(QString::number(kOrden));
    orden->setFocus();
    QElapsedTimer t;
    t.start();
    QTest::keyClick(orden, Qt::Key_Return);
    const double segundos = t.nsecsElapsed() / 1e9;
    if (p.ListVTropas->topLevelItemCount() != piezas)
        std::fprintf(stderr, "the order lists %d pieces of %d\n", p.ListVTropas->topLevelItemCount(), piezas);
    return segundos;
}

// The replay's bare statements through raw sqlite3, prepared once, in one
// transaction: the seconds.
double cargarCrudo(bench::Crudo& c, int piezas)
{
    sqlite3_stmt* tomadas = c.preparar(
        "SELECT * FROM V_MV_TROPA_CUARTEODESP WHERE LTRIM(RTRIM(IDCOMPROBANTE)) = ?1 AND TC = 'EMP'");
    sqlite3_stmt* begin = c.preparar("BEGIN IMMEDIATE");
    sqlite3_stmt* pieza = c.preparar("SELECT * FROM V_MV_TROPA_CUARTEODESP WHERE ID = ?1");
    // The article is read twice, its kind and its description, by its trimmed code.
    sqlite3_stmt* articulo = c.preparar("SELECT * FROM V_MA_ARTICULOS WHERE LTRIM(RTRIM(IDARTICULO)) = ?1 LIMIT 1");
    sqlite3_stmt* marca = c.preparar(
        "UPDATE V_MV_TROPA_CUARTEODESP SET IDCOMPROBANTE = ?1, TC = 'EMP', Kg = ?2 WHERE ID = ?3 AND ((IDCOMPROBANTE = '' "
        "OR IDCOMPROBANTE IS NULL) OR (LTRIM(RTRIM(IDCOMPROBANTE)) = ?1 AND TC = 'EMP'))");
    sqlite3_stmt* cabecera = c.preparar("SELECT * FROM V_MV_TROPA_EMPAQUE_CAB WHERE IDPREPARACION = ?1");
    sqlite3_stmt* commit = c.preparar("COMMIT");
    const QByteArray orden = QByteArray::number(kOrden);
    QElapsedTimer t;
    t.start();
    std::vector<qint64> ids;
    sqlite3_bind_text(tomadas, 1, orden.constData(), int(orden.size()), SQLITE_STATIC);
    while (sqlite3_step(tomadas) == SQLITE_ROW)
        ids.push_back(sqlite3_column_int64(tomadas, 0));
    sqlite3_reset(tomadas);
    sqlite3_step(begin);
    sqlite3_reset(begin);
    long escritas = 0;
    for (const qint64 id : ids) {
        sqlite3_bind_int64(pieza, 1, id);
        if (sqlite3_step(pieza) != SQLITE_ROW)
            std::fprintf(stderr, "raw: piece %lld is missing\n", static_cast<long long>(id));
        const QByteArray codigo =
            QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(pieza, 6)), sqlite3_column_bytes(pieza, 6)).trimmed();
        const double kg = sqlite3_column_double(pieza, 7);
        sqlite3_reset(pieza);
        for (int vez = 0; vez < 2; ++vez) {
            sqlite3_bind_text(articulo, 1, codigo.constData(), int(codigo.size()), SQLITE_STATIC);
            if (sqlite3_step(articulo) != SQLITE_ROW)
                std::fprintf(stderr, "raw: article %s is missing\n", codigo.constData());
            sqlite3_reset(articulo);
        }
        sqlite3_bind_text(marca, 1, orden.constData(), int(orden.size()), SQLITE_STATIC);
        sqlite3_bind_double(marca, 2, kg);
        sqlite3_bind_int64(marca, 3, id);
        if (sqlite3_step(marca) != SQLITE_DONE)
            std::fprintf(stderr, "raw stamp failed: %s\n", sqlite3_errmsg(c.db));
        escritas += sqlite3_changes(c.db);
        sqlite3_reset(marca);
        sqlite3_bind_int(cabecera, 1, kOrden);
        sqlite3_step(cabecera);
        sqlite3_reset(cabecera);
    }
    sqlite3_step(commit);
    sqlite3_reset(commit);
    const double segundos = t.nsecsElapsed() / 1e9;
    for (sqlite3_stmt* s : {tomadas, begin, pieza, articulo, marca, cabecera, commit})
        sqlite3_finalize(s);
    if (long(ids.size()) != piezas || escritas != piezas)
        std::fprintf(stderr, "the raw side read %zu pieces and stamped %ld of %d\n", ids.size(), escritas, piezas);
    return segundos;
}

// The load's cost per piece at each size measured, for the comparison of the two.
std::map<int, double> g_porPieza;

// Loads an order of `piezas` pieces a few times on the screen and as many times
// through raw sqlite3, in turns; prints the best of each and keeps the load's.
void medir(int piezas, const QString& plantilla)
{
    const int rondas = piezas >= kPiezasLargas ? 2 : 5;
    bench::DosBases bases(plantilla);
    const QString archivoPrograma = QDir(bases.carpeta).filePath(QStringLiteral("demo.db"));
    // The screen starts on the demo's order: the big one is filled afterwards and
    // loaded only when its number is typed.
    bench::EstacionDe<frmEmpaque2024> estacion(bases.carpeta);
    frmEmpaque2024& p = *estacion.pantalla;
    p.show();
    if (!QTest::qWaitForWindowExposed(&p))
        std::fprintf(stderr, "the window did not show\n");
    llenarOrden(archivoPrograma, piezas);
    llenarOrden(bases.archivoCrudo, piezas);
    bench::Crudo crudo(bases.archivoCrudo);
    double programa = 1e9, desnudo = 1e9;
    long sentencias = 0;
    for (int ronda = 0; ronda < rondas; ++ronda) {
        // Each goes first in every other round: the disk's flushes of one side do
        // not fall on the same side each time.
        const bool crudoPrimero = ronda % 2 != 0;
        if (crudoPrimero)
            desnudo = std::min(desnudo, cargarCrudo(crudo, piezas));
        const long antes = gDB().gCnn.requestsSent();
        programa = std::min(programa, cargar(p, piezas));
        sentencias = gDB().gCnn.requestsSent() - antes;
        if (!crudoPrimero)
            desnudo = std::min(desnudo, cargarCrudo(crudo, piezas));
    }
    std::printf("loading a packing order of %d pieces (its number and Enter in \"Preparacion\"), best of %d, on disk, "
                "folder %s\n",
                piezas, rondas, qPrintable(bases.temp.path()));
    std::printf("  the load on the screen:              %9.1f ms (%.3f ms per piece; %ld statements, %.2f per piece)\n",
                programa * 1000, programa * 1000 / piezas, sentencias, double(sentencias) / piezas);
    std::printf("  the bare statements, one transaction: %8.1f ms (%.3f ms per piece)\n", desnudo * 1000,
                desnudo * 1000 / piezas);
    std::printf("  ratio load / bare statements: %.2f (goal: at most 3)\n", programa / desnudo);
    g_porPieza[piezas] = programa * 1000 / piezas;
}

} // namespace

int main(int argc, char** argv)
{
    bench::medirDosTamanos(argc, argv, kPiezasCortas, kPiezasLargas, medir);
    if (g_porPieza.count(kPiezasCortas) && g_porPieza.count(kPiezasLargas))
        std::printf("cost per piece, %d pieces against %d: %.3f / %.3f ms = %.2f (goal: at most 1.5)\n", kPiezasLargas,
                    kPiezasCortas, g_porPieza[kPiezasLargas], g_porPieza[kPiezasCortas],
                    g_porPieza[kPiezasLargas] / g_porPieza[kPiezasCortas]);
    return 0;
}
