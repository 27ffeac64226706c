#include "EsperaBaseDatos.h"
#include "platform/ado/LockWait.h"
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QStatusBar>

namespace ModGlobal {

namespace {

// Where the notice went and what the status bar said before it.
struct Aviso {
    bool mostrado = false;
    QPointer<QLabel> panel; // the "MENSAJE" panel of a screen's status bar
    QPointer<QStatusBar> barra; // a status bar without panels
    QString antes;
};
Aviso aviso;

QStatusBar* barraEnUso()
{
    if (QWidget* activa = QApplication::activeWindow())
        if (auto* barra = activa->findChild<QStatusBar*>())
            return barra;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            if (auto* barra = w->findChild<QStatusBar*>())
                return barra;
    return nullptr;
}

void esperando()
{
    if (!aviso.mostrado) {
        aviso.mostrado = true;
        if (QStatusBar* barra = barraEnUso()) {
            if (auto* panel = barra->findChild<QLabel*>(QStringLiteral("MENSAJE"))) {
                aviso.panel = panel;
                aviso.antes = panel->text();
                panel->setText(kEsperandoBaseDatos);
            } else {
                aviso.barra = barra;
                barra->showMessage(kEsperandoBaseDatos);
            }
        }
    }
    // Painting and timers go on; input stays queued until the statement is done.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void terminado()
{
    if (aviso.panel)
        aviso.panel->setText(aviso.antes);
    if (aviso.barra)
        aviso.barra->clearMessage();
    aviso = Aviso();
}

} // namespace

void InstalarAvisoEsperaBase()
{
    ado::installLockWaitNotice({&esperando, &terminado});
}

} // namespace ModGlobal
