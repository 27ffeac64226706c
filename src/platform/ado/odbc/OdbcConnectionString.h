#pragma once
// The ODBC connection strings behind the station's OLE DB ones, and the settings
// that name the drivers. Settings are environment variables:
//
//   STATION_SQLSERVER_ODBC_DRIVER  driver for SQL Server sources        (default "FreeTDS")
//   STATION_TDS_VERSION            TDS protocol version for FreeTDS     (default "7.4")
//   STATION_ORACLE_ODBC_DRIVER     driver for Oracle sources            (no default)
//   STATION_ODBC_SQLITE            "1": server "(local)" databases go through the
//                                  SQLite ODBC driver instead of the embedded engine
//   STATION_SQLITE_ODBC_DRIVER     the SQLite ODBC driver               (default "SQLite3")
//   STATION_SQLSRV_EXTENSION       the dialect extension's file         (default: the
//                                  one beside the program; nowhere else)
//
// Values from the station's settings and login (server, database, user, password)
// are written in braces, so a ";" in them cannot end the item and add keywords.
// A "}" is refused for FreeTDS, whose reading of braces differs from the driver
// manager's (one of them would take a value's "};" for the item's end).
#include "OdbcHandles.h"
#include "platform/ado/ConnectionString.h"
#include <QString>

namespace ado::odbc {

// The parts of the server text of the SQL Server template: "host", "host,port",
// "host\instance" (a port given wins over the instance, as for the server's own
// clients).
struct ServerAddress {
    QString host;
    QString port;
    QString instance;
};
ServerAddress splitServer(const QString& server);

// The strings for each kind of source. They throw OdbcFailure (SQLSTATE "HY000",
// a message naming the setting or the value) when a value cannot be written
// safely or a setting is missing; a password is never part of the message.
QString sqlServerString(const detail::ConnectionOptions& options);
QString oracleString(const detail::ConnectionOptions& options);
// The SQLite ODBC driver on a database file, loading the dialect extension. That
// driver reads no braces, so a path with ";" (or "," for the extension) is refused.
QString standInString(const QString& databaseFile, int busyTimeoutMs);
// A string naming its driver or data source itself ("Driver=...;" or "DSN=...;").
bool namesDriverOrDsn(const QString& connectionString);
bool namesSqliteDriver(const QString& odbcString);
// The string with the dialect extension added.
QString withDialectExtension(const QString& odbcString);
// A string naming its driver or data source, written again item by item as this
// program reads it (each value one value; refused when it names a library to
// load, LoadExt). For the SQLite driver a database file it names (a path or a
// "file:" address) that does not exist is refused, the driver must not make one
// (NoCreat), and it loads the dialect extension.
QString driverString(const QString& connectionString);
bool standInRequested(); // STATION_ODBC_SQLITE=1
QString dialectExtensionFile();

} // namespace ado::odbc
