// The scrolled surface of a station screen: the view stays where the operator
// left it until the operator scrolls or the focus goes to a control it hides.
#include "platform/suite/widgets/SuperficieDesplazable.h"
#include <QDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTableWidget>
#include <QTimer>
#include <QWindow>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

TEST(SuperficieDesplazable, TheViewMovesOnlyWhenTheOperatorOrTheFocusAsks)
{
    QMainWindow ventana;
    SuperficieDesplazable s(ventana, QSize(1200, 900));
    auto* arriba = new QLineEdit(s.superficie());
    arriba->setGeometry(10, 10, 100, 24);
    auto* medio = new QLineEdit(s.superficie());
    medio->setGeometry(10, 300, 100, 24);
    auto* abajo = new QLineEdit(s.superficie());
    abajo->setGeometry(10, 860, 100, 24);
    ventana.resize(800, 500);
    ventana.show();
    ventana.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));
    QScrollBar* barra = s.area()->verticalScrollBar();
    ASSERT_GT(barra->maximum(), 100);

    // The operator scrolls: the view stays there.
    barra->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    barra->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    const int operador = barra->value();
    ASSERT_GT(operador, 0);
    // Nobody asked: a move from the program, a status bar growing and shrinking.
    barra->setValue(0);
    EXPECT_EQ(barra->value(), operador);
    ventana.statusBar()->showMessage(QStringLiteral("Registro grabado"));
    ventana.statusBar()->setMinimumHeight(60);
    QTest::qWait(20);
    ventana.statusBar()->setMinimumHeight(0);
    ventana.statusBar()->clearMessage();
    QTest::qWait(20);
    EXPECT_EQ(barra->value(), operador);
    // A control in view takes the focus: nothing moves.
    medio->setFocus();
    QTest::qWait(20);
    EXPECT_EQ(barra->value(), operador);
    // A hidden one: the view brings it in, and stays there.
    abajo->setFocus();
    QTest::qWait(20);
    EXPECT_GT(barra->value(), operador);
    EXPECT_TRUE(s.area()->viewport()->rect().contains(QRect(abajo->mapTo(s.area()->viewport(), QPoint()), abajo->size())))
        << barra->value() << " " << s.area()->viewport()->height();
    arriba->setFocus();
    QTest::qWait(20);
    EXPECT_EQ(barra->value(), 2); // the control and a margin of 8 pixels above it
}

namespace {

// A window of 800x500 on a surface of 1200x900, shown and active.
struct Ventana {
    QMainWindow ventana;
    SuperficieDesplazable s{ventana, QSize(1200, 900)};

    void mostrar()
    {
        ventana.resize(800, 500);
        ventana.show();
        ventana.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));
    }
    QPoint vista() const { return {s.area()->horizontalScrollBar()->value(), s.area()->verticalScrollBar()->value()}; }
    QRect enVista(const QWidget* w, QRect r) const { return {w->mapTo(s.area()->viewport(), r.topLeft()), r.size()}; }
    bool aLaVista(const QWidget* w, QRect r) const { return s.area()->viewport()->rect().contains(enVista(w, r)); }
    bool aLaVista(const QWidget* w) const { return aLaVista(w, w->rect()); }
    // The operator's mouse on the window: press and release go to what lies there.
    void clic(QWidget* w, QPoint p)
    {
        QTest::mouseClick(ventana.windowHandle(), Qt::LeftButton, {}, w->mapTo(&ventana, p));
    }
};

QLineEdit* caja(QWidget* en, QRect lugar)
{
    auto* c = new QLineEdit(en);
    c->setGeometry(lugar);
    return c;
}

} // namespace

TEST(SuperficieDesplazable, APressNeverMovesTheViewTheKeyboardBringsInWhatItHides)
{
    Ventana v;
    QLineEdit* cortada = caja(v.s.superficie(), {700, 10, 200, 24}); // cut by the view's right edge
    QLineEdit* oculta = caja(v.s.superficie(), {10, 860, 100, 24});
    QWidget::setTabOrder(cortada, oculta);
    v.mostrar();
    ASSERT_FALSE(v.aLaVista(cortada));

    v.clic(cortada, {20, 12});
    EXPECT_EQ(QApplication::focusWidget(), cortada);
    EXPECT_EQ(v.vista(), QPoint(0, 0));

    QTest::keyClick(cortada, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), oculta);
    EXPECT_TRUE(v.aLaVista(oculta));
    EXPECT_EQ(v.vista().x(), 0);
}

TEST(SuperficieDesplazable, OfAControlLargerThanTheViewOnlyItsCurrentCellComesIntoView)
{
    Ventana v;
    QLineEdit* antes = caja(v.s.superficie(), {10, 10, 100, 24});
    auto* tabla = new QTableWidget(30, 12, v.s.superficie());
    tabla->setGeometry(10, 300, 1180, 360); // wider than the view, not as tall
    QWidget::setTabOrder(antes, tabla);
    v.mostrar();
    auto celda = [&](int fila, int columna) {
        const QRect r = tabla->visualRect(tabla->model()->index(fila, columna));
        return v.enVista(tabla->viewport(), r);
    };
    const QRect vista = v.s.area()->viewport()->rect();

    // The current cell shows: nothing moves, the table's far edges stay out.
    tabla->setCurrentCell(0, 1);
    antes->setFocus();
    ASSERT_EQ(v.vista(), QPoint(0, 0));
    QTest::keyClick(antes, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), tabla);
    EXPECT_EQ(v.vista(), QPoint(0, 0));

    // A current cell the view hides comes into view, and only as far as the cell.
    tabla->setCurrentCell(2, 10);
    ASSERT_FALSE(vista.contains(celda(2, 10)));
    antes->setFocus();
    QTest::keyClick(antes, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), tabla);
    EXPECT_TRUE(vista.contains(celda(2, 10)));
    EXPECT_FALSE(v.aLaVista(tabla, {tabla->width() - 1, 0, 1, 1})) << "the table's far edge";
    EXPECT_LT(v.vista().y(), v.s.area()->verticalScrollBar()->maximum());
}

// A grid the view could show whole but cuts: its cell editor closing gives the
// grid the focus back without moving the view; Tab to the grid still brings it in.
TEST(SuperficieDesplazable, TheFocusBackFromAControlsOwnEditorLeavesTheView)
{
    Ventana v;
    QLineEdit* antes = caja(v.s.superficie(), {10, 10, 100, 24});
    auto* tabla = new QTableWidget(5, 6, v.s.superficie());
    tabla->setGeometry(300, 100, 600, 200); // cut by the view's right edge
    auto* editor = new QLineEdit(tabla->viewport());
    editor->setGeometry(tabla->visualRect(tabla->model()->index(0, 1)));
    QWidget::setTabOrder(antes, tabla);
    v.mostrar();
    ASSERT_FALSE(v.aLaVista(tabla, tabla->rect()));

    editor->setFocus();
    QTest::qWait(20);
    ASSERT_EQ(v.vista(), QPoint(0, 0)) << "the editor shows whole";
    tabla->setFocus(); // the editor closing
    QTest::qWait(20);
    EXPECT_EQ(v.vista(), QPoint(0, 0));

    antes->setFocus();
    QTest::keyClick(antes, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), tabla);
    EXPECT_TRUE(v.aLaVista(tabla, tabla->rect()));
}

TEST(SuperficieDesplazable, TheFocusComingBackWithTheWindowFindsTheViewAsItWas)
{
    Ventana v;
    auto* tabla = new QTableWidget(40, 4, v.s.superficie()); // first in the focus chain
    tabla->setGeometry(10, 300, 400, 590);                    // taller than the view
    tabla->setCurrentCell(39, 0);                             // its current cell below the view
    QLineEdit* cortada = caja(v.s.superficie(), {700, 10, 200, 24});
    QLineEdit* oculta = caja(v.s.superficie(), {10, 860, 100, 24});
    v.mostrar();
    // The window opens with the focus on the table: the view stays at the top left.
    ASSERT_EQ(QApplication::focusWidget(), tabla);
    EXPECT_EQ(v.vista(), QPoint(0, 0));

    // A dialog opens and closes over a focused control the view cuts: nothing moves.
    v.clic(cortada, {20, 12});
    ASSERT_EQ(QApplication::focusWidget(), cortada);
    auto dialogo = [&](const std::function<void()>& mientras) {
        QDialog d(&v.ventana);
        QTimer::singleShot(0, &d, [&] {
            EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
            mientras();
            d.reject();
        });
        d.exec();
        v.ventana.activateWindow(); // as the window manager gives it back
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &v.ventana; }));
    };
    dialogo([] {});
    EXPECT_EQ(QApplication::focusWidget(), cortada);
    EXPECT_EQ(v.vista(), QPoint(0, 0));

    // The program moved the focus to a hidden control meanwhile: it comes into view.
    dialogo([&] { oculta->setFocus(); });
    EXPECT_EQ(QApplication::focusWidget(), oculta);
    EXPECT_TRUE(v.aLaVista(oculta));
}
