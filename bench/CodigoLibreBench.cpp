// The free-code search over numeric article codes without a gap (the whole set is
// walked): BuscarCodigoLibre through the connection object, inside a transaction
// as the save runs it, against a raw sqlite3 select of the same rows, in one run.
// Prints both times and the ratio (goal: at most 3; a missed goal is marked and
// counted in the exit code, Metas.h).
//
//   bench_codigo_libre [codes] [folder]   (default 100000, a temporary folder)
#include "ConexionDemo.h"
#include "EstacionBench.h"
#include "articles/GrabacionArticulo.h"
#include "data/DB_Dll.h"
#include "data/TransaccionGuardada.h"
#include "platform/ui/ScriptedDialogs.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdlib>

namespace {

constexpr int kRondas = 5; // the best of each side counts
const char* const kConsultaCruda =
    "SELECT IDARTICULO FROM V_MA_ARTICULOS WHERE IDARTICULO > '                        1' "
    "AND substr(IDARTICULO, 1, 1) = ' ' ORDER BY IDARTICULO";

// Codes 2 to n + 1, right-aligned in 25, replacing the demo's articles.
void llenarCodigos(const QString& archivo, int codigos)
{
    bench::Crudo c(archivo);
    sqlite3_exec(c.db, "BEGIN; DELETE FROM V_MA_ARTICULOS", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = c.preparar("INSERT INTO V_MA_ARTICULOS (IDARTICULO, Descripcion) VALUES (?, 'ARTICULO')");
    for (int i = 0; i < codigos; ++i) {
        const QByteArray codigo = QByteArray::number(i + 2).rightJustified(25, ' ');
        sqlite3_bind_text(insert, 1, codigo.constData(), int(codigo.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(insert) != SQLITE_DONE)
            std::fprintf(stderr, "insert failed: %s\n", sqlite3_errmsg(c.db));
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(c.db, "COMMIT", nullptr, nullptr, nullptr);
}

double busqueda(DB_Dll& db, GrabacionArticulo& g, int codigos)
{
    // The save searches inside its transaction; the search's time is measured there.
    TransaccionGuardada transaccion(db);
    if (!transaccion.Iniciar()) {
        std::fprintf(stderr, "the transaction did not begin\n");
        std::exit(1);
    }
    QElapsedTimer t;
    t.start();
    QString codigo = QStringLiteral("0");
    g.BuscarCodigoLibre(codigo);
    const double segundos = t.nsecsElapsed() / 1e9;
    if (codigo != QString::number(codigos + 2))
        std::fprintf(stderr, "the search gave %s, not %d\n", qPrintable(codigo), codigos + 2);
    return segundos;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const bench::Argumentos args = bench::leerArgumentos(app.arguments(), 100000, 1000000);
    const int codigos = args.piezas;
    QTemporaryDir temp(args.plantillaTemporal);
    const QString archivo = bench::crearBaseDemo(temp.path(), QStringLiteral("demo"));
    llenarCodigos(archivo, codigos);

    bench::usarCarpeta(temp.path());
    ui::ScriptedDialogs dialogos;
    dialogos.onFailure = [](const QString& que) { std::fprintf(stderr, "unexpected box: %s\n", qPrintable(que)); };
    DB_Dll db;
    bench::abrirDemo(db, QStringLiteral("demo"), false);
    if (!db.gOpenFlag) {
        std::fprintf(stderr, "the demo database did not open\n");
        return 1;
    }
    GrabacionArticulo g(db, {}, {});

    bench::Crudo c(archivo);
    sqlite3_stmt* select = c.preparar(kConsultaCruda);
    double raw = 1e9, walk = 1e9;
    for (int ronda = 0; ronda < kRondas; ++ronda) {
        raw = std::min(raw, bench::leerFilas(select, codigos));
        walk = std::min(walk, busqueda(db, g, codigos));
    }
    sqlite3_finalize(select);
    std::printf("free-code search over %d codes without a gap, best of %d, folder %s\n", codigos, kRondas,
                qPrintable(temp.path()));
    std::printf("  raw sqlite3 select of the codes:  %8.1f ms\n", raw * 1000);
    std::printf("  BuscarCodigoLibre in a transaction: %6.1f ms\n", walk * 1000);
    bench::Metas metas;
    std::printf("  ratio search / raw: %.2f %s\n", walk / raw, metas.hasta(walk / raw, 3).c_str());
    return metas.fin();
}
