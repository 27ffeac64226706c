#include "DataFolder.h"
#include <QCoreApplication>
#include <QDir>

namespace ado {

QString dataFolder()
{
    const QString fromEnv = qEnvironmentVariable("STATION_DATA_DIR");
    if (!fromEnv.isEmpty())
        return QDir::cleanPath(fromEnv);
    const QString program = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    return QDir(program).filePath(QStringLiteral("datos"));
}

QString databaseFile(const QString& databaseName)
{
    const QString name = databaseName.trimmed();
    if (name.isEmpty() || name.startsWith(u'.') || name.contains(QStringLiteral("..")))
        return QString();
    for (const QChar c : name)
        if (c == u'/' || c == u'\\' || c == u':' || c.category() == QChar::Other_Control)
            return QString();
    return QDir(dataFolder()).filePath(name.toLower() + QStringLiteral(".db"));
}

} // namespace ado
