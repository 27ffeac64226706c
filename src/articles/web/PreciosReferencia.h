#pragma once
// The texts of one row of the reference prices, column by column: shop, date
// ("dd/mm/yy"), price ("$ " and two decimals with the regional separator),
// quantity, "SI"/"NO" for availability and the offer's address.
#include "ClienteInfoProducto.h"
#include <QStringList>

namespace PreciosReferencia {

QStringList Fila(const PriceInfo& precio);

} // namespace PreciosReferencia
