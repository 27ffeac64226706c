// The shipped templates over the demo database, read through the program's own
// connection: what the operator finds on the printed label and sheet.
#include "DemoDatabase.h"
#include "TestPaths.h"
#include "platform/report/AdoReportSource.h"
#include "platform/report/ReportControl.h"
#include "platform/runtime/Regional.h"
#include <QDir>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <algorithm>

using namespace report;

namespace {

QString run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

class ReportDemoDbTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(db.isValid());
        Regional::set(Regional::spanish());
        qputenv("STATION_REPORTS_DIR", (testpaths::sourceDir() + QStringLiteral("/reports")).toUtf8());
        qputenv("STATION_OUTPUT_DIR", work.path().toUtf8());
        connection = db.open();
        control.setSource(&source);
        control.setDestination(Destination::File);
    }
    void TearDown() override
    {
        qunsetenv("STATION_REPORTS_DIR");
        qunsetenv("STATION_OUTPUT_DIR");
    }

    // One work row as the sheet builder writes it: up to ten weights of an article
    // under a run, which is also the row's packing order, so that every sheet finds it.
    void addSheetRow(const char* user, int run, int lot, const QStringList& weights, const QString& total)
    {
        QString columns, values;
        for (qsizetype i = 0; i < weights.size(); ++i) {
            columns += QStringLiteral(",COL%1").arg(i + 1);
            values += QLatin1Char(',') + weights[i];
        }
        connection.Execute(QStringLiteral("INSERT INTO V_MV_TROPA_AUX (secuencia,usuarioPlanilla,corral, IDTROPA,IDPLANILLA,USUARIO,IDARTICULO, COL13 ,BULTOS %1) "
                                          "VALUES (%2,0,'%2',%3,501,'%4','                    10110',%5,%6%7)")
                               .arg(columns).arg(run).arg(lot).arg(QString::fromLatin1(user)).arg(weights.size())
                               .arg(total, values));
    }

    PrintOutcome print(const QString& templateName, const QString& selection)
    {
        control.setReportFile(QStringLiteral("C:\\Planta\\") + templateName);
        control.setSelectionFormula(selection);
        control.setOutputFile(QString());
        return control.printReport();
    }

    DemoDatabase db;
    ado::Connection connection;
    AdoReportSource source{[this] { return connection; }};
    ReportControl control;
    QTemporaryDir work;
};

// A word of a PDF page as pdftotext reads it, its box in millimetres.
struct PdfWord {
    int page;
    QString text;
    QRectF box;
};

std::vector<PdfWord> pdfWords(const QString& pdf)
{
    static const QRegularExpression item(
        QStringLiteral("<page |<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    const double mm = 25.4 / 72;
    std::vector<PdfWord> words;
    int page = 0;
    for (const auto& m : item.globalMatch(run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")}))) {
        if (m.captured(0).startsWith(QStringLiteral("<page"))) {
            ++page;
            continue;
        }
        words.push_back({page, m.captured(5),
                         QRectF(QPointF(m.captured(1).toDouble() * mm, m.captured(2).toDouble() * mm),
                                QPointF(m.captured(3).toDouble() * mm, m.captured(4).toDouble() * mm))});
    }
    return words;
}

// The line a label starts: the label's last word (with whatever runs into it),
// then the words printed right of it at its height, left to right. Empty when
// the label is not printed once.
std::vector<PdfWord> lineAfter(const std::vector<PdfWord>& words, const QString& label)
{
    const QStringList parts = label.split(QLatin1Char(' '));
    std::vector<std::size_t> found;
    for (std::size_t i = 0; i + std::size_t(parts.size()) <= words.size(); ++i) {
        bool all = true;
        for (qsizetype k = 0; k < parts.size() && all; ++k) {
            const QString& text = words[i + std::size_t(k)].text;
            all = k + 1 < parts.size() ? text == parts[k] : text.startsWith(parts[k]);
        }
        if (all)
            found.push_back(i + std::size_t(parts.size()) - 1);
    }
    if (found.size() != 1)
        return {};
    const PdfWord& last = words[found[0]];
    std::vector<PdfWord> line{last};
    for (const PdfWord& w : words)
        if (w.page == last.page && w.box.left() > last.box.left() && w.box.top() < last.box.bottom()
            && w.box.bottom() > last.box.top())
            line.push_back(w);
    std::sort(line.begin(), line.end(), [](const PdfWord& a, const PdfWord& b) { return a.box.left() < b.box.left(); });
    return line;
}

std::string textOf(const std::vector<PdfWord>& line)
{
    QStringList texts;
    for (const PdfWord& w : line)
        texts << QStringLiteral("%1 [%2-%3 mm]").arg(w.text).arg(w.box.left(), 0, 'f', 1).arg(w.box.right(), 0, 'f', 1);
    return texts.join(QStringLiteral(" | ")).toStdString();
}

} // namespace

TEST_F(ReportDemoDbTest, PieceLabelOfARecordedPiece)
{
    const PrintOutcome outcome = print(QStringLiteral("V_MV_ETIQUETA_CUARTEO_10X15.rpt"),
                                       QStringLiteral("{V_MV_TROPA_CUARTEODESP.id}=3"));
    ASSERT_EQ(outcome.pages, 1);
    const QString text = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), outcome.file, QStringLiteral("-")});
    for (const char* expected : {"10110", "CUARTO DELANTERO", "62,900 kg", "1001", "501", "05/03/2025", "C3"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << " not in:\n" << text.toStdString();

    const QString prefix = QDir(work.path()).filePath(QStringLiteral("label"));
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"), outcome.file, prefix});
    EXPECT_EQ(run(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), prefix + QStringLiteral("-1.png")}).trimmed(),
              QStringLiteral("C3"));

    // A reprint on the grid's heading row asks for identity 0: no piece, no label.
    EXPECT_EQ(print(QStringLiteral("V_MV_ETIQUETA_CUARTEO_10X15.rpt"), QStringLiteral("{V_MV_TROPA_CUARTEODESP.id}=0")).output,
              PrintOutcome::Output::Nothing);
}

TEST_F(ReportDemoDbTest, WeighingSheetOfTheWorkstationsRows)
{
    // Work rows as the sheet builder writes them: this workstation's run 15, and
    // another workstation's rows that must not show.
    const QStringList ten(10, QStringLiteral("12.5"));
    addSheetRow("PC1_X", 15, 1001, ten, QStringLiteral("125"));
    addSheetRow("PC1_X", 15, 1001, ten, QStringLiteral("125"));
    addSheetRow("PC1_X", 15, 1001, {QStringLiteral("10.25"), QStringLiteral("11"), QStringLiteral("9.125")}, QStringLiteral("30.375"));
    addSheetRow("PC2_X", 15, 1001, {QStringLiteral("99.999")}, QStringLiteral("99.999"));

    const PrintOutcome outcome = print(QStringLiteral("RP_TROPA_CUARTEO.RPT"),
                                       QStringLiteral("{V_MV_TROPA_AUX.SECUENCIA}= 15 AND  {V_MV_TROPA_AUX.Usuario}='PC1_X'"));
    EXPECT_EQ(outcome.records, 3);
    const QString text = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), outcome.file, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("Artículo 10110 - CUARTO DELANTERO"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Preparación N° 15")));
    EXPECT_EQ(text.count(QStringLiteral("12,500")), 20);
    EXPECT_TRUE(text.contains(QStringLiteral("9,125")));
    EXPECT_TRUE(text.contains(QStringLiteral("280,375")));
    EXPECT_FALSE(text.contains(QStringLiteral("99,999"))) << "another workstation's rows";

    // The workstation key is compared as a value, never as SQL.
    EXPECT_EQ(print(QStringLiteral("RP_TROPA_CUARTEO.RPT"),
                    QStringLiteral("{V_MV_TROPA_AUX.SECUENCIA}= 15 AND {V_MV_TROPA_AUX.Usuario}='x'' OR ''1''=''1'"))
                  .records,
              0);
}

TEST_F(ReportDemoDbTest, SheetTotalsKeepLabelCountAndWeightApart)
{
    // One big group per run, so that the sheet's total equals the group's. The
    // weight's text fills its column from 100.000,000 kg at the group's size and
    // shrinks to fit beyond it; four digits are as many pieces as a sheet holds.
    struct Case { int run; std::vector<std::pair<int, qint64>> pieces; const char* count; const char* weight; };
    const Case cases[] = {
        // pieces: {how many, grams each}
        {31, {{800, 151300}, {1, 1306}}, "801", "121.041,306"},
        {32, {{9990, 1000000}, {9, 1111111}}, "9999", "9.999.999,999"},
    };
    const auto kilos = [](qint64 grams) {
        return QStringLiteral("%1.%2").arg(grams / 1000).arg(grams % 1000, 3, 10, QLatin1Char('0'));
    };
    connection.BeginTrans();
    for (const Case& c : cases) {
        std::vector<qint64> all;
        for (const auto& [n, grams] : c.pieces)
            all.insert(all.end(), std::size_t(n), grams);
        for (std::size_t first = 0; first < all.size(); first += 10) {
            QStringList weights;
            qint64 total = 0;
            for (std::size_t i = first; i < std::min(all.size(), first + 10); ++i) {
                weights << kilos(all[i]);
                total += all[i];
            }
            addSheetRow("PC1_X", c.run, 1001, weights, kilos(total));
        }
    }
    connection.CommitTrans();

    const struct { const char* file; const char* selection; } sheets[] = {
        {"RP_TROPA_CUARTEO.RPT", "{V_MV_TROPA_AUX.SECUENCIA}= %1 AND  {V_MV_TROPA_AUX.Usuario}='PC1_X'"},
        {"RP_TROPA_EMPAQUE.RPT", "{V_MV_TROPA_AUX.corral}= '%1' AND  {V_MV_TROPA_AUX.Usuario}='PC1_X'"},
        {"RP_TROPA_EMPAQUE_S.RPT", "{V_MV_TROPA_AUX.secuencia}= %1 AND  {V_MV_TROPA_AUX.Usuario}='PC1_X'"},
    };
    for (const auto& sheet : sheets) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(sheet.file) + " " + c.count + " pieces");
            const PrintOutcome outcome = print(QString::fromLatin1(sheet.file), QString::fromLatin1(sheet.selection).arg(c.run));
            ASSERT_EQ(outcome.output, PrintOutcome::Output::File);
            const std::vector<PdfWord> words = pdfWords(outcome.file);
            for (const char* label : {"Total del grupo", "Total de la planilla"}) {
                SCOPED_TRACE(label);
                const std::vector<PdfWord> line = lineAfter(words, QString::fromUtf8(label));
                EXPECT_EQ(line.size(), 3u) << "the label's last word, the count and the weight, in:\n" << textOf(line);
                if (line.size() != 3)
                    continue;
                EXPECT_EQ(line[1].text, QString::fromLatin1(c.count)) << textOf(line);
                EXPECT_EQ(line[2].text, QString::fromLatin1(c.weight)) << textOf(line);
                // At least a millimetre of paper between neighbours, about a space at the footers' sizes.
                for (std::size_t i = 1; i < line.size(); ++i)
                    EXPECT_GE(line[i].box.left() - line[i - 1].box.right(), 1.0) << textOf(line);
            }
        }
    }
}
