#include "CarpetaPrograma.h"
#include <QCoreApplication>
#include <QFileInfo>

namespace {
QString& carpetaFijada()
{
    static QString carpeta;
    return carpeta;
}

QString conBarra(QString carpeta)
{
    carpeta.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (carpeta.endsWith(QLatin1Char('/')))
        carpeta.chop(1);
    return carpeta + QLatin1Char('/');
}
} // namespace

QString CarpetaPrograma()
{
    if (!carpetaFijada().isEmpty())
        return conBarra(carpetaFijada());
    return conBarra(QCoreApplication::applicationDirPath());
}

void FijarCarpetaPrograma(const QString& carpeta) { carpetaFijada() = carpeta; }

QString NombreEjecutable()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}
