// The report control end to end: template, selection and formulas in, a real
// PDF out, read back with pdftotext and the barcode decoded with zbarimg.
#include "ReportErrorOf.h"
#include "TestDialogs.h"
#include "TestPaths.h"
#include "platform/report/PagePainter.h"
#include "platform/report/ReportControl.h"
#include "platform/report/ReportErrors.h"
#include "platform/report/ReportOutput.h"
#include "platform/report/widgets/ReportPreview.h"
#include "platform/runtime/Regional.h"
#include <QDir>
#include <QFile>
#include <QApplication>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace report;

namespace {

// Rows handed straight to the renderer, with the statement it asked for.
class RowsSource : public ReportSource {
public:
    RowSet rows;
    QString lastSql;
    std::vector<Variant> lastParameters;
    int calls = 0;
    QString failWith;

    RowSet fetch(const QString& sql, const std::vector<Variant>& parameters) override
    {
        ++calls;
        lastSql = sql;
        lastParameters = parameters;
        if (!failWith.isEmpty())
            throw RuntimeError(-2147467259, failWith, QStringLiteral("ado"));
        return rows;
    }
};

RowSet labelRows()
{
    RowSet rows;
    rows.columns = QStringList{QStringLiteral("ID"), QStringLiteral("Articulo"), QStringLiteral("Descripcion"),
                               QStringLiteral("KG"), QStringLiteral("IDTROPA"), QStringLiteral("IDPLANILLA"),
                               QStringLiteral("SECUENCIA"), QStringLiteral("IDPREPARACION"), QStringLiteral("FechaElaboracion")};
    rows.rows.push_back({Variant(qint64(1234)), Variant("1044"), Variant("CUARTO TRASERO"), Variant(98.75), Variant(880),
                         Variant(3), Variant(7), Variant(15), Variant(QDateTime(QDate(2026, 3, 5), QTime(0, 0)))});
    return rows;
}

QString run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000))
        return QStringLiteral("<%1 did not finish>").arg(program);
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString pdfText(const QString& pdf)
{
    return run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
}

// Every barcode on every page, as a scanner reads it from the printed page.
QStringList barcodesIn(const QString& pdf, const QString& workFolder)
{
    const QString prefix = QDir(workFolder).filePath(QStringLiteral("page"));
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"), pdf, prefix});
    QStringList codes;
    for (const QString& png : QDir(workFolder).entryList({QStringLiteral("page*.png")}, QDir::Files, QDir::Name))
        codes << run(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), QDir(workFolder).filePath(png)})
                     .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return codes;
}

class ReportControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Regional::set(Regional::spanish());
        qputenv("STATION_REPORTS_DIR", (testpaths::sourceDir() + QStringLiteral("/reports")).toUtf8());
        qputenv("STATION_OUTPUT_DIR", out.path().toUtf8());
        source.rows = labelRows();
        control.setSource(&source);
        // As the station's screens call it: program folder, then the file name.
        control.setReportFile(QStringLiteral("C:\\Planta\\V_MV_ETIQUETA_CUARTEO_10X15.rpt"));
        control.setSelectionFormula(QStringLiteral("{V_MV_TROPA_CUARTEODESP.id}=1234"));
        control.setSortField(0, QString());
        for (int i = 0; i < 5; ++i)
            control.setFormula(i, QString());
    }
    void TearDown() override
    {
        qunsetenv("STATION_REPORTS_DIR");
        qunsetenv("STATION_OUTPUT_DIR");
        installPreviewPresenter(nullptr);
    }
    QStringList outputFiles() const { return QDir(out.path()).entryList(QDir::Files); }

    QTemporaryDir out;
    QTemporaryDir work;
    RowsSource source;
    ReportControl control;
};

} // namespace

TEST_F(ReportControlTest, PieceLabelPdfShowsThePieceAndItsKeyAsBarcode)
{
    const QString pdf = work.filePath(QStringLiteral("etiqueta.pdf"));
    control.setDestination(Destination::File);
    control.setOutputFile(pdf);
    const PrintOutcome outcome = control.printReport();
    EXPECT_EQ(outcome.output, PrintOutcome::Output::File);
    EXPECT_EQ(outcome.file, pdf);
    EXPECT_EQ(outcome.pages, 1);
    EXPECT_TRUE(source.lastSql.contains(QStringLiteral("WHERE d.id = ?"))) << source.lastSql.toStdString();
    ASSERT_EQ(source.lastParameters.size(), 1u);
    EXPECT_EQ(source.lastParameters[0], Variant(qint64(1234)));

    const QString text = pdfText(pdf);
    for (const char* expected : {"1044", "CUARTO TRASERO", "98,750 kg", "880", "Tropa", "05/03/2026", "C1234"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << " not in:\n" << text.toStdString();
    EXPECT_EQ(barcodesIn(pdf, work.path()), QStringList{QStringLiteral("C1234")});
}

TEST_F(ReportControlTest, WeighingSheetPdfRunsOverPages)
{
    RowSet rows;
    rows.columns = QStringList{QStringLiteral("ID"), QStringLiteral("secuencia"), QStringLiteral("USUARIO"),
                               QStringLiteral("IDTROPA"), QStringLiteral("IDPLANILLA"), QStringLiteral("IDARTICULO"),
                               QStringLiteral("Articulo"), QStringLiteral("Descripcion"), QStringLiteral("COL13"),
                               QStringLiteral("BULTOS")};
    for (int c = 1; c <= 10; ++c)
        rows.columns << QStringLiteral("COL%1").arg(c);
    for (int i = 0; i < 60; ++i) {
        std::vector<Variant> row = {Variant(i + 1), Variant(15), Variant("PC1_X"), Variant(880 + i / 30), Variant(3),
                                    Variant("                     1044"), Variant("1044"), Variant("CUARTO"),
                                    Variant(10.0), Variant(123.4)};
        for (int c = 1; c <= 10; ++c)
            row.push_back(Variant(12.34));
        rows.rows.push_back(row);
    }
    source.rows = rows;
    control.setReportFile(QStringLiteral("/opt/planta/RP_TROPA_CUARTEO.RPT"));
    control.setSelectionFormula(QStringLiteral("{V_MV_TROPA_AUX.SECUENCIA}= 15 AND  {V_MV_TROPA_AUX.Usuario}='PC1_X'"));
    control.setDestination(Destination::File);
    control.setOutputFile(QString()); // a new file in the output folder
    const PrintOutcome outcome = control.printReport();
    ASSERT_EQ(outcome.output, PrintOutcome::Output::File);
    EXPECT_TRUE(outcome.file.startsWith(out.path()));
    EXPECT_GE(outcome.pages, 2);
    EXPECT_TRUE(source.lastSql.contains(QStringLiteral("WHERE x.SECUENCIA = ? AND x.Usuario = ?")));
    EXPECT_TRUE(source.lastSql.endsWith(QStringLiteral("ORDER BY x.IDARTICULO, x.IDTROPA, x.IDPLANILLA, x.ID")));

    const QString text = pdfText(outcome.file);
    EXPECT_TRUE(text.contains(QStringLiteral("PLANILLA DE CUARTEO")));
    EXPECT_TRUE(text.contains(QStringLiteral("Preparación N° 15")));
    EXPECT_TRUE(text.contains(QStringLiteral("Hoja %1 de %1").arg(outcome.pages)));
    EXPECT_TRUE(text.contains(QStringLiteral("12,340")));
    EXPECT_TRUE(text.contains(QStringLiteral("7.404,000"))) << "the sheet's total, 60 x 123,4";
}

TEST_F(ReportControlTest, WithoutPrinterTheLabelGoesToTheOutputFolder)
{
    if (printerAvailable())
        GTEST_SKIP() << "this machine has a printer";
    control.setDestination(Destination::Printer);
    const PrintOutcome outcome = control.printReport();
    EXPECT_EQ(outcome.output, PrintOutcome::Output::File);
    EXPECT_TRUE(outcome.inPlaceOfPrinter);
    EXPECT_EQ(QFileInfo(outcome.file).absolutePath(), QFileInfo(out.path()).absoluteFilePath());
    EXPECT_TRUE(QFileInfo(outcome.file).fileName().startsWith(QStringLiteral("V_MV_ETIQUETA_CUARTEO_10X15_")));
    EXPECT_TRUE(pdfText(outcome.file).contains(QStringLiteral("98,750 kg")));

    // A second label the same second gets its own file.
    const PrintOutcome again = control.printReport();
    EXPECT_NE(again.file, outcome.file);
    EXPECT_EQ(outputFiles().size(), 2);
}

TEST_F(ReportControlTest, OnScreenUsesThePreviewWindowWhenTheProgramHasOne)
{
    control.setDestination(Destination::Window);
    std::vector<LaidOutReport> shown;
    installPreviewPresenter([&](const LaidOutReport& r) { shown.push_back(r); });
    PrintOutcome outcome = control.printReport();
    EXPECT_EQ(outcome.output, PrintOutcome::Output::Window);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, QStringLiteral("V_MV_ETIQUETA_CUARTEO_10X15.rpt"));
    EXPECT_TRUE(outputFiles().isEmpty());

    installPreviewPresenter(nullptr);
    outcome = control.printReport();
    EXPECT_EQ(outcome.output, PrintOutcome::Output::File);
    EXPECT_TRUE(outcome.inPlaceOfWindow);
    EXPECT_EQ(outputFiles().size(), 1);
}

TEST_F(ReportControlTest, NoPieceSelectedPrintsNoLabel)
{
    source.rows.rows.clear();
    control.setSelectionFormula(QStringLiteral("{V_MV_TROPA_CUARTEODESP.id}=0"));
    control.setDestination(Destination::Printer);
    const PrintOutcome outcome = control.printReport();
    EXPECT_EQ(outcome.output, PrintOutcome::Output::Nothing);
    EXPECT_EQ(outcome.pages, 0);
    EXPECT_TRUE(outputFiles().isEmpty());
}

TEST_F(ReportControlTest, RefusedSettingsNeverReachTheDatabase)
{
    control.setDestination(Destination::Printer);
    struct Case { std::function<void()> set; long number; };
    const std::vector<Case> cases = {
        {[&] { control.setSelectionFormula(QStringLiteral("{V_MV_TROPA_CUARTEODESP.id}=1; DELETE FROM V_MV_TROPA_AUX")); }, SelectionInvalid},
        {[&] { control.setSelectionFormula(QStringLiteral("{TA_USUARIOS.Password}='x'")); }, 0}, // fits the grammar; refused at print
        {[&] { control.setSortField(0, QStringLiteral("{V_MV_TROPA_CUARTEODESP.id}; DROP")); }, SelectionInvalid},
        {[&] { control.setFormula(1, QStringLiteral("TITULO=sin comillas")); }, FormulaInvalid},
        {[&] { control.setReportFile(QStringLiteral("../../etc/passwd")); }, 0},
    };
    for (const auto& c : cases) {
        SetUp();
        EXPECT_EQ(errorOf(c.set), c.number);
        EXPECT_THROW(control.printReport(), RuntimeError) << "the refused setting is kept, so the print refuses it too";
        EXPECT_EQ(source.calls, 0);
        EXPECT_TRUE(outputFiles().isEmpty());
    }
}

TEST_F(ReportControlTest, FormulaTextsGiveTheTemplatesFormulasTheirValues)
{
    QTemporaryDir templates;
    QFile file(templates.filePath(QStringLiteral("Formulas.rpt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("page 100 50\nquery\nSELECT d.ID FROM V_MV_TROPA_CUARTEODESP d\nend query\n"
               "table V_MV_TROPA_CUARTEODESP d\nformula NOMBREREP \"sin nombre\"\nformula TITULARCUIT \"\"\n"
               "section detail height=20\n  text 0 0 100 10 \"[{@NOMBREREP}] [{@TITULARCUIT}]\"\nend section\n");
    file.close();
    qputenv("STATION_REPORTS_DIR", templates.path().toUtf8());
    control.setReportFile(QStringLiteral("FORMULAS.RPT"));
    control.setDestination(Destination::File);
    const QString pdf = work.filePath(QStringLiteral("f.pdf"));
    control.setOutputFile(pdf);

    control.printReport();
    EXPECT_TRUE(pdfText(pdf).contains(QStringLiteral("[sin nombre] []"))) << "empty positions keep the template's values";

    control.setFormula(0, QStringLiteral("NOMBREREP='CORTE PECHO'"));
    control.setFormula(1, QStringLiteral("titularcuit='O''Brien'"));
    control.printReport();
    EXPECT_TRUE(pdfText(pdf).contains(QStringLiteral("[CORTE PECHO] [O'Brien]"))) << pdfText(pdf).toStdString();

    // The control keeps a position until it is set again, as the launcher relies on.
    control.setFormula(1, QString());
    control.printReport();
    EXPECT_TRUE(pdfText(pdf).contains(QStringLiteral("[CORTE PECHO] []")));

    control.setFormula(3, QStringLiteral("OTRA='x'"));
    QString description;
    EXPECT_EQ(errorOf([&] { control.printReport(); }, &description), FormulaInvalid);
    EXPECT_TRUE(description.contains(QStringLiteral("OTRA")));
}

TEST_F(ReportControlTest, TheLogOnIsKeptButItsPasswordNeverShown)
{
    const QString logOnText = QStringLiteral("DSN=demo; UID=operador; PWD=MuySecreta");
    control.setSubreport(QString());
    control.setConnectionText(logOnText);
    control.setLogOnDataSource(logOnDataSource(logOnText));
    control.setLogOnUser(logOnUser(logOnText));
    control.setLogOnPassword(logOnPassword(logOnText));
    EXPECT_EQ(control.logOn().password, QStringLiteral("MuySecreta"));
    EXPECT_EQ(control.logOn().masked(), QStringLiteral("DSN=demo; UID=operador; PWD=****"));
    EXPECT_EQ(control.maskedConnectionText(), QStringLiteral("DSN=demo; UID=operador; PWD=****"));
    EXPECT_EQ(control.logOn(QStringLiteral("SUB1")).dataSource, QString()) << "sub-reports have their own log-on";

    // A data failure that quotes a connection text reaches the operator masked.
    source.failWith = QStringLiteral("Login failed (DSN=demo;UID=operador;PWD=MuySecreta)");
    QString description;
    EXPECT_EQ(errorOf([&] { control.printReport(); }, &description), DataFailed);
    EXPECT_FALSE(description.contains(QStringLiteral("MuySecreta"))) << description.toStdString();
    EXPECT_TRUE(description.contains(QStringLiteral("Login failed")));
}

TEST_F(ReportControlTest, MissingTemplateOrSourceIsReported)
{
    control.setReportFile(QStringLiteral("NO_EXISTE.RPT"));
    QString description;
    EXPECT_EQ(errorOf([&] { control.printReport(); }, &description), TemplateNotFound);
    EXPECT_TRUE(description.contains(QStringLiteral("NO_EXISTE.RPT")));
    control.setReportFile(QStringLiteral("V_MV_ETIQUETA_CUARTEO_10X15.RPT"));
    control.setSource(nullptr);
    ReportSource* before = installProgramSource(nullptr);
    EXPECT_EQ(errorOf([&] { control.printReport(); }), DataFailed);
    // The program's source serves every control that has none of its own.
    installProgramSource(&source);
    control.setDestination(Destination::File);
    control.setOutputFile(work.filePath(QStringLiteral("p.pdf")));
    EXPECT_EQ(control.printReport().pages, 1);
    installProgramSource(before);
}

TEST_F(ReportControlTest, PreviewWindowShowsEveryPage)
{
    RowSet rows = labelRows();
    rows.rows.push_back(rows.rows[0]);
    rows.rows[1][0] = Variant(qint64(1235));
    source.rows = rows;
    std::unique_ptr<ReportPreview> preview;
    installPreviewPresenter([&](const LaidOutReport& r) { preview = std::make_unique<ReportPreview>(r); });
    control.setDestination(Destination::Window);
    control.printReport();
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->pageCount(), 2);
    for (const char* name : {"pagina1", "pagina2"}) {
        auto* page = preview->findChild<QWidget*>(QString::fromUtf8(name));
        ASSERT_TRUE(page) << name;
        const QImage image = page->grab().toImage();
        ASSERT_FALSE(image.isNull());
        int dark = 0;
        for (int y = 0; y < image.height(); y += 2)
            for (int x = 0; x < image.width(); x += 2)
                dark += qGray(image.pixel(x, y)) < 128;
        EXPECT_GT(dark, 100) << "the page shows its print";
    }

    // "Imprimir" in the window: on a machine without printer the pages go to the
    // output folder and the operator is told where.
    if (printerAvailable())
        return;
    TestDialogs dialogs;
    dialogs.expectMessage(ui::vbOK, QDir::toNativeSeparators(out.path()));
    ui::Dialogs* before = ui::installDialogs(&dialogs);
    auto* print = preview->findChild<QPushButton*>(QStringLiteral("cmdImprimir"));
    ASSERT_TRUE(print);
    print->click();
    ui::installDialogs(before);
    ASSERT_EQ(outputFiles().size(), 1);
    EXPECT_TRUE(pdfText(QDir(out.path()).filePath(outputFiles()[0])).contains(QStringLiteral("C1235")));
}

// The resident memory of this process, in bytes.
long long residente()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> campos = f.readAll().split(' ');
    return campos.size() > 1 ? campos[1].toLongLong() * 4096 : 0;
}

// A run of many labels opens without drawing them all: each page is drawn when
// the window shows it, and no page is kept as a picture (about 0.85 MB each).
TEST_F(ReportControlTest, PreviewDrawsThePagesItShows)
{
    constexpr int kEtiquetas = 400;
    RowSet rows = labelRows();
    for (int i = 1; i < kEtiquetas; ++i) {
        rows.rows.push_back(rows.rows[0]);
        rows.rows.back()[0] = Variant(qint64(1234 + i));
    }
    source.rows = rows;
    std::unique_ptr<ReportPreview> preview;
    installPreviewPresenter([&](const LaidOutReport& r) { preview = std::make_unique<ReportPreview>(r); });
    control.setDestination(Destination::Window);
    const long long antes = residente();
    control.printReport();
    ASSERT_TRUE(preview);
    ASSERT_EQ(preview->pageCount(), kEtiquetas);
    preview->show();
    QApplication::processEvents();
    const long long crecio = residente() - antes;
    EXPECT_LT(crecio, 64LL * 1024 * 1024) << "the preview of " << kEtiquetas << " labels took " << crecio / (1024 * 1024)
                                          << " MB";
    // The last label shows its print when it is shown.
    auto* ultima = preview->findChild<QWidget*>(QStringLiteral("pagina%1").arg(kEtiquetas));
    ASSERT_TRUE(ultima);
    const QImage image = ultima->grab().toImage();
    int dark = 0;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            dark += qGray(image.pixel(x, y)) < 128;
    EXPECT_GT(dark, 100);
}

// However tall the page, the window fits the screen it opens on and its buttons
// can be reached.
TEST_F(ReportControlTest, PreviewWindowFitsTheScreen)
{
    std::unique_ptr<ReportPreview> preview;
    installPreviewPresenter([&](const LaidOutReport& r) { preview = std::make_unique<ReportPreview>(r); });
    control.setDestination(Destination::Window);
    control.printReport();
    ASSERT_TRUE(preview);
    preview->show();
    const QRect area = preview->screen()->availableGeometry();
    EXPECT_TRUE(area.contains(preview->frameGeometry())) << area.height() << " " << preview->frameGeometry().height();
    for (const char* name : {"cmdImprimir", "cmdCerrar"}) {
        auto* button = preview->findChild<QPushButton*>(QString::fromLatin1(name));
        ASSERT_TRUE(button) << name;
        EXPECT_TRUE(button->isVisible()) << name;
        EXPECT_TRUE(area.contains(QRect(button->mapToGlobal(QPoint(0, 0)), button->size()))) << name;
    }
    const QString picture = testpaths::screenshotFile(QStringLiteral("report-preview.png"));
    EXPECT_TRUE(preview->grab().save(picture));
}

TEST_F(ReportControlTest, AFileThatCannotBeWrittenIsReported)
{
    control.setDestination(Destination::File);
    control.setOutputFile(work.filePath(QStringLiteral("no/existe/etiqueta.pdf")));
    QString description;
    EXPECT_EQ(errorOf([&] { control.printReport(); }, &description), OutputFailed);
    EXPECT_TRUE(description.contains(QStringLiteral("etiqueta.pdf")));
}
