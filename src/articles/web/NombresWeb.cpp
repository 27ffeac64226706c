/*
 * Cleans a name from a web reply into a plain file name, and joins a name to a folder only when
 * the cleaned path stays directly in that folder.
 */
#include "NombresWeb.h"
#include <QDir>

namespace NombresWeb {

QString NombreBaseSeguro(const QString& nombre)
{
    QString r;
    r.reserve(nombre.size());
    for (QChar c : nombre) {
        const char16_t u = c.unicode();
        const bool valido = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9')
                         || u == u'.' || u == u'_' || u == u'-';
        r += valido ? c : QChar(u'_');
    }
    qsizetype i = 0;
    while (i < r.size() && r[i] == u'.')
        ++i;
    return r.mid(i, kLargoMaximo);
}

QString RutaEnCarpeta(const QString& carpeta, const QString& nombre)
{
    if (carpeta.isEmpty() || nombre.isEmpty())
        return QString();
    const QString base = QDir::cleanPath(carpeta);
    const QString ruta = QDir::cleanPath(base + u'/' + nombre);
    // "a" with "../b" cleans to "b" and fails the prefix test; "a" with "x/y" fails because
    // another separator follows the folder's.
    if (!ruta.startsWith(base + u'/') || ruta.indexOf(u'/', base.size() + 1) >= 0)
        return QString();
    return ruta;
}

} // namespace NombresWeb
