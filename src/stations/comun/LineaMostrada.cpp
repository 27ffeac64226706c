/*
 * Turns the three cells of a grid line into a row identity and checks it against the file. De
 * parses the cells. Condiciones keeps a statement to the row as shown, and SeleccionEtiqueta does
 * the same for a label read. EnArchivo counts the rows that match. PorQueNo and TrasEtiqueta read
 * an empty result of a write or label print, and choose between the station's refusal for a taken
 * row and ListaCambiada.
 */
#include "LineaMostrada.h"
#include "data/DB_Dll.h"
#include "data/SentenciaSQL.h"
#include "platform/runtime/NumeroTecleado.h"
#include "platform/runtime/Numbers.h"

std::optional<LineaMostrada> LineaMostrada::De(const QString& id, const QString& secuencia, const QString& kg)
{
    LineaMostrada l;
    // The weight as the grid writes it (OperatorText of the stored amount); a
    // number the grid cannot have written names no row.
    const std::optional<Money> peso = NumeroTecleado(kg);
    // An id of 0 or less gives nullopt, so a blank or empty grid row names no row; the sequence is
    // only required to be a whole number, with no lower bound.
    if (!parseWholeNumber(id, &l.id) || l.id <= 0 || !parseWholeNumber(secuencia, &l.secuencia) || !peso)
        return std::nullopt;
    l.kg = *peso;
    return l;
}

void LineaMostrada::Condiciones(SentenciaSQL& s, qint64 preparacion) const
{
    s.dondeNumero(QStringLiteral("ID"), Variant(id))
        .dondeNumero(QStringLiteral("IDPREPARACION"), Variant(preparacion))
        .dondeNumero(QStringLiteral("SECUENCIA"), Variant(secuencia))
        .dondeNumero(QStringLiteral("KG"), Variant(kg));
}

QString LineaMostrada::SeleccionEtiqueta(const DescripcionEstacion& estacion) const
{
    const QString tabla = QLatin1Char('{') + estacion.etiqueta + QLatin1Char('.');
    // With etiqueta "V_MV_TROPA_ROMANEO", id 12 and secuencia 3 this reads
    // {V_MV_TROPA_ROMANEO.id}=12 AND {V_MV_TROPA_ROMANEO.secuencia}=3 AND {V_MV_TROPA_ROMANEO.kg}=
    // followed by the weight's plain text.
    return tabla + QStringLiteral("id}=") + QString::number(id) + QStringLiteral(" AND ") + tabla
           + QStringLiteral("secuencia}=") + QString::number(secuencia) + QStringLiteral(" AND ") + tabla
           + QStringLiteral("kg}=") + kg.toPlainString();
}

std::optional<bool> LineaMostrada::EnArchivo(DB_Dll& db, const DescripcionEstacion& estacion, qint64 preparacion) const
{
    ado::Recordset rs;
    db.AbrirRecordset(QStringLiteral("SELECT COUNT(*) FROM ") + estacion.piezas + QStringLiteral(" WHERE ID = ")
                          + QString::number(id) + QStringLiteral(" AND IDPREPARACION = ") + QString::number(preparacion)
                          + QStringLiteral(" AND SECUENCIA = ") + QString::number(secuencia) + QStringLiteral(" AND KG = ")
                          + kg.toPlainString(),
                      rs);
    // COUNT(*) answers one row whenever the query ran, so a closed recordset or no row means the
    // read failed, not that the row is missing.
    if (rs.State() == 0 || rs.EOF_())
        return std::nullopt;
    return rs.Fields(0).Value().toLong() > 0;
}

Rechazo LineaMostrada::PorQueNo(DB_Dll& db, const DescripcionEstacion& estacion, qint64 preparacion, const Rechazo& tomada) const
{
    // A read that fails says nothing of the row: the list is loaded again.
    return EnArchivo(db, estacion, preparacion).value_or(false) ? tomada : ListaCambiada();
}

std::optional<Rechazo> LineaMostrada::TrasEtiqueta(DB_Dll& db, const DescripcionEstacion& estacion, qint64 preparacion,
                                                   int leidas) const
{
    // Rows read mean the label was found, so the file is not read again. With none read, a failed
    // check is taken as a changed list, the same as a missing row.
    if (leidas > 0 || EnArchivo(db, estacion, preparacion).value_or(false))
        return std::nullopt;
    return ListaCambiada();
}

Rechazo LineaMostrada::ListaCambiada()
{
    return {QStringLiteral("La lista cambio: la linea elegida ya no esta en la base de datos como se muestra. "
                           "Se carga la lista de nuevo."),
            ui::vbOKOnly | ui::vbExclamation, QStringLiteral("Aviso")};
}
