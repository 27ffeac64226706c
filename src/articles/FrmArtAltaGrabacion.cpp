// The article screen's save and code search: the screen's values go to the save
// service and what it settled comes back into the fields.
#include "FrmArtAlta.h"
#include "CodigosClasificacion.h"
#include "data/DB_Dll.h"
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

// Takes a snapshot of the screen's fields, descriptions, boxes and flags for the save service. The
// service works on this copy and not on the widgets.
DatosArticulo FrmArtAlta::Leer() const
{
    DatosArticulo d;
    auto texto = [this](const char* campo) { return Campo(QString::fromLatin1(campo))->text(); };
    d.IdArticulo = texto("IdArticulo");
    d.Descripcion = texto("Descripcion");
    d.Precio = texto("Precio");
    d.IdUnidad = texto("IdUnidad");
    d.IdRubro = texto("IdRubro");
    d.IdTipo = texto("IdTipo");
    d.IdFamilia = texto("IdFamilia");
    d.Costo = texto("Costo");
    d.Codigo = texto("Codigo");
    d.TasaIVA = texto("TasaIVA");
    d.Utl_P1 = texto("Utl_P1");
    d.CodigoArtProveedor = texto("CodigoArtProveedor");
    d.CuentaProveedor = texto("CuentaProveedor");
    d.RutaImagen = texto("RutaImagen");
    d.DescRubro = Descripcion(QStringLiteral("IdRubro"))->text();
    d.DescTipo = Descripcion(QStringLiteral("idTipo"))->text();
    d.DescUnidad = Descripcion(QStringLiteral("IdUnidad"))->text();
    // A partially checked box is saved as 1, the same as a ticked one.
    d.Exento = Casilla(QStringLiteral("Exento"))->checkState() == Qt::Unchecked ? 0 : 1;
    d.Pesable = Casilla(QStringLiteral("Pesable"))->checkState() == Qt::Unchecked ? 0 : 1;
    // The picture counts as present whenever the large label shows any pixmap.
    d.HayImagen = imglogo->pixmap().isNull() == false;
    d.ArticuloExiste = ArticuloExiste;
    d.ArticuloNuevo = ArticuloNuevo;
    d.pIdLista = pIdLista;
    d.CarpetaImagenes = CarpetaImagenes;
    d.LongitudCodigo = LongitudCodigo;
    return d;
}

void FrmArtAlta::Escribir(const DatosArticulo& d, const ResultadoGrabacion& r)
{
    // Only the codes and the flags that the save service may have changed are written back.
    // Descriptions and amounts are left as they are on the screen.
    Campo(QStringLiteral("IdArticulo"))->setText(d.IdArticulo);
    Campo(QStringLiteral("Codigo"))->setText(d.Codigo);
    Campo(QStringLiteral("IdRubro"))->setText(d.IdRubro);
    Campo(QStringLiteral("IdTipo"))->setText(d.IdTipo);
    Campo(QStringLiteral("IdUnidad"))->setText(d.IdUnidad);
    ArticuloExiste = d.ArticuloExiste;
    ArticuloNuevo = d.ArticuloNuevo;
    pIdLista = d.pIdLista;
    HayError = r.HayError;
    // The option boxes ticked while the save ran are kept now that its
    // transaction is over, whatever became of it.
    GuardarOpcionesPendientes();
    // The rejection is shown first. Focus then moves to the rejected field only when the rejection
    // names one.
    if (r.rechazo) {
        r.rechazo->Mostrar();
        if (QLineEdit* foco = r.rechazo->campo.isEmpty() ? nullptr : Campo(r.rechazo->campo))
            enfocarRechazado(foco);
    }
}

void FrmArtAlta::BuscarCodigoLibre(QString& CodigoNuevo)
{
    // The search is left to the save service, and the free code is returned through CodigoNuevo.
    Grabacion().BuscarCodigoLibre(CodigoNuevo);
}

Variant FrmArtAlta::AltaArticulos()
{
    DatosArticulo d = Leer();
    const ResultadoGrabacion r = Grabacion().AltaArticulos(d);
    // While a save is still running, nothing is written back and the screen stays as it is.
    if (r.EnCurso)
        return Variant();
    Escribir(d, r);
    if (!d.ArticuloExiste) // a creation: empty until the article row is written
        CodArtNuevo = r.CodArtNuevo;
    return Variant();
}

void FrmArtAlta::ActualizarDatos()
{
    DatosArticulo d = Leer();
    // Follows the same path as AltaArticulos, except that no new code is kept.
    const ResultadoGrabacion r = Grabacion().ActualizarDatos(d);
    if (r.EnCurso)
        return;
    Escribir(d, r);
}

QString FrmArtAlta::ElCodigo(const QString& Tabla, QString& Descripcion)
{
    // Resolved through CodigosClasificacion on the shared database, and Descripcion is passed to
    // it by reference.
    return CodigosClasificacion(gDB()).ElCodigo(Tabla, Descripcion);
}
