/*
 * Checks how ClaveRomaneo::leer splits a slaughter-list key into a side and a numeric identity,
 * and how armar joins them back. Reading trims the blanks around the key and takes its first
 * character as the side, keeping its letter case. The rest must be a plain whole number, which
 * becomes the identity. Only "D" or "d" counts as the right half. Any key whose rest is not such a
 * number throws RuntimeError 13, with the screen that read it as the source.
 */
#include "stations/comun/ClaveRomaneo.h"
#include "platform/runtime/RuntimeError.h"
#include <gtest/gtest.h>

TEST(ClaveRomaneo, LeeLadoEIdentidad)
{
    struct Caso {
        const char* clave;
        const char* lado;
        qint64 id;
        bool derecho;
    };
    const Caso casos[] = {
        {"D123", "D", 123, true},
        {"  d123 ", "d", 123, true}, // any letter case, blanks around
        {"I7", "I", 7, false},
        {"C45", "C", 45, false},     // a packing key reads as a left half here
        {"X 12", "X", 12, false},
        {"'203", "'", 203, false},   // the side goes to the statement quoted, never raw
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.clave);
        const ClaveRomaneo k = ClaveRomaneo::leer(QString::fromLatin1(c.clave), QStringLiteral("frmCuartDesp"));
        EXPECT_EQ(k.lado, QString::fromLatin1(c.lado));
        EXPECT_EQ(k.id, c.id);
        EXPECT_EQ(k.esDerecho(), c.derecho);
        EXPECT_EQ(k.idTexto(), QString::number(c.id));
    }
}

TEST(ClaveRomaneo, UnaClaveSinIdentidadNumericaEsErrorDeTipo)
{
    for (const char* clave : {"", "D", "Dx1", "D12.5", "D203'", "D203;DELETE V_MV_TROPA_STOCK", "D1 OR 1=1"}) {
        SCOPED_TRACE(clave);
        try {
            ClaveRomaneo::leer(QString::fromLatin1(clave), QStringLiteral("frmEmpaque2024"));
            ADD_FAILURE() << "accepted";
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.Number(), 13);
            EXPECT_EQ(e.Source(), QStringLiteral("frmEmpaque2024")); // the screen that read it
        }
    }
}

TEST(ClaveRomaneo, ArmaLaClaveDeUnaFilaDelRomaneo)
{
    // The number is trimmed before it is joined, so " 7 " gives "I7".
    EXPECT_EQ(ClaveRomaneo::armar(QStringLiteral("I"), QStringLiteral(" 7 ")), QStringLiteral("I7"));
    EXPECT_EQ(ClaveRomaneo::armar(QStringLiteral("D"), QStringLiteral("201")), QStringLiteral("D201"));
}
