#pragma once
// After an action statement (EjecutaConsultaSQL never shows anything), the one
// test of whether the connection refused it, and the one way a refusal becomes
// the refusal value (Rechazo.h): the transaction rolled back first, then the
// server's first error as the message (as the operator reads it, TextoErrorBase.h),
// in the box the caller gives.
//
//   db.EjecutaConsultaSQL(sql, &afectadas);
//   if (std::optional<Rechazo> r = RechazoDe(db, &transaccion))   // rules: hand it back
//       return r;
//   if (Rechazada(db, &transaccion))                               // screens: rolled back, box shown
//       return;
//   runSteps(..., {[&] { db.EjecutaConsultaSQL(sql); ExigirAceptada(db, &transaccion); }, ...});
#include "Rechazo.h"
#include "platform/ado/Error.h"
#include "platform/ado/Recordset.h"
#include <QString>
#include <optional>

class DB_Dll;
class TransaccionGuardada;

// The first error the connection's last statement left; nullopt when it was accepted.
std::optional<ado::Error> PrimerError(const DB_Dll& db);

// The last statement was refused for a duplicate key: the server's 2627 (a primary
// key or unique constraint) or 2601 (a unique index); the embedded engine answers
// with the same numbers. A writer that races another for a key tests this.
bool ClaveDuplicada(const DB_Dll& db);

// When the last statement was refused: `transaccion` (when given) is rolled back,
// keeping the error, and the refusal returned: `forma` (its box and field) with
// the first error's description as its message. nullopt when it was accepted.
std::optional<Rechazo> RechazoDe(DB_Dll& db, TransaccionGuardada* transaccion = nullptr, const Rechazo& forma = {});

// True when the last statement was refused: then `transaccion` (when given) is
// rolled back, keeping the error, and the refusal shown in the box of `forma`.
bool Rechazada(DB_Dll& db, TransaccionGuardada* transaccion = nullptr, const Rechazo& forma = {});

// The same as a step of a procedure: a refusal also leaves the procedure
// (LeaveProcedure, ErrorRunner.h).
void ExigirAceptada(DB_Dll& db, TransaccionGuardada* transaccion = nullptr, const Rechazo& forma = {});

// The database takes no change at all: it was found damaged (TextoBaseDanada), or
// opened for reading only (kSoloLectura). The refusal `forma` with that text, which
// says whom to call; nullopt when the database takes changes. A rule whose own
// refusal would send the operator to an entry field for something the refused
// changes left missing (a piece whose stamp was refused) says this instead.
std::optional<Rechazo> BaseSinCambios(const DB_Dll& db, const Rechazo& forma = {});

// After a read inside a transaction (AbrirRecordset into `rs`, or a lookup when
// `rs` is not given): whether it failed, its recordset closed or the connection's
// errors filled (the connection object has shown its error). A flow never takes a
// failed read for "no row": `transaccion` (when given) is rolled back and the
// refusal returned, `forma` with its own text when it has one, else the first
// error's. nullopt when the read succeeded.
std::optional<Rechazo> LecturaFallida(DB_Dll& db, TransaccionGuardada* transaccion, const Rechazo& forma = {},
                                      const ado::Recordset* rs = nullptr);
