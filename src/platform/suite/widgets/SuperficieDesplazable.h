#pragma once
// The surface a station screen's controls sit on: a widget of the design size
// inside a scrolling area, so on a screen smaller than the design every control
// stays reachable and the status bar covers none.
//
// The view moves only when the operator asks (the scroll bars, the wheel, the
// keys on a bar) or when the focus goes to a control the view does not show
// whole; anything else that would move it (a status-bar message changing the
// room, a grid walking its cells) finds it where the operator left it, so a
// click aimed at a control lands on that control.
#include <QObject>
#include <QPointer>
#include <QSize>

class QMainWindow;
class QScrollArea;
class QScrollBar;
class QWidget;

class SuperficieDesplazable : public QObject {
    Q_OBJECT
public:
    // Builds the area as `ventana`'s central widget, named "DesplazamientoPantalla",
    // holding a surface named "Pantalla" never smaller than `diseno`.
    SuperficieDesplazable(QMainWindow& ventana, QSize diseno);

    QWidget* superficie() const { return m_superficie; }
    QScrollArea* area() const { return m_area; }

private:
    void vigilar(QScrollBar* barra, int& guardada);
    void focoCambiado(QWidget* ahora);

    QScrollArea* m_area = nullptr;
    QWidget* m_superficie = nullptr;
    int m_horizontal = 0; // the positions the operator left
    int m_vertical = 0;
    bool m_pedido = false; // a move the operator or the focus asked for is under way
};
