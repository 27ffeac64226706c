// Stored user passwords: the demo's hashes, exact comparison, malformed rows.
#include "startup/ClaveUsuario.h"
#include <gtest/gtest.h>

namespace {

// A stored form, with fields split by '$', that Verificar accepts for "admin"; each case below
// changes one field at a time.
const QString kAdmin = "pbkdf2$sha256$20000$5f0c9a7e21d4b8836a1e0f4c7b29d315$"
                       "95aae7c766cc8653888be8c5e1a67f6bbedd9d56516686ccec74f6f6cca1cb64";

TEST(ClaveUsuario, VerificaExactamenteYRechazaFormasMalas)
{
    struct Caso { QString clave; QString almacenada; bool esperado; };
    // Each bad form alters one part: the count set to 0 or to a huge value, the scheme name, the
    // length of the last field, or the salt turned into non-hex text; all must fail.
    const Caso casos[] = {
        {"admin", kAdmin, true},
        {"ADMIN", kAdmin, false}, // letter case counts
        {"admin ", kAdmin, false},
        {"", kAdmin, false},
        {"admin", "admin", false}, // a plain-text column never matches
        {"", "", false},
        {"admin", QString(kAdmin).replace("$20000$", "$0$"), false},
        {"admin", QString(kAdmin).replace("pbkdf2$", "md5$"), false},
        {"admin", QString(kAdmin).left(kAdmin.size() - 2), false},
        {"admin", QString(kAdmin).replace("5f0c", "zz0c"), false},
        {"admin", QString(kAdmin).replace("$20000$", "$999999999$"), false}, // refused, not computed
    };
    for (const Caso& c : casos)
        EXPECT_EQ(ClaveUsuario::Verificar(c.clave, c.almacenada), c.esperado)
            << c.clave.toStdString() << " / " << c.almacenada.toStdString();
}

// Same password and count twice: the strings differ yet both verify, so each call draws its own
// salt; the third field carries the count given, and the password without its accents is refused.
TEST(ClaveUsuario, GenerarDaUnaSalNuevaCadaVez)
{
    const QString a = ClaveUsuario::Generar("Ñandú 1", 1000);
    const QString b = ClaveUsuario::Generar("Ñandú 1", 1000);
    EXPECT_NE(a, b);
    EXPECT_TRUE(a.startsWith("pbkdf2$sha256$1000$"));
    EXPECT_TRUE(ClaveUsuario::Verificar("Ñandú 1", a));
    EXPECT_TRUE(ClaveUsuario::Verificar("Ñandú 1", b));
    EXPECT_FALSE(ClaveUsuario::Verificar("Nandu 1", a));
}

} // namespace
