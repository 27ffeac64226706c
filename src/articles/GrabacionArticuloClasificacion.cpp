// The rows a save writes beside the article row: the rubro, type and unit the
// article refers to, and the article's row of the sale price list.
#include "CodigosArticulo.h"
#include "GrabacionArticulo.h"
#include "data/DB_Dll.h"
#include "data/SentenciaSQL.h"
#include "platform/suite/UtilidadesComunes.h"
#include "platform/ui/Dialogs.h"

using namespace Articulos;

namespace {

struct TablaClasificacion {
    QString nombre;      // as ElCodigo knows it
    QString tabla;       // as the statements write it
    QString columna;
    QString DatosArticulo::*codigo;
    QString DatosArticulo::*descripcion;
    QString titulo;      // the code field's caption on the screen
};

const TablaClasificacion kClasificaciones[] = {
    {QStringLiteral("v_ta_rubros"), QStringLiteral("v_ta_rubros"), QStringLiteral("idrubro"), &DatosArticulo::IdRubro,
     &DatosArticulo::DescRubro, QStringLiteral("El rubro")},
    {QStringLiteral("V_TA_TipoArticulo"), QStringLiteral("v_ta_TipoArticulo"), QStringLiteral("idTipo"),
     &DatosArticulo::IdTipo, &DatosArticulo::DescTipo, QStringLiteral("La marca")},
    {QStringLiteral("v_ta_unidad"), QStringLiteral("v_ta_unidad"), QStringLiteral("idunidad"), &DatosArticulo::IdUnidad,
     &DatosArticulo::DescUnidad, QStringLiteral("La unidad de medida")},
};

// The screen's order (unit, rubro, brand), in which the operator is asked.
constexpr int kOrdenPantalla[] = {2, 0, 1};

} // namespace

void GrabacionArticulo::Clasificacion(DatosArticulo& d, bool actualizacion, const Renombres& renombres)
{
    QString codigos[3];
    for (int i = 0; i < 3; ++i)
        codigos[i] = Alinear4(d.*kClasificaciones[i].codigo);
    // A blank code with a typed description takes the code of that description;
    // the update asks a second time for a code still blank.
    for (int pasada = 0; pasada < (actualizacion ? 2 : 1); ++pasada)
        for (int i = 0; i < 3; ++i)
            if (codigos[i].trimmed().isEmpty() && !(d.*kClasificaciones[i].descripcion).isEmpty())
                codigos[i] = m_servicios.elCodigo(kClasificaciones[i].nombre, d.*kClasificaciones[i].descripcion);
    for (int i = 0; i < 3; ++i) {
        if (codigos[i].trimmed().isEmpty() && !(d.*kClasificaciones[i].descripcion).isEmpty()) {
            throw Rechazo(QStringLiteral("No se pudo obtener el codigo de \"") + d.*kClasificaciones[i].descripcion
                              + QStringLiteral("\" en ") + kClasificaciones[i].nombre
                              + QStringLiteral(".\r\nNo se grabo el articulo."),
                          ui::vbCritical, QStringLiteral("Atención"));
        }
    }
    // A unit is always given: "UD" when none was typed; a unit row created without
    // a typed description is described "UNIDAD".
    if (codigos[2].trimmed().isEmpty())
        codigos[2] = Alinear4(QStringLiteral("UD"));
    for (int i = 0; i < 3; ++i)
        d.*kClasificaciones[i].codigo = Alinear4(codigos[i]);

    for (int i = 0; i < 3; ++i) {
        const TablaClasificacion& t = kClasificaciones[i];
        const QString descripcion = d.*t.descripcion;
        // A new code takes the description typed beside it.
        Ejecutar(SentenciaSQL::Insertar(t.tabla)
                     .texto(t.columna, Variant(codigos[i]))
                     .texto(QStringLiteral("descripcion"),
                            Variant(descripcion.isEmpty() && i == 2 ? QStringLiteral("UNIDAD") : descripcion))
                     .siFalta(t.columna));
        // The description of an existing code is shared by every article of that
        // code: it changes only when the operator agreed before the save.
        if (renombres[std::size_t(i)])
            Ejecutar(SentenciaSQL::Actualizar(t.tabla)
                         .texto(QStringLiteral("descripcion"), Variant(descripcion))
                         .dondeTexto(t.columna, Variant(codigos[i])));
    }
}

GrabacionArticulo::Renombres GrabacionArticulo::DescripcionesCambiadas(const DatosArticulo& d) const
{
    Renombres renombres{};
    for (const int i : kOrdenPantalla) {
        const TablaClasificacion& t = kClasificaciones[i];
        const QString codigo = Alinear4(d.*t.codigo);
        const QString nueva = (d.*t.descripcion).trimmed();
        // A blank code gets its code from its description; an empty box leaves the
        // stored description alone.
        if (codigo.trimmed().isEmpty() || nueva.isEmpty())
            continue;
        const std::optional<Variant> guardada =
            Valor(QStringLiteral("SELECT ISNULL(descripcion, '') FROM ") + t.tabla + QStringLiteral(" WHERE ") + t.columna
                  + QStringLiteral(" = ") + Texto(codigo));
        if (!guardada)
            continue; // a new code: created with its description, nothing to ask
        const QString anterior = guardada->toString().trimmed();
        if (anterior == nueva)
            continue;
        renombres[std::size_t(i)] =
            ui::MsgBox(t.titulo + QStringLiteral(" \"") + codigo.trimmed() + QStringLiteral("\" ya existe con la descripcion \"")
                           + anterior + QStringLiteral("\".\r\n¿Desea cambiarla por \"") + nueva
                           + QStringLiteral("\"? La descripcion es la misma para todos los articulos de ese codigo."),
                       ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2, QStringLiteral("Atención"))
            == ui::vbYes;
    }
    return renombres;
}

void GrabacionArticulo::ListaPrecios(DatosArticulo& d, const Clases& c, const QString& codigo25)
{
    const QString tipoLista = EsCompras ? QStringLiteral("C") : QStringLiteral("V");
    d.pIdLista = EsCompras ? QString() : Cfg(QStringLiteral("Duve_ListaPR"));
    if (d.pIdLista.isEmpty())
        return;
    const QString lista = Alinear4(d.pIdLista);
    const QString nombre = m_db.DatosTabla(QStringLiteral("V_MA_PRECIOSCAB"), lista, QStringLiteral("Nombre"),
                                           QStringLiteral("IdLista"), Variant(8), QString(), true, false)
                               .toString();
    Ejecutar(SentenciaSQL::Insertar(QStringLiteral("V_MA_PRECIOS"))
                 .texto(QStringLiteral("IDLISTA"), Variant(lista))
                 .numero(QStringLiteral("DESDETRIGGER"), Variant(0))
                 .texto(QStringLiteral("descripcionarticulo"), Variant(d.Descripcion.trimmed()))
                 .texto(QStringLiteral("IdArticulo"), Variant(codigo25))
                 .numero(QStringLiteral("ConIVA"), Variant(1))
                 .texto(QStringLiteral("TipoLista"), Variant(tipoLista))
                 .texto(QStringLiteral("Nombre"), Variant(nombre))
                 .numero(QStringLiteral("Costo"), Variant(d.Costo.trimmed()))
                 .numero(QStringLiteral("Utilidad"), Variant(d.Utl_P1.trimmed()))
                 .numero(QStringLiteral("Precio") + c.proveedor, Variant(d.Costo.trimmed()))
                 .numero(QStringLiteral("PRECIO") + c.venta, Variant(d.Precio.trimmed())));
    Ejecutar(SentenciaSQL::Actualizar(QStringLiteral("V_MA_PRECIOS"))
                 .numero(QStringLiteral("DESDETRIGGER"), Variant(0))
                 .numero(QStringLiteral("PRECIO") + c.venta, Variant(gUtilidades().TextoAMoneda(d.Precio).toPlainString()))
                 .dondeTexto(QStringLiteral("IDARTICULO"), Variant(codigo25))
                 .dondeTexto(QStringLiteral("IDLISTA"), Variant(lista))
                 .dondeTexto(QStringLiteral("tipolista"), Variant(tipoLista)));
}
