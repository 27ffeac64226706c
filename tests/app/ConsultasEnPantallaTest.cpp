// Each screen as the program opens it, on a fresh demo database, with the real
// lookup dialog over it ("Consultar" right after opening) and the sheet preview:
// every dialog lies on the screen, its buttons show their captions and no column
// cuts a value or a caption. A picture of each, at the screen's size, is written
// to pantallas/ (kept under the build folder with STATION_KEEP_SCREENSHOTS=1). The
// cases run only on the plant's screens, 1024x768 and 1280x1024, which ctest gives
// them (tests/app/CMakeLists.txt): they are disabled in the run at the offscreen
// default size, which is smaller.
#include "DemoDatabase.h"
#include "TestDialogs.h"
#include "TestPaths.h"
#include "articles/FrmArtAlta.h"
#include "controls/CeldasGrilla.h"
#include "customers/FrmCliEventual.h"
#include "data/CarpetaPrograma.h"
#include "data/DB_Dll.h"
#include "data/FinPrograma.h"
#include "lookup/DialogosConsulta.h"
#include "lookup/Lib_ClsCons3.h"
#include "lookup/Lib_FrmCons3.h"
#include "platform/report/ReportOutput.h"
#include "platform/report/widgets/ReportPreview.h"
#include "platform/suite/widgets/FormularioKit.h"
#include "startup/IniciarAplicacion.h"
#include "stations/cuarteo/frmCuartDesp.h"
#include "stations/devices/FuenteReportes.h"
#include "stations/empaque/frmEmpaque2024.h"
#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

const QString kParametros = QStringLiteral("@Server=(local);@DbName=demo;@Usuario=operador;@Password=operador;@Caja=1;");

class ConsultasEnPantalla : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (report::printerAvailable())
            GTEST_SKIP() << "this machine has a printer";
        ASSERT_TRUE(db.isValid());
        FijarCarpetaPrograma(carpeta.path());
        qputenv("STATION_REPORTS_DIR", QFile::encodeName(QDir(testpaths::sourceDir()).filePath(QStringLiteral("reports"))));
        InstalarFuenteReportes();
        InstalarFinPrograma([] { ADD_FAILURE() << "the program ended"; });
        InstalarDialogosConsultaQt();
        const QRect pantalla = QGuiApplication::primaryScreen()->geometry();
        if (pantalla.width() < 1024 || pantalla.height() < 768)
            GTEST_FAIL() << "the plant's screens are 1024x768 or larger: run with a configured offscreen screen";
        tamano = QStringLiteral("%1x%2").arg(pantalla.width()).arg(pantalla.height());
    }
    void TearDown() override
    {
        InstalarDialogosConsulta(nullptr, nullptr);
        FormularioKit::InstalarConsulta(nullptr);
        report::installPreviewPresenter(nullptr);
        LiberarGConsulta();
        LiberarGDB();
        InstalarFinPrograma({});
        FijarCarpetaPrograma(QString());
        qunsetenv("STATION_REPORTS_DIR");
    }

    // Shows `ventana` as the program does and waits until it has the focus.
    void mostrar(QWidget& ventana)
    {
        ventana.show();
        ventana.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));
    }

    // Clicks `boton` of `ventana`; the lookup it opens is checked, pictured as
    // `nombre` and cancelled.
    void consultar(QWidget& ventana, QPushButton* boton, const QString& nombre)
    {
        bool vista = false;
        auto* reloj = new QTimer(qApp);
        reloj->setInterval(5);
        QObject::connect(reloj, &QTimer::timeout, reloj, [&, reloj] {
            auto* d = qobject_cast<Lib_FrmCons3*>(QApplication::activeModalWidget());
            if (!d || !d->isVisible())
                return;
            reloj->stop();
            reloj->deleteLater();
            vista = true;
            revisarLista(*d, nombre);
            fotografiar(ventana, *d, nombre);
            d->CmdCancelar_Click();
        });
        reloj->start();
        QTest::mouseClick(boton, Qt::LeftButton);
        EXPECT_TRUE(vista) << qPrintable(nombre) << ": no lookup";
    }

    static void revisarLista(Lib_FrmCons3& d, const QString& nombre)
    {
        enPantalla(d, nombre);
        const QFontMetrics letra(d.ListView1->font());
        const QFontMetrics cabecera(d.ListView1->horizontalHeader()->font());
        const int tope = QFontMetrics(d.font()).horizontalAdvance(QString(60, QLatin1Char('X')));
        for (int c = 0; c < d.celdas()->columnas(); ++c) {
            int ancho = cabecera.horizontalAdvance(d.celdas()->titulo(c));
            for (int f = 0; f < d.celdas()->filas(); ++f)
                ancho = std::max(ancho, letra.horizontalAdvance(d.celdas()->texto(f, c)));
            EXPECT_GE(d.ListView1->columnWidth(c), std::min(ancho + 4, tope))
                << qPrintable(nombre) << ": column " << qPrintable(d.celdas()->titulo(c));
        }
    }

    // The window on the screen, and every visible button as wide as its caption.
    static void enPantalla(QWidget& w, const QString& nombre)
    {
        const QRect area = w.screen()->availableGeometry();
        EXPECT_TRUE(area.contains(w.frameGeometry())) << qPrintable(nombre);
        for (QPushButton* b : w.findChildren<QPushButton*>()) {
            if (!b->isVisible())
                continue;
            EXPECT_GE(b->width(), b->sizeHint().width()) << qPrintable(nombre) << ": " << qPrintable(b->text());
            EXPECT_TRUE(area.contains(QRect(b->mapToGlobal(QPoint(0, 0)), b->size())))
                << qPrintable(nombre) << ": " << qPrintable(b->text());
        }
    }

    // The screen as the operator sees it: the window and the dialog over it.
    void fotografiar(QWidget& ventana, QWidget& dialogo, const QString& nombre) const
    {
        const QRect pantalla = ventana.screen()->geometry();
        QImage imagen(pantalla.size(), QImage::Format_RGB32);
        imagen.fill(QColor(40, 40, 60));
        QPainter p(&imagen);
        p.drawPixmap(ventana.geometry().topLeft() - pantalla.topLeft(), ventana.grab());
        if (&dialogo != &ventana)
            p.drawPixmap(dialogo.geometry().topLeft() - pantalla.topLeft(), dialogo.grab());
        p.end();
        const QString ruta = testpaths::screenshotFile(QStringLiteral("pantallas/%1-%2.png").arg(nombre, tamano));
        EXPECT_TRUE(imagen.save(ruta)) << qPrintable(ruta);
    }

    DemoDatabase db;
    QTemporaryDir carpeta;
    TestDialogs dialogos;
    QString tamano;
};

TEST_F(ConsultasEnPantalla, DISABLED_Estacion)
{
    frmCuartDesp pantalla;
    pantalla.Form_Load(kParametros);
    mostrar(pantalla);
    consultar(pantalla, pantalla.CmdConsulta, QStringLiteral("estacion-consulta"));

    // The sheet of the open run in the preview window.
    bool vista = false;
    report::installPreviewPresenter([&](const report::LaidOutReport& r) {
        report::ReportPreview preview(r, &pantalla);
        preview.show();
        vista = true;
        enPantalla(preview, QStringLiteral("planilla"));
        fotografiar(pantalla, preview, QStringLiteral("estacion-planilla"));
    });
    pantalla.findChild<QPushButton*>(QStringLiteral("cmdImprimirRomaneoInterno"))->click();
    EXPECT_TRUE(vista);
}

TEST_F(ConsultasEnPantalla, DISABLED_Empaque)
{
    frmEmpaque2024 pantalla;
    pantalla.Form_Load(kParametros + QStringLiteral("@ParametroAdicional=;"));
    mostrar(pantalla);
    consultar(pantalla, pantalla.CmdConsulta, QStringLiteral("empaque-consulta"));
}

TEST_F(ConsultasEnPantalla, DISABLED_Articulos)
{
    ModGlobal::IniciarAplicacion(false, kParametros);
    FrmArtAlta pantalla;
    pantalla.DesdeConsulta = true;
    mostrar(pantalla);
    consultar(pantalla, pantalla.cmdConsultar, QStringLiteral("articulos-consulta"));
}

TEST_F(ConsultasEnPantalla, DISABLED_Clientes)
{
    ModGlobal::IniciarAplicacion(false, kParametros);
    FrmCliEventual pantalla;
    pantalla.esCliente = true;
    mostrar(pantalla);
    pantalla.txtfields[6]->setFocus(); // the province: the screen opens in the document number
    consultar(pantalla, pantalla.findChild<QPushButton*>(QStringLiteral("cmdConsultar")), QStringLiteral("clientes-provincias"));
}

} // namespace
