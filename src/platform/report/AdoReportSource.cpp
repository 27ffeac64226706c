#include "AdoReportSource.h"
#include "ReportErrors.h"
#include "ReportQuery.h"
#include "platform/ado/Recordset.h"

namespace report {

namespace {

// One line: the connection reads statements on separate lines as a batch. A
// "--" comment ends at its line, so it is dropped rather than joined to the
// rest; line breaks inside a quoted literal are the literal's own and stay.
QString oneLine(const QString& sql)
{
    QString out;
    bool quoted = false;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (!quoted && c == QLatin1Char('-') && i + 1 < sql.size() && sql[i + 1] == QLatin1Char('-')) {
            while (i + 1 < sql.size() && sql[i + 1] != QLatin1Char('\n'))
                ++i;
            continue;
        }
        out += (!quoted && (c == QLatin1Char('\n') || c == QLatin1Char('\r'))) ? QLatin1Char(' ') : c;
    }
    return out;
}

} // namespace

RowSet AdoReportSource::fetch(const QString& sql, const std::vector<Variant>& parameters)
{
    ado::Recordset rs;
    rs.Open(oneLine(inlineParameters(sql, parameters)), m_connection());
    if (rs.State() != ado::adStateOpen)
        fail(DataFailed, QStringLiteral("La consulta del reporte no devolvió filas"));
    RowSet rows;
    ado::Fields fields = rs.Fields();
    const long count = fields.Count();
    for (long i = 0; i < count; ++i)
        rows.columns << fields.Item(int(i)).Name();
    for (; !rs.EOF_(); rs.MoveNext()) {
        std::vector<Variant> row;
        row.reserve(std::size_t(count));
        for (long i = 0; i < count; ++i)
            row.push_back(fields.Item(int(i)).Value());
        rows.rows.push_back(std::move(row));
    }
    rs.Close();
    return rows;
}

} // namespace report
