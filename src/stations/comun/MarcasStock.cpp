#include "MarcasStock.h"
#include "data/UsuarioSesion.h"
#include "data/DB_Dll.h"
#include "data/SentenciaRechazada.h"
#include "data/SentenciaSQL.h"
#include "platform/suite/UtilidadesComunes.h"

namespace {

const QString kEmp = QStringLiteral("EMP");

QString recortada(const QString& columna)
{
    return QStringLiteral("LTRIM(RTRIM(") + columna + QStringLiteral("))");
}

} // namespace

MarcasStock::MarcasStock(DB_Dll& db, QString usuario) : m_db(db), m_usuario(std::move(usuario)) {}

QString MarcasStock::NombreTabla(Tabla t)
{
    return t == Tabla::Stock ? QStringLiteral("V_MV_TROPA_STOCK") : QStringLiteral("V_MV_TROPA_CUARTEODESP");
}

QString MarcasStock::ColumnaMarca(Tabla t)
{
    return t == Tabla::Stock ? QStringLiteral("NROREMITO") : QStringLiteral("IDCOMPROBANTE");
}

QString MarcasStock::Libre(Tabla t)
{
    const QString m = ColumnaMarca(t);
    return QStringLiteral("(") + m + QStringLiteral(" IS NULL OR ") + recortada(m) + QStringLiteral(" = '')");
}

QString MarcasStock::TomadaPor(Estacion e, Tabla t, const QString& numero)
{
    // The number is quoted with its quotes doubled: it is compared as text.
    QString literal = numero.trimmed();
    literal = QStringLiteral("'") + literal.replace(QLatin1Char('\''), QStringLiteral("''")) + QStringLiteral("'");
    const QString marca = recortada(ColumnaMarca(t)) + QStringLiteral(" = ") + literal;
    if (e == Estacion::Empaque)
        return QStringLiteral("(") + marca + QStringLiteral(" AND TC = 'EMP')");
    return QStringLiteral("(") + marca + QStringLiteral(" AND (TC IS NULL OR TC <> 'EMP'))");
}

bool MarcasStock::EsLibre(const QString& marca)
{
    return marca.trimmed().isEmpty();
}

bool MarcasStock::LaTiene(Estacion e, const QString& marca, const QString& tc, const QString& numero)
{
    if (EsLibre(marca) || marca.trimmed().compare(numero.trimmed(), Qt::CaseInsensitive) != 0)
        return false;
    const bool empaque = tc.trimmed().compare(kEmp, Qt::CaseInsensitive) == 0;
    return empaque == (e == Estacion::Empaque);
}

QString MarcasStock::Tenedor(const QString& marca, const QString& tc)
{
    if (EsLibre(marca))
        return QString();
    if (tc.trimmed().compare(kEmp, Qt::CaseInsensitive) == 0)
        return marca.trimmed() + QStringLiteral(" (EMPAQUE)");
    return marca.trimmed();
}

Rechazo MarcasStock::AvisoProcesada(const QString& tenedor)
{
    return {QStringLiteral("ESTA PIEZA FUE PROCESADA ") + tenedor, ui::vbOKOnly | ui::vbInformation,
            QStringLiteral("Aviso al operador...")};
}

std::optional<Rechazo> MarcasStock::Marcar(Estacion e, Tabla t, qint64 id, const QString& numero, Money kilos) const
{
    const QString marca = ColumnaMarca(t);
    SentenciaSQL toma = SentenciaSQL::Actualizar(NombreTabla(t));
    toma.texto(marca, Variant(numero.trimmed()));
    // Packing writes its TC; a quartering run clears a packing TC left on a row
    // that was freed, so the row reads as the run's.
    if (e == Estacion::Empaque)
        toma.texto(QStringLiteral("TC"), Variant(kEmp));
    else
        toma.literal(QStringLiteral("TC"), QStringLiteral("CASE WHEN TC = 'EMP' THEN NULL ELSE TC END"));
    toma.numero(t == Tabla::Stock ? QStringLiteral("KgCuarteoIngreso") : QStringLiteral("Kg"), Variant(kilos))
        .dondeNumero(QStringLiteral("ID"), Variant(id))
        .donde(QStringLiteral("(") + Libre(t) + QStringLiteral(" OR ") + TomadaPor(e, t, numero) + QStringLiteral(")"));
    return cambiarMarca(toma.sql(m_db), t, QStringLiteral("ID = ") + QString::number(id), false);
}

std::optional<Rechazo> MarcasStock::MarcarMedia(const QString& numero, const QString& tropa, const QString& planilla,
                                                const QString& categoria, const QString& lado, const QString& secuencia) const
{
    const QString media = QStringLiteral("IDTROPA = ") + m_db.SQLValue(Variant(tropa), QStringLiteral("@"))
                          + QStringLiteral(" AND IDPLANILLA = ") + m_db.SQLValue(Variant(planilla), QStringLiteral("@"))
                          + QStringLiteral(" AND CATEGORIA = ") + m_db.SQLValue(Variant(categoria))
                          + QStringLiteral(" AND LADO = ") + m_db.SQLValue(Variant(lado))
                          + QStringLiteral("  AND SECUENCIA = ") + m_db.SQLValue(Variant(secuencia), QStringLiteral("@"));
    SentenciaSQL toma = SentenciaSQL::Actualizar(NombreTabla(Tabla::Stock));
    toma.texto(ColumnaMarca(Tabla::Stock), Variant(numero))
        .texto(QStringLiteral("TC"), Variant(kEmp))
        .donde(media)
        .donde(QStringLiteral("(") + Libre(Tabla::Stock) + QStringLiteral(" OR ")
               + TomadaPor(Estacion::Empaque, Tabla::Stock, numero) + QStringLiteral(")"));
    return cambiarMarca(toma.sql(m_db), Tabla::Stock, media, false);
}

std::optional<Rechazo> MarcasStock::Liberar(Estacion e, Tabla t, qint64 id, const QString& numero) const
{
    SentenciaSQL libera = SentenciaSQL::Actualizar(NombreTabla(t));
    libera.texto(ColumnaMarca(t), Variant(QString()));
    // A packing release also clears its TC, so the row is as free as it was; a
    // piece found free is released already.
    if (e == Estacion::Empaque)
        libera.literal(QStringLiteral("TC"), QStringLiteral("NULL"));
    libera.dondeNumero(QStringLiteral("ID"), Variant(id)).donde(TomadaPor(e, t, numero));
    return cambiarMarca(libera.sql(m_db), t, QStringLiteral("ID = ") + QString::number(id), true);
}

std::optional<Rechazo> MarcasStock::cambiarMarca(const QString& cambio, Tabla t, const QString& fila, bool libreEsHecho) const
{
    EnviarUsuarioSesion(m_db, m_usuario);
    long afectadas = 0;
    m_db.EjecutaConsultaSQL(cambio, &afectadas);
    if (std::optional<Rechazo> negado = RechazoDe(m_db))
        return negado;
    if (afectadas > 0)
        return std::nullopt;
    // Nothing changed: another run or order holds the piece (say which), or it is gone.
    const std::optional<QString> tenedor = tenedorActual(t, fila);
    if (!tenedor)
        return Rechazo{QStringLiteral("Pieza inexistente!"), ui::vbOKOnly | ui::vbInformation,
                       QStringLiteral("Aviso al operador...")};
    if (libreEsHecho && tenedor->isEmpty())
        return std::nullopt;
    return AvisoProcesada(*tenedor);
}

std::optional<QString> MarcasStock::tenedorActual(Tabla t, const QString& condicion) const
{
    const QString marca = ColumnaMarca(t);
    ado::Recordset rs;
    m_db.AbrirRecordset(QStringLiteral("SELECT TOP 1 ") + marca + QStringLiteral(", TC FROM ") + NombreTabla(t)
                            + QStringLiteral(" WHERE ") + condicion,
                        rs);
    if (rs.State() == 0 || rs.EOF_())
        return std::nullopt;
    return Tenedor(gUtilidades().ValorATexto(rs.Fields(marca).Value()),
                   gUtilidades().ValorATexto(rs.Fields(QStringLiteral("TC")).Value()));
}

void MarcasStock::AbrirTomadas(Estacion e, Tabla t, const QString& numero, ado::Recordset& rs) const
{
    m_db.AbrirRecordset(QStringLiteral("SELECT * FROM ") + NombreTabla(t) + QStringLiteral(" WHERE ") + TomadaPor(e, t, numero), rs);
}
