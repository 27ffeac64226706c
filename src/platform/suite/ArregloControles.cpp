/*
 * Reads the two control-array properties from one member. A null member gives the fallback value.
 */
#include "ArregloControles.h"

namespace arreglo {

int indiceDe(const QObject* control, int posicion)
{
    const QVariant v = control ? control->property(kIndice) : QVariant();
    bool ok = false;
    const int indice = v.toInt(&ok);
    // An "Index" that does not convert to int, such as "x", also falls back to the position.
    return v.isValid() && ok ? indice : posicion;
}

QString campoDeDatos(const QObject* control)
{
    return control ? control->property(kCampoDatos).toString() : QString();
}

} // namespace arreglo
