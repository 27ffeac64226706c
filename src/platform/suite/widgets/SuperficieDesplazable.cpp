#include "SuperficieDesplazable.h"
#include <QAbstractItemView>
#include <QApplication>
#include <QFrame>
#include <QMainWindow>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>

namespace {

constexpr int kMargen = 8; // room left around a control brought into view

// Where a view `visible` long that starts at `valor` must start to show
// [desde, hasta), moved as little as it can: with the margin where there is room
// for it, from the start of what is longer than the view.
int posicionQueMuestra(int valor, int visible, int desde, int hasta)
{
    if (desde >= valor && hasta <= valor + visible)
        return valor;
    if (hasta - desde > visible)
        return desde;
    int a = desde - kMargen;
    int b = hasta + kMargen;
    if (b - a > visible) {
        a = desde;
        b = hasta;
    }
    return a < valor ? a : b - visible;
}

} // namespace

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
    connect(qApp, &QApplication::focusChanged, this, &SuperficieDesplazable::focoCambiado);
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

void SuperficieDesplazable::focoCambiado(QWidget* antes, QWidget* ahora)
{
    if (!ahora || !m_superficie->isAncestorOf(ahora))
        return;
    // The focus comes with the window when it comes from no control of it: the
    // window opening, or a dialog, a preview or another program closing.
    const bool conLaVentana = !antes || antes->window() != ahora->window();
    const bool devuelto = !m_tuvoFoco || ahora == m_foco;
    m_foco = ahora;
    m_tuvoFoco = true;
    if (!ahora->isVisible())
        return;
    // A press is aimed at what the view shows: moved now, the release or the
    // next click would land on another control.
    if (QGuiApplication::mouseButtons() != Qt::NoButton)
        return;
    // Given back where it was, the focus finds the view where the operator left it.
    if (conLaVentana && devuelto)
        return;
    // Back from a part of its own (a grid's cell editor), a control is where the
    // operator was working on it: the view stays.
    if (antes && ahora->isAncestorOf(antes))
        return;
    mostrar(ahora);
}

QRect SuperficieDesplazable::celdaActual(QWidget* control) const
{
    const auto* lista = qobject_cast<const QAbstractItemView*>(control);
    if (!lista || !lista->currentIndex().isValid())
        return {};
    const QRect celda = lista->visualRect(lista->currentIndex()).intersected(lista->viewport()->rect());
    if (celda.isEmpty())
        return {};
    return {lista->viewport()->mapTo(m_superficie, celda.topLeft()), celda.size()};
}

void SuperficieDesplazable::mostrar(QWidget* control)
{
    // A control the view can show whole is shown whole: it stays where it is
    // when the view shows it, else it is brought into view. Of a larger one only
    // its current cell is (a grid's); one without a cell is left as it is when
    // part of it shows, else its start is brought in.
    const QRect entero(control->mapTo(m_superficie, QPoint(0, 0)), control->size());
    const QSize visible = m_area->viewport()->size();
    const bool cabe = entero.width() <= visible.width() && entero.height() <= visible.height();
    const QRect celda = cabe ? QRect() : celdaActual(control);
    const QRect objetivo = cabe || celda.isEmpty() ? entero : celda;
    auto eje = [this, cabe, &celda](QScrollBar* barra, int& guardada, int desde, int largo, int vista) {
        int valor = barra->value();
        if (cabe || !celda.isEmpty())
            valor = posicionQueMuestra(valor, vista, desde, desde + largo);
        else if (desde + largo <= valor || desde >= valor + vista)
            valor = desde;
        mover(barra, guardada, valor);
    };
    eje(m_area->horizontalScrollBar(), m_horizontal, objetivo.x(), objetivo.width(), visible.width());
    eje(m_area->verticalScrollBar(), m_vertical, objetivo.y(), objetivo.height(), visible.height());
}

void SuperficieDesplazable::mover(QScrollBar* barra, int& guardada, int valor)
{
    valor = std::clamp(valor, barra->minimum(), barra->maximum());
    if (valor != barra->value()) {
        m_pedido = true;
        barra->setValue(valor);
        m_pedido = false;
    }
    guardada = barra->value();
}
