#include "JournalLinks.h"
#include "WatchedFile.h"
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

namespace ado::sqlite {

QString journalLinkRefusal(const QString& file)
{
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        const QString beside = file + QLatin1String(suffix);
        struct stat st {};
        if (::lstat(QFile::encodeName(beside).constData(), &st) != 0)
            continue;
        if (S_ISLNK(st.st_mode) || (S_ISREG(st.st_mode) && st.st_nlink > 1))
            return QStringLiteral("the file %1 cannot be used: %2 beside it is a link").arg(file, QFileInfo(beside).fileName());
    }
    return QString();
}

QString journalOfAnotherFileRefusal(const QString& file)
{
    if (!WatchedFile::journalOfAnotherFile(QFile::encodeName(QFileInfo(file).absoluteFilePath()).toStdString()))
        return QString();
    return QStringLiteral("the file %1 cannot be opened yet: it was put in the place of a file that other stations still have "
                          "open, and the journal beside it is still that file's")
        .arg(file);
}

} // namespace ado::sqlite
