#pragma once
// Writing names and texts into engine SQL.
#include <QString>

namespace ado::sqlite {

inline QString quoteName(const QString& name)
{
    QString n = name;
    n.replace(u'"', QStringLiteral("\"\""));
    return u'"' + n + u'"';
}

inline QString quoteText(const QString& text)
{
    QString v = text;
    v.replace(u'\'', QStringLiteral("''"));
    return u'\'' + v + u'\'';
}

} // namespace ado::sqlite
