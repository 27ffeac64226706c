/*
 * Turns a query-mask record's "|"-separated field list into a SELECT column list, and picks the
 * list for a table by reading the mask file through LeerMascarasConsultas. The callback returns
 * true for a record it used and false for any other; gMostrarStockEnConsultas decides the stock
 * table's extra columns.
 */
#include "CamposConsulta.h"
#include "startup/ConfiguracionGlobal.h"
#include "platform/runtime/TextoSinMayusculas.h"

namespace ModGlobal {

namespace {

bool esArticulos(const QString& tabla)
{
    return IgualRecortadoSinMayusculas(tabla, "STK_MA_ARTICULOS") || IgualRecortadoSinMayusculas(tabla, "V_MA_ARTICULOS");
}

} // namespace

QString ListaDeRegistro(const RegistroMascaraConsulta& registro, const QString& tabla)
{
    QString t = registro.Campos;
    if (esArticulos(tabla)) {
        while (t.endsWith(QLatin1Char(' ')))
            t.chop(1);
        if (t.endsWith(QLatin1Char('|')))
            t.chop(1);
        // Example: for "V_MA_ARTICULOS" with "IdArticulo|Descripcion| ", the trailing blank and
        // "|" are removed, giving "IdArticulo,V_MA_ARTICULOS.Descripcion". Only the fields after a
        // "|" are qualified.
        t.replace(QLatin1Char('|'), QLatin1Char(',') + tabla.trimmed() + QLatin1Char('.'));
    } else {
        t.replace(QLatin1Char('|'), QLatin1Char(','));
    }
    t = t.trimmed();
    // A list that started with "|" loses the comma it became.
    if (t.startsWith(QLatin1Char(',')))
        t.remove(0, 1);
    if (t.endsWith(QLatin1Char(',')))
        t.chop(1);
    return t;
}

void CamposConsulta(const QString& tabla, QString& campos, QString& primerCampo)
{
    primerCampo.clear();
    const QString buscada = tabla.trimmed();
    LeerMascarasConsultas(gAjustesConsulta().gRutaMascaraConsultas, [&](const RegistroMascaraConsulta& r) {
        const QString t = r.TablaLimpia();
        // The trimmed mask table is compared with the trimmed table name, letter case ignored.
        if (t.compare(buscada, Qt::CaseInsensitive) == 0) {
            campos = ListaDeRegistro(r, tabla);
        } else if (IgualRecortadoSinMayusculas(t, "V_MA_ARTICULOS") && IgualRecortadoSinMayusculas(tabla, "STK_MA_ARTICULOS")) {
            campos = ListaDeRegistro(r, tabla)
                     + (gMostrarStockEnConsultas ? QStringLiteral(",Deposito,Stock,PuntoPedido")
                                                 : QStringLiteral(",Deposito"));
        } else {
            return false;
        }
        const int coma = int(campos.indexOf(QLatin1Char(',')));
        // Example: "a,b,c" gives "a"; a list with no comma is its own first field.
        primerCampo = coma < 0 ? campos : campos.left(coma);
        return true;
    });
    // The caller's value is replaced only when it is blank, so a non-blank value passed in stays
    // when no record matched.
    if (campos.trimmed().isEmpty())
        campos = QStringLiteral("*");
}

} // namespace ModGlobal
