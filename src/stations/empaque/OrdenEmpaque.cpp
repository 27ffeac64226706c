#include "OrdenEmpaque.h"
#include "data/DB_Dll.h"
#include "data/ModGlobal_Datos.h"
#include "data/SentenciaRechazada.h"
#include "data/TransaccionGuardada.h"
#include "platform/runtime/Numbers.h"
#include "platform/suite/EntornoSistema.h"
#include "platform/suite/UtilidadesComunes.h"
#include "stations/comun/MarcasStock.h"

namespace {

std::optional<AvisoOperador> rechazo(DB_Dll& db, TransaccionGuardada* transaccion = nullptr)
{
    if (const std::optional<QString> texto = DeshacerSiRechazada(db, transaccion))
        return AvisoOperador{*texto, ui::vbOKOnly, QString()};
    return std::nullopt;
}

bool hayFila(DB_Dll& db, const QString& sql)
{
    ado::Recordset rs;
    db.AbrirRecordset(sql, rs);
    return rs.State() != 0 && !rs.EOF_();
}

} // namespace

OrdenEmpaque::OrdenEmpaque(DB_Dll& db, QString usuario) : m_db(db), m_usuario(std::move(usuario)) {}

std::optional<qint64> OrdenEmpaque::Numero(const QString& texto)
{
    return EnteroEnRango(texto);
}

AvisoOperador OrdenEmpaque::AvisoNumero(const QString& texto)
{
    return {QStringLiteral("La orden de produccion '") + texto + QStringLiteral("' no es un numero valido"),
            ui::vbOKOnly | ui::vbExclamation, QStringLiteral("Aviso")};
}

long OrdenEmpaque::UltimoIngresoAbierto(bool secundario) const
{
    if (!secundario)
        return PreparacionEstacion(m_db, m_usuario, TablasEstacion::Empaque()).UltimoIngresoAbierto();
    // The order finished last; open orders (no finishing date) come after it.
    ado::Recordset rs;
    m_db.AbrirRecordset(QStringLiteral("select TOP 1 idpreparacion from V_MV_TROPA_EMPAQUE_CAB "
                                       "WHERE [FECHA_FINALIZACION] IS NOT NULL ORDER BY [FECHA_FINALIZACION]  DESC "),
                        rs);
    if (!rs.EOF_() && !rs.Fields(QStringLiteral("idpreparacion")).Value().isNull())
        return long(rs.Fields(QStringLiteral("idpreparacion")).Value().toLong());
    return long(Mayor()) + 1;
}

qint64 OrdenEmpaque::Mayor() const
{
    return m_db.BuscaMaximo(QStringLiteral("V_MV_TROPA_EMPAQUE_CAB"), QStringLiteral("idpreparacion"), Variant(3)).toLong();
}

bool OrdenEmpaque::EnUso(qint64 numero) const
{
    const QString n = QString::number(numero);
    using E = MarcasStock::Estacion;
    using T = MarcasStock::Tabla;
    return hayFila(m_db, QStringLiteral("SELECT TOP 1 IDPREPARACION FROM V_MV_TROPA_EMPAQUE_CAB WHERE IDPREPARACION = ") + n)
           || hayFila(m_db, QStringLiteral("SELECT TOP 1 ID FROM V_MV_TROPA_EMPAQUE WHERE IDPREPARACION = ") + n)
           || hayFila(m_db, QStringLiteral("SELECT TOP 1 ID FROM V_MV_TROPA_STOCK WHERE ")
                                + MarcasStock::TomadaPor(E::Empaque, T::Stock, n))
           || hayFila(m_db, QStringLiteral("SELECT TOP 1 ID FROM V_MV_TROPA_CUARTEODESP WHERE ")
                                + MarcasStock::TomadaPor(E::Empaque, T::Salida, n));
}

QString OrdenEmpaque::insertCabecera(qint64 numero) const
{
    const QString n = QString::number(numero);
    return QStringLiteral(" INSERT INTO V_MV_TROPA_EMPAQUE_CAB (IDPREPARACION,FECHA_INICIO,USUARIO,CONTROLADOPOR,"
                          "OBSERVACIONES,DEPOSITO) SELECT ")
           + n + QStringLiteral(",") + m_db.SQLFecha(ModGlobal::FechaServidor()) + QStringLiteral(",")
           + m_db.SQLValue(Variant(m_usuario)) + QStringLiteral(",") + m_db.SQLValue(Variant(QStringLiteral("EMPAQUE")))
           + QStringLiteral(",") + m_db.SQLValue(Variant(gEntorno().NombreMaquina())) + QStringLiteral(",''")
           + QStringLiteral(" WHERE NOT EXISTS (SELECT 1 FROM V_MV_TROPA_EMPAQUE_CAB WHERE IDPREPARACION = ") + n
           + QStringLiteral(")");
}

std::optional<qint64> OrdenEmpaque::CrearSiguiente(std::optional<AvisoOperador>& aviso) const
{
    TransaccionGuardada transaccion(m_db);
    transaccion.Iniciar();
    if ((aviso = rechazo(m_db, &transaccion)))
        return std::nullopt;
    const qint64 numero = Mayor() + 1;
    PreparacionEstacion::EnviarUsuarioSesion(m_db, m_usuario);
    long afectadas = 0;
    m_db.EjecutaConsultaSQL(insertCabecera(numero), &afectadas);
    if ((aviso = rechazo(m_db, &transaccion)))
        return std::nullopt;
    if (afectadas != 1) {
        transaccion.Deshacer();
        aviso = AvisoOperador{QStringLiteral("La orden de produccion ") + QString::number(numero)
                                  + QStringLiteral(" ya fue iniciada en otro puesto"),
                              ui::vbOKOnly | ui::vbExclamation, QStringLiteral("Atencion")};
        return std::nullopt;
    }
    transaccion.Confirmar();
    if ((aviso = rechazo(m_db)))
        return std::nullopt;
    return numero;
}

std::optional<AvisoOperador> OrdenEmpaque::Nuevo(qint64 numero) const
{
    PreparacionEstacion::EnviarUsuarioSesion(m_db, m_usuario);
    m_db.EjecutaConsultaSQL(insertCabecera(numero));
    return rechazo(m_db);
}

std::optional<AvisoOperador> OrdenEmpaque::Finalizar(qint64 numero) const
{
    PreparacionEstacion::EnviarUsuarioSesion(m_db, m_usuario);
    long afectadas = 0;
    m_db.EjecutaConsultaSQL(QStringLiteral("UPDATE V_MV_TROPA_EMPAQUE_CAB SET FECHA_FINALIZACION = ")
                                + m_db.SQLFecha(ModGlobal::FechaServidor())
                                + QStringLiteral(" where idpreparacion = ") + QString::number(numero),
                            &afectadas);
    if (std::optional<AvisoOperador> negado = rechazo(m_db))
        return negado;
    if (afectadas < 1)
        return AvisoOperador{QStringLiteral("La orden de produccion ") + QString::number(numero)
                                 + QStringLiteral(" no tiene cabecera: no fue finalizada"),
                             ui::vbOKOnly | ui::vbExclamation, QStringLiteral("Aviso")};
    return std::nullopt;
}

OrdenEmpaque::Cabecera OrdenEmpaque::LeerCabecera(qint64 numero) const
{
    Cabecera c;
    ado::Recordset rs;
    m_db.AbrirRecordset(QStringLiteral("SELECT * FROM V_MV_TROPA_EMPAQUE_CAB WHERE IDPREPARACION=") + QString::number(numero), rs);
    if (rs.State() == 0 || rs.EOF_())
        return c;
    c.existe = true;
    c.finalizacion = rs.Fields(QStringLiteral("FECHA_FINALIZACION")).Value();
    c.controladoPor = gUtilidades().ValorATexto(rs.Fields(QStringLiteral("CONTROLADOPOR")).Value()).trimmed();
    return c;
}

std::optional<bool> OrdenEmpaque::EspecieDeSusMarcas(qint64 numero) const
{
    const QString n = QString::number(numero);
    using E = MarcasStock::Estacion;
    using T = MarcasStock::Tabla;
    if (hayFila(m_db, QStringLiteral("SELECT TOP 1 ID FROM V_MV_TROPA_STOCK WHERE ") + MarcasStock::TomadaPor(E::Empaque, T::Stock, n)))
        return true;
    if (hayFila(m_db, QStringLiteral("SELECT TOP 1 ID FROM V_MV_TROPA_CUARTEODESP WHERE ")
                          + MarcasStock::TomadaPor(E::Empaque, T::Salida, n)))
        return false;
    return std::nullopt;
}
