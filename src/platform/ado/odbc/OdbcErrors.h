#pragma once
// What the Errors collection shows for a failed ODBC call: the driver's SQLSTATE,
// native number and text, with the HRESULT ADO would raise for them. A broken or
// refused link carries the numbers the reconnection flows test for: Number
// -2147467259 with NativeError 11 (a link lost while working) or 17 (a server that
// cannot be reached when opening), and comes first.
#include "OdbcHandles.h"
#include "platform/ado/Error.h"
#include "platform/ado/sqlite/CompiledBatch.h"
#include <vector>

namespace ado::odbc {

enum class When { Opening, Working };

// SQLSTATE class 08 (connection exception) and HYT01 (connection time-out).
bool isLinkFailure(const QString& sqlState);
bool anyLinkFailure(const std::vector<DiagRecord>& records);

std::vector<Error> toErrors(const std::vector<DiagRecord>& records, When when, const QString& source);

// A failure the SQLite driver reported, told as the embedded engine tells it (the
// server's numbers 2627, 515, 547, 8152 ...), so the stand-in answers as the
// embedded engine does. Records of the driver manager keep the general form.
std::vector<Error> standInErrors(const std::vector<DiagRecord>& records, sqlite::Verb verb, const QString& database,
                                 When when, const QString& source);

} // namespace ado::odbc
