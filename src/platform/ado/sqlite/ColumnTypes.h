#pragma once
// Column types: from a column's declared SQL Server type ("VARCHAR(25)", "MONEY",
// "DATETIME", "DECIMAL(12,3)") to the ADO type code and defined size a Field
// reports, and values between the engine's storage and Variant.
#include "platform/ado/Backend.h"
#include "platform/runtime/Variant.h"
#include <QByteArray>
#include <QVarLengthArray>
#include <array>
#include <memory>
#include <QStringView>
#include <sqlite3.h>

namespace ado::sqlite {

// Computed: a column the engine gives no declared type (an expression); its text
// in the engine's date form is read as a date. ComputedText: an expression the
// server types as a text (WrittenNames.h), read as it stands.
enum class Reader { Integer, Bit, Money, Real, DateTime, Date, Time, Text, Computed, ComputedText };

struct DeclaredType {
    long type = 0;   // DataTypeEnum
    long size = 0;   // DefinedSize
    int precision = 0;
    int scale = 0;
    Reader reader = Reader::Computed;
};

// An empty declaration (a computed column) gives Reader::Computed; its type is
// settled from the values read (settleComputedType).
DeclaredType declaredType(QStringView declaration);
// The server's date type a declaration names, in lower case: "datetime",
// "smalldatetime", "datetime2" or "date"; empty for any other type.
QLatin1StringView dateTypeOf(QStringView declaration);

Variant readValue(sqlite3_stmt* stmt, int column, Reader reader);

// Stored values another program may have written beyond what they stand for: an
// amount beyond the amount's range is the server's overflow (8115), a number in a
// date column beyond every date a conversion error (241), both thrown as
// detail::ProviderFailure; never a wrapped amount or an overflowed date.
Variant storedMoney(qint64 whole);
Variant storedMoney(double value);
Variant storedDateNumber(double days);

// Reads one column row after row, as readValue does. A date stored as the same
// text as the previous row's is not parsed again: building a local date and time
// is the dearest part of a read, and a run's rows share their production date.
class ColumnReader {
public:
    explicit ColumnReader(Reader reader) : m_reader(reader) {}
    Variant read(sqlite3_stmt* stmt, int column);

private:
    Variant readText(sqlite3_stmt* stmt, int column);

    Reader m_reader;
    QVarLengthArray<char, 32> m_text; // the stored text of the last date read
    Variant m_date;                   // and what it was read as
    // Texts of a text column read lately (short ASCII ones), so a text that comes
    // back (an article code, a document type) shares the string read before
    // instead of being decoded and stored again. Made once a read has gone past
    // a few rows, so short queries never pay for it.
    struct RecentText {
        QString text;
        Variant value;
    };
    static constexpr int kRecentTexts = 64;
    static constexpr int kRowsBeforeRecent = 32;
    int m_reads = 0;
    std::unique_ptr<std::array<RecentText, kRecentTexts>> m_recent;
};
void settleComputedType(detail::ColumnInfo& column, const std::vector<detail::Row>& rows, int index);
inline bool isComputed(Reader reader) { return reader == Reader::Computed || reader == Reader::ComputedText; }

// What a prepared statement's result columns are: names, declared types, base
// table and key facts. Working them out (the engine's catalogue look-ups above
// all) costs more than reading a few rows, so they are kept with the statement
// and worked out again only when the engine has prepared it anew.
struct ResultColumns {
    std::vector<detail::ColumnInfo> columns; // computed columns not yet settled
    std::vector<Reader> readers;
    std::shared_ptr<const detail::ColumnNames> names; // the recordsets' name look-up
    int preparation = -1; // the statement's re-preparation count they describe
    size_t lastRows = 0;  // rows the statement gave last time: room made for as many
};

// The result columns of `stmt`, from `kept` when it still describes the statement.
// Call after the statement's first step: a change of schema by any connection
// re-prepares the statement there, and before it the engine still describes the
// old columns.
const ResultColumns& resultColumns(sqlite3_stmt* stmt, ResultColumns& kept);

// How values of a field type are read back (rows written by a recordset).
Reader readerOf(long adoType);

void bindVariant(sqlite3_stmt* stmt, int index, const Variant& value);

// The OLE DB type code schema lists give for a field type (varchar 129, nvarchar 130...).
long schemaDataType(long adoType);

} // namespace ado::sqlite
