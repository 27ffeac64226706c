// Bar-code validation on the article screen: n existing articles (each with a
// sale price) confirmed one by one through CampoValida (the article loaded into the
// screen, web services off) against a hand-written program over raw sqlite3 that
// reads the same rows, in one run: per bar code the article row, the settings rows,
// the descriptions of the row's codes and the sale-price row, each through a
// statement prepared once, every value read out as text. Prints both times and the
// ratio, also with the screen hidden, the statements sent per validation, and the
// earlier comparison against the article select alone; the data layer's read of
// the row alone is the floor of any validation.
//
// The goals, from quiet measurements (load average 2 to 6 on 8 cores, December
// 2026; this version and the one before its last engine change side by side,
// seven runs each, alike): screen / raw 2.0-2.8, hidden / raw 1.2-1.7 (once 2.5,
// at the highest load). The goal of 5 the screen had before let a validation
// twice as slow pass; the goals are now about 1.3 and 1.5 times the highest
// quiet figures: screen / raw at most 3.5, hidden / raw at most 2.5. A
// machine busy with other builds moves the screen's figure past them (5.2 to 6.7
// measured so), so a goal missed there is measured again on a quiet machine
// before it is read as a slower validation. Each goal is printed on its line,
// "MISSED" beside a missed one, and the exit code is 1 when any was (Metas.h).
//
//   bench_validacion_articulo [articles] [folder]   (default 1000, a temporary folder)
#include "ConexionDemo.h"
#include "EstacionBench.h"
#include "articles/CodigosArticulo.h"
#include "articles/FrmArtAlta.h"
#include "articles/ServiciosDelPrograma.h"
#include "data/GlobalesSesion.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>

namespace {

constexpr int kRondas = 3; // the best of each side counts
constexpr double kMaxRazonPantalla = 3.5;
constexpr double kMaxRazonOculta = 2.5;

QByteArray Barra(int i) { return QByteArray::number(7790000000000LL + i).rightJustified(25, ' '); }

QByteArray CodigoArticulo(int i) { return QByteArray::number(100000 + i).rightJustified(25, ' '); }

// n articles with bar codes and a price in the demo's sale list, beside the demo's.
void llenarArticulos(const QString& archivo, int n)
{
    bench::Crudo c(archivo);
    sqlite3_exec(c.db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = c.preparar(
        "INSERT INTO V_MA_ARTICULOS (IDARTICULO, Descripcion, codigobarra, IDRUBRO, IDTIPO, IdUnidad, UsaSerie, UsaLote, "
        "Exento, Suspendido) VALUES (?, 'ARTICULO DE PRUEBA', ?, '   B', '   1', 'KG', 0, 0, 0, 0)");
    sqlite3_stmt* precio = c.preparar(
        "INSERT INTO V_MA_PRECIOS (IDLISTA, IDARTICULO, TIPOLISTA, Costo, PRECIO, PRECIO1) VALUES ('   1', ?, 'V', 80, 80, 104)");
    for (int i = 0; i < n; ++i) {
        const QByteArray codigo = CodigoArticulo(i);
        const QByteArray barra = Barra(i);
        sqlite3_bind_text(insert, 1, codigo.constData(), int(codigo.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, barra.constData(), int(barra.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(insert) != SQLITE_DONE)
            std::fprintf(stderr, "insert failed: %s\n", sqlite3_errmsg(c.db));
        sqlite3_reset(insert);
        sqlite3_bind_text(precio, 1, codigo.constData(), int(codigo.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(precio) != SQLITE_DONE)
            std::fprintf(stderr, "price insert failed: %s\n", sqlite3_errmsg(c.db));
        sqlite3_reset(precio);
    }
    sqlite3_finalize(insert);
    sqlite3_finalize(precio);
    sqlite3_exec(c.db, "COMMIT", nullptr, nullptr, nullptr);
}

// Steps `s` to its end reading every value as text; false when it found no row.
bool leerTodo(sqlite3_stmt* s)
{
    bool fila = false;
    while (sqlite3_step(s) == SQLITE_ROW) {
        fila = true;
        for (int c = 0; c < sqlite3_column_count(s); ++c)
            (void)sqlite3_column_text(s, c);
    }
    return fila;
}

void enlazar(sqlite3_stmt* s, int i, const char* texto, int n = -1)
{
    sqlite3_bind_text(s, i, texto, n, SQLITE_TRANSIENT);
}

// The article select alone: the comparison this bench made first.
double soloArticuloCrudo(sqlite3_stmt* select, int n)
{
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < n; ++i) {
        const QByteArray barra = Barra(i);
        enlazar(select, 1, barra.constData(), int(barra.size()));
        leerTodo(select);
        sqlite3_reset(select);
    }
    return t.nsecsElapsed() / 1e9;
}

// What a hand-written program over the raw engine runs to show an article: the
// statements are prepared once; per bar code the article row, then each setting
// the validation reads, the descriptions of the row's type, rubro and unit (matched
// trimmed, as the screen's lookups match them) and the sale price of the row's code
// in the list. The screen's settings and list come from the first validation.
class LecturaCruda {
public:
    LecturaCruda(bench::Crudo& c, const QString& clasePrecio, const QString& lista)
        : m_lista(Articulos::Alinear4(lista).toLatin1())
    {
        m_articulo = c.preparar("SELECT * FROM V_MA_ARTICULOS WHERE codigobarra = ?");
        m_ajuste = c.preparar("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = ? LIMIT 1");
        m_rubro = c.preparar("SELECT Descripcion FROM V_TA_Rubros WHERE LTRIM(RTRIM(IDRUBRO)) = ? LIMIT 1");
        m_tipo = c.preparar("SELECT Descripcion FROM V_TA_TIPOARTICULO WHERE LTRIM(RTRIM(IDTIPO)) = ? LIMIT 1");
        m_unidad = c.preparar("SELECT Descripcion FROM V_TA_Unidad WHERE LTRIM(RTRIM(IdUnidad)) = ? LIMIT 1");
        const QByteArray precio = "SELECT PRECIO" + clasePrecio.toLatin1()
                                  + " FROM V_MA_PRECIOS WHERE TIPOLISTA = 'V' AND IDLISTA = ? AND IDARTICULO = ?";
        m_precio = c.preparar(precio.constData());
    }
    ~LecturaCruda()
    {
        for (sqlite3_stmt* s : {m_articulo, m_ajuste, m_rubro, m_tipo, m_unidad, m_precio})
            sqlite3_finalize(s);
    }
    sqlite3_stmt* articulo() const { return m_articulo; }

    // Seconds for n bar codes; `completas` counts those that found every row.
    double leer(int n, int& completas)
    {
        static constexpr const char* kAjustes[] = {"ClasePrecioVenta", "Duve_ListaPR", "PIVA", "WS_PRODUCTINFO_URL",
                                                   "WS_PRODUCTINFO_API_KEY"};
        completas = 0;
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < n; ++i) {
            const QByteArray barra = Barra(i);
            enlazar(m_articulo, 1, barra.constData(), int(barra.size()));
            QByteArray idArticulo, rubro, tipo, unidad;
            bool todas = false;
            if (sqlite3_step(m_articulo) == SQLITE_ROW) {
                todas = true;
                for (int c = 0; c < sqlite3_column_count(m_articulo); ++c) {
                    const char* valor = reinterpret_cast<const char*>(sqlite3_column_text(m_articulo, c));
                    const char* nombre = sqlite3_column_name(m_articulo, c);
                    if (sqlite3_stricmp(nombre, "IDARTICULO") == 0)
                        idArticulo = valor;
                    else if (sqlite3_stricmp(nombre, "IDRUBRO") == 0)
                        rubro = QByteArray(valor).trimmed();
                    else if (sqlite3_stricmp(nombre, "IDTIPO") == 0)
                        tipo = QByteArray(valor).trimmed();
                    else if (sqlite3_stricmp(nombre, "IdUnidad") == 0)
                        unidad = QByteArray(valor).trimmed();
                }
            }
            sqlite3_reset(m_articulo);
            for (const char* clave : kAjustes) {
                enlazar(m_ajuste, 1, clave);
                leerTodo(m_ajuste);
                sqlite3_reset(m_ajuste);
            }
            for (auto [s, valor] : {std::pair{m_rubro, &rubro}, {m_tipo, &tipo}, {m_unidad, &unidad}}) {
                enlazar(s, 1, valor->constData(), int(valor->size()));
                todas = leerTodo(s) && todas;
                sqlite3_reset(s);
            }
            enlazar(m_precio, 1, m_lista.constData(), int(m_lista.size()));
            enlazar(m_precio, 2, idArticulo.constData(), int(idArticulo.size()));
            todas = leerTodo(m_precio) && todas;
            sqlite3_reset(m_precio);
            completas += todas ? 1 : 0;
        }
        return t.nsecsElapsed() / 1e9;
    }

private:
    QByteArray m_lista;
    sqlite3_stmt* m_articulo = nullptr;
    sqlite3_stmt* m_ajuste = nullptr;
    sqlite3_stmt* m_rubro = nullptr;
    sqlite3_stmt* m_tipo = nullptr;
    sqlite3_stmt* m_unidad = nullptr;
    sqlite3_stmt* m_precio = nullptr;
};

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

    bench::usarCarpeta(temp.path());
    ui::ScriptedDialogs dialogos;
    dialogos.onFailure = [](const QString& que) { std::fprintf(stderr, "unexpected box: %s\n", qPrintable(que)); };
    gUsuarioActual = QStringLiteral("admin");
    DB_Dll& db = gDB();
    bench::abrirDemo(db, QStringLiteral("demo"), false);
    if (!db.gOpenFlag) {
        std::fprintf(stderr, "the demo database did not open\n");
        return 1;
    }
    FrmArtAlta pantalla(ServiciosDelPrograma());
    pantalla.show();

    // One validation first: it reads the settings the raw side binds, and no side
    // pays the first reading of the file.
    double peticiones = 0;
    validar(pantalla, 1, peticiones);
    bench::Crudo c(archivo);
    LecturaCruda lectura(c, pantalla.ClasePrecio, pantalla.pIdLista);
    double raw = 1e9, soloArticulo = 1e9, screen = 1e9, hidden = 1e9, fila = 1e9;
    int completas = 0;
    for (int ronda = 0; ronda < kRondas; ++ronda) {
        raw = std::min(raw, lectura.leer(n, completas));
        soloArticulo = std::min(soloArticulo, soloArticuloCrudo(lectura.articulo(), n));
        screen = std::min(screen, validar(pantalla, n, peticiones));
    }
    if (completas != n)
        std::fprintf(stderr, "the raw side found every row for %d articles of %d\n", completas, n);
    // The same work without drawing: what the status line's forced repaints cost.
    pantalla.hide();
    for (int ronda = 0; ronda < kRondas; ++ronda) {
        hidden = std::min(hidden, validar(pantalla, n, peticiones));
        fila = std::min(fila, soloFila(n));
    }
    std::printf("bar-code validation of %d existing articles, best of %d, folder %s\n", n, kRondas,
                qPrintable(temp.path()));
    std::printf("  raw sqlite3, the same rows:        %8.1f ms (article, 5 settings, 3 descriptions, price)\n",
                raw * 1000);
    std::printf("  CampoValida on the screen:         %8.1f ms\n", screen * 1000);
    std::printf("  CampoValida, screen hidden:        %8.1f ms\n", hidden * 1000);
    std::printf("  statements per validation:         %8.1f (raw: 10 steps of 6 prepared statements)\n", peticiones);
    bench::Metas metas;
    std::printf("  ratio screen / raw: %.2f %s\n", screen / raw, metas.hasta(screen / raw, kMaxRazonPantalla).c_str());
    std::printf("  ratio hidden / raw: %.2f %s\n", hidden / raw, metas.hasta(hidden / raw, kMaxRazonOculta).c_str());
    std::printf("earlier comparison, against the raw article select alone: %.1f ms\n", soloArticulo * 1000);
    std::printf("  the row alone (ExisteEnTabla):     %8.1f ms (ratio %.2f)\n", fila * 1000, fila / soloArticulo);
    std::printf("  ratio screen / article select: %.2f, hidden / article select: %.2f\n", screen / soloArticulo,
                hidden / soloArticulo);
    return metas.fin();
}
