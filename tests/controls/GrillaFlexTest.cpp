// The flexible grid on screen: rows appended one by one come into view and bring
// the vertical scroll bar in (and removing them takes it away), painting a row
// at once leaves the colours, current cell and scrolling that painting it cell
// by cell through the current cell leaves, and the grid's short layout after a
// row is added leaves everything where the table's full layout leaves it.
#include "controls/CeldasGrilla.h"
#include "controls/GrillaFlex.h"
#include <QApplication>
#include <QHeaderView>
#include <QProxyStyle>
#include <QScrollBar>
#include <gtest/gtest.h>
#include <memory>
#include <string>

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

// The same grid, laid out by the table's full layout every time and scrolled by
// the scroll area's own slots (which flash the bars).
class GrillaDeReferencia : public GrillaFlex {
public:
    GrillaDeReferencia()
    {
        for (QScrollBar* barra : {horizontalScrollBar(), verticalScrollBar()}) {
            QObject::disconnect(barra, &QScrollBar::valueChanged, this, nullptr);
            const bool horizontal = barra == horizontalScrollBar();
            EXPECT_TRUE(QObject::connect(barra, SIGNAL(valueChanged(int)), this,
                                         horizontal ? SLOT(_q_hslide(int)) : SLOT(_q_vslide(int))));
        }
    }

protected:
    void updateGeometries() override { QTableView::updateGeometries(); }
};

// What a layout decides and the operator sees: bars, offsets, places, the current
// cell's rectangle and whether it is cut off.
std::string estado(GrillaFlex& g)
{
    std::string s;
    auto barra = [&](const char* nombre, const QScrollBar* b) {
        s += std::string(nombre) + "=" + std::to_string(b->minimum()) + ".." + std::to_string(b->maximum()) + " v"
             + std::to_string(b->value()) + " p" + std::to_string(b->pageStep()) + " s" + std::to_string(b->singleStep())
             + (b->isVisible() ? " visible " : " ") + (b->isHidden() ? "escondida " : "")
             + (b->parentWidget()->isHidden() ? "oculta; " : "puesta; ");
    };
    auto rect = [&](const char* nombre, const QRect& r) {
        s += std::string(nombre) + "=" + std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width())
             + "x" + std::to_string(r.height()) + "; ";
    };
    barra("V", g.verticalScrollBar());
    barra("H", g.horizontalScrollBar());
    s += "filas@" + std::to_string(g.verticalHeader()->offset()) + " columnas@" + std::to_string(g.horizontalHeader()->offset())
         + "; ";
    rect("vista", g.viewport()->geometry());
    rect("cabecera", g.horizontalHeader()->geometry());
    rect("celda", g.visualRect(g.currentIndex()));
    s += "arriba " + std::to_string(g.TopRow()) + (g.CeldaActualCortada() ? " cortada" : " entera");
    return s;
}

TEST(GrillaFlex, LaDisposicionAlAgregarFilasEsLaDeLaTablaCompleta)
{
    // Grid heights around whole rows, shown and hidden, starting empty, with a
    // few rows or already full; rows appended as the station appends a recorded
    // piece, events pumped on some of them; then resized, a taller row, rows
    // taken out and the heading hidden, each compared after every step; last, a
    // style whose bars fade in and out (flashed when scrolled), set once built.
    class BarrasTransitorias : public QProxyStyle {
    public:
        int styleHint(StyleHint pista, const QStyleOption* opcion, const QWidget* w, QStyleHintReturn* r) const override
        {
            return pista == SH_ScrollBar_Transient ? 1 : QProxyStyle::styleHint(pista, opcion, w, r);
        }
    };
    struct Caso {
        int alto;
        bool visible;
        int filasIniciales;
        bool transitorias = false;
    };
    const Caso casos[] = {{60, true, 0},    {100, true, 1},   {161, true, 3},       {160, true, 40},
                          {300, true, 2},   {100, false, 0},  {161, false, 5},      {250, false, 30},
                          {160, true, 10, true}};
    for (const Caso& caso : casos) {
        BarrasTransitorias estilo; // outlives the grids that use it
        GrillaFlex rapida;
        GrillaDeReferencia completa;
        for (GrillaFlex* g : {static_cast<GrillaFlex*>(&rapida), static_cast<GrillaFlex*>(&completa)}) {
            if (caso.transitorias) {
                for (QScrollBar* barra : {g->horizontalScrollBar(), g->verticalScrollBar()})
                    barra->setStyle(&estilo);
                g->setStyle(&estilo);
            }
            g->resize(300, caso.alto);
            g->setCols(kColumnas);
            g->setRows(caso.filasIniciales + 1);
            for (int c = 0; c < kColumnas; ++c)
                g->setColWidth(c, 60 * GrillaFlex::kTwipsPorPixel);
            if (caso.visible)
                g->show();
            asentar();
        }
        const std::string nombre = "alto " + std::to_string(caso.alto) + (caso.visible ? " visible" : " oculta") + ", "
                                   + std::to_string(caso.filasIniciales) + " filas" + (caso.transitorias ? ", transitorias" : "");
        auto paso = [&](int i, auto&& hacer) {
            hacer(rapida);
            hacer(completa);
            if (i % 3 == 0) {
                asentar();
            }
            ASSERT_EQ(estado(rapida), estado(completa)) << nombre << ", paso " << i;
        };
        for (int i = 0; i < 24; ++i) {
            paso(i, [&](GrillaFlex& g) {
                const int fila = g.Rows() - 1;
                g.setTextMatrix(fila, 0, QString::number(i));
                g.setCeldaActual(fila, 1);
                g.setRows(g.Rows() + 1);
                g.MostrarCeldaCortada();
                g.RecorrerFila(fila);
                if (i == 8)
                    g.resize(g.width() + 40, g.height() + 23);
                if (i == 12)
                    g.setRowHeight(fila - 1, 37);
                if (i == 16)
                    g.horizontalHeader()->hide();
                if (i == 20)
                    g.horizontalHeader()->show();
            });
        }
        paso(30, [](GrillaFlex& g) {
            g.setRows(3);
            g.setCeldaActual(2, 0);
        });
        paso(31, [](GrillaFlex& g) {
            g.setRows(g.Rows() + 1);
            g.MostrarCeldaCortada();
        });
        paso(32, [](GrillaFlex& g) {
            g.setRows(60);
            g.setTopRow(40);
            g.horizontalScrollBar()->setValue(4);
        });
        paso(33, [](GrillaFlex& g) {
            g.setTopRow(2);
            g.horizontalScrollBar()->setValue(1);
        });
        // Hidden and moved rows and columns, then rows appended at the end again.
        paso(34, [](GrillaFlex& g) {
            g.setRowHidden(10, true);
            g.setRowHidden(2, true);
            g.setColumnHidden(9, true);
            g.horizontalHeader()->moveSection(10, 0);
            g.verticalHeader()->moveSection(58, 1);
            // A hidden row and a tall one among the last ones.
            g.verticalHeader()->moveSection(g.verticalHeader()->visualIndex(10), 56);
            g.setRowHeight(11, 50);
            g.verticalHeader()->moveSection(g.verticalHeader()->visualIndex(11), 57);
        });
        for (int i = 35; i < 41; ++i) {
            paso(i, [&](GrillaFlex& g) {
                const int fila = g.Rows() - 1;
                g.setCeldaActual(fila, 1);
                g.setRows(g.Rows() + 1);
                g.MostrarCeldaCortada();
                g.RecorrerFila(fila);
            });
        }
    }
}

} // namespace
