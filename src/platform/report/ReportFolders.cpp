/*
 * Finds the templates and output folders and checks template names. It then finds a template by
 * name, ignoring letter case, inside the templates folder only.
 */
#include "ReportFolders.h"
#include "ReportErrors.h"
#include <QCoreApplication>
#include <QDir>

namespace report {

namespace {
QString folderFromEnvironment(const char* variable, const QString& fallbackName)
{
    // A variable that is unset or holds only spaces falls back to a folder under the program's own
    // directory, not the working directory.
    const QString fromEnv = qEnvironmentVariable(variable);
    if (!fromEnv.trimmed().isEmpty())
        return QDir::cleanPath(fromEnv);
    return QDir(QCoreApplication::applicationDirPath()).filePath(fallbackName);
}
}

QString templatesFolder()
{
    return folderFromEnvironment("STATION_REPORTS_DIR", QStringLiteral("reports"));
}

QString outputFolder()
{
    return folderFromEnvironment("STATION_OUTPUT_DIR", QStringLiteral("salida"));
}

bool isPlainTemplateName(const QString& name)
{
    // ".." is refused anywhere in the name, even inside "a..b".
    if (name.trimmed().isEmpty() || name.contains(QLatin1String("..")))
        return false;
    for (QChar c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.category() == QChar::Other_Control)
            return false;
    return true;
}

QString templateFileName(const QString& nameOrPath)
{
    // With neither separator, both searches give -1, so cut + 1 is 0 and the whole text is
    // returned.
    const qsizetype cut = std::max(nameOrPath.lastIndexOf(QLatin1Char('/')), nameOrPath.lastIndexOf(QLatin1Char('\\')));
    return nameOrPath.mid(cut + 1);
}

QString findTemplate(const QString& folder, const QString& name)
{
    if (!isPlainTemplateName(name))
        fail(TemplateName, QStringLiteral("El nombre de reporte \"%1\" no es válido: debe ser un nombre de archivo "
                                          "de la carpeta de reportes").arg(name));
    const QDir dir(folder);
    // The name is matched against the folder's listing instead of being opened directly, so letter
    // case is ignored on any file system. The match returns the file's name as it is actually
    // spelled in the folder.
    const QStringList files = dir.entryList(QDir::Files | QDir::Readable);
    for (const QString& file : files)
        if (file.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(file);
    // fail() does not return, so the function needs no return after it.
    fail(TemplateNotFound, QStringLiteral("No se encuentra el reporte \"%1\" en la carpeta %2")
                               .arg(name, QDir::toNativeSeparators(folder)));
}

} // namespace report
