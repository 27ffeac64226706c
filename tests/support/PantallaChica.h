#pragma once
// A station screen on the plant's small screens (1024x768), driven as the
// operator drives it: the mouse works on the window, so a press and its release
// go to whatever lies at that point of the window when each arrives (a view that
// moves under the press sends the release elsewhere), and the report preview is
// the real window, closed with its "Cerrar".
//
//   pantalla::Vista antes = pantalla::vista(ventana);
//   pantalla::clic(boton, boton->rect().center());
//   pantalla::CierreVistaPrevia cierre; // before what shows the preview
#include "platform/report/ReportOutput.h"
#include "platform/report/widgets/ReportPreview.h"
#include "stations/devices/Balanza.h"
#include "stations/devices/frmProps.h"
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace pantalla {

inline constexpr QSize kChica(1024, 768);

// Where the scrolled surface's view stands: the bars of "DesplazamientoPantalla".
inline QPoint vista(const QMainWindow& ventana)
{
    const auto* area = ventana.findChild<QScrollArea*>(QStringLiteral("DesplazamientoPantalla"));
    return area ? QPoint(area->horizontalScrollBar()->value(), area->verticalScrollBar()->value()) : QPoint(-1, -1);
}

// The operator's own scrolling, as dragging the bars leaves it.
inline void desplazar(const QMainWindow& ventana, int horizontal, int vertical)
{
    auto* area = ventana.findChild<QScrollArea*>(QStringLiteral("DesplazamientoPantalla"));
    area->horizontalScrollBar()->setSliderPosition(horizontal);
    area->verticalScrollBar()->setSliderPosition(vertical);
}

// The view of the scrolled surface: what the operator sees of it.
inline QWidget* vistaArea(const QMainWindow& ventana)
{
    return ventana.findChild<QScrollArea*>(QStringLiteral("DesplazamientoPantalla"))->viewport();
}

// True when the view shows the whole of `control`.
inline bool aLaVista(const QMainWindow& ventana, const QWidget* control)
{
    const auto* area = ventana.findChild<QScrollArea*>(QStringLiteral("DesplazamientoPantalla"));
    const QWidget* vp = area->viewport();
    return vp->rect().contains(QRect(control->mapTo(vp, QPoint(0, 0)), control->size()));
}

// The scale's status line `estado` holding, in turn, its longest texts (a refused
// reply, a silent scale, the longest port event, each with the time after it):
// the first that the view at its origin does not show whole, running past the
// view's edge or below the line's place; nothing when all show whole.
inline QString estadoDeBalanzaCortado(const QMainWindow& ventana, QLabel* estado)
{
    desplazar(ventana, 0, 0);
    for (const QString& texto : {Balanza::kLecturaInvalida, Balanza::kSinRespuesta,
                                 QStringLiteral("Sobrepasado el tiempo de espera de detección de portadora")}) {
        estado->setText(QStringLiteral("Estado:") + texto + QStringLiteral(" 23:59:59"));
        if (!aLaVista(ventana, estado) || estado->heightForWidth(estado->width()) > estado->height())
            return texto;
    }
    return {};
}

// A click (or double-click) of the mouse at `punto` of `control`, sent to the window.
inline void clic(QWidget* control, QPoint punto, bool doble = false)
{
    QWidget* ventana = control->window();
    const QPoint enVentana = control->mapTo(ventana, punto);
    if (doble)
        QTest::mouseDClick(ventana->windowHandle(), Qt::LeftButton, {}, enVentana);
    else
        QTest::mouseClick(ventana->windowHandle(), Qt::LeftButton, {}, enVentana);
}

// A click (or double-click) on the grid's cell (fila, columna), rows counted from
// the first below the fixed header row.
inline void clicCelda(QAbstractItemView* grilla, int fila, int columna, bool doble = false)
{
    const QRect celda = grilla->visualRect(grilla->model()->index(fila - 1, columna));
    clic(grilla->viewport(), celda.center(), doble);
}

// While it lives, prints "Por Pantalla" show the real preview window, and each
// one that shows is closed with its "Cerrar"; `titulos` tells which showed.
class CierreVistaPrevia {
public:
    CierreVistaPrevia()
    {
        m_anterior = report::installPreviewPresenter(nullptr);
        report::installReportPreview();
        QObject::connect(&m_reloj, &QTimer::timeout, [this] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* vista = qobject_cast<report::ReportPreview*>(w);
                if (!vista || !vista->isVisible())
                    continue;
                titulos << vista->windowTitle();
                if (auto* cerrar = vista->findChild<QAbstractButton*>(QStringLiteral("cmdCerrar")))
                    cerrar->click();
            }
        });
        m_reloj.start(5);
    }
    ~CierreVistaPrevia() { report::installPreviewPresenter(m_anterior); }
    CierreVistaPrevia(const CierreVistaPrevia&) = delete;
    CierreVistaPrevia& operator=(const CierreVistaPrevia&) = delete;

    QStringList titulos;

private:
    report::PreviewPresenter m_anterior;
    QTimer m_reloj;
};

// The window gets the focus back, as the window manager gives it when a dialog
// of the program closes.
inline bool reactivar(QWidget& ventana)
{
    ventana.activateWindow();
    return QTest::qWaitFor([&] { return QApplication::activeWindow() == &ventana; });
}

} // namespace pantalla
