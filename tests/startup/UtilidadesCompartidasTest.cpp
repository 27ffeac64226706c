// The small shared routines: yes/no words, host names, amounts, file tests.
#include "startup/ConfiguracionGlobal.h"
#include "startup/UtilidadesCompartidas.h"
#include "platform/runtime/Regional.h"
#include "platform/runtime/RuntimeError.h"
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// With inclinacion true, any text that is not a known no-word counts as yes ("x" gives true). With
// it false, only known yes-words count. " SI" gives true and false in turn, so the text is not
// trimmed.
TEST(TextoABooleano, PalabrasSegunLaInclinacion)
{
    struct Caso { QString texto; bool inclinacion; bool esperado; };
    const Caso casos[] = {
        {"si", true, true},   {"x", true, true},  {"", true, false},   {"no", true, false}, {"Falso", true, false},
        {"N", true, false},   {"0", true, false}, {" SI", true, true},
        {"s", false, true},   {"x", false, false}, {"", false, false}, {"Verdadero", false, true},
        {"-1", false, true},  {" SI", false, false}, {"SI ", false, false},
    };
    for (const Caso& c : casos) {
        // The test passes a copy because TextoABooleano takes the text by reference and writes "0"
        // into an empty one.
        QString t = c.texto;
        EXPECT_EQ(ModGlobal::TextoABooleano(t, c.inclinacion), c.esperado) << c.texto.toStdString() << c.inclinacion;
        if (c.texto.isEmpty()) {
            EXPECT_EQ(t, "0"); // the caller's variable is changed
        }
    }
}

TEST(ExtraerServidor, ParteDelHost)
{
    // Everything up to the first '/' and everything from ':' on are dropped. "a/b/c" keeps "b/c",
    // so only the first slash splits, and a backslash instance name is kept whole.
    const std::pair<QString, QString> casos[] = {
        {"HOST", "HOST"}, {"HOST:1433", "HOST"}, {"x/HOST:1433", "HOST"}, {"a/b/c", "b/c"}, {":1433", ""},
        {"SRV\\INST", "SRV\\INST"}, {"", ""},
    };
    for (const auto& [entrada, esperado] : casos)
        EXPECT_EQ(ModGlobal::ExtraerServidor(entrada), esperado) << entrada.toStdString();
}

// Each test runs under the English profile, so the separators are ',' for thousands and '.' for
// decimals. TearDown puts back the caller's profile and clears gCantidadDecimales, which a test
// changes.
class FmtMonedaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        previo = Regional::current();
        Regional::set(Regional::english());
    }
    void TearDown() override
    {
        Regional::set(previo);
        gCantidadDecimales.clear();
    }
    // The decimal count is copied first, because FmtMoneda takes it by non-const reference.
    static QString fmt(const QString& monto, const Variant& decimales, bool miles, int ancho = 0)
    {
        Variant d = decimales;
        return ModGlobal::FmtMoneda(monto, d, miles, ancho).toString();
    }
    Regional previo;
};

TEST_F(FmtMonedaTest, DecimalesYSeparadores)
{
    struct Caso { QString monto; int decimales; bool miles; QString esperado; };
    // Of the negative counts, -2 drops the decimals and -1 takes the configured count. Rounding is
    // half to even at the cut: 1234567.125 keeps .12, because 2 is even, while .135 goes up to
    // .14. -0.4 rounds to "0" with no sign.
    const Caso casos[] = {
        {"1234.5", -2, false, "1234"},     // the half goes to the even neighbour
        {"1235.5", -2, false, "1236"},
        {"1234.5", -2, true, "1,234"},
        {"1234.5", 2, true, "1,234.50"},
        {"1234567.125", 2, true, "1,234,567.12"},
        {"1234567.135", 2, false, "1234567.14"},
        {"-0.5", 3, false, "-0.500"},
        {"-0.4", -2, false, "0"},
        {"0", 2, true, "0.00"},
        {"12.34567", 6, false, "12.345700"}, // amounts hold four decimals
        {"abc", -3, true, "abc"},           // returned untouched, even when not a number
        {"1.234,5", -3, false, "1.234,5"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(fmt(c.monto, c.decimales, c.miles), c.esperado) << c.monto.toStdString() << " " << c.decimales;
}

TEST_F(FmtMonedaTest, SeparadoresDelPerfilRegional)
{
    // The Spanish profile swaps the separators, so 1234.5 becomes "1.234,50".
    Regional::set(Regional::spanish());
    EXPECT_EQ(fmt("1234.5", 2, true), "1.234,50");
}

TEST_F(FmtMonedaTest, DecimalesConfiguradosYAncho)
{
    // A count of -1 takes the configured "3", so 2.5 becomes "2.500".
    gCantidadDecimales = "3";
    EXPECT_EQ(fmt("2.5", -1, false), "2.500");
    Variant d = 2;
    bool miles = false;
    // A width above 25 is lowered to 25 in the caller's variable, and the text is right-justified
    // to that width. A width of 6 puts two blanks before "7.00".
    int ancho = 40;
    EXPECT_EQ(ModGlobal::FmtMoneda("7", d, miles, ancho).toString(), QString("7.00").rightJustified(25));
    EXPECT_EQ(ancho, 25); // the caller's width is lowered
    ancho = 6;
    EXPECT_EQ(ModGlobal::FmtMoneda("7", d, miles, ancho).toString(), "  7.00");
}

TEST_F(FmtMonedaTest, DecimalesNegativosNoValidosFallan)
{
    // -4 is not one of the accepted negative counts, so the call throws instead of formatting.
    Variant d = -4;
    bool miles = false;
    int ancho = 0;
    EXPECT_THROW(ModGlobal::FmtMoneda("1", d, miles, ancho), RuntimeError);
}

TEST(ArchivosLocales, PruebasYCopia)
{
    QTemporaryDir dir;
    const QString ruta = dir.filePath("con blanco.txt");
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Each byte is i*7, so the data holds a repeating, non-constant pattern. A copy that drops,
    // repeats or reorders bytes then fails the comparison.
    QByteArray datos(40000, '\0');
    for (int i = 0; i < datos.size(); ++i)
        datos[i] = char(i * 7);
    f.write(datos);
    f.close();

    // A path in double quotes is found by ExisteArchivo, but PuedeAbrirArchivo only opens it
    // without the quotes.
    EXPECT_TRUE(ModGlobal::ExisteArchivo('"' + ruta + '"'));
    EXPECT_FALSE(ModGlobal::PuedeAbrirArchivo('"' + ruta + '"'));
    EXPECT_TRUE(ModGlobal::PuedeAbrirArchivo(ruta));
    EXPECT_FALSE(ModGlobal::ExisteArchivo(dir.path())); // a folder is no file
    EXPECT_FALSE(ModGlobal::ExisteArchivo(""));

    const QString destino = dir.filePath("copia.bin");
    // The destination starts at 90000 bytes, more than the 40000-byte source, so the copy has to
    // shorten it.
    QFile largo(destino);
    ASSERT_TRUE(largo.open(QIODevice::WriteOnly));
    largo.write(QByteArray(90000, 'z'));
    largo.close();
    ASSERT_TRUE(ModGlobal::CopiarArchivo(ruta, destino));
    QFile copia(destino);
    ASSERT_TRUE(copia.open(QIODevice::ReadOnly));
    EXPECT_EQ(copia.readAll(), datos); // a longer destination ends up exactly as long

    const QString vacio = dir.filePath("vacio");
    // An empty source still copies, giving an empty file.
    QFile(vacio).open(QIODevice::WriteOnly);
    EXPECT_TRUE(ModGlobal::CopiarArchivo(vacio, dir.filePath("vacio2")));
    EXPECT_EQ(QFile(dir.filePath("vacio2")).size(), 0);

    // A missing source fails and leaves no destination file. A destination in a folder that does
    // not exist also fails.
    EXPECT_FALSE(ModGlobal::CopiarArchivo(dir.filePath("no-existe"), dir.filePath("nuevo")));
    EXPECT_FALSE(QFile::exists(dir.filePath("nuevo")));
    EXPECT_FALSE(ModGlobal::CopiarArchivo(ruta, dir.filePath("sin-carpeta/x")));
}

} // namespace
