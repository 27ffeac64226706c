#pragma once
// What a database backend gives the Connection and Recordset classes. The
// embedded engine (sqlite/) implements it today; the ODBC backend slots in beside
// it. Backends report failures by throwing ProviderFailure with the errors the
// database gave; the Connection turns that into its Errors collection.
#include "ConnectionString.h"
#include "Error.h"
#include "platform/runtime/Variant.h"
#include <QHash>
#include <QString>
#include <exception>
#include <memory>
#include <optional>
#include <vector>

namespace ado::detail {

struct ProviderFailure : std::exception {
    explicit ProviderFailure(std::vector<Error> e) : errors(std::move(e)) {}
    explicit ProviderFailure(Error e) : errors{std::move(e)} {}
    const char* what() const noexcept override { return "provider failure"; }
    std::vector<Error> errors;
};

struct ColumnInfo {
    QString name;
    long type = 0;        // DataTypeEnum
    long definedSize = 0;
    int precision = 0;
    int scale = 0;
    QString baseTable;    // empty for computed columns
    QString baseColumn;
    bool key = false;     // part of the base table's primary key
    bool autoIncrement = false;
};

using Row = std::vector<Variant>;

// Where a recordset finds a field by name: by the name as the query spells it,
// else by the trimmed name in lower case (the first column of that name).
// Worked out once per result shape and shared by every recordset of it.
struct ColumnNames {
    QHash<QString, int> folded;  // lower-case name -> first column of that name
    QHash<QString, int> spelled; // each column's name as read -> what indexOf gives for it

    explicit ColumnNames(const std::vector<ColumnInfo>& columns)
    {
        for (int i = int(columns.size()) - 1; i >= 0; --i)
            folded.insert(columns[size_t(i)].name.toLower(), i);
        for (const auto& c : columns)
            if (const int i = folded.value(c.name.trimmed().toLower(), -1); i >= 0)
                spelled.insert(c.name, i);
    }

    int indexOf(const QString& name) const
    {
        // Callers mostly spell a name as the query does: that is found without
        // folding the name's case.
        const auto hit = spelled.constFind(name);
        return hit != spelled.cend() ? *hit : folded.value(name.trimmed().toLower(), -1);
    }
};

struct RowSet {
    std::vector<ColumnInfo> columns;
    std::vector<Row> rows;
    // The columns' names, when the backend keeps them with the statement; else
    // the recordset works them out when it loads the rows.
    std::shared_ptr<const ColumnNames> names;
};

struct ExecResult {
    std::optional<RowSet> rows; // the first row-returning statement's rows
    long recordsAffected = -1;
};

// One change of an updatable recordset, applied to its base table.
struct RowChange {
    QString table;
    const std::vector<ColumnInfo>* columns = nullptr;
    const Row* original = nullptr;        // the row as read (update, delete)
    const Row* values = nullptr;          // the edited row (insert, update)
    const std::vector<bool>* assigned = nullptr; // columns set during the edit

    // The recordset's columns that belong to `table` (only those set during the
    // edit when asked), as indexes into `columns`.
    std::vector<int> baseColumns(bool onlyAssigned) const
    {
        std::vector<int> out;
        for (int i = 0; i < int(columns->size()); ++i) {
            const ColumnInfo& col = (*columns)[size_t(i)];
            if (col.baseColumn.isEmpty() || col.baseTable.compare(table, Qt::CaseInsensitive) != 0)
                continue;
            if (!onlyAssigned || (*assigned)[size_t(i)])
                out.push_back(i);
        }
        return out;
    }
};

class Backend {
public:
    virtual ~Backend() = default;
    virtual bool embedded() const { return false; } // the embedded engine serves the connection
    // The database was opened for reading only (a read-only file or folder): every
    // change is refused.
    virtual bool readOnly() const { return false; }
    // The database was found damaged: every change is refused (the server's 824).
    virtual bool damaged() const { return false; }

    virtual void open(const ConnectionOptions& options, int connectionTimeoutSeconds) = 0;
    virtual void close() = 0;
    virtual QString databaseName() const = 0;
    virtual void useDatabase(const QString& name) = 0;
    virtual void setCommandTimeout(int seconds) = 0;
    // One call of the connection reaches the backend, and is over: the command
    // time-out counts from the start. The start may refuse the call (ProviderFailure).
    virtual void commandStarts() {}
    virtual void commandEnds() {}

    virtual ExecResult execute(const QString& sql) = 0;
    virtual long beginTrans() = 0;
    virtual void commitTrans() = 0;
    virtual void rollbackTrans() = 0;
    virtual long transactionLevel() const = 0;
    // What "SELECT @@TRANCOUNT" would answer, told without running it, when the
    // backend itself keeps the nesting (0 where the query would fail); nullopt when
    // only the server can tell.
    virtual std::optional<long> knownTranCount() const { return std::nullopt; }

    virtual RowSet schema(long schema, const std::vector<Variant>& restrictions) = 0;

    // Updatable recordsets. insertRow returns the row as stored (identity, defaults).
    virtual Row insertRow(const RowChange& change) = 0;
    virtual void updateRow(const RowChange& change) = 0;
    virtual void deleteRow(const RowChange& change) = 0;
};

// The backend for a parsed connection string; throws ProviderFailure when none serves it.
std::unique_ptr<Backend> makeBackend(const ConnectionOptions& options);

} // namespace ado::detail
