// The flexible grid on screen: rows appended one by one come into view and bring
// the vertical scroll bar in (and removing them takes it away), and painting a
// row at once leaves the colours, current cell and scrolling that painting it
// cell by cell through the current cell leaves.
#include "controls/CeldasGrilla.h"
#include "controls/GrillaFlex.h"
#include <QApplication>
#include <QScrollBar>
#include <gtest/gtest.h>
#include <memory>

namespace {

constexpr int kColumnas = 11;

// What the event loop has pending, and what that posts in turn (a layout posts
// the placing of the scroll bars).
void asentar()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// A shown grid narrower and lower than its rows and columns.
std::unique_ptr<GrillaFlex> grillaVisible(int filas)
{
    auto g = std::make_unique<GrillaFlex>();
    g->resize(300, 160);
    g->setCols(kColumnas);
    g->setRows(filas + 1);
    for (int c = 0; c < kColumnas; ++c)
        g->setColWidth(c, 80 * GrillaFlex::kTwipsPorPixel);
    g->show();
    asentar();
    return g;
}

TEST(GrillaFlex, FilasAgregadasEntranEnVistaYTraenLaBarra)
{
    auto g = grillaVisible(1);
    QScrollBar* barra = g->verticalScrollBar();
    EXPECT_FALSE(barra->isVisible());
    for (int i = 0; i < 20; ++i) {
        const int fila = g->Rows() - 1;
        g->setTextMatrix(fila, 0, QString::number(i));
        g->setCeldaActual(fila, 1);
        g->setRows(g->Rows() + 1);
        g->MostrarCeldaCortada();
        asentar();
        EXPECT_FALSE(g->CeldaActualCortada()) << i;
    }
    EXPECT_TRUE(barra->isVisible());
    g->setRows(2);
    asentar();
    EXPECT_FALSE(barra->isVisible());
}

TEST(GrillaFlex, UnaFilaPintadaDeUnaVezComoCeldaPorCelda)
{
    // The same grid twice, scrolled away from the row, one painted through Col
    // cell by cell, the other with setColorFila and RecorrerFila.
    auto celdaPorCelda = grillaVisible(30);
    auto deUnaVez = grillaVisible(30);
    for (GrillaFlex* g : {celdaPorCelda.get(), deUnaVez.get()}) {
        g->setCeldaActual(25, 5);
        asentar();
    }
    const int fila = 3;
    celdaPorCelda->setRow(fila);
    for (int c = 0; c < kColumnas; ++c) {
        celdaPorCelda->setCol(c);
        celdaPorCelda->setCellBackColor(0x00FFFF);
    }
    deUnaVez->setColorFila(fila, 0x00FFFF);
    deUnaVez->RecorrerFila(fila);
    asentar();

    EXPECT_EQ(deUnaVez->Row(), celdaPorCelda->Row());
    EXPECT_EQ(deUnaVez->Col(), celdaPorCelda->Col());
    EXPECT_EQ(deUnaVez->currentIndex().row(), celdaPorCelda->currentIndex().row());
    EXPECT_EQ(deUnaVez->currentIndex().column(), celdaPorCelda->currentIndex().column());
    EXPECT_EQ(deUnaVez->verticalScrollBar()->value(), celdaPorCelda->verticalScrollBar()->value());
    EXPECT_EQ(deUnaVez->horizontalScrollBar()->value(), celdaPorCelda->horizontalScrollBar()->value());
    for (int c = 0; c < kColumnas; ++c)
        EXPECT_EQ(deUnaVez->celdas().color(fila - 1, c), celdaPorCelda->celdas().color(fila - 1, c)) << c;
}

} // namespace
