#pragma once
// The two connections besides the main one: the suite's statistics database on
// the main server (its settings give the command time-out of the run) and a
// remote database (a point of sale, or the remote statistics server).
#include "platform/runtime/Variant.h"
#include <QString>

#include "ConexionesPrograma.h"

// Command time-out of the run in seconds: 90 unless the statistics settings say otherwise.
extern qint16 gTimeOut;

namespace ModGlobal {

// (Re)opens the statistics connection and reads "TimeOut" into gTimeOut; a
// missing key is written back as "0" (group "BaseDeDatos") and the run uses 90.
// Shows nothing: a statistics database that cannot be opened leaves gTimeOut at 90.
void ConectarEstadisticas();

// (Re)opens gDBRemota: on the given server, database and login, or, with an empty
// server, on the remote statistics server of the statistics settings (a second set
// of keys as fallback). For a point of sale it records in V_TA_TPV whether it was
// reached. Port "3306" refuses at once. True when the remote connection is open.
bool ConexionBaseRemota(const QString& Servidor, const QString& Base, const QString& Usuario,
                        const QString& Password, const QString& CodigoTPV = QString(),
                        const Variant& Puerto = Variant(), const Variant& Reservado = Variant());

} // namespace ModGlobal
