#pragma once
// Which literals of a batch the server would read as dates, and which
// values of its INSERTs and UPDATEs go into a date column. A text becomes the
// engine's date form only where it is assigned to or compared with a date
// column, read as the server reads a text it converts to a date (DateText.h,
// readServerDate: day-first, the ISO forms, digits alone, '' as 1900-01-01 for
// a datetime or a smalldatetime);
// anywhere else (a remark, a text column, a select list) it is stored and
// compared as typed, as on the server. Functions that take dates (CONVERT,
// DATEADD ...) read such text themselves.
//
// Places recognised: "column <op> value" and "'text' <op> column" (=, <>, <, >,
// <=, >=), an UPDATE's SET, BETWEEN, IN lists and IN sub-queries, INSERT's VALUES
// and the select list of each branch of its SELECT against its column list (the
// table's columns when it has none), and the arguments of ISNULL and COALESCE
// beside a date column. The value may be a text, a CASE (its results), ISNULL,
// COALESCE or IIF (their arguments) or a sub-query (its column); compared, also a
// derived table's column ("JOIN (SELECT '05/03/2025' AS F) X ON P.FECHA = X.F":
// the values its branches give). The other side of a comparison may also be a
// call that gives a date (DATEADD, GETDATE, CAST or CONVERT to a date type,
// ISNULL or COALESCE over a date, MIN or MAX of one), or either of them plus or
// minus a number. A column is found through the tables its statement names (a
// statement's aliases and common table expressions are its own): its alias or
// table when it is qualified, else any of them. A column of a derived table or
// of a common table expression is a date where the first select list of its
// body gives one there (a date column under another name, with AS or without, or
// through "*"; a call that gives a date: "(SELECT FECHA AS F FROM T) X WHERE X.F
// >= '20250301'", a day series "WITH d(F) AS (SELECT MIN(FECHA) FROM T UNION
// ALL ... WHERE F < '20250110')"). A view's column is a date where its declared
// type is one, or where the first select list of the view's text gives one
// there, read so (viewDates).
//
// A number in such a place is a count of days from 1900-01-01 (a fraction a part
// of a day), as the server reads a number it compares with a datetime ("FECHA =
// 45719" is 05/03/2025); the type date takes no number (the server's error 206),
// and a number assigned to a column of the type datetime2 is refused so too,
// wherever the value gives it (in parentheses, a CASE's result, an argument of
// ISNULL, a sub-query's column), unless the part of the value that holds it is
// a date: the server converts the number to that part's type, a CASE's,
// COALESCE's or IIF's being the highest date type among their results and
// ISNULL's its first argument's. "CASE WHEN ... THEN FECHA ELSE 45720 END" is a
// datetime, its number a count of days, whatever column it goes into;
// "ISNULL(45720, FECHA)" is a number. A number added to or taken from a value
// of the type date or datetime2 is refused, as the server refuses it (206); a
// datetime takes it as days.
// A text compared that is no date fails its statement as the server fails it
// (241; 242 for one written as a date that names no day, compared with a
// datetime or a smalldatetime: DateText.h, noDayError); a part of a sum of
// texts is not compared alone. A text that is by itself the value assigned to a
// date column becomes a date or fails its statement with the server's error:
// bound as typed, a text of digits alone would reach the column as a number
// (the column takes numbers' affinity). Any other value assigned to a date column is converted in the
// statement itself (the translator sends it through sqlsrv_date_value with the
// column's type, AssignedValues.h), before the row's constraints see it.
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

// A column of a date type: how a text compared with it is read, and its type
// ("datetime", "smalldatetime", "datetime2" or "date").
struct DateColumn {
    DateKind kind = DateKind::None;
    QLatin1StringView type;
};

// A table's columns in order and the ones of a date type, in lower case.
struct TableDates {
    QStringList columns;
    QHash<QString, DateColumn> dates;
};

// The places of a batch (see DatePlaces in CompiledBatch.h). `table` gives
// nullptr for a name that is no table.
using TableDatesLookup = std::function<const TableDates*(const QString& table)>;
DatePlaces datePlaces(const std::vector<Token>& tokens, const TableDatesLookup& table);

// =, <>, !=, <, >, <=, >=, !<, !>.
bool isComparison(const Token& token);

// Whether the batch holds a text literal its places may read otherwise than as
// typed: blank, or beginning with a digit, a sign or a point (a date, or what a
// date column would take for a number), or any text where it may be compared
// with a date (one that is no date fails there); or a number where it may be
// compared with a date, added to one, or assigned by an INSERT. Only such a
// batch, or one whose statements assign values that are no literals, needs its
// places worked out.
bool hasDateLiteral(const std::vector<Token>& tokens);

// The value a literal is bound with where it stands, written into `out` (room
// for kIsoLength characters): the length of the engine's date form when the
// place reads it as a date (a number as a count of days from 1900-01-01), 0
// when it is bound as typed (elsewhere), -1 when it is no date there (a text
// assigned by itself to a date column, a number compared with a date alone):
// *failure then holds the server's error.
int isoLiteral(const Token& token, const LiteralPlace& place, char* out, DateColumnValue* failure);
// The same as a text (empty on failure); a literal bound as typed as written
// (a text without its quotes).
QString literalValue(const Token& token, const LiteralPlace& place, DateColumnValue* failure);

// The date type each column of a view gives, by name in lower case, as the
// first select list of the view's text (CREATE VIEW ..., as the engine keeps it)
// gives it there: a date column under another name, a call that gives a date
// (DATEADD, CAST or CONVERT to a date type, ISNULL over a date, MIN or MAX of
// one ...). `table` gives the columns of the tables it reads.
QHash<QString, DateColumn> viewDates(const std::vector<Token>& tokens, const TableDatesLookup& table);

// The places of a backend's batches, with the column facts they need kept per
// table. Both are worked out again when the schema key has moved (GuardKeeper.h).
class DateContexts {
public:
    // A table's columns as (name, declared type), in order, and for a view the
    // text it was made with; no columns when there is no such table.
    struct StoredTable {
        std::vector<std::pair<QString, QString>> columns;
        QString view;
    };
    using ReadColumns = std::function<StoredTable(const QString& table)>;
    explicit DateContexts(ReadColumns read) : m_read(std::move(read)) {}

    // The batch's places (see datePlaces), kept with the batch.
    const DatePlaces& of(CompiledBatch& batch, const std::vector<Token>& tokens, qint64 schemaKey);
    void clear();

private:
    const TableDates* table(const QString& name);

    ReadColumns m_read;
    QHash<QString, TableDates> m_tables;
    qint64 m_key = -1;
};

} // namespace ado::sqlite
