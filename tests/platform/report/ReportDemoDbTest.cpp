// The shipped templates over the demo database, read through the program's own
// connection: what the operator finds on the printed label and sheet.
#include "DemoDatabase.h"
#include "TestPaths.h"
#include "platform/report/AdoReportSource.h"
#include "platform/report/ReportControl.h"
#include "platform/runtime/Regional.h"
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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
    QStringList script;
    auto row = [&](const char* user, int run, int lot, const std::vector<const char*>& weights, const char* total) {
        QString columns, values;
        for (std::size_t i = 0; i < weights.size(); ++i) {
            columns += QStringLiteral(",COL%1").arg(i + 1);
            values += QLatin1Char(',') + QString::fromLatin1(weights[i]);
        }
        script << QStringLiteral("INSERT INTO V_MV_TROPA_AUX (secuencia,usuarioPlanilla,corral, IDTROPA,IDPLANILLA,USUARIO,IDARTICULO, COL13 ,BULTOS %1) "
                                 "VALUES (%2,0,'',%3,501,'%4','                    10110',%5,%6%7)")
                      .arg(columns).arg(run).arg(lot).arg(QString::fromLatin1(user)).arg(weights.size())
                      .arg(QString::fromLatin1(total), values);
    };
    const std::vector<const char*> ten(10, "12.5");
    row("PC1_X", 15, 1001, ten, "125");
    row("PC1_X", 15, 1001, ten, "125");
    row("PC1_X", 15, 1001, {"10.25", "11", "9.125"}, "30.375");
    row("PC2_X", 15, 1001, {"99.999"}, "99.999");
    for (const QString& statement : script)
        connection.Execute(statement);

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
