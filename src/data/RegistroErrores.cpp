#include "RegistroErrores.h"
#include "TextoErrorBase.h"
#include "platform/runtime/PasswordMask.h"
#include "platform/ui/Dialogs.h"
#include <QFile>
#include <QStringEncoder>

namespace RegistroErrores {

QString MensajeError(const RuntimeError& error)
{
    return QStringLiteral("Ha ocurrido el Siguiente Error (") + QString::number(error.Number()) + QStringLiteral(") ")
           + OcultarClaves(TextoErrorBase(error).trimmed());
}

QString TituloError(const RuntimeError& error, const QString& rutina, const QString& sufijo)
{
    QString titulo = OcultarClaves(error.Source());
    if (!rutina.isEmpty())
        titulo += QStringLiteral(" - ") + rutina;
    return titulo + sufijo;
}

QString PalabraRespuesta(int respuesta)
{
    switch (respuesta) {
    case ui::vbRetry: return QStringLiteral("Reintentar");
    case ui::vbIgnore: return QStringLiteral("Ignorar");
    case ui::vbAbort: return QStringLiteral("Abortar");
    case ui::vbCancel: return QStringLiteral("Cancelar");
    case ui::vbYes: return QStringLiteral("Sí");
    case ui::vbNo: return QStringLiteral("No");
    default: return QString();
    }
}

QString LineaRegistro(const QDateTime& momento, const QString& rutina, const QString& mensaje, int respuesta)
{
    const QString parteRutina = rutina.isEmpty() ? QString() : (QStringLiteral(" - ") + rutina).trimmed();
    return momento.toString(QStringLiteral("MM-dd-yyyy")) + QLatin1Char(' ') + momento.toString(QStringLiteral("HH:mm:ss"))
           + QStringLiteral(" Rutina: ") + parteRutina + QStringLiteral(" Mensaje ") + mensaje.trimmed()
           + QStringLiteral(" Respondió : ") + PalabraRespuesta(respuesta);
}

bool AgregarLinea(const QString& ruta, const QString& linea)
{
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    QStringEncoder latin1(QStringConverter::Latin1);
    const QByteArray bytes = latin1.encode(linea + QStringLiteral("\r\n"));
    return archivo.write(bytes) == bytes.size();
}

void AbrirParaAgregar(const QString& ruta)
{
    QFile archivo(ruta);
    archivo.open(QIODevice::WriteOnly | QIODevice::Append);
}

QString OcultarClaves(const QString& texto)
{
    return maskPasswords(texto);
}

int MostrarYRegistrar(const RuntimeError& error, int botones, const QString& rutina, const QString& sufijo,
                      const QString& rutaRegistro)
{
    if (error.Number() == 0)
        return 0;
    const QString mensaje = MensajeError(error);
    // The consequence of a failure told already (a read whose open failed, then
    // used): no second box; the procedure is left, as the operator's first
    // answer left the read.
    const int respuesta =
        error.Consecuencia() ? int(ui::vbAbort) : ui::MsgBox(mensaje, botones, TituloError(error, rutina, sufijo));
    AgregarLinea(rutaRegistro, LineaRegistro(QDateTime::currentDateTime(), rutina, mensaje, respuesta));
    return respuesta;
}

} // namespace RegistroErrores
