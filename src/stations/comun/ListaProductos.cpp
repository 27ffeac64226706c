/*
 * Builds article lists from V_MA_ARTICULOS. DeRubro or Desposte picks a Seleccion from settings
 * read through m_cfg on each call. Rotulo turns it into a caption, and Articulos or DelTipo turn
 * it into rows, both filtering through Condicion.
 */
#include "ListaProductos.h"
#include "data/DB_Dll.h"
#include "platform/suite/UtilidadesComunes.h"

ListaProductos::ListaProductos(DB_Dll& db, std::function<QString(const QString&)> cfg) : m_db(db), m_cfg(std::move(cfg)) {}

QString ListaProductos::Rubro(const QString& categoria) const
{
    return m_db.DatosTabla(QStringLiteral("V_MA_ARTICULOS"), categoria, QStringLiteral("IDRUBRO"), QStringLiteral("IDARTICULO"))
        .toString()
        .trimmed();
}

ListaProductos::Seleccion ListaProductos::DeRubro(const QString& rubro) const
{
    Seleccion s;
    // The rubro chosen here also narrows the list. The offal branch leaves rubro and titulo empty,
    // so its list takes any rubro and the screen's title is kept.
    if (rubro.compare(QStringLiteral("O"), Qt::CaseInsensitive) == 0)
        s = {m_cfg(QStringLiteral("TipoDesposte")), QStringLiteral("O"), QStringLiteral("Carga de Desposte")};
    else if (rubro.compare(QStringLiteral("B"), Qt::CaseInsensitive) == 0)
        s = {m_cfg(QStringLiteral("TipoCuarteo")), QStringLiteral("B"), QStringLiteral("Carga de Cuarteo")};
    else
        s.tipo = m_cfg(QStringLiteral("TipoMenudencias"));
    s.tipo = s.tipo.trimmed();
    return s;
}

ListaProductos::Seleccion ListaProductos::Desposte(const QString& rubro) const
{
    // The type is not trimmed here, so DelTipo compares a blank type as it is stored, and does not
    // treat it as every article.
    return {m_cfg(QStringLiteral("TipoDesposte")), rubro, QString()};
}

QString ListaProductos::Rotulo(const Seleccion& s) const
{
    if (s.tipo.trimmed().isEmpty())
        return QStringLiteral("Mostrando Todos los Articulos");
    return QStringLiteral("Mostrando ")
           + m_db.DatosTabla(QStringLiteral("V_TA_TIPOARTICULO"), s.tipo, QStringLiteral("Descripcion"), QStringLiteral("idTIPO"))
                 .toString();
}

std::vector<ListaProductos::Articulo> ListaProductos::Articulos(const Seleccion& s) const
{
    const QString tipo = s.tipo.trimmed();
    if (tipo.compare(QStringLiteral("MND"), Qt::CaseInsensitive) == 0)
        return {};
    // A blank type sends no condition, so the whole table is listed. Otherwise the untrimmed type
    // goes to Condicion, which aligns it itself.
    return leer(tipo.isEmpty() ? QString() : Condicion(m_db, s.tipo, s.rubro));
}

std::vector<ListaProductos::Articulo> ListaProductos::DelTipo(const Seleccion& s) const
{
    return leer(Condicion(m_db, s.tipo, s.rubro));
}

QString ListaProductos::Condicion(DB_Dll& db, const QString& tipo, const QString& rubro)
{
    UtilidadesComunes& u = gUtilidades();
    // Both values are right-aligned in four characters before SQLValue quotes them; for example a
    // type "CU" would be sent as "  CU".
    QString condicion = QStringLiteral(" WHERE IDTIPO=") + db.SQLValue(Variant(u.AlinearDerecha(tipo, Variant(4))));
    if (!rubro.isEmpty())
        condicion += QStringLiteral(" AND IDRUBRO=") + db.SQLValue(Variant(u.AlinearDerecha(rubro, Variant(4))));
    return condicion;
}

QString ListaProductos::Item(const Articulo& a)
{
    return a.codigo.trimmed() + QStringLiteral(" - ") + a.descripcion.trimmed();
}

std::vector<ListaProductos::Articulo> ListaProductos::leer(const QString& condicion) const
{
    std::vector<Articulo> articulos;
    ado::Recordset rs;
    m_db.AbrirRecordset(QStringLiteral("SELECT * FROM V_MA_ARTICULOS ") + condicion, rs);
    UtilidadesComunes& u = gUtilidades();
    // A recordset that failed to open has State 0, so the loop yields an empty list instead of
    // reading from it.
    for (; rs.State() != 0 && !rs.EOF_(); rs.MoveNext())
        articulos.push_back({u.ValorATexto(rs.Fields(QStringLiteral("IdArticulo")).Value()),
                             u.ValorATexto(rs.Fields(QStringLiteral("Descripcion")).Value())});
    return articulos;
}
