// Lookups against raw sqlite3, at 10,000 and at 100,000 rows: (1) the station's
// free-halves lookup through the lookup service, filling the list dialog
// offscreen, against a raw select of the same columns read as text; (2) F5 in a
// lookup of as many articles narrowing to a tenth, against the narrowed select
// run raw. Prints the times and ratios (goal: at most 3 each, at both sizes).
// A missed goal is marked and counted in the exit code (Metas.h).
//
//   bench_lookup [rows] [folder]   (default both sizes, a temporary folder)
#include "ConexionDemo.h"
#include "EstacionBench.h"
#include "controls/CeldasGrilla.h"
#include "lookup/Lib_ClsCons3.h"
#include "lookup/Lib_FrmCons3.h"
#include "platform/runtime/TimeZone.h"
#include "startup/MascarasConsultas.h"
#include "stations/comun/ConsultaCampoEstacion.h"
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

constexpr int kRondas = 5; // the best of each side counts
constexpr int kLote = 2000;

void llenar(const QString& archivo, int filas)
{
    bench::Crudo c(archivo);
    sqlite3_exec(c.db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* mitad = c.preparar("INSERT INTO V_MV_TROPA_STOCK (IDTROPA, IDPLANILLA, comprador, CATEGORIA, SECUENCIA, "
                                     "LADO, KG, FECHA, NROREMITO) VALUES (?, 900, '100', 'NO', ?, ?, ?, ?, NULL)");
    sqlite3_stmt* articulo = c.preparar("INSERT INTO V_MA_ARTICULOS (IDARTICULO, Descripcion, DescripAbrev, IDTIPO, IDRUBRO, "
                                        "IdUnidad, Suspendido) VALUES (?, ?, ?, '  20', '   B', 'KG', 0)");
    const QDateTime comienzo(QDate(2026, 1, 5), QTime(6, 0));
    for (int i = 0; i < filas; ++i) {
        sqlite3_bind_int(mitad, 1, kLote);
        sqlite3_bind_int(mitad, 2, i / 2 + 1);
        sqlite3_bind_text(mitad, 3, i % 2 ? "I" : "D", -1, SQLITE_STATIC);
        sqlite3_bind_double(mitad, 4, 90 + (i % 400) / 10.0);
        const QByteArray fecha = comienzo.addSecs(60LL * i).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toLatin1();
        sqlite3_bind_text(mitad, 5, fecha.constData(), int(fecha.size()), SQLITE_TRANSIENT);
        sqlite3_step(mitad);
        sqlite3_reset(mitad);

        const QByteArray codigo = QByteArray::number(500000 + i).rightJustified(25, ' ');
        // One article in ten is a "special" cut: F5 on that word narrows to a tenth.
        const QByteArray descripcion = (i % 10 == 0 ? "CORTE ESPECIAL " : "CORTE COMUN ") + QByteArray::number(i);
        sqlite3_bind_text(articulo, 1, codigo.constData(), int(codigo.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(articulo, 2, descripcion.constData(), int(descripcion.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(articulo, 3, descripcion.constData(), int(descripcion.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(articulo) != SQLITE_DONE)
            std::fprintf(stderr, "insert failed: %s\n", sqlite3_errmsg(c.db));
        sqlite3_reset(articulo);
    }
    sqlite3_finalize(mitad);
    sqlite3_finalize(articulo);
    sqlite3_exec(c.db, "COMMIT", nullptr, nullptr, nullptr);
}

void abrirConexion(const QString& carpeta)
{
    bench::usarCarpeta(carpeta);
    bench::abrirDemo(gDB(), QStringLiteral("demo"), false);
}

// One size: a database of `filas` halves and articles, both lookups measured.
void medir(int filas, const QString& plantillaTemporal, bench::Metas& metas)
{
    QTemporaryDir temp(plantillaTemporal);
    const QString archivo = bench::crearBaseDemo(temp.path(), QStringLiteral("demo"));
    llenar(archivo, filas);
    ui::ScriptedDialogs dialogos;
    dialogos.onFailure = [](const QString& que) { std::fprintf(stderr, "unexpected box: %s\n", qPrintable(que)); };
    abrirConexion(temp.path());

    // (1) The station's lookup of free halves, through the service into the dialog.
    std::unique_ptr<Lib_FrmCons3> dialogo;
    InstalarDialogosConsulta([&](ConsultaLista& l) { dialogo = Lib_FrmCons3::Preparar(l); }, nullptr);
    const QString topConsArt = QString::number(filas);
    Lib_ClsCons3 servicio(gDB(), [&](const QString& clave) {
        return clave.compare(QStringLiteral("TopConsArt"), Qt::CaseInsensitive) == 0 ? topConsArt : QStringLiteral(" ");
    }, AjustesConsulta());
    const QString piezas = *ConsultaCampoEstacion::SentenciaPiezas(QString::number(kLote));
    bench::Crudo c(archivo);
    sqlite3_stmt* crudoPiezas = c.preparar(
        "SELECT CATEGORIA, SECUENCIA, LADO, KG, FECHA, IDTROPA, IDPLANILLA, ID FROM V_MV_TROPA_STOCK WHERE "
        "(NROREMITO = '' OR NROREMITO IS NULL) AND kg > 1 AND IDTROPA = 2000 ORDER BY FECHA DESC");

    // (2) F5 in the article lookup.
    const QString articulos = QStringLiteral("SELECT TOP %1 DESCRIPCION,IDARTICULO FROM VT_MA_ARTICULOS  with(nolock)  WHERE "
                                             "SUSPENDIDO = 0 ORDER BY DESCRIPCION").arg(filas + 100);
    sqlite3_stmt* crudoF5 = c.preparar(
        QStringLiteral("SELECT DESCRIPCION, IDARTICULO FROM VT_MA_ARTICULOS WHERE SUSPENDIDO = 0 AND DESCRIPCION like "
                       "'%ESPECIAL%' ORDER BY DESCRIPCION LIMIT %1").arg(filas + 100).toUtf8().constData());
    const int especiales = (filas + 9) / 10;

    double rawPiezas = 1e9, lookup = 1e9, rawF5 = 1e9, f5 = 1e9;
    for (int ronda = 0; ronda < kRondas; ++ronda) {
        rawPiezas = std::min(rawPiezas, bench::leerFilas(crudoPiezas, filas));
        dialogo.reset(); // the last round's dialog goes before the clock starts
        QElapsedTimer t;
        t.start();
        servicio.CampoDevuelto = QStringLiteral("ID");
        servicio.ConsultaSearch(piezas, &servicio.CmpsDevueltos);
        lookup = std::min(lookup, t.nsecsElapsed() / 1e9);
        if (!dialogo || dialogo->celdas()->filas() != filas)
            std::fprintf(stderr, "the dialog shows %d halves of %d\n", dialogo ? dialogo->celdas()->filas() : -1, filas);

        rawF5 = std::min(rawF5, bench::leerFilas(crudoF5, especiales));
        Lib_FrmCons3 d;
        d.Sql = articulos;
        d.CfgUsaConsultaLIKE = true;
        d.Form_Load();
        d.CmbSearch[0]->setEditText(QStringLiteral("ESPECIAL"));
        QKeyEvent tecla(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
        t.restart();
        QApplication::sendEvent(d.CmbSearch[0]->lineEdit(), &tecla);
        f5 = std::min(f5, t.nsecsElapsed() / 1e9);
        if (d.celdas()->filas() != especiales)
            std::fprintf(stderr, "F5 left %d rows of %d\n", d.celdas()->filas(), especiales);
    }
    sqlite3_finalize(crudoPiezas);
    sqlite3_finalize(crudoF5);
    dialogo.reset();
    InstalarDialogosConsulta(nullptr, nullptr);
    gDB().gCnn.Close();
    LiberarGDB();

    std::printf("lookups over %d rows, best of %d, folder %s\n", filas, kRondas, qPrintable(temp.path()));
    std::printf("  raw sqlite3 select of the free halves:      %8.1f ms\n", rawPiezas * 1000);
    std::printf("  ConsultaSearch filling the list dialog:     %8.1f ms\n", lookup * 1000);
    std::printf("  ratio lookup / raw: %.2f %s\n", lookup / rawPiezas, metas.hasta(lookup / rawPiezas, 3).c_str());
    std::printf("  raw sqlite3 select of the narrowed articles: %7.1f ms (%d rows)\n", rawF5 * 1000, especiales);
    std::printf("  F5 narrowing the article lookup:            %8.1f ms\n", f5 * 1000);
    std::printf("  ratio F5 / raw: %.2f %s\n", f5 / rawF5, metas.hasta(f5 / rawF5, 3).c_str());
}

} // namespace

int main(int argc, char** argv)
{
    pinLocalTimeZone();
    bench::sinPantalla();
    QApplication app(argc, argv);
    const bench::Argumentos args = bench::leerArgumentos(app.arguments(), 10000, 100000);
    bench::Metas metas;
    if (app.arguments().size() > 1) {
        medir(args.piezas, args.plantillaTemporal, metas);
        return metas.fin();
    }
    for (const int filas : {10000, 100000})
        medir(filas, args.plantillaTemporal, metas);
    return metas.fin();
}
