#pragma once
// A column of a date type holds a date or NULL, as on the plant's server: every
// value that reaches one, by whatever statement, is converted to the engine's
// date form, or the statement fails with the server's error (241 no date, 242 a
// day out of the range of datetime or smalldatetime; DateText.h, noDayError). The engine's own columns take any value, so the
// connection puts a guard of its own on each table: triggers, kept in the
// connection's temporary schema (the database file stays as it is, and a file
// another program opens gets none), that run each value written into a date
// column and not already in the engine's form (sqlsrv_date_stored) through
// sqlsrv_date_value. A value in the engine's form passes untouched; rows stored
// earlier stay as they are until a date of theirs is written again. The triggers
// belong to the connection's transaction: a connection puts them on when it
// opens, outside any, and fits them again under the write lock before each
// statement that writes (OwnWrite.h, GuardKeeper.h).
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace ado::sqlite {

// What the guard needs of a connection: the rows of a query, each value as text
// (NULL as a null QString), and running a statement. Both throw on failure.
struct GuardedConnection {
    std::function<std::vector<QStringList>(const QString& sql)> rows;
    std::function<void(const QString& sql)> run;
};

// Puts the guard on every table of the connection's main and temporary schemas
// that has a column of a date type, as the tables are now; a guard that no
// longer fits its table (a column added, dropped or renamed, the table gone) is
// replaced or dropped. Guards already in place are left alone, so nothing is
// prepared anew when the schema changed elsewhere. A table dropped or renamed by
// another connection leaves this one's guard on it behind, unknown to the engine
// (it neither fires nor can be dropped the usual way, but this connection's ALTER
// TABLE would fail on it): it is dropped too, also when a view or an index has
// taken the table's name since (that is made again around it), which takes the
// caller's transaction (the engine's write lock).
// Returns whether it changed the guard (a trigger made or dropped).
bool guardDateColumns(const GuardedConnection& connection);
// Takes the guard off every table: before ALTER TABLE, whose column renamed or
// dropped its triggers would still name (the engine refuses to drop a column a
// trigger names). It is put back after.
// Returns whether there was one.
bool unguardDateColumns(const GuardedConnection& connection);

} // namespace ado::sqlite
