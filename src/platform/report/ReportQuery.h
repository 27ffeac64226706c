#pragma once
// The statement a print runs: the template's query with the record selection as
// its condition and the sort fields as its order. Selection values travel as
// parameters; table and field names are plain identifiers checked against the
// template's declared tables, so the caller's text can never change the statement.
#include "RecordSelection.h"
#include "ReportTemplate.h"
#include "platform/runtime/Variant.h"
#include <vector>

namespace report {

struct ReportQuery {
    QString sql;                    // "?" marks each parameter
    std::vector<Variant> parameters;
};

// Throws SelectionInvalid when a selection or sort field names a table the
// template does not declare.
ReportQuery buildReportQuery(const ReportTemplate& tpl, const RecordSelection& selection,
                             const std::vector<SortField>& sort);

} // namespace report

namespace report {

// The statement with each "?" replaced by its value as a literal, for a
// connection that takes no parameters: whole numbers as digits, decimals with
// "." and no grouping, texts between single quotes with their quotes doubled,
// Null as NULL. Only the "?" of the statement are replaced, never a "?" inside
// a value put in before. Throws DataFailed when the counts differ.
QString inlineParameters(const QString& sql, const std::vector<Variant>& parameters);

} // namespace report
