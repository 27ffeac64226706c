#include "Busqueda.h"
#include "platform/ado/Enums.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Numbers.h"

namespace Busqueda {

long CodigoTipo(const Variant& tipo)
{
    if (tipo.isEmpty() || tipo.isNull())
        return 8;
    if (tipo.type() == Variant::String && tipo.toString() == QLatin1String("'"))
        return 8;
    return tipo.toLong();
}

QString Texto(const QString& valor)
{
    return QLatin1Char('\'') + QString(valor).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

QString FormaNumerica(const QString& valor) { return Variant(Val(valor)).toString().trimmed(); }

QString Fecha(const QString& valor)
{
    QDateTime fecha;
    if (!parseDate(valor.trimmed(), &fecha))
        return Texto(valor.trimmed());
    const QString patron = fecha.time() == QTime(0, 0) ? QStringLiteral("dd/MM/yyyy") : QStringLiteral("dd/MM/yyyy HH:mm:ss");
    return QLatin1Char('\'') + fecha.toString(patron) + QLatin1Char('\'');
}

QString ConWhere(const QString& condicion)
{
    return (condicion.contains(QStringLiteral(" WHERE "), Qt::CaseInsensitive) ? QStringLiteral(" ") : QStringLiteral(" WHERE "))
           + condicion;
}

bool HayFila(const QString& sentencia, const ado::Connection& conexion, ado::Recordset* LRCS, bool SoloLectura)
{
    if (!LRCS) {
        ado::Recordset propio;
        propio.Open(sentencia, conexion, ado::adOpenForwardOnly, ado::adLockReadOnly, ado::adCmdUnspecified);
        const bool hay = !propio.BOF();
        propio.Close();
        return hay;
    }
    if (LRCS->State() != ado::adStateClosed)
        LRCS->Close();
    if (SoloLectura)
        LRCS->Open(sentencia, conexion, ado::adOpenForwardOnly, ado::adLockReadOnly, ado::adCmdUnspecified);
    else
        LRCS->Open(sentencia, conexion, LRCS->CursorType(), LRCS->LockType(), ado::adCmdUnspecified);
    return !LRCS->BOF();
}

} // namespace Busqueda
