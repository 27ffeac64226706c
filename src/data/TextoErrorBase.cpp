#include "TextoErrorBase.h"
#include "platform/ado/Enums.h"
#include <QRegularExpression>

namespace {

const QString kNoExisteBase = QStringLiteral("No existe la base de datos ");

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

// The embedded engine's reasons for a database it cannot open, which it gives as
// the server's "login failed" (4060): what is wrong with the file, never the
// login. "" for any other text (a server's own 4060 keeps its words).
QString textoApertura(const QString& texto)
{
    static const QRegularExpression apertura(
        QStringLiteral("^Cannot open database \"([^\"]*)\" requested by the login\\. The login failed\\. \\((.*)\\)$"),
        QRegularExpression::DotMatchesEverythingOption);
    const auto m = apertura.match(texto);
    if (!m.hasMatch())
        return QString();
    const QString base = m.captured(1);
    const QString causa = m.captured(2);
    static const QRegularExpression sinArchivo(QStringLiteral("^there is no database file (.*)$"));
    static const QRegularExpression sinCarpeta(QStringLiteral("^the data folder (.*) does not exist$"));
    static const QRegularExpression noEsBase(QStringLiteral("^the file (.*) is not a database$"));
    static const QRegularExpression inservible(QStringLiteral("^the file (.*) cannot be (?:opened|used): "),
                                               QRegularExpression::DotMatchesEverythingOption);
    if (const auto c = sinArchivo.match(causa); c.hasMatch())
        return kNoExisteBase + QStringLiteral("\"%1\": no hay archivo %2 en la carpeta de datos.").arg(base, c.captured(1));
    if (const auto c = sinCarpeta.match(causa); c.hasMatch())
        return QStringLiteral("No se puede abrir la base de datos \"%1\": no existe la carpeta de datos %2.")
            .arg(base, c.captured(1));
    if (causa == u"no database name was given")
        return QStringLiteral("No se indico el nombre de la base de datos.");
    if (causa.endsWith(QLatin1String(" is not a valid database name")))
        return QStringLiteral("\"%1\" no es un nombre de base de datos valido.").arg(base);
    if (const auto c = noEsBase.match(causa); c.hasMatch() || causa == u"the file is not a database")
        return QStringLiteral("El archivo de la base de datos \"%1\"%2 no es una base de datos: no se puede abrir. Avise "
                              "al administrador del sistema.")
            .arg(base, c.hasMatch() ? QStringLiteral(" (") + c.captured(1) + QLatin1Char(')') : QString());
    // One file under two names (a hard link, a mount of the file alone): each
    // name would keep a journal of its own.
    static const QRegularExpression dosNombres(
        QStringLiteral("^the file (.*) is also reached as (.*): each name keeps a journal of its own$"),
        QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression otroNombre(
        QStringLiteral("^the file (.*) has a second name \\(a link\\), which could not be found"),
        QRegularExpression::DotMatchesEverythingOption);
    const QString porQue = QStringLiteral(" Cada nombre guarda su propio diario de lo grabado, y al cerrar las estaciones "
                                          "uno se escribiria sobre el otro: se perderian piezas. Use un solo nombre para "
                                          "el archivo; avise al administrador del sistema.");
    if (const auto c = dosNombres.match(causa); c.hasMatch())
        return QStringLiteral("No se puede abrir la base de datos \"%1\": su archivo %2 es el mismo archivo que %3 (un "
                              "enlace o un montaje del mismo archivo en otra carpeta).")
                   .arg(base, c.captured(1), c.captured(2))
               + porQue;
    if (const auto c = otroNombre.match(causa); c.hasMatch())
        return QStringLiteral("No se puede abrir la base de datos \"%1\": su archivo %2 tiene otro nombre en otra carpeta "
                              "(un enlace), que la estacion no pudo encontrar.")
                   .arg(base, c.captured(1))
               + porQue;
    // A file another program is writing anew (a copy cut it first): the station
    // neither makes a database of it nor writes into it, and its journal stays.
    static const QRegularExpression incompleto(QStringLiteral("^the file (.*) holds no whole database \\("),
                                               QRegularExpression::DotMatchesEverythingOption);
    // What was recorded before is said to be beside it only where a journal is.
    if (const auto c = incompleto.match(causa); c.hasMatch())
        return QStringLiteral("No se puede abrir la base de datos \"%1\": su archivo %2 esta vacio o incompleto, como lo deja "
                              "otro programa mientras lo escribe (una copia puesta encima). La estacion no escribe nada en "
                              "el%3. Intente nuevamente cuando el archivo este completo; si sigue asi, avise al "
                              "administrador del sistema.")
            .arg(base, c.captured(1),
                 causa.endsWith(QLatin1String("; what was recorded before stays beside it, in its journal"))
                     ? QStringLiteral(", y lo grabado antes sigue a su lado, en su diario (%1-wal)").arg(c.captured(1))
                     : QString());
    // A file put in the place of one that other stations still have open: they
    // set the journal aside, with a copy of the file that went, at their next
    // piece or as they close.
    static const QRegularExpression deOtroArchivo(
        QStringLiteral("^the file (.*) cannot be opened yet: it was put in the place of a file that other stations still have "
                       "open"),
        QRegularExpression::DotMatchesEverythingOption);
    if (const auto c = deOtroArchivo.match(causa); c.hasMatch())
        return QStringLiteral("No se puede abrir la base de datos \"%1\" todavia: su archivo %2 fue puesto en lugar de otro "
                              "que otras estaciones tienen abierto, y el diario a su lado es todavia de ese archivo. Esas "
                              "estaciones lo apartan, con una copia del archivo anterior, al grabar su proxima pieza o al "
                              "cerrarse: intente nuevamente despues. Si sigue asi, avise al administrador del sistema.")
            .arg(base, c.captured(1));
    if (const auto c = inservible.match(causa); c.hasMatch())
        return QStringLiteral("No se puede abrir la base de datos \"%1\": su archivo (%2) o los que se guardan a su lado "
                              "no se pueden usar. Avise al administrador del sistema.")
            .arg(base, c.captured(1));
    return QStringLiteral("No se puede abrir la base de datos \"%1\": su archivo no se puede usar. Avise al "
                          "administrador del sistema.").arg(base);
}

// The server's own text, when the program says it in Spanish: by the server's
// number where it is known, else by the text's beginning (a thrown failure
// carries the number of its kind and the text only).
QString textoPropio(long nativo, long numero, const QString& texto)
{
    // Opening a database another program holds: no statement ran yet, and the
    // login is not to blame.
    static const QRegularExpression abrirOcupada(QStringLiteral("^Cannot open database \"([^\"]*)\": it is locked by another program"));
    if (const auto m = abrirOcupada.match(texto); m.hasMatch())
        return TextoBaseEnUso(m.captured(1));
    if (nativo == 1222 || (numero == ado::hresult::Timeout && texto.startsWith(QLatin1String("Lock request time out"))))
        return kBaseOcupada;
    if (const QString apertura = textoApertura(texto); !apertura.isEmpty())
        return apertura;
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
    static const QRegularExpression sinComprobar(
        QStringLiteral("^Connection lost: the database file (.*) changed while it was open, and whether another program "
                       "wrote it could not be told"),
        QRegularExpression::DotMatchesEverythingOption);
    if (const auto m = sinComprobar.match(texto); m.hasMatch())
        return TextoArchivoSinComprobar(m.captured(1));
    static const QRegularExpression vista(QStringLiteral("^Update, insert or delete of view '([^']*)' failed"));
    if (const auto m = vista.match(texto); m.hasMatch())
        return QStringLiteral("%1 es una vista en esta base de datos, no una tabla: no admite cambios. Avise al "
                              "administrador del sistema.").arg(m.captured(1));
    // A function the statement, or a view, trigger or default of the database,
    // calls: one the database does not have, or one the station never runs
    // (those that read or write files or load code), which the engine refuses
    // with the server's 195 or, when the schema calls it, in its own words.
    static const QRegularExpression funcion(QStringLiteral("^'([^']*)' is not a recognized built-in function name"));
    if (const auto m = funcion.match(texto); m.hasMatch())
        return QStringLiteral("La funcion '%1' no existe en esta base de datos o la estacion no la permite: la operacion "
                              "no se hizo. Avise al administrador del sistema.").arg(m.captured(1));
    static const QRegularExpression insegura(QStringLiteral("^unsafe use of ([^(]*)\\(\\)"));
    if (const auto m = insegura.match(texto); m.hasMatch())
        return QStringLiteral("Una vista, un disparador o un valor predeterminado de la base de datos usa la funcion "
                              "'%1', que la estacion no permite: la operacion no se hizo. Avise al administrador del "
                              "sistema.").arg(m.captured(1));
    return texto;
}

} // namespace

QString TextoBaseEnUso(const QString& base)
{
    return nombrada(base, true)
           + QStringLiteral(" esta en uso por otro programa: no se pudo abrir en el tiempo de espera. Intente nuevamente "
                            "cuando ese programa la libere.");
}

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

QString TextoArchivoSinComprobar(const QString& archivo)
{
    return QStringLiteral("Se perdio la conexion: el archivo de la base de datos ") + archivo
           + QStringLiteral(" cambio mientras estaba abierto y la estacion no pudo comprobar si otro programa lo "
                            "escribio: no se grabo el cambio. Lo grabado antes no se aparto: sigue en el archivo y en su "
                            "diario, al lado (") + archivo
           + QStringLiteral("-wal). Avise al administrador del sistema antes de seguir grabando.");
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

bool FallaDelAcceso(const ado::Error& error)
{
    return !EnPalabrasDelPrograma(error) || TextoErrorBase(error).startsWith(kNoExisteBase);
}
