#pragma once
// Folders the tests use: the source tree (fixtures under tests/data) and a fresh
// temporary folder per test.
#include <QString>
#include <QTemporaryDir>

namespace testpaths {
QString sourceDir();          // the repository root
QString dataFile(const QString& relative); // tests/data/<relative>
QString buildDir();
// Where a test writes its screenshot `name` (a relative path, e.g.
// "pantallas/x.png"; its folder is made): in a temporary folder of the test run,
// removed when it ends, or under the build folder when STATION_KEEP_SCREENSHOTS=1
// asks to keep them. A read-only build folder fails no test.
QString screenshotFile(const QString& name);
}
