// The connection object's own error dialog and its log.
#include "CarpetaPrograma.h"
#include "DB_Dll.h"
#include "RegistroErrores.h"

int DB_Dll::TratamientoErrores(const RuntimeError& CodErr, int Botones, const QString& Rutina)
{
    const QString ruta = gLogErr.isEmpty() ? CarpetaPrograma() + RegistroErrores::kNombreRegistro : gLogErr;
    return RegistroErrores::MostrarYRegistrar(CodErr, Botones, Rutina, QStringLiteral(" Aviso al operador!!! - 5 "), ruta);
}

ErrorHandler DB_Dll::ManejadorTratamientoErrores(const QString& rutina)
{
    return [this, rutina](const RuntimeError& e) {
        return TratamientoErrores(e, RegistroErrores::kBotonesPredeterminados, rutina);
    };
}
