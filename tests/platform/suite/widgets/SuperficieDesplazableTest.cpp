// The scrolled surface of a station screen: the view stays where the operator
// left it until the operator scrolls or the focus goes to a control it hides.
#include "platform/suite/widgets/SuperficieDesplazable.h"
#include <QLineEdit>
#include <QMainWindow>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>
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
