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

// Opening a database failed: the server's 4060 for a named database, the Jet state
// (3024, 3044, 3343 ...) for a local file.
Error databaseOpenError(const QString& database, const QString& reason, bool localFile, const QString& jetState);

// Opening a database whose file another program held locked the whole connection
// time-out (`waitedSeconds`): said only once the opening waited that long.
Error databaseLockedError(const QString& database, int waitedSeconds);

// The open database file was deleted, moved or replaced (or emptied or written
// over in place, WatchedFile.h): the connection is lost
// (the network error's number and state, so callers reconnect or ask the operator).
Error databaseMovedError(const QString& file);
// The open database file changed and the station could not tell whether another
// program wrote it (WatchedFile::undecided): lost as well, nothing is written
// into it, and its journal stays beside it.
Error databaseUncheckedError(const QString& file);

// A statement of a transaction the engine rolled back by itself when one of its
// statements failed with `cause`: refused until the program rolls back, as the
// server refuses the statements of a transaction that can no longer commit (3930).
Error transactionLostError(const QString& cause);

// The error for a failed engine call (extended result code and message).
Error mapEngineError(int extendedCode, const QString& message, Verb verb, const QString& database);

} // namespace ado::sqlite
