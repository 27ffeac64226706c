// Scale labels taken apart: candidates, sign and start rules, every mask, the
// decimal factor and the correction by unit, as tables.
#include "platform/runtime/RuntimeError.h"
#include "stations/romaneo/EtiquetaBalanza.h"
#include <gtest/gtest.h>

namespace {

using namespace EtiquetaBalanza;

// Table tests for the scale-label helpers, called in the order the caller uses them. EsCandidata
// decides whether a text may be a label, and SignoYPosicion strips a leading minus into signo and
// sets the start position. FactorDecimales turns the decimals setting into a divisor,
// AplicarMascara cuts the code, quantity and amount out of the label, and CorregirPorUnidad
// adjusts the quantity for the article's unit. Each row is traced with its input, so a failing row
// names itself.
TEST(EtiquetaBalanza, FactorDecimales)
{
    struct Caso {
        const char* cuenta;
        std::optional<double> factor;
    };
    // Only a count from 0 to 4 gives a power of ten; a leading blank is accepted and a non-number
    // counts as 0. Five and above, fractions and negatives give no factor, which the T and Q masks
    // later reject.
    for (const Caso& c : {Caso{"", 1.0}, Caso{"0", 1.0}, Caso{"x", 1.0}, Caso{"1", 10.0}, Caso{"2", 100.0},
                          Caso{" 3", 1000.0}, Caso{"4", 10000.0}, Caso{"5", std::nullopt}, Caso{"2.5", std::nullopt},
                          Caso{"-1", std::nullopt}}) {
        SCOPED_TRACE(c.cuenta);
        EXPECT_EQ(FactorDecimales(QString::fromLatin1(c.cuenta)), c.factor);
    }
}

TEST(EtiquetaBalanza, CandidatasYReglasDeSigno)
{
    struct Caso {
        const char* codigo;
        bool candidata;
        const char* queda; // after the sign rules
        int inicio, signo;
    };
    // A leading minus becomes signo -1 and is removed from the code. Inicio is 2 for 2123450012507
    // and 1 for 012345012345, and the padded 14-character row, 12 once trimmed, still starts at 2.
    // Thirteen digits beginning with 1, a 13-character text that is not all digits, and other
    // lengths are not candidates.
    for (const Caso& c : {
             Caso{"2123450012507", true, "2123450012507", 2, 1},
             Caso{"-2123450012507", true, "2123450012507", 2, -1},
             Caso{"012345012345", true, "012345012345", 1, 1},
             Caso{"0123450123456", true, "0123450123456", 2, 1},
             Caso{"-012345012345", true, "012345012345", 1, -1},
             Caso{"7123450123456", true, "7123450123456", 2, 1},
             Caso{"ABCDEFGHIJKL", true, "ABCDEFGHIJKL", 1, 1},         // any 12 characters
             Caso{" 212345001250 ", true, " 212345001250 ", 2, 1},     // 12 once trimmed, 14 in all
             Caso{"1123450012507", false, "", 0, 0},                   // 13 digits beginning with 1
             Caso{"212345001250A", false, "", 0, 0},                   // not a number
             Caso{"1234", false, "", 0, 0},
             Caso{"77123456789012", false, "", 0, 0},
         }) {
        SCOPED_TRACE(c.codigo);
        const QString codigo = QString::fromLatin1(c.codigo);
        EXPECT_EQ(EsCandidata(codigo), c.candidata);
        if (!c.candidata)
            continue;
        const Etiqueta e = SignoYPosicion(codigo);
        EXPECT_EQ(e.codigo, QString::fromLatin1(c.queda));
        EXPECT_EQ(e.inicio, c.inicio);
        EXPECT_EQ(e.signo, c.signo);
    }
}

TEST(EtiquetaBalanza, CadaMascara)
{
    // Caller's values before the step: cantidad 9, importe 7.
    struct Caso {
        const char* mascara;
        const char* codigo; // as typed
        const char* decimales;
        const char* codigoFinal;
        double cantidad;
        double importe;
    };
    // Worked row: 2CCCCCTTTTTT0 on 2123450012507 with factor 100 gives the code 12345, the five
    // digits after the leading 2. TTTTTT reads 001250, and 1250/100 = 12.5 becomes importe, with
    // cantidad set to signo 1. P fields are read in thousandths as quantity (0CCCCCPPPPPP: 500123
    // → 500.123) and leave importe at 7. An unknown mask keeps every value.
    const Caso casos[] = {
        {"2CCCCCTTTTTT0", "2123450012507", "2", "12345", 1, 12.5},
        {"2cccccTTTTTT0", "-2123450012507", "2", "12345", -1, -12.5},
        {"2CCCCCTTTTTT0", " 212345001250 ", "2", " 212345001250 ", 1, 7}, // neither 12 nor 13: code kept
        {"2CCCCCTTTTTT0", "212345001250", "0", "21234", 1, 500125},       // 12: six from 6
        {"0CCCCCPPPPPP", "0123450012345", "", "12345", 500.123, 7},   // six from 6
        {"0CCCCCTTTTT", "0123450012345", "2", "23450", 1, 12.34},
        {"CCCCCTTTTTT", "012345001234", "2", "01234", 1, 5001.23},  // 12: six from s+5
        {"CCCCCTTTTTT", "0123450012345", "2", "12345", 1, 12.34},
        {"CCCC0TTTTTT", "0123400012345", "", "1234", 1, 7},
        {"CCCCCCTTTTT", "0123456012345", "1", "123456", 1, 123.4},
        {"CCCCC0PPPPP", "0123450012345", "", "12345", 9, 7},
        {"CCCCC0QQQQQ", "0123450012345", "", "12345", 9, 7},
        {"CCCCCCPPPPP", "0123456012345", "", "123456", 1.234, 7},
        {"CCCCCTTTTT", "0123450012345", "2", "23450", 1, 12.34},
        {"CCCCTTTTT", "0123450012345", "2", "3450", 1, 12.34},
        {"CCCCCCQQQQQ", "0001234012345", "0", "1234", 1234, 7},      // the code read as a number
        {"CCCCCCQQQQQ", "-001234012345", "0", "-1234", 1234, 7},     // the sign goes to the code
        {"00CCCCPPPPP", "0123450012345", "", "3450", 1.234, 7},
        {"00CCCCQQQQQ", "-012345012345", "1", "2345", -123.4, 7},
        {"0CCCCCPPPPP", "0123450012345", "", "23450", 1.234, 7},
        {"0CCCCCQQQQQ", "0123450012345", "2", "23450", 12.34, 7},
        {"7CCCPPPPPP", "7123450012345", "", "234", 1.234, 7},
        {"CCCCCPPPPPP", "0123450012345", "", "23450", 1.234, 7},
        {"NADA", "0123450012345", "", "0123450012345", 9, 7},           // unknown mask
        {"", "-2123450012507", "", "2123450012507", 9, 7},              // no mask: only the sign rule
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.mascara) + " " + c.codigo);
        const QString codigo = QString::fromLatin1(c.codigo);
        ASSERT_TRUE(EsCandidata(codigo));
        Etiqueta e = SignoYPosicion(codigo);
        // Nine and seven are the caller's earlier values, so a row expecting them proves the mask
        // left that field alone.
        double cantidad = 9;
        Money importe = Money::fromInt(7);
        // The decimals pass through FactorDecimales first, as the caller does, so an empty setting
        // divides by 1.
        AplicarMascara(QString::fromLatin1(c.mascara), FactorDecimales(QString::fromLatin1(c.decimales)), e, cantidad,
                       importe);
        EXPECT_EQ(e.codigo, QString::fromLatin1(c.codigoFinal));
        EXPECT_DOUBLE_EQ(cantidad, c.cantidad);
        EXPECT_EQ(importe, Money::fromDouble(c.importe));
    }
}

TEST(EtiquetaBalanza, SinFactorLasMascarasTyQFallanYLasDePesoNo)
{
    const std::optional<double> sinFactor = FactorDecimales(QStringLiteral("5"));
    // With no factor, each mask holding T or Q throws RuntimeError 11, while the P mask below
    // still reads 01234 as 1.234.
    for (const char* mascara : {"2CCCCCTTTTTT0", "CCCCCTTTTT", "0CCCCCQQQQQ", "CCCCCCQQQQQ"}) {
        SCOPED_TRACE(mascara);
        Etiqueta e = SignoYPosicion(QStringLiteral("0123450012345"));
        double cantidad = 0;
        Money importe;
        try {
            AplicarMascara(QString::fromLatin1(mascara), sinFactor, e, cantidad, importe);
            ADD_FAILURE() << "no error";
        } catch (const RuntimeError& err) {
            EXPECT_EQ(err.Number(), 11);
        }
    }
    Etiqueta e = SignoYPosicion(QStringLiteral("0123450012345"));
    double cantidad = 0;
    Money importe;
    AplicarMascara(QStringLiteral("0CCCCCPPPPP"), sinFactor, e, cantidad, importe);
    EXPECT_DOUBLE_EQ(cantidad, 1.234);
}

TEST(EtiquetaBalanza, CorreccionPorUnidad)
{
    struct Caso {
        const char* mascara;
        const char* unidad;
        int signo;
        double queda; // from 12.345
    };
    // With unit UN or no unit and a mask beginning with 0, a P quantity is multiplied by 1000
    // (12.345 → 12345) and a Q quantity becomes the sign, 1 or -1. The kilogram unit, matched
    // after trimming and ignoring case, leaves it at 12.345, and so does a mask without the
    // leading 0.
    for (const Caso& c : {Caso{"0CCCCCPPPPPP", "UN", 1, 12345}, Caso{"0CCCCCPPPPP", "UN", 1, 12345},
                          Caso{"0CCCCCQQQQQ", "UN", 1, 1}, Caso{"0CCCCCQQQQQ", "UN", -1, -1},
                          Caso{"0CCCCCPPPPPP", " kg ", 1, 12.345}, Caso{"0CCCCCQQQQQ", "KG", 1, 12.345},
                          Caso{"CCCCCPPPPPP", "UN", 1, 12.345}, Caso{"0CCCCCPPPPP", "", 1, 12345}}) {
        SCOPED_TRACE(std::string(c.mascara) + " " + c.unidad);
        double cantidad = 12.345;
        CorregirPorUnidad(QString::fromLatin1(c.mascara), QString::fromLatin1(c.unidad), QStringLiteral("KG"), c.signo,
                          cantidad);
        EXPECT_DOUBLE_EQ(cantidad, c.queda);
    }
}

} // namespace
