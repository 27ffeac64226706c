/*
 * Maps a looked-up table to the maintenance program and the parameter that Nuevo starts. It
 * searches a fixed table in order, ignoring letter case. Example: " vt_clientes " gives CVClientes
 * with "1". An unlisted table goes to CVTablas, with its trimmed name as the parameter.
 */
#include "ProgramasConsulta.h"

namespace {

struct Fila {
    const char* tabla;
    const char* programa;
    const char* parametro; // nullptr: the table's own name
};

// The small-tables program maintains every table no other program claims.
constexpr const char* kTablas = "CVTablas";
constexpr Fila kProgramas[] = {
    {"VT_CLIENTES", "CVClientes", "1"},
    {"VT_PROVEEDORES", "CVClientes", "0"},
    {"V_TA_Tecnicos", "CVTecnicos", ""},
    {"V_TA_VENDEDORES", "CVVendedores", ""},
    {"V_MA_ARTICULOS", "CVArticulos", ""},
    {"VT_MA_ARTICULOS", "CVArticulos", ""},
};

} // namespace

ProgramaMantenimiento ProgramaDeTabla(const QString& tabla)
{
    const QString t = tabla.trimmed();
    for (const Fila& f : kProgramas)
        if (t.compare(QLatin1String(f.tabla), Qt::CaseInsensitive) == 0)
            return {QString::fromLatin1(f.programa), QString::fromLatin1(f.parametro)};
    return {QString::fromLatin1(kTablas), t};
}
