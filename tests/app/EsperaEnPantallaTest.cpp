// Every screen the program opens (the station, and each screen of the host table
// that "--pantalla=NAME" opens), opened as the program opens it on a fresh demo
// database: a statement that waits for another program's write lock says so on
// the screen ("Esperando la base de datos...") while the window goes on, and the
// screen says again what it said once the wait is over.
#include "BalanzaDePantalla.h"
#include "CierreDelGestor.h"
#include "DemoDatabase.h"
#include "EntornoDePantalla.h"
#include "OperadorEnPantalla.h"
#include "PantallaX.h"
#include "TestDialogs.h"
#include "TestPaths.h"
#include "TimbresEnX.h"
#include "app/Pantallas.h"
#include "articles/FrmArtAlta.h"
#include "controls/GrillaFlex.h"
#include "controls/TablaPlanilla.h"
#include "controls/frmPlanillaDatos.h"
#include "customers/FrmCliEventual.h"
#include "lookup/BusquedaCodigo.h"
#include "platform/ui/qt/QtDialogs.h"
#include "data/CarpetaPrograma.h"
#include "data/DB_Dll.h"
#include "data/FinPrograma.h"
#include "data/GlobalesSesion.h"
#include "platform/ado/LockWait.h"
#include "platform/report/ReportOutput.h"
#include "platform/suite/widgets/Espera.h"
#include "startup/IniciarAplicacion.h"
#include "startup/widgets/EsperaBaseDatos.h"
#include "stations/cuarteo/frmCuartDesp.h"
#include "stations/devices/FuenteReportes.h"
#include "stations/empaque/frmEmpaque2024.h"
#include <QApplication>
#include <QGuiApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>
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
        ASSERT_NO_FATAL_FAILURE(entorno.Preparar());
    }
    void TearDown() override { entorno.Deshacer(); }

    EntornoDePantalla entorno;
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
        ASSERT_TRUE(conduccion::esperar([&] { return pantalla->windowHandle() && pantalla->windowHandle()->isExposed(); }));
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
         // Enter in the weight field: the press that runs outside the screen's actions.
         [](QWidget& p) { Tecla(static_cast<frmCuartDesp&>(p).txtfields[2], Qt::Key_Return); }, nullptr,
         "SELECT COUNT(*) FROM V_MV_TROPA_CUARTEODESP WHERE KG = 64"},
        {"empaque",
         [](QWidget& p) {
             auto& e = static_cast<frmEmpaque2024&>(p);
             e.ChkImprimir->setChecked(false);
             e.txtfields[3]->setText(QStringLiteral("20101"));
             e.txtfields[8]->setText(QStringLiteral("4"));
             e.txtfields[2]->clear();
             e.txtfields[2]->setText(QStringLiteral("10"));
         },
         [](QWidget& p) { Tecla(static_cast<frmEmpaque2024&>(p).txtfields[2], Qt::Key_Return); }, nullptr,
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
        ASSERT_TRUE(conduccion::esperar([&] { return pantalla->isActiveWindow(); }));
        QWidget otraVentana;
        otraVentana.resize(200, 100);
        otraVentana.show();
        pantalla->activateWindow();
        ASSERT_TRUE(conduccion::esperar([&] { return pantalla->isActiveWindow(); }));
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

// ---------------------------------------------------------------------------
// What the operator does while the program waits, against the wait: the
// confirmation of "Confirma Pesada" waiting for the scale (the station asked
// PESAR; a real scale on a pseudo-terminal answers 44,4 once the operator is
// done), and the saves waiting for another program's write lock (the customer's
// F2, the article's F2, both stations' "Confirma Pesada" with a typed weight,
// pressed with Enter in the weight field). A press records what the screen held
// when it was pressed, or nothing when the operator cut the wait short; the
// screen says it waits; the boxes are the program's own, closed with a key or a
// click; the wait ends at the event that ends it (the reply, the other program
// letting go, the cut), not at its time limit. Every step waits for what the
// program does, never for the clock.

// Each cell: what becomes of the press on that wait.
//   G  recorded as pressed          N  nothing recorded (the wait was cut short)
//   C  recorded, and the window closes once it is done (the customer screen
//      closes after every customer it saves)
//   X  nothing recorded, and the window closes once the wait is over
//   -  the operator cannot do that there
enum Columna { kBalanzaCuarteo, kBalanzaEmpaque, kBloqueoClientes, kBloqueoArticulos, kBloqueoCuarteo, kBloqueoEmpaque, kColumnas };

enum class Hace {
    FilaGrilla, Producto, Piezas, Preparacion, OtroCampo, Lista, Esc, Cancelar, Salir, Pesar, Tic, Minimiza, AltF4,
    CajaConTecla, CajaConClic, PuertoPerdido, BuscaProvincia, BuscaIva, Escanea
};

struct Fila {
    const char* hace;
    Hace que;
    const char* celdas;               // one per column, in Columna order
    const char* registrado = nullptr; // what is recorded, where it is not the column's
};

const Fila kFilas[] = {
    // clang-format off
    // columns: scale (quartering, packing); lock (customer, article, quartering, packing)
    {"the operator clicks a row of the grid",                 Hace::FilaGrilla,      "GG--GG"},
    {"the operator types another product",                    Hace::Producto,        "GG--GG"},
    {"the operator types another piece count",                Hace::Piezas,          "-G---G"},
    {"the operator types another run or order",               Hace::Preparacion,     "GG--GG"},
    {"the operator types into a field of the data",           Hace::OtroCampo,       "--CG--"},
    {"the operator picks a product from the list",            Hace::Lista,           "GG--GG"},
    {"the operator presses Esc",                              Hace::Esc,             "NNCGGG"},
    {"the operator clicks \"Cancelar\"",                      Hace::Cancelar,        "NNCCGG"},
    {"the operator clicks \"Salir\"",                         Hace::Salir,           "XX--CC"},
    {"the operator clicks PESAR",                             Hace::Pesar,           "GG--GG"},
    {"the automatic reading ticks",                           Hace::Tic,             "GG--GG"},
    {"the operator minimises and restores the window",        Hace::Minimiza,        "GGCGGG"},
    {"the operator closes the window with Alt+F4",            Hace::AltF4,           "XXCCCC"},
    {"the operator closes a box from a timer with Enter",     Hace::CajaConTecla,    "GGCGGG"},
    {"the operator closes a box from a timer with a click",   Hace::CajaConClic,     "GGCGGG"},
    {"the scale's port is lost",                              Hace::PuertoPerdido,   "NN--GG"},
    {"the operator typed \"Codigo Prov.\" just before F2",    Hace::BuscaProvincia,  "--C---", "JUAN//2/1"},
    {"the operator typed \"Cond. de IVA\" just before F2",    Hace::BuscaIva,        "--C---", "JUAN//1/2"},
    {"the operator scans a code where the keyboard is",       Hace::Escanea,         "--CG--"},
    // clang-format on
};

// A column: the screen, its wait, and what a press records there.
struct EsperaProbada {
    const char* nombre;
    std::string pantalla; // as in Aperturas()
    bool balanza;         // the scale's confirmation; else a save waiting for the lock
    const char* cuenta;   // counts the rows the press records
    const char* registro; // the last of them, as recorded
    const char* registrado;
};

const EsperaProbada kEsperas[kColumnas] = {
    {"scale, quartering", "", true, "SELECT COUNT(*) FROM V_MV_TROPA_CUARTEODESP",
     "SELECT KG, LTRIM(IDARTICULO), IDPREPARACION FROM V_MV_TROPA_CUARTEODESP ORDER BY ID DESC", "44.4/10110/2"},
    {"scale, packing", "empaque", true, "SELECT COUNT(*) FROM V_MV_TROPA_EMPAQUE",
     "SELECT KG, LTRIM(IDARTICULO), IDPREPARACION, BULTOS FROM V_MV_TROPA_EMPAQUE ORDER BY ID DESC", "44.4/20101/1/4"},
    {"lock, customer", "clientes", false, "SELECT COUNT(*) FROM VT_CLIENTES WHERE NUMERO_DOCUMENTO = '20-11111111-2'",
     "SELECT M.Descripcion, A.CONTACTO, LTRIM(A.PROVINCIA), LTRIM(A.IVA) FROM MA_CUENTAS M JOIN MA_CUENTASADIC A ON A.Codigo = M.Codigo WHERE A.NUMERO_DOCUMENTO = '20-11111111-2'", "JUAN//1/1"},
    {"lock, article", "articulos", false, "SELECT COUNT(*) FROM V_MA_ARTICULOS WHERE Descripcion = 'EN ESPERA'",
     "SELECT LTRIM(IDRUBRO), IDUNIDAD FROM V_MA_ARTICULOS WHERE Descripcion = 'EN ESPERA'", "B/KG"},
    {"lock, quartering", "", false, "SELECT COUNT(*) FROM V_MV_TROPA_CUARTEODESP",
     "SELECT KG, LTRIM(IDARTICULO), IDPREPARACION FROM V_MV_TROPA_CUARTEODESP ORDER BY ID DESC", "64/10110/2"},
    {"lock, packing", "empaque", false, "SELECT COUNT(*) FROM V_MV_TROPA_EMPAQUE",
     "SELECT KG, LTRIM(IDARTICULO), IDPREPARACION, BULTOS FROM V_MV_TROPA_EMPAQUE ORDER BY ID DESC", "10/20101/1/4"},
};

// What the operator reaches on each screen.
struct Controles {
    QWidget* ventana = nullptr;
    GrillaFlex* grilla = nullptr;
    QLineEdit* producto = nullptr;
    QLineEdit* piezas = nullptr;
    QLineEdit* preparacion = nullptr;
    QLineEdit* dato = nullptr; // a field of the data the save writes
    QListWidget* lista = nullptr;
    QPushButton* cancelar = nullptr;
    QPushButton* salir = nullptr;
    QPushButton* pesar = nullptr;
    Balanza* balanza = nullptr;
};

template <typename Estacion>
Controles DeEstacion(Estacion& e)
{
    return {&e, e.MSFlexGrid5, e.txtfields[3], e.txtfields.size() > 8 ? e.txtfields[8] : nullptr, e.txtfields[6], nullptr,
            e.LstProductos, e.CmdInicializa, e.CmdCancelar, e.CMdPesar, &e.balanza()};
}

Controles ControlesDe(QWidget& p)
{
    if (auto* e = dynamic_cast<frmCuartDesp*>(&p))
        return DeEstacion(*e);
    if (auto* e = dynamic_cast<frmEmpaque2024*>(&p))
        return DeEstacion(*e);
    Controles c;
    c.ventana = &p;
    c.cancelar = p.findChild<QPushButton*>(QStringLiteral("CmdCancelar"));
    if (auto* cliente = dynamic_cast<FrmCliEventual*>(&p))
        c.dato = cliente->Campo(QStringLiteral("CONTACTO"));
    else
        c.dato = static_cast<FrmArtAlta&>(p).Campo(QStringLiteral("Descripcion"));
    return c;
}

class EsperasDelOperador : public EsperaEnPantalla, public ::testing::WithParamInterface<int> {};

TEST_P(EsperasDelOperador, LoQueHaceElOperadorDuranteLaEspera)
{
    const EsperaProbada& espera = kEsperas[GetParam()];
    const report::PreviewPresenter presentador = report::installPreviewPresenter([](const report::LaidOutReport&) {});
    const Grabacion* grabacion = nullptr;
    for (const Grabacion& g : Grabaciones())
        if (g.pantalla == espera.pantalla)
            grabacion = &g;
    ASSERT_NE(grabacion, nullptr);
    for (const Fila& fila : kFilas) {
        const char celda = fila.celdas[GetParam()];
        if (celda == '-')
            continue;
        SCOPED_TRACE(std::string(espera.nombre) + ": " + fila.hace);
        const bool graba = celda == 'G' || celda == 'C';
        const bool cierra = celda == 'C' || celda == 'X';

        DemoDatabase demo;
        ASSERT_TRUE(demo.isValid());
        ado::Connection cn = demo.open();
        std::unique_ptr<BalanzaDePantalla> balanzaReal;
        if (espera.pantalla.empty() || espera.pantalla == "empaque")
            balanzaReal = std::make_unique<BalanzaDePantalla>(cn);
        CajasDelPrograma cajas;
        cajas.conClic = fila.que == Hace::CajaConClic;
        std::unique_ptr<QWidget> pantalla = Aperturas().at(espera.pantalla)();
        pantalla->show();
        pantalla->activateWindow();
        ASSERT_TRUE(conduccion::esperar([&] { return pantalla->isActiveWindow(); }));
        // What the operator typed in the row before ended with it: an entry it
        // refused ends with its window, and a click ends any other.
        Clic(pantalla.get(), QPoint(1, 1));
        const Controles c = ControlesDe(*pantalla);
        if (c.balanza) {
            ASSERT_TRUE(c.balanza->MSComm1.PortOpen());
        }
        if (auto* e = dynamic_cast<frmCuartDesp*>(pantalla.get()))
            e->chkPantalla->setChecked(true); // labels to the screen (the test's presenter)
        if (auto* e = dynamic_cast<frmEmpaque2024*>(pantalla.get()))
            e->ChkImprimir->setChecked(false);
        if (!espera.balanza)
            grabacion->completar(*pantalla);
        const QList<QWidget*> ventanasAntes = QApplication::topLevelWidgets();

        // The list as you type: a code typed and F2 at once.
        BusquedaCodigo* lista = pantalla->findChild<BusquedaCodigo*>();
        QTimer* pausaLista = nullptr;
        if (fila.que == Hace::BuscaProvincia || fila.que == Hace::BuscaIva) {
            ASSERT_NE(lista, nullptr);
            for (QTimer* t : lista->findChildren<QTimer*>())
                if (t->isSingleShot() && t->interval() == 150) // the pause after the last key
                    pausaLista = t;
            ASSERT_NE(pausaLista, nullptr);
            QLineEdit* codigo = CampoDe(*pantalla, fila.que == Hace::BuscaProvincia ? "PROVINCIA" : "IVA");
            codigo->setFocus(Qt::TabFocusReason);
            QTest::keyClicks(codigo, QStringLiteral("2"));
            ASSERT_TRUE(pausaLista->isActive());
        }

        const long antes = Contar(demo, espera.cuenta);
        const quint64 rechazadasAntes = kit::Espera::EntradasRechazadas();
        TimbresEnX timbres;
        sqlite3* otroPrograma = nullptr;
        if (espera.balanza) {
            // The piece on the scale, asked for; the scale answers once the operator is done.
            if (auto* e = dynamic_cast<frmEmpaque2024*>(pantalla.get())) {
                e->txtfields[3]->setText(QStringLiteral("20101"));
                e->txtfields[8]->setText(QStringLiteral("4"));
            } else {
                static_cast<frmCuartDesp&>(*pantalla).txtfields[3]->setText(QStringLiteral("10110"));
            }
            c.balanza->TimerRespuesta.setInterval(24 * 3600 * 1000); // the reply's wait ends only with the reply
            Clic(c.pesar);
            ASSERT_EQ(balanzaReal->simulada.recibir(), QByteArray("\x05"));
        } else {
            // Another program holds the write lock until the operator is done.
            ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(demo.file()).constData(), &otroPrograma, SQLITE_OPEN_READWRITE, nullptr),
                      SQLITE_OK);
            ASSERT_EQ(sqlite3_exec(otroPrograma, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
            gDB().gCnn.setCommandTimeout(60);
        }
        const QString aviso = espera.balanza ? Balanza::kEsperandoBalanza : ModGlobal::kEsperandoBaseDatos;
        bool plazoVencido = false;
        if (c.balanza)
            QObject::connect(&c.balanza->TimerPlazo, &QTimer::timeout, pantalla.get(), [&] { plazoVencido = true; });

        // The operator, at every turn of the event loop: first the screen says it
        // waits, then the operator does the row's thing, then, once the program
        // has done what follows from it, the wait's own end comes.
        enum Fase { Antes, Haciendo, Fin };
        Fase fase = Antes;
        bool avisada = false, cajaCerrada = false, restaurando = false;
        int busquedasEnLaEspera = -1;
        const auto enEspera = [&] {
            return espera.balanza ? c.balanza->ConfirmacionEnEspera() : TextosVisibles(*pantalla).contains(aviso);
        };
        const auto hacer = [&] {
            switch (fila.que) {
            case Hace::FilaGrilla: Clic(c.grilla->viewport(), c.grilla->visualRect(c.grilla->model()->index(0, 1)).center()); break;
            case Hace::Producto: QTest::keyClicks(c.producto, QStringLiteral("20108")); break;
            case Hace::Piezas: QTest::keyClicks(c.piezas, QStringLiteral("7")); break;
            case Hace::Preparacion: QTest::keyClicks(c.preparacion, QStringLiteral("2")); break;
            case Hace::OtroCampo: QTest::keyClicks(c.dato, QStringLiteral("X")); break;
            case Hace::Lista: {
                ASSERT_GT(c.lista->count(), 1);
                Clic(c.lista->viewport(), c.lista->visualItemRect(c.lista->item(c.lista->count() - 1)).center());
                break;
            }
            case Hace::Esc:
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : c.ventana, Qt::Key_Escape);
                break;
            case Hace::Cancelar: Clic(c.cancelar); break;
            case Hace::Salir: Clic(c.salir); break;
            case Hace::Pesar: Clic(c.pesar); break;
            case Hace::Tic: c.balanza->Timer1_Timer(); break;
            case Hace::Minimiza: c.ventana->showMinimized(); break;
            case Hace::AltF4: CerrarComoElGestor(c.ventana); break;
            case Hace::CajaConTecla:
            case Hace::CajaConClic:
                QTimer::singleShot(0, pantalla.get(), [&] {
                    ui::MsgBox(QStringLiteral("Aviso del timer"), ui::vbOKOnly);
                    cajaCerrada = true;
                });
                break;
            case Hace::PuertoPerdido: balanzaReal->simulada.apagar(); break;
            case Hace::BuscaProvincia:
            case Hace::BuscaIva: break;
            case Hace::Escanea: {
                QWidget* donde = QApplication::focusWidget() ? QApplication::focusWidget() : c.ventana;
                QTest::keyClicks(donde, QStringLiteral("7790001"));
                QTest::keyClick(donde, Qt::Key_Return);
                break;
            }
            }
        };
        // What follows from it has happened.
        const auto hecho = [&] {
            switch (fila.que) {
            case Hace::Minimiza:
                if (!restaurando && c.ventana->isMinimized()) {
                    restaurando = true;
                    c.ventana->showNormal();
                    c.ventana->activateWindow();
                }
                return restaurando && c.ventana->isActiveWindow();
            case Hace::CajaConTecla:
            case Hace::CajaConClic: return cajaCerrada;
            case Hace::PuertoPerdido: return !c.balanza->MSComm1.PortOpen();
            case Hace::BuscaProvincia:
            case Hace::BuscaIva: return !pausaLista->isActive();
            default: return celda == 'G' || celda == 'C' || !enEspera();
            }
        };
        QTimer operador;
        QObject::connect(&operador, &QTimer::timeout, [&] {
            cajas.atender();
            if (fase == Antes && enEspera()) {
                avisada = TextosVisibles(*pantalla).contains(aviso);
                fase = Haciendo;
                hacer();
            } else if (fase == Haciendo && hecho()) {
                fase = Fin;
                if (lista)
                    busquedasEnLaEspera = lista->BusquedasHechas();
                if (otroPrograma)
                    sqlite3_exec(otroPrograma, "ROLLBACK", nullptr, nullptr, nullptr); // the other program lets go
                else if (balanzaReal->simulada.encendida())
                    balanzaReal->simulada.enviar("   000444\r\n");
            }
        });
        operador.start(5);
        if (espera.balanza)
            Clic(pantalla->findChild<QPushButton*>(QStringLiteral("CmdAgregar")));
        else if (pausaLista)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2); // where the keyboard is: in the list
        else
            grabacion->grabar(*pantalla);
        const Fase alVolver = fase;
        const quint64 rechazadasAlVolver = kit::Espera::EntradasRechazadas() - rechazadasAntes;
        // What waited for the wait to end (a box, the window's close, the list's
        // search) comes now.
        EXPECT_TRUE(conduccion::esperar([&] {
            return !cajas.abierta() && (!cierra || !c.ventana->isVisible()) && (!lista || !pausaLista || lista->BusquedasHechas() > 0);
        }));
        QApplication::processEvents();
        operador.stop();
        if (otroPrograma)
            sqlite3_close_v2(otroPrograma);

        EXPECT_TRUE(avisada) << "the screen did not say it waits";
        if (fila.que == Hace::Escanea) {
            // The code typed during the wait is held for the field, which the
            // save empties or closes: refused whole, with one beep.
            EXPECT_EQ(kit::Espera::EntradasRechazadas() - rechazadasAntes, 1u);
            // A screen that closes with its save (the program may end with it, as
            // "--pantalla=clientes" does) refuses it, and beeps, as it closes.
            if (cierra) {
                EXPECT_EQ(rechazadasAlVolver, 1u) << "not refused by the time the window closed";
            }
            if (timbres.hay()) {
                EXPECT_EQ(timbres.Contar(), 1) << "beeps rung";
            }
        }
        // A press the operator cut short ends at the cut; any other at the event
        // that ends its wait (the reply, the other program letting go, the port lost).
        const bool cortada = !graba && fila.que != Hace::PuertoPerdido;
        EXPECT_EQ(alVolver, cortada ? Haciendo : Fin) << "the press did not end at the event that ends its wait";
        EXPECT_FALSE(plazoVencido) << "the wait ran to its time limit";
        EXPECT_EQ(Contar(demo, espera.cuenta), antes + (graba ? 1 : 0));
        if (graba && Contar(demo, espera.cuenta) > antes) {
            ado::Connection leer = demo.open();
            ado::Recordset rs = leer.Execute(QString::fromLatin1(espera.registro));
            QStringList valores;
            for (int i = 0; i < rs.Fields().Count(); ++i)
                valores << rs.Fields(i).Value().toString().trimmed();
            EXPECT_EQ(valores.join(u'/'), QString::fromLatin1(fila.registrado ? fila.registrado : espera.registrado));
        }
        if (espera.pantalla == "empaque") {
            EXPECT_EQ(Contar(demo, "SELECT COUNT(*) FROM V_MV_TROPA_EMPAQUE WHERE ID = 1 AND KG = 18.4 AND BULTOS = 4"), 1)
                << "the box chosen in the grid during the wait changed";
        }
        // The boxes: what the press ends with, and what the operator's thing brought.
        QStringList esperadas;
        if (fila.que == Hace::CajaConTecla || fila.que == Hace::CajaConClic)
            esperadas << QStringLiteral("Aviso del timer");
        if (fila.que == Hace::PuertoPerdido && espera.balanza)
            esperadas << ConversacionBalanza::kPesoNoRecibido;
        if (graba && espera.pantalla == "clientes")
            esperadas << QStringLiteral("Se dio de alta el cliente");
        if (fila.que == Hace::PuertoPerdido)
            esperadas << balanzaReal->simulada.dispositivo();
        EXPECT_EQ(cajas.vistas.size(), esperadas.size()) << cajas.vistas.join(QStringLiteral(" | ")).toStdString();
        for (qsizetype i = 0; i < std::min(esperadas.size(), cajas.vistas.size()); ++i)
            EXPECT_TRUE(cajas.vistas[i].contains(esperadas[i])) << cajas.vistas[i].toStdString();
        EXPECT_TRUE(cajas.sinCerrar.isEmpty()) << "a box took no key and no click: " << cajas.sinCerrar.join(u'|').toStdString();
        if (fila.que == Hace::Pesar || fila.que == Hace::Tic) {
            EXPECT_EQ(balanzaReal->simulada.recibir().count('\x05'), espera.balanza || fila.que == Hace::Pesar ? 0 : 1)
                << "requests to the scale during the wait";
        }
        if (lista) {
            EXPECT_EQ(busquedasEnLaEspera, 0) << "the list searched inside the save's wait";
        }
        // The windows, and the keyboard where it was.
        EXPECT_EQ(c.ventana->isVisible(), !cierra);
        QList<QWidget*> visibles;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && !ventanasAntes.contains(w))
                visibles << w;
        EXPECT_TRUE(visibles.isEmpty()) << "a window the program did not open shows: "
                                        << visibles.front()->metaObject()->className();
        if (EnX::hay()) {
            EXPECT_EQ(EnX::ajenasVisibles(), QStringList()) << "a window the program did not open shows";
            if (!cierra) {
                EXPECT_TRUE(conduccion::esperar([&] { return EnX::activa() == c.ventana->winId(); }))
                    << "the window manager gave the keyboard to another window";
            }
        }
        // One field looks focused: the one with the keyboard.
        if (auto* articulo = dynamic_cast<FrmArtAlta*>(pantalla.get()); articulo && articulo->isVisible()) {
            QStringList pintados;
            for (QLineEdit* t : articulo->txtfields)
                if (t->palette().color(QPalette::Base) == QColor(0x00, 0xFF, 0xFF) && t != QApplication::focusWidget())
                    pintados << t->property("DataField").toString();
            EXPECT_TRUE(pintados.isEmpty()) << "looks focused without the keyboard: " << pintados.join(u' ').toStdString();
        }
        // Without a window manager (offscreen) no window is active after a box
        // closed: then nothing may have the keyboard.
        if (QApplication::activeWindow() || QApplication::focusWidget()) {
            EXPECT_EQ(QApplication::activeWindow(), c.ventana);
            EXPECT_TRUE(QApplication::focusWidget() && QApplication::focusWidget()->window() == c.ventana)
                << "the keyboard is not on the screen";
        }
        pantalla.reset();
        LiberarGDB();
    }
    report::installPreviewPresenter(presentador);
}

std::string NombreDeColumna(const ::testing::TestParamInfo<int>& info)
{
    static const char* const nombres[kColumnas] = {"BalanzaCuarteo", "BalanzaEmpaque", "BloqueoClientes",
                                                   "BloqueoArticulos", "BloqueoCuarteo", "BloqueoEmpaque"};
    return nombres[info.param];
}

INSTANTIATE_TEST_SUITE_P(Espera, EsperasDelOperador, ::testing::Range(0, int(kColumnas)), NombreDeColumna);

} // namespace
