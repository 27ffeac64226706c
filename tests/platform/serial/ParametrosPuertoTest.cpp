/*
 * Checks the parser of port settings text: accepted texts come back in one canonical form, and
 * refused texts fail both in the parser and in MSComm::comprobarSettings with kValorNoValido.
 */
#include "platform/serial/MSComm.h"
#include "platform/serial/ParametrosPuerto.h"
#include <gtest/gtest.h>

TEST(ParametrosPuerto, TextsThePortTakesComeBackInCanonicalForm)
{
    // Blanks around each field are dropped and the parity letter is upper-cased; parity N, E, O, M
    // and S, and 5 to 8 data bits are all accepted.
    const struct { const char* texto; const char* canonico; } casos[] = {
        {"9600,N,8,1", "9600,N,8,1"},
        {"9600,N,8,1.5", "9600,N,8,1.5"},
        {"9600,n,8,1", "9600,N,8,1"},
        {" 4800 , e , 7 , 2 ", "4800,E,7,2"},
        {"115200,m,5,1", "115200,M,5,1"},
        {"110,S,6,1", "110,S,6,1"},
        {"300,O,8,2", "300,O,8,2"},
    };
    for (const auto& c : casos) {
        const auto p = ParametrosPuerto::leer(QString::fromUtf8(c.texto));
        ASSERT_TRUE(p.has_value()) << c.texto;
        EXPECT_EQ(p->texto(), QString::fromUtf8(c.canonico)) << c.texto;
    }
}

TEST(ParametrosPuerto, TextsThePortCannotTakeAreRefused)
{
    // Exactly four fields are required, the speed must be a positive number and the parity a
    // single letter; 4 or 9 data bits, 3 stop bits and "1.0" are all refused.
    for (const char* texto : {"", "9600", "9600,N,8", "9600,N,8,1,0", "abc,N,8,1", "-9600,N,8,1", "0,N,8,1",
                              "9600,X,8,1", "9600,NO,8,1", "9600,N,4,1", "9600,N,9,1", "9600,N,8,3", "9600,N,8,1.0"}) {
        EXPECT_FALSE(ParametrosPuerto::leer(QString::fromUtf8(texto)).has_value()) << texto;
        try {
            MSComm::comprobarSettings(QString::fromUtf8(texto));
            ADD_FAILURE() << "accepted " << texto;
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.Number(), MSComm::kValorNoValido) << texto;
        }
    }
}
