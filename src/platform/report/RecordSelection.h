#pragma once
// The record selection and sort fields the callers hand the report control, read
// into a structure so that nothing of their text ever reaches a statement as SQL.
//
// Selection grammar (the only one the program's callers write):
//   selection := "" | term { "and" term }          "and" in any letter case
//   term      := "{" Table "." Field "}" "=" value
//   value     := number | 'text'                   quotes inside the text doubled
//   number    := [+|-] digits [ "." digits ]
// Sort field grammar:  [ "+" | "-" ] "{" Table "." Field "}"  ("-" descending);
// a blank sort text means "no sort field at this position".
// Table and Field are plain identifiers (letters, digits, "_").
#include "platform/runtime/Variant.h"
#include <QString>
#include <optional>
#include <vector>

namespace report {

struct FieldRef {
    QString table;
    QString field;
};

struct SelectionTerm {
    FieldRef ref;
    Variant value; // a whole number, a decimal number or a text
};

struct RecordSelection {
    std::vector<SelectionTerm> terms; // all must hold; none selects every record

    // Throws SelectionInvalid with the place and reason of the first fault.
    static RecordSelection parse(const QString& text);
};

struct SortField {
    FieldRef ref;
    bool descending = false;

    // nullopt for a blank text; throws SelectionInvalid for anything else outside the grammar.
    static std::optional<SortField> parse(const QString& text);
};

bool isPlainIdentifier(const QString& text);

} // namespace report
