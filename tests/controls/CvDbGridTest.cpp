// Both paged grids offscreen on a fresh demo database: pages, keys, rows per
// page, search, chooser with its saved list, totals, the UDB's refusals and its
// own connection, the busy guard.
#include "CierreModal.h"
#include "GrillaDemo.h"
#include "TestDialogs.h"
#include "controls/CvDbGrid.h"
#include "controls/CvDbGridUDB.h"
#include "controls/FrmCampos.h"
#include <QAbstractItemModelTester>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QStatusBar>
#include <QToolButton>
#include "controls/CeldasGrilla.h"
#include "platform/suite/CodigosTecla.h"
#include <QMouseEvent>
#include <QHeaderView>
#include <QFile>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

class CvDbGridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(demo.isValid());
        AbrirDemo(gDB(), demo);
        ASSERT_TRUE(gDB().gOpenFlag);
        CrearTablaPrueba(gDB());
    }
    void TearDown() override { LiberarGDB(); }

    template <typename Grilla>
    std::unique_ptr<Grilla> grilla(const QString& sql, long filas = 20)
    {
        auto g = std::make_unique<Grilla>();
        g->InitProperties();
        g->pConnString = demo.connectionString();
        g->setSql(sql);
        g->setPageSize(filas);
        g->resize(800, 500);
        tester = std::make_unique<QAbstractItemModelTester>(g->MSFlexGrid1->model(),
                                                            QAbstractItemModelTester::FailureReportingMode::Fatal);
        g->LoadCvDBGrid();
        return g;
    }

    static std::vector<int> ids(GrillaPaginada& g)
    {
        std::vector<int> r;
        int col = -1;
        for (int c = 1; c < g.MSFlexGrid1->Cols(); ++c)
            if (g.MSFlexGrid1->TextMatrix(0, c) == "ID")
                col = c;
        for (int f = 1; f < g.MSFlexGrid1->Rows(); ++f)
            if (!g.MSFlexGrid1->TextMatrix(f, col).isEmpty())
                r.push_back(g.MSFlexGrid1->TextMatrix(f, col).toInt());
        return r;
    }

    static void tecla(GrillaPaginada& g, Qt::Key k) { QTest::keyClick(g.MSFlexGrid1, k); }

    DemoDatabase demo;
    TestDialogs dialogos;
    std::unique_ptr<QAbstractItemModelTester> tester;
};

// The grid with a hand in its engine's read: `accion` runs the first time the
// engine asks, while it reads a statement's rows, whether the read goes on: an
// operator's key or click landing in the middle of a long read.
class GrillaConMano : public CvDbGrid {
public:
    using GrillaPaginada::m;
    int preguntasTrasLaAccion = -1; // -1: the action has not run

    void EnLaLectura(std::function<void()> accion)
    {
        const std::function<bool()> original = m().Cancelado;
        m().Cancelado = [this, original, accion] {
            if (preguntasTrasLaAccion < 0) {
                preguntasTrasLaAccion = 0;
                accion();
            } else {
                ++preguntasTrasLaAccion;
            }
            return original();
        };
    }
};

// A load the operator stops while the engine reads its rows (Esc, or "Cancelar
// carga...") leaves the grid as it was: the earlier page with its page number,
// count and search, and a word that the load was cancelled; no page of the rows
// read so far that says it is whole. The read stops at the ask it answered. The
// next load is whole.
struct CorteDeCarga {
    const char* nombre;
    std::function<void(GrillaConMano&)> pedido;
    std::function<void(GrillaConMano&)> corte;
    const char* caja; // the search box afterwards: what the operator typed (nullptr: the placeholder)
};

void PrintTo(const CorteDeCarga& c, std::ostream* os) { *os << c.nombre; }

class CargaCortada : public CvDbGridTest, public ::testing::WithParamInterface<CorteDeCarga> {};

TEST_P(CargaCortada, LeavesTheEarlierPage)
{
    const CorteDeCarga& c = GetParam();
    CrearTablaLarga(gDB(), QStringLiteral("PRUEBA_LARGA"), 3000, 2500);
    auto g = grilla<GrillaConMano>("SELECT * FROM PRUEBA_LARGA", 2000);
    g->show();
    g->cmdSiguiente->click();
    std::vector<int> segunda(1000);
    for (int i = 0; i < 1000; ++i)
        segunda[size_t(i)] = 2001 + i;
    ASSERT_EQ(ids(*g), segunda);
    GrillaConMano& gm = *g;
    gm.EnLaLectura([&] { c.corte(gm); });
    c.pedido(gm);

    EXPECT_EQ(g->preguntasTrasLaAccion, 0) << "the read went on after the cancel";
    EXPECT_EQ(ids(*g), segunda);
    EXPECT_EQ(g->lblPaginas->text(), "        Página        2 de 2");
    EXPECT_EQ(g->PaginaActual(), 2);
    EXPECT_EQ(g->LblTotalReg->text(), "Total Reg: 1000");
    EXPECT_TRUE(g->StatusBar1->currentMessage().contains("Carga cancelada")) << g->StatusBar1->currentMessage().toStdString();
    EXPECT_FALSE(g->StatusBar1->currentMessage().contains("Filtro")) << g->StatusBar1->currentMessage().toStdString();
    EXPECT_TRUE(g->cmdCancel->isHidden());
    EXPECT_EQ(g->txtBuscar->text(), c.caja ? QString::fromLatin1(c.caja) : CvDbGrid::kTextoBuscar);

    // The next load is whole: the notice goes.
    g->cmdPrimero->click();
    EXPECT_EQ(ids(*g).size(), 2000u);
    EXPECT_EQ(g->lblPaginas->text(), "        Página        1 de 2");
    EXPECT_FALSE(g->StatusBar1->currentMessage().contains("Carga cancelada"));
}

const auto kActualizar = [](GrillaConMano& g) { g.Toolbar1_ButtonClick("ACTUALIZAR"); };
const auto kBuscar = [](GrillaConMano& g) {
    g.CboFiltroCampo->setCurrentText("Nombre");
    g.txtBuscar->setText("A");
    QTest::keyClick(g.txtBuscar, Qt::Key_Return);
};
const auto kEsc = [](GrillaConMano& g) { QTest::keyClick(g.MSFlexGrid1, Qt::Key_Escape); };
const auto kCancelarCarga = [](GrillaConMano& g) { QTest::mouseClick(g.cmdCancel, Qt::LeftButton); };

INSTANTIATE_TEST_SUITE_P(Cortes, CargaCortada,
                         ::testing::Values(CorteDeCarga{"EscTrasActualizar", kActualizar, kEsc, nullptr},
                                           CorteDeCarga{"EscEnUnaBusqueda", kBuscar, kEsc, "A"},
                                           CorteDeCarga{"CancelarCargaEnUnaBusqueda", kBuscar, kCancelarCarga, "A"}),
                         [](const auto& info) { return std::string(info.param.nombre); });

// A request whose statement keeps the engine busy before its first row is
// stopped there: the count of a search, a page sorted on a column without an
// index, the opening of a grid whose condition is counted by a scan. Pages of 100
// rows, so a read that gave rows (page 2 reads at most 200) would never be asked
// (every 256 rows): the engine asks while it works, the cancel lands at that first ask, the
// read ends at it, and the grid shows what it showed before, saying the load was
// cancelled.
struct CorteAntesDeFilas {
    const char* nombre;
    const char* sql;
    bool abrirAntes; // the grid shows page 2 before the request; false: the request opens the grid
    std::function<void(GrillaConMano&)> pedido;
    std::function<void(GrillaConMano&)> corte;
};

void PrintTo(const CorteAntesDeFilas& c, std::ostream* os) { *os << c.nombre; }

class CorteAntesDeLaPrimeraFila : public CvDbGridTest, public ::testing::WithParamInterface<CorteAntesDeFilas> {};

TEST_P(CorteAntesDeLaPrimeraFila, EndsTheReadAndLeavesTheGridAsItWas)
{
    const CorteAntesDeFilas& c = GetParam();
    CrearTablaGrande(gDB(), QStringLiteral("PRUEBA_GRANDE"), 200000);
    auto g = std::make_unique<GrillaConMano>();
    g->InitProperties();
    g->pConnString = demo.connectionString();
    g->setSql(QString::fromLatin1(c.sql));
    g->setPageSize(100);
    g->resize(800, 500);
    g->show();
    GrillaConMano& gm = *g;
    std::vector<int> antes;
    if (c.abrirAntes) {
        g->LoadCvDBGrid();
        g->cmdSiguiente->click();
        for (int i = 101; i <= 200; ++i)
            antes.push_back(i);
        ASSERT_EQ(ids(*g), antes);
        gm.EnLaLectura([&] { c.corte(gm); });
    } else {
        // The opening sets the engine's ask anew; the hand goes in once the
        // search fields are filled, before the rows are counted.
        auto enganche = std::make_shared<QMetaObject::Connection>();
        *enganche = QObject::connect(g->CboFiltroCampo, &QComboBox::currentIndexChanged, g.get(), [&gm, &c, enganche] {
            QObject::disconnect(*enganche);
            gm.EnLaLectura([&] { c.corte(gm); });
        });
    }
    c.pedido(gm);

    EXPECT_EQ(g->preguntasTrasLaAccion, 0) << "the cancel landed at the first ask and the read ended there";
    EXPECT_EQ(ids(*g), antes);
    if (c.abrirAntes) {
        EXPECT_EQ(g->lblPaginas->text(), "        Página        2 de 2000");
        EXPECT_EQ(g->LblTotalReg->text(), "Total Reg: 100");
    }
    EXPECT_TRUE(g->StatusBar1->currentMessage().contains("Carga cancelada")) << g->StatusBar1->currentMessage().toStdString();
    EXPECT_TRUE(g->cmdCancel->isHidden());
    EXPECT_EQ(gDB().gCnn.Errors().Count(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cortes, CorteAntesDeLaPrimeraFila,
    ::testing::Values(CorteAntesDeFilas{"ConteoDeUnaBusqueda", "SELECT * FROM PRUEBA_GRANDE", true, kBuscar, kCancelarCarga},
                      CorteAntesDeFilas{"PaginaOrdenadaPorUnaColumnaSinIndice", "SELECT * FROM PRUEBA_GRANDE", true,
                                        [](GrillaConMano& g) {
                                            g.MSFlexGrid1->setCol(2);
                                            g.ImgOrdenDesc->click();
                                        },
                                        kEsc},
                      CorteAntesDeFilas{"AperturaConUnaCondicion", "SELECT * FROM PRUEBA_GRANDE WHERE Nombre <> 'C'", false,
                                        [](GrillaConMano& g) { g.LoadCvDBGrid(); }, kCancelarCarga}),
    [](const auto& info) { return std::string(info.param.nombre); });

// A search that finds no row is dropped: the page shown is the first page of the
// statement without it, the page list holds "1" alone until the rows are counted
// again, the box is emptied and the status bar says which search found nothing.
// Nothing of it stays: a sort orders the rows without it, and the next search
// starts afresh.
TEST_F(CvDbGridTest, ASearchThatFindsNothingIsDroppedAndTheFirstPageWithoutItShows)
{
    auto g = grilla<CvDbGrid>("SELECT * FROM PRUEBA_GRILLA");
    ASSERT_EQ(g->lblPaginas->text(), "        Página        1 de 3");
    ASSERT_EQ(g->MSFlexGrid1->TextMatrix(0, 1), "ID");
    const std::vector<int> primera = ids(*g);
    ASSERT_EQ(primera.size(), 20u);
    const auto buscar = [&](const char* campo, const char* texto) {
        g->CboFiltroCampo->setCurrentText(campo);
        g->txtBuscar->setText(texto);
        QTest::keyClick(g->txtBuscar, Qt::Key_Return);
    };
    const auto sinBusqueda = [&](const char* cuando, const char* busquedas) {
        SCOPED_TRACE(cuando);
        EXPECT_EQ(ids(*g), primera);
        EXPECT_EQ(g->lblPaginas->text(), "        Página        1 de 1");
        EXPECT_EQ(g->cboPagSelect->count(), 1);
        EXPECT_EQ(g->LblTotalReg->text(), "Total Reg: 20");
        const QString estado = g->StatusBar1->currentMessage();
        EXPECT_TRUE(estado.contains(QStringLiteral("Ningún registro coincide con ") + QString::fromUtf8(busquedas)
                                    + QStringLiteral(": la búsqueda se quitó")))
            << estado.toStdString();
        EXPECT_FALSE(estado.contains("Filtro:")) << estado.toStdString();
        EXPECT_EQ(g->txtBuscar->text(), CvDbGrid::kTextoBuscar);
    };
    buscar("Nombre", "zz");
    sinBusqueda("alone", "«zz» en Nombre");

    // After a search that narrowed the rows: both are dropped.
    g->Toolbar1_ButtonClick("ACTUALIZAR");
    buscar("Nombre", "N1");
    ASSERT_EQ(g->LblTotalReg->text(), "Total Reg: 8");
    buscar("Nombre", "zz");
    sinBusqueda("after a narrowing search", "«N1» en Nombre y «zz» en Nombre");

    // Sorted, the rows without the search are sorted; the word goes with the page.
    g->MSFlexGrid1->setCol(1);
    g->ImgOrdenDesc->click();
    std::vector<int> ultimas;
    for (int id = 45; id > 25; --id)
        ultimas.push_back(id);
    EXPECT_EQ(ids(*g), ultimas);
    EXPECT_FALSE(g->StatusBar1->currentMessage().contains("Ningún registro"));

    // The next search narrows all the rows, not the dropped search's.
    g->ImgOrdenN->click();
    buscar("Nombre", "N1");
    EXPECT_EQ(g->LblTotalReg->text(), "Total Reg: 8");

    // The rows counted again show whole.
    g->Toolbar1_ButtonClick("ACTUALIZAR");
    EXPECT_EQ(ids(*g), primera);
    EXPECT_EQ(g->lblPaginas->text(), "        Página        1 de 3");
    EXPECT_EQ(g->LblTotalReg->text(), "Total Reg: 20");
    EXPECT_FALSE(g->StatusBar1->currentMessage().contains("Ningún registro"));
}

TEST_F(CvDbGridTest, EveryPageWalkedShowsEachRowOnce)
{
    auto g = grilla<CvDbGrid>("SELECT * FROM PRUEBA_GRILLA");
    EXPECT_EQ(g->cboPagSelect->count(), 3);
    EXPECT_EQ(g->lblPaginas->text(), "        Página        1 de 3");
    std::vector<int> adelante = ids(*g), atras;
    for (int i = 0; i < 2; ++i) {
        g->cmdSiguiente->click();
        const auto v = ids(*g);
        adelante.insert(adelante.end(), v.begin(), v.end());
    }
    EXPECT_EQ(g->MSFlexGrid1->TextMatrix(1, 0), "41");
    g->cmdSiguiente->click(); // past the last page: nothing
    EXPECT_EQ(g->PaginaActual(), 3);
    g->cmdPrimero->click();
    g->cmdUltimo->click();
    atras = ids(*g);
    for (int i = 0; i < 2; ++i) {
        g->cmdAnterior->click();
        const auto v = ids(*g);
        atras.insert(atras.begin(), v.begin(), v.end());
    }
    std::vector<int> todos(45);
    for (int i = 0; i < 45; ++i)
        todos[size_t(i)] = i + 1;
    EXPECT_EQ(adelante, todos);
    EXPECT_EQ(atras, todos);

    // Sorted on the name (repeats and NULLs): each row once, names in order.
    g->MSFlexGrid1->setCol(2);
    ASSERT_EQ(g->MSFlexGrid1->TextMatrix(0, 2), "Nombre");
    g->ImgOrdenDesc->click();
    EXPECT_EQ(g->MSFlexGrid1->ColorEncabezado(2), 0xEED6EEu);
    QStringList nombres;
    std::vector<int> vistos;
    emit g->cboPagSelect->activated(0);
    for (int p = 1; p <= 3; ++p) {
        for (int f = 1; f < g->MSFlexGrid1->Rows(); ++f)
            nombres << g->MSFlexGrid1->TextMatrix(f, 2);
        const auto v = ids(*g);
        vistos.insert(vistos.end(), v.begin(), v.end());
        g->cmdSiguiente->click();
    }
    std::sort(vistos.begin(), vistos.end());
    EXPECT_EQ(vistos, todos);
    QStringList ordenados = nombres;
    std::sort(ordenados.begin(), ordenados.end(), [](const QString& a, const QString& b) {
        return (a.isEmpty() ? QString() : a) > b && !a.isEmpty();
    });
    EXPECT_EQ(nombres.first(), "N4");
    EXPECT_TRUE(nombres.last().isEmpty()); // NULLs last going down
}

TEST_F(CvDbGridTest, EmptyResultComboJumpAndKeys)
{
    auto vacia = grilla<CvDbGrid>("SELECT * FROM PRUEBA_GRILLA WHERE ID > 100");
    EXPECT_EQ(vacia->cboPagSelect->count(), 1);
    EXPECT_EQ(vacia->MSFlexGrid1->Rows(), 2);
    EXPECT_EQ(vacia->MSFlexGrid1->TextMatrix(0, 2), "Nombre");
    EXPECT_EQ(vacia->lblPaginas->text(), "        Página        1 de 1");

    auto g = grilla<CvDbGrid>("SELECT * FROM PRUEBA_GRILLA");
    emit g->cboPagSelect->activated(1);
    EXPECT_EQ(g->PaginaActual(), 2);
    EXPECT_EQ(ids(*g).front(), 21);

    // The second Down on the last row turns the page; an Up in between disarms it.
    g->MSFlexGrid1->setFocus();
    g->MSFlexGrid1->setRow(g->MSFlexGrid1->Rows() - 1);
    tecla(*g, Qt::Key_Down);
    EXPECT_EQ(g->PaginaActual(), 2);
    g->MSFlexGrid1->setRow(g->MSFlexGrid1->Rows() - 1);
    tecla(*g, Qt::Key_Down);
    EXPECT_EQ(g->PaginaActual(), 3);
    tecla(*g, Qt::Key_PageUp);
    EXPECT_EQ(g->PaginaActual(), 2);
    // A host that zeroes the key code keeps the page.
    QObject::connect(g.get(), &GrillaPaginada::MSFlexGridKeyDown, [](int& KeyCode, int&) { KeyCode = 0; });
    tecla(*g, Qt::Key_PageDown);
    EXPECT_EQ(g->PaginaActual(), 2);
}

TEST_F(CvDbGridTest, RowsPerPageBoxes)
{
    auto g = grilla<CvDbGrid>("SELECT * FROM PRUEBA_GRILLA");
    struct Caso {
        const char* texto;
        const char* aviso;
        long filas;
    };
    // A size out of range is refused and the page size stays as it was.
    const Caso casos[] = {{"15", nullptr, 15}, {"0", "menor a 1", 15}, {"2500", "superar los 2000", 15}, {"20", nullptr, 20}};
    for (const Caso& c : casos) {
        if (c.aviso)
            dialogos.expectMessage(1, QString::fromUtf8(c.aviso));
        g->CboRegistros->lineEdit()->clear();
        QTest::keyClicks(g->CboRegistros->lineEdit(), QString::fromUtf8(c.texto) + "x");
        EXPECT_EQ(g->CboRegistros->currentText(), QString::fromUtf8(c.texto)); // letters refused
        QTest::keyClick(g->CboRegistros->lineEdit(), Qt::Key_Return);
        EXPECT_EQ(g->PageSize(), c.filas);
    }
    EXPECT_EQ(g->UltimaPagina(), 3); // 45 rows at 20
}

TEST_F(CvDbGridTest, SearchInThePageAndOverAllPages)
{
    auto g = grilla<CvDbGrid>("SELECT * FROM PRUEBA_GRILLA WHERE ID < 30 OR ID > 40");
    EXPECT_EQ(g->LblTotalReg->text(), "Total Reg: 20");
    // All pages: the filter narrows the count; ACTUALIZAR drops it.
    g->CboFiltroCampo->setCurrentText("Nombre");
    g->txtBuscar->setText("n1");
    QTest::keyClick(g->txtBuscar, Qt::Key_Return);
    EXPECT_EQ(g->UltimaPagina(), 1);
    EXPECT_EQ(ids(*g), (std::vector<int>{1, 6, 11, 16, 26, 41}));
    // The box keeps the search in force and the status bar tells it in words; the
    // same search again narrows nothing, another one narrows further.
    EXPECT_EQ(g->txtBuscar->text(), "n1");
    EXPECT_TRUE(g->StatusBar1->currentMessage().contains("Filtro: «n1» en Nombre")) << g->StatusBar1->currentMessage().toStdString();
    QTest::keyClick(g->txtBuscar, Qt::Key_Return);
    EXPECT_EQ(ids(*g), (std::vector<int>{1, 6, 11, 16, 26, 41}));
    EXPECT_FALSE(g->StatusBar1->currentMessage().contains(" y "));
    g->CboFiltroCampo->setCurrentText("Todos");
    g->txtBuscar->setText("00016");
    QTest::keyClick(g->txtBuscar, Qt::Key_Return);
    EXPECT_EQ(ids(*g), (std::vector<int>{16}));
    EXPECT_TRUE(g->StatusBar1->currentMessage().contains("Filtro: «n1» en Nombre y «00016» en todas las columnas"));
    g->Toolbar1_ButtonClick("actualizar");
    EXPECT_EQ(g->UltimaPagina(), 2);
    EXPECT_EQ(g->txtBuscar->text(), CvDbGrid::kTextoBuscar);
    EXPECT_FALSE(g->StatusBar1->currentMessage().contains("Filtro"));
    // A search that finds nothing is dropped: the placeholder again.
    g->CboFiltroCampo->setCurrentText("Nombre");
    g->txtBuscar->setText("zzz");
    QTest::keyClick(g->txtBuscar, Qt::Key_Return);
    EXPECT_EQ(g->txtBuscar->text(), CvDbGrid::kTextoBuscar);
    g->Toolbar1_ButtonClick("actualizar");

    // A date field with no date: the box, nothing reloaded.
    g->CboFiltroCampo->setCurrentText("Fecha");
    g->txtBuscar->setText("31/02/2024");
    dialogos.expectMessage(1, "Debe Ingresar un Formato de Fecha Válido.");
    g->Toolbar1_ButtonClick("BUSCAR");
    EXPECT_EQ(g->txtBuscar->text(), "31/02/2024");

    // The page only: matching cells marked, nothing reloaded; the empty box asks.
    g->setFind(1);
    g->CboFiltroCampo->setCurrentText("Todos");
    g->txtBuscar->clear();
    dialogos.expectInput(QString("N3"), "Campo seleccionado: Todos");
    g->Toolbar1_ButtonClick("BUSCAR");
    int marcadas = 0;
    for (int f = 1; f < g->MSFlexGrid1->Rows(); ++f)
        for (int c = 1; c < g->MSFlexGrid1->Cols(); ++c)
            marcadas += g->MSFlexGrid1->celdas().color(f - 1, c) == 0xE8E8C0u;
    EXPECT_EQ(marcadas, 4); // IDs 3, 8, 13, 18 on page 1
    EXPECT_EQ(g->UltimaPagina(), 2);
}

TEST_F(CvDbGridTest, ChooserCasesAreSavedAndReadBack)
{
    struct Caso {
        const char* nombre;
        std::function<void(FrmCampos&)> operar;
        QStringList titulos;
    };
    const std::vector<Caso> casos = {
        {"Codigo and Importe, Codigo moved up",
         [](FrmCampos& f) {
             for (int i = 0; i < f.LstLista->count(); ++i) {
                 const QString t = f.LstLista->item(i)->text();
                 f.LstLista->item(i)->setCheckState(t == "Codigo" || t == "Importe" ? Qt::Checked : Qt::Unchecked);
             }
             f.LstLista->setCurrentRow(3); // Codigo, after Importe
             ASSERT_EQ(f.LstLista->currentItem()->text(), "Codigo");
             f.ImgSube_Click();
             f.CmdAplica_Click();
         },
         {"Codigo", "Importe", "ID"}},
        {"cancelled", [](FrmCampos& f) { f.ImgCancelar_Click(); }, {"Codigo", "Importe", "ID"}},
        {"nothing ticked shows all",
         [](FrmCampos& f) {
             for (int i = 0; i < f.LstLista->count(); ++i)
                 f.LstLista->item(i)->setCheckState(Qt::Unchecked);
             f.CmdAplica_Click();
         },
         {"Nombre", "Fecha", "Importe", "Codigo", "ID"}},
    };
    auto g = grilla<CvDbGrid>("SELECT * FROM PRUEBA_GRILLA");
    g->setColumnas(true);
    g->LoadCvDBGrid();
    for (const Caso& c : casos) {
        QTimer::singleShot(0, [&] {
            CierreModal cierre;
            auto* f = qobject_cast<FrmCampos*>(cierre.ventana());
            ASSERT_NE(f, nullptr);
            c.operar(*f);
        });
        g->cmdColumnas->click();
        QStringList titulos;
        for (int col = 1; col < g->MSFlexGrid1->Cols(); ++col)
            titulos << g->MSFlexGrid1->TextMatrix(0, col);
        EXPECT_EQ(titulos, c.titulos) << c.nombre;
        // A new grid reads the saved list back.
        auto otra = grilla<CvDbGrid>("SELECT * FROM PRUEBA_GRILLA");
        otra->setColumnas(true);
        otra->LoadCvDBGrid();
        QStringList leidos;
        for (int col = 1; col < otra->MSFlexGrid1->Cols(); ++col)
            leidos << otra->MSFlexGrid1->TextMatrix(0, col);
        EXPECT_EQ(leidos, c.titulos) << c.nombre;
    }
    ado::Recordset rs;
    gDB().AbrirRecordset("SELECT FORMULARIO, VALOR FROM TA_CONFIG_FORM WHERE NOMBRE = '@CVDBGRID'", rs);
    ASSERT_FALSE(rs.EOF_());
    EXPECT_FALSE(rs.Fields("FORMULARIO").Value().toString().contains("demo;")); // no password kept
}

TEST_F(CvDbGridTest, ChooserOpensWithTheShownColumnsAndAnEmptyChoiceShowsTheTable)
{
    const auto encabezados = [](GrillaPaginada& g) {
        QStringList t;
        for (int col = 1; col < g.MSFlexGrid1->Cols(); ++col)
            t << g.MSFlexGrid1->TextMatrix(0, col);
        return t;
    };
    auto g = grilla<CvDbGrid>("SELECT Codigo, Importe FROM PRUEBA_GRILLA");
    g->setColumnas(true);
    g->LoadCvDBGrid();
    ASSERT_EQ(encabezados(*g), QStringList({"Codigo", "Importe", "ID"}));
    QStringList ofrecidas, marcadas;
    QTimer::singleShot(0, [&] {
        CierreModal cierre;
        auto* f = qobject_cast<FrmCampos*>(cierre.ventana());
        ASSERT_NE(f, nullptr);
        for (int i = 0; i < f->LstLista->count(); ++i) {
            ofrecidas << f->LstLista->item(i)->text();
            if (f->LstLista->item(i)->checkState() == Qt::Checked)
                marcadas << f->LstLista->item(i)->text();
            f->LstLista->item(i)->setCheckState(Qt::Unchecked);
        }
        f->CmdAplica_Click();
    });
    g->cmdColumnas->click();
    EXPECT_EQ(marcadas, QStringList({"Codigo", "Importe"})) << "the shown columns come ticked";
    EXPECT_EQ(ofrecidas, QStringList({"Codigo", "Importe"}));
    EXPECT_EQ(encabezados(*g), QStringList({"Nombre", "Fecha", "Importe", "Codigo", "ID"}))
        << "nothing ticked: every column of the table, the key last";
    EXPECT_EQ(g->MSFlexGrid1->TextMatrix(1, 4), "00001");

    // The saved choice comes back with the table's columns.
    auto otra = grilla<CvDbGrid>("SELECT Codigo, Importe FROM PRUEBA_GRILLA");
    otra->setColumnas(true);
    otra->LoadCvDBGrid();
    EXPECT_EQ(encabezados(*otra), QStringList({"Nombre", "Fecha", "Importe", "Codigo", "ID"}));
}

TEST(FrmCamposMarca, TheCloseSquareShowsWhileTheMouseIsOverTheCross)
{
    FrmCampos f;
    f.show(); // mouse moves reach shown widgets only
    QApplication::processEvents();
    QWidget* shape = f.findChild<QWidget*>("Shape1");
    ASSERT_NE(shape, nullptr);
    EXPECT_TRUE(shape->isHidden());
    const auto mover = [](QWidget* w) {
        QMouseEvent e(QEvent::MouseMove, QPointF(3, 3), w->mapToGlobal(QPointF(3, 3)), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    };
    mover(f.ImgCancelar);
    EXPECT_FALSE(shape->isHidden());
    EXPECT_TRUE(shape->geometry().contains(f.ImgCancelar->geometry().center()));
    mover(f.findChild<QWidget*>("Label1"));
    EXPECT_TRUE(shape->isHidden());
    mover(f.ImgCancelar);
    mover(&f);
    EXPECT_TRUE(shape->isHidden());
}

TEST_F(CvDbGridTest, AFailedSaveKeepsTheSavedList)
{
    auto g = grilla<CvDbGrid>("SELECT * FROM PRUEBA_GRILLA");
    g->setColumnas(true);
    g->LoadCvDBGrid();
    const auto elegir = [&](int fila) {
        QTimer::singleShot(0, [fila] {
            CierreModal cierre;
            auto* f = qobject_cast<FrmCampos*>(cierre.ventana());
            ASSERT_NE(f, nullptr);
            for (int i = 0; i < f->LstLista->count(); ++i)
                f->LstLista->item(i)->setCheckState(i == fila ? Qt::Checked : Qt::Unchecked);
            f->CmdAplica_Click();
        });
        g->cmdColumnas->click();
    };
    elegir(0); // Nombre, saved
    // The server refuses the next list (a trigger written straight into the file).
    sqlite3* crudo = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(demo.file()).constData(), &crudo), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(crudo,
                           "CREATE TRIGGER SIN_IMPORTE BEFORE INSERT ON TA_CONFIG_FORM WHEN NEW.VALOR LIKE '%Importe%' "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(crudo);
    elegir(2); // Importe: the insert is refused, silently
    EXPECT_EQ(g->MSFlexGrid1->TextMatrix(0, 1), "Importe");
    auto otra = grilla<CvDbGrid>("SELECT * FROM PRUEBA_GRILLA");
    otra->setColumnas(true);
    otra->LoadCvDBGrid();
    EXPECT_EQ(otra->MSFlexGrid1->TextMatrix(0, 1), "Nombre");
    EXPECT_EQ(otra->MSFlexGrid1->Cols(), 3);
}

TEST_F(CvDbGridTest, TotalsOrdinalTwiceAndFinalLine)
{
    auto g = grilla<CvDbGrid>("SELECT ID, Importe, Importe AS Otro FROM PRUEBA_GRILLA WHERE ID <= 4", 20);
    g->pCamposTotalizar = "Importe";
    g->gTotalFinal = true;
    g->gCamposSum = "Importe";
    g->gColumnaTotalF = "Otro";
    g->CargarGrid();
    GrillaFlex& m = *g->MSFlexGrid1;
    ASSERT_EQ(m.Rows(), 7); // header, 4 rows, totals, final line
    EXPECT_EQ(UtilidadesComunes().TextoAMoneda(m.TextMatrix(5, 2)).toDouble(), 15.0); // 1.5+3+4.5+6
    EXPECT_EQ(m.celdas().color(4, 2), 0x00FFFFu);
    EXPECT_EQ(m.TextMatrix(6, 2), "Saldo");
    EXPECT_EQ(UtilidadesComunes().TextoAMoneda(m.TextMatrix(6, 3)).toDouble(), 15.0);
    g->AsignarOrdinal();
    g->AsignarOrdinal();
    EXPECT_EQ(m.Rows(), 7) << "totals rows are replaced, not added";
    EXPECT_EQ(UtilidadesComunes().TextoAMoneda(m.TextMatrix(5, 2)).toDouble(), 15.0);
    EXPECT_EQ(g->LblTotalReg->text(), "Total Reg: 6");
    // No matching header: no final line.
    g->gCamposSum = "NoExiste";
    g->AsignarOrdinal();
    EXPECT_EQ(m.Rows(), 6);
}

TEST_F(CvDbGridTest, UdbRefusesJoinAndReadsItsOwnConnection)
{
    dialogos.expectMessage(1, "''JOIN''");
    auto u = grilla<CvDbGridUDB>("SELECT * FROM PRUEBA_GRILLA\nJOIN V_MA_ARTICULOS ON 1 = 1");
    EXPECT_FALSE(u->isEnabled());

    // Rows gDB has not committed are not shown.
    gDB().EjecutaConsultaSQL("BEGIN TRANSACTION");
    gDB().EjecutaConsultaSQL("INSERT INTO PRUEBA_GRILLA (ID, Nombre) VALUES (99, 'sin confirmar')");
    auto v = grilla<CvDbGridUDB>("SELECT * FROM PRUEBA_GRILLA", 100);
    EXPECT_EQ(ids(*v).size(), 45u);
    gDB().EjecutaConsultaSQL("ROLLBACK TRANSACTION");
    // CvDbGrid on gDB shows joins whole, without chooser or sorting.
    auto c = grilla<CvDbGrid>("SELECT P.ID, A.Descripcion FROM PRUEBA_GRILLA P JOIN V_MA_ARTICULOS A ON 1 = 0");
    EXPECT_TRUE(c->isEnabled());
    EXPECT_TRUE(c->ImgOrdenAsc->isHidden());
    u.reset();
    v.reset();
    c.reset();
    EXPECT_TRUE(gDB().gOpenFlag);
    ado::Recordset rs;
    gDB().AbrirRecordset("SELECT COUNT(*) FROM PRUEBA_GRILLA", rs);
    EXPECT_EQ(rs.Fields(0).Value().toDouble(), 45);
}

TEST_F(CvDbGridTest, PageTextAndArrowsOverHiddenColumns)
{
    auto g = grilla<CvDbGrid>("SELECT * FROM PRUEBA_GRILLA", 4);
    g->setAnchoColFijo(true);
    emit g->cboPagSelect->activated(2);
    g->cmdSiguiente->click();
    EXPECT_EQ(g->lblPaginas->text(), "        Página        4 de 12");
    EXPECT_EQ(g->cboPagSelect->currentIndex(), 3);
    EXPECT_EQ(g->MSFlexGrid1->TextMatrix(1, 0), "13");

    // Columns 2 and 3 hidden: Right from 1 lands on 2 (the grid's own move); Right
    // again jumps over to 4 and the grid moves on to 5.
    GrillaFlex& m = *g->MSFlexGrid1;
    m.setColWidth(2, 0);
    m.setColWidth(3, 0);
    m.setRow(1);
    m.setCol(1);
    m.setFocus();
    tecla(*g, Qt::Key_Right);
    EXPECT_EQ(m.Col(), 2);
    tecla(*g, Qt::Key_Right);
    EXPECT_EQ(m.Col(), 5);
}

TEST_F(CvDbGridTest, CurrentCellHighlight)
{
    auto g = grilla<CvDbGrid>("SELECT * FROM PRUEBA_GRILLA");
    g->pPintaFilaSel = true;
    int entradas = 0;
    QObject::connect(g.get(), &GrillaPaginada::MsFlexGridEnterCell, [&] { ++entradas; });
    g->MSFlexGrid1->setRow(3);
    g->MSFlexGrid1->setCol(2);
    EXPECT_EQ(g->MSFlexGrid1->CellBackColor(), 0xFFFF00u);
    EXPECT_TRUE(g->MSFlexGrid1->CellFontBold());
    g->MSFlexGrid1->setRow(4);
    EXPECT_EQ(g->MSFlexGrid1->celdas().color(2, 2), 0xFFFFFFu); // the cell left is plain again
    EXPECT_FALSE(g->MSFlexGrid1->celdas().negritaCelda(2, 2));
    EXPECT_GE(entradas, 2);
}

TEST_F(CvDbGridTest, LayoutOnResize)
{
    auto g = grilla<CvDbGrid>("SELECT * FROM PRUEBA_GRILLA");
    constexpr int t = GrillaFlex::kTwipsPorPixel;
    g->show();
    g->resize(13140 / t, 5610 / t);
    QApplication::processEvents();
    const int s = g->StatusBar1->height() * t;
    EXPECT_EQ(g->MSFlexGrid1->width(), (13140 - 100) / t);
    EXPECT_EQ(g->MSFlexGrid1->height(), (5610 - 1600 - s) / t);
    EXPECT_GE(g->FrmComandos->y(), g->MSFlexGrid1->geometry().bottom());
    EXPECT_LE(g->FrmComandos->geometry().bottom(), g->StatusBar1->y());
    // Alignments outside the lists leave the grid's size alone.
    const QSize antes = g->MSFlexGrid1->size();
    g->setAlignCommandBar(7);
    g->setAlignFilterBar(7);
    g->resize(1000, 700);
    QApplication::processEvents();
    EXPECT_EQ(g->MSFlexGrid1->size(), antes);
}

TEST_F(CvDbGridTest, StatusBarKeepsItsHeightAndTheUdbGridFollowsItsRule)
{
    constexpr int t = GrillaFlex::kTwipsPorPixel;
    auto g = grilla<CvDbGrid>("SELECT * FROM PRUEBA_GRILLA");
    g->show();
    for (const QSize tamano : {QSize(700, 400), QSize(1000, 700)}) {
        g->resize(tamano);
        QApplication::processEvents();
        EXPECT_EQ(g->StatusBar1->height(), 255 / t) << "as designed, after every resize";
        EXPECT_EQ(g->StatusBar1->geometry().bottom(), g->height() - 1);
    }
    g->StatusBar1->setFixedHeight(25); // a host's own height survives a resize
    g->resize(900, 600);
    QApplication::processEvents();
    EXPECT_EQ(g->StatusBar1->height(), 25);

    // The UDB: W - 100 wide, H - 1000 - S high; no bar over another or over the
    // status bar, whatever the alignments.
    auto u = grilla<CvDbGridUDB>("SELECT * FROM PRUEBA_GRILLA");
    u->show();
    u->resize(13140 / t, 5610 / t);
    QApplication::processEvents();
    const int s = u->StatusBar1->height() * t;
    EXPECT_EQ(u->MSFlexGrid1->width(), (13140 - 100) / t);
    EXPECT_EQ(u->MSFlexGrid1->height(), (5610 - 1000 - s) / t);
    for (const std::pair<long, long>& alineacion : {std::pair<long, long>{2, 1}, {1, 1}, {2, 2}, {1, 2}}) {
        u->setAlignCommandBar(alineacion.first);
        u->setAlignFilterBar(alineacion.second);
        u->resize(1000, 600 + int(alineacion.first + alineacion.second)); // a new size, a new layout
        QApplication::processEvents();
        const QRect barras[] = {u->FrmFiltros->geometry(), u->MSFlexGrid1->geometry(), u->FrmComandos->geometry(),
                                u->StatusBar1->geometry()};
        for (int i = 0; i < 4; ++i)
            for (int j = i + 1; j < 4; ++j)
                EXPECT_FALSE(barras[i].intersects(barras[j]))
                    << alineacion.first << "/" << alineacion.second << " " << i << "-" << j << ": " << barras[i].y() << "+"
                    << barras[i].height() << " " << barras[j].y() << "+" << barras[j].height();
        EXPECT_EQ(u->MSFlexGrid1->width(), (1000 * t - 100) / t);
    }
}

TEST_F(CvDbGridTest, HeadingClickSortsAndTheStatusBarSaysItInWords)
{
    auto g = grilla<CvDbGrid>("SELECT * FROM PRUEBA_GRILLA", 100);
    g->setColumnas(true);
    g->LoadCvDBGrid();
    g->show();
    QApplication::processEvents();
    EXPECT_EQ(g->StatusBar1->currentMessage(), " Orden: natural");
    GrillaFlex& grid = *g->MSFlexGrid1;
    int nombre = 0, importe = 0;
    for (int c = 1; c < grid.Cols(); ++c) {
        nombre = grid.TextMatrix(0, c) == "Nombre" ? c : nombre;
        importe = grid.TextMatrix(0, c) == "Importe" ? c : importe;
    }
    ASSERT_GT(nombre, 0);
    // Amounts with the regional decimal comma, as the station writes them.
    EXPECT_EQ(grid.TextMatrix(1, importe), "1,50");
    QHeaderView* cabecera = grid.horizontalHeader();
    const auto clic = [&](int c) {
        QTest::mouseClick(cabecera->viewport(), Qt::LeftButton, {}, QPoint(cabecera->sectionViewportPosition(c) + 4, cabecera->height() / 2));
    };
    clic(nombre);
    EXPECT_EQ(g->StatusBar1->currentMessage(), " Orden: Nombre ascendente");
    EXPECT_EQ(grid.TextMatrix(grid.Rows() - 1, nombre), "N4");
    clic(nombre);
    EXPECT_EQ(g->StatusBar1->currentMessage(), " Orden: Nombre descendente");
    EXPECT_EQ(grid.TextMatrix(1, nombre), "N4");

    // New columns drop the sort, and the status bar says so.
    QTimer::singleShot(0, [] {
        CierreModal cierre;
        auto* f = qobject_cast<FrmCampos*>(cierre.ventana());
        ASSERT_NE(f, nullptr);
        f->CmdAplica_Click();
    });
    g->cmdColumnas->click();
    EXPECT_TRUE(g->StatusBar1->currentMessage().startsWith(" Orden: natural (el orden elegido se quitó"))
        << g->StatusBar1->currentMessage().toStdString();
    g->ImgOrdenN->click(); // the next load: the word has been said
    EXPECT_EQ(g->StatusBar1->currentMessage(), " Orden: natural");
}

TEST_F(CvDbGridTest, AHostCancelsAKeyOfTheEditBox)
{
    auto g = grilla<CvDbGrid>("SELECT * FROM PRUEBA_GRILLA");
    QObject::connect(g.get(), &GrillaPaginada::txtEditKeyDown, [](int& KeyCode, int&) {
        if (KeyCode == teclas::vbKeyDelete || KeyCode == 'X')
            KeyCode = 0;
    });
    QString pulsadas;
    QObject::connect(g.get(), &GrillaPaginada::txtEditKeyPress, [&](int& KeyAscii) { pulsadas += QChar(KeyAscii); });
    QLineEdit& caja = *g->txtEdit1;
    caja.setText("abc");
    caja.setCursorPosition(0);
    QTest::keyClick(&caja, Qt::Key_Delete);
    EXPECT_EQ(caja.text(), "abc") << "Delete cancelled by the host";
    QTest::keyClick(&caja, 'X');
    EXPECT_EQ(caja.text(), "abc") << "X cancelled: nothing typed";
    QTest::keyClick(&caja, 'Y');
    caja.setCursorPosition(caja.text().size());
    QTest::keyClick(&caja, Qt::Key_Backspace);
    EXPECT_EQ(caja.text(), "Yab") << "keys the host leaves alone still act";
    EXPECT_EQ(pulsadas, QStringLiteral("Y\b"));
}

TEST_F(CvDbGridTest, RequestsDuringALoadAreIgnored)
{
    auto g = grilla<CvDbGrid>("SELECT * FROM PRUEBA_GRILLA");
    int cargas = 0;
    QObject::connect(g.get(), &GrillaPaginada::PaginaCargada, [&](int&) {
        ++cargas;
        g->cmdSiguiente->click(); // an operator's click while the page loads
    });
    g->cmdSiguiente->click();
    EXPECT_EQ(g->PaginaActual(), 2);
    EXPECT_EQ(cargas, 1);
}

} // namespace

namespace {

TEST(FrmCamposLista, LoadAndApply)
{
    struct Carga {
        const char* sel;
        std::vector<std::pair<const char*, bool>> lista;
    };
    const char* todos = "[Codigo]|[Descripcion]|[Fecha]|ID|";
    const Carga cargas[] = {
        {"", {{"Codigo", false}, {"Descripcion", false}, {"Fecha", false}}},
        {"*", {{"Codigo", false}, {"Descripcion", false}, {"Fecha", false}}},
        {"[Codigo], [Fecha], ID", {{"Codigo", true}, {"Fecha", true}, {"Descripcion", false}}},
    };
    for (const Carga& c : cargas) {
        QString clave;
        const auto lista = FrmCampos::ListaInicial(todos, QString::fromUtf8(c.sel), clave);
        EXPECT_EQ(clave, "ID");
        ASSERT_EQ(lista.size(), c.lista.size()) << c.sel;
        for (size_t i = 0; i < lista.size(); ++i) {
            EXPECT_EQ(lista[i].texto, QString::fromUtf8(c.lista[i].first)) << c.sel;
            EXPECT_EQ(lista[i].marcada, c.lista[i].second) << c.sel;
        }
    }
    struct Aplicacion {
        std::vector<EntradaCampo> lista;
        const char *sel, *ordinal, *orden;
    };
    const Aplicacion casos[] = {
        {{{"Codigo", true}, {"Fecha", false}, {"Descripcion", true}}, "[Codigo], [Descripcion], [ID]", "1|3|",
         "[Codigo], [Fecha], [Descripcion], [ID]"},
        {{{"Codigo", false}, {"Fecha", false}}, "", "", "[Codigo], [Fecha], [ID]"},
    };
    for (const Aplicacion& a : casos) {
        FrmCampos f;
        f.gCampos = "[Codigo]|[Fecha]|[Descripcion]|ID|";
        QTimer::singleShot(0, &f, [&f] { f.ImgCancelar_Click(); });
        f.Mostrar(); // loads the key, then closed
        EXPECT_TRUE(f.Cancelar);
        f.Aplicar(a.lista);
        EXPECT_FALSE(f.Cancelar);
        EXPECT_EQ(f.gCamposSel, QString::fromUtf8(a.sel));
        EXPECT_EQ(f.gOrdinalSel, QString::fromUtf8(a.ordinal));
        EXPECT_EQ(f.gCamposOrden, QString::fromUtf8(a.orden));
    }
}

TEST(GrillaPaginadaPropiedades, SavedListKeepsNoPassword)
{
    EXPECT_EQ(GrillaPaginada::FormularioGuardado({"/opt/x/EntradaCuarteo", "@Server=(local);@DbName=demo;@Usuario=ana;@Password=secreta;"}),
              "EntradaCuarteo@Server=(local);@DbName=demo;@Usuario=ana;@Password=;");
    EXPECT_EQ(GrillaPaginada::FormularioGuardado({"prog", "@PASSWORD = x ; @Caja=2;"}), "prog@PASSWORD =; @Caja=2;");
}

TEST(GrillaPaginadaPropiedades, NewInstanceReadDefaultsAndSavedSet)
{
    struct Caso {
        const char* cara;
        std::function<std::unique_ptr<GrillaPaginada>()> crear;
        bool ocultarLeido;
    };
    const Caso casos[] = {
        {"CvDbGrid", [] { return std::make_unique<CvDbGrid>(); }, false},
        {"CvDbGridUDB", [] { return std::make_unique<CvDbGridUDB>(); }, true},
    };
    for (const Caso& c : casos) {
        auto nueva = c.crear();
        nueva->InitProperties();
        EXPECT_EQ(nueva->PageSize(), 4000) << c.cara;
        EXPECT_FALSE(nueva->AnchoColFijo()) << c.cara;
        nueva->setSql("SELECT * FROM T");
        EXPECT_EQ(nueva->Sql(), "SELECT * FROM T ");
        nueva->setOcultarOrdenar(true);
        nueva->setFind(1);
        const auto guardado = nueva->WriteProperties();
        QMap<QString, QVariant> bolsa;
        for (const auto& [clave, valor] : guardado)
            bolsa.insert(clave, valor);
        EXPECT_TRUE(bolsa.contains("Find")) << "1 differs from the default 2";
        EXPECT_FALSE(bolsa.contains("Order")) << "the default is not kept";
        bolsa.remove("PageSize");
        bolsa.remove("AnchoColFijo");
        auto leida = c.crear();
        leida->ReadProperties(bolsa);
        EXPECT_EQ(leida->Sql(), "SELECT * FROM T ") << "no second blank";
        EXPECT_EQ(leida->PageSize(), 5) << c.cara;
        EXPECT_TRUE(leida->AnchoColFijo()) << c.cara;
        EXPECT_EQ(leida->Find(), 1);
        EXPECT_EQ(leida->menuBuscar->actions()[0]->text(), "» Buscar en Página Actual");
        EXPECT_EQ(leida->menuBuscar->actions()[1]->text(), "Buscar en todas las Páginas");
        EXPECT_EQ(leida->OcultarOrdenar(), c.ocultarLeido) << c.cara;
        // A menu entry already marked changes nothing; the other one moves the mark.
        leida->ButtonMenuClick(leida->menuBuscar, 1);
        EXPECT_EQ(leida->Find(), 1);
        leida->ButtonMenuClick(leida->menuBuscar, 2);
        EXPECT_EQ(leida->Find(), 2);
        EXPECT_EQ(leida->menuBuscar->actions()[1]->text(), "» Buscar en todas las Páginas");
        EXPECT_THROW(leida->setFind(3), std::exception);
    }
}

} // namespace
