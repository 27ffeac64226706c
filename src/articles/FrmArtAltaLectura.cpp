// What putting an existing article on the screen reads besides its row, read in
// one statement before the screen is filled from the row: the settings of the price and of the product lookup, and the
// descriptions of the article's codes. Each answer is what its own read gives: a
// setting the first row's value or " " when it has none, a description the first
// row's column or "" (see ModGlobal::Cfg and DB_Dll::DatosTabla).
#include "CodigosArticulo.h"
#include "FrmArtAlta.h"
#include "data/Busqueda.h"
#include "data/DB_Dll.h"
#include "data/EventosDiferidos.h"
#include "platform/ado/Enums.h"
#include "platform/suite/ArregloControles.h"
#include "platform/suite/UtilidadesComunes.h"
#include "startup/Configuracion.h"
#include <QLabel>
#include <QLineEdit>
#include <QStringBuilder>

namespace {


// The settings AsignarDatos and the product lookup of an existing article read.
constexpr const char* kAjustes[] = {"ClasePrecioVenta", "Duve_ListaPR", "PIVA", "WS_PRODUCTINFO_URL",
                                    "WS_PRODUCTINFO_API_KEY"};

// The place of a setting in kAjustes, -1 when the joint reading does not read it.
int LugarAjuste(const QString& clave)
{
    const QStringView buscada = QStringView(clave).trimmed();
    for (int i = 0; i < int(std::size(kAjustes)); ++i)
        if (buscada.compare(QLatin1String(kAjustes[i]), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

} // namespace

FrmArtAlta::LecturaConjunta::LecturaConjunta(FrmArtAlta& pantalla) : m_pantalla(pantalla)
{
    ++m_pantalla.m_lecturasConjuntas;
}

FrmArtAlta::LecturaConjunta::~LecturaConjunta()
{
    if (--m_pantalla.m_lecturasConjuntas > 0)
        return;
    m_pantalla.m_leido.clear();
    m_pantalla.MostrarProcesoPendiente();
}

void FrmArtAlta::Proceso(const QString& texto)
{
    if (m_lecturasConjuntas > 0)
        m_procesoPendiente = texto;
    else
        LblProceso->setText(texto);
}

void FrmArtAlta::MostrarProcesoPendiente()
{
    if (!m_procesoPendiente)
        return;
    LblProceso->setText(*m_procesoPendiente);
    m_procesoPendiente.reset();
}

std::vector<FrmArtAlta::RelacionCampo> FrmArtAlta::RelacionesCampos(const ado::Recordset* fila) const
{
    if (!m_relacionesHalladas) {
        m_relacionesHalladas = true;
        for (QLabel* etiqueta : lblDesc) {
            const QString dato = etiqueta->property(arreglo::kCampoDatos).toString().trimmed();
            for (QLineEdit* campo : txtfields) {
                const QString tag = campo->property("Tag").toString().trimmed();
                if (tag.isEmpty() || tag.compare(QLatin1String("FECHA"), Qt::CaseInsensitive) == 0
                    || dato.compare(campo->property(arreglo::kCampoDatos).toString().trimmed(), Qt::CaseInsensitive) != 0)
                    continue;
                const bool proveedor = tag.compare(QLatin1String("VT_PROVEEDORES"), Qt::CaseInsensitive) == 0;
                m_relaciones.push_back(
                    {etiqueta, proveedor ? QStringLiteral("MA_CUENTAS") : tag,
                     proveedor ? QStringLiteral("DESCRIPCION") : etiqueta->property("Tag").toString(),
                     dato.compare(QLatin1String("CUENTAPROVEEDOR"), Qt::CaseInsensitive) == 0 ? QStringLiteral("CODIGO") : dato, QString(),
                     campo, dato});
            }
        }
    }
    std::vector<RelacionCampo> relaciones = m_relaciones;
    for (RelacionCampo& r : relaciones) {
        const std::optional<Variant> valor = fila ? Columna(*fila, r.dato) : std::nullopt;
        r.valor = valor ? gUtilidades().ValorATexto(*valor).left(r.campo->maxLength()).trimmed() : r.campo->text().trimmed();
    }
    return relaciones;
}

QString FrmArtAlta::DescripcionRelacionada(const RelacionCampo& r)
{
    for (const Leido::Descripcion& d : m_leido.descripciones)
        if (d.valor == r.valor && d.tabla == r.tabla && d.columna == r.columna && d.clave == r.clave)
            return d.texto;
    return gDB().DatosTabla(r.tabla, r.valor, r.columna, r.clave, Variant(8), QString(), true, false).toString();
}

bool FrmArtAlta::PrecioLeido(const QString& clase, const QString& lista, const QString& codigo,
                             std::optional<QString>& precio) const
{
    const std::optional<Leido::Precio>& leido = m_leido.precio;
    if (!leido || leido->clase != clase || leido->lista != Articulos::Alinear4(lista)
        || leido->codigo != Articulos::Alinear25(codigo))
        return false;
    precio = leido->precio;
    return true;
}

QString FrmArtAlta::Ajuste(const QString& clave)
{
    const int i = m_leido.ajustes.empty() ? -1 : LugarAjuste(clave);
    return i >= 0 ? m_leido.ajustes[size_t(i)] : ModGlobal::Cfg(clave);
}

void FrmArtAlta::LeerJuntos()
{
    m_leido.clear();
    DB_Dll& db = gDB();
    // Outside a joint reading, on a closed connection or on an Oracle one (whose
    // dictionary each single read converts), every value is read on its own.
    if (m_lecturasConjuntas == 0 || !db.gOpenFlag || db.gCnn.ConnectionString().contains(QLatin1String("ORACLE"), Qt::CaseInsensitive))
        return;
    const QString tabla =
        gTablaConfiguracion.trimmed().isEmpty() ? QStringLiteral("TA_CONFIGURACION") : gTablaConfiguracion;
    // The settings' section of the statement depends only on the table: written once
    // per table. Columns get short names (c0, c1...): a column is named after its
    // expression otherwise.
    if (m_sqlAjustesTabla != tabla || m_sqlAjustes.isEmpty()) {
        m_sqlAjustesTabla = tabla;
        m_sqlAjustes = QStringLiteral("SELECT ");
        int c = 0;
        // A setting's value behind a mark, so that a row holding Null tells apart from none.
        for (const char* clave : kAjustes) {
            if (c > 0)
                m_sqlAjustes += QStringLiteral(", ");
            m_sqlAjustes += QStringLiteral("(SELECT TOP 1 '#' + ISNULL(VALOR, '') FROM ") % tabla
                            % QStringLiteral(" with(nolock) WHERE CLAVE = ")
                            % db.SQLValue(Variant(QString::fromLatin1(clave))) % QStringLiteral(") AS c")
                            % QString::number(c++);
        }
    }
    QString sql;
    sql.reserve(m_sqlAjustes.size() + 512);
    sql += m_sqlAjustes;
    std::vector<RelacionCampo> relaciones = RelacionesCampos(&lrcsArticulo);
    std::erase_if(relaciones, [](const RelacionCampo& r) { return r.valor.isEmpty(); });
    int columna = int(std::size(kAjustes));
    for (const RelacionCampo& r : relaciones)
        sql += QStringLiteral(", (SELECT TOP 1 ") % r.columna % QStringLiteral(" FROM ") % r.tabla
               % QStringLiteral(" with(nolock) WHERE LTRIM(RTRIM(") % r.clave % QStringLiteral(")) =")
               % Busqueda::Texto(r.valor) % QStringLiteral(") AS c") % QString::number(columna++);
    UtilidadesComunes& u = gUtilidades();
    // The sale price of the class and list the last article used, for the code the
    // row puts on the screen: a row of the list joined to one row, its own column
    // (an amount, read as the price step reads it).
    std::optional<Leido::Precio> precio;
    if (Articulos::ClaseDePrecioValida(ClasePrecio) && !pIdLista.isEmpty()) {
        QLineEdit* campoCodigo = Campo(QStringLiteral("IdArticulo"));
        const std::optional<Variant> id = Columna(lrcsArticulo, QStringLiteral("IdArticulo"));
        const QString codigo = id ? u.ValorATexto(*id).left(campoCodigo->maxLength()) : campoCodigo->text();
        precio = Leido::Precio{ClasePrecio, Articulos::Alinear4(pIdLista), Articulos::Alinear25(codigo), std::nullopt};
        sql += QStringLiteral(", p.precio") % ClasePrecio % QStringLiteral(" AS p0, p.idarticulo AS p1")
               % QStringLiteral(" FROM (SELECT 1 AS uno) AS f LEFT JOIN v_ma_precios p with(nolock) ON p.tipolista = 'V'"
                                " AND p.idlista = ")
               % db.SQLValue(Variant(precio->lista)) % QStringLiteral(" AND p.idarticulo = ")
               % db.SQLValue(Variant(precio->codigo));
    }
    try {
        ado::Recordset rs;
        rs.Open(db.SS_TSinonimos(sql), db.gCnn, ado::adOpenForwardOnly, ado::adLockReadOnly, ado::adCmdText);
        EventosDiferidos::TrasConsulta(db);
        if (rs.EOF_())
            return;
        int c = 0;
        for (size_t i = 0; i < std::size(kAjustes); ++i) {
            const Variant valor = rs.Fields(c++).Value();
            m_leido.ajustes.push_back(valor.isNull() ? QStringLiteral(" ") : u.ValorATexto(valor).mid(1));
        }
        for (const RelacionCampo& r : relaciones)
            m_leido.descripciones.push_back({r.tabla, r.columna, r.clave, r.valor, u.ValorATexto(rs.Fields(c++).Value())});
        if (precio) {
            if (!rs.Fields(c + 1).Value().isNull())
                precio->precio = u.ValorATexto(rs.Fields(c).Value());
            m_leido.precio = std::move(precio);
        }
    } catch (const std::exception&) {
        // A table or column a label names may be missing: its own read says so.
        m_leido.clear();
    }
}
