#pragma once
// What the engine reports, told as the plant's server tells it: the server's error
// number, SQL state and message, inside an ADO error.
#include "CompiledBatch.h"
#include "platform/ado/Error.h"
#include <QString>

namespace ado::sqlite {

QString engineSource(); // the Source of every error of this engine

// An error with the server's number: the HRESULT and SQL state follow from it.
Error serverError(long native, const QString& message);

// The error for a failed engine call (extended result code and message).
Error mapEngineError(int extendedCode, const QString& message, Verb verb, const QString& database);

} // namespace ado::sqlite
