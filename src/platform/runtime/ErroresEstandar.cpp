/*
 * Maps each standard error number to the Spanish text the program shows for it.
 */
#include "ErroresEstandar.h"

QString TextoErrorEstandar(ErrorEstandar numero)
{
    // Each enumerator has its own case. Any other number, for instance one cast from a long, falls
    // out of the switch to the generic text below.
    switch (numero) {
    case ErrorEstandar::ArgumentoNoValido: return QStringLiteral("Llamada a procedimiento o argumento no válido");
    case ErrorEstandar::Desbordamiento: return QStringLiteral("Desbordamiento");
    case ErrorEstandar::SubindiceFueraDeIntervalo: return QStringLiteral("Subíndice fuera del intervalo");
    case ErrorEstandar::DivisionPorCero: return QStringLiteral("División por cero");
    case ErrorEstandar::TiposNoCoinciden: return QStringLiteral("No coinciden los tipos");
    case ErrorEstandar::UsoNoValidoDeNull: return QStringLiteral("Uso no válido de Null");
    case ErrorEstandar::ElementoDeMatrizInexistente: return QStringLiteral("No existe el elemento de la matriz de controles");
    case ErrorEstandar::ValorDePropiedadNoValido: return QStringLiteral("Valor de propiedad no válido");
    case ErrorEstandar::ObjetoRequerido: return QStringLiteral("Se requiere un objeto");
    case ErrorEstandar::ClaveYaAsociada: return QStringLiteral("Esta clave ya está asociada con un elemento de esta colección");
    case ErrorEstandar::ClaveNoUnica: return QStringLiteral("La clave no es única en la colección");
    }
    // A number with no text of its own reads as "Error " followed by the number, so 1000 gives
    // "Error 1000".
    return QStringLiteral("Error %1").arg(long(numero));
}
