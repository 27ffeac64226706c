// Loading a packing order on the packing screen as the operator loads it: the
// order's number typed in "Preparacion" and Enter, with the window shown (offscreen
// unless QT_QPA_PLATFORM says otherwise), for a bovine order (quartering output
// pieces) and an ovine one (half carcasses of stock). Every piece the order holds
// is replayed through the piece check. Three judgements, on disk:
//   - the statements the load sends: a few whatever the order's size or species
//     (goal: at most 30 at every size; a load that sends one or more per piece
//     misses it);
//   - the load against what it has to do now, through raw sqlite3 on a copy of
//     the same database in the same folder: read the order's rows once (for an
//     ovine order with each half's slaughter-list and stock rows), every column
//     of every row, and each article once. The screen's own work per piece, its
//     check and its line in the list, is most of it. Measured ten times on a
//     quiet machine (load average under 4 on 8 cores, December 2026): bovine
//     19-24 at 1,000 pieces and 9-12 at 10,000, ovine 8-12 and 6-8. Each goal
//     is about 1.35 times the highest of its quiet figures, so a load half as
//     fast again as today's misses it: bovine at most 32 and 16, ovine at most
//     15 and 10.5 (an order of another size takes the goals of the nearer one).
//     A busy machine moves these figures by more than that (7 to 45 measured
//     with every core busy): a goal missed there is measured again on a quiet
//     machine before it is read as a slower load;
//   - the cost per piece of an order of 1,000 pieces against one of 10,000: a load
//     that grows faster than its pieces shows here (goal: at most 1.5 apart).
// The program and the raw side take turns; each side's best round counts. Prints
// the times, the statements the load sent and the ratios, each goal on its line
// and "MISSED" beside a goal missed; it exits with 1 when any was (Metas.h).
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
#include <set>

namespace {

constexpr int kOrden = 60;
constexpr int kPiezasCortas = 1000;
constexpr int kPiezasLargas = 10000;
constexpr long kMaxSentencias = 30;
// The goals of the load against its bare reads (see above).
double maxRazon(bool bovina, int piezas)
{
    const bool corta = piezas * 2 < kPiezasCortas + kPiezasLargas;
    return bovina ? (corta ? 32 : 16) : (corta ? 15 : 10.5);
}
constexpr double kMaxCrecimiento = 1.5;

enum class Especie { Bovina, Ovina };
const char* nombre(Especie e) { return e == Especie::Bovina ? "bovine" : "ovine"; }

void cabeceraOrden(bench::Crudo& c)
{
    c.ejecutar(QStringLiteral("INSERT INTO V_MV_TROPA_EMPAQUE_CAB (IDPREPARACION, FECHA_INICIO, USUARIO, CONTROLADOPOR, "
                              "OBSERVACIONES, DEPOSITO, FECHA_FINALIZACION) VALUES (%1, '2025-03-05 11:00:00', 'operador', "
                              "'EMPAQUE', 'PC-EMPAQUE-01', '', NULL)")
                   .arg(kOrden)
                   .toUtf8()
                   .constData());
}

// A bovine order holding `piezas` quartering output pieces of lot 1001, stamped
// as the packing station stamps them.
void llenarOrdenBovina(bench::Crudo& c, int piezas)
{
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
}

// An ovine order holding `piezas` halves of stock (both halves of each animal of
// lot 1005, with their slaughter-list rows), stamped as the packing station
// stamps them, with their slaughter weights.
void llenarOrdenOvina(bench::Crudo& c, int piezas)
{
    sqlite3_stmt* romaneo = c.preparar("INSERT INTO v_mv_tropa_romaneo (IDTROPA, IdPLanilla, secuencia, Categoria, kgd, kgi) "
                                       "VALUES (1005, 505, ?1, ?2, ?3, ?3 + 0.4)");
    sqlite3_stmt* stock = c.preparar(
        "INSERT INTO V_MV_TROPA_STOCK (IDTROPA, IDPLANILLA, comprador, CATEGORIA, SECUENCIA, LADO, KG, FECHA, NROREMITO, "
        "KgCuarteoIngreso, TC) VALUES (1005, 505, '100', ?2, ?1, ?4, ?3, '2025-03-05 14:20:00', ?5, ?3, 'EMP')");
    const QByteArray orden = QByteArray::number(kOrden);
    for (int animal = 0; animal < (piezas + 1) / 2; ++animal) {
        const char* categoria = animal % 2 ? "NO" : "VQ";
        const double kg = 20 + (animal % 150) / 10.0;
        sqlite3_bind_int(romaneo, 1, 1000 + animal);
        sqlite3_bind_text(romaneo, 2, categoria, -1, SQLITE_STATIC);
        sqlite3_bind_double(romaneo, 3, kg);
        if (sqlite3_step(romaneo) != SQLITE_DONE)
            std::fprintf(stderr, "insert failed: %s\n", sqlite3_errmsg(c.db));
        sqlite3_reset(romaneo);
        for (int lado = 0; lado < 2 && animal * 2 + lado < piezas; ++lado) {
            sqlite3_bind_int(stock, 1, 1000 + animal);
            sqlite3_bind_text(stock, 2, categoria, -1, SQLITE_STATIC);
            sqlite3_bind_double(stock, 3, lado ? kg + 0.4 : kg);
            sqlite3_bind_text(stock, 4, lado ? "I" : "D", -1, SQLITE_STATIC);
            sqlite3_bind_text(stock, 5, orden.constData(), int(orden.size()), SQLITE_STATIC);
            if (sqlite3_step(stock) != SQLITE_DONE)
                std::fprintf(stderr, "insert failed: %s\n", sqlite3_errmsg(c.db));
            sqlite3_reset(stock);
        }
    }
    sqlite3_finalize(romaneo);
    sqlite3_finalize(stock);
}

void llenarOrden(const QString& archivo, Especie especie, int piezas)
{
    bench::Crudo c(archivo);
    c.ejecutar("BEGIN");
    cabeceraOrden(c);
    if (especie == Especie::Bovina)
        llenarOrdenBovina(c, piezas);
    else
        llenarOrdenOvina(c, piezas);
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

// What the load has to do, through raw sqlite3: the order's rows read once,
// every column of each (for halves with their slaughter-list and stock rows),
// and each article once; the seconds.
double cargarCrudo(bench::Crudo& c, Especie especie, int piezas)
{
    sqlite3_stmt* tomadas = c.preparar(
        especie == Especie::Bovina
            ? "SELECT * FROM V_MV_TROPA_CUARTEODESP WHERE LTRIM(RTRIM(IDCOMPROBANTE)) = ?1 AND TC = 'EMP'"
            : "SELECT S.*, R.ID, R.IDTROPA, R.IdPLanilla, R.secuencia, R.Categoria, R.kgd, R.kgi, T.ID, T.NROREMITO, "
              "T.TC, T.FECHA, T.KgCuarteoIngreso FROM (SELECT * FROM V_MV_TROPA_STOCK WHERE LTRIM(RTRIM(NROREMITO)) = ?1 "
              "AND TC = 'EMP') S LEFT JOIN v_mv_tropa_romaneo R ON R.IDTROPA = S.IDTROPA AND R.IdPLanilla = S.IDPLANILLA "
              "AND R.secuencia = S.SECUENCIA LEFT JOIN V_MV_TROPA_STOCK T ON T.IDTROPA = R.IDTROPA AND T.IDPLANILLA = "
              "R.IdPLanilla AND T.CATEGORIA = R.Categoria AND T.LADO = S.LADO AND T.SECUENCIA = R.secuencia");
    // The article is read twice, its kind and its description, by its trimmed code.
    sqlite3_stmt* articulo = c.preparar("SELECT * FROM V_MA_ARTICULOS WHERE LTRIM(RTRIM(IDARTICULO)) = ?1 LIMIT 1");
    const QByteArray orden = QByteArray::number(kOrden);
    const int columnaArticulo = especie == Especie::Bovina ? 6 : 4;
    QElapsedTimer t;
    t.start();
    std::set<QByteArray> articulos;
    long filas = 0;
    double suma = 0;
    sqlite3_bind_text(tomadas, 1, orden.constData(), int(orden.size()), SQLITE_STATIC);
    while (sqlite3_step(tomadas) == SQLITE_ROW) {
        ++filas;
        for (int i = 0; i < sqlite3_column_count(tomadas); ++i)
            if (sqlite3_column_type(tomadas, i) == SQLITE_TEXT)
                suma += sqlite3_column_bytes(tomadas, i);
            else
                suma += sqlite3_column_double(tomadas, i);
        const QByteArray codigo = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(tomadas, columnaArticulo)),
                                             sqlite3_column_bytes(tomadas, columnaArticulo))
                                      .trimmed();
        if (!articulos.insert(codigo).second)
            continue;
        for (int vez = 0; vez < 2; ++vez) {
            sqlite3_bind_text(articulo, 1, codigo.constData(), int(codigo.size()), SQLITE_STATIC);
            sqlite3_step(articulo);
            sqlite3_reset(articulo);
        }
    }
    sqlite3_reset(tomadas);
    const double segundos = t.nsecsElapsed() / 1e9;
    for (sqlite3_stmt* s : {tomadas, articulo})
        sqlite3_finalize(s);
    if (filas != piezas || suma == 0)
        std::fprintf(stderr, "the raw side read %ld rows of %d\n", filas, piezas);
    return segundos;
}

// The load's cost per piece at each size measured, by species.
using PorPieza = std::map<std::pair<Especie, int>, double>;

// Loads an order of `piezas` pieces a few times on the screen and as many times
// through raw sqlite3, in turns; prints the best of each and keeps the load's.
void medir(Especie especie, int piezas, const QString& plantilla, bench::Metas& metas, PorPieza& porPieza)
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
    llenarOrden(archivoPrograma, especie, piezas);
    llenarOrden(bases.archivoCrudo, especie, piezas);
    bench::Crudo crudo(bases.archivoCrudo);
    double programa = 1e9, desnudo = 1e9;
    long sentencias = 0;
    for (int ronda = 0; ronda < rondas; ++ronda) {
        // Each goes first in every other round: the disk's flushes of one side do
        // not fall on the same side each time.
        const bool crudoPrimero = ronda % 2 != 0;
        if (crudoPrimero)
            desnudo = std::min(desnudo, cargarCrudo(crudo, especie, piezas));
        const long antes = gDB().gCnn.requestsSent();
        programa = std::min(programa, cargar(p, piezas));
        sentencias = std::max(sentencias, gDB().gCnn.requestsSent() - antes);
        if (!crudoPrimero)
            desnudo = std::min(desnudo, cargarCrudo(crudo, especie, piezas));
    }
    if (p.EsOvino != (especie == Especie::Ovina))
        std::fprintf(stderr, "the order loaded as %s\n", p.EsOvino ? "ovine" : "bovine");
    std::printf("loading a %s packing order of %d pieces (its number and Enter in \"Preparacion\"), best of %d, on disk, "
                "folder %s\n",
                nombre(especie), piezas, rondas, qPrintable(bases.temp.path()));
    std::printf("  the load on the screen:              %9.1f ms (%.3f ms per piece)\n", programa * 1000,
                programa * 1000 / piezas);
    std::printf("  statements the load sent: %ld %s\n", sentencias, metas.hasta(double(sentencias), kMaxSentencias).c_str());
    if (sentencias > kMaxSentencias)
        std::printf("  the load sent more statements than its goal: it works piece by piece\n");
    std::printf("  what it has to do, raw sqlite3:       %8.1f ms (%.3f ms per piece)\n", desnudo * 1000,
                desnudo * 1000 / piezas);
    std::printf("  ratio load / what it has to do: %.1f %s\n", programa / desnudo,
                metas.hasta(programa / desnudo, maxRazon(especie == Especie::Bovina, piezas)).c_str());
    porPieza[{especie, piezas}] = programa * 1000 / piezas;
}

} // namespace

int main(int argc, char** argv)
{
    pinLocalTimeZone();
    bench::sinPantalla();
    QApplication app(argc, argv);
    const bench::Argumentos args = bench::leerArgumentos(app.arguments(), kPiezasCortas, 32000);
    bench::Metas metas;
    PorPieza porPieza;
    for (const Especie especie : {Especie::Bovina, Especie::Ovina}) {
        medir(especie, args.piezas, args.plantillaTemporal, metas, porPieza);
        if (args.piezas != kPiezasLargas)
            medir(especie, kPiezasLargas, args.plantillaTemporal, metas, porPieza);
    }
    for (const Especie especie : {Especie::Bovina, Especie::Ovina}) {
        if (!porPieza.count({especie, kPiezasCortas}) || !porPieza.count({especie, kPiezasLargas}))
            continue;
        const double largas = porPieza[{especie, kPiezasLargas}], cortas = porPieza[{especie, kPiezasCortas}];
        std::printf("%s: cost per piece, %d pieces against %d: %.3f / %.3f ms = %.2f %s\n", nombre(especie), kPiezasLargas,
                    kPiezasCortas, largas, cortas, largas / cortas, metas.hasta(largas / cortas, kMaxCrecimiento).c_str());
    }
    return metas.fin();
}
