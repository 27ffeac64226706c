#include "ServiciosDelPrograma.h"
#include "articles/web/Rt_ImgThumbs.h"
#include "stations/romaneo/ResolucionArticulo.h"
#include <memory>

ServiciosArticulo ServiciosDelPrograma(DB_Dll& db)
{
    ServiciosArticulo s;
    auto resolucion = std::make_shared<ResolucionArticulo>(db);
    s.ExisteArticulo = [resolucion](const QString& codigo) {
        QString copia = codigo; // the resolution writes the code it found back
        return resolucion->ExisteArticulo(copia);
    };
    s.RutaCompleta = &Rt_ImgThumbs::RutaCompleta;
    s.GenerarMiniaturas = [](QString& carpeta, const QString& archivo, const QString& codigo, int numero,
                             QString& guardado, bool jpg) {
        return Rt_ImgThumbs::GenerarMiniaturas(carpeta, archivo, codigo, numero, guardado, jpg);
    };
    s.BorrarImagenes = &Rt_ImgThumbs::BorrarImagenes;
    return s;
}
