#include "AparienciaSuite.h"
#include <QGuiApplication>
#include <QObject>
#include <QRect>
#include <QScreen>

void aplicarAparienciaSuite(QObject* formulario)
{
    if (!formulario)
        return;
    formulario->setProperty("PreparadoSuite", true);
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()) || !QGuiApplication::primaryScreen())
        return;
    const QVariant geometria = formulario->property("geometry");
    // Only a top-level form not yet shown: a child's geometry is relative to its
    // parent, and Qt centres a dialog on its parent by itself.
    if (!geometria.isValid() || formulario->parent() || formulario->property("visible").toBool())
        return;
    const QRect libre = QGuiApplication::primaryScreen()->availableGeometry();
    if (libre.isEmpty())
        return;
    QRect r = geometria.toRect();
    r.setSize(r.size().boundedTo(libre.size()));
    r.moveCenter(libre.center());
    formulario->setProperty("geometry", r);
}
