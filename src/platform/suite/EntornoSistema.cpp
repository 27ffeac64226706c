/*
 * Answers questions about the machine and the user, picks a writable working folder, prepares
 * forms, and opens documents with the desktop's handler. gEntorno hands out one shared instance,
 * and its methods keep no state.
 */
#include "EntornoSistema.h"
#include "AparienciaSuite.h"
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QSysInfo>
#include <QUrl>
#include <pwd.h>
#include <unistd.h>

EntornoSistema& gEntorno()
{
    static EntornoSistema instancia;
    return instancia;
}

QString EntornoSistema::NombreMaquina() const
{
    const QString nombre = QSysInfo::machineHostName();
    // An empty host name becomes "localhost", so callers always get a non-empty name.
    return nombre.isEmpty() ? QStringLiteral("localhost") : nombre;
}

QString EntornoSistema::NombreIdentidad() const
{
    // The account itself first: USER can be missing under service managers.
    if (const passwd* pw = getpwuid(geteuid()); pw && pw->pw_name && *pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    for (const char* variable : {"USER", "LOGNAME"})
        if (const QString v = qEnvironmentVariable(variable); !v.isEmpty())
            return v;
    // The last resort is the numeric user id, so the result is never empty.
    return QString::number(geteuid());
}

QString EntornoSistema::CarpetaTrabajo() const
{
    const QString datos = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    // mkpath creates the data folder on first use. If it cannot be created or written, the system
    // temporary folder is used instead.
    if (!datos.isEmpty() && QDir().mkpath(datos) && QFileInfo(datos).isWritable())
        return QDir::cleanPath(datos);
    return QDir::cleanPath(QDir::tempPath());
}

void EntornoSistema::PrepararFormulario(QObject* formulario) const { aplicarAparienciaSuite(formulario); }

// Only the file argument is used. The result is 42 when a handler started, 2 when the file is
// missing, and 31 when nothing may or can open it.
long EntornoSistema::EjecutarDocumento(long, const QString&, const QString& archivo, const QString&,
                                       const QString&, long) const
{
    constexpr long kIniciado = 42, kNoEncontrado = 2, kSinAsociacion = 31;
    const QString destino = archivo.trimmed();
    if (destino.isEmpty())
        return kNoEncontrado;
    // A scheme of one letter is a drive ("C:\..."), not an address.
    const QUrl direccion(destino);
    // "C:\datos\x.pdf" has the one-letter scheme "c" and takes the file branch; "informe.pdf" has
    // no scheme at all.
    const QString esquema = direccion.scheme().toLower();
    QUrl abrir;
    if (esquema.size() > 1 && esquema != QLatin1String("file")) {
        if (esquema != QLatin1String("http") && esquema != QLatin1String("https")
            && esquema != QLatin1String("mailto"))
            return kSinAsociacion; // an address from outside must not start any handler it names
        abrir = direccion;
    } else {
        const QString ruta = esquema == QLatin1String("file") ? direccion.toLocalFile()
                                                               : QString(destino).replace(QLatin1Char('\\'), QLatin1Char('/'));
        if (!QFileInfo(ruta).isFile())
            return kNoEncontrado;
        // A relative path is resolved against the process's current folder before it becomes a
        // file URL.
        abrir = QUrl::fromLocalFile(QFileInfo(ruta).absoluteFilePath());
    }
    // When openUrl fails, including when no handler is registered, the result is 31.
    return QDesktopServices::openUrl(abrir) ? kIniciado : kSinAsociacion;
}
