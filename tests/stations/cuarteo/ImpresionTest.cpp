// Printing from the station screen on a fresh demo database: piece labels and
// their reprints, and the run's weighing sheet. On this machine there is no
// printer, so a label lands as a PDF in the output folder, read back with
// pdftotext and zbarimg. "Por Pantalla" prints go to a preview presenter that
// keeps the pages as a PDF too.
//
// The demo: run 2 (lot 1002, sheet 502) open, output pieces 9 to 13.
#include "DemoDatabase.h"
#include "TestDialogs.h"
#include "TestPaths.h"
#include "data/CarpetaPrograma.h"
#include "data/DB_Dll.h"
#include "data/FinPrograma.h"
#include "platform/report/ReportOutput.h"
#include "platform/runtime/Regional.h"
#include "startup/GlobalesInicio.h"
#include "controls/GrillaFlex.h"
#include "stations/cuarteo/frmCuartDesp.h"
#include "stations/devices/FuenteReportes.h"
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Start-up parameters passed to Form_Load, written as `@key=value;` pairs. They pick the server
// and database, the user and password, and the register (caja).
const QString kParametros =
    QStringLiteral("@Server=(local);@DbName=demo;@Usuario=operador;@Password=operador;@Caja=1;");

// Runs an external tool and returns only what it wrote to standard output, decoded as UTF-8. The
// wait is capped at 60 s and the exit status is not looked at, so a tool that prints nothing
// yields an empty string.
QString ejecutar(const QString& programa, const QStringList& argumentos)
{
    QProcess p;
    p.start(programa, argumentos);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Each test gets a fresh demo database, a temporary folder, and the quartering screen loaded with
// kParametros and active. Labels land as PDFs in the folder's `salida` subfolder, and previews
// land as `vistaN.pdf` next to it.
class ImpresionCuarteo : public ::testing::Test {
protected:
    void SetUp() override
    {
        // With a real printer the labels would go to it rather than to PDF files, and none of the
        // checks could read them, so the whole suite is skipped.
        if (report::printerAvailable())
            GTEST_SKIP() << "this machine has a printer: labels would be printed on it";
        ASSERT_TRUE(db.isValid());
        ASSERT_TRUE(carpeta.isValid());
        Regional::set(Regional::spanish());
        FijarCarpetaPrograma(carpeta.path());
        // If the station code tries to end the program, the test records a failure instead of the
        // process exiting.
        InstalarFinPrograma([] { ADD_FAILURE() << "the program ended"; });
        // Report templates are read from the source tree. Output goes under the temporary folder,
        // which is the folder pdfs() lists.
        qputenv("STATION_REPORTS_DIR", (testpaths::sourceDir() + QStringLiteral("/reports")).toUtf8());
        qputenv("STATION_OUTPUT_DIR", salida().toUtf8());
        InstalarFuenteReportes();
        // The previous presenter is kept in `anterior` so TearDown can put it back. The index is
        // read before push_back, so the first preview is `vista0.pdf`, the second `vista1.pdf`.
        anterior = report::installPreviewPresenter([this](const report::LaidOutReport& r) {
            vistas.push_back(QDir(carpeta.path()).filePath(QStringLiteral("vista%1.pdf").arg(vistas.size())));
            report::writePdf(r, vistas.back());
        });
        // The connection is opened before the screen so tests can seed and query the same demo
        // database the screen uses.
        cn = db.open();
        pantalla = std::make_unique<frmCuartDesp>();
        pantalla->Form_Load(kParametros);
        pantalla->show();
        pantalla->activateWindow();
        // Tests that use setFocus/hasFocus or leave a field by focus need the window active.
        // Otherwise focus changes would not reach the screen's handlers.
        ASSERT_TRUE(QTest::qWaitForWindowActive(pantalla.get()));
    }

    void TearDown() override
    {
        // The screen is destroyed first, while the presenter, environment and program-end hook
        // installed in SetUp are still in place.
        pantalla.reset();
        report::installPreviewPresenter(anterior);
        report::installProgramSource(nullptr);
        qunsetenv("STATION_REPORTS_DIR");
        qunsetenv("STATION_OUTPUT_DIR");
        LiberarGDB();
        InstalarFinPrograma({});
        FijarCarpetaPrograma(QString());
    }

    QString salida() const { return QDir(carpeta.path()).filePath(QStringLiteral("salida")); }
    // QDir::Time sorts newest first and Reversed turns that around, so index 0 is the oldest PDF
    // written. For example, a second reprint is pdf(1).
    QStringList pdfs() const { return QDir(salida()).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Time | QDir::Reversed); }
    // `at` requires `i < pdfs().size()`. The tests assert the count before calling this.
    QString pdf(int i) const { return QDir(salida()).filePath(pdfs().at(i)); }

    static QString texto(const QString& archivo)
    {
        // `-layout` keeps the columns of a row on one text line, which the sheet checks rely on.
        // `-` sends the text to standard output, where ejecutar collects it.
        return ejecutar(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), archivo, QStringLiteral("-")});
    }
    QString codigoBarras(const QString& archivo) const
    {
        const QString prefijo = QDir(carpeta.path()).filePath(QStringLiteral("etiqueta"));
        // `-singlefile` writes exactly `prefijo.png` with no page suffix. It is overwritten on
        // each call, so only the first page is rendered at 300 dpi.
        ejecutar(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"),
                                             QStringLiteral("-singlefile"), archivo, prefijo});
        // `--raw` prints only the decoded data without the symbology name, and trimmed drops the
        // newline. For piece 11 the result is `C11`.
        return ejecutar(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), prefijo + QStringLiteral(".png")})
            .trimmed();
    }

    template <typename T = QWidget>
    T* control(const char* nombre) const
    {
        // Controls are found by object name. A missing one is reported with its name as a
        // non-fatal failure and null is returned.
        T* c = pantalla->findChild<T*>(QString::fromLatin1(nombre));
        EXPECT_NE(c, nullptr) << nombre;
        return c;
    }
    GrillaFlex* grilla() const { return control<GrillaFlex>("MSFlexGrid5"); }
    // Goes through the screen's own `campo` lookup rather than findChild on object names.
    QLineEdit* campo(const char* nombre) const { return pantalla->campo(QString::fromLatin1(nombre)); }

    // The grid row holding the piece `id`.
    int filaDe(qint64 id) const
    {
        // Row 0 is the heading, so the search starts at 1. Column 9 holds the piece identity as
        // text.
        for (int f = 1; f < grilla()->Rows(); ++f)
            if (grilla()->TextMatrix(f, 9) == QString::number(id))
                return f;
        ADD_FAILURE() << "piece " << id << " not in the grid";
        // Returning 0 means a following setRow selects the heading row, which holds no piece.
        return 0;
    }

    // A piece recorded for run 15 in a new group: n weights 50.25, 50.5 ...
    void piezas(int run, int tropa, int planilla, int n)
    {
        // The sequence restarts at 1 on every call, so each lot/sheet group numbers its pieces
        // from one. Piece i weighs 50 + 0.25·i, e.g. i = 1 gives 50.25 and i = 10 gives 52.5.
        for (int i = 1; i <= n; ++i)
            cn.Execute(QStringLiteral("INSERT INTO V_MV_TROPA_CUARTEODESP (IDPREPARACION, IDTROPA, IDPLANILLA, SECUENCIA, "
                                      "IDARTICULO, KG, FechaElaboracion) VALUES (%1, %2, %3, %4, '                    10110', "
                                      "%5, '2025-03-07')")
                           .arg(run).arg(tropa).arg(planilla).arg(i).arg(50 + 0.25 * i));
    }

    DemoDatabase db;
    QTemporaryDir carpeta;
    ado::Connection cn;
    TestDialogs dialogos;
    std::unique_ptr<frmCuartDesp> pantalla;
    std::vector<QString> vistas; // one PDF per preview shown
    report::PreviewPresenter anterior;
};

} // namespace

TEST_F(ImpresionCuarteo, LaEtiquetaDeUnaPiezaGrabadaMuestraArticuloPesoTropaYSuClave)
{
    cn.Execute(QStringLiteral("INSERT INTO V_MV_TROPA_CUARTEODESP (IDPREPARACION, IDTROPA, IDPLANILLA, SECUENCIA, IDARTICULO, "
                              "KG, FechaElaboracion) VALUES (2, 1002, 502, 6, '                    10120', 57.35, '2025-03-06')"));
    // The piece just inserted is taken to be the one with the highest ID.
    const qint32 id = qint32(cn.Execute(QStringLiteral("SELECT MAX(ID) FROM V_MV_TROPA_CUARTEODESP")).Fields(0).Value().toLong());

    // Prints directly by identity, without going through the grid or a button.
    pantalla->Imprimir(id);

    ASSERT_EQ(pdfs().size(), 1);
    const QString etiqueta = texto(pdf(0));
    // With the Spanish regional profile, 57.35 shows as `57,350 kg`: comma decimals and three
    // places. The date shows day first.
    for (const char* esperado : {"10120", "CUARTO TRASERO", "57,350 kg", "1002", "502", "06/03/2025"})
        EXPECT_TRUE(etiqueta.contains(QString::fromUtf8(esperado))) << esperado << " not in:\n" << etiqueta.toStdString();
    // The barcode carries `C` followed by the piece identity.
    EXPECT_EQ(codigoBarras(pdf(0)), QStringLiteral("C%1").arg(id));
    // The operator is told where the labels go, in the status bar, without a box.
    EXPECT_EQ(control<QLabel>("MENSAJE")->text(),
              QStringLiteral("Sin impresora: las etiquetas y planillas se guardan como PDF en ")
                  + QDir::toNativeSeparators(salida()));
}

TEST_F(ImpresionCuarteo, ConfirmarUnaPiezaConImprimirEtiquetaImprimeSuEtiqueta)
{
    campo("Categoria")->setText(QStringLiteral("10120"));
    campo("kilos")->setText(QStringLiteral("61,45"));
    // Label printing is left as the screen loads it, which is on.
    // SinImprimirEtiquetaNoSeImprimeNada turns it off explicitly.
    control<QPushButton>("CmdAgregar")->click();

    const qint64 id = cn.Execute(QStringLiteral("SELECT MAX(ID) FROM V_MV_TROPA_CUARTEODESP")).Fields(0).Value().toLong();
    // The demo's pieces end at 13, so a recorded piece must have a higher identity.
    ASSERT_GT(id, 13);
    ASSERT_EQ(pdfs().size(), 1);
    const QString etiqueta = texto(pdf(0));
    for (const char* esperado : {"10120", "CUARTO TRASERO", "61,450 kg", "1002"})
        EXPECT_TRUE(etiqueta.contains(QString::fromUtf8(esperado))) << esperado << " not in:\n" << etiqueta.toStdString();
    EXPECT_EQ(codigoBarras(pdf(0)), QStringLiteral("C%1").arg(id));
}

TEST_F(ImpresionCuarteo, ReimprimirTomaLaPiezaDeLaFilaActual)
{
    grilla()->setRow(filaDe(11));
    control<QPushButton>("cmdreimprimirsolo")->click();
    ASSERT_EQ(pdfs().size(), 1);
    EXPECT_TRUE(texto(pdf(0)).contains(QStringLiteral("62,800 kg")));
    EXPECT_EQ(codigoBarras(pdf(0)), QStringLiteral("C11"));

    // The heading row and the empty last row hold no piece: identity 0, no label.
    for (int fila : {0, grilla()->Rows() - 1}) {
        grilla()->setRow(fila);
        control<QPushButton>("cmdreimprimirsolo")->click();
    }
    EXPECT_EQ(pantalla->etiquetasPedidas, (std::vector<qint32>{11, 0, 0}));
    EXPECT_EQ(pdfs().size(), 1);
}

TEST_F(ImpresionCuarteo, ReimprimirModificarGrabaLaFilaYLuegoImprimeSuEtiqueta)
{
    grilla()->setRow(filaDe(11));
    campo("kilos")->setText(QStringLiteral("63,1"));
    control<QPushButton>("cmdReimprimirUno")->click();
    // `63,1` is read with the comma as the decimal separator, and the stored KG comes back as the
    // double 63.1.
    EXPECT_DOUBLE_EQ(cn.Execute(QStringLiteral("SELECT KG FROM V_MV_TROPA_CUARTEODESP WHERE ID = 11")).Fields(0).Value().toDouble(), 63.1);
    ASSERT_EQ(pdfs().size(), 1);
    EXPECT_TRUE(texto(pdf(0)).contains(QStringLiteral("63,100 kg")));

    // Without a weight it only reprints.
    campo("kilos")->clear();
    // With an empty weight the stored KG stays 63.1 and only a second PDF appears.
    control<QPushButton>("cmdReimprimirUno")->click();
    EXPECT_EQ(pdfs().size(), 2);
    EXPECT_EQ(pantalla->etiquetasPedidas, (std::vector<qint32>{11, 11}));

    // Another product is not written by the correction: refused, not dropped.
    campo("Categoria")->setText(QStringLiteral("10120"));
    campo("kilos")->setText(QStringLiteral("64"));
    // The reply is queued before the click. The refused correction leaves KG and the PDF count
    // unchanged.
    dialogos.expectMessage(ui::vbOK, QStringLiteral("El producto de una pieza grabada no se cambia"));
    control<QPushButton>("cmdReimprimirUno")->click();
    EXPECT_DOUBLE_EQ(cn.Execute(QStringLiteral("SELECT KG FROM V_MV_TROPA_CUARTEODESP WHERE ID = 11")).Fields(0).Value().toDouble(), 63.1);
    EXPECT_EQ(pdfs().size(), 2);
    // The row's own product, as a click copies it, passes.
    campo("Categoria")->setText(QStringLiteral("                    10110 "));
    control<QPushButton>("cmdReimprimirUno")->click();
    EXPECT_EQ(pdfs().size(), 3);
}

TEST_F(ImpresionCuarteo, SinImprimirEtiquetaNoSeImprimeNada)
{
    // With ChkImprimir off, neither a direct Imprimir nor the reprint button requests a label.
    control<QCheckBox>("ChkImprimir")->setChecked(false);
    pantalla->Imprimir(11);
    grilla()->setRow(filaDe(11));
    control<QPushButton>("cmdreimprimirsolo")->click();
    EXPECT_TRUE(pantalla->etiquetasPedidas.empty());
    EXPECT_TRUE(pdfs().isEmpty());
}

TEST_F(ImpresionCuarteo, PorPantallaAbreLaVistaPreviaEnLugarDeImprimir)
{
    // With chkPantalla on, the label goes to the preview presenter as `vista0.pdf` and nothing
    // reaches the output folder.
    control<QCheckBox>("chkPantalla")->setChecked(true);
    pantalla->Imprimir(12);
    ASSERT_EQ(vistas.size(), 1u);
    EXPECT_TRUE(texto(vistas[0]).contains(QStringLiteral("58,800 kg")));
    EXPECT_TRUE(pdfs().isEmpty()) << "nothing went to the printer";
}

TEST_F(ImpresionCuarteo, PlanillaDeVeintitresPiezasTieneFilasDeDiezDiezYTres)
{
    // 23 pieces for run 15, lot 880, sheet 3, weighing 50.25 up to 55.75.
    piezas(15, 880, 3, 23);
    campo("IdPreparacion")->setText(QStringLiteral("15"));
    control<QPushButton>("cmdImprimirRomaneoInterno")->click();

    ASSERT_EQ(vistas.size(), 1u) << "the sheet opens in the preview";
    const QString planilla = texto(vistas[0]);
    EXPECT_TRUE(planilla.contains(QStringLiteral("Preparación N° 15"))) << planilla.toStdString();
    EXPECT_TRUE(planilla.contains(QStringLiteral("Tropa 880"))) << planilla.toStdString();
    // One line per row: its last weight, its count and its total.
    const QStringList lineas = planilla.split(QLatin1Char('\n'));
    // Lines are simplified so that column spacing from `-layout` does not matter, and each
    // expected ending must occur on exactly the stated number of lines.
    auto linea = [&](const QString& fin) {
        return std::count_if(lineas.begin(), lineas.end(), [&](const QString& l) { return l.simplified().endsWith(fin); });
    };
    // Rows of ten, traced: pieces 1–10 sum to 500 + 0.25·55 = 513,750 and end at 52,500; pieces
    // 11–20 sum to 538,750 and end at 55,000; pieces 21–23 sum to 166,500 and end at 55,750.
    EXPECT_EQ(linea(QStringLiteral("52,500 10 513,750")), 1) << planilla.toStdString();
    EXPECT_EQ(linea(QStringLiteral("55,000 10 538,750")), 1);
    EXPECT_EQ(linea(QStringLiteral("55,750 3 166,500")), 1);
    // 513,75 + 538,75 + 166,5 = 1.219,000, printed with a dot as the thousands separator. It
    // appears once for the group and once for the sheet.
    EXPECT_EQ(linea(QStringLiteral("23 1.219,000")), 2) << "group and sheet totals" << planilla.toStdString();
    // The sheet only opens in the preview; it writes nothing to the output folder.
    EXPECT_EQ(QDir(salida()).entryList(QDir::Files).size(), 0);
}

TEST_F(ImpresionCuarteo, DosGruposTropaPlanillaDeUnArticuloNoRepitenPesos)
{
    // Both groups restart at sequence 1, so each begins at 50,250: 3 pieces give 151,500, 2 pieces
    // give 100,750, and the sheet totals 5 pieces and 252,250.
    piezas(15, 880, 3, 3);
    piezas(15, 881, 4, 2);
    campo("IdPreparacion")->setText(QStringLiteral("15"));
    control<QPushButton>("cmdImprimirRomaneoInterno")->click();

    ASSERT_EQ(vistas.size(), 1u);
    // The whole text becomes one line, so a heading and its row of weights can be matched as one
    // phrase.
    const QString planilla = texto(vistas[0]).simplified();
    EXPECT_TRUE(planilla.contains(QStringLiteral("Tropa 880 Planilla 3"))) << planilla.toStdString();
    EXPECT_TRUE(planilla.contains(QStringLiteral("Tropa 881 Planilla 4")));
    EXPECT_TRUE(planilla.contains(QStringLiteral("50,250 50,500 50,750 3 151,500")));
    EXPECT_TRUE(planilla.contains(QStringLiteral("50,250 50,500 2 100,750")));
    EXPECT_TRUE(planilla.contains(QStringLiteral("Total de la planilla 5 252,250")));
}

TEST_F(ImpresionCuarteo, LaPlanillaPideFechaYOrdenYNoSeImprimeTrasUnaEscrituraFallida)
{
    // An empty date is answered by an OK-only box and nothing else happens.
    campo("FECHA")->setText(QString());
    dialogos.expectMessage(ui::vbOK, QStringLiteral("debe seleccionar la FECHA"));
    control<QPushButton>("cmdImprimirRomaneoInterno")->click();
    EXPECT_EQ(dialogos.shown().back().style, ui::vbOKOnly);

    campo("FECHA")->setText(QStringLiteral("06/03/2025"));
    // `15x` is not a run number, and the box names the production order.
    campo("IdPreparacion")->setText(QStringLiteral("15x"));
    dialogos.expectMessage(ui::vbOK, QStringLiteral("Orden de Produccion"));
    control<QPushButton>("cmdImprimirRomaneoInterno")->click();

    // The work table refuses the rows: the operator is told and no sheet is shown.
    // (Another program changed the schema under the station, leaving the run on
    // show as it was: the press goes on.)
    campo("IdPreparacion")->setText(QStringLiteral("2"));
    // Dropping the work table makes the sheet's write fail. The box carries the table name under
    // the title `Error`, and no preview opens.
    cn.Execute(QStringLiteral("DROP TABLE V_MV_TROPA_AUX"));
    dialogos.expectMessage(ui::vbOK, QStringLiteral("V_MV_TROPA_AUX"));
    control<QPushButton>("cmdImprimirRomaneoInterno")->click();
    EXPECT_EQ(dialogos.shown().back().title, QStringLiteral("Error"));
    EXPECT_TRUE(vistas.empty());
}

TEST_F(ImpresionCuarteo, LaRutaDelReporteSeEligeYGuardaPeroNuncaSeImprime)
{
    // Reads the stored path afresh on each call, so every check sees the latest write.
    auto guardada = [&] {
        return cn.Execute(QStringLiteral("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'RutaReporteMenundencias'"))
            .Fields(0).Value().toString();
    };
    const QString elegida = QDir(carpeta.path()).filePath(QStringLiteral("OTRO.RPT"));
    // The next file dialog answers with this path. An empty string, as below, stands for a
    // cancelled dialog.
    dialogos.expectFile(elegida);
    control<QPushButton>("cmdBuscarRuta")->click();
    EXPECT_EQ(control<QLineEdit>("txtRuta")->text(), elegida);
    EXPECT_EQ(guardada(), elegida);
    EXPECT_EQ(dialogos.shown().back().title, QStringLiteral("BUSCAR REPORTE."));

    dialogos.expectFile(QString()); // cancelled: nothing changes
    control<QPushButton>("cmdBuscarRuta")->click();
    EXPECT_EQ(control<QLineEdit>("txtRuta")->text(), elegida);

    // Leaving the field stores what it holds, changed or not.
    QLineEdit* ruta = control<QLineEdit>("txtRuta");
    // The field must hold the focus first for focus moving away to count as leaving it.
    ruta->setFocus();
    ruta->setText(QStringLiteral("  C:\\Planta\\A.RPT  "));
    campo("kilos")->setFocus();
    // The stored value is trimmed: `  C:\Planta\A.RPT  ` becomes `C:\Planta\A.RPT`.
    EXPECT_EQ(guardada(), QStringLiteral("C:\\Planta\\A.RPT"));

    // Labels still come from the fixed template.
    pantalla->Imprimir(11);
    // The chosen path points at no real file, yet the label is still produced and read back.
    EXPECT_TRUE(texto(pdf(0)).contains(QStringLiteral("62,800 kg")));
}

// The screen going away runs none of its handlers: the path typed and still in
// its field is not stored by the field losing the focus as the window is taken down.
TEST_F(ImpresionCuarteo, TheReportPathButtonAndClosingWithTheFieldInFocus)
{
    EXPECT_EQ(control<QPushButton>("cmdBuscarRuta")->text(), QStringLiteral(".."));
    QLineEdit* ruta = control<QLineEdit>("txtRuta");
    ruta->setFocus();
    ASSERT_TRUE(ruta->hasFocus());
    ruta->setText(QStringLiteral("C:\\Planta\\B.RPT"));
    // Destroying the screen while txtRuta holds the focus stores nothing, so no configuration row
    // holds the typed path.
    pantalla.reset();
    EXPECT_EQ(cn.Execute(QStringLiteral("SELECT COUNT(*) FROM TA_CONFIGURACION WHERE VALOR = 'C:\\Planta\\B.RPT'"))
                  .Fields(0).Value().toLong(),
              0);
}
