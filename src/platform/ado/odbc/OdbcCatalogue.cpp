// Schema lists through the driver's catalogue functions (SQLTables, SQLColumns,
// SQLPrimaryKeys), in the shape of ADO's lists, and what recordsets learn of their
// tables (declared types for the stand-in, key columns for changes).
#include "OdbcBackend.h"
#include "platform/ado/Enums.h"
#include "platform/ado/SchemaLists.h"
#include "platform/ado/sqlite/ColumnTypes.h"
#include "platform/ado/sqlite/TextFold.h"
#include <algorithm>

namespace ado::odbc {

using detail::ColumnInfo;
using detail::RowSet;

namespace {

// Reads a result column (ODBC numbers them from 1) as UTF-8 text; a NULL column gives an empty
// string.
QString textAt(Statement& st, int column) { return QString::fromUtf8(st.text(column).value_or(QByteArray())); }

// A restriction past the end of the vector is an empty Variant, which matches() takes as no
// restriction at all.
Variant restrictionAt(const std::vector<Variant>& r, size_t i) { return i < r.size() ? r[i] : Variant(); }

bool matches(const Variant& restriction, const QString& value)
{
    // An empty or null restriction lets every value through; otherwise both sides are trimmed and
    // equal when sqlite::compareText returns 0.
    if (restriction.isEmpty() || restriction.isNull())
        return true;
    return sqlite::compareText(restriction.toString().trimmed(), value.trimmed()) == 0;
}

// The narrow and wide ADO character types; columnList gives only these lengths and octet lengths,
// and leaves precision and scale null for them.
bool isText(long type)
{
    return type == adChar || type == adVarChar || type == adLongVarChar || type == adWChar || type == adVarWChar
        || type == adLongVarWChar;
}

} // namespace

const OdbcBackend::TableFacts& OdbcBackend::tableFacts(const QString& table)
{
    // Facts are kept under the lower-cased name, so "Orders" and "ORDERS" share one entry; a table
    // the driver does not know is kept too, with empty facts.
    const QString key = table.toLower();
    if (const auto it = m_tables.constFind(key); it != m_tables.constEnd())
        return *it;
    TableFacts facts;
    if (m_dialect == Dialect::StandIn) { // the declared types type the stand-in's fields
        Statement st(m_link, queryTimeout());
        st.columns(QString(), table); // a pattern: "_" matches any character, hence the check below
        while (st.fetch()) {
            // SQLColumns gives the table name in column 3, the column name in column 4 and the
            // type name in column 6; e.g. asking for "a_b" can also bring rows of "axb", which are
            // skipped here.
            if (textAt(st, 3).compare(table, Qt::CaseInsensitive) != 0)
                continue;
            const QString column = textAt(st, 4).toLower(); // a column's data is read once
            facts.declared.insert(column, textAt(st, 6));
            facts.order << column;
        }
        // A view's column that is an expression has no declared type: its text
        // tells the date places what it gives (sqlite/DateLiterals.h).
        Statement view(m_link, queryTimeout());
        // A table has no row in sqlite_master of type 'view', so facts.view stays empty for it.
        view.execute(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'view' AND name = ? COLLATE NOCASE"),
                     {Variant(table)});
        if (view.fetch())
            facts.view = textAt(view, 1);
    }
    {
        Statement st(m_link, queryTimeout());
        // Keys are read for every dialect; SQLPrimaryKeys gives the column name in column 4,
        // lower-cased to compare with the lower-cased base columns in learnKeys.
        st.primaryKeys(QString(), table);
        while (st.fetch())
            facts.keys.insert(textAt(st, 4).toLower());
    }
    // The copy stored in m_tables is what is returned, so later calls find the same facts without
    // asking the driver again.
    return *m_tables.insert(key, facts);
}

void OdbcBackend::learnKeys(RowSet& rows)
{
    // A column with no base table (an expression) keeps the key flag it had; each distinct base
    // table is asked once, through the cache.
    for (ColumnInfo& c : rows.columns)
        if (!c.baseTable.isEmpty())
            c.key = tableFacts(c.baseTable).keys.contains(c.baseColumn.toLower());
}

// The stand-in shows what the plant's server would: its database and "dbo".
QString OdbcBackend::catalogOf(const QString& driverCatalog) const
{
    // For another dialect an empty catalogue from the driver falls back to the database name.
    return (m_dialect == Dialect::StandIn || driverCatalog.isEmpty()) ? m_name : driverCatalog;
}

QString OdbcBackend::schemaOf(const QString& driverSchema) const
{
    return m_dialect == Dialect::StandIn ? QStringLiteral("dbo") : driverSchema;
}

RowSet OdbcBackend::schema(long schema, const std::vector<Variant>& restrictions)
{
    // A transaction the engine rolled back refuses catalogue calls too, until the program's
    // ROLLBACK.
    failIfTransactionLost();
    try {
        switch (schema) {
        case adSchemaTables: return tableList(restrictions);
        case adSchemaColumns: return columnList(restrictions);
        case adSchemaPrimaryKeys: return keyList(restrictions);
        default:
            // Only tables, columns and primary keys are listed; any other schema is refused as ADO
            // refuses it, with HYC00.
            throw detail::ProviderFailure(Error(adErrFeatureNotAvailable, 0, QStringLiteral("HYC00"),
                                                QStringLiteral("Object or provider is not capable of performing requested operation."),
                                                source()));
        }
    } catch (const OdbcFailure& f) {
        // fail() does not return, so every path of schema() ends in a return or a throw.
        fail(f);
    }
}

RowSet OdbcBackend::tableList(const std::vector<Variant>& r)
{
    RowSet rows;
    rows.columns = detail::tableListColumns();
    const Variant table = restrictionAt(r, 2);
    Statement st(m_link, queryTimeout());
    // Other servers may keep names in another letter case: the whole list is read.
    st.tables(QString(), m_dialect == Dialect::Other || table.isEmpty() || table.isNull() ? QString() : table.toString().trimmed());
    while (st.fetch()) {
        const QString catalog = catalogOf(textAt(st, 1));
        const QString owner = schemaOf(textAt(st, 2));
        const QString name = textAt(st, 3);
        const QString type = textAt(st, 4);
        if (m_dialect == Dialect::StandIn && name.startsWith(QStringLiteral("sqlite_")))
            continue;
        // Every row is filtered again here, because the driver's pattern may match more names and
        // another dialect gets no name at all.
        if (!matches(restrictionAt(r, 0), catalog) || !matches(restrictionAt(r, 1), owner) || !matches(table, name)
            || !matches(restrictionAt(r, 3), type))
            continue;
        // Nine values in all; the last five are null.
        rows.rows.push_back({Variant(catalog), Variant(owner), Variant(name), Variant(type), Variant::null(),
                             Variant::null(), Variant::null(), Variant::null(), Variant::null()});
    }
    // In name order, as the embedded engine lists them (servers give their own order).
    if (m_dialect == Dialect::StandIn)
        std::stable_sort(rows.rows.begin(), rows.rows.end(), [](const detail::Row& a, const detail::Row& b) {
            // Sorted on the name (index 2); being stable, equal names keep the driver's order.
            return sqlite::compareText(a[2].toString(), b[2].toString()) < 0;
        });
    return rows;
}

RowSet OdbcBackend::columnList(const std::vector<Variant>& r)
{
    RowSet rows;
    rows.columns = detail::columnListColumns();
    const Variant table = restrictionAt(r, 2);
    Statement st(m_link, queryTimeout());
    st.columns(QString(), m_dialect == Dialect::Other || table.isEmpty() || table.isNull() ? QString() : table.toString().trimmed());
    while (st.fetch()) {
        // Drivers give a row's values in column order only: all of them first.
        std::vector<std::optional<QByteArray>> v;
        // SQLColumns gives 18 columns; 5 is the SQL type, 7 the size, 9 the decimals, 11
        // nullability, 13 the default and 17 the ordinal position.
        for (int c = 1; c <= 18; ++c)
            v.push_back(st.text(c));
        const auto textOf = [&](int c) { return QString::fromUtf8(v[size_t(c - 1)].value_or(QByteArray())); };
        // A NULL or non-numeric value gives the fallback; e.g. a missing DATA_TYPE is taken as
        // SQL_VARCHAR.
        const auto numberOf = [&](int c, qint64 otherwise) {
            bool ok = false;
            const qint64 n = textOf(c).toLongLong(&ok);
            return ok ? n : otherwise;
        };
        const QString catalog = catalogOf(textOf(1));
        const QString owner = schemaOf(textOf(2));
        const QString tableName = textOf(3);
        const QString column = textOf(4);
        if (!matches(restrictionAt(r, 0), catalog) || !matches(restrictionAt(r, 1), owner) || !matches(table, tableName)
            || !matches(restrictionAt(r, 3), column))
            continue;
        // The stand-in's type names are the declarations themselves ("VARCHAR(25)").
        ColumnInfo info;
        if (m_dialect == Dialect::StandIn) {
            const sqlite::DeclaredType dt = sqlite::declaredType(textOf(6));
            // A declaration that declaredType cannot type is listed as adVarChar.
            info.type = dt.type ? dt.type : adVarChar;
            info.definedSize = dt.size;
            info.precision = dt.precision;
            info.scale = dt.scale;
        } else {
            ColumnDescription d;
            d.name = column;
            d.sqlType = SQLSMALLINT(numberOf(5, SQL_VARCHAR));
            d.typeName = textOf(6);
            d.size = SQLULEN(numberOf(7, 0));
            d.decimals = SQLSMALLINT(numberOf(9, 0));
            info = serverColumn(d);
        }
        // The SQLite driver writes "NULL" for a column without a default.
        std::optional<QByteArray> byDefault = v[12];
        if (byDefault && byDefault->trimmed().compare("NULL", Qt::CaseInsensitive) == 0)
            byDefault.reset();
        // Only SQL_NO_NULLS marks a column not nullable; an unknown or missing value counts as
        // nullable.
        const bool nullable = numberOf(11, SQL_NULLABLE) != SQL_NO_NULLS;
        const qint64 ordinal = numberOf(17, 0);
        const bool text = isText(info.type);
        const bool wide = info.type == adWChar || info.type == adVarWChar || info.type == adLongVarWChar;
        // Wide text has twice as many octets as characters: NVARCHAR(25) gives 25 and 50;
        // timestamps get no scale.
        rows.rows.push_back({
            Variant(catalog), Variant(owner), Variant(tableName), Variant(column), Variant(ordinal),
            Variant(bool(byDefault)), byDefault ? Variant(QString::fromUtf8(*byDefault)) : Variant::null(), Variant(nullable),
            Variant(qint64(sqlite::schemaDataType(info.type))),
            text ? Variant(qint64(info.definedSize)) : Variant::null(),
            text ? Variant(qint64(wide ? info.definedSize * 2 : info.definedSize)) : Variant::null(),
            text ? Variant::null() : Variant(qint64(info.precision)),
            text || info.type == adDBTimeStamp ? Variant::null() : Variant(qint64(info.scale)),
            text && m_dialect == Dialect::StandIn ? Variant("SQLSRV") : Variant::null()});
    }
    return rows;
}

RowSet OdbcBackend::keyList(const std::vector<Variant>& r)
{
    RowSet rows;
    rows.columns = detail::keyListColumns();
    // The tables whose keys are asked for: the one named, else every table.
    std::vector<Variant> tables = {restrictionAt(r, 0), restrictionAt(r, 1), restrictionAt(r, 2), Variant("TABLE")};
    // The type restriction "TABLE" keeps views out, and the first three restrictions narrow the
    // tables as in tableList.
    const RowSet list = tableList(tables);
    for (const detail::Row& t : list.rows) {
        const QString table = t[2].toString();
        Statement st(m_link, queryTimeout());
        st.primaryKeys(QString(), table);
        while (st.fetch()) {
            const QString column = textAt(st, 4);
            // SQLPrimaryKeys gives the key position in column 5 and the key's name in column 6.
            const qint64 ordinal = st.integer(5).value_or(0);
            const QString name = textAt(st, 6);
            // Catalogue and owner come from the table's row; a key the driver gives no name
            // becomes "PK_" and the table, e.g. "PK_Orders".
            rows.rows.push_back({t[0], t[1], Variant(table), Variant(column), Variant(ordinal),
                                 Variant(name.isEmpty() ? QStringLiteral("PK_") + table : name)});
        }
    }
    return rows;
}

} // namespace ado::odbc
