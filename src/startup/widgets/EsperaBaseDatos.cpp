#include "EsperaBaseDatos.h"
#include "platform/ado/LockWait.h"
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QStatusBar>
#include <optional>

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
    // Painting and timers go on; input stays queued until the statement is done.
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
}

} // namespace

void InstalarAvisoEsperaBase()
{
    ado::installLockWaitNotice({&esperando, &terminado});
}

} // namespace ModGlobal
