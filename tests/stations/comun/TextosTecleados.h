#pragma once
// The texts an operator may type where a weight goes, and the one answer every
// path of both weighing stations gives to each, in every mode and on both
// regional profiles: a text that is no number is refused with the weight's
// message and stores nothing; "12,5" and "12.5" store 12.5. What an empty field
// means is each path's own (0 kg, below the minimum; or no weight given).
#include "platform/runtime/Regional.h"
#include <QString>
#include <gtest/gtest.h>
#include <string>

struct TextoTecleado {
    const char* texto; // UTF-8
    bool numero;       // reads 12.5

    QString qtexto() const { return QString::fromUtf8(texto); }
};

inline constexpr TextoTecleado kTextosTecleados[] = {
    {"12,,5", false}, {"1,2,3", false}, {"1.2.3", false}, {"", false}, {"abc", false},
    {"1e3", false},   {"\u0663", false}, {"12,5", true},  {"12.5", true},
};

inline const QString kPesoNoEsNumero = QStringLiteral("El peso ingresado no es un numero valido!");
inline const QString kPesoMenor = QStringLiteral("El kilaje ingresado es menor al minimo permitido!");

// The profile a test case runs under, by name.
inline Regional PerfilRegional(const std::string& nombre)
{
    return nombre == "en" ? Regional::english() : Regional::spanish();
}
