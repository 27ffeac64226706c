// Bar-code validation on the article screen: n existing articles confirmed one by
// one through CampoValida (the article loaded into the screen, web services off)
// against raw sqlite3 selects of the same rows, in one run. Prints both times and
// the ratio (goal: at most 5), also with the screen hidden, and the statements
// sent per validation; the data layer's read of the row alone is the floor of any
// validation. Never fails on time.
//
//   bench_validacion_articulo [articles] [folder]   (default 1000, a temporary folder)
#include "EstacionBench.h"
#include "articles/FrmArtAlta.h"
#include "articles/ServiciosDelPrograma.h"
#include "data/GlobalesSesion.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>

namespace {

constexpr int kRondas = 3; // the best of each side counts

QByteArray Barra(int i) { return QByteArray::number(7790000000000LL + i).rightJustified(25, ' '); }

// n articles with bar codes, beside the demo's.
void llenarArticulos(const QString& archivo, int n)
{
    bench::Crudo c(archivo);
    sqlite3_exec(c.db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = c.preparar(
        "INSERT INTO V_MA_ARTICULOS (IDARTICULO, Descripcion, codigobarra, IDRUBRO, IDTIPO, IdUnidad, UsaSerie, UsaLote, "
        "Exento, Suspendido) VALUES (?, 'ARTICULO DE PRUEBA', ?, '   B', '   1', 'KG', 0, 0, 0, 0)");
    for (int i = 0; i < n; ++i) {
        const QByteArray codigo = QByteArray::number(100000 + i).rightJustified(25, ' ');
        const QByteArray barra = Barra(i);
        sqlite3_bind_text(insert, 1, codigo.constData(), int(codigo.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, barra.constData(), int(barra.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(insert) != SQLITE_DONE)
            std::fprintf(stderr, "insert failed: %s\n", sqlite3_errmsg(c.db));
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(c.db, "COMMIT", nullptr, nullptr, nullptr);
}

double crudo(sqlite3_stmt* select, int n)
{
    QElapsedTimer t;
    t.start();
    int filas = 0;
    for (int i = 0; i < n; ++i) {
        const QByteArray barra = Barra(i);
        sqlite3_bind_text(select, 1, barra.constData(), int(barra.size()), SQLITE_TRANSIENT);
        while (sqlite3_step(select) == SQLITE_ROW)
            for (int c = 0; c < sqlite3_column_count(select); ++c)
                (void)sqlite3_column_text(select, c);
        ++filas;
        sqlite3_reset(select);
    }
    return t.nsecsElapsed() / 1e9;
}

// Seconds for the validations; `peticiones` receives the requests sent per validation.
double validar(FrmArtAlta& p, int n, double& peticiones)
{
    const long antes = gDB().gCnn.requestsSent();
    QElapsedTimer t;
    t.start();
    QLineEdit* barra = p.Campo(QStringLiteral("Codigo"));
    int halladas = 0;
    for (int i = 0; i < n; ++i) {
        barra->setText(QString::fromLatin1(Barra(i).trimmed()));
        p.CampoValida(barra);
        halladas += p.ArticuloExiste ? 1 : 0;
    }
    const double segundos = t.nsecsElapsed() / 1e9;
    peticiones = double(gDB().gCnn.requestsSent() - antes) / n;
    if (halladas != n)
        std::fprintf(stderr, "the screen found %d articles of %d\n", halladas, n);
    return segundos;
}

// The floor of any validation through the data layer: the same rows read by
// ExisteEnTabla alone (one statement, the whole row loaded), nothing shown.
double soloFila(int n)
{
    DB_Dll& db = gDB();
    ado::Recordset rs;
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < n; ++i)
        db.ExisteEnTabla(QStringLiteral("V_MA_ARTICULOS"), QString::fromLatin1(Barra(i)), QStringLiteral("codigobarra"),
                         &rs, Variant(8), QString(), true);
    return t.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char** argv)
{
    bench::sinPantalla();
    QApplication app(argc, argv);
    const bench::Argumentos args = bench::leerArgumentos(app.arguments(), 1000, 100000);
    const int n = args.piezas;
    QTemporaryDir temp(args.plantillaTemporal);
    const QString archivo = bench::crearBaseDemo(temp.path(), QStringLiteral("demo"));
    llenarArticulos(archivo, n);

    qputenv("STATION_DATA_DIR", QFile::encodeName(temp.path()));
    FijarCarpetaPrograma(temp.path());
    ui::ScriptedDialogs dialogos;
    dialogos.onFailure = [](const QString& que) { std::fprintf(stderr, "unexpected box: %s\n", qPrintable(que)); };
    gUsuarioActual = QStringLiteral("admin");
    DB_Dll& db = gDB();
    db.gServidor = QStringLiteral("(local)");
    db.gDBName = db.gUsuario = db.gUserPassWord = QStringLiteral("demo");
    db.OpenServerADODB(false, 3, QString(), true, false);
    if (!db.gOpenFlag) {
        std::fprintf(stderr, "the demo database did not open\n");
        return 1;
    }
    FrmArtAlta pantalla(ServiciosDelPrograma());
    pantalla.show();

    bench::Crudo c(archivo);
    sqlite3_stmt* select = c.preparar("SELECT * FROM V_MA_ARTICULOS WHERE codigobarra = ?");
    double raw = 1e9, screen = 1e9, hidden = 1e9, fila = 1e9, peticiones = 0;
    for (int ronda = 0; ronda < kRondas; ++ronda) {
        raw = std::min(raw, crudo(select, n));
        screen = std::min(screen, validar(pantalla, n, peticiones));
    }
    // The same work without drawing: what the status line's forced repaints cost.
    pantalla.hide();
    for (int ronda = 0; ronda < kRondas; ++ronda) {
        hidden = std::min(hidden, validar(pantalla, n, peticiones));
        fila = std::min(fila, soloFila(n));
    }
    sqlite3_finalize(select);
    std::printf("bar-code validation of %d existing articles, best of %d, folder %s\n", n, kRondas,
                qPrintable(temp.path()));
    std::printf("  raw sqlite3 selects of the rows:  %8.1f ms\n", raw * 1000);
    std::printf("  CampoValida on the screen:        %8.1f ms\n", screen * 1000);
    std::printf("  CampoValida, screen hidden:       %8.1f ms\n", hidden * 1000);
    std::printf("  the row alone (ExisteEnTabla):    %8.1f ms (ratio %.2f)\n", fila * 1000, fila / raw);
    std::printf("  statements per validation:        %8.1f (raw: 1)\n", peticiones);
    std::printf("  ratio screen / raw: %.2f, hidden / raw: %.2f (goal: at most 5)\n", screen / raw, hidden / raw);
    return 0;
}
