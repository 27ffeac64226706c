/*
 * Builds the paths of the files the product lookup downloads. There is one temporary folder, taken
 * from the environment or made under the program folder, and every name passes through the
 * NombresWeb safe-name and in-folder helpers.
 */
#include "ArchivosProducto.h"
#include "NombresWeb.h"
#include "data/CarpetaPrograma.h"
#include <QDir>

namespace ArchivosProducto {

QString ObtenerCarpetaTemporal()
{
    QString carpeta = qEnvironmentVariable("Temp").trimmed();
    if (carpeta.isEmpty())
        carpeta = qEnvironmentVariable("TEMP").trimmed();
    if (carpeta.isEmpty()) {
        carpeta = CarpetaPrograma() + QStringLiteral(".temp");
        if (!QDir(carpeta).exists())
            QDir().mkpath(carpeta);
    }
    // Trailing separators are removed, but a lone "/" stays: "C:\Temp\\" becomes "C:\Temp".
    while (carpeta.size() > 1 && (carpeta.endsWith(u'/') || carpeta.endsWith(u'\\')))
        carpeta.chop(1);
    return carpeta;
}

QString RutaImagenProducto(const QString& carpetaCache, const QString& imageName, const QString& ean,
                           bool busquedaCompleta)
{
    const bool cacheUsable = busquedaCompleta && !carpetaCache.trimmed().isEmpty() && QDir(carpetaCache).exists();
    const QString carpeta = cacheUsable ? carpetaCache : ObtenerCarpetaTemporal();
    QString nombre = imageName.trimmed();
    if (busquedaCompleta) {
        // The name is cut at its first dot: "foto.v2.png" gives "foto.jpg", and ".png" leaves
        // nothing, so the bar code names the file.
        const qsizetype punto = nombre.indexOf(u'.');
        if (punto >= 0)
            nombre.truncate(punto);
        if (nombre.isEmpty())
            nombre = ean.trimmed();
        nombre += QStringLiteral(".jpg");
    } else if (nombre.isEmpty()) {
        nombre = ean.trimmed() + QStringLiteral(".jpg");
    }
    return NombresWeb::RutaEnCarpeta(carpeta, NombresWeb::NombreBaseSeguro(nombre));
}

QString RutaIconoComercio(const QString& commerce)
{
    return NombresWeb::RutaEnCarpeta(ObtenerCarpetaTemporal(),
                                     NombresWeb::NombreBaseSeguro(commerce + QStringLiteral("fav-icon.ico")));
}

} // namespace ArchivosProducto
