#include "CabeceraEstacion.h"
#include "MarcasStock.h"
#include "data/DB_Dll.h"
#include "data/ModGlobal_Datos.h"
#include "data/SentenciaRechazada.h"
#include "data/SentenciaSQL.h"
#include "data/TextoErrorBase.h"
#include "data/TransaccionGuardada.h"
#include "data/UsuarioSesion.h"
#include "platform/runtime/Numbers.h"
#include "platform/suite/EntornoSistema.h"
#include "platform/suite/UtilidadesComunes.h"

CabeceraEstacion::CabeceraEstacion(DB_Dll& db, QString usuario, DescripcionEstacion estacion, std::function<QDateTime()> fechaServidor)
    : m_db(db), m_usuario(std::move(usuario)), m_estacion(std::move(estacion)), m_fechaServidor(std::move(fechaServidor))
{
}

std::optional<qint64> CabeceraEstacion::Numero(const QString& texto)
{
    // A run or order number is a whole number an INT column holds.
    return EnteroEnRango(texto);
}

Rechazo CabeceraEstacion::NoEsNumero(const QString& texto)
{
    return {QStringLiteral("La orden de produccion '") + texto + QStringLiteral("' no es un numero valido"),
            ui::vbOKOnly | ui::vbExclamation, QStringLiteral("Aviso")};
}

Rechazo CabeceraEstacion::AvisoFinalizada(qint64 numero)
{
    return {QStringLiteral("La orden de produccion ") + QString::number(numero) + QStringLiteral(" esta finalizada"),
            ui::vbOKOnly | ui::vbExclamation, QStringLiteral("Aviso")};
}

QDateTime CabeceraEstacion::ahora() const
{
    return m_fechaServidor ? m_fechaServidor() : ModGlobal::FechaServidor();
}

bool CabeceraEstacion::hayFila(const QString& sql) const
{
    ado::Recordset rs;
    m_db.AbrirRecordset(sql, rs);
    return rs.State() != 0 && !rs.EOF_();
}

QString CabeceraEstacion::sentenciaCabecera(qint64 numero) const
{
    // Only while no header has the number: a second station's insert changes nothing.
    return SentenciaSQL::Insertar(m_estacion.cabecera)
        .numero(QStringLiteral("IDPREPARACION"), Variant(numero))
        .fecha(QStringLiteral("FECHA_INICIO"), ahora())
        .texto(QStringLiteral("USUARIO"), Variant(m_usuario))
        .texto(QStringLiteral("CONTROLADOPOR"), Variant(m_estacion.controladoPor))
        .texto(QStringLiteral("OBSERVACIONES"), Variant(gEntorno().NombreMaquina()))
        .texto(QStringLiteral("DEPOSITO"), Variant(QString()))
        .siFalta(QStringLiteral("IDPREPARACION"))
        .sql(m_db);
}

CabeceraEstacion::Cabecera CabeceraEstacion::Leer(qint64 numero) const
{
    Cabecera c;
    ado::Recordset rs;
    m_db.AbrirRecordset(QStringLiteral("SELECT FECHA_FINALIZACION, CONTROLADOPOR FROM ") + m_estacion.cabecera
                            + QStringLiteral(" WHERE IDPREPARACION = ") + QString::number(numero),
                        rs);
    if (rs.State() == 0 || rs.EOF_())
        return c;
    c.existe = true;
    c.finalizacion = rs.Fields(QStringLiteral("FECHA_FINALIZACION")).Value();
    c.controladoPor = gUtilidades().ValorATexto(rs.Fields(QStringLiteral("CONTROLADOPOR")).Value()).trimmed();
    return c;
}

qint64 CabeceraEstacion::Mayor() const
{
    return m_db.BuscaMaximo(m_estacion.cabecera, QStringLiteral("idpreparacion"), Variant(3)).toLong();
}

bool CabeceraEstacion::ConPiezas(qint64 numero) const
{
    using T = MarcasStock::Tabla;
    const QString n = QString::number(numero);
    const auto tomadas = [&](T t) {
        return hayFila(QStringLiteral("SELECT TOP 1 ID FROM ") + MarcasStock::NombreTabla(t) + QStringLiteral(" WHERE ")
                       + MarcasStock::TomadaPor(m_estacion, t, n));
    };
    return hayFila(QStringLiteral("SELECT TOP 1 ID FROM ") + m_estacion.piezas + QStringLiteral(" WHERE IDPREPARACION = ") + n)
           || tomadas(T::Stock) || (m_estacion.tomaSalida && tomadas(T::Salida));
}

bool CabeceraEstacion::Reutilizable(qint64 numero) const
{
    return numero > 0 && Leer(numero).abierta() && !ConPiezas(numero);
}

bool CabeceraEstacion::Inexistente(qint64 numero) const
{
    return !Leer(numero).existe && numero != Mayor() + 1;
}

std::optional<qint64> CabeceraEstacion::CrearSiguiente(std::optional<Rechazo>& no, std::optional<qint64> esperada) const
{
    // Every way out that did not commit rolls back.
    TransaccionGuardada transaccion(m_db);
    if (!transaccion.Iniciar()) {
        no = RechazoDe(m_db, &transaccion);
        return std::nullopt;
    }
    qint64 numero = 0;
    try {
        numero = Mayor() + 1;
    } catch (const RuntimeError& e) {
        // The highest number could not be read: no number is taken, nothing written.
        transaccion.Deshacer();
        no = Rechazo{TextoErrorBase(e), ui::vbOKOnly | ui::vbCritical, QStringLiteral("Aviso")};
        return std::nullopt;
    }
    if (esperada && *esperada != numero) {
        transaccion.Deshacer();
        no = Rechazo{QStringLiteral("La orden de produccion ") + QString::number(*esperada)
                         + QStringLiteral(" no existe\nUse \"Nueva \" para iniciar una orden"),
                     ui::vbOKOnly | ui::vbExclamation, QStringLiteral("Atencion")};
        return std::nullopt;
    }
    EnviarUsuarioSesion(m_db, m_usuario);
    long afectadas = 0;
    m_db.EjecutaConsultaSQL(sentenciaCabecera(numero), &afectadas);
    if ((no = RechazoDe(m_db, &transaccion)))
        return std::nullopt;
    if (afectadas != 1) {
        transaccion.Deshacer();
        no = Rechazo{QStringLiteral("La orden de produccion ") + QString::number(numero)
                         + QStringLiteral(" ya fue iniciada en otro puesto"),
                     ui::vbOKOnly | ui::vbExclamation, QStringLiteral("Atencion")};
        return std::nullopt;
    }
    transaccion.Confirmar();
    if ((no = RechazoDe(m_db)))
        return std::nullopt;
    return numero;
}

std::optional<Rechazo> CabeceraEstacion::Crear(qint64 numero) const
{
    EnviarUsuarioSesion(m_db, m_usuario);
    m_db.EjecutaConsultaSQL(sentenciaCabecera(numero));
    return RechazoDe(m_db);
}

std::optional<Rechazo> CabeceraEstacion::ExigirAbierta(const QString& texto) const
{
    const std::optional<qint64> numero = Numero(texto);
    if (!numero)
        return NoEsNumero(texto);
    const Cabecera c = Leer(*numero);
    if (c.existe) {
        if (c.abierta())
            return std::nullopt;
        return AvisoFinalizada(*numero);
    }
    // The next free number, shown without a header, gets it with its first piece.
    std::optional<Rechazo> no;
    CrearSiguiente(no, numero);
    return no;
}

std::optional<Rechazo> CabeceraEstacion::ExigirSinFinalizar(qint64 numero) const
{
    const Cabecera c = Leer(numero);
    if (c.existe && !c.abierta())
        return AvisoFinalizada(numero);
    return std::nullopt;
}

std::optional<Rechazo> CabeceraEstacion::Finalizar(qint64 numero) const
{
    EnviarUsuarioSesion(m_db, m_usuario);
    long afectadas = 0;
    m_db.EjecutaConsultaSQL(SentenciaSQL::Actualizar(m_estacion.cabecera)
                                .fecha(QStringLiteral("FECHA_FINALIZACION"), ahora())
                                .dondeNumero(QStringLiteral("idpreparacion"), Variant(numero))
                                .sql(m_db),
                            &afectadas);
    if (std::optional<Rechazo> no = RechazoDe(m_db))
        return no;
    if (afectadas < 1)
        return Rechazo{QStringLiteral("No se encontro la orden de produccion ") + QString::number(numero)
                           + QStringLiteral(" (no tiene cabecera): no fue finalizada"),
                       ui::vbOKOnly | ui::vbExclamation, QStringLiteral("Aviso")};
    return std::nullopt;
}
