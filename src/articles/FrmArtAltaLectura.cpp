// The joint reading of an existing article put on the screen (LecturaArticulo):
// what it asks for, from the screen's description labels and the price class and
// list the last article used, and the answers the screen takes from it.
#include "CodigosArticulo.h"
#include "FrmArtAlta.h"
#include "data/DB_Dll.h"
#include "platform/suite/ArregloControles.h"
#include "platform/suite/UtilidadesComunes.h"
#include "startup/Configuracion.h"
#include <QLabel>
#include <QLineEdit>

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
    if (const std::optional<QString> texto = m_leido.Texto({r.tabla, r.columna, r.clave, r.valor, QString()}))
        return *texto;
    return gDB().DatosTabla(r.tabla, r.valor, r.columna, r.clave, Variant(8), QString(), true, false).toString();
}

bool FrmArtAlta::PrecioLeido(const QString& clase, const QString& lista, const QString& codigo,
                             std::optional<QString>& precio) const
{
    const std::optional<LecturaArticulo::Precio> leido =
        m_leido.PrecioDe(clase, Articulos::Alinear4(lista), Articulos::Alinear25(codigo));
    if (!leido)
        return false;
    precio = leido->precio;
    return true;
}

QString FrmArtAlta::Ajuste(const QString& clave)
{
    if (const std::optional<QString> leido = m_leido.Ajuste(clave))
        return *leido;
    return ModGlobal::Cfg(clave);
}

LecturaArticulo& FrmArtAlta::Lectura()
{
    // The reading works on the main connection object, which a host may have
    // released and created anew since the last one.
    if (!m_lectura || m_conexionLectura != &gDB()) {
        m_conexionLectura = &gDB();
        m_lectura = std::make_unique<LecturaArticulo>(gDB());
    }
    return *m_lectura;
}

void FrmArtAlta::LeerJuntos()
{
    m_leido.clear();
    // Outside a joint reading every value is read on its own.
    if (m_lecturasConjuntas == 0)
        return;
    LecturaArticulo::Pedido pedido;
    pedido.tablaAjustes =
        gTablaConfiguracion.trimmed().isEmpty() ? QStringLiteral("TA_CONFIGURACION") : gTablaConfiguracion;
    for (const RelacionCampo& r : RelacionesCampos(&lrcsArticulo))
        if (!r.valor.isEmpty())
            pedido.descripciones.push_back({r.tabla, r.columna, r.clave, r.valor, QString()});
    // The sale price of the class and list the last article used, for the code the
    // row puts on the screen.
    if (Articulos::ClaseDePrecioValida(ClasePrecio) && !pIdLista.isEmpty()) {
        QLineEdit* campoCodigo = Campo(QStringLiteral("IdArticulo"));
        const std::optional<Variant> id = Columna(lrcsArticulo, QStringLiteral("IdArticulo"));
        const QString codigo = id ? gUtilidades().ValorATexto(*id).left(campoCodigo->maxLength()) : campoCodigo->text();
        pedido.precio = LecturaArticulo::Precio{ClasePrecio, Articulos::Alinear4(pIdLista), Articulos::Alinear25(codigo),
                                                std::nullopt};
    }
    m_leido = Lectura().Leer(pedido);
}
