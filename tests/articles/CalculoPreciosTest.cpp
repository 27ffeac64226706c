// Cost, margin and price kept consistent, with two configured decimals and a
// point as the decimal separator.
#include "articles/CalculoPrecios.h"
#include "platform/runtime/Regional.h"
#include "startup/ConfiguracionGlobal.h"
#include "startup/UtilidadesCompartidas.h"
#include <gtest/gtest.h>

using Articulos::CalcularPrecios;
using Articulos::EntradaPrecios;

namespace {

// Shorthand for the amounts used in the tables and the expected values.
Money M(double v) { return Money::fromDouble(v); }

// Formats through ModGlobal::FmtMoneda; its by-reference arguments are locals here, so anything it
// writes back to them is lost.
QString Fmt(const QString& texto)
{
    Variant decimales(qint64(-1));
    bool miles = false;
    int ancho = 0;
    return ModGlobal::FmtMoneda(texto, decimales, miles, ancho).toString();
}

} // namespace

TEST(CalculoPrecios, PriceFromCostAndMarginAndMarginFromPrice)
{
    Regional::set(Regional::english());
    gCantidadDecimales = QStringLiteral("2");
    struct Caso {
        const char* nombre;
        const char* campo;
        bool recalcular;
        double costo, precio, tasa, utilidad;
        bool exento, conIva;
        const char* textoPrecio;    // nullptr: the price field is not written
        const char* textoUtilidad;  // nullptr: the margin field is not written
        double precioActual;        // -1: not computed
        double utilidadActual;      // -1000: not computed
    };
    // Worked examples: cost 100 with margin 30 gives 130.00. With VAT-inclusive prices it becomes
    // 130 × 1.21 = 157.30, while an exempt article stays at 130. A typed 157.30 with VAT gives a
    // margin of 30, and exempt it gives (157.3 − 100) / 100 × 100 = 57.3. Cost 30 with price 100
    // gives 70 / 30 × 100 = 233.33. A price of 90 on cost 100 shows 0 but keeps −10. A rate of 0
    // falls back to Piva 21, giving 157.30 again.
    const Caso casos[] = {
        {"cost 100, margin 30", "Utl_P1", true, 100, 0, 21, 30, false, false, "130.00", nullptr, 130, -1000},
        {"price 150 typed", "Precio", false, 100, 150, 21, 0, false, false, nullptr, "50", -1, 50},
        {"price below cost", "Precio", false, 100, 90, 21, 0, false, false, nullptr, "0", -1, -10},
        {"price equal to cost", "Precio", false, 100, 100, 21, 0, false, false, nullptr, "0", -1, 0},
        {"cost 0", "Precio", false, 0, 50, 21, 0, false, false, nullptr, "0", -1, 0},
        {"margin rounded to the decimals", "precio", false, 30, 100, 21, 0, false, false, nullptr, "233.33", -1, 233.33},
        {"margin 0 typed", "Utl_P1", true, 100, 77, 21, 0, false, false, nullptr, nullptr, -1, -1000},
        {"negative margin typed", "Utl_P1", true, 100, 77, 21, -5, false, false, nullptr, nullptr, -1, -1000},
        {"cost changed, margin 0", "Costo", false, 120, 77, 21, 0, false, false, nullptr, nullptr, -1, -1000},
        {"cost changed, margin 30", "COSTO", false, 200, 77, 21, 30, false, false, "260.00", nullptr, 260, -1000},
        {"VAT: cost 100, margin 30", "Utl_P1", true, 100, 0, 21, 30, false, true, "157.30", nullptr, 157.3, -1000},
        {"VAT: price 157.30 typed", "Precio", false, 100, 157.3, 21, 0, false, true, nullptr, "30", -1, 30},
        {"exempt: cost 100, margin 30", "Utl_P1", true, 100, 0, 21, 30, true, true, "130.00", nullptr, 130, -1000},
        {"exempt: price 157.30 typed", "Precio", false, 100, 157.3, 21, 0, true, true, nullptr, "57.3", -1, 57.3},
        {"rate 0 takes PIVA", "Utl_P1", true, 100, 0, 0, 30, false, true, "157.30", nullptr, 157.3, -1000},
        {"tiny margin times tiny cost", "Utl_P1", true, 0.0001, 0, 21, 12.5, false, false, "0.00", nullptr, 0.0001, -1000},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        EntradaPrecios e;
        e.Campo = QString::fromUtf8(c.campo);
        e.Recalcular = c.recalcular;
        e.Costo = M(c.costo);
        e.Precio = M(c.precio);
        e.TasaIva = M(c.tasa);
        e.Utilidad = M(c.utilidad);
        e.Exento = c.exento;
        e.PreciosConIva = c.conIva;
        // Piva is always 21, which the rate-0 case relies on.
        e.Piva = M(21);
        const auto r = CalcularPrecios(e, Fmt);
        // Presence is compared first, and a value is read only when both sides have one, so a
        // wrong presence is reported once.
        EXPECT_EQ(r.TextoPrecio.has_value(), c.textoPrecio != nullptr);
        if (c.textoPrecio && r.TextoPrecio) {
            EXPECT_EQ(*r.TextoPrecio, QString::fromUtf8(c.textoPrecio));
        }
        EXPECT_EQ(r.TextoUtilidad.has_value(), c.textoUtilidad != nullptr);
        if (c.textoUtilidad && r.TextoUtilidad) {
            EXPECT_EQ(*r.TextoUtilidad, QString::fromUtf8(c.textoUtilidad));
        }
        // The sentinels −1 and −1000 stand for an expected nullopt.
        EXPECT_EQ(r.PrecioActual.has_value(), c.precioActual != -1);
        if (r.PrecioActual) {
            EXPECT_EQ(*r.PrecioActual, M(c.precioActual));
        }
        EXPECT_EQ(r.UtilidadActual.has_value(), c.utilidadActual != -1000);
        if (r.UtilidadActual) {
            EXPECT_EQ(*r.UtilidadActual, M(c.utilidadActual));
        }
    }
}

TEST(CalculoPrecios, TheMarginShowsTheLocaleSeparatorAndOverflowKeepsThePrice)
{
    Regional::set(Regional::spanish());
    gCantidadDecimales = QStringLiteral("2");
    EntradaPrecios e;
    e.Campo = QStringLiteral("Precio");
    e.Costo = M(100);
    e.Precio = M(112.5);
    // Cost 100 with price 112.5 gives (112.5 − 100) / 100 × 100 = 12.5, shown with the Spanish
    // comma.
    EXPECT_EQ(CalcularPrecios(e, Fmt).TextoUtilidad, QStringLiteral("12,5"));

    // Margin times cost out of the amount's range: the price read is kept.
    e.Campo = QStringLiteral("Utl_P1");
    e.Recalcular = true;
    e.Costo = Money::fromInt(900000000000000);
    e.Utilidad = M(100);
    // An identity formatter is enough here, since only PrecioActual is checked.
    const auto r = CalcularPrecios(e, [](const QString& t) { return t; });
    ASSERT_TRUE(r.PrecioActual);
    // The price read earlier, 112.5, comes back unchanged.
    EXPECT_EQ(*r.PrecioActual, M(112.5));
    // The locale is restored so that later tests see English.
    Regional::set(Regional::english());
}
