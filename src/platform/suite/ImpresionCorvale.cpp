#include "ImpresionCorvale.h"
#include "UtilidadesComunes.h"

ImpresionCorvale& gImpresion()
{
    static ImpresionCorvale instancia;
    return instancia;
}

void ImpresionCorvale::Inicializar(const QString& carpetaPrograma)
{
    m_carpeta = gUtilidades().CarpetaConBarra(carpetaPrograma);
    m_inicializado = true;
}
