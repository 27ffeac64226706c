#pragma once
// Where the embedded engine keeps its databases: one file per database, named after
// the database in lower case with ".db", in the data folder. The data folder is
// the environment variable STATION_DATA_DIR when set, else "datos" under the
// program's folder.
#include <QString>

namespace ado {

QString dataFolder();
// The file of a database name; empty when the name could leave the data folder
// (separators, "..", control characters) or is blank.
QString databaseFile(const QString& databaseName);

} // namespace ado
