#pragma once
// A batch of the dialect turned into the engine's steps. The engine statements
// carry ?1..?n for the batch's literals, so one compiled batch (and its prepared
// statements) serves every batch that differs only in literal values.
#include "ColumnTypes.h"
#include "DateText.h"
#include "platform/runtime/Variant.h"
#include <QString>
#include <functional>
#include <vector>

namespace ado::sqlite {

enum class Verb { Other, Select, Insert, Update, Delete };

// Where a literal stands: what it is read as there, and for a text or a number
// that is by itself the value assigned to a column of a date type, that column's
// type ("datetime" ...; see DateLiterals.h).
struct LiteralPlace {
    DateKind kind = DateKind::None;
    QLatin1StringView assignedTo;
    // A number added to or taken from a value of this date type ("date" or
    // "datetime2"), which the server refuses (206); empty for any other.
    QLatin1StringView addedTo;
    // The date type a text there is converted to, where the value beside it
    // tells: a text that names no day fails by it (DateText.h, noDayError);
    // empty: the kind's ("date", else "datetime").
    QLatin1StringView readAs;
};

// What a batch's places read (DateLiterals.h): its literals (by Token::literal),
// and the date type of the column each value of its INSERTs and UPDATEs goes to,
// by the value's first token (AssignedValues.h), and the date type each ISNULL or
// COALESCE that gives a date converts its arguments to, by the call's "(" (a
// token no value begins with), ordered by token; a value into a column of
// another type, or a call that gives no date, is not listed.
struct DatePlaces {
    std::vector<LiteralPlace> literals;
    std::vector<std::pair<int, QLatin1StringView>> values;
    QLatin1StringView valueType(int token) const; // "" when not listed
};

// A parameter of a step that is no literal: the date type listed for that token
// (DatePlaces::valueType: of the column the value beginning there goes to, or of
// the call opening there), bound as a text, or NULL. Such parameters are
// negative in BatchStep::params.
inline int assignedTypeParam(int token) { return -2 - token; }
inline int assignedTypeToken(int param) { return -2 - param; }

// One step of a compiled batch: an engine statement or the control around it.
// (The procedure steps that the error-mode runner executes are `Step`, ErrorRunner.h.)
struct BatchStep {
    // Check: a query run for the error it may raise alone, its value unused (a
    // SET the server refuses by what the schema holds when it runs).
    enum class Kind { Sql, Begin, Commit, Rollback, SessionContext, Ignore, If, Block, Check };
    Kind kind = Kind::Sql;
    Verb verb = Verb::Other;
    QString sql;             // Sql, If (the condition as a query giving 1 or 0), Check
    std::vector<int> params; // ?k takes the batch's literal params[k-1] (see assignedTypeParam)
    int keyLiteral = -1;     // SessionContext: key and value literals (value -1 = NULL)
    int valueLiteral = -1;
    std::vector<BatchStep> thenSteps; // If (and Block)
    std::vector<BatchStep> elseSteps;
    sqlite3_stmt* stmt = nullptr; // prepared on first use, owned by the batch
    ResultColumns columns;        // what stmt's rows hold, once it has given some
};

struct CompiledBatch {
    std::vector<BatchStep> steps;
    // The translation depends on literal values (DDL, ORDER BY 1...), so the batch
    // is cached under its full text rather than under its shape.
    bool valueDependent = false;
    // Kept under a shape whose batches are literal-dependent, to say so: it has no
    // steps and is never run.
    bool marker = false;
    // Its statements send a value assigned, or an ISNULL or COALESCE compared or
    // assigned, through sqlsrv_date_value, with its date type as a parameter: the
    // places are needed to run it.
    bool assigns = false;
    // Where its literals and assigned values stand (see DateLiterals.h), worked
    // out against the schema key in dateSchema (-1: not yet; GuardKeeper.h).
    DatePlaces datePlaces;
    qint64 dateSchema = -1;

    CompiledBatch() = default;
    CompiledBatch(const CompiledBatch&) = delete;
    CompiledBatch& operator=(const CompiledBatch&) = delete;
    CompiledBatch(CompiledBatch&&) = default;
    ~CompiledBatch();
};

// What a backend does for each kind of step. walkSteps runs a batch's steps in
// order through them, following IF branches and blocks, so every backend shares
// the walk and differs only in how it runs a statement.
struct StepActions {
    std::function<void(BatchStep&)> sql;
    std::function<bool(BatchStep&)> condition; // an If's, and a Check's (its value unused)
    std::function<void(const BatchStep&)> sessionContext;
    std::function<void()> begin;
    std::function<void()> commit;
    std::function<void()> rollback;
};
void walkSteps(std::vector<BatchStep>& steps, const StepActions& actions);

struct Token;
// The key (lower case) and value of a session-context step: a whole number, a
// real number, a text, or Null when the call gives no value.
QString sessionContextKey(const BatchStep& step, const std::vector<const Token*>& literals);
Variant sessionContextValue(const BatchStep& step, const std::vector<const Token*>& literals);

} // namespace ado::sqlite
