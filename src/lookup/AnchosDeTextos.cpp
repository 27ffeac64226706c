/*
 * Keeps, for each column, the largest sum of cached Latin-1 letter advances together with the text
 * that gave it, and the widest text with other letters measured whole; ancho measures the kept
 * text once and returns the largest of the three, rounded up.
 */
#include "AnchosDeTextos.h"
#include <algorithm>
#include <cmath>

AnchosDeTextos::AnchosDeTextos(const QFont& letra, int columnas) : m_medida(letra), m_columnas(size_t(std::max(0, columnas)))
{
    m_avances.fill(-1);
}

void AnchosDeTextos::considerar(int columna, QStringView texto)
{
    // `columna` is not checked: it must be below the count given to the constructor.
    Columna& c = m_columnas[size_t(columna)];
    qreal suma = 0;
    for (const QChar letra : texto) {
        if (letra.unicode() > 0xFF) {
            c.medidoFuera = std::max(c.medidoFuera, m_medida.horizontalAdvance(texto.toString()));
            return;
        }
        qreal& avance = m_avances[letra.unicode()];
        if (avance < 0)
            avance = m_medida.horizontalAdvance(letra);
        suma += avance;
    }
    if (suma > c.estimado) {
        c.estimado = suma;
        c.mayor = texto.toString();
    }
}

int AnchosDeTextos::ancho(int columna) const
{
    const Columna& c = m_columnas[size_t(columna)];
    const qreal medido = c.mayor.isEmpty() ? 0 : m_medida.horizontalAdvance(c.mayor);
    return int(std::ceil(std::max({c.estimado, medido, c.medidoFuera})));
}
