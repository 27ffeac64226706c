#pragma once
// The program-wide error handler: shows the failure, appends one line with the
// operator's answer to "CVERR.LOG" in the temporary folder, and returns the answer
// (4 Retry, 5 Ignore, 3 Abort ...; 0 for error number 0, which shows nothing).
#include "platform/runtime/ErrorRunner.h"
#include "platform/runtime/RuntimeError.h"
#include <QString>

namespace ModGlobal {

int TratarError(const RuntimeError& CodErr, int Botones = 18, const QString& Rutina = QString());

// The log's folder: the environment variable TEMP (trimmed) or, when that is empty,
// the environment component's work folder; always ending in "/".
QString CarpetaRegistroGlobal();

// The handler a procedure written as steps gives to runSteps in dialog mode.
ErrorHandler ManejadorTratarError(const QString& rutina = QString());

} // namespace ModGlobal
