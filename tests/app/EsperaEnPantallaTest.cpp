// Every screen the program opens (the station, and each screen of the host table
// that "--pantalla=NAME" opens), opened as the program opens it on a fresh demo
// database: a statement that waits for another program's write lock says so on
// the screen ("Esperando la base de datos...") while the window goes on, and the
// screen says again what it said once the wait is over.
#include "DemoDatabase.h"
#include "TestDialogs.h"
#include "TestPaths.h"
#include "app/Pantallas.h"
#include "articles/FrmArtAlta.h"
#include "controls/TablaPlanilla.h"
#include "controls/frmPlanillaDatos.h"
#include "customers/FrmCliEventual.h"
#include "data/CarpetaPrograma.h"
#include "data/DB_Dll.h"
#include "data/FinPrograma.h"
#include "data/GlobalesSesion.h"
#include "platform/ado/LockWait.h"
#include "platform/report/ReportOutput.h"
#include "startup/IniciarAplicacion.h"
#include "startup/widgets/EsperaBaseDatos.h"
#include "stations/cuarteo/frmCuartDesp.h"
#include "stations/devices/FuenteReportes.h"
#include "stations/empaque/frmEmpaque2024.h"
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

const QString kParametros = QStringLiteral("@Server=(local);@DbName=demo;@Usuario=operador;@Password=operador;@Caja=1;");

// Each screen opened as the program opens it (src/app/main.cpp, src/app/Pantallas.cpp),
// without the program's event loop; "" is the station.
using Apertura = std::function<std::unique_ptr<QWidget>()>;

// The occasional-customer screen in customer or supplier mode.
std::unique_ptr<QWidget> cuentas(bool esCliente)
{
    ModGlobal::IniciarAplicacion(false, kParametros);
    auto p = std::make_unique<FrmCliEventual>();
    p->esCliente = esCliente;
    return p;
}

const std::map<std::string, Apertura>& Aperturas()
{
    static const std::map<std::string, Apertura> aperturas = {
        {"",
         [] {
             auto p = std::make_unique<frmCuartDesp>();
             p->Form_Load(kParametros);
             return std::unique_ptr<QWidget>(std::move(p));
         }},
        {"empaque",
         [] {
             auto p = std::make_unique<frmEmpaque2024>();
             p->Form_Load(kParametros);
             return std::unique_ptr<QWidget>(std::move(p));
         }},
        {"planilla",
         [] {
             ModGlobal::IniciarAplicacion(false, kParametros);
             const TablaPlanilla t = ElegirTablaPlanilla(gDB(), gParametroAdicional);
             auto p = std::make_unique<frmPlanillaDatos>();
             p->Sql = t.Sentencia();
             p->PrimaryKey = t.clave;
             return std::unique_ptr<QWidget>(std::move(p));
         }},
        {"clientes", [] { return cuentas(true); }},
        {"proveedores", [] { return cuentas(false); }},
        {"articulos",
         [] {
             ModGlobal::IniciarAplicacion(false, kParametros);
             auto p = std::make_unique<FrmArtAlta>();
             p->DesdeConsulta = true;
             return std::unique_ptr<QWidget>(std::move(p));
         }},
    };
    return aperturas;
}

// What the window shows where the operator reads it: the texts of its visible
// labels and the messages of its visible status bars.
QStringList TextosVisibles(const QWidget& ventana)
{
    QStringList textos;
    for (const QLabel* l : ventana.findChildren<QLabel*>())
        if (l->isVisible())
            textos << l->text();
    for (const QStatusBar* b : ventana.findChildren<QStatusBar*>())
        if (b->isVisible())
            textos << b->currentMessage();
    return textos;
}

class EsperaEnPantalla : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(carpeta.isValid());
        FijarCarpetaPrograma(carpeta.path());
        qputenv("STATION_REPORTS_DIR", QFile::encodeName(QDir(testpaths::sourceDir()).filePath(QStringLiteral("reports"))));
        InstalarFuenteReportes();
        InstalarFinPrograma([] { ADD_FAILURE() << "the program ended"; });
        ModGlobal::InstalarAvisoEsperaBase();
    }
    void TearDown() override
    {
        ado::installLockWaitNotice({});
        report::installProgramSource(nullptr);
        LiberarGDB();
        InstalarFinPrograma({});
        FijarCarpetaPrograma(QString());
        qunsetenv("STATION_REPORTS_DIR");
    }

    QTemporaryDir carpeta;
    TestDialogs dialogos;
};

TEST_F(EsperaEnPantalla, CadaPantallaDiceQueEsperaLaBaseDeDatos)
{
    for (const app::Pantalla& p : app::Pantallas())
        EXPECT_TRUE(Aperturas().count(p.nombre)) << "the screen " << p.nombre << " is not checked here";
    for (const auto& [nombre, abrir] : Aperturas()) {
        SCOPED_TRACE(nombre.empty() ? "estacion" : nombre);
        DemoDatabase demo;
        ASSERT_TRUE(demo.isValid());
        std::unique_ptr<QWidget> pantalla = abrir();
        pantalla->show();
        pantalla->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(pantalla.get()));
        const QStringList antes = TextosVisibles(*pantalla);
        ado::Connection otra = demo.open();
        otra.BeginTrans(); // another program holds the write lock
        otra.Execute(QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = VALOR WHERE 1 = 0"));
        gDB().gCnn.setCommandTimeout(1);
        bool avisada = false;
        QTimer tic;
        QObject::connect(&tic, &QTimer::timeout, pantalla.get(),
                         [&] { avisada = avisada || TextosVisibles(*pantalla).contains(ModGlobal::kEsperandoBaseDatos); });
        tic.start(50);
        gDB().EjecutaConsultaSQL(QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = VALOR WHERE 1 = 0"));
        tic.stop();
        EXPECT_EQ(gDB().gCnn.Errors().Count(), 1) << "the statement did not wait for the lock";
        EXPECT_TRUE(avisada);
        EXPECT_EQ(TextosVisibles(*pantalla), antes);
        otra.RollbackTrans();
        pantalla.reset();
        LiberarGDB();
    }
}

} // namespace
