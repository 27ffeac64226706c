#pragma once
// Decimal digits written backwards into a buffer that ends at `fin`: the quick
// texts of whole numbers and amounts share it. Returns where the digits begin.
#include <cstdint>

inline char16_t* DigitosHaciaAtras(char16_t* fin, std::uint64_t valor)
{
    do {
        *--fin = char16_t(u'0' + valor % 10);
        valor /= 10;
    } while (valor != 0);
    return fin;
}
