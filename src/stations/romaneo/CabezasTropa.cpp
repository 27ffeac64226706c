#include "CabezasTropa.h"
#include "data/DB_Dll.h"
#include "platform/runtime/Money.h"
#include "platform/runtime/Numbers.h"
#include "platform/suite/UtilidadesComunes.h"
#include <QStringList>
#include <cmath>

CabezasTropa::CabezasTropa(DB_Dll& db) : m_db(db) {}

short CabezasTropa::SumaDetalle(const QString& detalle, const QString& cat)
{
    const QString categoria = QString(cat).remove(QLatin1Char(' '));
    Money total;
    for (const QString& linea : detalle.split(QStringLiteral("\r\n"))) {
        if (linea.trimmed().isEmpty())
            continue;
        const QStringList campos = linea.split(QLatin1Char(','));
        const QString segundo = campos.value(1).remove(QLatin1Char(' '));
        if (categoria.isEmpty() || categoria.compare(segundo, Qt::CaseInsensitive) == 0)
            total = total + gUtilidades().TextoAMoneda(campos.value(3));
    }
    return short(std::lround(total.toDouble()));
}

short CabezasTropa::cantidadCabezas(const QString& codigoTropa, std::optional<double> IdPLanilla, const QString& cat)
{
    qint64 tropa = 0;
    if (!parseWholeNumber(codigoTropa, &tropa))
        return 0;
    QString sentencia = QStringLiteral("SELECT DetalleIngreso FROM V_MV_TROPA WHERE IDTROPA=") + QString::number(tropa);
    if (IdPLanilla)
        sentencia += QStringLiteral(" AND IDPLANILLAMATANZA=") + m_db.SQLValue(Variant(*IdPLanilla), QStringLiteral("@"));
    ado::Recordset rs;
    m_db.AbrirRecordset(sentencia, rs);
    if (rs.State() == 0 || rs.EOF_())
        return 0;
    return SumaDetalle(gUtilidades().ValorATexto(rs.Fields(QStringLiteral("DetalleIngreso")).Value()), cat);
}
