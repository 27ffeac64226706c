/*
 * Builds and runs the statements behind the equivalent-articles panel and the missing-stock
 * report. Every code is trimmed and right-aligned to 25 by Codigo25 and then quoted by SQLValue
 * before it enters a statement. The three Sentencia methods only build text. TieneSimilares,
 * Cargar and InformarFaltante run those statements through the shared DB_Dll; the first two close
 * the recordset they open.
 */
#include "ArticulosSimilares.h"
#include "data/DB_Dll.h"
#include "platform/runtime/Numbers.h"
#include <QDateTime>

namespace {
// Applied to both sides of each comparison of article codes, so codes match ignoring case and
// accents whatever the columns' own collations are; the leading blanks keep it apart from the
// column name before it.
const QString kColacion = QStringLiteral("  COLLATE Latin1_General_CI_AI");
}

ArticulosSimilares::ArticulosSimilares(DB_Dll& db) : m_db(db) {}

QString ArticulosSimilares::Codigo25(const QString& codigo)
{
    return gUtilidades().AlinearDerecha(codigo.trimmed(), 25);
}

QString ArticulosSimilares::SentenciaHay(const QString& codigo) const
{
    // The code is quoted once and used on both sides of the equivalence pair.
    const QString c = m_db.SQLValue(Codigo25(codigo));
    return QStringLiteral("select idarticulo1 from b_articulos_equivalencias where idarticulo1 = ") + c
           + QStringLiteral(" OR  idArticulo2 = ") + c;
}

QString ArticulosSimilares::SentenciaSimilares(const QString& codigo) const
{
    // An article can appear as IdArticulo1 in some rows and IdArticulo2 in others. The final "<>"
    // drops the article itself, which matches its own rows through either join condition.
    const QString c = m_db.SQLValue(Codigo25(codigo));
    // Each article once, the clicked one left out before the 50 are taken.
    return QStringLiteral("SELECT DISTINCT TOP 50 m.IDARTICULO, m.DESCRIPCION, m.DescripAbrev, DescrTipo as Marca, "
                          "isnull(s.CANTIDADUD,0) AS CANTIDADUD, m.CodigoArtProveedor, dbo.VT_RubroTipoArtDesc.Precio1 AS PRECIO"
                          " FROM dbo.VT_RubroTipoArtDesc RIGHT OUTER JOIN"
                          " dbo.V_MA_ARTICULOS AS m ON dbo.VT_RubroTipoArtDesc.IDARTICULO")
           + kColacion + QStringLiteral(" = m.IDARTICULO") + kColacion
           + QStringLiteral(" INNER JOIN dbo.b_articulos_equivalencias AS e ON e.IdArticulo1") + kColacion
           + QStringLiteral(" = m.IDARTICULO") + kColacion + QStringLiteral(" OR e.IdArticulo2") + kColacion
           + QStringLiteral(" = m.IDARTICULO") + kColacion
           + QStringLiteral(" LEFT OUTER JOIN dbo.Stk_Stock_UDKG AS s ON m.IDARTICULO") + kColacion
           + QStringLiteral(" = s.IDArticulo") + kColacion + QStringLiteral(" WHERE (e.IdArticulo1 = ") + c
           + QStringLiteral(" OR e.IdArticulo2 = ") + c + QStringLiteral(") AND m.IDARTICULO <> ") + c;
}

QString ArticulosSimilares::SentenciaFaltante(const QString& fechaHora, const QString& codigo,
                                              const QString& descripcion, const QString& usuario) const
{
    DB_Dll& db = m_db;
    return QStringLiteral("INSERT INTO V_MV_FALTANTES (FechaHora,IdArticulo,Descripcion,Usuario) values(") + fechaHora
           + QLatin1Char(',') + db.SQLValue(Codigo25(codigo)) + QLatin1Char(',') + db.SQLValue(descripcion.trimmed())
           + QLatin1Char(',') + db.SQLValue(usuario) + QLatin1Char(')');
}

bool ArticulosSimilares::TieneSimilares(const QString& codigo)
{
    ado::Recordset rs;
    m_db.AbrirRecordset(SentenciaHay(codigo), rs, nullptr, 0, 1, -1, true);
    // False both when the statement failed to open and when it returned no rows.
    const bool hay = rs.State() != 0 && !rs.EOF_();
    m_db.CierraRecordset(rs);
    return hay;
}

std::vector<ArticuloSimilar> ArticulosSimilares::Cargar(const QString& codigo)
{
    std::vector<ArticuloSimilar> filas;
    // An empty code returns no rows without querying. A code of only blanks is still queried,
    // right-aligned to 25 blanks.
    if (codigo.isEmpty())
        return filas;
    ado::Recordset rs;
    m_db.AbrirRecordset(SentenciaSimilares(codigo), rs, nullptr, 0, 1, -1, true);
    if (rs.State() == 0)
        return filas;
    const UtilidadesComunes& u = gUtilidades();
    for (; !rs.EOF_(); rs.MoveNext()) {
        const auto t = [&](const char* campo) { return u.ValorATexto(rs.Fields(campo).Value()); };
        ArticuloSimilar a;
        a.IdArticulo = t("IdArticulo").trimmed();
        a.Descripcion = t("Descripcion");
        // Val turns the stock text into a number, and 'g' with 15 digits prints it plainly. For
        // example, 12.5 shows as "12.5" and 3 shows as "3".
        a.Stock = QString::number(Val(t("CantidadUd")), 'g', 15);
        a.Abreviada = t("Descripabrev");
        a.Marca = t("Marca");
        a.CodigoProveedor = t("codigoArtProveedor");
        filas.push_back(a);
    }
    m_db.CierraRecordset(rs);
    return filas;
}

std::optional<QString> ArticulosSimilares::InformarFaltante(const QString& codigo, const QString& descripcion,
                                                            const QString& usuario)
{
    // fechaHora is pasted into the VALUES list unquoted, so SQLFecha must give a ready literal;
    // the other three values are quoted.
    const QString sql = SentenciaFaltante(m_db.SQLFecha(QDateTime::currentDateTime(), true), codigo, descripcion, usuario);
    m_db.EjecutaConsultaSQL(sql);
    // Only the first error in the main connection's error collection is reported.
    if (m_db.gCnn.Errors().Count() > 0)
        return m_db.gCnn.Errors().Item(0).Description();
    return std::nullopt;
}
