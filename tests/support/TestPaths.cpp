#include "TestPaths.h"
#include <QDir>

namespace testpaths {
QString sourceDir() { return qEnvironmentVariable("STATION_SOURCE_DIR", QStringLiteral(STATION_SOURCE_DIR_DEFAULT)); }
QString dataFile(const QString& relative) { return QDir(sourceDir()).filePath(QStringLiteral("tests/data/") + relative); }
QString buildDir() { return qEnvironmentVariable("STATION_BUILD_DIR", QStringLiteral(STATION_BUILD_DIR_DEFAULT)); }
}
