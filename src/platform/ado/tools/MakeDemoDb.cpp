// make-demo-db <folder> [name]: makes <folder>/<name>.db (name "demo" by default)
// from the schema and demo data scripts (db/schema.sql, db/demo.sql; the folder
// can be changed with STATION_DB_SCRIPTS).
#include "platform/ado/sqlite/DatabaseFile.h"
#include "platform/runtime/RuntimeError.h"
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

// Exits with 2 for a usage error (no argument, more than two, or a first argument starting with
// "-") and with 1 when there is no schema or the database cannot be made.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty() || args.size() > 2 || args[0].startsWith(u'-')) {
        std::fprintf(stderr, "usage: make-demo-db <folder> [name]\n");
        return 2;
    }
    // The name is trimmed and lowercased, so " Demo" writes demo.db.
    const QString name = args.size() > 1 ? args[1].trimmed().toLower() : QStringLiteral("demo");
    // Path separators and a leading dot are refused, so the file always lands directly inside the
    // given folder and never as a hidden or ".." name.
    if (name.isEmpty() || name.contains(u'/') || name.contains(u'\\') || name.startsWith(u'.')) {
        std::fprintf(stderr, "make-demo-db: \"%s\" is not a database name\n", qPrintable(name));
        return 2;
    }
    // The environment variable overrides the folder built into the program.
    const QDir scripts(qEnvironmentVariable("STATION_DB_SCRIPTS", QStringLiteral(STATION_DB_SCRIPTS_DIR)));
    QStringList files;
    for (const char* file : {"schema.sql", "demo.sql"}) {
        const QString path = scripts.filePath(QString::fromLatin1(file));
        if (QFileInfo::exists(path))
            files << path;
    }
    // schema.sql must exist and runs first; demo.sql is optional and runs after it, so a folder
    // holding only demo.sql fails here.
    if (files.isEmpty() || !files[0].endsWith(QStringLiteral("schema.sql"))) {
        std::fprintf(stderr, "make-demo-db: no schema.sql in %s\n", qPrintable(scripts.absolutePath()));
        return 1;
    }
    const QString target = QDir(args[0]).absoluteFilePath(name + QStringLiteral(".db"));
    try {
        ado::sqlite::createDatabaseFile(target, files);
    } catch (const RuntimeError& e) {
        std::fprintf(stderr, "make-demo-db: %s\n", qPrintable(e.Description()));
        return 1;
    }
    std::printf("make-demo-db: wrote %s\n", qPrintable(target));
    return 0;
}
