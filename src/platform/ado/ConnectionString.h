#pragma once
// Reading and writing an OLE DB connection string: "key=value;" items, keys
// without regard to letter case or surrounding blanks ("Database =demo" names the
// database), values braced as ODBC braces them, and which backend the string asks for.
#include <QList>
#include <QPair>
#include <QString>

namespace ado {

// One "key=value;" item whose value stays one value whatever it holds: written as
// it is when nothing in it could end it or be read as quoting, else in braces
// with each "}" doubled, which parseConnectionString takes back as the same value.
QString connectionStringItem(const QString& key, const QString& value);

} // namespace ado

namespace ado::detail {

struct ConnectionOptions {
    enum class Kind { EmbeddedServer, LocalFile, Odbc };
    Kind kind = Kind::Odbc;
    QString provider;
    QString server;
    QString database;   // the database name (embedded server) or the file path (local file)
    QString user;
    QString password;
    int connectTimeout = -1; // "Connect Timeout" in seconds, -1 when absent
    QString text;            // the whole string, as given
};

ConnectionOptions parseConnectionString(const QString& text);
// Every item in order, keys in lower case without blanks, values as read.
QList<QPair<QString, QString>> connectionStringItems(const QString& text);
// One item's value ("" when absent), key compared without case and blanks.
QString connectionStringValue(const QString& text, const QString& key);

} // namespace ado::detail
