/*
 * Cuts a log-on text into data source, user and password by fixed markers, and gives the texts
 * that may be shown masked.
 */
#include "LogOnText.h"
#include "ReportErrors.h"
#include "platform/runtime/PasswordMask.h"

namespace report {

namespace {
const QLatin1String kUserMarker("; uid=");
const QLatin1String kPasswordMarker("; pwd=");
const QLatin1String kMask("****");
}

QString logOnDataSource(const QString& text)
{
    const qsizetype semicolon = text.indexOf(QLatin1Char(';'));
    if (!text.startsWith(QLatin1String("DSN="), Qt::CaseInsensitive) || semicolon < 0)
        fail(LogOnInvalid, QStringLiteral("El texto de conexión del reporte no es de la forma "
                                          "DSN=origen; UID=usuario; PWD=clave"));
    // "DSN=a; UID=u; PWD=p" has its first ";" at 5, so mid(4, 1) gives "a".
    return text.mid(4, semicolon - 4);
}

QString logOnUser(const QString& text)
{
    // The markers need exactly one space after ";". In "DSN=a; UID=u; PWD=p" the user marker is at
    // 5, so from is 11, and "; pwd=" is found at 12, giving "u". "DSN=a;UID=u" gives no user.
    const qsizetype user = text.indexOf(kUserMarker, 0, Qt::CaseInsensitive);
    if (user < 0)
        return QString();
    const qsizetype from = user + kUserMarker.size();
    const qsizetype password = text.indexOf(kPasswordMarker, from, Qt::CaseInsensitive);
    return password < 0 ? QString() : text.mid(from, password - from);
}

QString logOnPassword(const QString& text)
{
    const qsizetype password = text.indexOf(kPasswordMarker, 0, Qt::CaseInsensitive);
    // The password runs to the end of the text, so anything after it, such as a trailing ";",
    // stays part of it.
    return password < 0 ? QString() : text.mid(password + kPasswordMarker.size());
}

LogOn LogOn::parse(const QString& text)
{
    return {logOnDataSource(text), logOnUser(text), logOnPassword(text)};
}

QString LogOn::masked() const
{
    // The mask is the same "****" whatever the password holds, even when it is empty, so its
    // length never shows.
    return QStringLiteral("DSN=%1; UID=%2; PWD=%3").arg(dataSource, user, kMask);
}

QString maskLogOnText(const QString& text)
{
    return maskPasswords(text);
}

} // namespace report
