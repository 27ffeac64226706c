#pragma once
// The numbers the article screen takes typed (cost, sale price, margin, VAT
// rate), read by the one rule for a typed number (platform/runtime/NumeroTecleado.h)
// on both paths they reach the database by: the field's own validation and the
// save. An empty field is no number typed yet (stored as 0, as always); any other
// text that is no number, or holds more digits than an amount, is refused naming
// its field, and nothing is stored.
#include "DatosArticulo.h"
#include "data/Rechazo.h"
#include <QString>
#include <optional>

namespace Articulos {

// The refusal of `texto` typed into the field whose data field is `campo`
// ("Costo", "Precio", "Utl_P1", "TasaIVA", any letter case); nullopt for a
// number, an empty text or a field that holds no number.
std::optional<Rechazo> NumeroNoValido(const QString& campo, const QString& texto);
// The first typed number of `d` that is none, in the screen's tab order.
std::optional<Rechazo> NumerosNoValidos(const DatosArticulo& d);

} // namespace Articulos
