/*
 * Checks an article's typed numbers against the one typed-number rule and turns a bad one into a
 * refusal that names its field. The field table serves twice: it lists the fields that hold a
 * number, and it sets the order the save checks them in.
 */
#include "NumerosArticulo.h"
#include "platform/runtime/NumeroTecleado.h"

namespace Articulos {

namespace {

struct CampoNumerico {
    const char* campo;
    const char* mensaje;
};

// In the screen's tab order.
constexpr CampoNumerico kCamposNumericos[] = {
    {"TasaIVA", "La alicuota de IVA ingresada no es un numero valido!"},
    {"Costo", "El costo ingresado no es un numero valido!"},
    {"Utl_P1", "La utilidad ingresada no es un numero valido!"},
    {"Precio", "El precio de venta ingresado no es un numero valido!"},
};

} // namespace

std::optional<Rechazo> NumeroNoValido(const QString& campo, const QString& texto)
{
    // Digits beyond what an amount holds are no number the article can keep either.
    if (texto.trimmed().isEmpty() || NumeroTecleado(texto))
        return std::nullopt;
    // Field names match in any letter case, but the refusal carries the table's own spelling as
    // its field.
    for (const CampoNumerico& c : kCamposNumericos)
        if (campo.compare(QLatin1String(c.campo), Qt::CaseInsensitive) == 0)
            return Rechazo(QString::fromLatin1(c.mensaje), ui::vbOKOnly | ui::vbCritical, QStringLiteral("Aviso al operador..."),
                           QString::fromLatin1(c.campo));
    return std::nullopt;
}

std::optional<Rechazo> NumerosNoValidos(const DatosArticulo& d)
{
    // The texts must follow the table's order, because index i pairs with kCamposNumericos[i];
    // with a bad cost and a bad price, the cost's refusal comes back.
    const QString* textos[] = {&d.TasaIVA, &d.Costo, &d.Utl_P1, &d.Precio};
    for (std::size_t i = 0; i < std::size(kCamposNumericos); ++i)
        if (std::optional<Rechazo> no = NumeroNoValido(QString::fromLatin1(kCamposNumericos[i].campo), *textos[i]))
            return no;
    return std::nullopt;
}

} // namespace Articulos
