// Account-code layout, voucher number text and payment-means classes, on the
// demo database (chart of accounts 1.1.2.2.3.3; CAJA is EF, TARJ is TJ, RIB is RI).
#include "ConexionDemo.h"
#include "TestDialogs.h"
#include "startup/Configuracion.h"
#include "accounting/ast.h"
#include <array>
#include <gtest/gtest.h>

namespace {

const std::array<const char*, 6> kNiveles = {"Capitulo", "SubCapitulo", "Rubro", "SubRubro", "Cuenta", "SubCuenta"};

struct CuentasAst : ::testing::Test {
    TestDialogs dialogos;
    ConexionDemo conexion;

    // nullptr removes the setting.
    void fijarNiveles(const std::array<const char*, 6>& valores)
    {
        for (std::size_t i = 0; i < 6; ++i) {
            const QString clave = QStringLiteral("DIGITOS_") + QString::fromLatin1(kNiveles[i]).toUpper();
            if (valores[i])
                ModGlobal::GrabaDfg(clave, Variant(QString::fromUtf8(valores[i])), QString(), false, QStringLiteral("DATOS"), false);
            else
                ModGlobal::GrabaDfg(clave, Variant(), QString(), false, QStringLiteral("DATOS"), true, true);
        }
    }
    static std::array<qint16, 6> digitos()
    {
        return {ast::gDigitosCapitulo, ast::gDigitosSubCapitulo, ast::gDigitosRubro,
                ast::gDigitosSubRubro, ast::gDigitosCuenta,      ast::gDigitosSubCuenta};
    }
    static std::array<qint16, 6> posiciones()
    {
        return {ast::gPosCapitulo, ast::gPosSubCapitulo, ast::gPosRubro, ast::gPosSubRubro, ast::gPosCuenta, ast::gPosSubCuenta};
    }
};

} // namespace

TEST_F(CuentasAst, LevelWidthsAndEndPositionsComeFromTheSettings)
{
    const struct {
        const char* caso;
        std::array<const char*, 6> valores;
        std::array<qint16, 6> digitos;
        qint16 largo;
        std::array<qint16, 6> posiciones;
    } casos[] = {
        {"demo chart", {"1", "1", "2", "2", "3", "3"}, {1, 1, 2, 2, 3, 3}, 12, {1, 2, 4, 6, 9, 12}},
        {"all 2", {"2", "2", "2", "2", "2", "2"}, {2, 2, 2, 2, 2, 2}, 12, {2, 4, 6, 8, 10, 12}},
        {"unused levels", {"1", "2", "0", "0", "0", "0"}, {1, 2, 0, 0, 0, 0}, 3, {1, 3, 3, 3, 3, 3}},
        // missing, not a number, blank before, letter after, halves to even
        {"leading-number rule", {nullptr, "abc", " 3", "3a", "2.5", "3.5"}, {0, 0, 3, 3, 2, 4}, 12, {0, 0, 3, 6, 8, 12}},
    };
    for (const auto& c : casos) {
        fijarNiveles(c.valores);
        ast::CargaDigitosCuentas();
        ast::CargaPosicionesCuentas();
        EXPECT_EQ(digitos(), c.digitos) << c.caso;
        EXPECT_EQ(ast::gLargoCuenta, c.largo) << c.caso;
        EXPECT_EQ(posiciones(), c.posiciones) << c.caso;
        EXPECT_EQ(ast::gPosFinal, c.posiciones[5]) << c.caso;
    }
}

TEST_F(CuentasAst, ALayoutBeyondSixteenBitsRaisesOverflowAndKeepsWhatWasSet)
{
    fijarNiveles({"2", "2", "2", "2", "2", "2"});
    ast::CargaDigitosCuentas();
    ast::CargaPosicionesCuentas();

    // Error 6 (overflow) reaches the caller.
    auto numeroDeError = [](void (*carga)()) -> long {
        try {
            carga();
        } catch (const RuntimeError& e) {
            return e.Number();
        }
        return 0;
    };
    fijarNiveles({"32767", "1", "0", "0", "0", "0"});
    EXPECT_EQ(numeroDeError(ast::CargaDigitosCuentas), 6) << "the sum passes 32767";
    EXPECT_EQ(ast::gDigitosCapitulo, 32767);
    EXPECT_EQ(ast::gDigitosSubCuenta, 0) << "every width is set before the sum";
    EXPECT_EQ(ast::gLargoCuenta, 12) << "the sum keeps its previous value";

    EXPECT_EQ(numeroDeError(ast::CargaPosicionesCuentas), 6) << "level 2 ends at 32768";
    EXPECT_EQ(ast::gPosCapitulo, 32767);
    EXPECT_EQ(ast::gPosSubCapitulo, 4) << "levels after the failing one keep their values";

    fijarNiveles({"40000", "0", "0", "0", "0", "0"});
    EXPECT_EQ(numeroDeError(ast::CargaDigitosCuentas), 6) << "a width beyond 32767";
}

TEST_F(CuentasAst, VoucherNumberText)
{
    const struct {
        const char* sucursal;
        const char* numero;
        const char* letra;
        const char* texto;
    } casos[] = {
        {"1", "123", "A", "0001-00000123A"},
        {"", "123", "B", "0000-00000123B"},
        {"0", "0", "C", "0000-00000000C"},
        {"abc", "x", "A", "0000-00000000A"},
        {"12345", "123456789", "A", "12345-123456789A"},
        {"-5", "7", "A", "-0005-00000007A"},
        {"2", "3", "", "0002-00000003 "},
        {"2", "3", "AB", "0002-00000003A"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ast::FormatoNroComprobante(QString::fromUtf8(c.sucursal), QString::fromUtf8(c.numero),
                                             QString::fromUtf8(c.letra)),
                  QString::fromUtf8(c.texto))
            << c.sucursal << " " << c.numero << " " << c.letra;
}

TEST_F(CuentasAst, PaymentMeansOfAnAccount)
{
    {
        ado::Connection cn = conexion.base.open();
        cn.Execute(QStringLiteral("UPDATE MA_CUENTAS SET MedioDePago = ' ef ' WHERE CodigoOpcional = 'RGAN'"));
        cn.Execute(QStringLiteral("UPDATE MA_CUENTAS SET MedioDePago = NULL WHERE CodigoOpcional = 'PROV'"));
    }
    const QString antes = QStringLiteral("sin cambio");
    const struct {
        const char* caso;
        const char* opcional;
        const char* codigo;
        bool efectivo;
        const char* descEfectivo;
        bool tarjeta;
        const char* descTarjeta;
    } casos[] = {
        {"cash by code", "", "110101001001", true, "CAJA EN PESOS", false, "CAJA EN PESOS"},
        {"code wins over optional code", "TARJ", "110101001001", true, "CAJA EN PESOS", false, "CAJA EN PESOS"},
        {"cash by optional code", "CAJA", "", true, "CAJA EN PESOS", false, "CAJA EN PESOS"},
        {"withholding", "RIB", "", true, "RETENCIONES INGRESOS BRUTOS", false, "RETENCIONES INGRESOS BRUTOS"},
        {"lower case between blanks", "RGAN", "", true, "RETENCIONES GANANCIAS", false, "RETENCIONES GANANCIAS"},
        {"card", "TARJ", "", false, "VALORES A DEPOSITAR TARJETAS", true, "VALORES A DEPOSITAR TARJETAS"},
        {"card by code", "", "110103001001", false, "VALORES A DEPOSITAR TARJETAS", true, "VALORES A DEPOSITAR TARJETAS"},
        {"Null payment means", "PROV", "", false, "PROVEEDORES", false, "PROVEEDORES"},
        // A Codigo given as the optional code: the cash test searches by code too, the card test does not.
        {"code as optional code", "110101001001", "", true, "CAJA EN PESOS", false, "sin cambio"},
        {"card code as optional code", "110103001001", "", false, "VALORES A DEPOSITAR TARJETAS", false, "sin cambio"},
        {"unknown account", "NADA", "", false, "", false, "sin cambio"},
        {"nothing to look up", "   ", "", false, "", false, "sin cambio"},
        {"code of blanks", "CAJA", "   ", false, "", false, "sin cambio"},
    };
    for (const auto& c : casos) {
        QString desc = antes;
        EXPECT_EQ(ast::CuentaEsEfectivoORetencion(QString::fromUtf8(c.opcional), desc, QString::fromUtf8(c.codigo)), c.efectivo)
            << c.caso;
        EXPECT_EQ(desc, QString::fromUtf8(c.descEfectivo)) << c.caso;
        desc = antes;
        EXPECT_EQ(ast::CuentaEsTarjeta(QString::fromUtf8(c.opcional), desc, QString::fromUtf8(c.codigo)), c.tarjeta) << c.caso;
        EXPECT_EQ(desc, QString::fromUtf8(c.descTarjeta)) << c.caso;
    }
}
