/*
 * Reads a piece key as its first character (the side) followed by a whole-number id, and builds
 * one back by joining a side and an id.
 */
#include "ClaveRomaneo.h"
#include "platform/runtime/Numbers.h"
#include "platform/runtime/RuntimeError.h"

ClaveRomaneo ClaveRomaneo::leer(const QString& clave)
{
    const QString texto = clave.trimmed();
    ClaveRomaneo c;
    c.lado = texto.left(1);
    // Example: "A123" gives side "A" and id 123; "A" alone, or "Axy", throws error 13 naming
    // frmCuartDesp as its source.
    if (texto.size() < 2 || !parseWholeNumber(texto.mid(1), &c.id))
        throw RuntimeError(13, QStringLiteral("No coinciden los tipos: la pieza '%1' no es una clave valida").arg(texto),
                           QStringLiteral("frmCuartDesp"));
    return c;
}

QString ClaveRomaneo::armar(const QString& lado, const QString& idRomaneo)
{
    return (lado + idRomaneo.trimmed()).trimmed();
}
