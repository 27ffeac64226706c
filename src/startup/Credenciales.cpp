#include "Credenciales.h"
#include "platform/suite/ArchivoIni.h"
#include "platform/suite/UtilidadesComunes.h"

namespace Credenciales {
namespace {

QString valorIni(const QString& clave, const QString& porDefecto)
{
    return gArchivoIni().LeerValor(kAlmacen, kSeccion, clave, porDefecto).trimmed();
}

// A password setting: stored form in the file; the default is plain.
QString leerClave(const QString& clave, const QString& porDefecto)
{
    const QString almacenada = gArchivoIni().LeerValor(kAlmacen, kSeccion, clave, QString());
    return almacenada.isEmpty() ? porDefecto : gUtilidades().DecodificarClave(almacenada);
}

} // namespace

Login BaseDatos(const QString& base)
{
    const QString usuario = valorIni(QStringLiteral("UsuarioBase"), QString());
    if (usuario.isEmpty())
        return {base, base};
    return {usuario, leerClave(QStringLiteral("ClaveBase"), QString())};
}

QString NombreBaseEstadisticas() { return valorIni(QStringLiteral("BaseEstadisticas"), QStringLiteral("CV_ESTADISTICAS")); }

Login Estadisticas()
{
    return {valorIni(QStringLiteral("UsuarioEstadisticas"), NombreBaseEstadisticas()),
            leerClave(QStringLiteral("ClaveEstadisticas"), QStringLiteral("QX_RELEVAMIENTO"))};
}

QString ClaveRemotaPredeterminada() { return leerClave(QStringLiteral("ClaveRemota"), QStringLiteral("MONTEVERDINO")); }

Login PredeterminadoIni()
{
    return {valorIni(QStringLiteral("UsuarioPredeterminado"), QStringLiteral("Corvale")),
            leerClave(QStringLiteral("ClavePredeterminada"), QStringLiteral("pampero"))};
}

} // namespace Credenciales
