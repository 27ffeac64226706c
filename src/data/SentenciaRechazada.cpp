#include "SentenciaRechazada.h"
#include "DB_Dll.h"
#include "TextoErrorBase.h"
#include "TransaccionGuardada.h"
#include "platform/ado/Enums.h"
#include "platform/runtime/ErrorRunner.h"

std::optional<ado::Error> PrimerError(const DB_Dll& db)
{
    const ado::Errors& errores = db.gCnn.Errors();
    if (errores.Count() == 0)
        return std::nullopt;
    return errores[0];
}

bool ClaveDuplicada(const DB_Dll& db)
{
    const std::optional<ado::Error> error = PrimerError(db);
    return error && (error->NativeError() == 2627 || error->NativeError() == 2601);
}

std::optional<Rechazo> RechazoDe(DB_Dll& db, TransaccionGuardada* transaccion, const Rechazo& forma)
{
    const std::optional<ado::Error> error = PrimerError(db);
    if (!error)
        return std::nullopt;
    if (transaccion)
        transaccion->Deshacer();
    Rechazo r = forma;
    r.texto = TextoErrorBase(*error);
    return r;
}

bool Rechazada(DB_Dll& db, TransaccionGuardada* transaccion, const Rechazo& forma)
{
    const std::optional<Rechazo> r = RechazoDe(db, transaccion, forma);
    if (!r)
        return false;
    r->Mostrar();
    return true;
}

void ExigirAceptada(DB_Dll& db, TransaccionGuardada* transaccion, const Rechazo& forma)
{
    if (Rechazada(db, transaccion, forma))
        throw LeaveProcedure{};
}

std::optional<Rechazo> LecturaFallida(DB_Dll& db, TransaccionGuardada* transaccion, const Rechazo& forma, const ado::Recordset* rs)
{
    const std::optional<ado::Error> error = PrimerError(db);
    if (!error && (!rs || rs->State() != ado::adStateClosed))
        return std::nullopt;
    if (transaccion)
        transaccion->Deshacer();
    Rechazo r = forma;
    if (r.texto.isEmpty())
        r.texto = error ? TextoErrorBase(*error) : QStringLiteral("No se pudo leer de la base de datos: no se grabo nada.");
    return r;
}

std::optional<Rechazo> BaseSinCambios(const DB_Dll& db, const Rechazo& forma)
{
    if (!db.gCnn.isDamaged() && !db.gCnn.isReadOnly())
        return std::nullopt;
    Rechazo r = forma;
    r.texto = db.gCnn.isDamaged() ? TextoBaseDanada(db.gDBName) : kSoloLectura;
    return r;
}
