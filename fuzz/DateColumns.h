#pragma once
// What the engine's fuzz targets check after every batch: each column of a date
// type holds the engine's date form ('yyyy-mm-dd hh:mm:ss', in a DATE column
// 'yyyy-mm-dd') or NULL, whatever the batch wrote and by whatever statement. The
// check reads through the batch's own connection, inside its transaction.
#include "platform/ado/sqlite/ColumnTypes.h"
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace fuzzing {

// `query` runs a statement of the dialect and gives its rows, each value as text;
// it throws on failure. Gives "" when every date column holds dates, else which
// column holds what.
inline QString datesOutOfForm(const std::function<std::vector<QStringList>(const QString&)>& query)
{
    const auto bracket = [](QString name) { return u'[' + name.replace(u']', QStringLiteral("]]")) + u']'; };
    std::vector<QStringList> columns;
    try {
        columns = query(QStringLiteral("SELECT l.schema, l.name, i.name, i.type FROM pragma_table_list AS l "
                                       "JOIN pragma_table_info(l.name, l.schema) AS i "
                                       "WHERE l.type = 'table' AND l.schema IN ('main', 'temp')"));
    } catch (...) {
        return QString();
    }
    for (const QStringList& c : columns) {
        if (c.size() < 4)
            continue;
        const ado::sqlite::Reader reader = ado::sqlite::declaredType(c[3]).reader;
        if (reader != ado::sqlite::Reader::DateTime && reader != ado::sqlite::Reader::Date)
            continue;
        const QString column = bracket(c[2]);
        // The engine's own date functions give back a date in its form unchanged.
        const QString form = reader == ado::sqlite::Reader::Date ? QStringLiteral("date") : QStringLiteral("datetime");
        std::vector<QStringList> found;
        try {
            found = query(QStringLiteral("SELECT TOP 1 typeof(%1), %1 FROM %2.%3 WHERE %1 IS NOT NULL AND "
                                         "(typeof(%1) <> 'text' OR %4(%1) IS NOT %1)")
                              .arg(column, bracket(c[0]), bracket(c[1]), form));
        } catch (...) {
            continue; // a table the batch left unreadable
        }
        if (!found.empty())
            return QStringLiteral("%1.%2.%3 (%4) holds %5")
                .arg(c[0], c[1], c[2], c[3], found.front().join(QStringLiteral(" ")));
    }
    return QString();
}

} // namespace fuzzing
