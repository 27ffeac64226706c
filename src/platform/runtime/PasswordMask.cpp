/*
 * Replaces the value of every password item with "****" using one case-insensitive regular
 * expression, keeping the key and its "=".
 */
#include "PasswordMask.h"
#include <QRegularExpression>

QString maskPasswords(const QString& text)
{
    static const QRegularExpression item(
        QStringLiteral(R"((\b(?:pwd|\w*passw(?:or)?d)\s*=)\s*(?:\{(?:[^}]|\}\})*\}[^;]*|[^;]*))"),
        QRegularExpression::CaseInsensitiveOption);
    QString out = text;
    out.replace(item, QStringLiteral("\\1****"));
    return out;
}
