// The stations' loads on an X display framed by a window manager (run through
// tests/support/en-xvfb with STATION_XVFB_GESTOR=1): while a run or an order
// loads ("Cargar"), the operator minimises the station and brings it back, or
// goes to another program and back. Once the load is over no window the program
// did not open shows, the window manager gives the keyboard to the station, and
// a key typed through the X server lands where the same load leaves the keyboard
// when nobody touches the window. Every step waits for what the window manager
// or the program does, never for the clock: the load waits inside its own event
// pump while the window manager answers.
#include "DemoDatabase.h"
#include "PantallaX.h"
#include "TestDialogs.h"
#include "EntregasBalanza.h"
#include "data/CarpetaPrograma.h"
#include "data/DB_Dll.h"
#include "data/FinPrograma.h"
#include "data/GlobalesSesion.h"
#include "platform/suite/widgets/Espera.h"
#include "startup/Dll_Display.h"
#include "startup/widgets/Lbf_CtrlDisplay.h"
#include "stations/cuarteo/frmCuartDesp.h"
#include "stations/empaque/frmEmpaque2024.h"
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

const QString kParametros = QStringLiteral("@Server=(local);@DbName=demo;@Usuario=operador;@Password=operador;@Caja=1;");
const QString kOtroPrograma = QStringLiteral("otro programa");

enum class Cambio { Minimiza, OtroPrograma };

struct Carga {
    const char* caso;
    bool empaque;
    Cambio cambio;
};

const Carga kCargas[] = {
    {"quartering, minimised and restored", false, Cambio::Minimiza},
    {"quartering, another program and back", false, Cambio::OtroPrograma},
    {"packing, minimised and restored", true, Cambio::Minimiza},
    {"packing, another program and back", true, Cambio::OtroPrograma},
};

// A station as the program opens it, with what the test reaches of it.
struct Estacion {
    std::unique_ptr<QWidget> ventana;
    QPushButton* cargar = nullptr;
    QTreeWidget* piezas = nullptr; // the pieces the load brings back
};

Estacion Abrir(bool empaque)
{
    Estacion e;
    if (empaque) {
        auto p = std::make_unique<frmEmpaque2024>();
        p->Form_Load(kParametros);
        p->ChkImprimir->setChecked(false);
        e.cargar = p->CmdIniciar;
        e.piezas = p->ListVTropas;
        e.ventana = std::move(p);
    } else {
        auto p = std::make_unique<frmCuartDesp>();
        p->Form_Load(kParametros);
        e.cargar = p->CmdIniciar;
        e.piezas = p->ListVTropas;
        e.ventana = std::move(p);
    }
    return e;
}

// The progress sign of a long load is on the screen.
bool CartelVisible()
{
    if (!gCartel().tieneVentana())
        return false;
    auto* cartel = dynamic_cast<Lbf_CtrlDisplay*>(&gCartel().ventana());
    return cartel && cartel->isVisible();
}

class CargaEnVentana : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const std::string motivo = SinPantallaX(); !motivo.empty())
            GTEST_SKIP() << motivo;
        ASSERT_TRUE(carpeta.isValid());
        FijarCarpetaPrograma(carpeta.path());
        InstalarFinPrograma([] { ADD_FAILURE() << "the program ended"; });
        Dll_Display::instalarVentana([] { return std::make_unique<Lbf_CtrlDisplay>(); });
    }
    void TearDown() override
    {
        Dll_Display::instalarVentana(nullptr);
        LiberarGDB();
        InstalarFinPrograma({});
        FijarCarpetaPrograma(QString());
    }

    QTemporaryDir carpeta;
    TestDialogs dialogos;
};

TEST_F(CargaEnVentana, DISABLED_TrasLaCargaElTecladoVuelveALaEstacion)
{
    for (const Carga& c : kCargas) {
        SCOPED_TRACE(c.caso);
        DemoDatabase demo;
        ASSERT_TRUE(demo.isValid());
        if (c.empaque) {
            // Order 1 of the demo holds enough pieces for its load to show the sign.
            ado::Connection cn = demo.open();
            cn.BeginTrans();
            for (int i = 0; i < 150; ++i)
                cn.Execute(QStringLiteral("INSERT INTO V_MV_TROPA_CUARTEODESP (IDPREPARACION, IDTROPA, IDPLANILLA, ORDEN, SECUENCIA, "
                                          "IDARTICULO, KG, FechaElaboracion, FechaAlta, ClaveRomaneo, TC, IdComprobante) VALUES "
                                          "(1, 1001, 501, 0, %1, '                    10110', 50, '2025-03-05 00:00:00', "
                                          "'2025-03-05 07:00:00', '', 'EMP', '1')")
                               .arg(1000 + i));
            cn.CommitTrans();
        }
        Estacion e = Abrir(c.empaque);
        QWidget& ventana = *e.ventana;
        ventana.show();
        ventana.activateWindow();
        ASSERT_TRUE(conduccion::esperar([&] { return ventana.isActiveWindow(); }));
        const QString estacion = EnX::id(ventana.winId());
        ASSERT_TRUE(conduccion::esperar([&] { return EnX::activa() == ventana.winId(); }));

        // Where the load leaves the keyboard when nobody touches the window.
        QTest::mouseClick(e.cargar, Qt::LeftButton);
        QWidget* foco = QApplication::focusWidget();
        ASSERT_NE(foco, nullptr);
        ASSERT_EQ(foco->window(), &ventana);
        ASSERT_GT(e.piezas->topLevelItemCount(), 0);

        // The other program: another X client's window, shown before the load.
        QProcess otro;
        WId idOtro = 0;
        if (c.cambio == Cambio::OtroPrograma) {
            otro.start(QStringLiteral("xmessage"), {QStringLiteral("-title"), kOtroPrograma, kOtroPrograma});
            ASSERT_TRUE(otro.waitForStarted());
            ASSERT_TRUE(conduccion::esperar([&] {
                const QString s = EnX::salida("xdotool", {QStringLiteral("search"), QStringLiteral("--name"),
                                                          QLatin1Char('^') + kOtroPrograma + QLatin1Char('$')});
                idOtro = s.split(u'\n', Qt::SkipEmptyParts).value(0).toULongLong();
                return idOtro != 0 && EnX::activa() == idOtro;
            }));
            ASSERT_TRUE(EnX::xdotool({QStringLiteral("windowactivate"), estacion}));
            ASSERT_TRUE(conduccion::esperar([&] { return EnX::activa() == ventana.winId() && ventana.isActiveWindow(); }));
        }

        // The load again; at a turn of its event pump among its pieces (the
        // packing order's with its sign up) the operator switches, and the load
        // waits there until the window manager has done all of it.
        bool cambiado = false;
        QTimer operador;
        QObject::connect(&operador, &QTimer::timeout, [&] {
            if (!kit::Espera::EnCurso() || (c.empaque ? !CartelVisible() : e.piezas->topLevelItemCount() == 0))
                return;
            operador.stop();
            if (c.cambio == Cambio::Minimiza) {
                EXPECT_TRUE(EnX::xdotool({QStringLiteral("windowminimize"), estacion}));
                EXPECT_TRUE(conduccion::esperar([&] { return ventana.isMinimized(); })) << "not minimised";
            } else {
                EXPECT_TRUE(EnX::xdotool({QStringLiteral("windowactivate"), EnX::id(idOtro)}));
                EXPECT_TRUE(conduccion::esperar([&] { return EnX::activa() == idOtro && !ventana.isActiveWindow(); }))
                    << "the other program did not take the keyboard";
            }
            EXPECT_TRUE(EnX::xdotool({QStringLiteral("windowactivate"), estacion}));
            cambiado = conduccion::esperar([&] { return EnX::activa() == ventana.winId() && ventana.isActiveWindow(); });
        });
        e.piezas->clear();
        operador.start(0);
        QTest::mouseClick(e.cargar, Qt::LeftButton);
        operador.stop();
        ASSERT_TRUE(cambiado) << "the station did not come back during the load";
        QApplication::processEvents();

        EXPECT_EQ(EnX::ajenasVisibles(), QStringList()) << "a window the program did not open shows";
        EXPECT_TRUE(conduccion::esperar([&] { return EnX::activa() == ventana.winId(); }))
            << "the window manager gave the keyboard to another window";
        EXPECT_EQ(QApplication::focusWidget(), foco) << "the keyboard is not where the load leaves it";
        // A key typed now, through the X server, reaches that field.
        auto* campo = qobject_cast<QLineEdit*>(foco);
        ASSERT_NE(campo, nullptr);
        campo->clear();
        ASSERT_TRUE(EnX::xdotool({QStringLiteral("type"), QStringLiteral("7")}));
        EXPECT_TRUE(conduccion::esperar([&] { return campo->text() == QLatin1String("7"); }))
            << "the key went elsewhere: " << campo->text().toStdString();
        EXPECT_TRUE(dialogos.allConsumed());

        if (otro.state() != QProcess::NotRunning) {
            otro.kill();
            otro.waitForFinished();
        }
        e.ventana.reset();
        LiberarGDB();
    }
}

} // namespace
