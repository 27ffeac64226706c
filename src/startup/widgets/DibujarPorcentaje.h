#pragma once
// A percentage bar drawn into a label the caller owns (the spreadsheet export's
// progress): the caption centred, the bar filled from the left in the given
// colour, the caption showing inverted where the bar covers it.
#include "platform/runtime/Variant.h"
#include <QString>

class QLabel;

namespace ModGlobal {

// `color` is a suite colour number (&HBBGGRR: 255 is red). Above 100 the bar is
// clipped at the right edge.
void DibujarPorcentaje(QLabel& caja, const Variant& porcentaje, qint32& color, QString& texto);

} // namespace ModGlobal
