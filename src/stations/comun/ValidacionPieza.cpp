#include "ValidacionPieza.h"
#include "ClaveRomaneo.h"
#include "MarcasStock.h"
#include "data/DB_Dll.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Money.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/suite/UtilidadesComunes.h"

namespace {

const QString kTituloValidacion = QStringLiteral("Aviso al operador...");

// A column as the operator reads it: a weight with the regional decimal separator.
QString columnaPieza(const ado::Recordset& rs, const char* nombre)
{
    return OperatorText(rs.Fields(QString::fromLatin1(nombre)).Value());
}

// A stamped weight as the row holds it (NULL: 0).
Money pesoDe(const Variant& v)
{
    return v.isNull() ? Money() : Money::fromDouble(v.toDouble());
}

// A refusal of the piece field, in the validation's box.
Rechazo rechazoPieza(const QString& texto)
{
    return {texto, ui::vbOKOnly | ui::vbInformation, kTituloValidacion, QStringLiteral("PIEZA")};
}

} // namespace

const ValidacionPieza::Columna ValidacionPieza::kSinFila = [](const char*) { return Variant(); };

ValidacionPieza::ValidacionPieza(DB_Dll& db, DescripcionEstacion estacion) : m_db(db), m_estacion(std::move(estacion)) {}

Rechazo ValidacionPieza::AvisoSinClave()
{
    return rechazoPieza(QStringLiteral("debe informar la pieza"));
}

Rechazo ValidacionPieza::AvisoClaveInvalida(const QString& clave, Piezas piezas)
{
    return rechazoPieza(QStringLiteral("La identificacion de pieza '") + clave.trimmed() + QStringLiteral("' no es valida: ")
                        + (piezas == Piezas::Salida ? QStringLiteral("una C seguida del numero de la pieza")
                                                    : QStringLiteral("una letra (D o I) seguida del numero de la pieza")));
}

Rechazo ValidacionPieza::AvisoOtraEspecie(Piezas piezas)
{
    return rechazoPieza(piezas == Piezas::Salida ? QStringLiteral("LA ORDEN ES BOVINA: SOLO ADMITE PIEZAS DE CUARTEO (C)")
                                                 : QStringLiteral("LA ORDEN ES OVINA: SOLO ADMITE MEDIAS RESES (D o I)"));
}

Rechazo ValidacionPieza::AvisoInexistente()
{
    return rechazoPieza(QStringLiteral("Pieza inexistente!"));
}

Rechazo ValidacionPieza::AvisoFaenaAbierta()
{
    return rechazoPieza(QStringLiteral("LA FAENA AUN NO ESTA FINALIZADA O NO EXISTE, DEBE FINALIZAR EL ROMANEO ANTES DE "
                                       "PROCESAR ESTA PIEZA"));
}

ValidacionPieza::Resultado ValidacionPieza::Validar(const QString& clave, const QString& preparacion, Piezas piezas) const
{
    Resultado r;
    const QString escrita = clave.trimmed();
    if (escrita.isEmpty()) {
        r.rechazo = AvisoSinClave();
        return r;
    }
    // A mistyped key gets its own message, never a conversion error.
    ClaveRomaneo k;
    try {
        k = ClaveRomaneo::leer(escrita, m_estacion.fuente);
    } catch (const RuntimeError&) {
        r.rechazo = AvisoClaveInvalida(escrita, piezas);
        return r;
    }
    // A run of a station that takes output rows takes one kind of piece; any
    // other station reads every key as a half.
    const bool salida = m_estacion.tomaSalida && k.esSalida();
    if (m_estacion.tomaSalida && salida != (piezas == Piezas::Salida)) {
        r.rechazo = AvisoOtraEspecie(piezas);
        return r;
    }
    return salida ? validarSalida(k.lado, k.id, preparacion.trimmed()) : validarMedia(k.lado, k.id, preparacion.trimmed());
}

void ValidacionPieza::articulo(Detalle& d) const
{
    auto leido = m_articulos.constFind(d.categoria);
    if (leido == m_articulos.cend()) {
        const auto dato = [&](const char* columna) {
            return m_db.DatosTabla(QStringLiteral("V_MA_ARTICULOS"), d.categoria, QString::fromLatin1(columna),
                                   QStringLiteral("IDARTICULO"))
                .toString();
        };
        leido = m_articulos.insert(d.categoria, {dato("IDRUBRO"), dato("DESCRIPCION")});
    }
    d.especie = leido->first;
    d.descripcion = leido->second;
}

QString ValidacionPieza::requerida(const ado::Recordset& rs, const char* nombre) const
{
    return requerida([&](const char* c) { return rs.Fields(QString::fromLatin1(c)).Value(); }, nombre);
}

QString ValidacionPieza::requerida(const Columna& fila, const char* nombre) const
{
    const Variant v = fila(nombre);
    if (v.isNull())
        throw RuntimeError(ErrorEstandar::UsoNoValidoDeNull, m_estacion.fuente);
    return OperatorText(v);
}

ValidacionPieza::Resultado ValidacionPieza::validarMedia(const QString& lado, qint64 id, const QString& preparacion) const
{
    ado::Recordset romaneo;
    m_db.AbrirRecordset(QStringLiteral("select * from v_mv_tropa_romaneo where id = ") + QString::number(id), romaneo);
    if (romaneo.State() == 0 || romaneo.EOF_()) {
        Resultado r;
        r.rechazo = AvisoInexistente();
        return r;
    }
    const Columna deRomaneo = [&](const char* c) { return romaneo.Fields(QString::fromLatin1(c)).Value(); };
    Resultado r = revisarMedia(lado, deRomaneo, nullptr, preparacion);
    if (!r.detalle || r.rechazo)
        return r;
    // The half's stock row: lot, sheet and animal as numbers, category and side
    // (exactly as typed) as quoted text.
    const Detalle& d = *r.detalle;
    ado::Recordset stock;
    m_db.AbrirRecordset(QStringLiteral("SELECT * FROM V_MV_TROPA_STOCK WHERE IDTROPA = ")
                            + m_db.SQLValue(Variant(d.tropa), QStringLiteral("@")) + QStringLiteral(" AND IDPLANILLA = ")
                            + m_db.SQLValue(Variant(d.planilla), QStringLiteral("@")) + QStringLiteral(" AND CATEGORIA = ")
                            + m_db.SQLValue(Variant(d.categoria)) + QStringLiteral(" AND LADO = ")
                            + m_db.SQLValue(Variant(d.lado)) + QStringLiteral("  AND SECUENCIA = ")
                            + m_db.SQLValue(Variant(d.secuencia), QStringLiteral("@")),
                        stock);
    const Columna deStock = [&](const char* c) { return stock.Fields(QString::fromLatin1(c)).Value(); };
    return revisarMedia(lado, deRomaneo, stock.State() == 0 || stock.EOF_() ? &kSinFila : &deStock, preparacion);
}

void ValidacionPieza::AbrirMediasTomadas(const QString& preparacion, ado::Recordset& rs) const
{
    // The slaughter-list row as the key is made of it (lot, sheet and animal of
    // the stamped row), and the stock row as the check finds it (lot, sheet,
    // category and animal of that slaughter-list row, the stamped row's side).
    m_db.AbrirRecordset(
        QStringLiteral("SELECT S.*, R.ID AS romaneo_ID, R.IDTROPA AS romaneo_idtropa, R.IdPLanilla AS romaneo_IdPLanilla, "
                       "R.secuencia AS romaneo_secuencia, R.Categoria AS romaneo_Categoria, R.kgd AS romaneo_kgd, "
                       "R.kgi AS romaneo_kgi, T.ID AS stock_ID, T.NROREMITO AS stock_NROREMITO, T.TC AS stock_TC, "
                       "T.FECHA AS stock_fecha, T.KgCuarteoIngreso AS stock_KgCuarteoIngreso "
                       "FROM (SELECT * FROM V_MV_TROPA_STOCK WHERE ")
            + MarcasStock::TomadaPor(m_estacion, MarcasStock::Tabla::Stock, preparacion)
            + QStringLiteral(") S LEFT JOIN v_mv_tropa_romaneo R ON R.IDTROPA = S.IDTROPA AND R.IdPLanilla = S.IDPLANILLA "
                             "AND R.secuencia = S.SECUENCIA LEFT JOIN V_MV_TROPA_STOCK T ON T.IDTROPA = R.IDTROPA "
                             "AND T.IDPLANILLA = R.IdPLanilla AND T.CATEGORIA = R.Categoria AND T.LADO = S.LADO "
                             "AND T.SECUENCIA = R.secuencia"),
        rs, nullptr, ado::adOpenStatic);
}

ValidacionPieza::Resultado ValidacionPieza::ValidarMediaTomada(const QString& lado, const ado::Recordset& fila,
                                                               const QString& preparacion) const
{
    const auto columnas = [&](const char* prefijo) -> Columna {
        return [&fila, prefijo](const char* c) { return fila.Fields(QString::fromLatin1(prefijo) + QString::fromLatin1(c)).Value(); };
    };
    const Columna romaneo = columnas("romaneo_");
    const Columna stock = columnas("stock_");
    return revisarMedia(lado, romaneo, &stock, preparacion.trimmed());
}

ValidacionPieza::Resultado ValidacionPieza::revisarMedia(const QString& lado, const Columna& romaneo, const Columna* stock,
                                                         const QString& preparacion) const
{
    Resultado r;
    auto texto = [](const Columna& fila, const char* c) { return OperatorText(fila(c)); };
    Detalle d;
    d.tropa = texto(romaneo, "idtropa").trimmed();
    d.planilla = texto(romaneo, "IdPLanilla").trimmed();
    d.lado = lado;
    d.secuencia = requerida(romaneo, "secuencia");
    d.kg = requerida(romaneo, lado.compare(QStringLiteral("D"), Qt::CaseInsensitive) == 0 ? "kgd" : "kgi");
    d.categoria = texto(romaneo, "Categoria").trimmed();
    articulo(d);
    if (!stock) { // the slaughter-list row alone: the stock row is read next
        r.detalle = d;
        return r;
    }
    if (stock == &kSinFila) {
        // The piece stays on show: its lot is the one whose slaughter list is
        // still to be closed.
        r.detalle = d;
        r.rechazo = AvisoFaenaAbierta();
        return r;
    }
    // Taken while free or already this run's; a run of the other station, even
    // under the same number, holds it for itself.
    const QString marca = texto(*stock, "NROREMITO");
    const QString tc = texto(*stock, "TC");
    if (!MarcasStock::EsLibre(marca) && !MarcasStock::LaTiene(m_estacion, marca, tc, preparacion)) {
        r.rechazo = rechazoPieza(MarcasStock::AvisoProcesada(MarcasStock::Tenedor(marca, tc)).texto);
        return r;
    }
    d.conStock = true;
    d.fechaFaena = texto(*stock, "fecha").trimmed();
    d.idStock = texto(*stock, "ID").trimmed();
    // An entry weight recorded earlier replaces the slaughter weight.
    const QString ingreso = texto(*stock, "KgCuarteoIngreso");
    if (gUtilidades().TextoAMoneda(ingreso) > Money())
        d.kgIngreso = ingreso;
    if (!MarcasStock::EsLibre(marca))
        d.pesoMarcado = pesoDe((*stock)("KgCuarteoIngreso"));
    r.detalle = d;
    return r;
}

ValidacionPieza::Resultado ValidacionPieza::validarSalida(const QString& lado, qint64 id, const QString& preparacion) const
{
    ado::Recordset rs;
    m_db.AbrirRecordset(QStringLiteral("select * from v_mv_tropa_CUARTEODESP where id = ") + QString::number(id), rs);
    if (rs.State() == 0 || rs.EOF_()) {
        Resultado r;
        r.rechazo = AvisoFaenaAbierta();
        return r;
    }
    return revisarSalida(lado, rs, preparacion);
}

ValidacionPieza::Resultado ValidacionPieza::ValidarSalidaLeida(const ado::Recordset& fila, const QString& preparacion) const
{
    return revisarSalida(QStringLiteral("C"), fila, preparacion.trimmed());
}

ValidacionPieza::Resultado ValidacionPieza::revisarSalida(const QString& lado, const ado::Recordset& rs,
                                                          const QString& preparacion) const
{
    Resultado r;
    // Another order holds the output piece: it is that order's.
    const QString marca = columnaPieza(rs, "IdComprobante");
    const QString tc = columnaPieza(rs, "TC");
    if (!MarcasStock::EsLibre(marca) && !MarcasStock::LaTiene(m_estacion, marca, tc, preparacion)) {
        r.rechazo = rechazoPieza(MarcasStock::AvisoProcesada(MarcasStock::Tenedor(marca, tc)).texto);
        return r;
    }
    Detalle d;
    d.tropa = columnaPieza(rs, "idtropa").trimmed();
    d.planilla = columnaPieza(rs, "IdPLanilla").trimmed();
    d.lado = lado;
    d.secuencia = requerida(rs, "secuencia");
    d.kg = requerida(rs, "kg");
    d.categoria = columnaPieza(rs, "IdArticulo").trimmed();
    articulo(d);
    d.conStock = true;
    d.fechaFaena = columnaPieza(rs, "FechaElaboracion").trimmed();
    d.idStock = columnaPieza(rs, "ID").trimmed();
    if (!MarcasStock::EsLibre(marca))
        d.pesoMarcado = pesoDe(rs.Fields(QStringLiteral("kg")).Value());
    r.detalle = d;
    return r;
}
