// Updatable recordsets: an added, changed or deleted row written to its table as
// one statement with parameters. The row is found again by its key columns when
// the recordset holds them all, else by every value it was read with.
#include "OdbcBackend.h"
#include "platform/ado/Enums.h"
#include "platform/ado/sqlite/DateText.h"
#include "platform/ado/sqlite/SqlText.h"

namespace ado::odbc {

using detail::ProviderFailure;
using detail::Row;
using detail::RowChange;

namespace {

bool comparable(long type)
{
    // Long text and binary values cannot be compared with "=" on the server.
    return type != adLongVarChar && type != adLongVarWChar && type != adLongVarBinary && type != adVarBinary
        && type != adBinary;
}

} // namespace

QString OdbcBackend::quoteName(const QString& name) const
{
    switch (m_dialect) {
    case Dialect::StandIn: return sqlite::quoteName(name);
    // SQL Server brackets, with a "]" inside doubled: a]b becomes [a]]b]. Other drivers get double
    // quotes with "\"" doubled.
    case Dialect::SqlServer: return u'[' + QString(name).replace(u']', QStringLiteral("]]")) + u']';
    case Dialect::Other: break;
    }
    return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// A value as the database stores it: the stand-in keeps what the embedded engine
// keeps (flags as 0/1, whole amounts as integers, dates as 'yyyy-mm-dd hh:mm:ss').
Variant OdbcBackend::parameter(const Variant& v) const
{
    // Empty goes to the database as NULL for every dialect.
    if (v.isEmpty())
        return Variant::null();
    if (m_dialect != Dialect::StandIn)
        return v;
    switch (v.type()) {
    case Variant::Boolean: return Variant(qint64(v.toBool() ? 1 : 0));
    case Variant::Currency: {
        const Money m = v.toMoney();
        // An amount with no fraction, such as 12, goes as an integer; 12.5 goes as a double.
        return m.scaled() % Money::kScale == 0 ? Variant(qint64(m.scaled() / Money::kScale)) : Variant(m.toDouble());
    }
    case Variant::Date: return Variant(sqlite::isoDateTime(v.toDateTime()));
    default: return v;
    }
}

// The condition finding the change's row again, with its values.
QString OdbcBackend::rowCondition(const RowChange& c, std::vector<Variant>* values) const
{
    // Only key columns that come from the table count; when there is at least one, the condition
    // uses them alone.
    std::vector<int> keys;
    for (int i : c.baseColumns(false))
        if ((*c.columns)[size_t(i)].key)
            keys.push_back(i);
    const bool byKeys = !keys.empty();
    QStringList parts;
    for (int i : byKeys ? keys : c.baseColumns(false)) {
        const detail::ColumnInfo& col = (*c.columns)[size_t(i)];
        if (!byKeys && !comparable(col.type))
            continue;
        const Variant& original = (*c.original)[size_t(i)];
        // A NULL original cannot match "= ?", so it is tested with IS NULL and adds no parameter;
        // values then holds exactly one entry for each "?".
        if (original.isNull() || original.isEmpty()) {
            parts << quoteName(col.baseColumn) + QStringLiteral(" IS NULL");
        } else {
            parts << quoteName(col.baseColumn) + QStringLiteral(" = ?");
            // Appended after any values already there: updateRow puts the SET values first,
            // matching their place in the statement text.
            values->push_back(parameter(original));
        }
    }
    const QString condition = parts.join(QStringLiteral(" AND "));
    // Without keys the stand-in changes one row of equal ones, as the embedded engine does.
    if (!byKeys && m_dialect == Dialect::StandIn)
        return QStringLiteral("rowid = (SELECT rowid FROM %1 WHERE %2 LIMIT 1)").arg(quoteName(c.table), condition);
    return condition;
}

Row OdbcBackend::readBack(const RowChange& c, const QString& condition, const std::vector<Variant>& values)
{
    const std::vector<int> all = c.baseColumns(false);
    // Starts from the edited values, which are returned unchanged when the table has no base
    // columns or the row is not found.
    Row row = *c.values;
    if (all.empty())
        return row;
    QStringList names;
    for (int i : all)
        names << quoteName((*c.columns)[size_t(i)].baseColumn);
    Statement st(m_link, queryTimeout());
    st.execute(QStringLiteral("SELECT ") + names.join(u',') + QStringLiteral(" FROM ") + quoteName(c.table)
                   + QStringLiteral(" WHERE ") + condition,
               values);
    if (!st.fetch())
        return row;
    for (size_t j = 0; j < all.size(); ++j) {
        const detail::ColumnInfo& col = (*c.columns)[size_t(all[j])];
        const int column = int(j) + 1;
        row[size_t(all[j])] = m_dialect == Dialect::StandIn
            ? standInValue(st.text(column), sqlite::readerOf(col.type), SQL_VARCHAR)
            : readServerValue(st, column, col.type);
    }
    return row;
}

Row OdbcBackend::insertRow(const RowChange& c)
{
    failIfTransactionLost();
    sqlite::OwnWrite write(m_writeSteps, standIn() && m_tranCount == 0,
                           standIn() ? sqlite::GuardBefore::Fitted : sqlite::GuardBefore::Nothing);
    const std::vector<int> cols = c.baseColumns(true);
    QString sql = QStringLiteral("INSERT INTO ") + quoteName(c.table);
    std::vector<Variant> values;
    // No base columns to write, so the row is inserted with the table's defaults only.
    if (cols.empty()) {
        sql += QStringLiteral(" DEFAULT VALUES");
    } else {
        QStringList names, marks;
        for (int i : cols) {
            names << quoteName((*c.columns)[size_t(i)].baseColumn);
            marks << QStringLiteral("?");
            values.push_back(parameter((*c.values)[size_t(i)]));
        }
        sql += QStringLiteral(" (") + names.join(u',') + QStringLiteral(") VALUES (") + marks.join(u',') + u')';
    }
    try {
        if (m_dialect == Dialect::StandIn) {
            Statement(m_link).execute(sql, values);
            // Identity and defaults as stored; a table without rowid keeps the edited values.
            Row row;
            try {
                // The just-inserted row, read back by rowid to pick up identity and default
                // values.
                row = readBack(c, QStringLiteral("rowid = last_insert_rowid()"), {});
            } catch (const OdbcFailure&) {
                row = *c.values;
            }
            write.done();
            return row;
        }
        Variant identity = Variant::null();
        {
            Statement st(m_link, queryTimeout());
            const bool sqlServer = m_dialect == Dialect::SqlServer;
            // The identity is asked for in the same batch; SCOPE_IDENTITY() gives only the value
            // made by this INSERT, not by triggers.
            st.execute(sqlServer ? sql + QStringLiteral("; SELECT SCOPE_IDENTITY()") : sql, values);
            // Skips the results that have no columns (the INSERT's own count) until the SELECT's
            // result or the end of the batch.
            while (sqlServer && st.columnCount() == 0 && st.moreResults()) {
            }
            if (sqlServer && st.columnCount() > 0 && st.fetch())
                identity = readServerValue(st, 1, adBigInt);
            if (sqlServer)
                m_identity = IdentityMemo{true, identity}; // the connection's last insert, for SCOPE_IDENTITY()
        }
        for (int i : c.baseColumns(false)) {
            const detail::ColumnInfo& col = (*c.columns)[size_t(i)];
            // The first auto-increment column finds the new row by the identity just read.
            if (col.autoIncrement && !identity.isNull())
                return readBack(c, quoteName(col.baseColumn) + QStringLiteral(" = ?"), {identity});
        }
        // Otherwise by the keys, when the edit set them all.
        std::vector<Variant> keyValues;
        QStringList parts;
        for (int i : c.baseColumns(false)) {
            const detail::ColumnInfo& col = (*c.columns)[size_t(i)];
            if (!col.key)
                continue;
            // A key the edit did not set may have been filled by the server, so the row cannot be
            // found and the edited values are returned.
            if (!(*c.assigned)[size_t(i)])
                return *c.values;
            parts << quoteName(col.baseColumn) + QStringLiteral(" = ?");
            keyValues.push_back(parameter((*c.values)[size_t(i)]));
        }
        return parts.isEmpty() ? *c.values : readBack(c, parts.join(QStringLiteral(" AND ")), keyValues);
    } catch (const OdbcFailure& f) {
        fail(f, sqlite::Verb::Insert);
    }
}

void OdbcBackend::updateRow(const RowChange& c)
{
    failIfTransactionLost();
    const std::vector<int> cols = c.baseColumns(true);
    // With no columns to write, no statement is run and the guard is never made.
    if (cols.empty())
        return;
    sqlite::OwnWrite write(m_writeSteps, standIn() && m_tranCount == 0,
                           standIn() ? sqlite::GuardBefore::Fitted : sqlite::GuardBefore::Nothing);
    QStringList sets;
    std::vector<Variant> values;
    for (int i : cols) {
        sets << quoteName((*c.columns)[size_t(i)].baseColumn) + QStringLiteral(" = ?");
        values.push_back(parameter((*c.values)[size_t(i)]));
    }
    // The condition's values follow the SET values, in the order of the "?" marks.
    const QString where = rowCondition(c, &values);
    long changed = 0;
    try {
        Statement st(m_link, queryTimeout());
        st.execute(QStringLiteral("UPDATE ") + quoteName(c.table) + QStringLiteral(" SET ") + sets.join(u',')
                       + QStringLiteral(" WHERE ") + where,
                   values);
        changed = st.rowCount();
    } catch (const OdbcFailure& f) {
        fail(f, sqlite::Verb::Update);
    }
    // Because check accepts SQL_NO_DATA, a row that was changed or deleted since it was read
    // reaches here as 0 and is reported as not found; an unknown count (-1) is taken as success.
    if (changed == 0)
        throw ProviderFailure(rowNotFound());
    // Marked done only once a row was written.
    write.done();
}

void OdbcBackend::deleteRow(const RowChange& c)
{
    failIfTransactionLost();
    // The table's triggers may write dates.
    sqlite::OwnWrite write(m_writeSteps, standIn() && m_tranCount == 0,
                           standIn() ? sqlite::GuardBefore::Fitted : sqlite::GuardBefore::Nothing);
    std::vector<Variant> values;
    const QString where = rowCondition(c, &values);
    long changed = 0;
    try {
        Statement st(m_link, queryTimeout());
        st.execute(QStringLiteral("DELETE FROM ") + quoteName(c.table) + QStringLiteral(" WHERE ") + where, values);
        changed = st.rowCount();
    } catch (const OdbcFailure& f) {
        fail(f, sqlite::Verb::Delete);
    }
    // As in updateRow: zero rows deleted means the row was not found.
    if (changed == 0)
        throw ProviderFailure(rowNotFound());
    write.done();
}

Error OdbcBackend::rowNotFound() const
{
    // SQLSTATE HY000 with native number 0, under the RowNotFound HRESULT.
    return Error(hresult::RowNotFound, 0, QStringLiteral("HY000"),
                 QStringLiteral("Row cannot be located for updating. Some values may have been changed since it was last read."),
                 source());
}

} // namespace ado::odbc
