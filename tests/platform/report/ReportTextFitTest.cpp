// Every shipped template filled with the longest texts of the demo database:
// each text prints inside its box, whatever its length, and each box lies on
// its page. A text that would outgrow its box prints smaller instead of being
// cut at the box or at the label's edge.
#include "DemoDatabase.h"
#include "TestPaths.h"
#include "platform/report/AdoReportSource.h"
#include "platform/report/PagePainter.h"
#include "platform/report/ReportFolders.h"
#include "platform/report/ReportLayout.h"
#include "platform/report/ReportQuery.h"
#include "platform/ado/Enums.h"
#include "platform/runtime/Regional.h"
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <cmath>
#include <map>

using namespace report;

namespace {

// Printed values whose demo texts are in one place (the query computes them, or
// their name stands for other things in other tables). Any other value: every
// demo column of its name.
const std::map<QString, QString> kOrigenes = {
    {QStringLiteral("ARTICULO"), QStringLiteral("SELECT LTRIM(RTRIM(IDARTICULO)) FROM V_MA_ARTICULOS")},
    {QStringLiteral("DESCRIPCION"), QStringLiteral("SELECT DESCRIPCION FROM V_MA_ARTICULOS")},
    {QStringLiteral("NOMBREREP"), QStringLiteral("SELECT DESCRIPCION FROM V_MA_ARTICULOS")},
    {QStringLiteral("TITULARCUIT"),
     QStringLiteral("SELECT DescripAbrev FROM V_MA_ARTICULOS UNION ALL SELECT CodigoArtProveedor FROM V_MA_ARTICULOS")},
};

// The weights of a sheet's ten columns are weights like any other.
QString columnaDeDatos(const QString& columna)
{
    static const QRegularExpression peso(QStringLiteral("^COL([1-9]|10)$"), QRegularExpression::CaseInsensitiveOption);
    return peso.match(columna).hasMatch() ? QStringLiteral("KG") : columna;
}

bool masLargo(const Variant& a, const Variant& b)
{
    if (b.isNull() || b.isEmpty())
        return false;
    if (a.isNull() || a.isEmpty())
        return true;
    if (a.isNumeric() && b.isNumeric())
        return std::abs(b.toDouble()) > std::abs(a.toDouble());
    return b.toString().trimmed().size() > a.toString().trimmed().size();
}

class ReportTextFitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(db.isValid());
        Regional::set(Regional::spanish());
        connection = db.open();
        ado::Recordset columnas = connection.OpenSchema(ado::adSchemaColumns);
        for (; !columnas.EOF_(); columnas.MoveNext())
            tablasDe[columnas.Fields(QStringLiteral("COLUMN_NAME")).Value().toString().toUpper()]
                << columnas.Fields(QStringLiteral("TABLE_NAME")).Value().toString();
    }

    // The longest value the demo database holds for a printed value: among the
    // template's own rows, every demo column of that name, and the column a
    // computed value comes from.
    Variant masLargoDe(const QString& nombre, const Variant& inicial = Variant())
    {
        const QString clave = columnaDeDatos(nombre).toUpper();
        auto [it, nuevo] = cache.try_emplace(clave);
        if (nuevo) {
            QStringList consultas;
            if (const auto o = kOrigenes.find(clave); o != kOrigenes.end())
                consultas << o->second;
            else
                for (const QString& tabla : tablasDe.value(clave))
                    consultas << QStringLiteral("SELECT [%1] FROM [%2]").arg(clave, tabla);
            for (const QString& sql : consultas)
                for (const auto& fila : source.fetch(sql, {}).rows)
                    if (masLargo(it->second, fila[0]))
                        it->second = fila[0];
        }
        return masLargo(inicial, it->second) ? it->second : inicial;
    }

    DemoDatabase db;
    ado::Connection connection;
    AdoReportSource source{[this] { return connection; }};
    QHash<QString, QStringList> tablasDe; // demo tables by column name (upper case)
    std::map<QString, Variant> cache;
};

// What is wrong with one item painted alone: ink outside its box (beyond the
// glyphs' own overhang of a quarter millimetre), or ink on an edge the text runs
// towards (a text too long for its box is cut there: the far edge of a left or
// right aligned line, both sides of a centred one, the bottom of wrapped lines,
// top and bottom of a single line). "" when nothing is.
QString fallaDe(const PageItem& item, const QSizeF& pagina, double k)
{
    const double margen = 20; // mm of room around the page's width and the box's height
    QImage imagen(qRound((pagina.width() + 2 * margen) * k), qRound((item.rect.height() + 2 * margen) * k),
                  QImage::Format_RGB32);
    imagen.fill(Qt::white);
    QPainter p(&imagen);
    p.translate(margen * k, (margen - item.rect.top()) * k);
    LaidOutPage sola;
    sola.items = {item};
    paintPage(p, sola, k);
    p.end();
    const QRectF caja((item.rect.left() + margen) * k, margen * k, item.rect.width() * k, item.rect.height() * k);
    const double tolerancia = 0.25 * k;
    const QRectF permitido = caja.adjusted(-tolerancia, -tolerancia, tolerancia, tolerancia);
    const bool texto = item.kind == LayoutItem::Kind::Text;
    const int h = item.style.align & (Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter);
    const bool izquierda = texto && h != Qt::AlignLeft, derecha = texto && h != Qt::AlignRight;
    const bool arriba = texto && !item.style.wrap, abajo = texto;
    const auto cerca = [](double centro, double borde) { return std::abs(centro - borde) <= 1.0; };
    int fuera = 0, enElBorde = 0;
    for (int y = 0; y < imagen.height(); ++y) {
        const auto* linea = reinterpret_cast<const QRgb*>(imagen.constScanLine(y));
        const double cy = y + 0.5;
        for (int x = 0; x < imagen.width(); ++x) {
            if (linea[x] == 0xFFFFFFFF)
                continue;
            const double cx = x + 0.5;
            if (!permitido.contains(cx, cy))
                ++fuera;
            else if ((izquierda && cerca(cx, caja.left())) || (derecha && cerca(cx, caja.right()))
                     || (arriba && cerca(cy, caja.top())) || (abajo && cerca(cy, caja.bottom())))
                ++enElBorde;
        }
    }
    QStringList falla;
    if (fuera)
        falla << QStringLiteral("%1 puntos fuera de su caja").arg(fuera);
    if (enElBorde)
        falla << QStringLiteral("cortado: %1 puntos sobre el borde").arg(enElBorde);
    return falla.join(QStringLiteral(", "));
}

TEST_F(ReportTextFitTest, EveryTemplatePrintsItsLongestTextsInsideTheirBoxes)
{
    const QDir carpeta(testpaths::sourceDir() + QStringLiteral("/reports"));
    const QStringList archivos = carpeta.entryList({QStringLiteral("*.rpt"), QStringLiteral("*.RPT")}, QDir::Files);
    ASSERT_GE(archivos.size(), 14);
    for (const QString& archivo : archivos) {
        SCOPED_TRACE(archivo.toStdString());
        const ReportTemplate tpl = ReportTemplate::load(carpeta.filePath(archivo));
        const ReportQuery consulta = buildReportQuery(tpl, RecordSelection{}, tpl.sortFields);
        const RowSet todas = source.fetch(consulta.sql, consulta.parameters);

        // One record holding, value by value, the longest the demo has.
        RowSet larga;
        larga.columns = todas.columns;
        std::vector<Variant> fila;
        for (qsizetype c = 0; c < todas.columns.size(); ++c) {
            Variant v;
            for (const auto& r : todas.rows)
                if (masLargo(v, r[std::size_t(c)]))
                    v = r[std::size_t(c)];
            fila.push_back(masLargoDe(todas.columns[c], v));
        }
        larga.rows = {fila};
        QHash<QString, QString> formulas;
        for (const Formula& f : tpl.formulas)
            formulas.insert(f.name.toUpper(), masLargoDe(f.name, Variant(f.value)).toString().trimmed());

        const LaidOutReport informe = layOutReport(tpl, larga, formulas, QDate(2025, 12, 31));
        ASSERT_FALSE(informe.pages.empty());
        const QRectF pagina(QPointF(0, 0), informe.pageSize);
        for (const LaidOutPage& p : informe.pages) {
            for (const PageItem& item : p.items) {
                if (item.kind != LayoutItem::Kind::Text && item.kind != LayoutItem::Kind::Barcode)
                    continue;
                EXPECT_TRUE(pagina.contains(item.rect)) << "a box off the page: " << item.text.toStdString();
                for (const double k : {8.0, 600 / 25.4}) { // a label printer's dots per mm, and the PDF's
                    const QString corte = fallaDe(item, informe.pageSize, k);
                    EXPECT_TRUE(corte.isEmpty()) << '"' << item.text.toStdString() << "\" at " << k
                                                 << " dots/mm: " << corte.toStdString();
                }
            }
        }
    }
}

} // namespace
