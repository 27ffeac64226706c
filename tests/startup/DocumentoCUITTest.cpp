// The tax-number check and the document types that ask for it.
#include "EntornoInicio.h"
#include "startup/DocumentoCUIT.h"

namespace {

TEST(CuitValido, OnceDigitosConDigitoVerificador)
{
    const std::pair<QString, bool> casos[] = {
        {"20-12345678-6", true},  {"20.12345678/6", true}, {" 20 12345678 6 ", true}, {"30000000007", true},
        {"20-12345678-5", false}, // wrong check digit
        {"2012345678", false},    // ten digits
        {"201234567860", false},  // twelve digits, even though the first eleven pass
        {"2012345678-6x", false}, {"20a12345678", false}, {"", false},
        {"00000000000", true},
    };
    for (const auto& [numero, esperado] : casos)
        EXPECT_EQ(ModGlobal::CuitValido(numero), esperado) << numero.toStdString();
}

class TiposDeDocumento : public EntornoInicio {
protected:
    void SetUp() override
    {
        EntornoInicio::SetUp();
        abrirBaseDemo();
    }
};

TEST_F(TiposDeDocumento, SoloLosTiposCuitYCuilSeControlan)
{
    EXPECT_EQ(ModGlobal::CodigoTipoDocCUIT(), "80");
    EXPECT_TRUE(ModGlobal::ValidarCUIT("20-12345678-6", "80"));
    EXPECT_FALSE(ModGlobal::ValidarCUIT("20-12345678-5", "80"));
    EXPECT_FALSE(ModGlobal::ValidarCUIT("20-12345678-5", "86")); // CUIL shares the check
    EXPECT_TRUE(ModGlobal::ValidarCUIT("cualquier cosa", "96"));  // DNI: not checked

    ado::Connection cn = demo->open();
    cn.Execute("UPDATE TA_TIPODOCUMENTO SET Descripcion = 'c.u.i.t. ' WHERE Codigo = '80'");
    cn.Close();
    EXPECT_EQ(ModGlobal::CodigoTipoDocCUIT(), "80");
    EXPECT_TRUE(ModGlobal::EsTipoDocCUIT("80"));
}

} // namespace
