#pragma once
// The shared module's routines around database work: audit rows, error rows,
// record searches, accounts and the server's time. All work on gDB().
#include "platform/ado/Recordset.h"
#include "platform/runtime/Variant.h"
#include <QDateTime>
#include <QString>
#include <functional>

namespace ModGlobal {

// Writes one row into V_MV_CPTEACCIONES (server time, user, PC, program and
// parameter). `IdComplemento` "" becomes "0" in the caller's variable too. A
// failure is not reported (it stays in gDB().gCnn.Errors()).
void RegistrarAccionComprobante(const QString& TC, const QString& IdComprobante, QString& IdComplemento, bool Alta,
                                bool Modificacion, bool Sexto, const QString& Texto, const QString& Cuenta, bool EsError);
// Writes one row into AUX_ERR; `Proceso` "" becomes the program's name in the
// caller's variable too. A failure loses the row silently.
void RegistrarErrorAuxErr(const QString& Sql, QString& Proceso, long Numero, const QString& Descripcion);

// True when the table holds a row whose column matches the value (type codes as
// the one-row lookups; a non-empty `Condicion` replaces the comparison). With LRCS
// the recordset is left open on the first row. Failures: "Aviso al Operador" box.
bool BuscarRegistro(const QString& Tabla, const QString& ValorBuscado, const QString& Campo, ado::Recordset* LRCS = nullptr,
                    const Variant& Tipodato = Variant(8), const QString& Condicion = QString(), bool SoloLectura = false);

// Finds an account of MA_CUENTAS by its code, then by its optional code (or the
// other way round with PorCodigoOpcional). Found: Cuenta receives the account's
// Codigo (PorCodigoOpcional becomes true when the optional code found it) and
// LRCS stays open on it. Failures: TratarError "ExisteCuenta", result false.
bool ExisteCuenta(QString& Cuenta, ado::Recordset& LRCS, bool SoloLectura, bool& PorCodigoOpcional);

// The database server's date and time (to the second). Without an answer from the
// server: "FECHAOPERHASTA" when gUtilizarFechaDia is set and it holds a date, else
// the PC clock.
QDateTime FechaServidor();

// The settings reader FechaServidor uses (the start-up installs ModGlobal::Cfg).
// Without one, settings read as empty.
using LectorCfg = std::function<QString(const QString& clave, const QString& grupo)>;
void InstalarLectorCfg(LectorCfg lector);

} // namespace ModGlobal
