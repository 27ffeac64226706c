#include "DocumentoCUIT.h"
#include "data/DB_Dll.h"
#include "platform/suite/UtilidadesComunes.h"
#include <QStringList>

namespace ModGlobal {
namespace {

const QStringList kCuit{QStringLiteral("CUIT"), QStringLiteral("CUIT."), QStringLiteral("C.U.I.T."),
                        QStringLiteral("C.U.I.T")};
const QStringList kCuil{QStringLiteral("CUIL"), QStringLiteral("CUIL."), QStringLiteral("C.U.I.L."),
                        QStringLiteral("C.U.I.L")};

bool esDescripcion(const QString& descripcion, const QStringList& formas)
{
    return formas.contains(descripcion.trimmed().toUpper(), Qt::CaseInsensitive);
}

} // namespace

QString CodigoTipoDocCUIT()
{
    DB_Dll& db = gDB();
    ado::Recordset rs;
    db.AbrirRecordset(QStringLiteral("SELECT * FROM TA_TIPODOCUMENTO"), rs);
    QString codigo;
    if (rs.State() != 0) {
        for (; !rs.EOF_(); rs.MoveNext()) {
            if (esDescripcion(gUtilidades().ValorATexto(rs.Fields("Descripcion").Value()), kCuit)) {
                codigo = gUtilidades().ValorATexto(rs.Fields("Codigo").Value()).trimmed();
                break;
            }
        }
    }
    db.CierraRecordset(rs);
    return codigo;
}

bool EsTipoDocCUIT(const QString& tipoDoc)
{
    const QString descripcion = gDB()
                                    .DatosTabla(QStringLiteral("TA_TIPODOCUMENTO"), tipoDoc, QStringLiteral("Descripcion"),
                                                QStringLiteral("Codigo"), Variant(8), QString(), true, false)
                                    .toString();
    return esDescripcion(descripcion, kCuit) || esDescripcion(descripcion, kCuil);
}

bool CuitValido(const QString& numero)
{
    QString limpio = gUtilidades().QuitarCaracteres(numero, QStringLiteral("-"), QStringLiteral("/"), QStringLiteral("."));
    limpio = gUtilidades().QuitarCaracteres(limpio, QStringLiteral(" ")).trimmed();
    if (limpio.size() != 11)
        return false;
    static const int kPesos[11] = {5, 4, 3, 2, 7, 6, 5, 4, 3, 2, 1};
    int suma = 0;
    for (int i = 0; i < 11; ++i) {
        const QChar c = limpio[i];
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        suma += (c.unicode() - '0') * kPesos[i];
    }
    return suma % 11 == 0;
}

bool ValidarCUIT(const QString& numero, const QString& tipoDoc)
{
    if (!EsTipoDocCUIT(tipoDoc))
        return true;
    return CuitValido(numero);
}

} // namespace ModGlobal
