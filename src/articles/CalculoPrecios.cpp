#include "CalculoPrecios.h"
#include "platform/runtime/Regional.h"
#include "platform/suite/UtilidadesComunes.h"

namespace Articulos {

namespace {


// The margin as the field shows it: the locale's decimal separator, no trailing zeros.
QString TextoRegional(Money m)
{
    QString s = m.toPlainString();
    s.replace(QLatin1Char('.'), Regional::current().decimal);
    return s;
}

} // namespace

ResultadoPrecios CalcularPrecios(const EntradaPrecios& e, const std::function<QString(const QString&)>& fmtMoneda)
{
    ResultadoPrecios r;
    const QString campo = e.Campo.compare(QStringLiteral("UTL_P1"), Qt::CaseInsensitive) == 0 ? QStringLiteral("Precio") : e.Campo;
    const Money cero;
    const Money C = e.Costo;
    Money P = e.Precio;
    const Money T = e.TasaIva == cero ? e.Piva : e.TasaIva;
    const bool conIva = !e.Exento && e.PreciosConIva;
    const double factorIva = T.toDouble() / 100 + 1;

    // Price from cost and margin: P = C + U x C / 100, with VAT when it applies.
    auto precioDesdeCosto = [&](Money U) {
        if (const auto uc = U.times(C))
            if (const auto parte = Money::fromDoubleHalfEven(uc->toDouble() / 100))
                if (const auto suma = C.plus(*parte))
                    P = *suma;
        if (conIva)
            if (const auto v = Money::fromDoubleHalfEven(factorIva * P.toDouble()))
                P = *v;
        r.TextoPrecio = fmtMoneda(P.toPlainString());
        r.PrecioActual = P;
    };

    if (e.Recalcular) {
        if (e.Utilidad > cero)
            precioDesdeCosto(e.Utilidad);
        return r;
    }
    if (campo.compare(QStringLiteral("Costo"), Qt::CaseInsensitive) == 0 && e.Utilidad > cero)
        precioDesdeCosto(e.Utilidad);
    if (campo.compare(QStringLiteral("Precio"), Qt::CaseInsensitive) != 0)
        return r;

    // Margin from the price without VAT and the cost; a zero cost gives 0.
    if (conIva)
        if (const auto v = Money::fromDoubleHalfEven(P.toDouble() / factorIva))
            P = *v;
    Money U;
    if (C != cero)
        if (const auto cien = Money::fromInt(100).times(P))
            if (const auto v = Money::fromDoubleHalfEven(cien->toDouble() / C.toDouble() - 100))
                U = *v;
    U = gUtilidades().TextoAMoneda(fmtMoneda(U.toPlainString()));
    r.UtilidadActual = U;
    r.TextoUtilidad = C >= P ? QStringLiteral("0") : TextoRegional(U);
    return r;
}

} // namespace Articulos
