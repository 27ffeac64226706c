/*
 * Keeps the installed list and tree callbacks in function-local statics and forwards each lookup
 * to them. With none installed, the lookup's ValorDevuelto is cleared, so nothing is chosen.
 */
#include "DialogosConsulta.h"

namespace {
MostrarConsultaLista& lista()
{
    static MostrarConsultaLista f;
    return f;
}
MostrarConsultaArbol& arbol()
{
    static MostrarConsultaArbol f;
    return f;
}
} // namespace

void InstalarDialogosConsulta(MostrarConsultaLista l, MostrarConsultaArbol a)
{
    lista() = std::move(l);
    arbol() = std::move(a);
}

void MostrarLista(ConsultaLista& consulta)
{
    if (lista())
        lista()(consulta);
    else
        consulta.ValorDevuelto.clear();
}

void MostrarArbol(ConsultaArbol& consulta)
{
    if (arbol())
        arbol()(consulta);
    else
        consulta.ValorDevuelto.clear();
}
