/*
 * Builds the SQL text and parameter list for a print and, for connections that take no parameters,
 * writes those parameters into the text. buildReportQuery turns each selection term into
 * "qualifier.field = ?" and appends its value to the parameters. It puts the joined condition at
 * each {selection} marker, or in a trailing WHERE, and adds an ORDER BY from the sort fields.
 * Table names are only turned into qualifiers through the template's declared tables.
 * inlineParameters then walks the finished statement once, replacing each "?" in order.
 */
#include "ReportQuery.h"
#include "ReportErrors.h"

namespace report {

namespace {

// Maps a selection or sort field to the query's qualifier. An undeclared table fails with
// SelectionInvalid, and the message lists the declared tables; `where` names the caller in that
// message.
QString qualified(const ReportTemplate& tpl, const FieldRef& ref, const char* where)
{
    const TableAlias* table = tpl.table(ref.table);
    if (!table)
        fail(SelectionInvalid, QStringLiteral("%1 usa la tabla %2, que el reporte %3 no ofrece (tablas: %4)")
                                   .arg(QString::fromLatin1(where), ref.table, tpl.name, [&] {
                                       QStringList names;
                                       for (const auto& t : tpl.tables)
                                           names << t.table;
                                       return names.join(QStringLiteral(", "));
                                   }()));
    return table->qualifier + QLatin1Char('.') + ref.field;
}

} // namespace

ReportQuery buildReportQuery(const ReportTemplate& tpl, const RecordSelection& selection,
                             const std::vector<SortField>& sort)
{
    ReportQuery query;
    QStringList conditions;
    for (const auto& term : selection.terms) {
        conditions << qualified(tpl, term.ref, "La selección de registros") + QStringLiteral(" = ?");
        query.parameters.push_back(term.value);
    }
    const QString condition = conditions.join(QStringLiteral(" AND "));
    static const QLatin1String marker("{selection}");
    // The marker is matched regardless of letter case. Example: two terms and a query that uses
    // {selection} twice give the parameters v1, v2, v1, v2, in the order their marks appear.
    if (const qsizetype uses = tpl.query.count(marker, Qt::CaseInsensitive); uses > 0) {
        query.sql = tpl.query;
        // With no terms the marker becomes "1 = 1" so the surrounding SQL stays valid; otherwise
        // the condition goes in parentheses so its ANDs stay grouped against whatever operators
        // surround the marker.
        query.sql.replace(marker, condition.isEmpty() ? QStringLiteral("1 = 1") : QLatin1Char('(') + condition + QLatin1Char(')'),
                          Qt::CaseInsensitive);
        // Each use of the selection carries its own marks, so its values go once per use.
        const std::vector<Variant> values = query.parameters;
        for (qsizetype k = 1; k < uses; ++k)
            query.parameters.insert(query.parameters.end(), values.begin(), values.end());
    } else {
        // Without a marker, the condition is appended on a new line as a WHERE clause; with no
        // terms the query is left as written.
        query.sql = condition.isEmpty() ? tpl.query : tpl.query + QStringLiteral("\nWHERE ") + condition;
    }
    QStringList order;
    for (const auto& s : sort)
        order << qualified(tpl, s.ref, "El orden") + (s.descending ? QStringLiteral(" DESC") : QString());
    if (!order.isEmpty())
        query.sql += QStringLiteral("\nORDER BY ") + order.join(QStringLiteral(", "));
    return query;
}

} // namespace report

namespace report {

namespace {

// Null or Empty becomes NULL, whole numbers become digits, floating values get 17 significant
// digits, money uses its plain text and booleans become 1 or 0. Anything else becomes quoted text
// with single quotes doubled, so it's becomes 'it''s'.
QString literal(const Variant& value)
{
    if (value.isNull() || value.isEmpty())
        return QStringLiteral("NULL");
    switch (value.type()) {
    case Variant::Integer:
    case Variant::Long:
        return QString::number(value.toLong());
    case Variant::Single:
    case Variant::Double:
        return QString::number(value.toDouble(), 'g', 17);
    case Variant::Currency:
        return value.toMoney().toPlainString();
    case Variant::Boolean:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    default: {
        QString text = value.toString();
        text.replace(QLatin1Char('\''), QStringLiteral("''"));
        return QLatin1Char('\'') + text + QLatin1Char('\'');
    }
    }
}

} // namespace

QString inlineParameters(const QString& sql, const std::vector<Variant>& parameters)
{
    QString out;
    std::size_t next = 0;
    // Output is built from the statement's own characters, so a "?" inside a literal already
    // written is never read as a mark.
    for (QChar c : sql) {
        if (c != QLatin1Char('?')) {
            out += c;
            continue;
        }
        if (next >= parameters.size())
            fail(DataFailed, QStringLiteral("La consulta del reporte tiene más marcas de parámetro que valores"));
        out += literal(parameters[next++]);
    }
    // Values left over after the last mark fail as well, so marks and values must match one to
    // one.
    if (next != parameters.size())
        fail(DataFailed, QStringLiteral("La consulta del reporte tiene menos marcas de parámetro que valores"));
    return out;
}

} // namespace report
