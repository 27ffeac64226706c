// The registry's province, by name or by its own number, as a province code of
// the demo's TA_ESTADOS (codes right-aligned in 4).
#include "CuentasDemo.h"
#include "customers/CodProvincia.h"

namespace {

using CodProvinciaDemo = CuentasDemo;

TEST_F(CodProvinciaDemo, NamesAndNumbersGiveTheTableCode)
{
    const struct {
        const char* prov;
        const char* codigo;
    } casos[] = {
        {"Córdoba", "4"},            // by its row's description
        {"CORDOBA", "4"},            // the table, letter case ignored
        {"3", "4"},                  // the registry's number of Córdoba
        {"9", "15"},                 // Salta
        {"0", "0"},                  // the capital
        {"Ciudad Autonoma de Buenos Aires", "0"},
        {"15", ""},                  // the registry has no 15
        {"Atlantida", ""},
        {"", ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ModCuitAFIP::CodProvincia(gDB(), QString::fromUtf8(c.prov)), QString::fromUtf8(c.codigo)) << c.prov;
}

TEST_F(CodProvinciaDemo, WithoutItsRowANameIsTranslatedAndAMissingOneDigitCodeTriesItsZeroForm)
{
    Ejecutar("UPDATE TA_ESTADOS SET Descripcion = 'Provincia de Cordoba' WHERE Codigo = '   4'");
    EXPECT_EQ(ModCuitAFIP::CodProvincia(gDB(), QStringLiteral("Córdoba")), "4");
    Ejecutar("UPDATE TA_ESTADOS SET Codigo = '  04' WHERE Codigo = '   4'");
    EXPECT_EQ(ModCuitAFIP::CodProvincia(gDB(), QStringLiteral("3")), "04");
    EXPECT_EQ(ModCuitAFIP::CodProvincia(gDB(), QStringLiteral("Córdoba")), "04");
    Ejecutar("DELETE FROM TA_ESTADOS WHERE Codigo = '  12'");
    EXPECT_EQ(ModCuitAFIP::CodProvincia(gDB(), QStringLiteral("Mendoza")), "") << "a two-digit code has no zero form";
}

} // namespace
