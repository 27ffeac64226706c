#include "ConnectionString.h"
#include <QStringList>
#include <algorithm>

namespace ado::detail {

namespace {

// "key=value;" items; a value may be braced as ODBC braces it ("{...}", a "}"
// inside written "}}") or quoted with " or ' to hold a ";".
QList<QPair<QString, QString>> items(const QString& text)
{
    QList<QPair<QString, QString>> out;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        const qsizetype eq = text.indexOf(u'=', i);
        if (eq < 0)
            break;
        const QString key = text.mid(i, eq - i).trimmed().remove(u' ').toLower();
        qsizetype j = eq + 1;
        while (j < n && text[j] == u' ') ++j;
        QString value;
        if (j < n && text[j] == u'{') {
            qsizetype k = j + 1;
            for (; k < n; ++k) {
                if (text[k] != u'}') {
                    value += text[k];
                } else if (k + 1 < n && text[k + 1] == u'}') {
                    value += u'}';
                    ++k;
                } else {
                    break;
                }
            }
            const qsizetype semi = text.indexOf(u';', std::min(k + 1, n));
            i = semi < 0 ? n : semi + 1;
        } else if (j < n && (text[j] == u'"' || text[j] == u'\'')) {
            const QChar q = text[j];
            const qsizetype close = text.indexOf(q, j + 1);
            value = text.mid(j + 1, (close < 0 ? n : close) - j - 1);
            j = close < 0 ? n : close + 1;
            const qsizetype semi = text.indexOf(u';', j);
            i = semi < 0 ? n : semi + 1;
        } else {
            const qsizetype semi = text.indexOf(u';', j);
            value = text.mid(j, (semi < 0 ? n : semi) - j).trimmed();
            i = semi < 0 ? n : semi + 1;
        }
        out.append({key, value});
    }
    return out;
}

QString first(const QList<QPair<QString, QString>>& list, std::initializer_list<const char*> keys)
{
    for (const char* k : keys)
        for (const auto& item : list)
            if (item.first == QLatin1String(k))
                return item.second;
    return QString();
}

} // namespace

QList<QPair<QString, QString>> connectionStringItems(const QString& text) { return items(text); }

QString connectionStringValue(const QString& text, const QString& key)
{
    const QString k = QString(key).remove(u' ').toLower();
    for (const auto& item : items(text))
        if (item.first == k)
            return item.second;
    return QString();
}

ConnectionOptions parseConnectionString(const QString& text)
{
    const auto list = items(text);
    ConnectionOptions o;
    o.text = text;
    o.provider = first(list, {"provider"});
    o.user = first(list, {"uid", "userid", "user"});
    o.password = first(list, {"pwd", "password"});
    bool ok = false;
    const int timeout = first(list, {"connecttimeout", "connectiontimeout", "timeout"}).toInt(&ok);
    o.connectTimeout = ok ? timeout : -1;
    const QString provider = o.provider.toLower();
    if (provider.contains(u"jet.oledb") || provider.contains(u"ace.oledb")) {
        o.kind = ConnectionOptions::Kind::LocalFile;
        o.database = first(list, {"datasource", "dbq"});
        return o;
    }
    o.server = first(list, {"server", "datasource", "address", "addr", "networkaddress"});
    o.database = first(list, {"database", "initialcatalog"});
    const bool oracle = provider.contains(u"oracle") || provider.contains(u"msdaora");
    const bool dsn = !first(list, {"dsn"}).isEmpty();
    o.kind = (!oracle && !dsn && o.server.trimmed().compare(u"(local)", Qt::CaseInsensitive) == 0)
        ? ConnectionOptions::Kind::EmbeddedServer
        : ConnectionOptions::Kind::Odbc;
    return o;
}

} // namespace ado::detail

namespace ado {

QString connectionStringItem(const QString& key, const QString& value)
{
    bool needsBraces = value != value.trimmed() || value.startsWith(u'"') || value.startsWith(u'\'');
    for (const QChar c : value)
        if (c == u';' || c == u'{' || c == u'}' || c.category() == QChar::Other_Control)
            needsBraces = true;
    if (!needsBraces)
        return key + u'=' + value + u';';
    return key + QStringLiteral("={") + QString(value).replace(QStringLiteral("}"), QStringLiteral("}}")) + QStringLiteral("};");
}

} // namespace ado
