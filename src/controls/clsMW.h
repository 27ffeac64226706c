#pragma once
// Mouse-wheel scrolling one line at a time. A host creates one clsMW, hands it
// the widgets that should scroll with InitMouseWheel and keeps the object alive
// as long as they should. Each wheel event on such a widget moves exactly one
// line, down when the wheel turns toward the user, whatever its distance:
//  - a flex grid (GrillaFlex, the paged grids' inner grid too): its vertical bar;
//  - a scroll bar: the bar itself;
//  - a widget holding a scroll bar named "DataGridSplitVScroll": that bar.
// The event is then consumed, so Qt's own scrolling adds nothing. Any other
// widget, and an event without vertical distance, gets the event unchanged.
// Ending the object gives every widget still alive Qt's own handling back.
#include <QObject>
#include <QPointer>
#include <QString>
#include <vector>

class QWheelEvent;
class QWidget;

class clsMW : public QObject {
    Q_OBJECT
public:
    explicit clsMW(QObject* parent = nullptr);
    ~clsMW() override;
    clsMW(const clsMW&) = delete;
    clsMW& operator=(const clsMW&) = delete;

    // True when the widget now scrolls one line per wheel event. A null widget,
    // or one this object already watches, is reported (box and error log).
    bool InitMouseWheel(QWidget* lhWnd);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // A watched widget and, for a scroll area, the viewport that receives the
    // wheel events first. A widget destroyed meanwhile leaves null pointers.
    struct Ventana {
        QPointer<QWidget> ventana;
        QPointer<QWidget> visor;
    };
    // True when the event moved a line and must go no further.
    bool ProcesarRueda(QWidget* ventana, const QWheelEvent& e) const;
    void zShowError(const QString& rutina, const QString& mensaje) const;

    std::vector<Ventana> m_ventanas;
};
