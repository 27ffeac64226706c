#include "OdbcRows.h"
#include "platform/ado/Enums.h"
#include "platform/ado/sqlite/DateText.h"
#include "platform/runtime/Numbers.h"

namespace ado::odbc {

using detail::ColumnInfo;

namespace {

long textSize(SQLULEN size, long unbounded)
{
    return (size == 0 || size > SQLULEN(unbounded)) ? unbounded : long(size);
}

} // namespace

ColumnInfo serverColumn(const ColumnDescription& d)
{
    ColumnInfo c;
    c.name = d.name;
    c.baseTable = d.baseTable;
    c.baseColumn = d.baseColumn.isEmpty() && !d.baseTable.isEmpty() ? d.name : d.baseColumn;
    c.autoIncrement = d.autoIncrement;
    const auto set = [&](long type, long size, int precision, int scale) {
        c.type = type;
        c.definedSize = size;
        c.precision = precision;
        c.scale = scale;
    };
    switch (d.sqlType) {
    case SQL_BIT: set(adBoolean, 2, 255, 255); break;
    case SQL_TINYINT: set(adUnsignedTinyInt, 1, 3, 255); break;
    case SQL_SMALLINT: set(adSmallInt, 2, 5, 255); break;
    case SQL_INTEGER: set(adInteger, 4, 10, 255); break;
    case SQL_BIGINT: set(adBigInt, 8, 19, 255); break;
    case SQL_REAL: set(adSingle, 4, 7, 255); break;
    case SQL_FLOAT:
    case SQL_DOUBLE: set(adDouble, 8, 15, 255); break;
    case SQL_DECIMAL:
    case SQL_NUMERIC:
        if (d.typeName.contains(QStringLiteral("money"), Qt::CaseInsensitive))
            set(adCurrency, 8, 19, 4);
        else
            set(adNumeric, 19, int(d.size), d.decimals);
        break;
    case SQL_TYPE_TIMESTAMP:
    case SQL_TIMESTAMP:
    case SQL_DATETIME: set(adDBTimeStamp, 16, 23, 3); break;
    case SQL_TYPE_DATE: set(adDBDate, 6, 10, 255); break;
    case SQL_TYPE_TIME:
    case SQL_TIME: set(adDBTime, 6, 8, 255); break;
    case SQL_CHAR: set(adChar, textSize(d.size, 8000), 255, 255); break;
    case SQL_WCHAR: set(adWChar, textSize(d.size, 4000), 255, 255); break;
    case SQL_LONGVARCHAR: set(adLongVarChar, 2147483647, 255, 255); break;
    case SQL_WLONGVARCHAR: set(adLongVarWChar, 1073741823, 255, 255); break;
    case SQL_WVARCHAR: set(adVarWChar, textSize(d.size, 1073741823), 255, 255); break;
    case SQL_GUID: set(adGUID, 16, 255, 255); break;
    case SQL_BINARY: set(adBinary, textSize(d.size, 8000), 255, 255); break;
    case SQL_VARBINARY: set(adVarBinary, textSize(d.size, 2147483647), 255, 255); break;
    case SQL_LONGVARBINARY: set(adLongVarBinary, 2147483647, 255, 255); break;
    default: set(adVarChar, textSize(d.size, 2147483647), 255, 255); break;
    }
    return c;
}

Variant readServerValue(Statement& st, int column, long adoType)
{
    switch (adoType) {
    case adBoolean: {
        const auto v = st.integer(column);
        return v ? Variant(*v != 0) : Variant::null();
    }
    case adUnsignedTinyInt: case adSmallInt: case adInteger: case adBigInt: {
        const auto v = st.integer(column);
        return v ? Variant(*v) : Variant::null();
    }
    case adSingle: case adDouble: case adNumeric: case adDecimal: {
        const auto v = st.real(column);
        return v ? Variant(*v) : Variant::null();
    }
    case adCurrency: {
        // As text: the driver's exact four decimals, never through a double.
        const auto v = st.text(column);
        if (!v)
            return Variant::null();
        Money m;
        return parseAmount(QString::fromLatin1(*v), &m) ? Variant(m) : Variant(QString::fromLatin1(*v));
    }
    case adDBTimeStamp: case adDBDate: case adDBTime: {
        const auto v = st.timestamp(column);
        return v ? Variant(*v) : Variant::null();
    }
    default: {
        const auto v = st.text(column);
        return v ? Variant(QString::fromUtf8(*v)) : Variant::null();
    }
    }
}

detail::RowSet readServerRows(Statement& st, const std::function<bool()>& stops, bool* cut)
{
    detail::RowSet rows;
    const int n = st.columnCount();
    for (int c = 1; c <= n; ++c)
        rows.columns.push_back(serverColumn(st.describe(c)));
    while (st.fetch()) {
        detail::Row row(static_cast<size_t>(n), Variant());
        for (int c = 1; c <= n; ++c)
            row[size_t(c - 1)] = readServerValue(st, c, rows.columns[size_t(c - 1)].type);
        rows.rows.push_back(std::move(row));
        if (stops && stops()) {
            if (cut)
                *cut = true;
            break;
        }
    }
    return rows;
}

RawRows readRawRows(Statement& st, const std::function<bool()>& stops, bool* cut)
{
    RawRows raw;
    readRawRows(st, raw, stops, cut);
    return raw;
}

void readRawRows(Statement& st, RawRows& raw, const std::function<bool()>& stops, bool* cut)
{
    raw = RawRows{};
    const int n = st.columnCount();
    for (int c = 1; c <= n; ++c)
        raw.columns.push_back(st.describe(c));
    while (st.fetch()) {
        std::vector<std::optional<QByteArray>> row;
        row.reserve(size_t(n));
        for (int c = 1; c <= n; ++c)
            row.push_back(st.text(c));
        raw.rows.push_back(std::move(row));
        if (stops && stops()) {
            if (cut)
                *cut = true;
            break;
        }
    }
}

qint64 SchemaWatch::version()
{
    // The read of main's schema table checks the schema cookie, and a connection
    // whose schema is old reads it anew there; the version is the file's, read in
    // the same transaction.
    Statement st(m_link);
    st.execute(QStringLiteral("SELECT (SELECT schema_version FROM pragma_schema_version), "
                              "(SELECT count(*) FROM main.sqlite_master WHERE 0)"));
    const std::optional<qint64> v = st.fetch() ? st.integer(1) : std::nullopt;
    return v ? *v : -1;
}

void SchemaWatch::before()
{
    if (m_known < 0)
        m_known = version();
}

bool SchemaWatch::moved()
{
    const qint64 now = version();
    const bool moved = now != m_known;
    m_known = now;
    return moved;
}

Variant standInValue(const std::optional<QByteArray>& bytes, sqlite::Reader reader, SQLSMALLINT reportedType)
{
    if (!bytes)
        return Variant::null();
    const QString text = QString::fromUtf8(*bytes);
    bool isInteger = false, isNumber = false;
    const qint64 i = text.toLongLong(&isInteger);
    const double d = text.toDouble(&isNumber);
    QDateTime when;
    switch (reader) {
    case sqlite::Reader::Integer:
        return isInteger ? Variant(i) : isNumber ? Variant(d) : Variant(text);
    case sqlite::Reader::Bit:
        return Variant(isNumber ? d != 0.0 : text.trimmed().compare(u"true", Qt::CaseInsensitive) == 0);
    case sqlite::Reader::Money:
        return isInteger ? sqlite::storedMoney(i) : isNumber ? sqlite::storedMoney(d) : Variant(text);
    case sqlite::Reader::Real:
        return isNumber ? Variant(d) : Variant(text);
    case sqlite::Reader::DateTime:
    case sqlite::Reader::Date:
    case sqlite::Reader::Time:
        if (sqlite::parseAnyDate(text, &when))
            return Variant(when);
        return isNumber ? sqlite::storedDateNumber(d) : Variant(text);
    case sqlite::Reader::Text:
        return Variant(text);
    case sqlite::Reader::Computed:
    case sqlite::Reader::ComputedText:
        // The engine writes a real number with a point or an exponent ("113.0"), an
        // integer without: the text tells the storage of a numeric value.
        switch (reportedType) {
        case 0: // unknown (the driver guessed from a NULL)
        case SQL_INTEGER: case SQL_BIGINT: case SQL_SMALLINT: case SQL_TINYINT:
        case SQL_DOUBLE: case SQL_FLOAT: case SQL_REAL: case SQL_NUMERIC: case SQL_DECIMAL:
            if (isInteger)
                return Variant(i);
            if (isNumber)
                return Variant(d);
            break;
        default:
            break;
        }
        // The engine's own date and time form comes from date expressions.
        if (reader == sqlite::Reader::Computed && sqlite::isStoredDateTime(text) && sqlite::parseIso(text, &when))
            return Variant(when);
        return Variant(text);
    }
    return Variant(text);
}

} // namespace ado::odbc
