#pragma once
// Folders the tests use: the source tree (fixtures under tests/data) and a fresh
// temporary folder per test.
#include <QString>
#include <QTemporaryDir>

namespace testpaths {
QString sourceDir();          // the repository root
QString dataFile(const QString& relative); // tests/data/<relative>
QString buildDir();
}
