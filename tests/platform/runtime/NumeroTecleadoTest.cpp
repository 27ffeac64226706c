// The one rule for a number the operator types, on both regional profiles.
#include "platform/runtime/NumeroTecleado.h"
#include "platform/runtime/Regional.h"
#include <gtest/gtest.h>

namespace {

TEST(NumeroTecleado, UnSeparadorComoMuchoYNadaMasQueCifras)
{
    struct Caso {
        const char* texto;
        std::optional<qint64> diezmilesimos; // nullopt: no number
    };
    const Caso casos[] = {
        {"12,,5", std::nullopt},  {"1,2,3", std::nullopt},    {"1.2.3", std::nullopt},  {"", std::nullopt},
        {"abc", std::nullopt},    {"1e3", std::nullopt},      {"\u0663", std::nullopt}, {"12,5", 125000},
        {"12.5", 125000},         {"1.234,5", std::nullopt},  {"1,234.5", std::nullopt}, {"12,", std::nullopt},
        {",", std::nullopt},      {"-", std::nullopt},        {"+", std::nullopt},       {"   ", std::nullopt},
        {"12 5", std::nullopt},   {"- 5", std::nullopt},      {"5kg", std::nullopt},     {"\uff11\uff12", std::nullopt},
        {" 007 ", 70000},         {"-3,25", -32500},          {"+,5", 5000},             {".5", 5000},
        {"0,00005", 1},           {"99999999999999,9999", 999999999999999999},
        // Digits beyond what an amount holds; leading zeros do not count.
        {"999999999999999", std::nullopt}, {"123456789012345", std::nullopt}, {"99999999999999999999", std::nullopt},
        {"-123456789012345", std::nullopt}, {"000000000000000012,5", 125000}, {"-000000000000000012,5", -125000},
        {"0000000000000099999999999999,9999", 999999999999999999}, {"00000000000000000000", 0}, {"0,0", 0},
    };
    for (const Regional& perfil : {Regional::spanish(), Regional::english()}) {
        Regional::set(perfil);
        for (const Caso& c : casos) {
            const QString texto = QString::fromUtf8(c.texto);
            SCOPED_TRACE(std::string(c.texto) + " " + char(perfil.decimal.toLatin1()));
            const std::optional<Money> leido = NumeroTecleado(texto);
            EXPECT_EQ(leido.has_value(), c.diezmilesimos.has_value());
            if (leido && c.diezmilesimos) {
                EXPECT_EQ(leido->scaled(), *c.diezmilesimos);
            }
        }
    }
    Regional::set(Regional::spanish());
}

} // namespace
