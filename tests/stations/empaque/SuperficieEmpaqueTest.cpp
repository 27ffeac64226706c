// The packing screen on a 1024x768 window, where its surface is wider than the
// view and the box grid is cut at the right edge: the mouse finds every control
// where the operator sees it, and the view moves only for the keyboard.
#include "EmpaqueEnPrueba.h"
#include "PantallaChica.h"
#include "TestPaths.h"
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>

namespace {

class SuperficieEmpaque : public EmpaqueEnPrueba {
protected:
    // The screen as it opens on a small screen: the window is 1024x768 when it shows.
    frmEmpaque2024& abrirChica(const QString& modo = QString())
    {
        pantalla = std::make_unique<frmEmpaque2024>();
        pantalla->Form_Load(QStringLiteral("@Server=(local);@DbName=demo;@Usuario=operador;@Password=operador;@Caja=1;"
                                           "@ParametroAdicional=")
                            + modo + QStringLiteral(";"));
        pantalla->resize(pantalla::kChica);
        pantalla->show();
        pantalla->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(pantalla.get()));
        return *pantalla;
    }

    QPoint vista() const { return pantalla::vista(*pantalla); }
    QWidget* vistaArea() const { return pantalla::vistaArea(*pantalla); }
    void clicCelda(int fila, int columna, bool doble = false) { pantalla::clicCelda(grilla(), fila, columna, doble); }
    // A click on the product list below its products: the list takes the focus.
    void clicEnLaLista()
    {
        QWidget* lista = pantalla->LstProductos->viewport();
        pantalla::clic(lista, QPoint(20, lista->height() - 20));
    }
    long cajas() { return cuenta(QStringLiteral("SELECT COUNT(*) FROM V_MV_TROPA_EMPAQUE WHERE IDPREPARACION = 1")); }
};

TEST_F(SuperficieEmpaque, UnClicEnUnaFilaLaTomaYElSiguienteCaeDondeSeVe)
{
    frmEmpaque2024& p = abrirChica();
    ASSERT_EQ(vista(), QPoint(0, 0));
    ASSERT_FALSE(pantalla::aLaVista(p, grilla())) << "the view cuts the grid at its right edge";
    const QPoint dondeBorrar = p.CmdBorrarCuarteo->mapTo(&p, p.CmdBorrarCuarteo->rect().center());

    clicCelda(2, 1);
    EXPECT_EQ(vista(), QPoint(0, 0));
    EXPECT_EQ(p.prevRow, 2);
    EXPECT_EQ(campo(3)->text().trimmed(), QStringLiteral("20108"));
    EXPECT_EQ(campo(2)->text(), grilla()->TextMatrix(2, 2));
    EXPECT_EQ(campo(7)->text(), grilla()->TextMatrix(2, 3));
    EXPECT_EQ(campo(8)->text(), QStringLiteral("3"));
    EXPECT_EQ(p.lblplanilla->text(), grilla()->TextMatrix(2, 4));

    // The next click lands on "Borrar", where the operator sees it: the question
    // is asked, and no box is rewritten or its label reprinted.
    const long antes = cajas();
    dialogos.expectMessage(ui::vbNo, QStringLiteral("Esta seguro de borrar el registro seleccionado?"));
    pantalla::clic(&p, dondeBorrar);
    EXPECT_TRUE(dialogos.allConsumed());
    EXPECT_TRUE(pdfs().isEmpty());
    EXPECT_EQ(cajas(), antes);
    EXPECT_EQ(vista(), QPoint(0, 0));
}

TEST_F(SuperficieEmpaque, EnModoEdicionElPrimerDobleClicEnKgAbreElEditor)
{
    frmEmpaque2024& p = abrirChica(QStringLiteral("Edita"));
    ASSERT_EQ(vista(), QPoint(0, 0));
    ASSERT_NE(QApplication::focusWidget(), grilla());
    clicCelda(1, 2, true);
    EXPECT_TRUE(p.txtEdit->isVisible());
    EXPECT_EQ(grilla()->Row(), 1);
    EXPECT_EQ(grilla()->Col(), 2);
    EXPECT_EQ(p.txtEdit->text(), grilla()->TextMatrix(1, 2));
    EXPECT_EQ(vista(), QPoint(0, 0));
}

TEST_F(SuperficieEmpaque, ElTecladoTraeLaGrillaALaVistaYElMouseNoLaMueve)
{
    frmEmpaque2024& p = abrirChica();
    // Tab from the product list reaches the grid, which the view cuts: the grid
    // fits in the view, and comes into view whole.
    clicEnLaLista();
    ASSERT_EQ(QApplication::focusWidget(), p.LstProductos);
    QTest::keyClick(p.LstProductos, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), grilla());
    EXPECT_TRUE(pantalla::aLaVista(p, grilla()));
    EXPECT_GT(vista().x(), 0);

    // The operator scrolls back and takes a row with the mouse: nothing moves.
    pantalla::desplazar(p, 0, 0);
    clicEnLaLista();
    ASSERT_FALSE(pantalla::aLaVista(p, grilla()));
    clicCelda(1, 1);
    EXPECT_EQ(QApplication::focusWidget(), grilla());
    EXPECT_EQ(p.prevRow, 1);
    EXPECT_EQ(campo(3)->text().trimmed(), QStringLiteral("20101"));
    EXPECT_EQ(vista(), QPoint(0, 0));

    // Tab goes on from the grid to the next control and Shift+Tab comes back: the
    // grid keeps no keyboard operator in.
    QTest::keyClick(grilla(), Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), grilla());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), grilla());
}

TEST_F(SuperficieEmpaque, ElEstadoDeLaBalanzaSeLeeEntero)
{
    frmEmpaque2024& p = abrirChica();
    EXPECT_EQ(pantalla::estadoDeBalanzaCortado(p, p.balanza().lblDesc), QString());
}

TEST_F(SuperficieEmpaque, UnaVistaPreviaQueCierraDejaLaVistaComoEstaba)
{
    frmEmpaque2024& p = abrirChica();
    pantalla::CierreVistaPrevia cierre;
    // "Planilla" ends the row of buttons under the grid, cut by the view's right
    // edge: the operator clicks the part that shows.
    QPushButton* planilla = p.cmdImprimirRomaneoInterno;
    ASSERT_FALSE(pantalla::aLaVista(p, planilla));
    const int muestra = vistaArea()->width() - planilla->mapTo(vistaArea(), QPoint(0, 0)).x();
    ASSERT_GT(muestra, 4);
    pantalla::clic(planilla, QPoint(muestra / 2, planilla->height() / 2));
    EXPECT_EQ(cierre.titulos.size(), 1) << "the click reaches the button and shows the sheet";
    ASSERT_TRUE(pantalla::reactivar(p));
    // The focus is back on the button, and the view where the operator left it.
    EXPECT_EQ(QApplication::focusWidget(), planilla);
    EXPECT_EQ(vista(), QPoint(0, 0));
}

// Edit mode: a cell corrected in place and confirmed with Enter, Up or Down
// leaves the view where it was, so the next click lands where the operator aims.
TEST_F(SuperficieEmpaque, EnModoEdicionConfirmarUnaCeldaNoMueveLaVista)
{
    for (const Qt::Key tecla : {Qt::Key_Return, Qt::Key_Down, Qt::Key_Up}) {
        SCOPED_TRACE(QTest::toString(tecla));
        frmEmpaque2024& p = abrirChica(QStringLiteral("Edita"));
        ASSERT_EQ(vista(), QPoint(0, 0));
        const int fila = tecla == Qt::Key_Up ? 2 : 1;
        clicCelda(fila, 2, true);
        ASSERT_TRUE(p.txtEdit->isVisible());
        p.txtEdit->selectAll();
        QTest::keyClicks(p.txtEdit, QStringLiteral("20,5"));
        QTest::keyClick(p.txtEdit, tecla);
        EXPECT_FALSE(p.txtEdit->isVisible());
        EXPECT_EQ(grilla()->TextMatrix(fila, 2), QStringLiteral("20,5"));
        EXPECT_EQ(vista(), QPoint(0, 0)) << "the view moved for a cell in view";
        // The next click is on the grid's next row, where the operator sees it.
        clicCelda(fila == 1 ? 2 : 1, 2);
        EXPECT_EQ(p.prevRow, fila == 1 ? 2 : 1);
        EXPECT_EQ(vista(), QPoint(0, 0));
        pantalla.reset();
    }
}

// Each stored box shows in the grid by its first columns (sequence, article,
// weight), as on the quartering station; every column says what it holds.
TEST_F(SuperficieEmpaque, LaCajaGrabadaSeVePorSusPrimerasColumnas)
{
    frmEmpaque2024& p = abrirChica();
    p.ChkImprimir->setChecked(false);
    for (int c = 0; c < grilla()->Cols(); ++c)
        EXPECT_FALSE(grilla()->TextMatrix(0, c).trimmed().isEmpty()) << "column " << c << " has no header";
    for (const char* kilos : {"10", "11,5", "12"}) {
        SCOPED_TRACE(kilos);
        campo(3)->setText(QStringLiteral("20101"));
        campo(8)->setText(QStringLiteral("2"));
        campo(2)->setText(QString::fromLatin1(kilos));
        p.CmdAgregar->click();
        const int fila = grilla()->Rows() - 2; // the box just stored, above the empty last row
        ASSERT_EQ(grilla()->TextMatrix(fila, 2), QString::fromLatin1(kilos));
        EXPECT_EQ(p.prevRow, fila);
        QWidget* vista = grilla()->viewport();
        for (int c = 0; c <= 2; ++c) {
            const QRect celda = grilla()->visualRect(grilla()->model()->index(fila - 1, c));
            EXPECT_TRUE(vista->rect().contains(celda)) << "column " << c << " of the stored box is out of sight";
        }
    }
    EXPECT_TRUE(p.grab().save(testpaths::screenshotFile(QStringLiteral("empaque-caja-grabada-1024x768.png"))));
}

} // namespace
