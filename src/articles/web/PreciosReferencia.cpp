/*
 * Turns one PriceInfo into the six texts of a reference-price row; an invalid date leaves its
 * column empty and the quantity is written as a plain integer.
 */
#include "PreciosReferencia.h"
#include "platform/runtime/Format.h"

namespace PreciosReferencia {

QStringList Fila(const PriceInfo& precio)
{
    return {precio.commerce,
            precio.priceDate.isValid() ? Format(Variant(precio.priceDate), QStringLiteral("dd/mm/yy")) : QString(),
            QStringLiteral("$ ") + Format(Variant(precio.currentPrice), QStringLiteral("########0.00")),
            QString::number(precio.availableQuantity),
            precio.isAvailable ? QStringLiteral("SI") : QStringLiteral("NO"),
            precio.url};
}

} // namespace PreciosReferencia
