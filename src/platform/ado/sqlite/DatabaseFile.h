#pragma once
// Making a database file for the embedded engine from SQL scripts written in the
// engine's own SQL (db/schema.sql, db/demo.sql): the SQLSRV collation and the
// dialect's functions are available to them. Used by make-demo-db and tests.
#include <QString>
#include <QStringList>

namespace ado::sqlite {

// Creates `path` (replacing an existing file) and runs the scripts in order. The
// result is written to a temporary file first and renamed, so a failure never
// leaves a half-made database; it is in the write-ahead journal the stations keep,
// so none of them switches it as it opens. Throws RuntimeError naming the script and the
// statement's error.
void createDatabaseFile(const QString& path, const QStringList& scriptFiles);

// The file of a server "(local)" database, checked as the engine opens it: a blank
// or unusable name, a missing data folder or a missing file throws
// detail::ProviderFailure with the server's "cannot open database" error (4060).
// Whoever opens the file reports a file that is no database.
QString existingDatabaseFile(const QString& databaseName);

// Why a station's connection may not open `file` yet: it holds no whole database
// (WholeFile.h: empty, shorter than a database header, a header of zero bytes, or
// not in WAL mode and shorter than the pages its header counts, which the journal
// mode would be written into), as another program leaves it while it writes it
// anew; "" when it
// may. A connection never makes a database: only the demo-database maker
// (createDatabaseFile) does. Asked through a connection of the engine of its own
// that reads nothing but the header, so that no lock of the process on the file
// is dropped; a missing file is said elsewhere.
QString unfinishedFileRefusal(const QString& file);
// The reason such a refusal gives (also once the connection found the file short
// of its own header's pages, WatchedFile::unfinished), and whether a journal
// beside the file holds what was recorded before.
QString unfinishedFileReason(const QString& file);

// A database file the program only reads: one this account cannot write, or one
// whose permissions let nobody write it (marked read-only, which an account that
// may write anything would otherwise ignore), or one in such a folder (a share, a
// stick, a backup: the engine writes its journal beside the file). Such a file is
// opened for reading: queries work, every change is refused with the server's
// "read-only" error (3906).
bool readOnlyFile(const QString& file);

} // namespace ado::sqlite
