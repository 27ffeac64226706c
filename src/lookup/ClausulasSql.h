#pragma once
// Where the clauses of a statement begin, found with the engine's SQL tokenizer so
// that a word inside a literal, a bracketed name, a comment, a longer name
// (SOMEWHERE) or a subquery is never taken for the statement's own clause.
// Positions index the statement text; -1 when the clause is absent.
#include <QString>

struct ClausulasSql {
    int from = -1;    // the first top-level FROM
    int where = -1;   // the top-level WHERE
    int groupBy = -1; // the top-level GROUP of GROUP BY
    int orderBy = -1; // the top-level ORDER of ORDER BY

    // Where a condition joined to the statement goes: before GROUP BY, else before
    // ORDER BY, else at the end.
    int finCondicion(const QString& sql) const;
};

// A statement the tokenizer cannot read (an unclosed quote) falls back to a plain
// search for the words, letter case ignored.
ClausulasSql BuscarClausulas(const QString& sql);
