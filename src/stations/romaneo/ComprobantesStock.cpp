#include "ComprobantesStock.h"
#include "data/DB_Dll.h"
#include "data/SentenciaSQL.h"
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
    const Variant kilos(Money::fromDouble(r.kilos).toPlainString());
    SentenciaSQL fila = SentenciaSQL::Insertar(QStringLiteral("V_MV_STOCK"));
    fila.texto(QStringLiteral("TC"), Variant(QStringLiteral("IR")))
        .texto(QStringLiteral("IDCOMPROBANTE"), Variant(r.numero))
        .texto(QStringLiteral("IDCOMPLEMENTO"), Variant(QStringLiteral("0")))
        .texto(QStringLiteral("SECUENCIA"), Variant(QStringLiteral("1")));
    if (r.fecha.isValid())
        fila.fecha(QStringLiteral("FECHA"), r.fecha, false);
    else
        fila.literal(QStringLiteral("FECHA"), QStringLiteral("NULL"));
    fila.texto(QStringLiteral("IDARTICULO"), Variant(util.AlinearDerecha(r.categoria, 25)))
        .texto(QStringLiteral("DESCRIPCION"), Variant(r.categoria.trimmed()))
        .texto(QStringLiteral("IDUNIDAD"), Variant(util.AlinearDerecha(QStringLiteral("KG"), 4)))
        .numero(QStringLiteral("CANTIDADUD"), kilos)
        .numero(QStringLiteral("CANTIDAD"), kilos)
        .texto(QStringLiteral("IDDEPOSITO"), Variant(QStringLiteral("   1")))
        .texto(QStringLiteral("IDMOTIVOSTOCK"), Variant(QStringLiteral("   1")))
        .texto(QStringLiteral("CONTROLADOPOR"), Variant(r.controladoPor))
        .numero(QStringLiteral("CANT_KG"), kilos)
        .numero(QStringLiteral("CANT_BL"), Variant(qint64(r.medias)))
        .texto(QStringLiteral("UNEGOCIO"), Variant(util.AlinearDerecha(r.unidadNegocio.trimmed(), 4)));
    return QStringLiteral("\r\n") + fila.sql(db);
}

} // namespace ComprobantesStock
