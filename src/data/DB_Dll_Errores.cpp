// The connection object's own error dialog and its log.
#include "CarpetaPrograma.h"
#include "DB_Dll.h"
#include "RegistroErrores.h"

// The log lives at gLogErr when one is set, otherwise at the program folder joined with the
// registry's default file name.
QString DB_Dll::RutaRegistroErrores() const
{
    return gLogErr.isEmpty() ? CarpetaPrograma() + RegistroErrores::kNombreRegistro : gLogErr;
}

int DB_Dll::TratamientoErrores(const RuntimeError& CodErr, int Botones, const QString& Rutina)
{
    // Shows and logs the error under this object's fixed title and log path; its return value is
    // the answer runSteps acts on.
    return RegistroErrores::MostrarYRegistrar(CodErr, Botones, Rutina, QStringLiteral(" Aviso al operador!!! - 5 "),
                                              RutaRegistroErrores());
}

ErrorHandler DB_Dll::ManejadorTratamientoErrores(const QString& rutina)
{
    // Captures this by pointer, so the handler must not outlive the object.
    return [this, rutina](const RuntimeError& e) {
        return TratamientoErrores(e, RegistroErrores::kBotonesPredeterminados, rutina);
    };
}
