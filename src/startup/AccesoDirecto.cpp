/*
 * Writes a desktop entry file that starts the running executable with a parameter string made from
 * the server, database and user. Crear gets the path from RutaAcceso, which takes its file name
 * from nombreAcceso, and it does not touch a file that already exists. The Name, Path and Icon
 * values pass through valorLinea. The program and its arguments pass through argumentoExec,
 * because the Exec key has stricter quoting rules than the other keys.
 */
#include "AccesoDirecto.h"
#include "CadenaParametros.h"
#include "data/CarpetaPrograma.h"
#include "platform/runtime/RuntimeError.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace AccesoDirecto {
namespace {

QString nombreAcceso()
{
    const QString titulo = QCoreApplication::applicationName().trimmed();
    // A blank or whitespace-only application name falls back to NombreEjecutable().
    return titulo.isEmpty() ? NombreEjecutable() : titulo;
}

// One argument of the Exec key: always quoted, with the characters the desktop
// entry format reserves inside quotes escaped, then the string-level escape of "\".
QString argumentoExec(const QString& texto)
{
    QString escapado;
    for (const QChar c : texto) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            escapado += QLatin1Char('\\');
        escapado += c;
    }
    escapado.replace(QLatin1Char('%'), QStringLiteral("%%"));
    QString citado = QLatin1Char('"') + escapado + QLatin1Char('"');
    // Example: a"b%c becomes a\"b%c, then a\"b%%c, then "a\"b%%c" once quoted, and finally
    // "a\\"b%%c" when every backslash is doubled for the string level. Doubling the percent sign
    // keeps a literal % from being read as a field code.
    return citado.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
}

// A value of any other key: one line, with "\" escaped.
QString valorLinea(QString texto)
{
    texto.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    texto.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    texto.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    return texto;
}

} // namespace

QString CarpetaEscritorio() { return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation); }

QString RutaAcceso(const QString& carpeta) { return QDir(carpeta).filePath(nombreAcceso() + QStringLiteral(".desktop")); }

Resultado Crear(const QString& servidor, const QString& base, const QString& usuario, const QString& carpeta)
{
    const QString ruta = RutaAcceso(carpeta);
    // An existing file of that name is left as it is and reported as YaExiste; it is never
    // overwritten.
    if (QFile::exists(ruta))
        return Resultado::YaExiste;
    const QString programa = QCoreApplication::applicationFilePath();
    const QString argumentos = CadenaParametros::FormaAccesoDirecto(servidor, base, usuario);
    const QString texto = QStringLiteral("[Desktop Entry]\n"
                                         "Type=Application\n"
                                         "Name=%1\n"
                                         "Exec=%2 %3\n"
                                         "Path=%4\n"
                                         "Icon=%5\n"
                                         "Terminal=false\n")
                              .arg(valorLinea(nombreAcceso()), argumentoExec(programa), argumentoExec(argumentos),
                                   valorLinea(CarpetaPrograma()), valorLinea(programa));
    QDir().mkpath(carpeta);
    QFile archivo(ruta);
    // NewOnly makes the open fail if the file appeared after the exists check. That failure raises
    // the RuntimeError with code 75 instead of overwriting the file.
    if (!archivo.open(QIODevice::WriteOnly | QIODevice::NewOnly) || archivo.write(texto.toUtf8()) < 0)
        throw RuntimeError(75, QStringLiteral("No se pudo crear el acceso directo ") + ruta + QStringLiteral(": ")
                                   + archivo.errorString(),
                           QStringLiteral("CmdLineaComando"));
    // Adds the owner execute bits to the permissions the new file was created with.
    archivo.setPermissions(archivo.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
    return Resultado::Creado;
}

} // namespace AccesoDirecto
