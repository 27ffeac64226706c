#pragma once
// Opens the as-you-type lookup list at a code field when a key that types or
// erases is released in it: placed over the field, sized from it, searching the
// table the field's "Tag" names with the field's text.
#include <QString>

class BusquedaCodigo;
class QLineEdit;

namespace Rt_BusquedaCodigo {

// Tags of fields that never get the list (postal codes, zones and other lookups
// of their own).
bool TagSinLista(const QString& tag);

// Modo "0": the field's place in its window; "1": list and field share their
// container; any other: the container's corner. KeyCode is the classic key code.
void MostrarBusquedaCodigo(BusquedaCodigo& Busqueda, QLineEdit& Texto, int KeyCode, const QString& Modo);

} // namespace Rt_BusquedaCodigo
