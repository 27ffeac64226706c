#pragma once
// After an action statement (EjecutaConsultaSQL never shows anything), the one
// test of whether the connection refused it, and the one way a refusal is
// handled: the transaction rolled back first, then the server's first error in
// a box.
//
//   db.EjecutaConsultaSQL(sql, &afectadas);
//   if (Rechazada(db, &transaccion))   // rolled back, box shown
//       return;
//   ...
//   runSteps(..., {[&] { db.EjecutaConsultaSQL(sql); ExigirAceptada(db, &transaccion); }, ...});
#include "platform/ado/Error.h"
#include "platform/ui/Dialogs.h"
#include <QString>
#include <optional>

class DB_Dll;
class TransaccionGuardada;

// The first error the connection's last statement left; nullopt when it was accepted.
std::optional<ado::Error> PrimerError(const DB_Dll& db);

// When the last statement was refused: `transaccion` (when given) is rolled back,
// keeping the error, and the first error's description returned; nullopt when
// it was accepted. For rules that hand the refusal to their screen.
std::optional<QString> DeshacerSiRechazada(DB_Dll& db, TransaccionGuardada* transaccion = nullptr);

// The box a refusal is shown in: by default a plain box with the description alone.
struct AvisoRechazo {
    int botones = ui::vbOKOnly;
    QString titulo;
    // The critical "Aviso" box of the station's corrections.
    static AvisoRechazo Critico() { return {ui::vbOKOnly | ui::vbCritical, QStringLiteral("Aviso")}; }
};

// True when the last statement was refused: then `transaccion` (when given) is
// rolled back, keeping the error, and the first error's description is shown.
bool Rechazada(DB_Dll& db, TransaccionGuardada* transaccion = nullptr, const AvisoRechazo& aviso = {});

// The same as a step of a procedure: a refusal also leaves the procedure
// (LeaveProcedure, ErrorRunner.h).
void ExigirAceptada(DB_Dll& db, TransaccionGuardada* transaccion = nullptr, const AvisoRechazo& aviso = {});
