/*
 * Answers packing-order questions by querying V_MV_TROPA_EMPAQUE_CAB and the two stamped piece
 * tables. Header work goes to a CabeceraEstacion built on each call with the packing station's
 * description.
 */
#include "OrdenEmpaque.h"
#include "data/DB_Dll.h"
#include "stations/comun/MarcasStock.h"
#include "stations/comun/PreparacionEstacion.h"

namespace {

bool hayFila(DB_Dll& db, const QString& sql)
{
    ado::Recordset rs;
    db.AbrirRecordset(sql, rs);
    // A query that didn't open leaves State at zero, so it reads as no row, the same as an empty
    // result.
    return rs.State() != 0 && !rs.EOF_();
}

} // namespace

OrdenEmpaque::OrdenEmpaque(DB_Dll& db, QString usuario) : m_db(db), m_usuario(std::move(usuario)) {}

CabeceraEstacion OrdenEmpaque::Cabeceras() const
{
    return CabeceraEstacion(m_db, m_usuario, DescripcionEstacion::Empaque());
}

long OrdenEmpaque::UltimoIngresoAbierto(bool secundario) const
{
    // Primary and edit modes take their answer from PreparacionEstacion.
    if (!secundario)
        return PreparacionEstacion(m_db, m_usuario, DescripcionEstacion::Empaque()).UltimoIngresoAbierto();
    // The order finished last; open orders (no finishing date) come after it.
    ado::Recordset rs;
    m_db.AbrirRecordset(QStringLiteral("select TOP 1 idpreparacion from V_MV_TROPA_EMPAQUE_CAB "
                                       "WHERE [FECHA_FINALIZACION] IS NOT NULL ORDER BY [FECHA_FINALIZACION]  DESC "),
                        rs);
    // A null id falls through to the next number.
    if (!rs.EOF_() && !rs.Fields(QStringLiteral("idpreparacion")).Value().isNull())
        return long(rs.Fields(QStringLiteral("idpreparacion")).Value().toLong());
    // With no finished order, a highest header of 57 gives 58.
    return long(Cabeceras().Mayor()) + 1;
}

std::optional<bool> OrdenEmpaque::EspecieDeSusMarcas(qint64 numero) const
{
    const QString n = QString::number(numero);
    using T = MarcasStock::Tabla;
    const DescripcionEstacion& empaque = DescripcionEstacion::Empaque();
    // The stock table is checked first, so an order with stamps in both tables reads as ovine.
    if (hayFila(m_db, QStringLiteral("SELECT TOP 1 ID FROM V_MV_TROPA_STOCK WHERE ") + MarcasStock::TomadaPor(empaque, T::Stock, n)))
        return true;
    if (hayFila(m_db, QStringLiteral("SELECT TOP 1 ID FROM V_MV_TROPA_CUARTEODESP WHERE ")
                          + MarcasStock::TomadaPor(empaque, T::Salida, n)))
        return false;
    return std::nullopt;
}
