#include "MarcasStock.h"
#include "data/UsuarioSesion.h"
#include "data/DB_Dll.h"
#include "data/SentenciaRechazada.h"
#include "data/SentenciaSQL.h"
#include "platform/suite/UtilidadesComunes.h"

namespace {

QString recortada(const QString& columna)
{
    return QStringLiteral("LTRIM(RTRIM(") + columna + QStringLiteral("))");
}

// A text compared as text: quoted, its quotes doubled.
QString comoTexto(QString texto)
{
    return QStringLiteral("'") + texto.replace(QLatin1Char('\''), QStringLiteral("''")) + QStringLiteral("'");
}

// A TC as a row holds it against a station's mark: blanks and letter case aside,
// as the database compares them.
bool esMarca(const QString& tc, const QString& marca)
{
    return tc.trimmed().compare(marca, Qt::CaseInsensitive) == 0;
}

// The station whose holds carry the TC `tc`; nullptr for a TC no station marks
// its holds with.
const DescripcionEstacion* duenaDeMarca(const QString& tc)
{
    for (const DescripcionEstacion& e : DescripcionEstacion::Todas())
        if (!e.marcaTc.isEmpty() && esMarca(tc, e.marcaTc))
            return &e;
    return nullptr;
}

// The other stations' marks, each compared with TC: "TC <> 'EMP'" (`operador`
// "<>") or "TC = 'EMP'" ("="), joined by `enlace`.
QString marcasAjenas(const DescripcionEstacion& e, const char* operador, const char* enlace)
{
    QStringList condiciones;
    for (const DescripcionEstacion& otra : DescripcionEstacion::Todas())
        if (!otra.marcaTc.isEmpty() && otra.marcaTc != e.marcaTc)
            condiciones << QStringLiteral("TC ") + QLatin1String(operador) + QLatin1Char(' ') + comoTexto(otra.marcaTc);
    return condiciones.join(QLatin1String(enlace));
}

} // namespace

MarcasStock::MarcasStock(DB_Dll& db, QString usuario, DescripcionEstacion estacion)
    : m_db(db), m_usuario(std::move(usuario)), m_estacion(std::move(estacion))
{
}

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
    // Blank is free: the text columns compare without trailing blanks.
    const QString m = ColumnaMarca(t);
    return QStringLiteral("(") + m + QStringLiteral(" = '' OR ") + m + QStringLiteral(" IS NULL )");
}

QString MarcasStock::TomadaPor(const DescripcionEstacion& e, Tabla t, const QString& numero)
{
    // The number is quoted with its quotes doubled: it is compared as text.
    const QString marca = recortada(ColumnaMarca(t)) + QStringLiteral(" = ") + comoTexto(numero.trimmed());
    if (!e.marcaTc.isEmpty())
        return QStringLiteral("(") + marca + QStringLiteral(" AND TC = ") + comoTexto(e.marcaTc) + QStringLiteral(")");
    // Without a mark of its own, a station holds the rows no other station marked.
    const QString ajenas = marcasAjenas(e, "<>", " AND ");
    if (ajenas.isEmpty())
        return QStringLiteral("(") + marca + QStringLiteral(")");
    return QStringLiteral("(") + marca + QStringLiteral(" AND (TC IS NULL OR ") + ajenas + QStringLiteral("))");
}

bool MarcasStock::EsLibre(const QString& marca)
{
    return marca.trimmed().isEmpty();
}

bool MarcasStock::LaTiene(const DescripcionEstacion& e, const QString& marca, const QString& tc, const QString& numero)
{
    if (EsLibre(marca) || marca.trimmed().compare(numero.trimmed(), Qt::CaseInsensitive) != 0)
        return false;
    // The row's TC names the station that holds it; a TC no station marks with
    // is the hold of the station without a mark.
    const DescripcionEstacion* duena = duenaDeMarca(tc);
    return duena ? duena->marcaTc == e.marcaTc : e.marcaTc.isEmpty();
}

QString MarcasStock::Tenedor(const QString& marca, const QString& tc)
{
    if (EsLibre(marca))
        return QString();
    const DescripcionEstacion* duena = duenaDeMarca(tc);
    if (duena && !duena->nombreTenedor.isEmpty())
        return marca.trimmed() + QStringLiteral(" (") + duena->nombreTenedor + QStringLiteral(")");
    return marca.trimmed();
}

Rechazo MarcasStock::AvisoProcesada(const QString& tenedor)
{
    return {QStringLiteral("ESTA PIEZA FUE PROCESADA ") + tenedor, ui::vbOKOnly | ui::vbInformation,
            QStringLiteral("Aviso al operador...")};
}

void MarcasStock::escribirMarca(SentenciaSQL& toma) const
{
    if (!m_estacion.marcaTc.isEmpty()) {
        toma.texto(QStringLiteral("TC"), Variant(m_estacion.marcaTc));
        return;
    }
    const QString ajenas = marcasAjenas(m_estacion, "=", " OR ");
    if (!ajenas.isEmpty())
        toma.literal(QStringLiteral("TC"), QStringLiteral("CASE WHEN ") + ajenas + QStringLiteral(" THEN NULL ELSE TC END"));
}

std::optional<Rechazo> MarcasStock::Marcar(Tabla t, qint64 id, const QString& numero, Money kilos) const
{
    const QString marca = ColumnaMarca(t);
    SentenciaSQL toma = SentenciaSQL::Actualizar(NombreTabla(t));
    toma.texto(marca, Variant(numero.trimmed()));
    escribirMarca(toma);
    toma.numero(t == Tabla::Stock ? QStringLiteral("KgCuarteoIngreso") : QStringLiteral("Kg"), Variant(kilos))
        .dondeNumero(QStringLiteral("ID"), Variant(id))
        .donde(QStringLiteral("(") + Libre(t) + QStringLiteral(" OR ") + TomadaPor(m_estacion, t, numero) + QStringLiteral(")"));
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
    toma.texto(ColumnaMarca(Tabla::Stock), Variant(numero));
    escribirMarca(toma);
    toma.donde(media).donde(QStringLiteral("(") + Libre(Tabla::Stock) + QStringLiteral(" OR ")
                            + TomadaPor(m_estacion, Tabla::Stock, numero) + QStringLiteral(")"));
    return cambiarMarca(toma.sql(m_db), Tabla::Stock, media, false);
}

std::optional<Rechazo> MarcasStock::Liberar(Tabla t, qint64 id, const QString& numero) const
{
    SentenciaSQL libera = SentenciaSQL::Actualizar(NombreTabla(t));
    libera.texto(ColumnaMarca(t), Variant(QString()));
    // A station that marks its holds clears its mark too, so the row is as free
    // as it was; a piece found free is released already.
    if (!m_estacion.marcaTc.isEmpty())
        libera.literal(QStringLiteral("TC"), QStringLiteral("NULL"));
    libera.dondeNumero(QStringLiteral("ID"), Variant(id)).donde(TomadaPor(m_estacion, t, numero));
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

void MarcasStock::AbrirTomadas(Tabla t, const QString& numero, ado::Recordset& rs, long cursor) const
{
    m_db.AbrirRecordset(QStringLiteral("SELECT * FROM ") + NombreTabla(t) + QStringLiteral(" WHERE ")
                            + TomadaPor(m_estacion, t, numero), rs, nullptr, cursor);
}
