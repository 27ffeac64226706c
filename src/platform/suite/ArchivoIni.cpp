/*
 * Reads and writes single values in the suite's INI files. Each call resolves the store's path
 * afresh and loads the whole file into a PerfilIni. A write then saves the whole file back through
 * QSaveFile. No state is kept between calls, so a read sees whatever the last committed write
 * left. gArchivoIni hands out the one program-wide instance.
 */
#include "ArchivoIni.h"
#include "PerfilIni.h"
#include "platform/runtime/RuntimeError.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace {
const QString kOrigen = QStringLiteral("ArchivoIni");

QString nombreDeArchivo(const QString& almacen)
{
    const QString nombre = almacen.trimmed();
    // Store names come from the program, but never let one reach outside the folder.
    if (nombre.isEmpty() || nombre.contains(QLatin1Char('/')) || nombre.contains(QLatin1Char('\\'))
        || nombre.startsWith(QLatin1Char('.')) || nombre.contains(QChar(0)))
        throw RuntimeError(52, QStringLiteral("Nombre de almacén INI incorrecto: \"%1\"").arg(almacen), kOrigen);
    // "Lumerio" becomes "Lumerio.ini"; "datos.cfg" is kept as is because its suffix is "cfg".
    return QFileInfo(nombre).suffix().isEmpty() ? nombre + QStringLiteral(".ini") : nombre;
}

PerfilIni leer(const QString& ruta)
{
    QFile archivo(ruta);
    // A missing file reads as an empty profile, so every lookup falls back to its default. Only an
    // existing file that will not open is an error.
    if (!archivo.exists())
        return PerfilIni();
    if (!archivo.open(QIODevice::ReadOnly))
        throw RuntimeError(75, QStringLiteral("No se puede leer el archivo %1: %2").arg(ruta, archivo.errorString()),
                           kOrigen);
    return PerfilIni::desdeBytes(archivo.readAll());
}
}

ArchivoIni& gArchivoIni()
{
    static ArchivoIni instancia;
    return instancia;
}

QString ArchivoIni::CarpetaConfiguracion()
{
    // The environment variable takes precedence, so a station or a test can point the whole suite
    // at another folder.
    const QString elegida = qEnvironmentVariable("STATION_CONFIG_DIR");
    if (!elegida.isEmpty())
        return QDir::cleanPath(elegida);
    return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                           + QStringLiteral("/EntradaCuarteo"));
}

QString ArchivoIni::RutaAlmacen(const QString& almacen) const
{
    const QString nombre = nombreDeArchivo(almacen);
    const QDir carpeta(CarpetaConfiguracion());
    // Hidden files are listed too, and the folder is scanned so the name matches in any letter
    // case. When two files differ only in case, the first in QDir's name order is used.
    const QStringList existentes = carpeta.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& existente : existentes)
        if (existente.compare(nombre, Qt::CaseInsensitive) == 0)
            return carpeta.filePath(existente);
    // No file matches, so the path of the name as given is returned; the file may not exist yet.
    return carpeta.filePath(nombre);
}

QString ArchivoIni::LeerValor(const QString& almacen, const QString& seccion, const QString& clave,
                              const Variant& porDefecto) const
{
    // The path is resolved before the section and key checks, so a bad store name throws 52 even
    // when the section or key is invalid too.
    const QString ruta = RutaAlmacen(almacen);
    if (!PerfilIni::seccionValida(seccion) || !PerfilIni::claveValida(clave))
        return porDefecto.toString(); // no line can hold it, so it is missing
    return leer(ruta).valor(seccion, clave).value_or(porDefecto.toString());
}

void ArchivoIni::EscribirValor(const QString& almacen, const QString& seccion, const QString& clave,
                               const Variant& valor) const
{
    const QString ruta = RutaAlmacen(almacen);
    const QString texto = valor.toString();
    // A line break would split the value into a second line of the file, so it is refused before
    // anything touches the disk.
    if (!PerfilIni::seccionValida(seccion) || !PerfilIni::claveValida(clave)
        || texto.contains(QLatin1Char('\n')) || texto.contains(QLatin1Char('\r')))
        throw RuntimeError(5, QStringLiteral("No se puede guardar en %1 la sección \"%2\", clave \"%3\": "
                                             "nombre o valor no válido")
                                  .arg(QFileInfo(ruta).fileName(), seccion, clave),
                           kOrigen);
    // The whole profile is loaded and only one key changed, which keeps every other section and
    // line when the file is rewritten.
    PerfilIni perfil = leer(ruta);
    perfil.escribir(seccion, clave, texto);

    // Creates the configuration folder on the first write. If it cannot be made, the open below
    // fails and reports 75.
    QDir().mkpath(QFileInfo(ruta).absolutePath());
    // Written beside and renamed over, so a failure never leaves half a file.
    // Only its owner may read a store: the suite's launcher file keeps logins.
    QSaveFile archivo(ruta);
    // Permissions are set on the temporary file before any data is written. The first failing step
    // throws, and an uncommitted QSaveFile discards its temporary file.
    if (!archivo.open(QIODevice::WriteOnly) || !archivo.setPermissions(QFile::ReadOwner | QFile::WriteOwner)
        || archivo.write(perfil.aBytes()) < 0 || !archivo.commit())
        throw RuntimeError(75, QStringLiteral("No se puede escribir el archivo %1: %2").arg(ruta, archivo.errorString()),
                           kOrigen);
}
