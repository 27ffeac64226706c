// Wheel events sent to the widgets a clsMW watches: one line per event on grids
// and scroll bars, Qt's own handling elsewhere and after the object ends, the
// two reported mistakes and widgets destroyed before the object.
#include "GrillaDemo.h"
#include "TestDialogs.h"
#include "controls/CvDbGrid.h"
#include "controls/GrillaFlex.h"
#include "controls/clsMW.h"
#include "data/GlobalesSesion.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <gtest/gtest.h>
#include <memory>

namespace {

// One wheel event of `distancia` (120 a notch, negative toward the user), sent
// where the mouse would deliver it: a scroll area's viewport. True when accepted.
bool rueda(QWidget* w, int distancia, Qt::ScrollPhase fase = Qt::NoScrollPhase)
{
    if (auto* area = qobject_cast<QAbstractScrollArea*>(w))
        w = area->viewport();
    const QPointF punto(5, 5);
    QWheelEvent e(punto, w->mapToGlobal(punto), QPoint(), QPoint(0, distancia), Qt::NoButton, Qt::NoModifier, fase,
                  false);
    QApplication::sendEvent(w, &e);
    return e.isAccepted();
}

class clsMWTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_tempPrevio = qgetenv("TEMP");
        qputenv("TEMP", temporal.path().toLocal8Bit());
    }
    void TearDown() override { qputenv("TEMP", m_tempPrevio); }

    QStringList lineasRegistro() const
    {
        QFile f(QDir(temporal.path()).filePath("CVERR.LOG"));
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).split("\r\n", Qt::SkipEmptyParts)
                                           : QStringList();
    }

    // Turns the wheel on the grid and checks its top row after each event.
    static void unaFilaPorEvento(GrillaFlex* grilla, clsMW& mw)
    {
        grilla->setTopRow(10);
        ASSERT_EQ(grilla->TopRow(), 10);
        ASSERT_TRUE(mw.InitMouseWheel(grilla));
        struct Paso { int distancia, fila; };
        const Paso pasos[] = {{-120, 11}, {-360, 12}, {-10, 13}, {120, 12}, {360, 11}, {0, 11}};
        for (const Paso& p : pasos) {
            EXPECT_EQ(rueda(grilla, p.distancia), p.distancia != 0) << p.distancia; // consumed when it moved
            EXPECT_EQ(grilla->TopRow(), p.fila) << p.distancia;
        }
        rueda(grilla, 0, Qt::ScrollBegin); // a touch-pad gesture starting moves nothing
        EXPECT_EQ(grilla->TopRow(), 11);
        // Sent to the grid itself rather than its viewport: the same single line.
        QWheelEvent e(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(grilla, &e);
        EXPECT_EQ(grilla->TopRow(), 12);
    }

    QTemporaryDir temporal;
    TestDialogs dialogos;

private:
    QByteArray m_tempPrevio;
};

TEST_F(clsMWTest, FlexGridMovesOneRowPerEventUntilTheObjectEnds)
{
    GrillaFlex grilla;
    grilla.setCols(3);
    grilla.setRows(101);
    grilla.resize(300, 200);
    grilla.show();
    {
        clsMW mw;
        unaFilaPorEvento(&grilla, mw);
    }
    // Qt's own scrolling again: several rows a notch.
    const int antes = grilla.TopRow();
    rueda(&grilla, -120);
    EXPECT_EQ(grilla.TopRow(), antes + QApplication::wheelScrollLines());
}

TEST_F(clsMWTest, PagedGridsInnerGridMovesOneRowPerEvent)
{
    DemoDatabase demo;
    ASSERT_TRUE(demo.isValid());
    AbrirDemo(gDB(), demo);
    CrearTablaPrueba(gDB());
    {
        CvDbGrid g;
        g.InitProperties();
        g.pConnString = demo.connectionString();
        g.setSql("SELECT * FROM PRUEBA_GRILLA");
        g.setPageSize(45);
        g.resize(800, 400);
        g.show();
        g.LoadCvDBGrid();
        ASSERT_EQ(g.MSFlexGrid1->Rows(), 46);
        clsMW mw;
        unaFilaPorEvento(g.MSFlexGrid1, mw);
    }
    LiberarGDB();
}

TEST_F(clsMWTest, ScrollBarsStepOnceOtherWidgetsKeepQtsHandling)
{
    clsMW mw;
    QScrollBar barra(Qt::Vertical);
    barra.setRange(0, 100);
    barra.setValue(50);
    QWidget rejilla; // holds the bar of a split data grid
    auto* barraRejilla = new QScrollBar(Qt::Vertical, &rejilla);
    barraRejilla->setObjectName("DataGridSplitVScroll");
    barraRejilla->setRange(0, 100);
    barraRejilla->setValue(50);
    QWidget sinBarra; // the same without that bar
    auto* otraBarra = new QScrollBar(Qt::Vertical, &sinBarra);
    otraBarra->setRange(0, 100);
    otraBarra->setValue(50);
    for (QWidget* w : {static_cast<QWidget*>(&barra), &rejilla, &sinBarra})
        ASSERT_TRUE(mw.InitMouseWheel(w));

    rueda(&barra, -360);
    EXPECT_EQ(barra.value(), 51);
    rueda(&barra, 120);
    rueda(&barra, 120);
    EXPECT_EQ(barra.value(), 49);
    rueda(&rejilla, -120);
    EXPECT_EQ(barraRejilla->value(), 51);
    EXPECT_FALSE(rueda(&sinBarra, -120)); // passed on unchanged: a plain widget ignores it
    EXPECT_EQ(otraBarra->value(), 50);

    QListWidget lista;
    for (int i = 0; i < 100; ++i)
        lista.addItem(QString::number(i));
    lista.resize(200, 150);
    lista.show();
    QLineEdit linea("texto");
    ASSERT_TRUE(mw.InitMouseWheel(&lista));
    ASSERT_TRUE(mw.InitMouseWheel(&linea));
    rueda(&lista, -120);
    EXPECT_EQ(lista.verticalScrollBar()->value(), QApplication::wheelScrollLines());
    EXPECT_FALSE(rueda(&linea, -120));
    EXPECT_EQ(linea.text(), "texto");
}

TEST_F(clsMWTest, MistakesAreReportedAndLogged)
{
    clsMW mw;
    QScrollBar barra(Qt::Vertical);
    barra.setRange(0, 10);
    std::unique_ptr<QWidget> destruida = std::make_unique<QWidget>();
    QPointer<QWidget> puntero = destruida.get();
    destruida.reset();

    dialogos.expectMessage(ui::vbOK, "Invalid window handle.");
    dialogos.expectMessage(ui::vbOK, "Invalid window handle.");
    dialogos.expectMessage(ui::vbOK, "Window handle is already subclassed.");
    EXPECT_FALSE(mw.InitMouseWheel(nullptr));
    EXPECT_FALSE(mw.InitMouseWheel(puntero));
    EXPECT_TRUE(mw.InitMouseWheel(&barra));
    EXPECT_FALSE(mw.InitMouseWheel(&barra));
    ASSERT_EQ(dialogos.shown().size(), 3u);
    for (const auto& caja : dialogos.shown()) {
        EXPECT_EQ(caja.title, "Error in clsMW.ssc_Subclass");
        EXPECT_EQ(caja.style, 48);
    }
    EXPECT_EQ(dialogos.shown()[2].text, "Window handle is already subclassed.");
    rueda(&barra, -120); // the first watch keeps working, once
    EXPECT_EQ(barra.value(), 1);

    const QStringList lineas = lineasRegistro();
    ASSERT_EQ(lineas.size(), 3);
    EXPECT_TRUE(lineas[0].contains("clsMW.ssc_Subclass: Invalid window handle")) << lineas[0].toStdString();
    EXPECT_TRUE(lineas[2].contains("clsMW.ssc_Subclass: Window handle is already subclassed"))
        << lineas[2].toStdString();
}

TEST_F(clsMWTest, WidgetDestroyedBeforeTheObject)
{
    auto mw = std::make_unique<clsMW>();
    auto grilla = std::make_unique<GrillaFlex>();
    auto barra = std::make_unique<QScrollBar>(Qt::Vertical);
    ASSERT_TRUE(mw->InitMouseWheel(grilla.get()));
    ASSERT_TRUE(mw->InitMouseWheel(barra.get()));
    grilla.reset();
    // A new widget (perhaps where the old one was) is a widget of its own.
    auto nueva = std::make_unique<GrillaFlex>();
    EXPECT_TRUE(mw->InitMouseWheel(nueva.get()));
    barra->setRange(0, 10);
    rueda(barra.get(), -120);
    EXPECT_EQ(barra->value(), 1);
    mw.reset(); // ends with one widget gone and two alive
    rueda(barra.get(), -120);
    EXPECT_EQ(barra->value(), 1 + QApplication::wheelScrollLines());
}

} // namespace
