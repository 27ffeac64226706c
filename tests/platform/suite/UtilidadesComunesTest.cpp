/*
 * Table-driven tests of the shared utility singleton: padding and cutting text, stripping
 * characters, cleaning scale replies, encoding passwords, splitting paths, renaming tables in SQL,
 * parsing numbers, and the error and date dialogs. The dialog tests queue answers on TestDialogs
 * before the call and then read what was shown, so answers must be queued in the order the code
 * asks for them.
 */
#include "TestDialogs.h"
#include "platform/runtime/ErrorRunner.h"
#include "platform/suite/UtilidadesComunes.h"
#include <QObject>
#include <gtest/gtest.h>
#include <set>

namespace {
// Returns a const reference, so every method exercised here must be callable on a const object.
const UtilidadesComunes& u() { return gUtilidades(); }
QString blancos(int n) { return QString(n, QLatin1Char(' ')); }
}

TEST(UtilidadesComunes, AlinearDerecha)
{
    // The width is a Variant so rows can pass a number, a text or nothing; an empty Variant gives
    // width 4, as "1" becoming "   1" shows.
    struct Caso { QString texto; Variant ancho; QString esperado; };
    const Caso casos[] = {
        {"123", 25, blancos(22) + "123"},          // article codes
        {"1", 4, "   1"},                           // business unit, rubro, type codes
        {"1234", 4, "1234"},
        {"12345", 4, "12345"},                      // longer than the width: unchanged
        {"1", Variant(), "   1"},                   // width left out: the default width
        {"7", QStringLiteral("6"), "     7"},       // a width given as text
        {"", 3, "   "},
        {"7", 0, "7"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(u().AlinearDerecha(c.texto, c.ancho), c.esperado) << c.texto.toStdString();
}

TEST(UtilidadesComunes, CortarAjustarAndAnchoFijo)
{
    // One table covers the three width functions, with Op choosing which one a row calls.
    enum Op { Cortar, Ajustar, Fijo };
    struct Caso { Op op; QString texto; int n; QString esperado; };
    const Caso casos[] = {
        {Cortar, "CARCASA OVINA", 7, "CARCASA"},
        {Cortar, "CORTO", 100, "CORTO"},
        {Cortar, "ALGO", 0, ""},
        {Cortar, "ALGO", -1, ""},       // never the whole text for a negative length
        {Ajustar, "A", 1, "A"},         // the voucher letter
        {Ajustar, "", 1, " "},
        {Ajustar, "1.234,50", 12, "    1.234,50"},
        {Ajustar, "123456789012345678", 15, "123456789012345"},
        {Fijo, "CORTE", 8, "CORTE   "},
        {Fijo, "DESCRIPCION LARGA", 11, "DESCRIPCION"},
        {Fijo, "X", 0, ""},
    };
    for (const Caso& c : casos) {
        // Cortar keeps at most n characters from the left; Ajustar right-aligns to n and cuts
        // longer text from the right, so "1.234,50" gets four leading spaces for 12; Fijo
        // left-aligns and pads or cuts to n.
        const QString r = c.op == Cortar ? u().CortarTexto(c.texto, c.n)
                        : c.op == Ajustar ? u().AjustarAncho(c.texto, c.n) : u().AnchoFijo(c.texto, c.n);
        EXPECT_EQ(r, c.esperado) << int(c.op) << " " << c.texto.toStdString() << " " << c.n;
    }
}

TEST(UtilidadesComunes, QuitarCaracteres)
{
    // Up to three characters are removed wherever they occur; an empty one removes nothing.
    struct Caso { QString texto, c1, c2, c3, esperado; };
    const Caso casos[] = {
        {"20-12345678-9", "-", "/", ".", "20123456789"},
        {"30.123.456/7", "-", "/", ".", "301234567"},
        {"Clave=Valor==", "=", "", "", "ClaveValor"},
        {"1,234,5", ",", "", "", "12345"},
        {"sin cambios", "", "", "", "sin cambios"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(u().QuitarCaracteres(QString(c.texto), c.c1, c.c2, c.c3), c.esperado) << c.texto.toStdString();

    QString variable = QStringLiteral("20-1/2.3");
    EXPECT_EQ(u().QuitarCaracteres(variable, QStringLiteral("-"), QStringLiteral("/")), QStringLiteral("2012.3"));
    EXPECT_EQ(variable, QStringLiteral("2012.3")); // the caller's variable holds the result too
}

TEST(UtilidadesComunes, LimpiarRespuestaBalanza)
{
    struct Caso { QString respuesta, esperado; };
    const Caso casos[] = {
        {"\x02" "0012345\r", "0012345"},
        {"\x02-0001230\r", "-0001230"},
        {"  12.3 kg ", "123"},
        {"--12", "-12"},
        {"12-3", "123"},          // a "-" after the digits is no sign
        {"ST,GS,+0012.5kg", "00125"},
        {"-", ""},
        {"\x02 ERROR \r", ""},    // no digit: nothing, so the weight stays as it was
        {"", ""},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(u().LimpiarRespuestaBalanza(c.respuesta), c.esperado) << c.respuesta.toStdString();
}

TEST(UtilidadesComunes, CodificarAndDecodificarClave)
{
    // Accents, an emoji outside the basic plane, separators, surrounding blanks and a
    // 300-character run all have to survive the round trip.
    const QStringList textos = {"clave", "Contraseña ñandú", "1234", "a,b;c=[d]", "  blancos  ", "x",
                                "0", QString(300, QLatin1Char('z')), QStringLiteral("€ y 😀")};
    std::set<QString> codificados;
    for (const QString& t : textos) {
        const QString c = u().CodificarClave(t);
        EXPECT_EQ(u().DecodificarClave(c), t);
        // Encoding the same text twice must give the same form.
        EXPECT_EQ(u().CodificarClave(t), c) << "same text, same stored form";
        // The encoded form must not read as a number and must contain no comma, newline or equals
        // sign.
        EXPECT_FALSE(Variant(c).isNumeric()) << c.toStdString();
        EXPECT_FALSE(c.contains(QLatin1Char(',')) || c.contains(QLatin1Char('\n')) || c.contains(QLatin1Char('=')));
        EXPECT_NE(c, t);
        codificados.insert(c);
    }
    // One set entry per input text shows that no two different texts encode to the same form.
    EXPECT_EQ(codificados.size(), size_t(textos.size()));
    EXPECT_EQ(u().CodificarClave(QString()), QString());
    // A value that was never encoded comes back as it is.
    for (const QString& plano : {QStringLiteral("sinclave"), QStringLiteral("K12"), QStringLiteral("KZZ9")})
        EXPECT_EQ(u().DecodificarClave(plano), plano);
}

TEST(UtilidadesComunes, PathsWithEitherSeparator)
{
    struct Carpeta { QString entrada, esperado; };
    // Backslashes become slashes and any run of trailing separators becomes exactly one; an empty
    // path stays empty rather than turning into "/".
    const Carpeta carpetas[] = {
        {"/opt/estacion", "/opt/estacion/"}, {"/opt/estacion/", "/opt/estacion/"},
        {"/opt/estacion//", "/opt/estacion/"}, {"C:\\Estacion\\", "C:/Estacion/"},
        {"IMAGENES\\", "IMAGENES/"}, {"/", "/"}, {"", ""},
    };
    for (const Carpeta& c : carpetas)
        EXPECT_EQ(u().CarpetaConBarra(c.entrada), c.esperado) << c.entrada.toStdString();

    struct Ruta { QString ruta, carpeta, archivo, extension, nombre; };
    // The folder keeps its own separators; the extension is split at the file name's last dot only
    // ("x.tar.gz" gives "gz" and "x.tar"), so a dot in a folder name ("dir.d/archivo") yields no
    // extension.
    const Ruta rutas[] = {
        {"/img/art/foto.JPG", "/img/art/", "foto.JPG", "JPG", "foto"},
        {"C:\\img\\x.tar.gz", "C:\\img\\", "x.tar.gz", "gz", "x.tar"},
        {"dir.d/archivo", "dir.d/", "archivo", "", "archivo"},
        {"suelto.bmp", "", "suelto.bmp", "bmp", "suelto"},
    };
    for (const Ruta& r : rutas) {
        QString carpeta, archivo, extension, nombre;
        u().SepararRuta(r.ruta, carpeta, archivo, extension, nombre);
        EXPECT_EQ(carpeta, r.carpeta) << r.ruta.toStdString();
        EXPECT_EQ(archivo, r.archivo) << r.ruta.toStdString();
        EXPECT_EQ(extension, r.extension) << r.ruta.toStdString();
        EXPECT_EQ(nombre, r.nombre) << r.ruta.toStdString();
    }
}

TEST(UtilidadesComunes, TextsAndStatements)
{
    struct Palabras { QString texto; long n; };
    // Words are runs between blanks, so "  LEN  (x) " counts 2 and an empty text 0.
    for (const Palabras& p : {Palabras{"", 0}, Palabras{"LEN", 1}, Palabras{"  LEN  (x) ", 2}, Palabras{"a b c", 3}})
        EXPECT_EQ(u().ContarPalabras(p.texto), p.n) << p.texto.toStdString();

    EXPECT_EQ(u().ReemplazarTexto("12,5", ",", "."), QStringLiteral("12.5"));
    // An empty search text returns the input unchanged.
    EXPECT_EQ(u().ReemplazarTexto("abc", "", "x"), QStringLiteral("abc"));

    struct Tabla { QString sentencia, esperado; };
    // Only the whole name is renamed, case-insensitively, bare, bracketed or after a schema
    // prefix; quoted literals, escaped quotes included, and longer names such as
    // "V_MA_ARTICULOS_2" stay as written.
    const Tabla tablas[] = {
        {"SELECT * FROM V_MA_ARTICULOS WHERE 1=1", "SELECT * FROM VT_MA_ARTICULOS WHERE 1=1"},
        {"select * from dbo.v_ma_articulos a", "select * from dbo.VT_MA_ARTICULOS a"},
        {"SELECT * FROM [V_MA_ARTICULOS]", "SELECT * FROM [VT_MA_ARTICULOS]"},
        {"SELECT * FROM V_MA_ARTICULOS_2", "SELECT * FROM V_MA_ARTICULOS_2"},
        {"SELECT 'V_MA_ARTICULOS' FROM V_MA_ARTICULOS", "SELECT 'V_MA_ARTICULOS' FROM VT_MA_ARTICULOS"},
        {"SELECT 'it''s' FROM V_MA_ARTICULOS", "SELECT 'it''s' FROM VT_MA_ARTICULOS"},
    };
    for (const Tabla& t : tablas)
        EXPECT_EQ(u().ReemplazarTabla(t.sentencia, "V_MA_ARTICULOS", "VT_MA_ARTICULOS"), t.esperado)
            << t.sentencia.toStdString();
}

TEST(UtilidadesComunes, ValuesAndNumbers)
{
    EXPECT_EQ(u().ValorATexto(Variant::null()), QString());
    EXPECT_EQ(u().ValorATexto(Variant(12.5)), QStringLiteral("12.5"));

    struct Monto { QString texto; Money esperado; };
    // fromScaled(125000) is 12.5, so amounts carry four decimals; both separators parse, while
    // blank text, words, dates and times give an empty Money.
    const Monto montos[] = {
        {"12,5", Money::fromScaled(125000)}, {" 12.5 ", Money::fromScaled(125000)},
        {"", Money()}, {"abc", Money()}, {"25/12/2024", Money()}, {"12:30", Money()},
    };
    for (const Monto& m : montos)
        EXPECT_EQ(u().TextoAMoneda(m.texto), m.esperado) << m.texto.toStdString();

    // Twenty-two digits still parse to 123 for a double; a trailing letter makes the whole text 0.
    EXPECT_EQ(u().TextoADoble("0000000000000000000123") + 1, 124.0); // beyond an amount's digits
    EXPECT_EQ(u().TextoADoble("   000123"), 123.0);
    EXPECT_EQ(u().TextoADoble("12,5"), 12.5);
    EXPECT_EQ(u().TextoADoble("12a"), 0.0);

    const QStringList ovinos = {"COD", "COC", "COT", "CCO"};
    // Membership is exact and case-sensitive, and null is never a member.
    EXPECT_TRUE(u().ValorEnLista(QStringLiteral("COC"), ovinos));
    EXPECT_FALSE(u().ValorEnLista(QStringLiteral("coc"), ovinos));
    EXPECT_FALSE(u().ValorEnLista(Variant::null(), ovinos));

    QObject suelto, miembro;
    // The "Index" dynamic property is what marks an object as a control-array member.
    miembro.setProperty("Index", 2);
    EXPECT_FALSE(u().EsArregloDeControles(&suelto));
    EXPECT_TRUE(u().EsArregloDeControles(&miembro));
}

TEST(UtilidadesComunes, DialogoErrorDecidesTheRetry)
{
    TestDialogs dialogos;
    // Answers are used in order: Retry for the first error, whose text must mention the division,
    // then Ignore for the second.
    dialogos.expectMessage(ui::vbRetry, QStringLiteral("Division por cero")).expectMessage(ui::vbIgnore);
    int intentos = 0, siguientes = 0;
    // Step one fails only on its first run, step two fails every time, so step three runs only if
    // Ignore skips step two.
    const auto pasos = std::vector<Step>{
        [&] { if (++intentos == 1) throw RuntimeError(11, QStringLiteral("Division por cero"), QStringLiteral("Pesada")); },
        [&] { throw RuntimeError(13, QStringLiteral("No coinciden los tipos")); },
        [&] { ++siguientes; },
    };
    const StepsOutcome r = runSteps(ErrorMode::Dialog,
                                    [](const RuntimeError& e) { return gUtilidades().DialogoError(e, Variant(), "CmdAgregar_Click"); },
                                    pasos);
    EXPECT_TRUE(r.completed);
    EXPECT_EQ(intentos, 2);  // Retry ran the failed step again
    EXPECT_EQ(siguientes, 1); // Ignore went on with the next one
    ASSERT_EQ(dialogos.shown().size(), 2u);
    // The box offers Abort, Retry and Ignore with the critical icon, and its text carries the
    // error number, the source and the procedure name.
    EXPECT_EQ(dialogos.shown()[0].style, ui::vbAbortRetryIgnore | ui::vbCritical);
    EXPECT_TRUE(dialogos.shown()[0].text.contains(QStringLiteral("11")));
    EXPECT_TRUE(dialogos.shown()[0].text.contains(QStringLiteral("Pesada")));
    EXPECT_TRUE(dialogos.shown()[0].text.contains(QStringLiteral("CmdAgregar_Click")));
}

TEST(UtilidadesComunes, ValorCampoFecha)
{
    TestDialogs dialogos;
    // "1/2/24" comes back zero-padded as day/month/four-digit year.
    dialogos.expectInput(QStringLiteral("1/2/24"));
    EXPECT_EQ(u().ValorCampoFecha(), QStringLiteral("01/02/2024"));

    // An impossible date is refused and asked again with what was typed.
    dialogos.expectInput(QStringLiteral("31/02/2024")).expectMessage(ui::vbOK, QStringLiteral("no es válida"))
        .expectInput(std::nullopt);
    EXPECT_EQ(u().ValorCampoFecha(), QString());
    // The four shown dialogs include the first call's prompt.
    EXPECT_EQ(dialogos.shown().size(), 4u);
}
