#pragma once
// Cost, margin and sale price of the article screen kept consistent: a margin or
// cost change computes the price from cost and margin; a price change (or an
// article put on the screen) computes the margin from price and cost. When the
// master's prices include VAT and the article is not exempt, the computed price
// includes VAT and a typed price has it removed before the margin is worked out.
//
// Amounts are fixed-point with four decimals: the margin times the cost is exact,
// every division goes through double and back with halves to even. A step whose
// amount leaves the range keeps the value it had.
#include "platform/runtime/Money.h"
#include <QString>
#include <functional>
#include <optional>

namespace Articulos {

struct EntradaPrecios {
    QString Campo;            // data field that changed: "Precio", "Costo" or "Utl_P1"
    bool Recalcular = false;  // the margin field changed
    Money Costo;              // C
    Money Precio;             // P
    Money TasaIva;            // T, percent; 0 takes Piva
    Money Utilidad;           // U, percent
    bool Exento = false;
    bool PreciosConIva = false;
    Money Piva;               // the general rate (setting "PIVA")
};

// What the screen writes: a text only for the fields that change, and the
// screen's last price and margin when they were computed.
struct ResultadoPrecios {
    std::optional<QString> TextoPrecio;
    std::optional<QString> TextoUtilidad;
    std::optional<Money> PrecioActual;
    std::optional<Money> UtilidadActual;
};

// `fmtMoneda` formats an amount's text with the configured number of decimals
// (the program's FmtMoneda(text, -1, False, 0)).
ResultadoPrecios CalcularPrecios(const EntradaPrecios& e, const std::function<QString(const QString&)>& fmtMoneda);

} // namespace Articulos
