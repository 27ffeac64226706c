/*
 * Converts between the engine's stored values and Variants, and between SQL Server column
 * declarations and the ADO type, size, precision and scale a field reports. resultColumns builds a
 * statement's column descriptions and one Reader per column, and rebuilds them only when the
 * engine has prepared the statement anew. readValue and ColumnReader then turn each stored value
 * into a Variant through readStored, according to its Reader and storage class. Once the rows are
 * in, settleComputedType gives columns with no declared type a type from their values. bindVariant
 * goes the other way, from Variant parameters to the engine.
 */
#include "ColumnTypes.h"
#include "WrittenNames.h"
#include "DateText.h"
#include "ErrorMap.h"
#include "platform/ado/Enums.h"
#include <QHash>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace ado::sqlite {

namespace {

QString utf8(const unsigned char* p, int bytes)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(p), bytes);
}

QString columnText(sqlite3_stmt* s, int c)
{
    // sqlite3_column_text is called before sqlite3_column_bytes so that the byte count measures
    // the UTF-8 text form of the value, not a number's or blob's own size.
    const unsigned char* p = sqlite3_column_text(s, c);
    return utf8(p, sqlite3_column_bytes(s, c));
}

// A stored amount beyond what an amount holds: another program wrote it, and
// reading it must fail rather than give a wrapped amount.
[[noreturn]] void moneyOverflow()
{
    throw detail::ProviderFailure(serverError(8115, QStringLiteral("Arithmetic overflow error converting expression to data type money.")));
}

Variant textOrDate(const QString& text)
{
    QDateTime d;
    // Text that parseAnyDate does not take as a date stays a text Variant, so no date column's odd
    // value fails the read.
    if (parseAnyDate(text, &d))
        return Variant(d);
    return Variant(text);
}

// The same from the engine's bytes. The forms the engine writes itself are read
// straight from them: a run's rows each hold their own time stamp, and making a
// text of each only to read it back costs a third of the date.
Variant textOrDate(const unsigned char* p, int bytes)
{
    QDate day;
    QTime time;
    // storedDateParts may split out numbers that make no real day or time, such as day 31 in a
    // month of 30; the validity checks send those to the slower text path instead of building a
    // wrong date.
    if (storedDateParts(reinterpret_cast<const char*>(p), bytes, &day, &time) && day.isValid() && time.isValid())
        return Variant(QDateTime(day, time));
    return textOrDate(utf8(p, bytes)); // other forms, and components that make no date: as before
}

} // namespace

Variant storedMoney(qint64 whole)
{
    // The range is checked before Money::fromInt builds the amount, so an out-of-range integer
    // fails with 8115 instead of wrapping.
    if (!Money::holdsWhole(whole))
        moneyOverflow();
    return Variant(Money::fromInt(whole));
}

Variant storedMoney(double value)
{
    if (!Money::holds(value))
        moneyOverflow();
    return Variant(Money::fromDouble(value));
}

Variant storedDateNumber(double days)
{
    constexpr double limit = 3000000; // days: past the year 9999 from either origin
    // Written as a negated comparison so that NaN, for which every comparison is false, also fails
    // with 241 instead of becoming a date.
    if (!(std::abs(days) < limit))
        throw detail::ProviderFailure(serverError(241, QStringLiteral("Conversion failed when converting the number %1 to a date and/or time.")
                                                           .arg(days, 0, 'g', 17)));
    return Variant(days);
}

QLatin1StringView dateTypeOf(QStringView declaration)
{
    // Only the part before any argument list is compared, case-insensitively: "DateTime2(7)" gives
    // "datetime2", and "datetimeoffset" gives the empty view.
    const qsizetype paren = declaration.indexOf(u'(');
    const QStringView base = (paren < 0 ? declaration : declaration.left(paren)).trimmed();
    for (const QLatin1StringView type : {QLatin1StringView("datetime"), QLatin1StringView("smalldatetime"),
                                         QLatin1StringView("datetime2"), QLatin1StringView("date")})
        if (base.compare(type, Qt::CaseInsensitive) == 0)
            return type;
    return QLatin1StringView();
}

DeclaredType declaredType(QStringView declaration)
{
    DeclaredType t;
    if (declaration.trimmed().isEmpty())
        return t;
    // Upper-casing and simplifying first makes " varchar ( 25 ) " and "VARCHAR(25)" the same key.
    // a1 stays -1 with no arguments, becomes -2 for MAX, and becomes 0 when toInt fails, so every
    // later test uses a1 > 0 for a real length.
    const QString decl = declaration.toString().toUpper().simplified();
    const qsizetype paren = decl.indexOf(u'(');
    const QString base = (paren < 0 ? decl : decl.left(paren)).trimmed();
    int a1 = -1, a2 = -1;
    if (paren >= 0) {
        const QStringList args = decl.mid(paren + 1).section(u')', 0, 0).split(u',');
        bool ok;
        a1 = args.value(0).trimmed() == u"MAX" ? -2 : args.value(0).trimmed().toInt(&ok);
        if (args.size() > 1)
            a2 = args.value(1).trimmed().toInt();
    }
    struct Base { long type; long size; int precision; int scale; Reader reader; };
    static const QHash<QString, Base> bases = {
        {QStringLiteral("INT"), {adInteger, 4, 10, 0, Reader::Integer}},
        {QStringLiteral("INTEGER"), {adInteger, 4, 10, 0, Reader::Integer}},
        {QStringLiteral("SMALLINT"), {adSmallInt, 2, 5, 0, Reader::Integer}},
        {QStringLiteral("TINYINT"), {adUnsignedTinyInt, 1, 3, 0, Reader::Integer}},
        {QStringLiteral("BIGINT"), {adBigInt, 8, 19, 0, Reader::Integer}},
        {QStringLiteral("BIT"), {adBoolean, 2, 255, 0, Reader::Bit}},
        {QStringLiteral("MONEY"), {adCurrency, 8, 19, 4, Reader::Money}},
        {QStringLiteral("SMALLMONEY"), {adCurrency, 8, 10, 4, Reader::Money}},
        {QStringLiteral("DECIMAL"), {adNumeric, 19, 18, 0, Reader::Real}},
        {QStringLiteral("NUMERIC"), {adNumeric, 19, 18, 0, Reader::Real}},
        {QStringLiteral("FLOAT"), {adDouble, 8, 15, 0, Reader::Real}},
        {QStringLiteral("DOUBLE"), {adDouble, 8, 15, 0, Reader::Real}},
        {QStringLiteral("REAL"), {adSingle, 4, 7, 0, Reader::Real}},
        {QStringLiteral("DATETIME"), {adDBTimeStamp, 16, 23, 3, Reader::DateTime}},
        {QStringLiteral("SMALLDATETIME"), {adDBTimeStamp, 16, 16, 0, Reader::DateTime}},
        {QStringLiteral("DATETIME2"), {adDBTimeStamp, 16, 27, 7, Reader::DateTime}},
        {QStringLiteral("DATE"), {adDBDate, 6, 10, 0, Reader::Date}},
        {QStringLiteral("TIME"), {adDBTime, 6, 8, 0, Reader::Time}},
        {QStringLiteral("CHAR"), {adChar, 1, 255, 255, Reader::Text}},
        {QStringLiteral("NCHAR"), {adWChar, 1, 255, 255, Reader::Text}},
        {QStringLiteral("VARCHAR"), {adVarChar, 1, 255, 255, Reader::Text}},
        {QStringLiteral("NVARCHAR"), {adVarWChar, 1, 255, 255, Reader::Text}},
        {QStringLiteral("TEXT"), {adLongVarChar, 2147483647, 255, 255, Reader::Text}},
        {QStringLiteral("NTEXT"), {adLongVarWChar, 1073741823, 255, 255, Reader::Text}},
        {QStringLiteral("UNIQUEIDENTIFIER"), {adGUID, 16, 255, 255, Reader::Text}},
    };
    const auto it = bases.constFind(base);
    if (it == bases.constEnd()) {
        // Other declarations follow the engine's own affinity rules.
        if (base.contains(QStringLiteral("INT")))
            return {adInteger, 4, 10, 0, Reader::Integer};
        if (base.contains(QStringLiteral("CHAR")) || base.contains(QStringLiteral("TEXT")) || base.contains(QStringLiteral("CLOB")))
            return {adVarChar, a1 > 0 ? a1 : 255, 255, 255, Reader::Text};
        return {adDouble, 8, 15, 0, Reader::Real};
    }
    t = {it->type, it->size, it->precision, it->scale, it->reader};
    // The size test leaves out TEXT and NTEXT, whose fixed sizes are already the long ones. For
    // example "NVARCHAR(MAX)" becomes adLongVarWChar of size 1073741823, and "VARCHAR(25)" keeps
    // adVarChar with size 25.
    if (t.reader == Reader::Text && t.size < 1000) { // lengths of the bounded text types
        if (a1 == -2) {
            t.type = t.type == adVarWChar ? adLongVarWChar : adLongVarChar;
            t.size = t.type == adLongVarWChar ? 1073741823 : 2147483647;
        } else if (a1 > 0) {
            t.size = a1;
        }
    } else if (t.type == adNumeric && a1 > 0) {
        t.precision = a1;
        t.scale = a2 > 0 ? a2 : 0;
    }
    return t;
}

namespace {

// readValue for a value whose storage class the caller has asked already (the
// engine's column calls each cost a look-up of the column and an error check).
Variant readStored(sqlite3_stmt* s, int c, Reader reader, int storage)
{
    // NULL storage gives a null Variant whatever the Reader, so no case below sees a NULL.
    if (storage == SQLITE_NULL)
        return Variant::null();
    switch (reader) {
    // A value whose storage class does not fit the declared type keeps what it is. Text in an INT
    // column stays text, and a float stays a double instead of being truncated.
    case Reader::Integer:
        if (storage == SQLITE_INTEGER)
            return Variant(qint64(sqlite3_column_int64(s, c)));
        if (storage == SQLITE_FLOAT)
            return Variant(sqlite3_column_double(s, c));
        return Variant(columnText(s, c));
    case Reader::Bit:
        // Any nonzero number reads as true. Text is true only when it is "true" in any case or "1"
        // after trimming, so "yes" or "2" read as false.
        if (storage == SQLITE_INTEGER || storage == SQLITE_FLOAT)
            return Variant(sqlite3_column_double(s, c) != 0.0);
        return Variant(columnText(s, c).trimmed().compare(u"true", Qt::CaseInsensitive) == 0
                       || columnText(s, c).trimmed() == u"1");
    case Reader::Money:
        if (storage == SQLITE_INTEGER)
            return storedMoney(qint64(sqlite3_column_int64(s, c)));
        if (storage == SQLITE_FLOAT)
            return storedMoney(sqlite3_column_double(s, c));
        return Variant(columnText(s, c));
    case Reader::Real:
        if (storage == SQLITE_INTEGER || storage == SQLITE_FLOAT)
            return Variant(sqlite3_column_double(s, c));
        return Variant(columnText(s, c));
    case Reader::DateTime:
    case Reader::Date:
    case Reader::Time:
        // A date column's text is parsed; any other non-null storage is taken as a number of days
        // and range-checked by storedDateNumber.
        if (storage == SQLITE_TEXT) {
            const unsigned char* text = sqlite3_column_text(s, c);
            return textOrDate(text, sqlite3_column_bytes(s, c));
        }
        return storedDateNumber(sqlite3_column_double(s, c));
    case Reader::Text:
        if (storage == SQLITE_INTEGER)
            return Variant(QString::number(sqlite3_column_int64(s, c)));
        // 15 significant digits, so a stored 0.1 shows as "0.1" and not with the binary noise of
        // 17 digits.
        if (storage == SQLITE_FLOAT)
            return Variant(QString::number(sqlite3_column_double(s, c), 'g', 15));
        return Variant(columnText(s, c));
    case Reader::Computed:
    case Reader::ComputedText:
        if (storage == SQLITE_INTEGER)
            return Variant(qint64(sqlite3_column_int64(s, c)));
        if (storage == SQLITE_FLOAT)
            return Variant(sqlite3_column_double(s, c));
        {
            const QString text = columnText(s, c);
            QDateTime d;
            // The engine's stored date and time form comes from date expressions
            // (getdate(), MAX of a date column); a bare date may as well be text
            // built by CONVERT, so it stays text.
            if (reader == Reader::Computed && isStoredDateTime(text) && parseIso(text, &d))
                return Variant(d);
            return Variant(text);
        }
    }
    return Variant::null();
}

} // namespace

Variant readValue(sqlite3_stmt* s, int c, Reader reader)
{
    // Asks the storage class on each call. ColumnReader::read does the same once per value for a
    // column read row after row.
    return readStored(s, c, reader, sqlite3_column_type(s, c));
}

Variant ColumnReader::readText(sqlite3_stmt* s, int c)
{
    const char* text = reinterpret_cast<const char*>(sqlite3_column_text(s, c));
    const int size = sqlite3_column_bytes(s, c);
    // Empty texts and texts over 64 bytes skip the cache; the size bound keeps the hash and the
    // comparison cheap.
    if (size == 0 || size > 64)
        return readStored(s, c, m_reader, SQLITE_TEXT);
    if (!m_recent)
        m_recent = std::make_unique<std::array<RecentText, kRecentTexts>>();
    // Codes differ at their ends mostly (right-aligned numbers): the last bytes
    // and the first one pick the slot.
    unsigned hash = unsigned(size) * 2654435761u + uchar(text[0]);
    for (int i = std::max(0, size - 4); i < size; ++i)
        hash = hash * 31u + uchar(text[i]);
    RecentText& slot = (*m_recent)[hash % kRecentTexts];
    // The stored bytes are ASCII exactly when they equal the kept text unit by unit.
    if (slot.text.size() == size) {
        const char16_t* kept = reinterpret_cast<const char16_t*>(slot.text.utf16());
        int i = 0;
        // A kept text has one UTF-16 unit per byte only because only all-ASCII texts are stored,
        // so matching unit by unit against the bytes proves equality. A byte of 0x80 or more stops
        // the loop, so non-ASCII text never hits the cache.
        while (i < size && uchar(text[i]) < 0x80 && kept[i] == char16_t(uchar(text[i])))
            ++i;
        if (i == size)
            return slot.value;
    }
    Variant value = readStored(s, c, m_reader, SQLITE_TEXT);
    // Only pure ASCII is kept, since for it the string's length equals the byte count that the
    // slot test above compares.
    if (std::all_of(text, text + size, [](char b) { return uchar(b) < 0x80; })) {
        slot.text = value.toString();
        slot.value = value;
    }
    return value;
}

Variant ColumnReader::read(sqlite3_stmt* s, int c)
{
    const int storage = sqlite3_column_type(s, c); // asked once per value
    if (m_reader == Reader::Text) {
        // The first kRowsBeforeRecent reads of a text column go the plain way, so the array of
        // recent texts is only allocated from the 33rd row on.
        if (m_reads < kRowsBeforeRecent) {
            ++m_reads;
            return readStored(s, c, m_reader, storage);
        }
        if (storage == SQLITE_TEXT)
            return readText(s, c);
        return readStored(s, c, m_reader, storage);
    }
    const bool date = m_reader == Reader::DateTime || m_reader == Reader::Date || m_reader == Reader::Time;
    // Only date columns holding text use the last-date cache; numbers stored in date columns and
    // every other Reader go straight to readStored.
    if (!date || storage != SQLITE_TEXT)
        return readStored(s, c, m_reader, storage);
    const unsigned char* bytes = sqlite3_column_text(s, c);
    const char* text = reinterpret_cast<const char*>(bytes);
    const int size = sqlite3_column_bytes(s, c);
    // Parsed again on the first read (m_date still empty) or when the bytes differ from the last
    // ones. Otherwise the previous Variant is returned as it stands, and that holds also for a
    // text that was not a date.
    if (m_date.isEmpty() || QByteArrayView(text, size) != QByteArrayView(m_text.constData(), m_text.size())) {
        m_date = textOrDate(bytes, size);
        m_text.resize(size);
        if (size > 0)
            std::memcpy(m_text.data(), text, size_t(size));
    }
    return m_date;
}

void settleComputedType(detail::ColumnInfo& col, const std::vector<detail::Row>& rows, int index)
{
    long type = 0;
    long maxLength = 1;
    // Only Long, Double, Date and String values count toward the type; nulls and other kinds are
    // skipped. Types widen as rows differ: integer with bigint gives bigint; any mix of the three
    // number types gives double; any other mix, such as a date with a number, gives varchar.
    for (const detail::Row& row : rows) {
        const Variant& v = row[index];
        long t = 0;
        switch (v.type()) {
        case Variant::Long:
            // A Long outside the 32-bit range makes the column bigint, so 3000000000 in one row
            // and 5 in another settle as adBigInt.
            t = (v.toLong() > 2147483647LL || v.toLong() < -2147483648LL) ? adBigInt : adInteger;
            break;
        case Variant::Double: t = adDouble; break;
        case Variant::Date: t = adDBTimeStamp; break;
        case Variant::String:
            t = adVarChar;
            maxLength = std::max<long>(maxLength, long(v.toString().size()));
            break;
        default: continue;
        }
        if (type == 0 || type == t)
            type = t;
        else if ((type == adInteger && t == adBigInt) || (type == adBigInt && t == adInteger))
            type = adBigInt;
        else if ((type == adInteger || type == adBigInt || type == adDouble) && (t == adInteger || t == adBigInt || t == adDouble))
            type = adDouble;
        else
            type = adVarChar;
    }
    // A column with no counted value at all, for example all nulls, becomes varchar of defined
    // size 1.
    if (type == 0)
        type = adVarChar;
    col.type = type;
    switch (type) {
    case adInteger: col.definedSize = 4; col.precision = 10; break;
    case adBigInt: col.definedSize = 8; col.precision = 19; break;
    case adDouble: col.definedSize = 8; col.precision = 15; break;
    case adDBTimeStamp: col.definedSize = 16; col.precision = 23; col.scale = 3; break;
    // The varchar size is the longest string seen. With rows 7 and "ab" the type is adVarChar of
    // size 2, because the number's length is not counted.
    default: col.definedSize = maxLength; col.precision = 255; col.scale = 255; break;
    }
}

const ResultColumns& resultColumns(sqlite3_stmt* stmt, ResultColumns& kept)
{
    // The engine's re-preparation count starts at 0 while kept.preparation starts at -1, so the
    // first call always builds and later calls rebuild only after the engine re-prepared the
    // statement.
    const int preparation = sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_REPREPARE, 0);
    if (kept.preparation == preparation)
        return kept;
    const int n = sqlite3_column_count(stmt);
    kept.columns.assign(n, detail::ColumnInfo());
    kept.readers.assign(n, Reader::Computed);
    for (int c = 0; c < n; ++c) {
        detail::ColumnInfo& col = kept.columns[c];
        col.name = QString::fromUtf8(sqlite3_column_name(stmt, c));
        const DeclaredType dt = declaredType(QString::fromUtf8(sqlite3_column_decltype(stmt, c)));
        col.type = dt.type;
        col.definedSize = dt.size;
        col.precision = dt.precision;
        col.scale = dt.scale;
        kept.readers[c] = dt.reader;
        const char* table = sqlite3_column_table_name(stmt, c);
        const char* origin = sqlite3_column_origin_name(stmt, c);
        // Expressions have no table or origin name, so they get no base table, no key and no
        // auto-increment. A failed metadata look-up likewise leaves key and autoIncrement unset.
        if (table && origin) {
            col.baseTable = QString::fromUtf8(table);
            col.baseColumn = QString::fromUtf8(origin);
            int notNull = 0, pk = 0, autoinc = 0;
            if (sqlite3_table_column_metadata(sqlite3_db_handle(stmt), sqlite3_column_database_name(stmt, c), table,
                                              origin, nullptr, nullptr, &notNull, &pk, &autoinc) == SQLITE_OK) {
                col.key = pk != 0;
                col.autoIncrement = autoinc != 0;
            }
        }
    }
    // Names and text expressions as the plant's server gives them.
    applyWrittenColumns(QString::fromUtf8(sqlite3_sql(stmt)), kept.columns, kept.readers);
    // The shared name look-up is built only after applyWrittenColumns has renamed columns, so it
    // holds the final names. The preparation count is stored last, marking the whole set as done.
    kept.names = std::make_shared<const detail::ColumnNames>(kept.columns);
    kept.preparation = preparation;
    return kept;
}

Reader readerOf(long adoType)
{
    switch (adoType) {
    // Unknown field types read as text, so a value comes back as written instead of failing.
    case adInteger: case adSmallInt: case adUnsignedTinyInt: case adTinyInt: case adBigInt: return Reader::Integer;
    case adBoolean: return Reader::Bit;
    case adCurrency: return Reader::Money;
    case adNumeric: case adDecimal: case adDouble: case adSingle: return Reader::Real;
    case adDBTimeStamp: case adDate: return Reader::DateTime;
    case adDBDate: return Reader::Date;
    case adDBTime: return Reader::Time;
    default: return Reader::Text;
    }
}

void bindVariant(sqlite3_stmt* s, int i, const Variant& v)
{
    switch (v.type()) {
    case Variant::Empty:
    case Variant::Null:
        sqlite3_bind_null(s, i);
        break;
    case Variant::Boolean:
        sqlite3_bind_int(s, i, v.toBool() ? 1 : 0);
        break;
    case Variant::Integer:
    case Variant::Long:
        sqlite3_bind_int64(s, i, v.toLong());
        break;
    case Variant::Currency: {
        const Money m = v.toMoney();
        // An amount with no fraction binds as an integer, so whole amounts are stored as integers
        // and read back by storedMoney's integer path. Other amounts are bound as doubles.
        if (m.scaled() % Money::kScale == 0)
            sqlite3_bind_int64(s, i, m.scaled() / Money::kScale);
        else
            sqlite3_bind_double(s, i, m.toDouble());
        break;
    }
    case Variant::Single:
    case Variant::Double:
        sqlite3_bind_double(s, i, v.toDouble());
        break;
    case Variant::Date: {
        const QByteArray u = isoDateTime(v.toDateTime()).toUtf8();
        // SQLITE_TRANSIENT makes the engine copy the bytes at once, which is needed because u is
        // destroyed at the end of this case.
        sqlite3_bind_text(s, i, u.constData(), int(u.size()), SQLITE_TRANSIENT);
        break;
    }
    case Variant::String: {
        const QByteArray u = v.toString().toUtf8();
        sqlite3_bind_text(s, i, u.constData(), int(u.size()), SQLITE_TRANSIENT);
        break;
    }
    }
}

long schemaDataType(long t)
{
    switch (t) {
    // The varying and long text types give their fixed-length code; every other type passes
    // through unchanged.
    case adVarChar: case adLongVarChar: case adChar: return adChar;      // DBTYPE_STR
    case adVarWChar: case adLongVarWChar: case adWChar: return adWChar;  // DBTYPE_WSTR
    default: return t;
    }
}

} // namespace ado::sqlite
