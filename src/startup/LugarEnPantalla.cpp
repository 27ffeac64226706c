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

QRect LugarCentrado(const QRect& lugar, const QRect& area, bool ajustable)
{
    if (area.isEmpty())
        return lugar;
    QRect r = LugarEnPantalla(lugar, area, ajustable);
    const int x = r.width() < area.width() ? area.x() + (area.width() - r.width()) / 2 : area.x();
    const int y = r.height() < area.height() ? area.y() + (area.height() - r.height()) / 2 : area.y();
    r.moveTopLeft({x, y});
    return r;
}

} // namespace ModGlobal
