/*
 * Turns a table name, a mask record, a column list or a caller's statement into the text of a
 * SELECT, and keeps no state between calls. LimiteFilas gives the TOP count that each builder
 * takes. ListaAutomatica chooses the columns and the ordering field, which Automatica then writes
 * into its statement. TieneListaFija tells when that choice needs no columns read. DesdeMascara
 * and DesdeSelect are the other two ways in, and EnvolverWhere puts a condition in brackets before
 * it is joined.
 */
#include "SentenciasConsulta.h"
#include "BusquedaF5.h"
#include "ClausulasSql.h"
#include "platform/runtime/Numbers.h"
#include "platform/suite/UtilidadesComunes.h"
#include "platform/runtime/TextoSinMayusculas.h"
#include <cmath>

namespace SentenciasConsulta {

int LimiteFilas(const QString& TopConsArt)
{
    // A statement's TOP takes a positive whole number: a negative setting is
    // refused for the default, a huge one held at the largest.
    return int(EnteroDeAjuste(TopConsArt, 1000, 1, kMayorEntero));
}

QString EnvolverWhere(const QString& Where)
{
    // The test looks at the trimmed text but the untrimmed one is wrapped: "a=1" gives " (a=1) ",
    // while "x" and "(a=1)" come back unchanged.
    const QString t = Where.trimmed();
    if (t.size() > 1 && !t.startsWith(QLatin1Char('(')))
        return QStringLiteral(" (") + Where + QStringLiteral(") ");
    return Where;
}

std::optional<QString> DesdeMascara(const RegistroMascaraConsulta& Registro, int Limite, QString& CampoBusqueda,
                                    const QString& Where)
{
    QString tabla = Registro.TablaLimpia();
    // Mask fields are separated by "|", so "|Codigo|Nombre|" becomes ",Codigo,Nombre,", and once
    // one leading and one trailing comma are dropped it becomes "Codigo,Nombre", whose first field
    // "Codigo" is the search field when the caller gave none.
    QString lista = QString(Registro.Campos).replace(QLatin1Char('|'), QLatin1Char(',')).trimmed();
    if (lista.startsWith(QLatin1Char(',')))
        lista.remove(0, 1);
    if (lista.endsWith(QLatin1Char(',')))
        lista.chop(1);
    if (lista.trimmed().isEmpty())
        lista = QStringLiteral("*");
    // An empty list becomes "*", which has no comma, so without a search field from the caller
    // such a record gives nullopt.
    if (CampoBusqueda.isEmpty()) {
        if (!lista.contains(QLatin1Char(',')))
            return std::nullopt;
        CampoBusqueda = lista.left(lista.indexOf(QLatin1Char(',')));
    }
    // The record's own condition wins, and the caller's Where is used only when the record has
    // none.
    QString condicion = Registro.WhereLimpio();
    if (condicion.isEmpty() && !Where.trimmed().isEmpty())
        condicion = Where;
    // Customers, suppliers and articles get a default condition only when neither source gave one,
    // and the article view is also swapped for VT_MA_ARTICULOS.
    if (IgualRecortadoSinMayusculas(tabla, "VT_CLIENTES") || IgualRecortadoSinMayusculas(tabla, "VT_PROVEEDORES")) {
        if (condicion.trimmed().isEmpty())
            condicion = QStringLiteral("Dada_De_Baja = 0");
    } else if (IgualRecortadoSinMayusculas(tabla, "V_MA_ARTICULOS")) {
        tabla = QStringLiteral("VT_MA_ARTICULOS");
        if (condicion.trimmed().isEmpty())
            condicion = QStringLiteral("SUSPENDIDO = 0");
    }
    const QString donde = condicion.trimmed().isEmpty() ? QString() : QStringLiteral(" WHERE ") + condicion;
    const QString cabeza = QStringLiteral("SELECT TOP ") + QString::number(Limite) + QLatin1Char(' ') + lista
                           + QStringLiteral(" FROM ") + tabla;
    if (!CampoBusqueda.isEmpty())
        return cabeza + QStringLiteral("  with(nolock) ") + donde + QStringLiteral(" ORDER BY ") + CampoBusqueda;
    return cabeza + QStringLiteral(" with(nolock) ") + donde;
}

bool TieneListaFija(const QString& Tabla)
{
    return IgualRecortadoSinMayusculas(Tabla, "V_TA_Unidad") || IgualRecortadoSinMayusculas(Tabla, "V_TA_DEPOSITO") || IgualRecortadoSinMayusculas(Tabla, "V_TA_STATUS");
}

CamposAutomaticos ListaAutomatica(const QString& Tabla, const QStringList& Columnas)
{
    if (IgualRecortadoSinMayusculas(Tabla, "V_TA_Unidad"))
        return {QStringLiteral("Descripcion,IdUnidad"), QStringLiteral("IdUnidad")};
    if (IgualRecortadoSinMayusculas(Tabla, "V_TA_DEPOSITO"))
        return {QStringLiteral("Descripcion,Unidad,IdDeposito"), QStringLiteral("IdDeposito")};
    if (IgualRecortadoSinMayusculas(Tabla, "V_TA_STATUS"))
        return {QStringLiteral("Descripcion,Tipo,CodigoEstado"), QStringLiteral("CodigoEstado")};

    // Only these two tables keep their ID and timestamp columns, and a kept one is marked as the
    // search field.
    const bool tomaId = IgualRecortadoSinMayusculas(Tabla, "v_mv_mutuales") || IgualRecortadoSinMayusculas(Tabla, "V_MV_TROPA_STOCK");
    CamposAutomaticos r;
    // primera stays true past skipped columns, so the first column kept, not the first one read,
    // is the fallback search field. With columns ID, Codigo, Descripcion on an ordinary table, ID
    // is skipped and Codigo is taken and marked. Descripcion then goes in front and replaces it,
    // giving "Descripcion,Codigo" ordered by Descripcion.
    bool primera = true;
    for (const QString& columna : Columnas) {
        bool busqueda = false;
        if (IgualRecortadoSinMayusculas(columna, "ID") || IgualRecortadoSinMayusculas(columna, "FECHAHORA_MODIFICACION") || IgualRecortadoSinMayusculas(columna, "FECHAHORA_GRABACION")) {
            if (!tomaId)
                continue;
            busqueda = true;
        } else if (IgualRecortadoSinMayusculas(columna, "DESCRIPCION") || IgualRecortadoSinMayusculas(columna, "NOMBRE") || IgualRecortadoSinMayusculas(columna, "DETALLE")) {
            busqueda = true;
        } else {
            busqueda = primera;
        }
        // Each column taken goes in front: the list names them in reverse order.
        r.Lista = r.Lista.isEmpty() ? columna : columna + QLatin1Char(',') + r.Lista;
        if (busqueda)
            r.CampoBusqueda = columna;
        primera = false;
    }
    return r;
}

QString Automatica(const QString& Tabla, int Limite, const CamposAutomaticos& Campos, const QString& Where)
{
    const QString lista = Campos.Lista.trimmed().isEmpty() ? QStringLiteral(" * ") : Campos.Lista;
    QString s = QStringLiteral("SELECT TOP ") + QString::number(Limite) + QLatin1Char(' ') + lista
                + QStringLiteral(" FROM ") + Tabla;
    // The WHERE word is added only for a non-blank condition, but the space and the condition text
    // are appended either way.
    if (!Where.trimmed().isEmpty())
        s += QStringLiteral(" WHERE ");
    s += QLatin1Char(' ') + Where;
    // A table whose columns could not be read has no field to order by.
    if (!Campos.CampoBusqueda.isEmpty())
        s += QStringLiteral(" ORDER BY ") + Campos.CampoBusqueda;
    return s;
}

QString DesdeSelect(const QString& Sql, QString& Where)
{
    QString s = Sql;
    if (s.contains(QStringLiteral("V_MA_ARTICULOS"), Qt::CaseInsensitive))
        s = gUtilidades().ReemplazarTabla(s, QStringLiteral("V_MA_ARTICULOS"), QStringLiteral("VT_MA_ARTICULOS"));
    if (Where.trimmed().isEmpty())
        return s;
    // A caller may write the condition with its WHERE; the statement decides the joiner.
    QString condicion = Where;
    const QString t = condicion.trimmed();
    // "WHERE a=1" and "WHERE(a=1)" both lose their first five characters, leaving " a=1" and
    // "(a=1)".
    if (t.startsWith(QStringLiteral("WHERE "), Qt::CaseInsensitive) || t.startsWith(QStringLiteral("WHERE("), Qt::CaseInsensitive))
        condicion = t.mid(5);
    // fin is where the original statement's condition ends. The joined text grew by unida.size() -
    // s.size() characters from there, and that span, joiner included, is handed back in Where.
    const int fin = BuscarClausulas(s).finCondicion(s);
    const QString unida = UnirCondicion(s, condicion, QStringLiteral(" AND "), QStringLiteral(" WHERE "));
    Where = unida.mid(fin, unida.size() - s.size());
    return unida;
}

} // namespace SentenciasConsulta
