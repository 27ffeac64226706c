#pragma once
// Which text literals of a batch the server would read as dates. A date text,
// day-first ('05/03/2026', '31/12/2024 23:59') or ISO ('2025-03-05',
// '2025-03-05T10:00:00', '20250305'), becomes the engine's date form only where it
// is assigned to or compared with a date column; anywhere else (a remark, a text
// column, a select list) it is stored and compared as typed, as on the server.
// Functions that take dates (CONVERT, DATEADD ...) read such text themselves.
//
// Places recognised: "column <op> value" and "'text' <op> column" (=, <>, <, >,
// <=, >=), an UPDATE's SET, BETWEEN, IN lists and IN sub-queries, INSERT's VALUES
// and the select list of each branch of its SELECT against its column list (the
// table's columns when it has none), and the arguments of ISNULL and COALESCE
// beside a date column. The value may be a text, a CASE (its results), ISNULL,
// COALESCE or IIF (their arguments) or a sub-query (its column); compared, also a
// derived table's column ("JOIN (SELECT '05/03/2025' AS F) X ON P.FECHA = X.F":
// the values its branches give). The other side of a comparison may also be a
// call that gives a date (DATEADD, GETDATE, CAST or CONVERT to a date type). A
// column is found through the tables the batch names: its alias or table when it
// is qualified, else any of them.
//
// This is the places' reading alone: whatever reaches a date column, written in
// any other way, the guard on date columns converts (DateGuard.h).
#include "CompiledBatch.h"
#include "DateText.h"
#include "Tokenizer.h"
#include <QHash>
#include <QSet>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

namespace ado::sqlite {

// A table's columns in order and the ones declared as dates, in lower case.
struct TableDates {
    QStringList columns;
    QHash<QString, DateKind> dates;
};

// For each literal of the batch (indexed by Token::literal), what its place reads
// it as. `table` gives nullptr for a name that is no table.
using TableDatesLookup = std::function<const TableDates*(const QString& table)>;
std::vector<DateKind> dateLiterals(const std::vector<Token>& tokens, const TableDatesLookup& table);

// Whether the batch holds a text literal written as a date: only such a batch
// needs its literals' places worked out.
bool hasDateLiteral(const std::vector<Token>& tokens);

// The value a literal is bound with: a text without its quotes (a date text in
// the engine's form of `place`), a number as written.
QString literalValue(const Token& token, DateKind place);
// The same for a date text in a date place, written into `out` (room for
// kIsoLength characters); returns its length, 0 for any other literal.
int isoLiteral(const Token& token, DateKind place, char* out);

// The places of a backend's batches, with the column facts they need kept per
// table. Both are worked out again when the schema version has moved.
class DateContexts {
public:
    // A table's columns as (name, declared type), in order; empty when there is no
    // such table.
    using ReadColumns = std::function<std::vector<std::pair<QString, QString>>(const QString& table)>;
    explicit DateContexts(ReadColumns read) : m_read(std::move(read)) {}

    // The batch's flags (see dateLiterals), kept with the batch.
    const std::vector<DateKind>& of(CompiledBatch& batch, const std::vector<Token>& tokens, qint64 schemaVersion);
    void clear();

private:
    const TableDates* table(const QString& name);

    ReadColumns m_read;
    QHash<QString, TableDates> m_tables;
    qint64 m_version = -1;
};

} // namespace ado::sqlite
