#include "TextoErrorBase.h"
#include "platform/ado/Enums.h"
#include <QRegularExpression>

namespace {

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
    static const QRegularExpression vista(QStringLiteral("^Update, insert or delete of view '([^']*)' failed"));
    if (const auto m = vista.match(texto); m.hasMatch())
        return QStringLiteral("%1 es una vista en esta base de datos, no una tabla: no admite cambios. Avise al "
                              "administrador del sistema.").arg(m.captured(1));
    return texto;
}

} // namespace

QString TextoErrorBase(const ado::Error& error)
{
    return textoPropio(error.NativeError(), error.Number(), error.Description());
}

QString TextoErrorBase(const RuntimeError& error)
{
    return textoPropio(0, error.Number(), error.Description());
}
