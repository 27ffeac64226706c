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

constexpr Qt::CaseSensitivity CI = Qt::CaseInsensitive;

// The settings AsignarDatos and the product lookup of an existing article read.
constexpr const char* kAjustes[] = {"ClasePrecioVenta", "Duve_ListaPR", "PIVA", "WS_PRODUCTINFO_URL",
                                    "WS_PRODUCTINFO_API_KEY"};

QString ClaveAjuste(const QString& clave) { return QLatin1Char('C') + clave.trimmed().toUpper(); }

// A price's key: class, list and article code as the price step aligns them.
QString ClavePrecio(const QString& clase, const QString& lista, const QString& codigo)
{
    const QChar s(0x1f);
    return QLatin1Char('P') + clase + s + Articulos::Alinear4(lista) + s + Articulos::Alinear25(codigo);
}

// A description's key: table, column, key column and value.
QString ClaveRelacion(const QString& tabla, const QString& columna, const QString& clave, const QString& valor)
{
    const QChar s(0x1f);
    return QLatin1Char('R') + tabla + s + columna + s + clave + s + valor;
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
                if (tag.isEmpty() || tag.compare(QLatin1String("FECHA"), CI) == 0
                    || dato.compare(campo->property(arreglo::kCampoDatos).toString().trimmed(), CI) != 0)
                    continue;
                const bool proveedor = tag.compare(QLatin1String("VT_PROVEEDORES"), CI) == 0;
                m_relaciones.push_back(
                    {etiqueta, proveedor ? QStringLiteral("MA_CUENTAS") : tag,
                     proveedor ? QStringLiteral("DESCRIPCION") : etiqueta->property("Tag").toString(),
                     dato.compare(QLatin1String("CUENTAPROVEEDOR"), CI) == 0 ? QStringLiteral("CODIGO") : dato, QString(),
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
    const auto leido = m_leido.constFind(ClaveRelacion(r.tabla, r.columna, r.clave, r.valor));
    if (leido != m_leido.cend())
        return *leido;
    return gDB().DatosTabla(r.tabla, r.valor, r.columna, r.clave, Variant(8), QString(), true, false).toString();
}

bool FrmArtAlta::PrecioLeido(const QString& clase, const QString& lista, const QString& codigo,
                             std::optional<QString>& precio) const
{
    const auto leido = m_leido.constFind(ClavePrecio(clase, lista, codigo));
    if (leido == m_leido.cend())
        return false;
    precio.reset();
    if (leido->startsWith(QLatin1Char('1')))
        precio = leido->mid(1);
    return true;
}

QString FrmArtAlta::Ajuste(const QString& clave)
{
    const auto leido = m_leido.constFind(ClaveAjuste(clave));
    return leido != m_leido.cend() ? *leido : ModGlobal::Cfg(clave);
}

void FrmArtAlta::LeerJuntos()
{
    m_leido.clear();
    DB_Dll& db = gDB();
    // Outside a joint reading, on a closed connection or on an Oracle one (whose
    // dictionary each single read converts), every value is read on its own.
    if (m_lecturasConjuntas == 0 || !db.gOpenFlag || db.gCnn.ConnectionString().contains(QLatin1String("ORACLE"), CI))
        return;
    const QString tabla =
        gTablaConfiguracion.trimmed().isEmpty() ? QStringLiteral("TA_CONFIGURACION") : gTablaConfiguracion;
    // The settings' part of the statement depends only on the table: written once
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
    QString clavePrecio;
    if (Articulos::ClaseDePrecioValida(ClasePrecio) && !pIdLista.isEmpty()) {
        QLineEdit* campoCodigo = Campo(QStringLiteral("IdArticulo"));
        const std::optional<Variant> id = Columna(lrcsArticulo, QStringLiteral("IdArticulo"));
        const QString codigo = id ? u.ValorATexto(*id).left(campoCodigo->maxLength()) : campoCodigo->text();
        clavePrecio = ClavePrecio(ClasePrecio, pIdLista, codigo);
        sql += QStringLiteral(", p.precio") % ClasePrecio % QStringLiteral(" AS p0, p.idarticulo AS p1")
               % QStringLiteral(" FROM (SELECT 1 AS uno) AS f LEFT JOIN v_ma_precios p with(nolock) ON p.tipolista = 'V'"
                                " AND p.idlista = ")
               % db.SQLValue(Variant(Articulos::Alinear4(pIdLista))) % QStringLiteral(" AND p.idarticulo = ")
               % db.SQLValue(Variant(Articulos::Alinear25(codigo)));
    }
    try {
        ado::Recordset rs;
        rs.Open(db.SS_TSinonimos(sql), db.gCnn, ado::adOpenForwardOnly, ado::adLockReadOnly, ado::adCmdText);
        EventosDiferidos::TrasConsulta(db);
        if (rs.EOF_())
            return;
        int c = 0;
        for (const char* clave : kAjustes) {
            const Variant valor = rs.Fields(c++).Value();
            m_leido.insert(ClaveAjuste(QString::fromLatin1(clave)),
                           valor.isNull() ? QStringLiteral(" ") : u.ValorATexto(valor).mid(1));
        }
        for (const RelacionCampo& r : relaciones)
            m_leido.insert(ClaveRelacion(r.tabla, r.columna, r.clave, r.valor), u.ValorATexto(rs.Fields(c++).Value()));
        if (!clavePrecio.isEmpty())
            m_leido.insert(clavePrecio, rs.Fields(c + 1).Value().isNull()
                                            ? QStringLiteral("0")
                                            : QLatin1Char('1') + u.ValorATexto(rs.Fields(c).Value()));
    } catch (const std::exception&) {
        // A table or column a label names may be missing: its own read says so.
        m_leido.clear();
    }
}
