#include "LugarEnPantalla.h"
#include <algorithm>

namespace ModGlobal {

namespace {

// The start of a length `largo` moved as little as keeps it inside [desde, desde + espacio);
// a length longer than the room starts at its beginning.
int dentroDe(int inicio, int largo, int desde, int espacio)
{
    if (largo >= espacio)
        return desde;
    return std::clamp(inicio, desde, desde + espacio - largo);
}

} // namespace

QRect LugarEnPantalla(const QRect& lugar, const QRect& area, bool ajustable)
{
    if (area.isEmpty())
        return lugar;
    QSize tamano = lugar.size();
    if (ajustable)
        tamano = tamano.boundedTo(area.size());
    return {dentroDe(lugar.x(), tamano.width(), area.x(), area.width()),
            dentroDe(lugar.y(), tamano.height(), area.y(), area.height()), tamano.width(), tamano.height()};
}

} // namespace ModGlobal
