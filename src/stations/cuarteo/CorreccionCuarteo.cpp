#include "CorreccionCuarteo.h"
#include "stations/comun/RegistroPesada.h"
#include "data/DB_Dll.h"
#include "data/ModGlobal_Datos.h"
#include "data/SentenciaRechazada.h"
#include "data/TransaccionGuardada.h"
#include "platform/runtime/Numbers.h"
#include "platform/suite/UtilidadesComunes.h"
#include <algorithm>

namespace {

// The article code of a grid row's "Articulo" cell ("code - description"),
// right-aligned in the 25 characters the output rows store it in.
QString codigoArticulo(const QString& articulo)
{
    const int guion = articulo.indexOf(QStringLiteral(" - "));
    const QString codigo = guion < 0 ? articulo : articulo.left(guion);
    return gUtilidades().AlinearDerecha(codigo.trimmed(), Variant(25));
}

} // namespace

CorreccionCuarteo::CorreccionCuarteo(DB_Dll& db, QString usuario, std::function<QDateTime()> fechaServidor)
    : m_db(db), m_preparacion(db, std::move(usuario)), m_fechaServidor(std::move(fechaServidor))
{
}

bool CorreccionCuarteo::IdDe(const QString& celda, qint64* id)
{
    return parseWholeNumber(celda, id) && *id > 0;
}

AvisoOperador CorreccionCuarteo::AvisoEmpacada(const QString& articulo, const QString& accion)
{
    return {QStringLiteral("La pieza '") + articulo + QStringLiteral("' ya no está en stock. No se puede ") + accion
                + QStringLiteral("."),
            ui::vbOKOnly | ui::vbExclamation, QStringLiteral("Pieza no disponible")};
}

QDateTime CorreccionCuarteo::ahora() const
{
    return m_fechaServidor ? m_fechaServidor() : ModGlobal::FechaServidor();
}

std::optional<AvisoOperador> CorreccionCuarteo::rechazo(TransaccionGuardada* transaccion)
{
    if (const std::optional<QString> descripcion = DeshacerSiRechazada(m_db, transaccion)) {
        const AvisoRechazo critico = AvisoRechazo::Critico();
        return AvisoOperador{*descripcion, critico.botones, critico.titulo};
    }
    return std::nullopt;
}

std::optional<AvisoOperador> CorreccionCuarteo::ModificarPieza(qint64 id, const QString& pesoTexto, const QString& articulo,
                                                               const QString& observaciones, std::optional<qint64> planilla,
                                                               std::optional<qint64> tropa)
{
    const QString nota = observaciones.trimmed();
    QString sql = QStringLiteral("\r\n update   V_MV_TROPA_CUARTEODESP set   KG = ")
                  + m_db.SQLValue(Variant(pesoTexto), QStringLiteral("@")) + QStringLiteral(" , IDARTICULO = ")
                  + m_db.SQLValue(Variant(codigoArticulo(articulo))) + QStringLiteral(",  OBSERVACIONES =  ")
                  + m_db.SQLValue(nota.isEmpty() ? Variant::null() : Variant(nota));
    if (planilla)
        sql += QStringLiteral(",  idplanilla =  ") + QString::number(*planilla);
    if (tropa)
        sql += QStringLiteral(",  idtropa =  ") + QString::number(*tropa);
    sql += QStringLiteral("  where id = ") + QString::number(id);
    m_preparacion.EnviarUsuarioSesion();
    long afectadas = 0;
    m_db.EjecutaConsultaSQL(sql + RegistroPesada::CondicionSinEmpacar(), &afectadas);
    if (std::optional<AvisoOperador> negado = rechazo())
        return negado;
    if (afectadas < 1)
        return AvisoEmpacada(articulo, QStringLiteral("modificar"));
    return std::nullopt;
}

std::optional<AvisoOperador> CorreccionCuarteo::BorrarPieza(qint64 id, const QString& articulo)
{
    m_preparacion.EnviarUsuarioSesion();
    long afectadas = 0;
    m_db.EjecutaConsultaSQL(QStringLiteral("\r\n delete   V_MV_TROPA_CUARTEODESP    where id = ") + QString::number(id)
                                + RegistroPesada::CondicionSinEmpacar(),
                            &afectadas);
    if (std::optional<AvisoOperador> negado = rechazo())
        return negado;
    // Taken by the packing station since the grid was loaded.
    if (afectadas < 1)
        return AvisoEmpacada(articulo, QStringLiteral("eliminar"));
    return std::nullopt;
}

std::optional<AvisoOperador> CorreccionCuarteo::GrabarCorrida(qint64 preparacion, const std::vector<Fila>& filas,
                                                              const std::vector<qint64>& quitadas)
{
    const auto numero = [&](const QString& celda) { return m_db.SQLValue(Variant(celda), QStringLiteral("@")); };
    // A blank cell is NULL, so a value the row never had is not stored as an empty text.
    const auto textoONulo = [&](const QString& celda) {
        const QString t = celda.trimmed();
        return m_db.SQLValue(t.isEmpty() ? Variant::null() : Variant(t));
    };

    TransaccionGuardada transaccion(m_db);
    transaccion.Iniciar();
    if (std::optional<AvisoOperador> negado = rechazo(&transaccion))
        return negado;
    m_preparacion.EnviarUsuarioSesion();

    std::vector<qint64> enGrilla;
    for (const Fila& f : filas) {
        qint64 id = 0;
        const bool guardada = IdDe(f.id, &id);
        if (guardada)
            enGrilla.push_back(id);
        const bool completa = !f.secuencia.trimmed().isEmpty() && !f.articulo.trimmed().isEmpty()
                              && gUtilidades().TextoAMoneda(f.kg) > Money();
        if (!completa)
            continue;
        const QString planilla = numero(f.planilla);
        const QString tropa = numero(f.tropa);
        const QString secuencia = QString::number(f.posicion); // renumbered by grid position
        const QString kg = numero(f.kg);
        const QString articulo = m_db.SQLValue(Variant(codigoArticulo(f.articulo)));
        const QString elaboracion = textoONulo(f.fechaElaboracion);
        const QString observaciones = textoONulo(f.observaciones);
        if (guardada) {
            long afectadas = 0;
            m_db.EjecutaConsultaSQL(
                QStringLiteral("UPDATE V_MV_TROPA_CUARTEODESP SET IDPLANILLA = ") + planilla + QStringLiteral(", IDTROPA = ")
                    + tropa + QStringLiteral(", ORDEN = 0, SECUENCIA = ") + secuencia + QStringLiteral(", KG = ") + kg
                    + QStringLiteral(", IDARTICULO = ") + articulo + QStringLiteral(", FECHAELABORACION = ") + elaboracion
                    + QStringLiteral(", OBSERVACIONES = ") + observaciones + QStringLiteral(" WHERE id = ")
                    + QString::number(id)
                    // A row the grid shows as free must still be free: the packing
                    // station may have taken it since the run was loaded.
                    + (Empacada(f.idComprobante) ? QString() : RegistroPesada::CondicionSinEmpacar()),
                &afectadas);
            if (std::optional<AvisoOperador> negado = rechazo(&transaccion))
                return negado;
            if (afectadas < 1) {
                transaccion.Deshacer();
                return AvisoEmpacada(f.articulo, QStringLiteral("modificar"));
            }
        } else {
            m_db.EjecutaConsultaSQL(
                QStringLiteral("INSERT INTO V_MV_TROPA_CUARTEODESP (IDPREPARACION,IDPLANILLA,IDTROPA,ORDEN,SECUENCIA,KG,"
                               "IDARTICULO,FECHAELABORACION,FECHAALTA,ClaveRomaneo,OBSERVACIONES) VALUES (")
                + QString::number(preparacion) + QStringLiteral(",") + planilla + QStringLiteral(",") + tropa
                + QStringLiteral(",0,") + secuencia + QStringLiteral(",") + kg + QStringLiteral(",") + articulo
                + QStringLiteral(",") + elaboracion + QStringLiteral(",") + m_db.SQLValue(Variant(ahora()))
                + QStringLiteral(",''," ) + observaciones + QStringLiteral(")"));
            if (std::optional<AvisoOperador> negado = rechazo(&transaccion))
                return negado;
        }
    }
    // Only rows the operator removed from this grid are deleted: rows recorded by
    // another station meanwhile, or never shown, are not the grid's to remove.
    for (qint64 id : quitadas) {
        if (std::find(enGrilla.begin(), enGrilla.end(), id) != enGrilla.end())
            continue;
        m_db.EjecutaConsultaSQL(QStringLiteral("DELETE FROM V_MV_TROPA_CUARTEODESP WHERE id = ") + QString::number(id)
                                + RegistroPesada::CondicionSinEmpacar());
        if (std::optional<AvisoOperador> negado = rechazo(&transaccion))
            return negado;
    }
    transaccion.Confirmar();
    return rechazo(&transaccion);
}

