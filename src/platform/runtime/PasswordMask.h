#pragma once
// Passwords never reach a message, a title or a log: every "key=value" item whose
// key names a password (PWD, Password, UserPassword, PASSWD, "Jet OLEDB:Database
// Password" ..., any letter case) has its value replaced by "****". A braced value
// ("{...}", "}}" standing for a brace inside) is hidden whole, up to the next ";",
// whatever ";" or "}" it holds.
#include <QString>

QString maskPasswords(const QString& text);
