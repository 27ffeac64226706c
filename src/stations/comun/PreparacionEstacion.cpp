/*
 * Builds and runs the queries of one station run against the tables its DescripcionEstacion names:
 * the run's next sequence, its recorded rows and the run shown at start-up. UltimaSecuencia opens
 * SentenciaUltimaSecuencia's read and hands the row to SiguienteSecuencia. A recording instead
 * sends SentenciaAperturaPesada inside its transaction and reads both SiguienteSecuencia and
 * Finalizada from that one row. The only state is the connection and the station description given
 * at construction.
 */
#include "PreparacionEstacion.h"
#include "data/DB_Dll.h"
#include "CabeceraEstacion.h"
#include "SecuenciasDadas.h"
#include "platform/runtime/Numbers.h"
#include "platform/suite/UtilidadesComunes.h"
#include <QStringBuilder>
#include <algorithm>

PreparacionEstacion::PreparacionEstacion(DB_Dll& db, QString usuario, DescripcionEstacion estacion)
    : m_db(db), m_usuario(std::move(usuario)), m_estacion(std::move(estacion))
{
}

short PreparacionEstacion::UltimaSecuencia(const QString& preparacion, const QString& fuente,
                                           const SecuenciasDadas* dadas) const
{
    // Without `dadas` the floor is 0, so the file's highest sequence alone decides; a run text
    // that is no number asks SecuenciasDadas about run 0.
    const qint64 minima = dadas ? dadas->Minima(CabeceraEstacion::Numero(preparacion).value_or(0), m_db.Reconexiones()) : 0;
    ado::Recordset rs;
    m_db.AbrirRecordset(SentenciaUltimaSecuencia(preparacion), rs);
    const qint64 siguiente = SiguienteSecuencia(rs, fuente, minima);
    m_db.CierraRecordset(rs);
    return short(siguiente);
}

QString PreparacionEstacion::SentenciaUltimaSecuencia(const QString& preparacion) const
{
    // Built in one allocation (QStringBuilder's %): it opens every confirmation.
    return QStringLiteral("Select max(secuencia) as secuencia from ") % m_estacion.piezas % QStringLiteral(" where IDPREPARACION = ")
           % m_db.SQLValue(Variant(preparacion), QStringLiteral("@")) % QLatin1Char(' ');
}

QString PreparacionEstacion::SentenciaAperturaPesada(qint64 preparacion) const
{
    const QString n = QString::number(preparacion);
    // One statement: the header's finishing date is found by its key.
    return QStringLiteral("Select max(secuencia) as secuencia, (SELECT COUNT(*) FROM ") % m_estacion.cabecera
           % QStringLiteral(" WHERE IDPREPARACION = ") % n
           % QStringLiteral(" AND FECHA_FINALIZACION IS NOT NULL) as finalizada from ") % m_estacion.piezas
           % QStringLiteral(" where IDPREPARACION = ") % n % QLatin1Char(' ');
}

bool PreparacionEstacion::Finalizada(ado::Recordset& rs)
{
    // Column 1 counts the run's headers with a finishing date. No row, or a read with only one
    // column, reads as not finished.
    return !rs.EOF_() && rs.Fields().Count() > 1 && rs.Fields(1).Value().toLong() > 0;
}

short PreparacionEstacion::SiguienteSecuencia(ado::Recordset& rs, const QString& fuente, qint64 minima)
{
    qint64 siguiente = 1;
    // max(secuencia) over a run without rows is NULL, which leaves 1.
    if (!rs.EOF_()) {
        const Variant mayor = rs.Fields(0).Value();
        if (!mayor.isNull())
            siguiente = mayor.toLong() + 1;
    }
    // With a highest sequence of 41 the next is 42; with a floor of 50 from an earlier connection
    // it is 50.
    siguiente = std::max(siguiente, minima);
    // Checked before the cast to short. A run already holding 32767 throws here rather than
    // turning 32768 into a negative sequence.
    if (siguiente > kSecuenciaMaxima)
        throw RuntimeError(ErrorEstandar::Desbordamiento, fuente)
            .ConDetalle(QStringLiteral("la orden de produccion ya tiene ") + QString::number(kSecuenciaMaxima)
                        + QStringLiteral(" piezas"));
    return short(siguiente);
}

void PreparacionEstacion::AbrirPiezas(qint64 preparacion, ado::Recordset& rs, const QString& columnas) const
{
    m_db.AbrirRecordset(QStringLiteral("SELECT ") + columnas + QStringLiteral(" FROM ") + m_estacion.piezas + QStringLiteral(" WHERE IDPREPARACION = ")
                            + QString::number(preparacion) + QStringLiteral(" ORDER BY SECUENCIA"),
                        rs);
}

long PreparacionEstacion::UltimoIngresoAbierto() const
{
    ado::Recordset rs;
    m_db.AbrirRecordset(QStringLiteral("select max(idpreparacion) as idpreparacion from ") + m_estacion.cabecera
                            + QStringLiteral(" where [FECHA_FINALIZACION] IS NULL "),
                        rs);
    // The first read looks only at runs without a finishing date. A NULL maximum means none is
    // open, so the highest run of all is read next.
    if (!rs.EOF_()) {
        const Variant abierta = rs.Fields(QStringLiteral("idpreparacion")).Value();
        if (!abierta.isNull())
            return long(abierta.toLong());
    }
    m_db.AbrirRecordset(QStringLiteral("select max(idpreparacion) as idpreparacion from ") + m_estacion.cabecera
                            + QStringLiteral(" "),
                        rs);
    // Only a read with no row at all gives 2. Otherwise the answer is the highest run plus one, so
    // a highest closed run 17 gives 18.
    if (rs.EOF_())
        return 2;
    return long(Val(gUtilidades().ValorATexto(rs.Fields(QStringLiteral("idpreparacion")).Value()))) + 1;
}

