/*
 * Keeps saved connections in a comma-separated text file, one record per line: name, database,
 * user, encoded password and server. GrabarBaseEnArchivo appends a record after checking that no
 * field would break the line format. LeerConexiones reads back every well-formed line, and
 * BuscarConexion searches those lines by name.
 */
#include "ConexionesGuardadas.h"
#include "data/CarpetaPrograma.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/suite/UtilidadesComunes.h"
#include <QFile>
#include <QRegularExpression>

namespace LBM_Common {

QString RutaBases() { return CarpetaPrograma() + QStringLiteral("BASES.TXT"); }

QString ClaveConexion(const QString& base, const QString& servidor)
{
    // Example: base " ventas " on server "srv01:1433" gives "VENTAS / SRV01"; everything from the
    // first colon on is dropped.
    QString host = servidor.trimmed().toUpper();
    if (const qsizetype dos = host.indexOf(QLatin1Char(':')); dos >= 0)
        host = host.left(dos);
    return base.trimmed().toUpper() + QStringLiteral(" / ") + host;
}

QVector<ConexionGuardada> LeerConexiones(const QString& ruta)
{
    QVector<ConexionGuardada> conexiones;
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly))
        return conexiones;
    // Lines end in CR LF, but a record appended after a last line without a break
    // starts after a lone CR, and hand-edited files may use LF alone.
    static const QRegularExpression finDeLinea(QStringLiteral("\r\n|\r|\n"));
    const QString texto = QString::fromLocal8Bit(archivo.readAll());
    for (const QString& linea : texto.split(finDeLinea)) {
        if (linea.trimmed().isEmpty())
            continue;
        const QStringList campos = linea.split(QLatin1Char(','));
        // A line with more or fewer than five fields, such as one whose value held a comma, is
        // skipped without notice.
        if (campos.size() != 5)
            continue;
        // The fields come in the order GrabarBaseEnArchivo writes them, and the password stays in
        // its encoded form.
        conexiones.append({campos[0].trimmed(), campos[1].trimmed(), campos[2].trimmed(),
                           campos[3].trimmed(), campos[4].trimmed()});
    }
    return conexiones;
}

bool BuscarConexion(const QString& nombre, ConexionGuardada& hallada, const QString& ruta)
{
    const QString buscado = nombre.trimmed();
    for (const ConexionGuardada& c : LeerConexiones(ruta)) {
        // The match is exact and case-sensitive on the trimmed name. With duplicate names the
        // earliest line wins, and hallada is left untouched when none matches.
        if (c.Nombre == buscado) {
            hallada = c;
            return true;
        }
    }
    return false;
}

void GrabarBaseEnArchivo(const QString& nombre, const QString& base, const QString& usuario,
                         const QString& password, const QString& servidor, bool& esOracle,
                         const QString& ruta)
{
    QString server = servidor;
    // The Oracle marker "#" goes at the end of the server field; esOracle is only read here.
    if (esOracle)
        server += QLatin1Char('#');
    const QStringList campos{nombre.trimmed(), base.trimmed(), usuario.trimmed(),
                             gUtilidades().CodificarClave(password).trimmed(), server.trimmed()};
    // The check also covers the encoded password, because the reader splits on commas and on any
    // line break.
    for (const QString& campo : campos)
        if (campo.contains(QLatin1Char(',')) || campo.contains(QLatin1Char('\r')) || campo.contains(QLatin1Char('\n')))
            throw RuntimeError(5, QStringLiteral("Los datos de la conexion no pueden contener comas: ") + campo,
                               QStringLiteral("GrabarBaseEnArchivo"));

    // A last line without its break gets one before the new record, so the two
    // never run together.
    bool separar = false;
    {
        QFile actual(ruta);
        if (actual.open(QIODevice::ReadOnly)) {
            const QByteArray contenido = actual.readAll();
            const qsizetype corte = std::max(contenido.lastIndexOf('\r'), contenido.lastIndexOf('\n'));
            // Example: content ending in "a,b,c,d,e" with no break gives corte -1, so the whole
            // text is the tail and separar is true. A missing or empty file, or one ending in CR
            // LF, gives false.
            separar = !contenido.mid(corte + 1).trimmed().isEmpty();
        }
    }
    // The suite's programs read the file as it always was; it holds the stored
    // passwords, so only its owner may read it.
    const QFile::Permissions soloDueno = QFile::ReadOwner | QFile::WriteOwner;
    QFile archivo(ruta);
    // The permissions passed to open apply when the file is created; setPermissions also narrows
    // the permissions of a file that already exists.
    if (!archivo.open(QIODevice::Append, soloDueno) || !archivo.setPermissions(soloDueno))
        throw RuntimeError(75, QStringLiteral("No se puede escribir el archivo ") + ruta + QStringLiteral(": ")
                                   + archivo.errorString(),
                           QStringLiteral("GrabarBaseEnArchivo"));
    QByteArray linea = separar ? QByteArray("\r") : QByteArray();
    linea += campos.join(QLatin1Char(',')).toLocal8Bit() + "\r\n";
    // A short write counts as a failure as well and throws the same error.
    if (archivo.write(linea) != linea.size())
        throw RuntimeError(75, QStringLiteral("No se puede escribir el archivo ") + ruta + QStringLiteral(": ")
                                   + archivo.errorString(),
                           QStringLiteral("GrabarBaseEnArchivo"));
}

} // namespace LBM_Common
