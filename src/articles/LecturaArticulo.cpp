#include "LecturaArticulo.h"
#include "data/Busqueda.h"
#include "data/DB_Dll.h"
#include "data/EventosDiferidos.h"
#include "platform/ado/Enums.h"
#include "platform/runtime/Format.h"
#include "platform/suite/UtilidadesComunes.h"
#include <QStringBuilder>

namespace {

// The settings AsignarDatos and the product lookup of an existing article read.
constexpr const char* kAjustesLeidos[] = {"ClasePrecioVenta", "Duve_ListaPR", "PIVA", "WS_PRODUCTINFO_URL",
                                          "WS_PRODUCTINFO_API_KEY"};

// The place of a setting among kAjustesLeidos, -1 when the reading does not read it.
int lugarAjuste(const QString& clave)
{
    const QStringView buscada = QStringView(clave).trimmed();
    for (int i = 0; i < int(std::size(kAjustesLeidos)); ++i)
        if (buscada.compare(QLatin1String(kAjustesLeidos[i]), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

} // namespace

void LecturaArticulo::Leido::clear()
{
    ajustes.clear();
    descripciones.clear();
    precio.reset();
}

std::optional<QString> LecturaArticulo::Leido::Ajuste(const QString& clave) const
{
    const int i = ajustes.empty() ? -1 : lugarAjuste(clave);
    if (i < 0)
        return std::nullopt;
    return ajustes[size_t(i)];
}

std::optional<QString> LecturaArticulo::Leido::Texto(const Descripcion& d) const
{
    for (const Descripcion& leida : descripciones)
        if (leida.valor == d.valor && leida.tabla == d.tabla && leida.columna == d.columna && leida.clave == d.clave)
            return leida.texto;
    return std::nullopt;
}

std::optional<LecturaArticulo::Precio> LecturaArticulo::Leido::PrecioDe(const QString& clase, const QString& lista,
                                                                        const QString& codigo) const
{
    if (!precio || precio->clase != clase || precio->lista != lista || precio->codigo != codigo)
        return std::nullopt;
    return precio;
}

LecturaArticulo::LecturaArticulo(DB_Dll& db) : m_db(db) {}

QString LecturaArticulo::Sentencia(const Pedido& p)
{
    // The settings' section depends only on the table: written once per table.
    // Columns get short names (c0, c1...): a column is named after its
    // expression otherwise.
    if (m_sqlAjustesTabla != p.tablaAjustes || m_sqlAjustes.isEmpty()) {
        m_sqlAjustesTabla = p.tablaAjustes;
        m_sqlAjustes = QStringLiteral("SELECT ");
        int c = 0;
        // A setting's value behind a mark, so that a row holding Null tells apart from none.
        for (const char* clave : kAjustesLeidos) {
            if (c > 0)
                m_sqlAjustes += QStringLiteral(", ");
            m_sqlAjustes += QStringLiteral("(SELECT TOP 1 '#' + ISNULL(VALOR, '') FROM ") % p.tablaAjustes
                            % QStringLiteral(" with(nolock) WHERE CLAVE = ")
                            % m_db.SQLValue(Variant(QString::fromLatin1(clave))) % QStringLiteral(") AS c")
                            % QString::number(c++);
        }
    }
    QString sql;
    sql.reserve(m_sqlAjustes.size() + 512);
    sql += m_sqlAjustes;
    int columna = int(std::size(kAjustesLeidos));
    for (const Descripcion& d : p.descripciones)
        sql += QStringLiteral(", (SELECT TOP 1 ") % d.columna % QStringLiteral(" FROM ") % d.tabla
               % QStringLiteral(" with(nolock) WHERE LTRIM(RTRIM(") % d.clave % QStringLiteral(")) =")
               % Busqueda::Texto(d.valor) % QStringLiteral(") AS c") % QString::number(columna++);
    // The price: a row of the list joined to one row, its own column (an amount,
    // read as the price step reads it).
    if (p.precio)
        sql += QStringLiteral(", p.precio") % p.precio->clase % QStringLiteral(" AS p0, p.idarticulo AS p1")
               % QStringLiteral(" FROM (SELECT 1 AS uno) AS f LEFT JOIN v_ma_precios p with(nolock) ON p.tipolista = 'V'"
                                " AND p.idlista = ")
               % m_db.SQLValue(Variant(p.precio->lista)) % QStringLiteral(" AND p.idarticulo = ")
               % m_db.SQLValue(Variant(p.precio->codigo));
    return sql;
}

LecturaArticulo::Leido LecturaArticulo::Leer(const Pedido& p)
{
    Leido leido;
    if (!m_db.gOpenFlag || m_db.gCnn.ConnectionString().contains(QLatin1String("ORACLE"), Qt::CaseInsensitive))
        return leido;
    const QString sql = Sentencia(p);
    UtilidadesComunes& u = gUtilidades();
    try {
        ado::Recordset rs;
        rs.Open(m_db.SS_TSinonimos(sql), m_db.gCnn, ado::adOpenForwardOnly, ado::adLockReadOnly, ado::adCmdText);
        EventosDiferidos::TrasConsulta(m_db);
        if (rs.EOF_())
            return leido;
        int c = 0;
        for (size_t i = 0; i < std::size(kAjustesLeidos); ++i) {
            const Variant valor = rs.Fields(c++).Value();
            leido.ajustes.push_back(valor.isNull() ? QStringLiteral(" ") : u.ValorATexto(valor).mid(1));
        }
        for (Descripcion d : p.descripciones) {
            d.texto = u.ValorATexto(rs.Fields(c++).Value());
            leido.descripciones.push_back(std::move(d));
        }
        if (p.precio) {
            Precio precio = *p.precio;
            if (!rs.Fields(c + 1).Value().isNull())
                precio.precio = OperatorText(rs.Fields(c).Value());
            leido.precio = std::move(precio);
        }
    } catch (const std::exception&) {
        leido.clear();
    }
    return leido;
}
