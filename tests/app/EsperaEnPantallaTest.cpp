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
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QDir>
#include <QLabel>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <sqlite3.h>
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

// What each screen that writes saves, as the operator does it: the data typed,
// the key or button that saves, the box the save ends with (none when empty) and
// what counts the rows it writes.
struct Grabacion {
    std::string pantalla; // as in Aperturas()
    std::function<void(QWidget&)> completar;
    std::function<void(QWidget&)> grabar;
    const char* aviso;
    const char* escritas;
};

QLineEdit* CampoDe(QWidget& p, const char* nombre)
{
    if (auto* c = dynamic_cast<FrmCliEventual*>(&p))
        return c->Campo(QLatin1String(nombre));
    return static_cast<FrmArtAlta&>(p).Campo(QLatin1String(nombre));
}

void Tecla(QLineEdit* campo, Qt::Key tecla)
{
    campo->setFocus(Qt::TabFocusReason);
    QTest::keyClick(campo, tecla);
}

const std::vector<Grabacion>& Grabaciones()
{
    static const std::vector<Grabacion> grabaciones = {
        {"clientes",
         [](QWidget& p) {
             CampoDe(p, "CONTACTO")->setText(QStringLiteral("JUAN"));
             CampoDe(p, "NUMERO_DOCUMENTO")->setText(QStringLiteral("20-11111111-2"));
         },
         [](QWidget& p) { Tecla(CampoDe(p, "FAX"), Qt::Key_F2); }, "Se dio de alta el cliente",
         "SELECT COUNT(*) FROM VT_CLIENTES WHERE NUMERO_DOCUMENTO = '20-11111111-2'"},
        {"articulos",
         [](QWidget& p) {
             CampoDe(p, "Descripcion")->setText(QStringLiteral("EN ESPERA"));
             CampoDe(p, "IdRubro")->setText(QStringLiteral("B"));
             CampoDe(p, "IdUnidad")->setText(QStringLiteral("KG"));
         },
         [](QWidget& p) { Tecla(CampoDe(p, "Descripcion"), Qt::Key_F2); }, nullptr,
         "SELECT COUNT(*) FROM V_MA_ARTICULOS WHERE Descripcion = 'EN ESPERA'"},
        {"",
         [](QWidget& p) {
             auto& e = static_cast<frmCuartDesp&>(p);
             e.chkPantalla->setChecked(true);
             e.txtfields[3]->setText(QStringLiteral("10110"));
             e.txtfields[2]->clear();
             e.txtfields[2]->setText(QStringLiteral("64"));
         },
         [](QWidget& p) { static_cast<frmCuartDesp&>(p).CmdAgregar->click(); }, nullptr,
         "SELECT COUNT(*) FROM V_MV_TROPA_CUARTEODESP WHERE KG = 64"},
        {"empaque",
         [](QWidget& p) {
             auto& e = static_cast<frmEmpaque2024&>(p);
             e.ChkImprimir->setChecked(false);
             e.txtfields[3]->setText(QStringLiteral("20101"));
             e.txtfields[8]->setText(QStringLiteral("2"));
             e.txtfields[2]->clear();
             e.txtfields[2]->setText(QStringLiteral("10"));
         },
         [](QWidget& p) { static_cast<frmEmpaque2024&>(p).CmdAgregar->click(); }, nullptr,
         "SELECT COUNT(*) FROM V_MV_TROPA_EMPAQUE WHERE KG = 10"},
    };
    return grabaciones;
}

long Contar(DemoDatabase& demo, const char* sql)
{
    ado::Connection cn = demo.open();
    return cn.Execute(QString::fromLatin1(sql)).Fields(0).Value().toLong();
}

// Another program holds the write lock when the operator saves; while the save
// waits (the screen says so) the operator leaves the window for another, minimises
// it and restores it. Nothing asks the operator anything, the save goes through
// once the other program lets go, and writes its rows once.
TEST_F(EsperaEnPantalla, UnaGrabacionQueEsperaSigueAunqueElOperadorCambieDeVentana)
{
    const report::PreviewPresenter presentador = report::installPreviewPresenter([](const report::LaidOutReport&) {});
    for (const Grabacion& g : Grabaciones()) {
        SCOPED_TRACE(g.pantalla.empty() ? "estacion" : g.pantalla);
        DemoDatabase demo;
        ASSERT_TRUE(demo.isValid());
        std::unique_ptr<QWidget> pantalla = Aperturas().at(g.pantalla)();
        pantalla->show();
        pantalla->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(pantalla.get()));
        QWidget otraVentana;
        otraVentana.resize(200, 100);
        otraVentana.show();
        pantalla->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(pantalla.get()));
        g.completar(*pantalla);
        const long antes = Contar(demo, g.escritas);
        // Another program holds the write lock, until the last step.
        sqlite3* otroPrograma = nullptr;
        ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(demo.file()).constData(), &otroPrograma, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(otroPrograma, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        gDB().gCnn.setCommandTimeout(20);

        // One step of the operator's at each tick once the screen says it waits;
        // each step's window events reach the screens before the next tick.
        const std::vector<std::function<void()>> pasos = {
            [&] { otraVentana.activateWindow(); },
            [&] { pantalla->showMinimized(); },
            [&] { pantalla->showNormal(); },
            [&] { pantalla->activateWindow(); },
            [&] { pantalla->repaint(); },
            [&] { sqlite3_exec(otroPrograma, "ROLLBACK", nullptr, nullptr, nullptr); }, // the other program lets go
        };
        std::size_t dados = 0;
        QTimer tic;
        QObject::connect(&tic, &QTimer::timeout, pantalla.get(), [&] {
            if (dados == 0 && !TextosVisibles(*pantalla).contains(ModGlobal::kEsperandoBaseDatos))
                return;
            if (dados < pasos.size())
                pasos[dados++]();
        });
        tic.start(10);
        if (g.aviso)
            dialogos.expectMessage(1, QString::fromLatin1(g.aviso));
        g.grabar(*pantalla);
        tic.stop();
        QApplication::processEvents();
        EXPECT_EQ(dados, pasos.size()) << "the save did not wait with the screen saying so";
        EXPECT_TRUE(dialogos.allConsumed());
        dialogos.clear();
        sqlite3_close_v2(otroPrograma); // rolls back what it still holds
        EXPECT_EQ(Contar(demo, g.escritas), antes + 1);
        pantalla.reset();
        LiberarGDB();
    }
    report::installPreviewPresenter(presentador);
}

} // namespace
