/*
 * Runs the lookups of the station's entry fields through a shared Lib_ClsCons3. Each lookup
 * follows the same steps: it sets CampoDevuelto to the column it wants back, runs ConsultaSearch
 * on its statement, and reads the chosen row's value from ValorDevuelto. Lot text typed by the
 * operator first goes through numero, so either a number rewritten by the code reaches the
 * statement or no lookup runs at all. Pieza then takes the chosen stock id one step further: it
 * reads that stock row and its slaughter-list row through DB_Dll, and turns them into a
 * side-plus-id piece key.
 */
#include "ConsultaCampoCuarteo.h"
#include "data/DB_Dll.h"
#include "lookup/Def_QConsulta.h"
#include "lookup/Lib_ClsCons3.h"
#include "platform/runtime/Numbers.h"

namespace {

// A typed number: nullopt for text that is no whole number, "" for no text.
std::optional<QString> numero(const QString& texto)
{
    // Blank text gives "" (no lot, so no filter), which is kept apart from nullopt (text that is
    // not a number).
    if (texto.trimmed().isEmpty())
        return QString();
    // A lot number is a whole number an INT column holds.
    const std::optional<qint64> n = EnteroEnRango(texto, 0);
    if (!n)
        return std::nullopt;
    // The number is written back out by QString::number, so only the parsed value reaches a
    // statement, never the typed text itself.
    return QString::number(*n);
}

} // namespace

ConsultaCampoCuarteo::ConsultaCampoCuarteo(DB_Dll& db, Lib_ClsCons3& consulta) : m_db(db), m_consulta(consulta) {}

std::optional<QString> ConsultaCampoCuarteo::SentenciaPiezas(const QString& lote)
{
    const std::optional<QString> n = numero(lote);
    // A lot that is not a number yields no statement, and Pieza then returns "" without opening
    // the lookup.
    if (!n)
        return std::nullopt;
    const QString cabeza = QStringLiteral("SELECT CATEGORIA, SECUENCIA,LADO, KG,FECHA, IDTROPA, IDPLANILLA, ID FROM "
                                          "V_MV_TROPA_STOCK WHERE (NROREMITO = '' OR NROREMITO IS NULL ) and  kg > 1 ");
    // With no lot, every free half is listed; with a lot, only that lot's halves (IDTROPA) are
    // listed.
    if (n->isEmpty())
        return cabeza + QStringLiteral("ORDER BY FECHA DESC");
    return cabeza + QStringLiteral("AND IDTROPA = ") + *n + QStringLiteral(" ORDER BY FECHA DESC");
}

QString ConsultaCampoCuarteo::Pieza(const QString& lote)
{
    const std::optional<QString> sql = SentenciaPiezas(lote);
    if (!sql)
        return QString();
    // CampoDevuelto chooses which column of the chosen row comes back in ValorDevuelto; here it is
    // the stock id.
    m_consulta.CampoDevuelto = QStringLiteral("ID");
    m_consulta.ConsultaSearch(*sql, &m_consulta.CmpsDevueltos);
    QString elegido = m_consulta.ValorDevuelto.trimmed();
    qint64 id = 0;
    // If nothing was chosen, or the value is not a whole number, that value is returned as it is,
    // without looking up a piece key.
    if (elegido.isEmpty() || !parseWholeNumber(elegido, &id))
        return elegido;
    ado::Recordset stock;
    m_db.AbrirRecordset(QStringLiteral("SELECT * FROM V_MV_TROPA_STOCK where id = ") + QString::number(id), stock);
    // If the stock row is not found, the stock id stays as the answer.
    if (stock.State() != 0 && !stock.EOF_()) {
        const auto valor = [&](const char* campo) { return stock.Fields(campo).Value(); };
        ado::Recordset romaneo;
        // The slaughter-list row is matched on the stock row's lot, sheet, category and sequence.
        m_db.AbrirRecordset(QStringLiteral("SELECT * FROM V_MV_TROPA_ROMANEO where idTropa = ") + m_db.SQLValue(valor("idtropa"), QStringLiteral("@"))
                                + QStringLiteral(" and idplanilla = ") + m_db.SQLValue(valor("IdPLanilla"), QStringLiteral("@"))
                                + QStringLiteral(" and categoria = ") + m_db.SQLValue(valor("Categoria"))
                                + QStringLiteral(" and secuencia = ") + m_db.SQLValue(valor("secuencia"), QStringLiteral("@")),
                            romaneo);
        if (romaneo.State() != 0 && !romaneo.EOF_())
            elegido = valor("lado").toString().trimmed() + romaneo.Fields("ID").Value().toString().trimmed();
        // The slaughter-list recordset is closed inside the branch that opened it; the stock
        // recordset is closed after the branch in every case.
        m_db.CierraRecordset(romaneo);
    }
    m_db.CierraRecordset(stock);
    return elegido;
}

QString ConsultaCampoCuarteo::Articulo()
{
    m_consulta.CampoDevuelto = QStringLiteral("idArticulo");
    m_consulta.ConsultaSearch(QStringLiteral("SELECT idArticulo,Descripcion FROM V_MA_ARTICULOS"), &m_consulta.CmpsDevueltos);
    return m_consulta.ValorDevuelto.trimmed();
}

QString ConsultaCampoCuarteo::Lote(const QString& lote, bool edita, QString& planilla)
{
    const std::optional<QString> n = numero(lote);
    if (!n)
        return QString();
    QString sql = QStringLiteral("SELECT IdTropa, Dte, Corral, IdPlanillaMatanza, fechahorafinromaneo FROM VT_MV_TROPA "
                                 "WHERE (IDPLANILLAMATANZA>0)");
    // Outside edit mode, only lots with no menudencia finish time are offered.
    if (!edita)
        sql += QStringLiteral(" AND fechahorafinmenudencia is null");
    if (!n->isEmpty())
        sql += QStringLiteral(" AND IdTropa = ") + *n;
    m_consulta.CampoDevuelto = QStringLiteral("IdTropa");
    // IdPlanillaMatanza is also asked for; its value arrives in Valores, and its first entry
    // becomes `planilla`.
    m_consulta.CmpsDevueltos << QStringLiteral("IdPlanillaMatanza");
    m_consulta.ConsultaSearch(sql, &m_consulta.CmpsDevueltos);
    const QString elegido = m_consulta.ValorDevuelto.trimmed();
    // If nothing was chosen or no extra value came back, `planilla` is left as the caller passed
    // it.
    if (!elegido.isEmpty() && m_consulta.Valores && !m_consulta.Valores->isEmpty())
        planilla = m_consulta.Valores->first().trimmed();
    return elegido;
}

QString ConsultaCampoCuarteo::Familia()
{
    m_consulta.CampoDevuelto = QStringLiteral("IdFamilia");
    m_consulta.ConsultaSearch(QStringLiteral("SELECT idFamilia,Descripcion FROM V_TA_FAMILIAS WHERE (idfamilia<>'')"),
                              &m_consulta.CmpsDevueltos);
    return m_consulta.ValorDevuelto.trimmed();
}

QString ConsultaCampoCuarteo::Tabla(const QString& tag)
{
    QString tabla = tag, descripcion, codigo, extra, filtro;
    // ConsultaTabla fills its out-parameters by reference; only the chosen code is returned.
    Def_QConsulta::ConsultaTabla(tabla, descripcion, codigo, extra, true, filtro, m_consulta);
    return codigo.trimmed();
}
