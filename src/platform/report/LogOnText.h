#pragma once
// The log-on text every print is given ("DSN=name; UID=user; PWD=password"), cut
// into its three pieces. The report reads through the program's own connection,
// so the pieces are only kept with the print; the password never appears in a
// message, a log or a window: anything that shows a log-on text shows it masked.
#include <QString>

namespace report {

// The pieces, cut as the launcher always cut them (markers in any letter case):
// the data source runs from after "DSN=" to the first ";"; the user from after the
// first "; uid=" to the "; pwd=" that follows it; the password from after the
// first "; pwd=" to the end of the text.
QString logOnDataSource(const QString& text); // throws LogOnInvalid without "DSN=" or ";"
QString logOnUser(const QString& text);       // "" when a marker is missing
QString logOnPassword(const QString& text);   // "" when the marker is missing

struct LogOn {
    QString dataSource;
    QString user;
    QString password;

    static LogOn parse(const QString& text); // throws as logOnDataSource
    QString masked() const;                  // "DSN=name; UID=user; PWD=****"
};

// Any text that may hold a log-on or connection text (an error description, a
// log line), with every password after "pwd=" or "password=" up to the next ";"
// replaced by ****.
QString maskLogOnText(const QString& text);

} // namespace report
