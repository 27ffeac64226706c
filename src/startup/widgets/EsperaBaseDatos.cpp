#include "EsperaBaseDatos.h"
#include "platform/ado/LockWait.h"
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QStatusBar>
#include <memory>
#include <optional>
#include <vector>

namespace ModGlobal {

namespace {

// Where the notice went and what was there before it.
struct Aviso {
    bool mostrado = false;
    QPointer<QLabel> etiqueta;  // a status bar's "MENSAJE" panel, or a screen's process line
    QPointer<QStatusBar> barra; // a status bar without panels
    QString antes;
};
Aviso aviso;

// What the window system tells the screens while a statement waits: a window
// activated or left, focus moving, a window minimised, restored or closed. The
// screens answer some of these with statements of their own (a setting read
// again on activation, the options read again when shown), which cannot run
// while the connection is inside its wait. They are held here and handed to
// the screens in their order once the statement is done, as if they came then;
// painting, geometry and timers go on meanwhile.
class EventosDeVentanaEnEspera final : public QObject {
public:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (!objeto->isWidgetType() || !seDifiere(*evento))
            return false;
        if (evento->type() == QEvent::Close) {
            evento->ignore(); // the window stays; it is closed once the statement is done
            m_retenidos.push_back({objeto, nullptr});
            return true;
        }
        m_retenidos.push_back({objeto, std::unique_ptr<QEvent>(evento->clone())});
        return true;
    }

    // Posts what was held, in its order, to the screens still there.
    void entregar()
    {
        for (Retenido& r : m_retenidos) {
            if (!r.destino)
                continue;
            if (r.evento)
                QCoreApplication::postEvent(r.destino, r.evento.release());
            else
                QMetaObject::invokeMethod(static_cast<QWidget*>(r.destino.data()), &QWidget::close, Qt::QueuedConnection);
        }
        m_retenidos.clear();
    }

private:
    static bool seDifiere(const QEvent& e)
    {
        switch (e.type()) {
        case QEvent::WindowActivate:
        case QEvent::WindowDeactivate:
        case QEvent::ActivationChange:
        case QEvent::WindowStateChange:
        case QEvent::FocusIn:
        case QEvent::FocusOut:
        case QEvent::Close:
            return true;
        case QEvent::Show:
        case QEvent::Hide:
            return e.spontaneous(); // a window restored or minimised, not one the program shows
        default:
            return false;
        }
    }

    struct Retenido {
        QPointer<QObject> destino;
        std::unique_ptr<QEvent> evento; // nullptr: a close
    };
    std::vector<Retenido> m_retenidos;
};

std::unique_ptr<EventosDeVentanaEnEspera> retenidos;

// Where a window tells the operator what it is doing: its status bar's
// "MENSAJE" panel, its status bar, or, on a screen without one, its process
// line (the label "LblProceso"). nullopt for a window without any.
std::optional<Aviso> lugarEn(QWidget* ventana)
{
    Aviso a;
    if (auto* barra = ventana->findChild<QStatusBar*>()) {
        if (auto* panel = barra->findChild<QLabel*>(QStringLiteral("MENSAJE")))
            a.etiqueta = panel;
        else
            a.barra = barra;
        return a;
    }
    if (auto* linea = ventana->findChild<QLabel*>(QStringLiteral("LblProceso"))) {
        a.etiqueta = linea;
        return a;
    }
    return std::nullopt;
}

// The window in use first (the active one), else any shown.
std::optional<Aviso> lugarDelAviso()
{
    if (QWidget* activa = QApplication::activeWindow())
        if (std::optional<Aviso> a = lugarEn(activa))
            return a;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            if (std::optional<Aviso> a = lugarEn(w))
                return a;
    return std::nullopt;
}

void esperando()
{
    if (!aviso.mostrado) {
        aviso.mostrado = true;
        if (!retenidos) {
            retenidos = std::make_unique<EventosDeVentanaEnEspera>();
            QCoreApplication::instance()->installEventFilter(retenidos.get());
        }
        if (std::optional<Aviso> lugar = lugarDelAviso()) {
            aviso.etiqueta = lugar->etiqueta;
            aviso.barra = lugar->barra;
            if (aviso.etiqueta) {
                aviso.antes = aviso.etiqueta->text();
                aviso.etiqueta->setText(kEsperandoBaseDatos);
            } else {
                aviso.antes = aviso.barra->currentMessage();
                aviso.barra->showMessage(kEsperandoBaseDatos);
            }
        }
    }
    // Painting and timers go on; input stays queued, and what the window system
    // tells the screens is held, until the statement is done.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void terminado()
{
    if (aviso.etiqueta)
        aviso.etiqueta->setText(aviso.antes);
    if (aviso.barra && aviso.antes.isEmpty())
        aviso.barra->clearMessage();
    else if (aviso.barra)
        aviso.barra->showMessage(aviso.antes);
    aviso = Aviso();
    if (std::unique_ptr<EventosDeVentanaEnEspera> r = std::move(retenidos)) {
        QCoreApplication::instance()->removeEventFilter(r.get());
        r->entregar();
    }
}

} // namespace

void InstalarAvisoEsperaBase()
{
    ado::installLockWaitNotice({&esperando, &terminado});
}

} // namespace ModGlobal
