#include "TratarError.h"
#include "RegistroErrores.h"
#include "platform/suite/EntornoSistema.h"
#include "platform/suite/UtilidadesComunes.h"

namespace ModGlobal {

QString CarpetaRegistroGlobal()
{
    QString carpeta = qEnvironmentVariable("TEMP").trimmed();
    if (carpeta.isEmpty())
        carpeta = gEntorno().CarpetaTrabajo();
    carpeta = gUtilidades().CarpetaConBarra(carpeta);
    if (!carpeta.endsWith(QLatin1Char('/')))
        carpeta += QLatin1Char('/');
    return carpeta;
}

int TratarError(const RuntimeError& CodErr, int Botones, const QString& Rutina)
{
    const QString ruta = CarpetaRegistroGlobal() + RegistroErrores::kNombreRegistro;
    // This handler opens its log before it looks at the error, so even error 0
    // leaves the (empty) file behind, as the suite's tools expect to find it.
    RegistroErrores::AbrirParaAgregar(ruta);
    return RegistroErrores::MostrarYRegistrar(CodErr, Botones, Rutina, QStringLiteral(" Aviso al operador!!! - 2 "), ruta);
}

ErrorHandler ManejadorTratarError(const QString& rutina)
{
    return [rutina](const RuntimeError& e) { return TratarError(e, RegistroErrores::kBotonesPredeterminados, rutina); };
}

} // namespace ModGlobal
