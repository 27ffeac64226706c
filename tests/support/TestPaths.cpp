/*
 * Resolves test folders from environment variables, falling back to compiled-in defaults, and
 * hands out screenshot paths whose parent folder is created first.
 */
#include "TestPaths.h"
#include <QDir>
#include <QFileInfo>

namespace testpaths {
QString sourceDir() { return qEnvironmentVariable("STATION_SOURCE_DIR", QStringLiteral(STATION_SOURCE_DIR_DEFAULT)); }
QString dataFile(const QString& relative) { return QDir(sourceDir()).filePath(QStringLiteral("tests/data/") + relative); }
QString buildDir() { return qEnvironmentVariable("STATION_BUILD_DIR", QStringLiteral(STATION_BUILD_DIR_DEFAULT)); }

QString screenshotFile(const QString& name)
{
    // Created on the first call only, shared by every later call, and removed when the process
    // exits.
    static QTemporaryDir run(QDir::tempPath() + QStringLiteral("/station-screenshots-XXXXXX"));
    const QString folder = qgetenv("STATION_KEEP_SCREENSHOTS") == "1" ? buildDir() : run.path();
    const QString path = QDir(folder).filePath(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    return path;
}
}
