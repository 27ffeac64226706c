/*
 * Corrects one recorded output piece of the quartering station with a single UPDATE on
 * V_MV_TROPA_CUARTEODESP. The statement is built with SentenciaSQL, and its WHERE limits it to the
 * piece's id while the piece is still free of the packing station. The session user is sent before
 * the change runs. The outcome is then read in order: first a database refusal, then the count of
 * rows changed.
 */
#include "CorreccionCuarteo.h"
#include "stations/comun/CorreccionEstacion.h"
#include "stations/comun/MarcasStock.h"
#include "data/DB_Dll.h"
#include "data/UsuarioSesion.h"
#include "data/ModGlobal_Datos.h"
#include "data/SentenciaRechazada.h"
#include "data/SentenciaSQL.h"
#include "data/TransaccionGuardada.h"
#include "platform/runtime/Numbers.h"
#include "platform/suite/UtilidadesComunes.h"
#include <algorithm>

CorreccionCuarteo::CorreccionCuarteo(DB_Dll& db, QString usuario)
    : m_db(db), m_usuario(std::move(usuario))
{
}

Rechazo CorreccionCuarteo::AvisoEmpacada(const QString& articulo, const QString& accion)
{
    return {QStringLiteral("La pieza '") + articulo + QStringLiteral("' ya no está en stock. No se puede ") + accion
                + QStringLiteral("."),
            ui::vbOKOnly | ui::vbExclamation, QStringLiteral("Pieza no disponible")};
}

std::optional<Rechazo> CorreccionCuarteo::ModificarPieza(qint64 id, const QString& pesoTexto, const QString& articulo,
                                                               const QString& observaciones, std::optional<qint64> planilla,
                                                               std::optional<qint64> tropa)
{
    const QString nota = observaciones.trimmed();
    SentenciaSQL cambio = SentenciaSQL::Actualizar(QStringLiteral("V_MV_TROPA_CUARTEODESP"));
    // The weight is sent as a number from the typed text. The article is reduced to its code by
    // CorreccionEstacion::CodigoArticulo.
    cambio.numero(QStringLiteral("KG"), Variant(pesoTexto))
        .texto(QStringLiteral("IDARTICULO"), Variant(CorreccionEstacion::CodigoArticulo(articulo)))
        .texto(QStringLiteral("OBSERVACIONES"), nota.isEmpty() ? Variant::null() : Variant(nota));
    // The sheet and lot columns are written only when given; otherwise they keep their stored
    // values.
    if (planilla)
        cambio.numero(QStringLiteral("idplanilla"), Variant(*planilla));
    if (tropa)
        cambio.numero(QStringLiteral("idtropa"), Variant(*tropa));
    // A piece the packing station took is not the station's to change.
    cambio.dondeNumero(QStringLiteral("id"), Variant(id)).donde(MarcasStock::Libre(MarcasStock::Tabla::Salida));
    // The session user is sent before the UPDATE, so the database's audit records who changed the
    // row.
    EnviarUsuarioSesion(m_db, m_usuario);
    long afectadas = 0;
    m_db.EjecutaConsultaSQL(cambio.sql(m_db), &afectadas);
    // A refusal by the database is returned before the row count is looked at.
    if (std::optional<Rechazo> negado = RechazoDe(m_db, nullptr, Rechazo::Critico()))
        return negado;
    // No row changed means the id is no longer free or matches nothing; both cases are reported to
    // the operator as no longer in stock.
    if (afectadas < 1)
        return AvisoEmpacada(articulo, QStringLiteral("modificar"));
    return std::nullopt;
}
