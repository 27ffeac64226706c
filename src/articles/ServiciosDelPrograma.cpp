/*
 * Builds the services table with all six entries filled, so none of the ServiciosArticulo wrappers
 * falls back to its empty-entry result.
 */
#include "ServiciosDelPrograma.h"
#include "CodigosClasificacion.h"
#include "ModGruposEmp.h"
#include "articles/web/Rt_ImgThumbs.h"
#include "data/DB_Dll.h"
#include "stations/romaneo/ResolucionArticulo.h"

ServiciosArticulo ServiciosDelPrograma()
{
    ServiciosArticulo s;
    // Each call builds a new resolver, or classification finder, on gDB(); none is kept between
    // calls.
    s.ExisteArticulo = [](const QString& codigo) {
        QString copia = codigo; // the resolution writes the code it found back
        return ResolucionArticulo(gDB()).ExisteArticulo(copia);
    };
    s.ElCodigo = [](const QString& tabla, QString& descripcion) {
        return CodigosClasificacion(gDB()).ElCodigo(tabla, descripcion);
    };
    s.ActualizaGEmpresas = [](const QString& tabla, int tipo, const QString& clave) {
        ModGruposEmp::ActualizaGEmpresas(tabla, tipo, clave);
    };
    s.RutaCompleta = &Rt_ImgThumbs::RutaCompleta;
    s.GenerarMiniaturas = [](QString& carpeta, const QString& archivo, const QString& codigo, int numero,
                             QString& guardado, bool jpg) {
        return Rt_ImgThumbs::GenerarMiniaturas(carpeta, archivo, codigo, numero, guardado, jpg);
    };
    s.BorrarImagenes = &Rt_ImgThumbs::BorrarImagenes;
    return s;
}
