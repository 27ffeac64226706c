// Laying records out on pages: groups with their totals, page breaks, one label
// per record, and the values as the operator reads them.
#include "ReportErrorOf.h"
#include "TestPaths.h"
#include "platform/report/ReportErrors.h"
#include "platform/report/ReportFolders.h"
#include "platform/report/ReportLayout.h"
#include "platform/runtime/Regional.h"
#include <gtest/gtest.h>

using namespace report;

namespace {

// Looks the name up in the source tree's reports folder, ignoring letter case. findTemplate raises
// when the file is absent, so a missing shipped template fails the test with an error number.
ReportTemplate shipped(const char* name)
{
    return ReportTemplate::load(findTemplate(testpaths::sourceDir() + QStringLiteral("/reports"), QString::fromUtf8(name)));
}

// Keeps only the non-empty text items, in the page's item order, so indexOf() below can compare
// where texts stand. Barcodes, lines and boxes are skipped.
QStringList textsOf(const LaidOutPage& page)
{
    QStringList texts;
    for (const auto& item : page.items)
        if (item.kind == LayoutItem::Kind::Text && !item.text.isEmpty())
            texts << item.text;
    return texts;
}

// Work rows of the weighing sheet as the station writes them: up to ten weights each.
RowSet sheetRows(const std::vector<std::tuple<const char*, int, int, std::vector<double>>>& rows)
{
    // The columns match the weighing station's work rows. Eight key and article columns come
    // first, then COL1 to COL10 for the weights, then COL13, which receives the piece count, and
    // BULTOS, which receives the weight total.
    RowSet set;
    set.columns = QStringList{QStringLiteral("ID"), QStringLiteral("secuencia"), QStringLiteral("USUARIO"),
                              QStringLiteral("IDTROPA"), QStringLiteral("IDPLANILLA"), QStringLiteral("IDARTICULO"),
                              QStringLiteral("Articulo"), QStringLiteral("Descripcion")};
    for (int c = 1; c <= 10; ++c)
        set.columns << QStringLiteral("COL%1").arg(c);
    set.columns << QStringLiteral("COL13") << QStringLiteral("BULTOS");
    // IDs count from 1 in row order. Every row shares secuencia 15 and user PC1_X, which is why
    // the heading reads "Preparación N° 15".
    int id = 0;
    for (const auto& [article, lot, sheet, weights] : rows) {
        // IDARTICULO receives the article right-justified to 25 characters. Articulo receives it
        // bare, and Descripcion is "MEDIA RES " plus the article.
        std::vector<Variant> row = {Variant(++id), Variant(15), Variant("PC1_X"), Variant(lot), Variant(sheet),
                                    Variant(QString::fromUtf8(article).rightJustified(25)), Variant(article),
                                    Variant(QStringLiteral("MEDIA RES %1").arg(QString::fromUtf8(article)))};
        Money total;
        // Unused weight slots get nulls, not zeros, so they print blank. The total is summed as
        // Money rather than as double, so 10.25 + 11 + 9.125 gives 30.375.
        for (std::size_t c = 0; c < 10; ++c) {
            row.push_back(c < weights.size() ? Variant(weights[c]) : Variant::null());
            if (c < weights.size())
                total = total + Money::fromDouble(weights[c]);
        }
        // The piece count is stored as a double, as the station's count column holds it.
        row.push_back(Variant(double(weights.size())));
        row.push_back(Variant(total));
        set.rows.push_back(row);
    }
    return set;
}

class ReportLayoutTest : public ::testing::Test {
protected:
    // Each test starts and ends with Spanish regional settings: decimal comma and dot thousands,
    // so 1234.5 prints as 1.234,500. A test that changes them leaves nothing behind.
    void SetUp() override { Regional::set(Regional::spanish()); }
    void TearDown() override { Regional::set(Regional::spanish()); }
    // A fixed print date keeps "Impresa el 05/03/2026" independent of the clock.
    const QDate today{2026, 3, 5};
};

} // namespace

TEST_F(ReportLayoutTest, WeighingSheetShowsRowsCountsAndTotalsPerGroup)
{
    // 23 pieces of one article in one group (rows of 10, 10 and 3), then a second lot.
    std::vector<double> ten(10, 12.5);
    // The first three rows share lot 880 and sheet 3, so they form one group. The fourth row, lot
    // 881 and sheet 4, starts a second group.
    const RowSet rows = sheetRows({{"1044", 880, 3, ten},
                                   {"1044", 880, 3, ten},
                                   {"1044", 880, 3, {10.25, 11, 9.125}},
                                   {"1044", 881, 4, {20}}});
    // r.records counts rows, four here, not the 24 pieces they hold.
    const LaidOutReport r = layOutReport(shipped("RP_TROPA_CUARTEO.RPT"), rows, {}, today);
    ASSERT_EQ(r.pages.size(), 1u);
    EXPECT_EQ(r.records, 4);
    const QStringList texts = textsOf(r.pages[0]);

    EXPECT_TRUE(texts.contains(QStringLiteral("Preparación N° 15")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Impresa el 05/03/2026")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Hoja 1 de 1")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Artículo 1044 - MEDIA RES 1044     Tropa 880     Planilla 3")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Artículo 1044 - MEDIA RES 1044     Tropa 881     Planilla 4")));
    // Two full rows of ten weights of 12.5 give twenty texts of 12,500, three decimals each.
    EXPECT_EQ(texts.count(QStringLiteral("12,500")), 20) << texts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(texts.count(QStringLiteral("10")), 2 + 1) << "two rows of ten, and the column heading 10";
    // 125,000 is each full row's total, 10 × 12.5.
    EXPECT_TRUE(texts.contains(QStringLiteral("125,000")));
    EXPECT_TRUE(texts.contains(QStringLiteral("9,125")));
    EXPECT_TRUE(texts.contains(QStringLiteral("30,375")));  // 10.25 + 11 + 9.125
    // Group sums: 10 + 10 + 3 = 23 pieces and 125 + 125 + 30.375 = 280.375. The sheet adds the
    // one-piece row of 20, giving 24 pieces and 300.375.
    EXPECT_TRUE(texts.contains(QStringLiteral("23")));      // pieces of the first group
    EXPECT_TRUE(texts.contains(QStringLiteral("280,375"))); // its total
    EXPECT_TRUE(texts.contains(QStringLiteral("24")));      // pieces of the sheet
    EXPECT_TRUE(texts.contains(QStringLiteral("300,375"))); // weight of the sheet

    // Group order on the page: header, its rows, its footer, then the next group.
    const qsizetype first = texts.indexOf(QStringLiteral("Artículo 1044 - MEDIA RES 1044     Tropa 880     Planilla 3"));
    const qsizetype groupTotal = texts.indexOf(QStringLiteral("280,375"));
    const qsizetype second = texts.indexOf(QStringLiteral("Artículo 1044 - MEDIA RES 1044     Tropa 881     Planilla 4"));
    // The first group's total must fall between the two group headers. That shows the footer is
    // laid out when the lot changes, not at the end of the report.
    EXPECT_LT(first, groupTotal);
    EXPECT_LT(groupTotal, second);
}

TEST_F(ReportLayoutTest, LongSheetsBreakPagesAndCountThem)
{
    std::vector<std::tuple<const char*, int, int, std::vector<double>>> many;
    // 80 rows of ten weights of 1.5 each. The lot changes every 20 rows, giving four groups, and
    // the sheet total is 80 × 10 × 1.5 = 1200, printed 1.200,000.
    for (int i = 0; i < 80; ++i)
        many.push_back({"1044", 880 + i / 20, 3, std::vector<double>(10, 1.5)});
    const LaidOutReport r = layOutReport(shipped("RP_TROPA_CUARTEO.RPT"), sheetRows(many), {}, today);
    ASSERT_GE(r.pages.size(), 2u);
    const QString last = QStringLiteral("Hoja %1 de %1").arg(r.pages.size());
    EXPECT_TRUE(textsOf(r.pages.back()).contains(last));
    // The first page already shows the final page count, so "Hoja n de N" is filled in only after
    // every page has been laid out.
    EXPECT_TRUE(textsOf(r.pages.front()).contains(QStringLiteral("Hoja 1 de %1").arg(r.pages.size())));
    for (const auto& page : r.pages) {
        EXPECT_TRUE(textsOf(page).contains(QStringLiteral("PLANILLA DE CUARTEO"))) << "every page has its heading";
        for (const auto& item : page.items)
            EXPECT_LE(item.rect.bottom(), 297 - 10 + 1e-6) << "nothing runs into the bottom margin";
    }
    EXPECT_TRUE(textsOf(r.pages.back()).contains(QStringLiteral("1.200,000"))) << "the sheet's total on its last page";
}

TEST_F(ReportLayoutTest, EmptySheetStillPrintsAndAnEmptyLabelDoesNot)
{
    // With no rows, the sheet still gives one page carrying its totals heading and a zero total,
    // 0,000.
    const LaidOutReport sheet = layOutReport(shipped("RP_TROPA_CUARTEO.RPT"), sheetRows({}), {}, today);
    ASSERT_EQ(sheet.pages.size(), 1u);
    EXPECT_TRUE(textsOf(sheet.pages[0]).contains(QStringLiteral("Total de la planilla")));
    EXPECT_TRUE(textsOf(sheet.pages[0]).contains(QStringLiteral("0,000")));

    RowSet none;
    none.columns = QStringList{QStringLiteral("ID"), QStringLiteral("Articulo"), QStringLiteral("Descripcion"),
                               QStringLiteral("KG"), QStringLiteral("IDTROPA"), QStringLiteral("IDPLANILLA"),
                               QStringLiteral("SECUENCIA"), QStringLiteral("IDPREPARACION"), QStringLiteral("FechaElaboracion")};
    // The label template, given an empty row set with its columns, produces no pages at all.
    EXPECT_TRUE(layOutReport(shipped("V_MV_ETIQUETA_CUARTEO_10X15.rpt"), none, {}, today).pages.empty());
}

TEST_F(ReportLayoutTest, OneLabelPerRecordWithItsBarcode)
{
    RowSet rows;
    rows.columns = QStringList{QStringLiteral("ID"), QStringLiteral("Articulo"), QStringLiteral("Descripcion"),
                               QStringLiteral("KG"), QStringLiteral("IDTROPA"), QStringLiteral("IDPLANILLA"),
                               QStringLiteral("SECUENCIA"), QStringLiteral("IDPREPARACION"), QStringLiteral("FechaElaboracion")};
    // The first row's date is text in "yyyy-mm-dd hh:mm:ss" form. The second row's date is a
    // QDateTime, and its description is null.
    rows.rows.push_back({Variant(qint64(1234)), Variant("1044"), Variant("MEDIA RES"), Variant(98.75), Variant(880),
                         Variant(3), Variant(7), Variant(15), Variant("2026-03-05 00:00:00")});
    rows.rows.push_back({Variant(qint64(1235)), Variant("1044"), Variant::null(), Variant(1234.5), Variant(880),
                         Variant(3), Variant(8), Variant(15), Variant(QDateTime(QDate(2026, 3, 6), QTime(0, 0)))});
    const LaidOutReport r = layOutReport(shipped("V_MV_ETIQUETA_CUARTEO_10X15.rpt"), rows, {}, today);
    // Each label takes its own page. Two pages for two records shows no blank page follows the
    // last record.
    ASSERT_EQ(r.pages.size(), 2u) << "one page per label, no empty page after the last";
    const QStringList first = textsOf(r.pages[0]);
    EXPECT_TRUE(first.contains(QStringLiteral("98,750 kg")));
    EXPECT_TRUE(first.contains(QStringLiteral("05/03/2026"))) << "a date kept as text prints as a date";
    EXPECT_TRUE(first.contains(QStringLiteral("MEDIA RES")));
    EXPECT_TRUE(textsOf(r.pages[1]).contains(QStringLiteral("1.234,500 kg")));
    EXPECT_TRUE(textsOf(r.pages[1]).contains(QStringLiteral("06/03/2026")));
    // Each page must hold exactly one barcode item. Its text is "C" followed by the record ID, and
    // it encodes more than ten bars.
    for (std::size_t p = 0; p < 2; ++p) {
        int barcodes = 0;
        for (const auto& item : r.pages[p].items) {
            if (item.kind != LayoutItem::Kind::Barcode)
                continue;
            ++barcodes;
            EXPECT_EQ(item.text, p == 0 ? QStringLiteral("C1234") : QStringLiteral("C1235"));
            EXPECT_GT(item.bars.bars.size(), 10u);
        }
        EXPECT_EQ(barcodes, 1);
    }
}

TEST_F(ReportLayoutTest, ValuesPrintThroughTheirMasks)
{
    struct Case { Variant value; const char* mask; bool suppressZero; const char* text; };
    // Masks use "#" and "0" as digit places and "," for grouping, and the output takes the
    // regional separators. Money::fromScaled(12345678) is 1234.5678, which rounds to 1.234,57.
    // suppressZero blanks a zero and blank text, while null prints empty under any mask. In date
    // masks "nn" is minutes, and text that is not a date passes through unchanged. "000" pads 7 to
    // 007.
    const Case cases[] = {
        {Variant(12.5), "#,##0.000", false, "12,500"},
        {Variant(Money::fromScaled(12345678)), "#,##0.00", false, "1.234,57"},
        {Variant(0.0), "#,##0.000", true, ""},
        {Variant(0.0), "#,##0.000", false, "0,000"},
        {Variant::null(), "0", false, ""},
        {Variant(QStringLiteral("  ")), "", true, ""},
        {Variant(QStringLiteral("2026-03-05 14:30:00")), "dd/mm/yyyy hh:nn", false, "05/03/2026 14:30"},
        {Variant(QStringLiteral("texto")), "dd/mm/yyyy", false, "texto"},
        {Variant(qint64(7)), "000", false, "007"},
        {Variant(qint64(7)), "", false, "7"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(valueText(c.value, QString::fromUtf8(c.mask), c.suppressZero), QString::fromUtf8(c.text)) << c.mask;
}

TEST_F(ReportLayoutTest, RefusesRowsWithoutAColumnTheTemplateReads)
{
    RowSet rows;
    rows.columns = QStringList{QStringLiteral("ID")};
    rows.rows.push_back({Variant(1)});
    QString description;
    // A row set lacking a column that the template reads raises DataFailed, and the description
    // names the missing column, here Articulo.
    EXPECT_EQ(errorOf([&] { layOutReport(shipped("V_MV_ETIQUETA_CUARTEO_10X15.rpt"), rows, {}, today); }, &description),
              DataFailed);
    EXPECT_TRUE(description.contains(QStringLiteral("Articulo"))) << description.toStdString();
}
