#pragma once
// The article screen's signal colours. The status line is yellow while the master
// catalogue or the product service is being asked and green when the catalogue
// found the code. The reference prices' rows are painted in the classic
// 0x00BBGGRR form PaintListviewItem takes: the best offer green, one out of date
// or not available red.
#include <Qt>

namespace ColoresPantallaArticulo {

inline constexpr Qt::GlobalColor kConsultando = Qt::yellow;
inline constexpr Qt::GlobalColor kEncontrado = Qt::green;

inline constexpr int kPrecioMejor = 0x00FF00;
inline constexpr int kPrecioDescartado = 0x0000FF;

} // namespace ColoresPantallaArticulo
