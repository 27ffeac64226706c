#include "SentenciaRechazada.h"
#include "DB_Dll.h"
#include "TransaccionGuardada.h"
#include "platform/runtime/ErrorRunner.h"

std::optional<ado::Error> PrimerError(const DB_Dll& db)
{
    const ado::Errors& errores = db.gCnn.Errors();
    if (errores.Count() == 0)
        return std::nullopt;
    return errores[0];
}

bool Rechazada(DB_Dll& db, TransaccionGuardada* transaccion, const AvisoRechazo& aviso)
{
    const std::optional<ado::Error> error = PrimerError(db);
    if (!error)
        return false;
    if (transaccion)
        transaccion->Deshacer();
    ui::MsgBox(error->Description(), aviso.botones, aviso.titulo);
    return true;
}

void ExigirAceptada(DB_Dll& db, TransaccionGuardada* transaccion, const AvisoRechazo& aviso)
{
    if (Rechazada(db, transaccion, aviso))
        throw LeaveProcedure{};
}
