#include "DateGuard.h"
#include "ColumnTypes.h"
#include "DateText.h"
#include "SqlText.h"
#include <QCryptographicHash>
#include <QHash>
#include <QSet>

namespace ado::sqlite {

namespace {

// Every column of every table the connection sees, with what the guard needs of
// its table: whether it has a rowid and which columns make its key.
const QString& columnsQuery()
{
    static const QString sql = QStringLiteral(
        "SELECT l.schema, l.name, l.wr, i.name, i.type, i.pk "
        "FROM pragma_table_list AS l JOIN pragma_table_info(l.name, l.schema) AS i "
        "WHERE l.type = 'table' AND l.schema IN ('main', 'temp') AND substr(l.name, 1, 7) <> 'sqlite_' "
        "ORDER BY l.schema = 'main', l.schema, l.name, i.cid");
    return sql;
}

// The guard's triggers are named so, then their table (and column), then a digest
// of their text: a guard whose text changed has another name.
const QString& guardPrefix()
{
    static const QString prefix = QStringLiteral("sqlsrv_dates ");
    return prefix;
}

struct GuardedColumn {
    QString name;
    QString type; // datetime, smalldatetime, datetime2 or date
};

struct GuardedTable {
    QString schema;
    QString name;
    bool withoutRowid = false;
    bool hidden = false; // a main table a temporary table of its name hides
    QStringList keys;
    QStringList columns; // every column, in lower case
    std::vector<GuardedColumn> dates;

    // The name that reaches the row's real key: a column may take any of the
    // engine's three names for it (a column "rowid" holds what it is given, NULL
    // too). "" when the table has none left or no rowid at all.
    QString rowKey() const
    {
        if (!withoutRowid)
            for (const char* alias : {"rowid", "_rowid_", "oid"})
                if (!columns.contains(QLatin1String(alias)))
                    return QLatin1String(alias);
        return QString();
    }
};

QString guardedValue(const QString& value, const GuardedColumn& column)
{
    return QStringLiteral("sqlsrv_date_value(") + value + QStringLiteral(", ") + quoteText(column.type) + u')';
}

QString notStored(const QString& value, const GuardedColumn& column)
{
    return QStringLiteral("NOT sqlsrv_date_stored(") + value + QStringLiteral(", ") + quoteText(column.type) + u')';
}

// The row a trigger fired for.
QString rowOf(const GuardedTable& t)
{
    if (const QString key = t.rowKey(); !key.isEmpty())
        return key + QStringLiteral(" = NEW.") + key;
    QStringList parts;
    for (const QString& key : t.keys)
        parts << quoteName(key) + QStringLiteral(" IS NEW.") + quoteName(key);
    return parts.join(QStringLiteral(" AND "));
}

// A trigger of the guard: `when` its condition, `sets` the assignments that
// convert the row's dates. A trigger's statement names its table without its
// schema, so a hidden main table cannot be written from there, nor a row found
// again in a rowid table whose every name for its rowid is a column: a date that
// is not in the engine's form fails the statement instead (the server's error of
// a value that is no date, else 241).
void addTrigger(QHash<QString, QString>& out, const GuardedTable& t, const QString& column, const QString& event,
                const QStringList& when, const QStringList& sets, const QStringList& values)
{
    const bool unreachable = t.hidden || (!t.withoutRowid && t.rowKey().isEmpty());
    const QString action = unreachable
        ? QStringLiteral("SELECT ") + values.join(QStringLiteral(", ")) + QStringLiteral(", RAISE(ABORT, ")
            + quoteText(QStringLiteral("[241] ") + dateConversionText()) + u')'
        : QStringLiteral("UPDATE ") + quoteName(t.name) + QStringLiteral(" SET ") + sets.join(QStringLiteral(", "))
            + QStringLiteral(" WHERE ") + rowOf(t);
    const QString body = QStringLiteral(" AFTER ") + event + QStringLiteral(" ON ") + quoteName(t.schema) + u'.'
        + quoteName(t.name) + QStringLiteral(" WHEN ") + when.join(QStringLiteral(" OR ")) + QStringLiteral(" BEGIN ")
        + action + QStringLiteral("; END");
    const QByteArray digest = QCryptographicHash::hash(body.toUtf8(), QCryptographicHash::Sha1).toHex().left(12);
    const QString name = guardPrefix() + t.schema + u'.' + t.name + (column.isEmpty() ? QString() : u'.' + column) + u' '
        + QString::fromLatin1(digest);
    out.insert(name, QStringLiteral("CREATE TEMP TRIGGER ") + quoteName(name) + body);
}

// The triggers the tables need, by name: one after an insert, checking every
// date column of the new row, and one after an update of each date column.
QHash<QString, QString> guardsFor(const std::vector<GuardedTable>& tables)
{
    QHash<QString, QString> out;
    for (const GuardedTable& t : tables) {
        if (t.dates.empty() || (t.withoutRowid && t.keys.isEmpty()))
            continue;
        QStringList when, sets, values;
        for (const GuardedColumn& c : t.dates) {
            const QString value = QStringLiteral("NEW.") + quoteName(c.name);
            values << guardedValue(value, c);
            when << notStored(value, c);
            sets << quoteName(c.name) + QStringLiteral(" = ") + values.back();
        }
        addTrigger(out, t, QString(), QStringLiteral("INSERT"), when, sets, values);
        for (qsizetype k = 0; k < when.size(); ++k)
            addTrigger(out, t, t.dates[size_t(k)].name, QStringLiteral("UPDATE OF ") + quoteName(t.dates[size_t(k)].name),
                       {when[k]}, {sets[k]}, {values[k]});
    }
    return out;
}

std::vector<GuardedTable> tablesOf(const std::vector<QStringList>& rows)
{
    std::vector<GuardedTable> tables;
    QSet<QString> temporary; // a temporary table hides the main table of its name
    for (const QStringList& r : rows) {
        if (r.size() < 6)
            continue;
        const QString& schema = r[0];
        const QString& name = r[1];
        if (tables.empty() || tables.back().schema != schema || tables.back().name != name) {
            if (schema == u"temp")
                temporary.insert(name.toLower());
            GuardedTable t;
            t.schema = schema;
            t.name = name;
            t.withoutRowid = r[2] == u"1";
            t.hidden = schema == u"main" && temporary.contains(name.toLower());
            tables.push_back(std::move(t));
        }
        GuardedTable& t = tables.back();
        t.columns << r[3].toLower();
        if (r[5].toInt() > 0)
            t.keys << r[3];
        if (const QLatin1StringView type = dateTypeOf(r[4]); !type.isEmpty())
            t.dates.push_back({r[3], QString(type)});
    }
    return tables;
}

// The guard's triggers in place, by name. A trigger outlives its table when
// another connection drops or renames that table: the engine then no longer
// knows it (it cannot be dropped, and it never fires) until a table of the name
// is made again, which it then guards like any trigger of this connection. Such a
// trigger is left out, so a table gone elsewhere costs this connection nothing.
QStringList guardsInPlace(const GuardedConnection& connection)
{
    const qsizetype after = guardPrefix().size() + 1; // where the table's schema begins in a name
    QStringList names;
    for (const QStringList& r : connection.rows(
             QStringLiteral("SELECT m.name FROM temp.sqlite_master AS m WHERE m.type = 'trigger' AND substr(m.name, 1, %1) = %2 "
                            "AND EXISTS (SELECT 1 FROM pragma_table_list AS l WHERE l.type = 'table' AND l.name = m.tbl_name COLLATE NOCASE "
                            "AND l.schema = substr(m.name, %3, instr(substr(m.name, %3), '.') - 1))")
                 .arg(guardPrefix().size())
                 .arg(quoteText(guardPrefix()))
                 .arg(after)))
        if (!r.isEmpty())
            names << r[0];
    return names;
}

// Drops a trigger of the guard; one the engine no longer knows is no failure.
void dropGuard(const GuardedConnection& connection, const QString& name)
{
    connection.run(QStringLiteral("DROP TRIGGER IF EXISTS temp.") + quoteName(name));
}

// What holds a name the guard's orphaned triggers name (below): a view, with the
// triggers on it, or an index, each with the statement that makes it again, in
// the order they are made. Empty when nothing the guard can put back holds it
// (an object without a statement, or one a temporary table of the name would
// take over when made again).
std::vector<QStringList> holdersOf(const GuardedConnection& connection, const QString& table)
{
    const std::vector<QStringList> rows = connection.rows(
        QStringLiteral("SELECT o.type, o.name, o.sql, o.tbl_name FROM main.sqlite_master AS o "
                       "WHERE (o.type IN ('view', 'index') AND o.name = %1 COLLATE NOCASE) "
                       "OR (o.type = 'trigger' AND o.tbl_name = %1 COLLATE NOCASE) ORDER BY o.type = 'trigger', o.rowid")
            .arg(quoteText(table)));
    for (const QStringList& r : rows) {
        if (r.size() < 4 || r[2].isEmpty())
            return {};
        if (!connection.rows(QStringLiteral("SELECT 1 FROM temp.sqlite_master WHERE name IN (%1, %2) COLLATE NOCASE")
                                 .arg(quoteText(r[1]), quoteText(r[3])))
                 .empty())
            return {};
    }
    return rows;
}

// The guard's triggers whose main table is gone (dropped or renamed by another
// connection) stay in the temporary schema's table unknown to the engine: they
// never fire and cannot be dropped, but every ALTER TABLE of this connection reads
// them and fails on them. The engine knows such a trigger again when it reads its
// schema anew while a table of that name exists: a table of the name is made,
// the schema read anew (rolling back to a savepoint after a schema change does
// that) and the table dropped again, with its triggers. A view or an index that
// took the name meanwhile is dropped first and made again after, from its own
// statement (a view with its triggers). All of it inside the caller's
// transaction, so no other connection ever sees the table or misses the view. A
// name that cannot be freed so (an object made again fails) keeps its trigger,
// and the write goes on: only this connection's ALTER TABLE fails on it then, as
// the engine tells. Returns whether any was dropped.
bool dropOrphans(const GuardedConnection& connection)
{
    QStringList tables;
    for (const QStringList& r : connection.rows(
             QStringLiteral("SELECT DISTINCT m.tbl_name FROM temp.sqlite_master AS m WHERE m.type = 'trigger' "
                            "AND substr(m.name, 1, %1) = %2 AND NOT EXISTS (SELECT 1 FROM main.sqlite_master AS o "
                            "WHERE o.type = 'table' AND o.name = m.tbl_name COLLATE NOCASE)")
                 .arg(guardPrefix().size() + 5)
                 .arg(quoteText(guardPrefix() + QStringLiteral("main.")))))
        if (!r.isEmpty() && !r[0].isEmpty())
            tables << r[0];
    bool dropped = false;
    const QString savepoint = QStringLiteral("sqlsrv_guard");
    for (const QString& table : tables) {
        const bool taken = !connection.rows(QStringLiteral("SELECT 1 FROM main.sqlite_master WHERE name = %1 COLLATE NOCASE "
                                                           "AND type IN ('view', 'index')")
                                                .arg(quoteText(table)))
                                .empty();
        const std::vector<QStringList> holders = taken ? holdersOf(connection, table) : std::vector<QStringList>();
        if (taken && holders.empty())
            continue;
        connection.run(QStringLiteral("SAVEPOINT ") + savepoint);
        try {
            if (taken)
                connection.run(QStringLiteral("DROP %1 main.%2").arg(holders.front()[0].toUpper(), quoteName(holders.front()[1])));
            connection.run(QStringLiteral("CREATE TABLE main.%1 (sqlsrv_placeholder INT)").arg(quoteName(table)));
            connection.run(QStringLiteral("SAVEPOINT %1_reload").arg(savepoint));
            connection.run(QStringLiteral("ROLLBACK TO %1_reload").arg(savepoint));
            connection.run(QStringLiteral("RELEASE %1_reload").arg(savepoint));
            connection.run(QStringLiteral("DROP TABLE main.%1").arg(quoteName(table)));
            for (const QStringList& holder : holders)
                connection.run(holder[2]);
        } catch (...) {
            // Everything as it was, the trigger too. A failure that ended the
            // transaction took the savepoint with it: rolling back to it fails,
            // and that failure is the caller's.
            connection.run(QStringLiteral("ROLLBACK TO ") + savepoint);
            connection.run(QStringLiteral("RELEASE ") + savepoint);
            continue;
        }
        connection.run(QStringLiteral("RELEASE ") + savepoint);
        dropped = true;
    }
    return dropped;
}

} // namespace

bool guardDateColumns(const GuardedConnection& connection)
{
    const bool orphans = dropOrphans(connection);
    const QHash<QString, QString> wanted = guardsFor(tablesOf(connection.rows(columnsQuery())));
    QSet<QString> present;
    bool changed = orphans;
    for (const QString& name : guardsInPlace(connection)) {
        if (wanted.contains(name)) {
            present.insert(name);
        } else {
            dropGuard(connection, name);
            changed = true;
        }
    }
    for (auto it = wanted.constBegin(); it != wanted.constEnd(); ++it) {
        if (!present.contains(it.key())) {
            connection.run(it.value());
            changed = true;
        }
    }
    return changed;
}

bool unguardDateColumns(const GuardedConnection& connection)
{
    const bool orphans = dropOrphans(connection);
    const QStringList names = guardsInPlace(connection);
    for (const QString& name : names)
        dropGuard(connection, name);
    return orphans || !names.isEmpty();
}

} // namespace ado::sqlite
