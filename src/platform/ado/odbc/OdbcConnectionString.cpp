#include "OdbcConnectionString.h"
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace ado::odbc {

namespace {

const char* const kExtensionName = "libstation_sqlsrv.so";

QString setting(const char* name, const QString& fallback = QString())
{
    const QString v = qEnvironmentVariable(name).trimmed();
    return v.isEmpty() ? fallback : v;
}

[[noreturn]] void refuse(const QString& message)
{
    throw OdbcFailure{{DiagRecord{QStringLiteral("HY000"), 0, QStringLiteral("[ODBC] ") + message}}};
}

bool hasControlCharacter(const QString& value)
{
    for (const QChar c : value)
        if (c.category() == QChar::Other_Control)
            return true;
    return false;
}

// How a driver reads "{...}": FreeTDS ends the value at the first "};" and keeps
// "}}" as it is; the driver manager and the ODBC rules read "}}" as one "}".
enum class Braces { FreeTds, Standard };

Braces bracesOf(const QString& driver)
{
    return driver.contains(QStringLiteral("tds"), Qt::CaseInsensitive) ? Braces::FreeTds : Braces::Standard;
}

QString braced(const QString& key, const QString& value, Braces style, const QString& what)
{
    if (hasControlCharacter(value))
        refuse(QStringLiteral("%1 tiene un caracter de control: no se intento la conexion.").arg(what));
    QString v = value;
    if (style == Braces::FreeTds) {
        if (v.contains(u'}'))
            refuse(QStringLiteral("%1 tiene \"}\", que el controlador ODBC de SQL Server (FreeTDS) no puede recibir con "
                                  "seguridad: no se intento la conexion.").arg(what));
    } else {
        v.replace(QStringLiteral("}"), QStringLiteral("}}"));
    }
    return key + QStringLiteral("={") + v + QStringLiteral("};");
}

// A value written without braces (the SQLite driver reads none): it must not hold
// what would end it or change how the driver manager reads it.
QString plain(const QString& key, const QString& value, const QString& what, bool listValue = false)
{
    if (value.contains(u';') || value.startsWith(u'{') || hasControlCharacter(value) || (listValue && value.contains(u',')))
        refuse(QStringLiteral("%1 \"%2\" tiene un caracter que el controlador ODBC de SQLite no puede recibir en la "
                              "cadena de conexion (\";\"%3, una \"{\" al principio o un caracter de control).")
                   .arg(what, value, listValue ? QStringLiteral(", \",\"") : QString()));
    return key + u'=' + value + u';';
}

// The file a SQLite "Database" value names, as the engine reads it: a path, or a
// "file:" address (its query and fragment left out, its escapes decoded); empty
// for a database in memory or no value.
QString sqliteFileOf(const QString& value)
{
    const QString v = value.trimmed();
    if (v.isEmpty() || v == u":memory:")
        return QString();
    if (!v.startsWith(QStringLiteral("file:"), Qt::CaseInsensitive))
        return v;
    const QUrl url(v);
    const QString path = url.path(QUrl::FullyDecoded);
    if (url.query(QUrl::FullyDecoded).contains(QStringLiteral("mode=memory")) || path.isEmpty() || path == u":memory:")
        return QString();
    return path;
}

} // namespace

ServerAddress splitServer(const QString& server)
{
    ServerAddress a;
    QString s = server.trimmed();
    if (s.startsWith(QStringLiteral("tcp:"), Qt::CaseInsensitive))
        s = s.mid(4).trimmed();
    const qsizetype comma = s.indexOf(u',');
    if (comma >= 0) {
        a.port = s.mid(comma + 1).trimmed();
        s = s.left(comma).trimmed();
    }
    const qsizetype slash = s.indexOf(u'\\');
    if (slash >= 0) {
        a.instance = s.mid(slash + 1).trimmed();
        s = s.left(slash).trimmed();
    }
    a.host = (s == u".") ? QStringLiteral("localhost") : s;
    return a;
}

QString sqlServerString(const detail::ConnectionOptions& o)
{
    const QString driver = setting("STATION_SQLSERVER_ODBC_DRIVER", QStringLiteral("FreeTDS"));
    const Braces style = bracesOf(driver);
    const ServerAddress a = splitServer(o.server);
    bool numeric = false;
    if (!a.port.isEmpty() && (a.port.toUShort(&numeric), !numeric))
        refuse(QStringLiteral("El puerto \"%1\" del nombre del servidor no es un numero.").arg(a.port));
    QString s = braced(QStringLiteral("Driver"), driver, Braces::Standard, QStringLiteral("El controlador configurado"));
    // A port given wins over an instance name: FreeTDS refuses both at once.
    const QString server = (a.instance.isEmpty() || !a.port.isEmpty()) ? a.host : a.host + u'\\' + a.instance;
    s += braced(QStringLiteral("Server"), server, style, QStringLiteral("El nombre del servidor"));
    if (!a.port.isEmpty())
        s += braced(QStringLiteral("Port"), a.port, style, QStringLiteral("El puerto"));
    if (!o.database.trimmed().isEmpty())
        s += braced(QStringLiteral("Database"), o.database.trimmed(), style, QStringLiteral("El nombre de la base de datos"));
    s += braced(QStringLiteral("UID"), o.user, style, QStringLiteral("El nombre de usuario"));
    s += braced(QStringLiteral("PWD"), o.password, style, QStringLiteral("La contraseña"));
    s += braced(QStringLiteral("TDS_Version"), setting("STATION_TDS_VERSION", QStringLiteral("7.4")), style,
                QStringLiteral("La version de TDS configurada"));
    s += braced(QStringLiteral("ClientCharset"), QStringLiteral("UTF-8"), style, QString());
    return s;
}

QString oracleString(const detail::ConnectionOptions& o)
{
    const QString driver = setting("STATION_ORACLE_ODBC_DRIVER");
    if (driver.isEmpty())
        refuse(QStringLiteral("No hay controlador ODBC de Oracle configurado: ponga el nombre del controlador instalado "
                              "(como lo lista \"odbcinst -q -d\") en el ajuste STATION_ORACLE_ODBC_DRIVER."));
    const Braces style = bracesOf(driver);
    // The Oracle template names the data source ("Data Source="), not a database.
    const QString source = o.database.trimmed().isEmpty() ? o.server.trimmed() : o.database.trimmed();
    return braced(QStringLiteral("Driver"), driver, Braces::Standard, QStringLiteral("El controlador configurado"))
        + braced(QStringLiteral("DBQ"), source, style, QStringLiteral("El origen de datos"))
        + braced(QStringLiteral("UID"), o.user, style, QStringLiteral("El nombre de usuario"))
        + braced(QStringLiteral("PWD"), o.password, style, QStringLiteral("La contraseña"));
}

QString standInString(const QString& databaseFile, int busyTimeoutMs)
{
    const QString driver = setting("STATION_SQLITE_ODBC_DRIVER", QStringLiteral("SQLite3"));
    // A file in a folder that takes no file (a share, a stick, a backup) cannot
    // have the journal files beside it: nobody writes there, so it is read as a
    // file that does not change, as the embedded engine reads it.
    const QFileInfo carpeta(QFileInfo(databaseFile).absolutePath());
    if (carpeta.exists() && !carpeta.isWritable())
        return plain(QStringLiteral("Driver"), driver, QStringLiteral("El controlador configurado"))
            + plain(QStringLiteral("Database"), QString::fromLatin1(QUrl::fromLocalFile(databaseFile).toEncoded()) + QStringLiteral("?immutable=1"),
                    QStringLiteral("El archivo de la base de datos"))
            + QStringLiteral("NoCreat=1;FKSupport=1;")
            + plain(QStringLiteral("LoadExt"), dialectExtensionFile(), QStringLiteral("El archivo de la extension de dialecto"), true);
    return plain(QStringLiteral("Driver"), driver, QStringLiteral("El controlador configurado"))
        + plain(QStringLiteral("Database"), databaseFile, QStringLiteral("El archivo de la base de datos"))
        // The file must exist (never made here); the engine's durability and
        // references as the embedded engine has them.
        + QStringLiteral("NoCreat=1;FKSupport=1;SyncPragma=FULL;JournalMode=WAL;")
        + QStringLiteral("Timeout=%1;").arg(busyTimeoutMs)
        + plain(QStringLiteral("LoadExt"), dialectExtensionFile(), QStringLiteral("El archivo de la extension de dialecto"), true);
}

QString withDialectExtension(const QString& odbcString)
{
    QString s = odbcString.trimmed();
    if (!s.isEmpty() && !s.endsWith(u';'))
        s += u';';
    return s + plain(QStringLiteral("LoadExt"), dialectExtensionFile(), QStringLiteral("El archivo de la extension de dialecto"), true);
}

QString driverString(const QString& connectionString)
{
    // Written again item by item from what this program read, so the driver
    // manager and the driver find the same items, each value one value.
    const bool sqlite = namesSqliteDriver(connectionString);
    const QString driver = detail::connectionStringValue(connectionString, QStringLiteral("Driver"));
    QString s;
    for (const auto& [key, value] : detail::connectionStringItems(connectionString)) {
        if (key == u"loadext")
            refuse(QStringLiteral("La cadena de conexion nombra una biblioteca a cargar (LoadExt); una conexion carga solo "
                                  "la extension de dialecto del programa. No se intento la conexion."));
        const QString what = QStringLiteral("El valor de %1").arg(key);
        const bool secret = key == u"pwd" || key.contains(QStringLiteral("password"));
        if (secret && (hasControlCharacter(value) || (sqlite && (value.contains(u';') || value.startsWith(u'{')))))
            refuse(QStringLiteral("La contraseña tiene un caracter que el controlador no puede recibir en la cadena de "
                                  "conexion: no se intento la conexion."));
        if (sqlite)
            s += plain(key, value, what);
        else if (bracesOf(driver) == Braces::FreeTds && (value.contains(u';') || value.contains(u'{') || value.contains(u'}')))
            s += braced(key, value, Braces::FreeTds, what);
        else if (hasControlCharacter(value))
            refuse(QStringLiteral("%1 tiene un caracter de control: no se intento la conexion.").arg(what));
        else
            s += connectionStringItem(key, value);
    }
    if (!sqlite)
        return s;
    // A file that is not there: said here, as the driver would only say that it
    // could not connect (and never made by a connection).
    const QString file = sqliteFileOf(detail::connectionStringValue(connectionString, QStringLiteral("Database")));
    if (!file.isEmpty() && !QFileInfo::exists(file))
        refuse(QStringLiteral("No existe el archivo de la base de datos \"%1\" que nombra la cadena de conexion: no se "
                              "intento la conexion.").arg(file));
    // The SQLite driver must not make a missing file, and loads the dialect extension.
    if (detail::connectionStringValue(s, QStringLiteral("NoCreat")).isEmpty())
        s += QStringLiteral("NoCreat=1;");
    return withDialectExtension(s);
}

bool namesSqliteDriver(const QString& odbcString)
{
    return detail::connectionStringValue(odbcString, QStringLiteral("Driver")).contains(QStringLiteral("sqlite"), Qt::CaseInsensitive);
}

bool namesDriverOrDsn(const QString& connectionString)
{
    return !detail::connectionStringValue(connectionString, QStringLiteral("Driver")).trimmed().isEmpty()
        || !detail::connectionStringValue(connectionString, QStringLiteral("DSN")).trimmed().isEmpty();
}

bool standInRequested()
{
    const QString v = qEnvironmentVariable("STATION_ODBC_SQLITE").trimmed();
    return !v.isEmpty() && v != u"0";
}

QString dialectExtensionFile()
{
    const QString configured = setting("STATION_SQLSRV_EXTENSION");
    if (!configured.isEmpty())
        return configured;
    // Beside the program only: never from a folder compiled into it (the build's,
    // which on a station anyone may create).
    if (QCoreApplication::instance()) {
        const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(QLatin1String(kExtensionName));
        if (QFileInfo(beside).isFile())
            return beside;
    }
    refuse(QStringLiteral("No se encontro la extension de dialecto %1 junto al programa: ponga su archivo en el "
                          "ajuste STATION_SQLSRV_EXTENSION.").arg(QLatin1String(kExtensionName)));
}

} // namespace ado::odbc
