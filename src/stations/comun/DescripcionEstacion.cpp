#include "DescripcionEstacion.h"

namespace {

Rechazo avisoPiezaTomada(const QString& articulo, const QString& accion)
{
    return {QStringLiteral("La pieza '") + articulo + QStringLiteral("' ya no está en stock. No se puede ") + accion
                + QStringLiteral("."),
            ui::vbOKOnly | ui::vbExclamation, QStringLiteral("Pieza no disponible")};
}

Rechazo avisoCajaTomada(const QString&, const QString&)
{
    return {QStringLiteral("La caja ya fue tomada por otro comprobante: no se puede cambiar"), ui::vbOKOnly | ui::vbExclamation,
            QStringLiteral("Caja no disponible")};
}

DescripcionEstacion describirCuarteo()
{
    DescripcionEstacion d;
    d.piezas = QStringLiteral("V_MV_TROPA_CUARTEODESP");
    d.cabecera = QStringLiteral("V_MV_TROPA_CUARTEO_CAB");
    d.fuente = QStringLiteral("frmCuartDesp");
    d.controladoPor = QStringLiteral("CUARTEO");
    d.etiqueta = d.piezas;
    // A run holds its halves by its number alone; it takes no output rows, and
    // its piece lookup lists any free half of the lot, its article lookup every
    // article.
    d.avisoTomada = avisoPiezaTomada;
    return d;
}

DescripcionEstacion describirEmpaque()
{
    DescripcionEstacion d;
    d.piezas = QStringLiteral("V_MV_TROPA_EMPAQUE");
    d.cabecera = QStringLiteral("V_MV_TROPA_EMPAQUE_CAB");
    d.fuente = QStringLiteral("frmEmpaque2024");
    d.controladoPor = QStringLiteral("EMPAQUE");
    // The box labels' query answers to the slaughter list's name.
    d.etiqueta = QStringLiteral("V_MV_TROPA_ROMANEO");
    // An order n holds a piece with its number and TC 'EMP', so a quartering run
    // and a packing order of one number never share a piece.
    d.marcaTc = QStringLiteral("EMP");
    d.nombreTenedor = QStringLiteral("EMPAQUE");
    // A bovine order takes quartering output rows, an ovine one halves.
    d.tomaSalida = true;
    d.claveNumerica = true;
    // An ovine order's halves are of the ovine categories, and its boxes hold
    // quarters.
    d.condicionMedias = QStringLiteral(
        "(CATEGORIA =  'BR' OR CATEGORIA = 'CO' OR CATEGORIA = 'CP' OR CATEGORIA = 'CR' OR CATEGORIA = 'OV')");
    d.tituloProductosMedias = QStringLiteral("PRODUCTOS              .");
    d.productosMedias = {QStringLiteral("CUARTO DELANTERO                 COD"),
                         QStringLiteral("CUARTO CENTRAL                   COC"),
                         QStringLiteral("CUARTO TRASERO                   COT")};
    // A box is refused as a box, without an article.
    d.avisoTomada = avisoCajaTomada;
    return d;
}

} // namespace

const std::vector<DescripcionEstacion>& DescripcionEstacion::Todas()
{
    static const std::vector<DescripcionEstacion> todas{describirCuarteo(), describirEmpaque()};
    return todas;
}

const DescripcionEstacion& DescripcionEstacion::Cuarteo()
{
    return Todas()[0];
}

const DescripcionEstacion& DescripcionEstacion::Empaque()
{
    return Todas()[1];
}
