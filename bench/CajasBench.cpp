// Recording packing boxes: 1,000 confirmations through "Confirma Pesada" on the
// packing screen (offscreen, labels off), against the same inserts committed one
// by one through raw sqlite3 prepared statements, in one run and on the same
// disk. Prints ms per box and the ratio (goal: at most 3; a missed goal is marked
// and counted in the exit code, Metas.h).
//
//   bench_empaque_cajas [boxes] [folder]   (default 1000, a temporary folder)
#include "platform/runtime/TimeZone.h"
#include "EstacionBench.h"
#include "platform/suite/UtilidadesComunes.h"
#include "stations/empaque/frmEmpaque2024.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>

namespace {

constexpr int kOrden = 50; // an order without boxes: sequences start at 1

double kilos(int i) { return 10 + (i % 500) / 10.0; }

double pantalla(const QString& carpeta, int cajas)
{
    bench::EstacionDe<frmEmpaque2024> e(carpeta);
    frmEmpaque2024& p = *e.pantalla;
    p.txtfields[6]->setText(QString::number(kOrden));
    p.txtfields[3]->setText(QStringLiteral("20101"));
    p.txtfields[8]->setText(QStringLiteral("2"));
    p.lbltropa->setText(QStringLiteral("1001"));
    p.lblplanilla->setText(QStringLiteral("501"));
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < cajas; ++i) {
        p.txtfields[2]->setText(QString::number(kilos(i)).replace(QLatin1Char('.'), QLatin1Char(',')));
        p.CmdAgregar_Click();
    }
    const double segundos = t.nsecsElapsed() / 1e9;
    const long grabadas = long(
        gDB().gCnn.Execute(QStringLiteral("SELECT COUNT(*) FROM V_MV_TROPA_EMPAQUE WHERE IDPREPARACION = %1").arg(kOrden)).Fields(0).Value().toLong());
    if (grabadas != cajas)
        std::fprintf(stderr, "the screen recorded %ld boxes of %d\n", grabadas, cajas);
    return segundos;
}

double crudo(const QString& archivo, int cajas)
{
    bench::Crudo c(archivo);
    const QByteArray articulo = gUtilidades().AlinearDerecha(QStringLiteral("20101"), Variant(25)).toUtf8();
    return c.insertarUnoPorUno(
        "INSERT INTO V_MV_TROPA_EMPAQUE (IDPLANILLA,IDTROPA,ORDEN,KG,IDARTICULO,SECUENCIA,FechaElaboracion,FechaAlta,"
        "ClaveRomaneo,IDPREPARACION,BULTOS,CONGELADO,ALVACIO) VALUES (501,1001,0,?,?,?,'2026-03-05 00:00:00',"
        "'2026-03-05 10:15:00','',?,2,0,0)",
        cajas, [&](sqlite3_stmt* insert, int i) {
            sqlite3_bind_double(insert, 1, kilos(i));
            sqlite3_bind_text(insert, 2, articulo.constData(), int(articulo.size()), SQLITE_STATIC);
            sqlite3_bind_int(insert, 3, i + 1);
            sqlite3_bind_int(insert, 4, kOrden);
        });
}

} // namespace

int main(int argc, char** argv)
{
    pinLocalTimeZone();
    bench::sinPantalla();
    QApplication app(argc, argv);
    const bench::Argumentos args = bench::leerArgumentos(app.arguments(), 1000, 32000);
    const bench::DosBases bases(args.plantillaTemporal);
    const double raw = crudo(bases.archivoCrudo, args.piezas);
    const double conPantalla = pantalla(bases.carpeta, args.piezas);
    std::printf("recording %d packing boxes, one transaction each, folder %s\n", args.piezas, qPrintable(bases.temp.path()));
    std::printf("  raw sqlite3 insert + commit:        %8.3f ms per box\n", raw * 1000 / args.piezas);
    std::printf("  \"Confirma Pesada\" (CmdAgregar_Click): %8.3f ms per box\n", conPantalla * 1000 / args.piezas);
    bench::Metas metas;
    std::printf("  ratio screen / raw: %.2f %s\n", conPantalla / raw, metas.hasta(conPantalla / raw, 3).c_str());
    return metas.fin();
}
