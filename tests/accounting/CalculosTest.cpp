// The conversions of entry numbers and the two small calculations of the
// accounting rules: text alone, no database.
#include "accounting/Lbc_Asiento.h"
#include "platform/runtime/RuntimeError.h"
#include <gtest/gtest.h>

namespace {

// The error number a call throws (0 when it returns).
template <typename F>
long ErrorDe(F&& llamada)
{
    try {
        llamada();
    } catch (const RuntimeError& e) {
        return e.Number();
    }
    return 0;
}

TEST(NumerosDeAsiento, DisplayFormAndItsParts)
{
    const QDateTime marzo(QDate(2025, 3, 14), QTime(10, 0));
    // The month comes from the date and the number is padded to seven digits: 125 in March is
    // "03-0000125".
    EXPECT_EQ(Lbc_Asiento::FormatDisplayNroAsiento(Variant(125), marzo), "03-0000125");
    // A number longer than seven digits is kept whole, and a text of digits is taken as a number.
    EXPECT_EQ(Lbc_Asiento::FormatDisplayNroAsiento(Variant("12345678"), QDateTime(QDate(2025, 11, 1), QTime())),
              "11-12345678");
    // A text with non-digits and a null both throw, with the numbers 13 and 94.
    EXPECT_EQ(ErrorDe([&] { Lbc_Asiento::FormatDisplayNroAsiento(Variant("12a"), marzo); }), 13);
    EXPECT_EQ(ErrorDe([&] { Lbc_Asiento::FormatDisplayNroAsiento(Variant::null(), marzo); }), 94);

    const struct {
        const char* texto;
        const char* numero;
        const char* display;
    } casos[] = {
        {"03-0000125", "125", "03-0000125"},
        {"03125", "3125", "03-0000125"},
        {"03-125", "125", "03-0000125"},
        {"3-125", "125", "03-0000125"},    // the month is what stands before the "-"
        {" 3 - 125 ", "125", "03-0000125"},
        {"0312", "312", "03-0000012"},
        {"12", "12", "12"},                // fewer than three characters: as typed
        {"03-", "0", "03-"},
        {"", "0", ""},
    };
    // Each text is checked twice: the number column against FormatNroAsiento and the display
    // column against FMTNroAsiento.
    for (const auto& c : casos) {
        EXPECT_EQ(Lbc_Asiento::FormatNroAsiento(QString::fromUtf8(c.texto)), c.numero) << c.texto;
        EXPECT_EQ(Lbc_Asiento::FMTNroAsiento(QString::fromUtf8(c.texto)), c.display) << c.texto;
    }
}

TEST(NumerosDeAsiento, WithoutTheSeparator)
{
    const std::optional<Variant> nada;
    // A type of 2, 3 or "3" gives a 64-bit integer, type 8 or none a text. A separator given
    // removes only that separator, so "03-0000125" with "/" comes back unchanged.
    const struct {
        const char* texto;
        std::optional<Variant> tipo;
        std::optional<Variant> separador;
        Variant esperado;
        long error;
    } casos[] = {
        {"03-0000125", nada, nada, Variant("3125"), 0},
        {"03-0000125", Variant(3), nada, Variant(qint64(3125)), 0},
        {"03-0000125", Variant("3"), nada, Variant(qint64(3125)), 0},
        {"03-0000125", Variant(2), nada, Variant(qint64(3125)), 0},
        {"03-0000125", Variant(8), nada, Variant("3125"), 0},
        {"12-0000007", nada, nada, Variant("127"), 0},
        {"-125", nada, nada, Variant("0125"), 0},
        {"125", nada, nada, Variant("125"), 0},
        {"03/0000125", nada, Variant("/"), Variant("3125"), 0},
        {"03-0000125", nada, Variant("/"), Variant("03-0000125"), 0},
        {"", nada, nada, Variant(""), 0},
        {"", Variant(3), nada, Variant(), 13},
        {"99-99999999999", Variant(3), nada, Variant(), 6},
    };
    for (const auto& c : casos) {
        // The result is checked only when no error is expected; an empty text or an overlong
        // number with type 3 throws.
        Variant resultado;
        EXPECT_EQ(ErrorDe([&] { resultado = Lbc_Asiento::EliminaCarNroAsiento(QString::fromUtf8(c.texto), c.tipo, c.separador); }),
                  c.error)
            << c.texto;
        if (c.error == 0) {
            // Comparing the types tells an integer result from a text with the same digits.
            EXPECT_EQ(resultado.type(), c.esperado.type()) << c.texto;
            EXPECT_EQ(resultado.toString(), c.esperado.toString()) << c.texto;
        }
    }
}

TEST(CalculosContables, CheckDigitsOfAnAccount)
{
    // The same digits given as a number or as text yield the same check digits; a null and a text
    // of 800 nines throw.
    const struct {
        Variant cuenta;
        qint16 dv;
    } casos[] = {
        {Variant("12345"), 55},
        {Variant("123456"), 10},  // 109, reduced while 100 or more
        {Variant("1.1"), 14},     // a non-digit counts 0 but uses its weight
        {Variant(""), 0},
        {Variant("999999999999"), 59}, // 594
        {Variant(12345), 55},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Lbc_Asiento::CalculoDV(c.cuenta), c.dv) << c.cuenta.toString().toStdString();
    EXPECT_EQ(ErrorDe([] { Lbc_Asiento::CalculoDV(Variant::null()); }), 94);
    EXPECT_EQ(ErrorDe([] { Lbc_Asiento::CalculoDV(Variant(QString(800, QLatin1Char('9')))); }), 6);
}

TEST(CalculosContables, LastDayOfTheMonth)
{
    // February follows the leap-year rule, 29 in 2000 and 28 in 1900. A month outside 1 to 12, a
    // non-numeric month, an empty year or year 10000 give 0.
    const struct {
        const char* mes;
        const char* anio;
        qint16 dia;
    } casos[] = {
        {"2", "2024", 29}, {"2", "2023", 28}, {"4", "2024", 30}, {"12", "2024", 31}, {"02", "1900", 28},
        {"2", "2000", 29}, {"13", "2024", 0}, {"0", "2024", 0},  {"x", "2024", 0},   {"2", "", 0},
        {"2", "10000", 0},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Lbc_Asiento::UltimoDiaMes(QString::fromUtf8(c.mes), QString::fromUtf8(c.anio)), c.dia)
            << c.mes << "/" << c.anio;
}

} // namespace
