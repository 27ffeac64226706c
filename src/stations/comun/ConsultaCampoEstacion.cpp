/*
 * Holds the lookups behind a station's entry fields. Consultar picks one lookup method by the
 * trimmed, case-insensitive tag. Each method builds a SELECT and runs it through buscar, which
 * sets the returned column on the shared Lib_ClsCons3 and reads its ValorDevuelto back trimmed.
 * Typed lot text passes through loteConsultado before it enters any statement. Pieza chooses
 * between quartering output rows and stock halves with deSalida. A chosen half is turned into its
 * piece key by claveDeStock, which runs two more queries.
 */
#include "ConsultaCampoEstacion.h"
#include "ListaProductos.h"
#include "MarcasStock.h"
#include "data/DB_Dll.h"
#include "lookup/Def_QConsulta.h"
#include "lookup/Lib_ClsCons3.h"
#include "platform/runtime/Numbers.h"
#include "platform/suite/UtilidadesComunes.h"

namespace {

// A typed lot: nullopt for text that is no whole number, "" for no text.
std::optional<QString> loteConsultado(const QString& texto)
{
    // A blank lot means no lot filter. Callers test for the empty string, while nullopt stops the
    // lookup altogether.
    if (texto.trimmed().isEmpty())
        return QString();
    // A lot number is a whole number an INT column holds.
    const std::optional<qint64> n = EnteroEnRango(texto, 0);
    if (!n)
        return std::nullopt;
    // The statement gets the parsed number written back out by QString::number, never the typed
    // text.
    return QString::number(*n);
}

} // namespace

ConsultaCampoEstacion::ConsultaCampoEstacion(DB_Dll& db, Lib_ClsCons3& consulta, DescripcionEstacion estacion)
    : m_db(db), m_consulta(consulta), m_estacion(std::move(estacion))
{
}

Rechazo ConsultaCampoEstacion::AvisoSinRomaneo(qint64 idStock)
{
    return {QStringLiteral("La pieza ") + QString::number(idStock)
                + QStringLiteral(" del stock no figura en el romaneo: no tiene clave de pieza y no se carga"),
            ui::vbOKOnly | ui::vbExclamation, QStringLiteral("Aviso al operador..."), QStringLiteral("PIEZA")};
}

ConsultaCampoEstacion::Eleccion ConsultaCampoEstacion::Consultar(const QString& tag, const Contexto& contexto)
{
    const QString t = tag.trimmed();
    const auto es = [&](const char* nombre) { return t.compare(QLatin1String(nombre), Qt::CaseInsensitive) == 0; };
    Eleccion e;
    // An empty tag returns an empty choice before any lookup opens.
    if (t.isEmpty())
        return e;
    if (es("PIEZA"))
        return Pieza(contexto);
    if (es("V_MA_ARTICULOS"))
        return Articulo(contexto);
    if (es("V_MV_TROPA_EMPAQUE_CAB")) {
        e.valor = Orden();
    } else if (es("V_MV_TROPA_PLANILLA")) {
        e.valor = Lote(contexto.lote, contexto.edita, e.planilla);
    } else if (es("V_TA_FAMILIAS")) {
        e.valor = Familia();
    } else {
        // Any tag not named above goes to the table-driven launcher with the tag as table name.
        e.valor = Tabla(t);
        // The date field's lookup only shows: nothing is written back.
        if (es("FECHA"))
            e.valor.clear();
    }
    return e;
}

QString ConsultaCampoEstacion::buscar(const QString& devuelto, const QString& sql)
{
    // The extra columns in CmpsDevueltos are passed along with the statement. Lote appends
    // IdPlanillaMatanza to them just before calling here.
    m_consulta.CampoDevuelto = devuelto;
    m_consulta.ConsultaSearch(sql, &m_consulta.CmpsDevueltos);
    return m_consulta.ValorDevuelto.trimmed();
}

std::optional<QString> ConsultaCampoEstacion::SentenciaPiezas(const QString& lote, const QString& condicion)
{
    const std::optional<QString> n = loteConsultado(lote);
    if (!n)
        return std::nullopt;
    QString sql = QStringLiteral("SELECT CATEGORIA, SECUENCIA,LADO, KG,FECHA, IDTROPA, IDPLANILLA, ID FROM V_MV_TROPA_STOCK WHERE ")
                  + MarcasStock::Libre(MarcasStock::Tabla::Stock) + QStringLiteral(" and  kg > 1 ");
    if (!condicion.isEmpty())
        sql += QStringLiteral(" and  ") + condicion + QLatin1Char(' ');
    // With no lot, the free halves of every lot are offered.
    if (!n->isEmpty())
        sql += QStringLiteral("AND IDTROPA = ") + *n + QLatin1Char(' ');
    // The statement is built as base, station condition, lot, then order. Lot "15" with no
    // condition gives "... and  kg > 1 AND IDTROPA = 15 ORDER BY FECHA DESC".
    return sql + QStringLiteral("ORDER BY FECHA DESC");
}

bool ConsultaCampoEstacion::deSalida(const Contexto& contexto) const
{
    // Output pieces are offered only when the station takes them and the order is not ovine.
    return m_estacion.tomaSalida && !contexto.ovino;
}

ConsultaCampoEstacion::Eleccion ConsultaCampoEstacion::Pieza(const Contexto& contexto)
{
    Eleccion e;
    QString sql;
    const bool salida = deSalida(contexto);
    if (salida) {
        // Output rows are renamed to the halves' column names, with LADO fixed to 'C', so both
        // lookups show the same columns. The lot field does not filter them.
        sql = QStringLiteral("SELECT IDARTICULO AS CATEGORIA, SECUENCIA, 'C' AS LADO, KG, FECHAELABORACION AS FECHA, IDTROPA, "
                             "IDPLANILLA, ID FROM V_MV_TROPA_CUARTEODESP WHERE ")
              + MarcasStock::Libre(MarcasStock::Tabla::Salida) + QStringLiteral(" and  kg > 1   ORDER BY FECHA DESC");
    } else {
        const std::optional<QString> medias = SentenciaPiezas(contexto.lote, m_estacion.condicionMedias);
        // A lot that is no whole number shows no lookup and returns an empty choice.
        if (!medias)
            return e;
        sql = *medias;
    }
    const QString elegido = buscar(QStringLiteral("ID"), sql);
    qint64 id = 0;
    // A cancelled, non-numeric or non-positive ID means nothing was chosen.
    if (elegido.isEmpty() || !parseWholeNumber(elegido, &id) || id <= 0)
        return e;
    // A quartering output piece is keyed by "C" and its row.
    if (salida) {
        e.valor = QStringLiteral("C") + QString::number(id);
        return e;
    }
    // A stock ID is not a slaughter-list ID, so a half must be translated into its key.
    return claveDeStock(id);
}

ConsultaCampoEstacion::Eleccion ConsultaCampoEstacion::claveDeStock(qint64 idStock)
{
    Eleccion e;
    ado::Recordset stock;
    m_db.AbrirRecordset(QStringLiteral("SELECT * FROM V_MV_TROPA_STOCK where id = ") + QString::number(idStock), stock);
    if (stock.State() != 0 && !stock.EOF_()) {
        const auto valor = [&](const char* campo) { return stock.Fields(campo).Value(); };
        ado::Recordset romaneo;
        // The slaughter-list row is matched on the stock row's lot, sheet, category and sequence,
        // each rendered by SQLValue.
        m_db.AbrirRecordset(QStringLiteral("SELECT * FROM V_MV_TROPA_ROMANEO where idTropa = ")
                                + m_db.SQLValue(valor("idtropa"), QStringLiteral("@")) + QStringLiteral(" and idplanilla = ")
                                + m_db.SQLValue(valor("IdPLanilla"), QStringLiteral("@")) + QStringLiteral(" and categoria = ")
                                + m_db.SQLValue(valor("Categoria")) + QStringLiteral(" and secuencia = ")
                                + m_db.SQLValue(valor("secuencia"), QStringLiteral("@")),
                            romaneo);
        // The key is the stock row's side plus the slaughter-list row's ID. Side "D" and ID 123
        // give "D123", taken from the first row returned.
        if (romaneo.State() != 0 && !romaneo.EOF_())
            e.valor = gUtilidades().ValorATexto(valor("lado")).trimmed()
                      + gUtilidades().ValorATexto(romaneo.Fields("ID").Value()).trimmed();
        // The inner reply is closed whether or not it matched, before the stock reply is closed.
        m_db.CierraRecordset(romaneo);
    }
    m_db.CierraRecordset(stock);
    // The stock identity is no piece key (it would name another slaughter-list
    // row): nothing is written, and the operator is told why.
    if (e.valor.isEmpty())
        e.aviso = AvisoSinRomaneo(idStock);
    return e;
}

ConsultaCampoEstacion::Eleccion ConsultaCampoEstacion::Articulo(const Contexto& contexto)
{
    Eleccion e;
    if (deSalida(contexto)) {
        // Output pieces are packed as the deboning articles of rubro B.
        e.valor = buscar(QStringLiteral("idArticulo"),
                         QStringLiteral("SELECT idArticulo,Descripcion FROM V_MA_ARTICULOS ")
                             + ListaProductos::Condicion(m_db, contexto.tipoDesposte, QStringLiteral("B")));
    } else if (!m_estacion.productosMedias.isEmpty()) {
        // The menu's last characters are the product's code.
        QVariantList opciones;
        for (const QString& producto : m_estacion.productosMedias)
            opciones << producto;
        // An option such as "Media res 00040" yields "00040".
        e.valor = m_consulta.MenuOpciones(m_estacion.tituloProductosMedias, opciones).right(5).trimmed();
    } else {
        e.valor = buscar(QStringLiteral("idArticulo"), QStringLiteral("SELECT idArticulo,Descripcion FROM V_MA_ARTICULOS"));
    }
    return e;
}

QString ConsultaCampoEstacion::Orden()
{
    return buscar(QStringLiteral("IDPREPARACION"),
                  QStringLiteral("SELECT IDPREPARACION,CONTROLADOPOR AS EMPAQUE, FECHA_INICIO FROM V_MV_TROPA_EMPAQUE_CAB "));
}

QString ConsultaCampoEstacion::Lote(const QString& lote, bool edita, QString& planilla)
{
    const std::optional<QString> n = loteConsultado(lote);
    if (!n)
        return QString();
    QString sql = QStringLiteral("SELECT IdTropa, Dte, Corral, IdPlanillaMatanza, fechahorafinromaneo FROM VT_MV_TROPA "
                                 "WHERE (IDPLANILLAMATANZA>0)");
    if (!edita)
        sql += QStringLiteral(" AND fechahorafinmenudencia is null");
    if (!n->isEmpty())
        sql += QStringLiteral(" AND IdTropa = ") + *n;
    // The sheet column is requested alongside the lot so it can be read back from Valores once a
    // lot is chosen.
    m_consulta.CmpsDevueltos << QStringLiteral("IdPlanillaMatanza");
    const QString elegido = buscar(QStringLiteral("IdTropa"), sql);
    // planilla is left untouched unless a lot was chosen and the extra values came back.
    if (!elegido.isEmpty() && m_consulta.Valores && !m_consulta.Valores->isEmpty())
        planilla = m_consulta.Valores->first().trimmed();
    return elegido;
}

QString ConsultaCampoEstacion::Familia()
{
    // Families with an empty ID are left out of the list.
    return buscar(QStringLiteral("IdFamilia"), QStringLiteral("SELECT idFamilia,Descripcion FROM V_TA_FAMILIAS WHERE (idfamilia<>'')"));
}

QString ConsultaCampoEstacion::Tabla(const QString& tag)
{
    QString tabla = tag, descripcion, codigo, extra, filtro;
    // ConsultaTabla fills its outputs through references, and only codigo is used. The other
    // variables are local copies that are discarded.
    Def_QConsulta::ConsultaTabla(tabla, descripcion, codigo, extra, true, filtro, m_consulta);
    return codigo.trimmed();
}
