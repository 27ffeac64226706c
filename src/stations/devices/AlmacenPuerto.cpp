/*
 * Reads and writes the scale's port settings as keys of one section of the "Lumerio" INI store,
 * and turns the echo choice into its stored text and back.
 */
#include "AlmacenPuerto.h"
#include "platform/suite/ArchivoIni.h"

namespace AlmacenPuerto {

namespace {
const QString kAlmacen = QStringLiteral("Lumerio");
const QString kSeccion = QStringLiteral("PROPIEDADES");
}

QString leer(const QString& clave, const QString& porDefecto)
{
    return gArchivoIni().LeerValor(kAlmacen, kSeccion, clave, porDefecto);
}

void escribir(const QString& clave, const QString& valor)
{
    gArchivoIni().EscribirValor(kAlmacen, kSeccion, clave, valor);
}

QString textoEco(bool eco)
{
    return eco ? QStringLiteral("Verdadero") : QStringLiteral("Falso");
}

bool ecoDe(const QString& texto)
{
    const QString t = texto.trimmed();
    // Case is ignored and surrounding spaces are trimmed; any other text reads as no echo.
    return t.compare(QLatin1String("Verdadero"), Qt::CaseInsensitive) == 0
           || t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || t == QLatin1String("-1");
}

} // namespace AlmacenPuerto
