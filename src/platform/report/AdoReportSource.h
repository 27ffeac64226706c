#pragma once
// The program's own open connection as the source of its reports. The
// connection takes no parameters, so the selection's values are written into
// the statement as literals (ReportQuery.h); they were read as numbers or texts
// from the selection, never as SQL.
#include "ReportSource.h"
#include "platform/ado/Connection.h"
#include <functional>

namespace report {

class AdoReportSource : public ReportSource {
public:
    // `connection` is asked for the connection at every fetch, so a report
    // follows the program when it reconnects.
    explicit AdoReportSource(std::function<ado::Connection()> connection) : m_connection(std::move(connection)) {}

    RowSet fetch(const QString& sql, const std::vector<Variant>& parameters) override;

private:
    std::function<ado::Connection()> m_connection;
};

} // namespace report
