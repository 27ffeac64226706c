#pragma once
// Making a database file for the embedded engine from SQL scripts written in the
// engine's own SQL (db/schema.sql, db/demo.sql): the SQLSRV collation and the
// dialect's functions are available to them. Used by make-demo-db and tests.
#include <QString>
#include <QStringList>

namespace ado::sqlite {

// Creates `path` (replacing an existing file) and runs the scripts in order. The
// result is written to a temporary file first and renamed, so a failure never
// leaves a half-made database. Throws RuntimeError naming the script and the
// statement's error.
void createDatabaseFile(const QString& path, const QStringList& scriptFiles);

} // namespace ado::sqlite
