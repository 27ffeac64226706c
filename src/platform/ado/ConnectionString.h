#pragma once
// Reading an OLE DB connection string: "key=value;" items, keys without regard to
// letter case or surrounding blanks ("Database =demo" names the database), and
// which backend the string asks for.
#include <QString>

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
// One item's value ("" when absent), key compared without case and blanks.
QString connectionStringValue(const QString& text, const QString& key);

} // namespace ado::detail
