#include "TextoErrorBase.h"
#include "platform/ado/Enums.h"
#include <QRegularExpression>

namespace {

// "la base de datos "demo"", or without its name when the failure gave none.
QString nombrada(const QString& base, bool alComienzo = false)
{
    const QString articulo = alComienzo ? QStringLiteral("La") : QStringLiteral("la");
    return base.isEmpty() ? articulo + QStringLiteral(" base de datos")
                          : articulo + QStringLiteral(" base de datos \"%1\"").arg(base);
}

// The database a failure's own text names ("The database "demo" is ..."), or "".
QString baseNombrada(const QString& texto)
{
    static const QRegularExpression nombre(QStringLiteral("database \"([^\"]*)\""));
    const auto m = nombre.match(texto);
    return m.hasMatch() ? m.captured(1) : QString();
}

// The server's own text, when the program says it in Spanish: by the server's
// number where it is known, else by the text's beginning (a thrown failure
// carries the number of its kind and the text only).
QString textoPropio(long nativo, long numero, const QString& texto)
{
    if (nativo == 1222 || (numero == ado::hresult::Timeout && texto.startsWith(QLatin1String("Lock request time out"))))
        return kBaseOcupada;
    if (numero == ado::hresult::Timeout)
        return kTiempoAgotado;
    if (nativo == 3906 || texto.startsWith(QLatin1String("Failed to update database")))
        return kSoloLectura;
    if (nativo == 3930 || texto.startsWith(QLatin1String("The current transaction cannot be committed")))
        return kTransaccionDeshecha;
    if (nativo == 3902 || texto.startsWith(QLatin1String("The COMMIT TRANSACTION request has no corresponding")))
        return kTransaccionTerminada;
    static const QRegularExpression danada(QStringLiteral("^(?:\\[824\\] )?The database \"[^\"]*\" is damaged"));
    if (nativo == 824 || danada.match(texto).hasMatch())
        return TextoBaseDanada(baseNombrada(texto));
    static const QRegularExpression ilegible(QStringLiteral("^The database \"[^\"]*\" could not be read or written"));
    if (nativo == 823 || ilegible.match(texto).hasMatch())
        return TextoBaseIlegible(baseNombrada(texto));
    if (nativo == 1105 || texto.startsWith(QLatin1String("Could not allocate space in database")))
        return TextoDiscoLleno(baseNombrada(texto));
    static const QRegularExpression reemplazado(
        QStringLiteral("^Connection lost: the database file (.*) was deleted, moved or replaced while it was open"),
        QRegularExpression::DotMatchesEverythingOption);
    if (const auto m = reemplazado.match(texto); m.hasMatch())
        return TextoArchivoReemplazado(m.captured(1));
    static const QRegularExpression vista(QStringLiteral("^Update, insert or delete of view '([^']*)' failed"));
    if (const auto m = vista.match(texto); m.hasMatch())
        return QStringLiteral("%1 es una vista en esta base de datos, no una tabla: no admite cambios. Avise al "
                              "administrador del sistema.").arg(m.captured(1));
    return texto;
}

} // namespace

QString TextoBaseDanada(const QString& base)
{
    return nombrada(base, true)
           + QStringLiteral(" esta dañada: una parte del archivo no se puede leer. No se graba nada mas en ella hasta "
                            "que se repare; lo que se puede leer se sigue mostrando. Avise al administrador del "
                            "sistema; una vez reparada, vuelva a abrir el programa.");
}

QString TextoBaseIlegible(const QString& base)
{
    return QStringLiteral("No se pudo leer o escribir en el archivo de ") + nombrada(base)
           + QStringLiteral(" (falla del disco o del archivo): la operacion no se completo y no se grabo. Avise al "
                            "administrador del sistema.");
}

QString TextoDiscoLleno(const QString& base)
{
    return QStringLiteral("El disco de ") + nombrada(base)
           + QStringLiteral(" esta lleno: no se grabo la operacion. Avise al administrador del sistema para que libere "
                            "espacio.");
}

QString TextoArchivoReemplazado(const QString& archivo)
{
    return QStringLiteral("Se perdio la conexion: el archivo de la base de datos ") + archivo
           + QStringLiteral(" fue borrado, movido, vaciado o reemplazado por otro programa mientras estaba abierto: no "
                            "se grabo el cambio. Si nadie lo hizo a proposito, avise al administrador del sistema.");
}

QString TextoErrorBase(const ado::Error& error)
{
    return textoPropio(error.NativeError(), error.Number(), error.Description());
}

QString TextoErrorBase(const RuntimeError& error)
{
    return textoPropio(0, error.Number(), error.Description());
}

bool EnPalabrasDelPrograma(const ado::Error& error)
{
    const QString& texto = error.Description();
    return TextoErrorBase(error) != texto || texto == kTransaccionPerdida || texto == kConfirmacionRechazada;
}
