#pragma once
// Where a report's records come from: one query in the SQL Server dialect with
// "?" for each parameter, answered with named columns and rows of values. The
// program gives the report its own open connection through this; the renderer
// never sees a connection.
#include "platform/runtime/Variant.h"
#include <QStringList>
#include <vector>

namespace report {

struct RowSet {
    QStringList columns;
    std::vector<std::vector<Variant>> rows; // each as long as `columns`

    // -1 when there is no such column; letter case ignored, as the database does.
    int columnIndex(const QString& name) const
    {
        for (qsizetype i = 0; i < columns.size(); ++i)
            if (columns[i].compare(name, Qt::CaseInsensitive) == 0)
                return int(i);
        return -1;
    }
};

class ReportSource {
public:
    virtual ~ReportSource() = default;
    // Throws RuntimeError when the query fails.
    virtual RowSet fetch(const QString& sql, const std::vector<Variant>& parameters) = 0;
};

// The source every report control uses unless it is given one of its own: the
// program installs its connection here once it is open. Ownership stays with the
// caller; nullptr removes it. Returns the source installed before.
ReportSource* installProgramSource(ReportSource* source);
ReportSource* programSource();

} // namespace report
