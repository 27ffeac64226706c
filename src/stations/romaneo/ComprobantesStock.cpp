#include "ComprobantesStock.h"
#include "data/DB_Dll.h"
#include "platform/runtime/Money.h"
#include "platform/suite/UtilidadesComunes.h"

namespace ComprobantesStock {

std::optional<QString> Siguiente(const QString& ultimo, int pasos)
{
    if (ultimo.size() != 13)
        return std::nullopt;
    bool ok = false;
    const qint64 contador = ultimo.mid(4, 8).toLongLong(&ok);
    if (!ok || contador < 0 || contador + pasos > 99999999)
        return std::nullopt;
    return ultimo.left(4) + QStringLiteral("%1").arg(contador + pasos, 8, 10, QLatin1Char('0')) + ultimo.right(1);
}

QString Insercion(DB_Dll& db, const Renglon& r)
{
    UtilidadesComunes& util = gUtilidades();
    const QString kilos = Money::fromDouble(r.kilos).toPlainString();
    const QString fecha = r.fecha.isValid() ? db.SQLFecha(r.fecha, false) : QStringLiteral("NULL");
    return QStringLiteral("\r\nINSERT INTO V_MV_STOCK (TC,IDCOMPROBANTE,IDCOMPLEMENTO,SECUENCIA,FECHA,IDARTICULO,DESCRIPCION,"
                          "IDUNIDAD,CANTIDADUD,CANTIDAD,IDDEPOSITO,IDMOTIVOSTOCK,CONTROLADOPOR,CANT_KG,CANT_BL,UNEGOCIO) "
                          "\r\n VALUES ('IR',")
           + db.SQLValue(Variant(r.numero)) + QStringLiteral(",'0','1',") + fecha + QLatin1Char(',')
           + db.SQLValue(Variant(util.AlinearDerecha(r.categoria, 25))) + QLatin1Char(',')
           + db.SQLValue(Variant(r.categoria.trimmed())) + QLatin1Char(',')
           + db.SQLValue(Variant(util.AlinearDerecha(QStringLiteral("KG"), 4))) + QLatin1Char(',') + kilos
           + QLatin1Char(',') + kilos + QStringLiteral(",'   1','   1',") + db.SQLValue(Variant(r.controladoPor))
           + QStringLiteral(", ") + kilos + QLatin1Char(',') + QString::number(r.medias) + QLatin1Char(',')
           + db.SQLValue(Variant(util.AlinearDerecha(r.unidadNegocio.trimmed(), 4))) + QLatin1Char(')');
}

} // namespace ComprobantesStock
