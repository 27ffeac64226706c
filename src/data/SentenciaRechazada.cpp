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

std::optional<QString> DeshacerSiRechazada(DB_Dll& db, TransaccionGuardada* transaccion)
{
    const std::optional<ado::Error> error = PrimerError(db);
    if (!error)
        return std::nullopt;
    if (transaccion)
        transaccion->Deshacer();
    return error->Description();
}

bool Rechazada(DB_Dll& db, TransaccionGuardada* transaccion, const AvisoRechazo& aviso)
{
    const std::optional<QString> descripcion = DeshacerSiRechazada(db, transaccion);
    if (!descripcion)
        return false;
    ui::MsgBox(*descripcion, aviso.botones, aviso.titulo);
    return true;
}

void ExigirAceptada(DB_Dll& db, TransaccionGuardada* transaccion, const AvisoRechazo& aviso)
{
    if (Rechazada(db, transaccion, aviso))
        throw LeaveProcedure{};
}
