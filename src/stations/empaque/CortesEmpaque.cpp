/*
 * Builds cut entries and splits them back. Entrada cuts the description to 100 characters, pads it
 * to that width, adds the separator and right-aligns the code in ten characters; Codigo and
 * Descripcion split at the first separator.
 */
#include "CortesEmpaque.h"

namespace cortes {

QString Entrada(const QString& descripcion, const QString& codigo)
{
    return descripcion.trimmed().left(100).leftJustified(100) + kSeparador + codigo.trimmed().rightJustified(10);
}

QString Codigo(const QString& entrada)
{
    const qsizetype i = entrada.indexOf(kSeparador);
    return i < 0 ? entrada.right(10).trimmed() : entrada.mid(i + 1).trimmed();
}

QString Descripcion(const QString& entrada)
{
    const qsizetype i = entrada.indexOf(kSeparador);
    return (i < 0 ? entrada.left(100) : entrada.left(i)).trimmed();
}

} // namespace cortes
