#include "SuperficieDesplazable.h"
#include <QApplication>
#include <QFrame>
#include <QMainWindow>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>

SuperficieDesplazable::SuperficieDesplazable(QMainWindow& ventana, QSize diseno) : QObject(&ventana)
{
    m_area = new QScrollArea(&ventana);
    m_area->setObjectName(QStringLiteral("DesplazamientoPantalla"));
    m_area->setFrameShape(QFrame::NoFrame);
    m_area->setWidgetResizable(true);
    m_area->setFocusPolicy(Qt::NoFocus); // the window opens in its first entry field
    m_superficie = new QWidget;
    m_superficie->setObjectName(QStringLiteral("Pantalla"));
    m_superficie->setMinimumSize(diseno);
    m_area->setWidget(m_superficie);
    ventana.setCentralWidget(m_area);
    vigilar(m_area->horizontalScrollBar(), m_horizontal);
    vigilar(m_area->verticalScrollBar(), m_vertical);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* ahora) { focoCambiado(ahora); });
}

void SuperficieDesplazable::vigilar(QScrollBar* barra, int& guardada)
{
    // The operator's own moves arrive as actions of the bar (mouse, wheel, keys);
    // the value they set is the one to keep.
    connect(barra, &QScrollBar::actionTriggered, this, [this] {
        m_pedido = true;
        QTimer::singleShot(0, this, [this] { m_pedido = false; });
    });
    connect(barra, &QScrollBar::valueChanged, this, [this, barra, &guardada](int valor) {
        if (m_pedido || valor == guardada) {
            guardada = valor;
            m_pedido = false; // the one move asked for is done
            return;
        }
        // A move nobody asked for goes back, as far as the bar's range allows.
        const int vuelta = std::clamp(guardada, barra->minimum(), barra->maximum());
        if (vuelta != valor)
            barra->setValue(vuelta);
        else
            guardada = valor;
    });
}

void SuperficieDesplazable::focoCambiado(QWidget* ahora)
{
    if (!ahora || !m_superficie->isAncestorOf(ahora) || !ahora->isVisible())
        return;
    // A control the view shows whole stays where it is; one it hides, or shows
    // in part, is brought into view.
    const QRect enVista(ahora->mapTo(m_area->viewport(), QPoint(0, 0)), ahora->size());
    if (m_area->viewport()->rect().contains(enVista))
        return;
    // The control with a small margin, on the surface.
    constexpr int kMargen = 8;
    const QRect enSuperficie =
        QRect(ahora->mapTo(m_superficie, QPoint(0, 0)), ahora->size()).adjusted(-kMargen, -kMargen, kMargen, kMargen);
    auto traer = [this](QScrollBar* barra, int& guardada, int desde, int hasta, int visible) {
        int valor = barra->value();
        if (desde < valor)
            valor = desde;
        else if (hasta > valor + visible)
            valor = hasta - visible;
        m_pedido = true;
        barra->setValue(std::clamp(valor, barra->minimum(), barra->maximum()));
        m_pedido = false;
        guardada = barra->value();
    };
    const QSize visible = m_area->viewport()->size();
    traer(m_area->horizontalScrollBar(), m_horizontal, enSuperficie.left(), enSuperficie.right() + 1, visible.width());
    traer(m_area->verticalScrollBar(), m_vertical, enSuperficie.top(), enSuperficie.bottom() + 1, visible.height());
}
