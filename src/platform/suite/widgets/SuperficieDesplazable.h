#pragma once
// The surface a station screen's controls sit on: a widget of the design size
// inside a scrolling area, so on a screen smaller than the design every control
// stays reachable and the status bar covers none.
//
// The view moves only when the operator asks (the scroll bars, the wheel, the
// keys on a bar) or when the keyboard or the program moves the focus to a
// control the view does not show whole; anything else that would move it (a
// status-bar message changing the room, a grid walking its cells) finds it where
// the operator left it, so a click aimed at a control lands on that control:
// - a mouse press never moves it: the control pressed is where the operator saw
//   it, and so is the one the release or the next click is aimed at;
// - the focus coming back with the window (the window opening, a dialog or a
//   preview closing) finds it as it was, unless the program moved the focus to
//   another control meanwhile;
// - the focus coming back to a control from a part of its own (a grid's cell
//   editor closing) finds it as it was;
// - of a control larger than the view (the output grids at 1024x768) only the
//   current cell is brought into view, never the control's far edge.
#include <QObject>
#include <QPointer>
#include <QRect>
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
    void focoCambiado(QWidget* antes, QWidget* ahora);
    // Brings into view what `control` shows of itself to the operator (the
    // control, or the current cell of one larger than the view).
    void mostrar(QWidget* control);
    // The current cell of an item view as far as the view shows it, on the
    // surface; empty for other controls.
    QRect celdaActual(QWidget* control) const;
    void mover(QScrollBar* barra, int& guardada, int valor);

    QScrollArea* m_area = nullptr;
    QWidget* m_superficie = nullptr;
    int m_horizontal = 0; // the positions the operator left
    int m_vertical = 0;
    bool m_pedido = false; // a move the operator or the focus asked for is under way
    QPointer<QWidget> m_foco; // the surface's control that had the focus last
    bool m_tuvoFoco = false;  // the surface has had the focus since the window opened
};
