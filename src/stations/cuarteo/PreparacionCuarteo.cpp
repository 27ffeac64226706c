/*
 * Runs the queries and stock changes of one quartering run through DB_Dll, one statement per call.
 * Every stock change sends the session user first, then reads the outcome in order: the database's
 * first error, then, where it matters, the count of rows changed. The next sequence is computed in
 * 64 bits and checked against the 16-bit limit before it is narrowed. Messages for the operator
 * come back as AvisoOperador values rather than being shown here.
 */
#include "PreparacionCuarteo.h"
#include "data/DB_Dll.h"
#include "data/SentenciaRechazada.h"
#include "platform/runtime/Numbers.h"
#include "platform/suite/UtilidadesComunes.h"

namespace {

// A refused change as the station shows it: the server's text in a plain box.
std::optional<AvisoOperador> rechazo(const DB_Dll& db)
{
    // The first error's description is shown in a box with only an OK button and no title.
    if (const std::optional<ado::Error> error = PrimerError(db))
        return AvisoOperador{error->Description(), ui::vbOKOnly, QString()};
    return std::nullopt;
}

} // namespace

PreparacionCuarteo::PreparacionCuarteo(DB_Dll& db, QString usuario) : m_db(db), m_usuario(std::move(usuario)) {}

short PreparacionCuarteo::UltimaSecuencia(const QString& preparacion, const QString& fuente) const
{
    ado::Recordset rs;
    // The highest sequence of the run's rows; a run without rows gives NULL, and the next sequence
    // stays 1.
    m_db.AbrirRecordset(QStringLiteral("Select max(secuencia) as secuencia from V_MV_TROPA_CUARTEODESP where IDPREPARACION = ")
                            + m_db.SQLValue(Variant(preparacion), QStringLiteral("@")) + QStringLiteral(" "),
                        rs);
    qint64 siguiente = 1;
    if (!rs.EOF_()) {
        const Variant mayor = rs.Fields(QStringLiteral("secuencia")).Value();
        // Example: a highest sequence of 41 gives 42.
        if (!mayor.isNull())
            siguiente = mayor.toLong() + 1;
    }
    m_db.CierraRecordset(rs);
    // Since the value is still 64-bit here, 32767 + 1 is caught before the cast to short could
    // wrap it.
    if (siguiente > kSecuenciaMaxima)
        throw RuntimeError(6, QStringLiteral("Desbordamiento: la orden de produccion ya tiene ")
                                  + QString::number(kSecuenciaMaxima) + QStringLiteral(" piezas"),
                           fuente);
    return short(siguiente);
}

void PreparacionCuarteo::AbrirPiezas(qint64 preparacion, ado::Recordset& rs) const
{
    m_db.AbrirRecordset(QStringLiteral("SELECT * FROM V_MV_TROPA_CUARTEODESP WHERE IDPREPARACION = ")
                            + QString::number(preparacion) + QStringLiteral(" ORDER BY SECUENCIA"),
                        rs);
}

long PreparacionCuarteo::UltimoIngresoAbierto() const
{
    ado::Recordset rs;
    // The highest run that has no finish date is the open run shown at start-up.
    m_db.AbrirRecordset(QStringLiteral("select max(idpreparacion) as idpreparacion from V_MV_TROPA_CUARTEO_CAB "
                                       "where [FECHA_FINALIZACION] IS NULL "),
                        rs);
    if (!rs.EOF_()) {
        const Variant abierta = rs.Fields(QStringLiteral("idpreparacion")).Value();
        if (!abierta.isNull())
            return long(abierta.toLong());
    }
    // With no open run, the highest run overall is read into the same recordset and one is added,
    // so 17 gives 18.
    m_db.AbrirRecordset(QStringLiteral("select max(idpreparacion) as idpreparacion from V_MV_TROPA_CUARTEO_CAB "), rs);
    if (rs.EOF_())
        return 2;
    return long(Val(gUtilidades().ValorATexto(rs.Fields(QStringLiteral("idpreparacion")).Value()))) + 1;
}

void PreparacionCuarteo::EnviarUsuarioSesion() const
{
    // sp_set_session_context stores the user under the key 'usuario_logueado' for this
    // connection's session.
    m_db.EjecutaConsultaSQL(QStringLiteral("EXEC sp_set_session_context 'usuario_logueado', ")
                            + m_db.SQLValue(Variant(m_usuario)));
}

std::optional<AvisoOperador> PreparacionCuarteo::MarcarStock(qint64 idStock, const QString& preparacion, Money kilos) const
{
    const QString n = QString::number(idStock);
    const QString run = m_db.SQLValue(Variant(preparacion));
    EnviarUsuarioSesion();
    // A piece another station took meanwhile keeps its run.
    long afectadas = 0;
    // Matches a piece that is free (NULL, or blank after trimming) or already in this run. Marking
    // a piece of this run again therefore succeeds and rewrites its entry weight.
    m_db.EjecutaConsultaSQL(QStringLiteral("UPDATE V_MV_TROPA_STOCK SET NROREMITO = ") + run
                                + QStringLiteral(", KgCuarteoIngreso = ") + kilos.toPlainString() + QStringLiteral(" WHERE ID = ")
                                + n
                                + QStringLiteral(" AND (NROREMITO IS NULL OR LTRIM(RTRIM(NROREMITO)) = '' OR "
                                                 "LTRIM(RTRIM(NROREMITO)) = ")
                                + run + QStringLiteral(")"),
                            &afectadas);
    // A refusal from the database is returned before the row count is looked at.
    if (std::optional<AvisoOperador> negado = rechazo(m_db))
        return negado;
    if (afectadas > 0)
        return std::nullopt;
    // When no row was changed, the piece is read again to explain why: it is missing, or another
    // run holds it.
    ado::Recordset rs;
    m_db.AbrirRecordset(QStringLiteral("SELECT NROREMITO FROM V_MV_TROPA_STOCK WHERE ID = ") + n, rs);
    const QString mensaje = rs.EOF_() ? QStringLiteral("Pieza inexistente!")
                                      : QStringLiteral("ESTA PIEZA FUE PROCESADA ")
                                            + gUtilidades().ValorATexto(rs.Fields(QStringLiteral("NROREMITO")).Value()).trimmed();
    return AvisoOperador{mensaje, ui::vbOKOnly | ui::vbInformation, QStringLiteral("Aviso al operador...")};
}

std::optional<AvisoOperador> PreparacionCuarteo::QuitarMarca(qint64 idStock, const QString& preparacion) const
{
    EnviarUsuarioSesion();
    // The mark is cleared only while it still names this run, so a piece held by another run is
    // left untouched. The row count is not read, so a change that touches no row still returns
    // nullopt.
    m_db.EjecutaConsultaSQL(QStringLiteral("UPDATE V_MV_TROPA_STOCK SET NROREMITO = '' WHERE ID = ") + QString::number(idStock)
                            + QStringLiteral(" AND LTRIM(RTRIM(NROREMITO)) = ") + m_db.SQLValue(Variant(preparacion)));
    return rechazo(m_db);
}
