#include "SecuenciasDadas.h"
#include <algorithm>

void SecuenciasDadas::Anotar(qint64 corrida, qint64 secuencia, long reconexiones)
{
    Dada& d = m_dadas[corrida];
    d.mayor = std::max(d.mayor, secuencia);
    d.reconexiones = reconexiones;
}

qint64 SecuenciasDadas::Minima(qint64 corrida, long reconexiones) const
{
    const auto d = m_dadas.constFind(corrida);
    if (d == m_dadas.cend() || d->reconexiones == reconexiones)
        return 0;
    return d->mayor + 1;
}
