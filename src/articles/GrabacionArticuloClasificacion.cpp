// The rows a save writes beside the article row: the rubro, type and unit the
// article refers to, and the article's row of the sale price list.
#include "CodigosArticulo.h"
#include "GrabacionArticulo.h"
#include "data/DB_Dll.h"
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
};

const TablaClasificacion kClasificaciones[] = {
    {QStringLiteral("v_ta_rubros"), QStringLiteral("v_ta_rubros"), QStringLiteral("idrubro"), &DatosArticulo::IdRubro,
     &DatosArticulo::DescRubro},
    {QStringLiteral("V_TA_TipoArticulo"), QStringLiteral("v_ta_TipoArticulo"), QStringLiteral("idTipo"),
     &DatosArticulo::IdTipo, &DatosArticulo::DescTipo},
    {QStringLiteral("v_ta_unidad"), QStringLiteral("v_ta_unidad"), QStringLiteral("idunidad"), &DatosArticulo::IdUnidad,
     &DatosArticulo::DescUnidad},
};

} // namespace

void GrabacionArticulo::Clasificacion(DatosArticulo& d, bool actualizacion)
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
            throw Fallo{QStringLiteral("No se pudo obtener el codigo de \"") + d.*kClasificaciones[i].descripcion
                            + QStringLiteral("\" en ") + kClasificaciones[i].nombre + QStringLiteral(".\r\nNo se grabo el articulo."),
                        ui::vbCritical, QStringLiteral("Atención")};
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
        const QString codigo = Texto(codigos[i]);
        const QString descripcion = d.*t.descripcion;
        const QString nueva = descripcion.isEmpty() && i == 2 ? QStringLiteral("UNIDAD") : descripcion;
        const QString existe = QStringLiteral("exists(select ") + t.columna + QStringLiteral(" from ") + t.tabla
                               + QStringLiteral(" where ") + t.columna + QStringLiteral(" = ") + codigo
                               + QStringLiteral(") \r\n ");
        Ejecutar(QStringLiteral("if not ") + existe + QStringLiteral("insert into ") + t.tabla + QStringLiteral(" (")
                 + t.columna + QStringLiteral(", descripcion) values (") + codigo + QLatin1Char(',') + Texto(nueva)
                 + QLatin1Char(')'));
        // An empty box leaves the description every article of that code shares.
        if (!descripcion.isEmpty())
            Ejecutar(QStringLiteral("if ") + existe + QStringLiteral("update ") + t.tabla
                     + QStringLiteral(" set descripcion = ") + Texto(descripcion) + QStringLiteral(" where ") + t.columna
                     + QStringLiteral(" = ") + codigo);
    }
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
    Ejecutar(QStringLiteral("INSERT INTO V_MA_PRECIOS (IDLISTA,DESDETRIGGER,descripcionarticulo,IdArticulo,ConIVA,TipoLista, "
                            "Nombre, Costo, Utilidad,Precio")
             + c.proveedor + QStringLiteral(", PRECIO") + c.venta + QStringLiteral(") VALUES (") + Texto(lista)
             + QStringLiteral(",0,") + Texto(d.Descripcion.trimmed()) + QLatin1Char(',') + Texto(codigo25)
             + QStringLiteral(",1,") + Texto(tipoLista) + QLatin1Char(',') + Texto(nombre) + QLatin1Char(',')
             + Numero(d.Costo.trimmed()) + QLatin1Char(',') + Numero(d.Utl_P1.trimmed()) + QLatin1Char(',')
             + Numero(d.Costo.trimmed()) + QLatin1Char(',') + Numero(d.Precio.trimmed()) + QLatin1Char(')'));
    Ejecutar(QStringLiteral("UPDATE V_MA_PRECIOS SET DESDETRIGGER = 0, PRECIO") + c.venta + QLatin1Char('=')
             + Numero(gUtilidades().TextoAMoneda(d.Precio).toPlainString()) + QStringLiteral(" WHERE IDARTICULO=")
             + Texto(codigo25) + QStringLiteral(" AND IDLISTA=") + Texto(lista) + QStringLiteral(" and tipolista = ")
             + Texto(tipoLista));
}
