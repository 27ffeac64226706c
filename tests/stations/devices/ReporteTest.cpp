// The report launcher: what it sets on the screen's report control, step by
// step, and its Abort/Retry/Ignore box. Most cases leave the templates folder
// empty, so the last step (the print) fails and the box is answered Abort: what
// the control holds then is what the launcher set.
#include "ConexionDemo.h"
#include "TestDialogs.h"
#include "TestPaths.h"
#include "platform/report/ReportOutput.h"
#include "stations/devices/FuenteReportes.h"
#include "stations/devices/Reporte.h"
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A connect string with ";" between its pieces. The launcher cuts it into data source, user and
// password, and error 20526 shows up when there is no ";".
const QString kLogOn = QStringLiteral("DSN=planta; UID=operador; PWD=secreta");
// Every expected box text is this prefix followed by the error number.
const QString kCaja = QStringLiteral("Ha ocurrido el siguiente error: ");

class LanzadorReportes : public ::testing::Test {
protected:
    // Each test gets its own empty templates folder and output folder, passed through environment
    // variables.
    void SetUp() override
    {
        ASSERT_TRUE(plantillas.isValid());
        ASSERT_TRUE(salida.isValid());
        qputenv("STATION_REPORTS_DIR", plantillas.path().toUtf8());
        qputenv("STATION_OUTPUT_DIR", salida.path().toUtf8());
    }
    void TearDown() override
    {
        // Removed so that a folder set here, or the sources folder set by some tests, does not
        // reach the next test.
        qunsetenv("STATION_REPORTS_DIR");
        qunsetenv("STATION_OUTPUT_DIR");
    }

    // The print fails (no template here): the box is answered Abort.
    void lanzar(const QString& nombre, const QString& conexion = kLogOn, const TextoOpcional& f0 = QString(),
                const TextoOpcional& f1 = QString(), const QString& sr1 = QString())
    {
        // The box for the failed print is expected once and answered Abort.
        dialogos.expectMessage(ui::vbAbort, kCaja + QStringLiteral("20504"));
        // The selection is run 15. The single sort field is empty, and the formula, sub-report and
        // other text arguments are left at their defaults or empty.
        Reporte(control, nombre, {QString()}, QStringLiteral("{V_MV_TROPA_AUX.SECUENCIA}= 15"), conexion, f0, f1,
                QString(), QString(), QString(), sr1);
    }

    QTemporaryDir plantillas;
    QTemporaryDir salida;
    TestDialogs dialogos;
    report::ReportControl control;
};

} // namespace

TEST_F(LanzadorReportes, SetsTheTemplateSelectionAndLogOnOfTheMainReport)
{
    const struct {
        QString nombre;
        QString archivo;
    } casos[] = {
        {QStringLiteral("RP_TROPA_CUARTEO"), CarpetaSistema() + QStringLiteral("RP_TROPA_CUARTEO.rpt")},
        {QStringLiteral("C:\\Planta\\RP_TROPA_CUARTEO.RPT"), QStringLiteral("C:\\Planta\\RP_TROPA_CUARTEO.RPT")},
        {QStringLiteral("C:\\Planta\\RP_TROPA_CUARTEO"), QStringLiteral("C:\\Planta\\RP_TROPA_CUARTEO")},
        {QStringLiteral("/opt/planta/V_MV_ETIQUETA_CUARTEO_10X15.rpt"), QStringLiteral("/opt/planta/V_MV_ETIQUETA_CUARTEO_10X15.rpt")},
    };
    // A bare name gets the system folder and ".rpt" added. A name with a path is kept exactly as
    // given, with or without an extension.
    for (const auto& c : casos) {
        lanzar(c.nombre);
        EXPECT_EQ(control.reportFile(), c.archivo) << c.nombre.toStdString();
    }
    // The folder ends in "/", so adding the file name directly forms a valid path.
    EXPECT_TRUE(CarpetaSistema().endsWith(QLatin1Char('/')));
    EXPECT_EQ(control.selectionFormula(), QStringLiteral("{V_MV_TROPA_AUX.SECUENCIA}= 15"));
    EXPECT_EQ(control.logOn().dataSource, QStringLiteral("planta"));
    EXPECT_EQ(control.logOn().user, QStringLiteral("operador"));
    EXPECT_EQ(control.logOn().password, QStringLiteral("secreta"));
    // The single empty sort field given to the launcher clears position 0.
    EXPECT_EQ(control.sortField(0), QString());
    EXPECT_EQ(control.subreport(), QString()) << "back on the main report";
    // The password never shows up in any box text.
    for (const QString& texto : dialogos.messageTexts())
        EXPECT_FALSE(texto.contains(QStringLiteral("secreta")));
}

TEST_F(LanzadorReportes, AnOmittedFormulaKeepsItsPositionAnEmptyOneClearsIt)
{
    // Formulas set beforehand reveal which positions the launcher touches.
    control.setFormula(0, QStringLiteral("TITULO='anterior'"));
    control.setFormula(1, QStringLiteral("PIE='anterior'"));
    // std::nullopt for f0 leaves position 0 as it was, while an empty f1 clears position 1.
    lanzar(QStringLiteral("RP_TROPA_CUARTEO"), kLogOn, std::nullopt, QString());
    EXPECT_EQ(control.formula(0), QStringLiteral("TITULO='anterior'"));
    EXPECT_EQ(control.formula(1), QString());

    lanzar(QStringLiteral("RP_TROPA_CUARTEO"), kLogOn, QStringLiteral("TITULO='nuevo'"), std::nullopt);
    EXPECT_EQ(control.formula(0), QStringLiteral("TITULO='nuevo'"));
}

TEST_F(LanzadorReportes, EmptyLogOnLeavesTheMainReportsAndASubreportCannotBeCut)
{
    // The first launch sets the main report's log-on.
    lanzar(QStringLiteral("RP_TROPA_CUARTEO"));
    // The sub-report's data-source piece fails (no ";"): Ignore goes on with its
    // user and password pieces, and the print still runs.
    dialogos.expectMessage(ui::vbIgnore, kCaja + QStringLiteral("20526"));
    // An empty connection string together with sub-report "Detalle". The main report's log-on set
    // above must stay untouched.
    lanzar(QStringLiteral("RP_TROPA_CUARTEO"), QString(), QString(), QString(), QStringLiteral("Detalle"));
    EXPECT_EQ(control.logOn().password, QStringLiteral("secreta")) << "the main report's log-on stays";
    EXPECT_EQ(control.logOn(QStringLiteral("Detalle")).dataSource, QString());
    EXPECT_EQ(control.subreport(), QString());
}

TEST_F(LanzadorReportes, RetryRepeatsTheFailingStepIgnoreGoesOnAbortLeaves)
{
    // Without ";" the data-source piece cannot be cut.
    const QString sinPuntoYComa = QStringLiteral("DSN=planta UID=operador PWD=secreta");
    // Retry twice on the data source, then Ignore: the rest of the settings are made.
    dialogos.expectMessage(ui::vbRetry, kCaja + QStringLiteral("20526"))
        .expectMessage(ui::vbRetry, kCaja + QStringLiteral("20526"))
        .expectMessage(ui::vbIgnore, kCaja + QStringLiteral("20526"));
    lanzar(QStringLiteral("RP_TROPA_CUARTEO"), sinPuntoYComa);
    EXPECT_EQ(control.reportFile(), CarpetaSistema() + QStringLiteral("RP_TROPA_CUARTEO.rpt"));
    // The first box shown is the one answered with the first Retry.
    const auto& caja = dialogos.shown().front();
    EXPECT_TRUE(caja.text.endsWith(QStringLiteral(" ContErr% = 0")));
    EXPECT_EQ(caja.title, QStringLiteral("Aviso al operador"));
    // The box's buttons and its critical icon are added together into one style value.
    EXPECT_EQ(caja.style, ui::vbAbortRetryIgnore + ui::vbCritical);

    // Abort at the data source: nothing after it is set.
    report::ReportControl otro;
    dialogos.expectMessage(ui::vbAbort, kCaja + QStringLiteral("20526"));
    // A fresh control shows that the report file is still unset when the launcher stops at the
    // data source.
    Reporte(otro, QStringLiteral("RP_TROPA_CUARTEO"), {QString()}, QString(), sinPuntoYComa);
    EXPECT_EQ(otro.reportFile(), QString());
}

TEST_F(LanzadorReportes, ASelectionOutsideTheGrammarIsRefusedAndNotPrinted)
{
    // The real templates let the print run, so the only refusal left comes from checking the
    // selection.
    qputenv("STATION_REPORTS_DIR", (testpaths::sourceDir() + QStringLiteral("/reports")).toUtf8());
    // Refused when set, and again by the print: nothing is read or written.
    dialogos.expectMessage(ui::vbIgnore, kCaja + QStringLiteral("20515"))
        .expectMessage(ui::vbAbort, kCaja + QStringLiteral("20515"));
    Reporte(control, QStringLiteral("RP_TROPA_CUARTEO"), {QString()},
            QStringLiteral("{V_MV_TROPA_AUX.SECUENCIA}= 15 OR 1=1"), kLogOn);
    // The print produced no output, and the output folder stays empty.
    EXPECT_EQ(control.lastOutcome().output, report::PrintOutcome::Output::Nothing);
    EXPECT_TRUE(QDir(salida.path()).isEmpty());
}

TEST_F(LanzadorReportes, OtherFormulasFillPositionsUntilOneFails)
{
    dialogos.expectMessage(ui::vbOK);
    // Formulas fill positions 5, 6 and 7 in turn. The second one fails, so position 5 is set and
    // position 7 never is.
    PrnOtrasFormulas(control, {QStringLiteral("A='1'"), QStringLiteral("no es formula"), QStringLiteral("C='3'")}, 5);
    EXPECT_EQ(control.formula(5), QStringLiteral("A='1'"));
    EXPECT_EQ(control.formula(7), QString()) << "the rest are not set";
    EXPECT_EQ(dialogos.shown().back().title, QStringLiteral("Aviso al operador - OtrasFormulas"));
}

// The real templates over the demo database, read through the program's
// connection, which the launcher takes when nothing was installed.
TEST_F(LanzadorReportes, WithoutAPrinterTheLabelIsAPdfInTheOutputFolder)
{
    // The expected PDF appears only where there is no printer.
    if (report::printerAvailable())
        GTEST_SKIP() << "this machine has a printer";
    qputenv("STATION_REPORTS_DIR", (testpaths::sourceDir() + QStringLiteral("/reports")).toUtf8());
    ConexionDemo conexion;
    report::installProgramSource(nullptr);
    // The report is sent to the printer, and the outcome checks that a PDF was written in its
    // place.
    control.setDestination(report::Destination::Printer);

    // The selection picks quartering piece id 3, so exactly one record is expected.
    Reporte(control, CarpetaSistema() + QStringLiteral("V_MV_ETIQUETA_CUARTEO_10X15.rpt"), {QString()},
            QStringLiteral("{V_MV_TROPA_CUARTEODESP.id}=3"), kLogOn, QString(), QString(), QString(), QString(), QString());
    const report::PrintOutcome& salida = control.lastOutcome();
    EXPECT_EQ(salida.records, 1);
    EXPECT_TRUE(salida.inPlaceOfPrinter);
    // The local salida hides the fixture's folder of the same name, so this->salida is needed to
    // compare with the output folder set in SetUp.
    EXPECT_EQ(QFileInfo(salida.file).absolutePath(), QFileInfo(this->salida.path()).absoluteFilePath());
    EXPECT_TRUE(QFileInfo::exists(salida.file));
    report::installProgramSource(nullptr);
}
