#pragma once
// The database connection, in ADO's shape: open from a connection string, run
// statements and batches in the SQL Server dialect, transactions, schema lists,
// and the Errors collection.
//
// Backends, chosen from the connection string:
//  - "Provider=SQLOLEDB;Server=(local);Database =NAME;..." (server "(local)" in any
//    letter case): the embedded engine on <data folder>/<name in lower case>.db
//    (see DataFolder.h). A missing database file is an error (4060); it is never
//    created here.
//  - "Provider=Microsoft.Jet.OLEDB.4.0;Data Source =PATH;..." (or 3.51): the
//    embedded engine on the file PATH.
//  - anything else: the ODBC backend (odbc/OdbcBackend.h): another server through
//    FreeTDS, an Oracle provider through the driver its setting names, or a string
//    naming an ODBC driver or data source itself ("Driver=...;", "DSN=...;"),
//    written again item by item as read here; one naming a library to load
//    ("LoadExt=") is refused: the dialect extension is the only one loaded.
//    With STATION_ODBC_SQLITE=1, server "(local)" also goes there, over the SQLite
//    ODBC driver on the same database file.
// User and password are not checked by the embedded engine; those given to Open
// stand before the string's own.
//
// Like ADO objects, a Connection is a reference: copies share the same connection,
// and a default-constructed one is a new, closed connection.
//
// Failures (see Error.h): the Errors collection holds what the database reported
// (Number = HRESULT, NativeError = SQL Server's number: 2627 duplicate key, 547
// reference/CHECK, 515 NULL, 208 unknown object, 207 unknown column, 8152 value too
// long, 102 syntax, 4060 cannot open database, 1222 lock time-out ...) and a
// RuntimeError with the first entry's Number and Description is thrown. A batch
// stops at its first failing statement; an open transaction stays open.
#include "Enums.h"
#include "Error.h"
#include "Recordset.h"
#include "platform/runtime/Variant.h"
#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace ado {

namespace detail { struct ConnectionState; }

class Connection {
public:
    Connection();

    // Empty arguments use ConnectionString. Opening an open connection throws 3705.
    void Open(const QString& connectionString = QString(), const QString& userId = QString(),
              const QString& password = QString(), long options = -1);
    void Close(); // a closed connection throws 3704; an open transaction is rolled back
    long State() const;

    // Runs a statement or a batch (statements one after the other, separated by
    // line breaks or ";", BEGIN/COMMIT/ROLLBACK TRANSACTION among them).
    // recordsAffected receives the rows changed by the batch's INSERT/UPDATE/DELETE
    // statements (-1 when it had none). The result is the rows of the first
    // statement that returns rows, as a forward-only read-only recordset, or a
    // closed recordset.
    Recordset Execute(const QString& commandText, long* recordsAffected = nullptr,
                      long options = adCmdUnspecified);

    // Transactions; BEGIN/COMMIT/ROLLBACK TRANSACTION statements share the same
    // nesting count (only the outermost commit writes; a rollback undoes all).
    long BeginTrans(); // returns the nesting level
    void CommitTrans();
    void RollbackTrans();

    ado::Errors& Errors();
    const ado::Errors& Errors() const;

    // Schema lists as forward-only recordsets, every row for the database's own
    // tables and views. adSchemaTables: TABLE_CATALOG, TABLE_SCHEMA ("dbo"),
    // TABLE_NAME, TABLE_TYPE ("TABLE"/"VIEW"), restrictions {catalog, schema, table,
    // type}. adSchemaColumns: TABLE_CATALOG, TABLE_SCHEMA, TABLE_NAME, COLUMN_NAME,
    // ORDINAL_POSITION, COLUMN_HASDEFAULT, COLUMN_DEFAULT, IS_NULLABLE, DATA_TYPE,
    // CHARACTER_MAXIMUM_LENGTH, NUMERIC_PRECISION, NUMERIC_SCALE, restrictions
    // {catalog, schema, table, column}. adSchemaPrimaryKeys: TABLE_NAME,
    // COLUMN_NAME, ORDINAL. Restrictions compare without regard to letter case; an
    // Empty or Null restriction matches everything. Others throw 3251.
    Recordset OpenSchema(long schema, const std::vector<Variant>& restrictions = {});

    QString ConnectionString() const;
    void setConnectionString(const QString& connectionString);
    QString Provider() const;
    QString DefaultDatabase() const;
    void setDefaultDatabase(const QString& name); // another existing database: switches to it
    long CommandTimeout() const;                  // seconds; 0 = wait without limit
    void setCommandTimeout(long seconds);
    long ConnectionTimeout() const;
    void setConnectionTimeout(long seconds);
    long CursorLocation() const;                  // default adUseServer
    void setCursorLocation(long location);
    long IsolationLevel() const;
    void setIsolationLevel(long level);           // kept; the engine always reads committed rows

    // True when the embedded engine serves this connection.
    bool isEmbedded() const;
    // True when the engine's own file is this connection's database: the embedded
    // engine, or the SQLite ODBC driver standing in for server "(local)". What the
    // engine answers about its file (its pragmas) can then be asked.
    bool onEngine() const;
    // True when the database was opened for reading only (its file or folder is
    // read-only): queries work, every change is refused with the server's 3906.
    bool isReadOnly() const;
    // True when the database was found damaged (a page the engine could not read,
    // the server's 824): every change is refused with that error from then on.
    bool isDamaged() const;

    // The nesting level "SELECT @@TRANCOUNT" would give, without sending it, where
    // that needs no server: the embedded engine keeps the count itself, and a closed
    // connection or a lost link answers 0 (the query would fail). nullopt: only the
    // query tells (ODBC). Errors and requestsSent are left as they are.
    std::optional<long> knownTranCount() const;

    // Requests this connection has sent to the database (a statement or batch, a
    // recordset open, a transaction call, a row change), counted so benchmarks can
    // show how many round trips one operation costs.
    long requestsSent() const;

    // --- Test switches -----------------------------------------------------------
    // Lost link: while set, every call that reaches the database fails as a broken
    // network link does (Number -2147467259, NativeError 11, SQLState "08S01"); an
    // open transaction is lost. State stays adStateOpen. Close() and Open() again
    // give a fresh link and clear the switch.
    void simulateLostConnection(bool lost = true);
    // The next `opens` calls of Open fail as an unreachable server does (Number
    // -2147467259, NativeError 17, SQLState "08001").
    void simulateUnreachableServer(int opens);

    bool operator==(const Connection& other) const { return m_state == other.m_state; }

private:
    friend class Recordset;
    explicit Connection(std::shared_ptr<detail::ConnectionState> state);
    std::shared_ptr<detail::ConnectionState> m_state;
};

} // namespace ado
