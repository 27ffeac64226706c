#pragma once
// Alt+F4, or the close button of the window's frame: the close the window
// manager asks for reaches the window as a spontaneous close event (the
// program's own close() sends one that is not). The window goes when it
// accepts it; true when it went.
#include <QApplication>
#include <QCloseEvent>
#include <QSpontaneKeyEvent>
#include <QWidget>

inline bool CerrarComoElGestor(QWidget* ventana)
{
    QCloseEvent cierre;
    QSpontaneKeyEvent::setSpontaneous(&cierre);
    // Sent as QTest sends its input: sendEvent would mark it the program's own.
    qApp->notify(ventana, &cierre);
    if (!cierre.isAccepted())
        return false;
    ventana->hide();
    return true;
}
