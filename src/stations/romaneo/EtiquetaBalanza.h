#pragma once
// Scale labels: the 12- or 13-digit bar codes that weighing and pricing scales
// print, packing a short article code and a weight, quantity or amount (a leading
// "-" marks a negative label). The article code resolution runs these steps in
// its order: the decimal factor first, then the candidate test, the sign and start
// rules and the mask before the lookup, and the correction by unit after it.
// Pure text work: no database, no dialogs.
#include "platform/runtime/Money.h"
#include <QString>
#include <optional>

namespace EtiquetaBalanza {

// The factor by which T and Q digits are divided: 1, 10, 100, 1000 or 10000 for a
// decimal count of 0 to 4 read by its leading number (empty or not a number: 0).
// Any other count gives none, and dividing by it later fails.
std::optional<double> FactorDecimales(const QString& decimales);

// True when the text reads as a number: blanks around, an optional sign, digits
// with at most one "." or ","; an empty text is not a number.
bool EsNumerico(const QString& texto);

// Where the analysis of one code stands.
struct Etiqueta {
    QString codigo;  // the code, shortened by the sign rule and the mask
    int inicio = 2;  // 1-based position where the mask's first character stands
    int signo = 1;   // +1, or -1 for a negative label
};

// True when the code looks like a scale label (13 digits beginning with 2, a
// negative one of 14, 12 or 13 beginning with 0 or 7, any 12 characters ...).
bool EsCandidata(const QString& codigo);

// The sign and start-position rules for a candidate: a leading "-" is removed
// and turns the sign negative.
Etiqueta SignoYPosicion(const QString& codigo);

// The mask in force applied to a candidate (mask literals compared without regard
// to case; an empty or unknown mask changes nothing). Values are read from the
// code as it was before the mask replaced it. Throws RuntimeError 11 when a T or Q
// value is divided and the decimal count gave no factor.
void AplicarMascara(const QString& mascara, const std::optional<double>& factor, Etiqueta& etiqueta,
                    double& cantidad, Money& importe);

// After the lookup: for the kilogram masks, a quantity read from an article not
// counted in kilograms (`unidad` differs from `unidadKg`, trimmed, any case) is
// corrected: the weight masks multiply it by 1000, the quantity mask sets the sign.
void CorregirPorUnidad(const QString& mascara, const QString& unidad, const QString& unidadKg, int signo,
                       double& cantidad);

} // namespace EtiquetaBalanza
