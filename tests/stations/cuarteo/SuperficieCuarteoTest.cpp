// The quartering screen on a 1024x768 window, where its surface scrolls and the
// output grid is larger than the view: the mouse finds every control where the
// operator sees it, and the view moves only for the keyboard.
#include "EstacionEnPrueba.h"
#include "PantallaChica.h"
#include <QListWidget>

namespace {

class SuperficieCuarteo : public EstacionEnPrueba {
protected:
    // The screen as it opens on a small screen: the window is 1024x768 when it shows.
    frmCuartDesp& abrirChica(const QString& extra = QString())
    {
        pantalla = std::make_unique<frmCuartDesp>();
        pantalla->Form_Load(parametros() + extra);
        pantalla->chkPantalla->setChecked(true);
        pantalla->resize(pantalla::kChica);
        pantalla->show();
        pantalla->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(pantalla.get()));
        return *pantalla;
    }

    QPoint vista() const { return pantalla::vista(*pantalla); }
    QWidget* vistaArea() const { return pantalla::vistaArea(*pantalla); }
    // The grid's cell (fila, columna) as the view shows it, in the view.
    QRect enVista(int fila, int columna) const
    {
        const QRect celda = grilla()->visualRect(grilla()->model()->index(fila - 1, columna));
        return {grilla()->viewport()->mapTo(vistaArea(), celda.topLeft()), celda.size()};
    }
    void clicCelda(int fila, int columna, bool doble = false) { pantalla::clicCelda(grilla(), fila, columna, doble); }
};

TEST_F(SuperficieCuarteo, UnClicEnUnaFilaLaTomaYElSiguienteCaeDondeSeVe)
{
    frmCuartDesp& p = abrirChica();
    ASSERT_GT(grilla()->width(), vistaArea()->width()) << "the grid is larger than the view";
    // Down to the buttons under the grid, as the operator scrolls to reach them.
    pantalla::desplazar(p, 0, 1000);
    const QPoint antes = vista();
    ASSERT_GT(antes.y(), 0);
    ASSERT_TRUE(pantalla::aLaVista(p, p.CmdBorrarCuarteo));
    ASSERT_TRUE(vistaArea()->rect().contains(enVista(2, 1)));
    const QPoint dondeBorrar = p.CmdBorrarCuarteo->mapTo(&p, p.CmdBorrarCuarteo->rect().center());

    clicCelda(2, 1);
    EXPECT_EQ(vista(), antes);
    EXPECT_EQ(p.prevRow, 2);
    EXPECT_EQ(grilla()->CellBackColor(), 0x00FFFFu); // the row highlighted
    EXPECT_EQ(campo(2)->text(), grilla()->TextMatrix(2, 2));
    EXPECT_FALSE(campo(2)->text().isEmpty());
    EXPECT_EQ(campo(3)->text().trimmed(), QStringLiteral("10120"));
    EXPECT_EQ(campo(7)->text(), grilla()->TextMatrix(2, 3));
    EXPECT_EQ(p.lblplanilla->text(), grilla()->TextMatrix(2, 4));

    // The next click lands on "Borrar", where the operator sees it: the question
    // is asked, and no label is reprinted.
    dialogos.expectMessage(ui::vbNo, QStringLiteral("Esta seguro de borrar el registro seleccionado?"));
    pantalla::clic(&p, dondeBorrar);
    EXPECT_TRUE(dialogos.allConsumed());
    EXPECT_TRUE(p.etiquetasPedidas.empty());
    EXPECT_EQ(piezasDe(2), 5);
    EXPECT_EQ(vista(), antes);
}

TEST_F(SuperficieCuarteo, ElModoEdicionAbreSinDesplazarYElPrimerDobleClicAbreElEditor)
{
    frmCuartDesp& p = abrirChica(QStringLiteral("@ParametroAdicional=Edita;"));
    // The window opens with the focus on the grid (the fields before it are
    // disabled in edit mode), the view at the top left.
    EXPECT_EQ(QApplication::focusWidget(), grilla());
    EXPECT_EQ(vista(), QPoint(0, 0));

    // The operator scrolls back if it was not, types in the run field and then
    // double-clicks a weight: the first double-click opens the editor.
    pantalla::desplazar(p, 0, 0);
    pantalla::clic(campo(6), campo(6)->rect().center());
    ASSERT_EQ(QApplication::focusWidget(), campo(6));
    clicCelda(1, 2, true);
    EXPECT_TRUE(p.txtEdit->isVisible());
    EXPECT_EQ(grilla()->Row(), 1);
    EXPECT_EQ(grilla()->Col(), 2);
    EXPECT_EQ(p.txtEdit->text(), grilla()->TextMatrix(1, 2));
    EXPECT_EQ(vista(), QPoint(0, 0));
}

TEST_F(SuperficieCuarteo, ElTecladoTraeLoOcultoYDeLaGrillaSoloSuCelda)
{
    frmCuartDesp& p = abrirChica();
    // Tab from the run field reaches "Cargar", which the view hides: it comes into view.
    pantalla::clic(campo(6), campo(6)->rect().center());
    pantalla::desplazar(p, 1000, 1000);
    ASSERT_FALSE(pantalla::aLaVista(p, p.CmdIniciar));
    QTest::keyClick(campo(6), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), p.CmdIniciar);
    EXPECT_TRUE(pantalla::aLaVista(p, p.CmdIniciar));

    // Tab from the product list into the grid, larger than the view: its current
    // cell shows, so nothing moves; the grid's far edge is never brought in.
    pantalla::desplazar(p, 0, 0);
    clicCelda(2, 1);
    const QPoint bajoLaLista(20, p.LstProductos->viewport()->height() - 20); // below its few products
    pantalla::clic(p.LstProductos->viewport(), bajoLaLista);
    ASSERT_EQ(QApplication::focusWidget(), p.LstProductos);
    ASSERT_EQ(vista(), QPoint(0, 0));
    QTest::keyClick(p.LstProductos, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), grilla());
    EXPECT_EQ(vista(), QPoint(0, 0));

    // With the view scrolled to the right, past the current cell, the keyboard
    // brings back the cell only.
    pantalla::desplazar(p, 1000, 0);
    ASSERT_FALSE(vistaArea()->rect().contains(enVista(2, 1)));
    pantalla::clic(p.LstProductos->viewport(), bajoLaLista);
    ASSERT_EQ(QApplication::focusWidget(), p.LstProductos);
    QTest::keyClick(p.LstProductos, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), grilla());
    EXPECT_TRUE(vistaArea()->rect().contains(enVista(2, 1)));
    EXPECT_GT(vista().x(), 0) << "moved only as far as the cell";
    EXPECT_EQ(vista().y(), 0);

    // Tab goes on from the grid to the next control and Shift+Tab comes back: the
    // grid keeps no keyboard operator in.
    QTest::keyClick(grilla(), Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), grilla());
    EXPECT_FALSE(p.txtEdit->isVisible()) << "a Tab is no typed character";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), grilla());
}

TEST_F(SuperficieCuarteo, ElEstadoDeLaBalanzaSeLeeEntero)
{
    frmCuartDesp& p = abrirChica();
    EXPECT_EQ(pantalla::estadoDeBalanzaCortado(p, p.lblDesc), QString());
}

TEST_F(SuperficieCuarteo, UnaVistaPreviaQueCierraDejaLaVistaComoEstaba)
{
    frmCuartDesp& p = abrirChica();
    pantalla::CierreVistaPrevia cierre;
    // The operator scrolls until the top of "Planilla" shows under the grid and
    // clicks it there.
    QPushButton* planilla = p.cmdImprimirRomaneoInterno;
    pantalla::desplazar(p, 0, planilla->y() + 12 - vistaArea()->height());
    const QPoint antes = vista();
    ASSERT_FALSE(pantalla::aLaVista(p, planilla));
    pantalla::clic(planilla, QPoint(planilla->width() / 2, 6));
    EXPECT_EQ(cierre.titulos.size(), 1) << "the click reaches the button and shows the sheet";
    ASSERT_TRUE(pantalla::reactivar(p));
    // The focus is back on the button, and the view where the operator left it.
    EXPECT_EQ(QApplication::focusWidget(), planilla);
    EXPECT_EQ(vista(), antes);
}

} // namespace
