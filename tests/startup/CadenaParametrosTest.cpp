// Reading the parameter string and the forms the program writes.
#include "startup/CadenaParametros.h"
#include <gtest/gtest.h>

namespace {

// One reading case: the name gtest shows, the string handed to Leer and the value each field of
// ValoresParametros must hold afterwards.
struct Caso {
    const char* nombre;
    QString texto;
    // expected values; "*" = the value held before reading
    QString adicional, menu, servidor, base, usuario, usuarioActual, passwordActual, caja;
    // Expected entregaLanzador; the two cases that set it are also the two where PasswordActual
    // must come out as kSentinela.
    bool entrega = false;
};

// Lets gtest print a failing case by its name instead of the raw bytes of the struct.
void PrintTo(const Caso& c, std::ostream* os) { *os << c.nombre; }

// Maps the "*" marker to the seeded value: a case with menu "*" has its Menu field compared with
// "menu-previo", which shows that Leer left the field as it was.
QString antes(const QString& esperado, const QString& previo) { return esperado == "*" ? previo : esperado; }

const QString kSentinela = CadenaParametros::kSentinelaClave;

class LecturaParametros : public ::testing::TestWithParam<Caso> {};

TEST_P(LecturaParametros, DaLosValoresEsperados)
{
    const Caso& c = GetParam();
    // Only these four fields are seeded, so only they can be expected as "*"; the other fields are
    // compared with the case's value as given.
    ValoresParametros v;
    v.Menu = "menu-previo";
    v.UsuarioActual = "usuario-previo";
    v.Caja = "caja-previa";
    v.PasswordActual = "clave-previa";
    CadenaParametros::Leer(c.texto, v);
    EXPECT_EQ(v.ParametroAdicional, c.adicional);
    EXPECT_EQ(v.Menu, antes(c.menu, "menu-previo"));
    EXPECT_EQ(v.Servidor, c.servidor);
    EXPECT_EQ(v.DbName, c.base);
    EXPECT_EQ(v.Usuario, c.usuario);
    EXPECT_EQ(v.UsuarioActual, antes(c.usuarioActual, "usuario-previo"));
    EXPECT_EQ(v.PasswordActual, antes(c.passwordActual, "clave-previa"));
    EXPECT_EQ(v.Caja, antes(c.caja, "caja-previa"));
    EXPECT_EQ(v.entregaLanzador, c.entrega);
}

// The cases pin the reader's rules: keys match in any letter case and values are trimmed; '=' is
// removed from a value ("a=b=c" gives "abc") and the '|' in values given to FormaDesdeIni never
// reaches the fields; a missing @Caja gives "1" but an empty one gives ""; a password equal to the
// base, ignoring case and blanks, becomes kSentinela and sets entregaLanzador; with no closing
// ';', Menu and Caja keep their previous value, DbName stays empty and ParametroAdicional keeps
// its first 18 characters; @Usuario also matches the start of @UsuarioLogeado, so the latter reads
// right only after it.
INSTANTIATE_TEST_SUITE_P(
    Casos, LecturaParametros,
    ::testing::Values(
        Caso{"AccesoDirecto", CadenaParametros::FormaAccesoDirecto("SRV01", "planta", "ana"),
             "", "", "SRV01", "planta", "ana", "ana", "", ""},
        Caso{"AccesoDirectoSinBase", CadenaParametros::FormaAccesoDirecto("SRV01", "", "ana"),
             "", "", "SRV01", "", "ana", "ana", "", ""},
        Caso{"Lanzamiento", CadenaParametros::FormaLanzamiento("SRV01:1500", "Planta", "ana", "Edita", "3"),
             "Edita", "", "SRV01:1500", "Planta", "ana", "ana", kSentinela, "3", true},
        Caso{"DesdeIni", CadenaParametros::FormaDesdeIni("S|RV", "pla|nta", "an|a", "se|creto"),
             "", "", "SRV", "planta", "ana", "ana", "secreto", "1"},
        Caso{"MinusculasYBlancos", " @server = srv ;x; @dbname =  base ; @caja = 7 ; @usuario=u;",
             "", "", "srv", "base", "u", "u", "*", "7"},
        Caso{"CajaFalta", "@Server=a;@DbName=b;@Usuario=c;", "", "", "a", "b", "c", "c", "*", "1"},
        Caso{"CajaVacia", "@Caja=;", "", "", "", "", "", "", "*", ""},
        Caso{"SinClaves", "hola mundo", "", "", "", "", "", "", "*", "1"},
        Caso{"LogeadoAntesDeUsuario", "@UsuarioLogeado=pepe; @Usuario=ana;",
             "", "", "", "", "Logeadopepe", "pepe", "*", "1"},
        Caso{"UsuarioLogeadoVacio", "@Usuario=ana; @UsuarioLogeado = ;", "", "", "", "", "ana", "ana", "*", "1"},
        Caso{"LogeadoDistinto", "@Usuario=ana; @UsuarioLogeado=pepe;", "", "", "", "", "ana", "pepe", "*", "1"},
        Caso{"ClaveConIguales", "@DbName=b;@Password=a=b=c;", "", "", "", "b", "", "", "abc", "1"},
        Caso{"ClaveIgualBaseSinCaso", "@DbName=Planta;@Password= PLANTA ;", "", "", "", "Planta", "", "", kSentinela,
             "1", true},
        Caso{"MenuSinCierreConservaElPrevio", "@Caja=2; @Menu=M7", "", "*", "", "", "", "", "*", "2"},
        Caso{"CajaSinCierreConservaLaPrevia", "@Menu=M7; @Caja=2", "", "M7", "", "", "", "", "*", "*"},
        Caso{"BaseSinCierreQuedaVacia", "@Password=x; @DbName=planta", "", "", "", "", "", "", "x", "1"},
        Caso{"AdicionalSinCierreCorto", "@Caja=1;@ParametroAdicional=Edita", "Edita", "", "", "", "", "", "*", "1"},
        Caso{"AdicionalSinCierreLargo", "@ParametroAdicional=ABCDEFGHIJKLMNOPQRSTUVWXYZ", "ABCDEFGHIJKLMNOPQR", "",
             "", "", "", "", "*", "1"}),
    [](const auto& info) { return std::string(info.param.nombre); });

} // namespace
