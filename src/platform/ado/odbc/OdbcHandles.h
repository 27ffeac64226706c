#pragma once
// unixODBC handles owned by objects, and what a failed call reports. Text travels
// through the narrow API as UTF-8: FreeTDS is told to use it, the SQLite driver
// works in it.
#include "platform/runtime/Variant.h"
#include <QByteArray>
#include <QString>
#include <optional>
#include <sql.h>
#include <sqlext.h>
#include <vector>

namespace ado::odbc {

struct DiagRecord {
    QString state;   // SQLSTATE, e.g. "08S01"
    long native = 0; // the driver's or the server's own number
    QString message; // as the driver words it: "[FreeTDS][SQL Server]..."
};

// Every failed call below throws this with the records the driver gave.
struct OdbcFailure {
    std::vector<DiagRecord> records;
};

std::vector<DiagRecord> diagnostics(SQLSMALLINT handleType, SQLHANDLE handle);

// One ODBC connection.
class Link {
public:
    Link();
    ~Link();
    Link(const Link&) = delete;
    Link& operator=(const Link&) = delete;

    // A login time-out of 0 waits as long as the driver does.
    void connect(const QString& connectionString, int loginTimeoutSeconds);
    void disconnect();
    bool connected() const { return m_connected; }

    QString info(SQLUSMALLINT infoType) const;        // SQLGetInfo as text
    void setAttribute(SQLINTEGER attribute, SQLULEN value);
    void setTextAttribute(SQLINTEGER attribute, const QString& value);
    QString textAttribute(SQLINTEGER attribute) const;
    void endTransaction(bool commit);
    SQLHDBC handle() const { return m_dbc; }

private:
    [[noreturn]] void fail() const;
    SQLHDBC m_dbc = SQL_NULL_HDBC;
    bool m_connected = false;
};

// What a result column is, as the driver describes it.
struct ColumnDescription {
    QString name;
    SQLSMALLINT sqlType = 0;
    SQLULEN size = 0;
    SQLSMALLINT decimals = 0;
    QString typeName;   // the driver's name for the type ("money", "VARCHAR" ...)
    QString baseTable;  // empty when the driver does not tell
    QString baseColumn;
    bool autoIncrement = false;
};

// One statement on a Link: execution, results, parameters.
class Statement {
public:
    explicit Statement(Link& link, int queryTimeoutSeconds = -1);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Runs the text with the parameters bound (Null, Boolean, Long, Double, Currency,
    // Date, String values); ? marks them in the text.
    void execute(const QString& sql, const std::vector<Variant>& parameters = {});
    // Prepares the text without running it: its result's columns can be described.
    void prepare(const QString& sql);
    bool moreResults(); // moves to the next result of a batch; false when none is left
    int columnCount();
    long rowCount();    // rows the current result changed (-1 when it says nothing)
    ColumnDescription describe(int column);

    bool fetch();
    // The current row's value of a column (from 1); nullopt for NULL.
    std::optional<QByteArray> text(int column);
    std::optional<qint64> integer(int column);
    std::optional<double> real(int column);
    std::optional<QDateTime> timestamp(int column);

    // The catalogue functions; empty arguments are no restriction.
    void tables(const QString& catalog, const QString& tablePattern);
    void columns(const QString& catalog, const QString& tablePattern);
    void primaryKeys(const QString& catalog, const QString& table);

    SQLHSTMT handle() const { return m_stmt; }

private:
    [[noreturn]] void fail() const;
    void check(SQLRETURN rc) const;
    void bind(const std::vector<Variant>& parameters);

    SQLHSTMT m_stmt = SQL_NULL_HSTMT;
    // Parameter values stay here while the statement runs.
    std::vector<QByteArray> m_buffers;
    std::vector<SQLLEN> m_lengths;
};

} // namespace ado::odbc
