// The scale's reply reader over every way its bytes can arrive: each reply form,
// one to three replies, each answering its own request or several in flight,
// cut into reads at every position, with a byte lost, added or changed at every
// position, the line going quiet and the wait running out at every position.
// Asserted over all of it: no reading the scale never sent, none a request late,
// and the next request after it reads right.
#include "stations/devices/LectorBalanza.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using Vistas = std::vector<std::string>;

std::string vista(const LectorBalanza::Respuesta& r)
{
    switch (r.tipo) {
    case LectorBalanza::Tipo::Lectura: return "peso " + r.kilos.toPlainString().toStdString();
    case LectorBalanza::Tipo::Blancos: return "blancos";
    case LectorBalanza::Tipo::NoValida: return "no valida";
    }
    return {};
}

const std::string kNoValida = "no valida";

// One form a scale may send a reply in, around six digits of tenths of a kilogram.
struct Forma {
    const char* nombre;
    std::string antes;
    std::string despues;
    bool negativa;
};

const std::vector<Forma>& formas()
{
    static const std::vector<Forma> lista = {
        {"plain", "   ", "", false},
        {"CR LF ended", "   ", "\r\n", false},
        {"CR ended", "   ", "\r", false},
        {"STX ... CR", "\x02+", "\r", false},
        {"STX ... ETX", "\x02" "0", "\x03", false},
        {"STX ... ETX CR LF", "\x02+", "\x03\r\n", false},
        {"negative, sign first", "-00", "", true},
        {"negative, ten characters", " -0", " ", true},
        {"negative, CR LF ended", "  -", "\r\n", true},
        {"negative, STX ... CR", "\x02-", "\r", true},
    };
    return lista;
}

// Digits of the replies: each differs from the others in every place, and each
// begins with a zero, so a head, a tail or a splice of them never reads as one
// of them, and a lost or added byte never leaves another reply's width.
const char* const kCifras[] = {"012345", "067890", "003172"};

std::string peso(const std::string& cifras, bool negativa)
{
    const int decimas = std::stoi(cifras);
    std::string texto = std::to_string(decimas / 10);
    if (decimas % 10)
        texto += "." + std::to_string(decimas % 10);
    return "peso " + std::string(negativa && decimas ? "-" : "") + texto;
}

std::string invertido(const std::string& v)
{
    if (v.rfind("peso -", 0) == 0)
        return "peso " + v.substr(6);
    if (v.rfind("peso ", 0) == 0)
        return "peso -" + v.substr(5);
    return v;
}

// The requests sent before a burst and the replies the burst holds.
struct Grupo {
    int pedidos = 1;
    std::string bytes;
    Vistas vistas; // what it reads when nothing goes wrong
};

struct Respuesta {
    std::string bytes;
    std::string vista;
};

Respuesta respuesta(const Forma& f, const char* cifras)
{
    return {f.antes + cifras + f.despues, peso(cifras, f.negativa)};
}

// Each reply answering a request of its own, or all of them in flight at once.
std::vector<Grupo> agrupar(const std::vector<Respuesta>& respuestas, bool enVuelo)
{
    std::vector<Grupo> grupos;
    for (const Respuesta& r : respuestas) {
        if (!enVuelo || grupos.empty())
            grupos.push_back({0, {}, {}});
        Grupo& g = grupos.back();
        ++g.pedidos;
        g.bytes += r.bytes;
        g.vistas.push_back(r.vista);
    }
    return grupos;
}

constexpr std::size_t kNunca = std::string::npos;

// How the bytes of every group reach the reader. Positions count the bytes of all
// groups in a row.
struct Entrega {
    std::vector<std::size_t> cortes; // a read ends at each
    bool bytePorByte = false;
    std::size_t pausa = kNunca;     // the line goes quiet here
    std::size_t vence = kNunca;     // the wait runs out here
    std::string suelto = {};        // a stray byte before the request of group `grupoSuelto`
    std::size_t grupoSuelto = kNunca;
};

// Runs the groups, then one more request answered whole. The views each group
// showed, the last ones those of that request.
std::vector<Vistas> correr(const std::vector<Grupo>& grupos, const Entrega& e)
{
    LectorBalanza lector;
    std::vector<Vistas> vistas(grupos.size() + 1);
    const auto mostrar = [&](std::size_t g, const std::vector<LectorBalanza::Respuesta>& rs) {
        for (const auto& r : rs)
            vistas[g].push_back(vista(r));
    };
    const auto recibir = [&](std::size_t g, const std::string& bytes) {
        if (!bytes.empty())
            mostrar(g, lector.Recibir(QString::fromLatin1(bytes.data(), qsizetype(bytes.size()))));
    };
    std::size_t inicio = 0;
    for (std::size_t g = 0; g < grupos.size(); ++g) {
        if (g == e.grupoSuelto)
            recibir(g, e.suelto);
        for (int i = 0; i < grupos[g].pedidos; ++i)
            lector.Pedir();
        const std::string& bytes = grupos[g].bytes;
        std::string lectura;
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            const std::size_t p = inicio + i;
            if (p == e.pausa || p == e.vence || std::find(e.cortes.begin(), e.cortes.end(), p) != e.cortes.end()) {
                recibir(g, std::exchange(lectura, std::string()));
                if (p == e.pausa)
                    mostrar(g, lector.Silencio());
                if (p == e.vence)
                    lector.Descartar();
            }
            lectura += bytes[i];
            if (e.bytePorByte)
                recibir(g, std::exchange(lectura, std::string()));
        }
        recibir(g, lectura);
        inicio += bytes.size();
        mostrar(g, lector.Silencio());
    }
    lector.Pedir();
    mostrar(grupos.size(), lector.Recibir(QStringLiteral("   000100")));
    mostrar(grupos.size(), lector.Silencio());
    return vistas;
}

// The readings shown come from the replies sent, in order, each at most once; a
// changed byte may leave a sign changed (beyond any check).
bool sonDeLoEnviado(const Vistas& vistas, const Vistas& enviadas, bool signoCambiado)
{
    std::size_t j = 0;
    for (const std::string& v : vistas) {
        if (v == kNoValida)
            continue;
        while (j < enviadas.size() && enviadas[j] != v && !(signoCambiado && invertido(enviadas[j]) == v))
            ++j;
        if (j == enviadas.size())
            return false;
        ++j;
    }
    return true;
}

std::string escrito(const std::string& bytes)
{
    std::string s;
    for (unsigned char c : bytes) {
        if (c >= 0x20 && c < 0x7f) {
            s += char(c);
        } else {
            static const char* const hex = "0123456789abcdef";
            s += std::string("\\x") + hex[c >> 4] + hex[c & 15];
        }
    }
    return s;
}

// Checks one delivery: a group nothing happened to reads exactly its replies; a
// group with damage, a pause or the wait running out in it shows only readings of
// what it was sent; the request after all of them reads right.
struct Juez {
    int fallos = 0;
    long entregas = 0;

    void juzgar(const std::vector<Grupo>& grupos, const Entrega& e, std::size_t grupoDanado, bool signoCambiado,
                const std::string& caso)
    {
        ++entregas;
        const std::vector<Vistas> vistas = correr(grupos, e);
        std::size_t inicio = 0;
        for (std::size_t g = 0; g <= grupos.size(); ++g) {
            bool bien;
            if (g == grupos.size()) {
                bien = vistas[g] == Vistas{"peso 10"};
            } else {
                const std::size_t fin = inicio + grupos[g].bytes.size();
                const bool tocado = g == grupoDanado || (e.pausa >= inicio && e.pausa < fin)
                                    || (e.vence >= inicio && e.vence < fin);
                bien = tocado ? sonDeLoEnviado(vistas[g], grupos[g].vistas, signoCambiado && g == grupoDanado)
                              : vistas[g] == grupos[g].vistas;
                inicio = fin;
            }
            if (!bien && ++fallos <= 5) {
                std::string como;
                for (const Grupo& gr : grupos)
                    como += "[" + std::to_string(gr.pedidos) + " request(s), \"" + escrito(gr.bytes) + "\"] ";
                std::string cortes;
                for (std::size_t c : e.cortes)
                    cortes += std::to_string(c) + " ";
                ADD_FAILURE() << caso << ": " << como << "reads cut at [" << cortes << "]"
                              << (e.bytePorByte ? " byte by byte" : "") << ", quiet at " << long(e.pausa)
                              << ", wait out at " << long(e.vence) << ", stray \"" << escrito(e.suelto)
                              << "\": group " << g << " showed " << ::testing::PrintToString(vistas[g])
                              << (g < grupos.size() ? ", sent " + ::testing::PrintToString(grupos[g].vistas) : "");
            }
        }
    }
};

std::size_t largo(const std::vector<Grupo>& grupos)
{
    std::size_t n = 0;
    for (const Grupo& g : grupos)
        n += g.bytes.size();
    return n;
}

// Whole, byte by byte and in two reads cut at every position; in three reads cut
// at every pair of positions when `pares`.
std::vector<Entrega> lecturas(std::size_t n, bool pares)
{
    std::vector<Entrega> entregas{Entrega{}};
    Entrega byteAByte;
    byteAByte.bytePorByte = true;
    entregas.push_back(byteAByte);
    for (std::size_t i = 1; i < n; ++i) {
        entregas.push_back(Entrega{{i}});
        if (pares)
            for (std::size_t j = i + 1; j < n; ++j)
                entregas.push_back(Entrega{{i, j}});
    }
    return entregas;
}

// Every delivery of undamaged groups: every split; the line going quiet and the
// wait running out at every position.
void probarEntregas(Juez& juez, const std::vector<Grupo>& grupos, const std::string& caso)
{
    const std::size_t n = largo(grupos);
    for (const Entrega& e : lecturas(n, true))
        juez.juzgar(grupos, e, kNunca, false, caso);
    for (std::size_t p = 0; p <= n; ++p) {
        for (const bool byteAByte : {false, true}) {
            Entrega quieta;
            quieta.pausa = p;
            quieta.bytePorByte = byteAByte;
            juez.juzgar(grupos, quieta, kNunca, false, caso + ", quiet");
            Entrega vencida;
            vencida.vence = p;
            vencida.bytePorByte = byteAByte;
            juez.juzgar(grupos, vencida, kNunca, false, caso + ", wait out");
        }
    }
}

// Bytes a line adds or puts in a byte's place.
const char kAnadidos[] = {' ', '7', '-', '\r', '\n', '\x02', '\x03', '\0', 'A'};
const char kCambiados[] = {' ', '-', '+', '.', '\r', '\n', '\x02', '\x03', '\0', 'A'};

// One byte lost, added or changed (into no digit) at every position of every
// group, and a stray byte before a request; each delivered whole, byte by byte and
// (when `cortes`) in two reads cut at every position. (The line going quiet in the
// middle of a damaged reply is a second fault: a reply cut there by the silence
// can look whole, as a plain reply padded with blanks does.)
void probarDanos(Juez& juez, const std::vector<Grupo>& grupos, const std::string& caso, bool cortes)
{
    const auto entregar = [&](const std::vector<Grupo>& danados, std::size_t g, bool signo, const std::string& como) {
        const std::size_t n = largo(danados);
        for (const Entrega& e : cortes ? lecturas(n, false) : std::vector<Entrega>{Entrega{}, Entrega{{}, true}})
            juez.juzgar(danados, e, g, signo, caso + ", " + como);
    };
    for (std::size_t g = 0; g < grupos.size(); ++g) {
        const std::string& bytes = grupos[g].bytes;
        for (std::size_t i = 0; i <= bytes.size(); ++i) {
            std::vector<Grupo> danados = grupos;
            std::string& b = danados[g].bytes;
            if (i < bytes.size()) {
                b = bytes.substr(0, i) + bytes.substr(i + 1);
                entregar(danados, g, false, "byte " + std::to_string(i) + " lost");
                for (char c : kCambiados) {
                    if (c == bytes[i])
                        continue;
                    b = bytes;
                    b[i] = c;
                    entregar(danados, g, true, "byte " + std::to_string(i) + " changed");
                }
            }
            for (char c : kAnadidos) {
                b = bytes.substr(0, i) + c + bytes.substr(i);
                entregar(danados, g, false, "byte added at " + std::to_string(i));
            }
        }
        // A stray byte before the request answers nothing: it costs no reading.
        for (char c : kAnadidos) {
            Entrega e;
            e.suelto = std::string(1, c);
            e.grupoSuelto = g;
            juez.juzgar(grupos, e, kNunca, false, caso + ", a stray byte before the request");
        }
    }
}

// One, two and three replies of each form, each answering a request of its own,
// and all in flight at once.
void paraCadaForma(const std::function<void(const std::vector<Grupo>&, const std::string&, std::size_t)>& probar)
{
    for (const Forma& f : formas()) {
        std::vector<Respuesta> respuestas;
        for (const char* cifras : kCifras) {
            respuestas.push_back(respuesta(f, cifras));
            for (const bool enVuelo : {false, true})
                probar(agrupar(respuestas, enVuelo),
                       f.nombre + (" x" + std::to_string(respuestas.size())) + (enVuelo ? " in flight" : ""),
                       respuestas.size());
        }
    }
}

} // namespace

TEST(LectorBalanza, OneToThreeRepliesOfEachFormReadWholeHoweverTheyArrive)
{
    Juez juez;
    paraCadaForma([&](const std::vector<Grupo>& grupos, const std::string& caso, std::size_t) {
        probarEntregas(juez, grupos, caso);
    });
    EXPECT_EQ(juez.fallos, 0) << "of " << juez.entregas << " deliveries";
}

TEST(LectorBalanza, ALostAddedOrChangedByteIsNeverAReadingAndTheNextRequestReadsRight)
{
    Juez juez;
    // Three replies are cut into two reads only undamaged: the split of a damaged
    // one adds nothing the smaller cases do not show.
    paraCadaForma([&](const std::vector<Grupo>& grupos, const std::string& caso, std::size_t respuestas) {
        probarDanos(juez, grupos, caso, respuestas < 3);
    });
    EXPECT_EQ(juez.fallos, 0) << "of " << juez.entregas << " deliveries";
}

TEST(LectorBalanza, TwoRepliesOfAnyTwoFormsReadWholeAndDamageInEitherIsNoReading)
{
    Juez juez;
    for (const Forma& primera : formas())
        for (const Forma& segunda : formas())
            for (const bool enVuelo : {false, true}) {
                const auto grupos = agrupar({respuesta(primera, kCifras[0]), respuesta(segunda, kCifras[1])}, enVuelo);
                const std::string caso = std::string(primera.nombre) + ", then " + segunda.nombre;
                probarEntregas(juez, grupos, caso);
                // Replies apart are each a burst of its own: the forms' own cases.
                if (enVuelo)
                    probarDanos(juez, grupos, caso, false);
            }
    EXPECT_EQ(juez.fallos, 0) << "of " << juez.entregas << " deliveries";
}

// The sequences an operator met: each request (P) and what the scale wrote for it,
// one burst each; Q the line going quiet, V the wait running out.
TEST(LectorBalanza, WhatTheOperatorMetReadsTheReplySentOrNothing)
{
    const struct {
        const char* caso;
        std::vector<std::string> pasos;
        Vistas vistas;
    } casos[] = {
        {"a reply that lost its last byte, then the next",
         {"P", "   00123", "Q", "P", "   000567", "Q"}, {kNoValida, "peso 56.7"}},
        {"a lost byte, the wait runs out, then two replies",
         {"P", "   00123", "V", "P", "      567", "Q", "P", "      600", "Q"}, {"peso 56.7", "peso 60"}},
        {"the rest of a reply after its wait ran out answers nothing",
         {"P", "   00", "V", "123\r\n", "P", "   000567", "Q"}, {"peso 56.7"}},
        {"a frame that lost a digit", {"P", "\x02+00137\r", "Q"}, {kNoValida}},
        {"frames that lost a digit", {"P", "\x02+00117\x03", "Q", "P", "\x02-01345\r", "Q"}, {kNoValida, kNoValida}},
        {"a stray blank between two replies",
         {"P", "   012345", "Q", " ", "P", "   067890", "Q"}, {"peso 1234.5", "peso 6789"}},
        {"a stray blank after the request", {"P", " ", "   067890", "Q"}, {kNoValida}},
        {"one character too many", {"P", "   0012345", "Q"}, {kNoValida}},
        {"a reply nobody asked for", {"   012345", "Q", "P", "   067890", "Q"}, {"peso 6789"}},
        {"two requests in flight", {"P", "P", "   002567\r\n   00", "1234\r\n", "Q"}, {"peso 256.7", "peso 123.4"}},
        {"two requests, the replies apart", {"P", "P", "   002567", "Q", "   001234", "Q"}, {"peso 256.7", "peso 123.4"}},
        {"a late reply before the reply asked for: both read, the last one is the reading",
         {"P", "   002567   001234", "Q"}, {"peso 256.7", "peso 123.4"}},
        {"a reply after the request was answered, while its wait runs",
         {"P", "   002567", "Q", "   001234", "Q"}, {"peso 256.7", "peso 123.4"}},
        {"bytes after the request was answered that are no reply answer nothing",
         {"P", "   002567", "Q", "  00", "Q", "P", "   000100", "Q"}, {"peso 256.7", "peso 10"}},
        {"the line goes quiet before the line end: the reading, then nothing",
         {"P", "   001234\r", "Q", "\n", "Q", "P", "   000100", "Q"}, {"peso 123.4", "peso 10"}},
        {"a line end inside the digits", {"P", "   02\r567", "Q"}, {kNoValida}},
        {"a decimal point", {"P", "   0012.3", "Q"}, {kNoValida}},
        {"letters after a reply", {"P", "  0001230XY", "Q"}, {kNoValida}},
        {"framing bytes only", {"P", "\x02\x03\r\n\x02\x03\r\n\x02", "Q"}, {kNoValida}},
        {"nine blanks", {"P", "         ", "Q"}, {"blancos"}},
        {"a frame of blanks", {"P", "\x02       \r", "Q"}, {"blancos"}},
        {"a leading '-' completes at nine", {"P", "-00000055", "Q"}, {"peso -5.5"}},
        {"a second sign", {"P", "-0-000055", "Q"}, {kNoValida}},
        {"a sign apart from its digits", {"P", "-  012345", "Q"}, {kNoValida}},
        // Refused on purpose: the nine-character form with one digit too many.
        {"a '-' before the digits of nine characters", {"P", "   -012345", "Q"}, {kNoValida}},
        {"eight replies in flight",
         {"P", "P", "P", "P", "P", "P", "P", "P",
          "   000611\r\n   000612\r\n   000613\r\n   000614\r\n   000615\r\n   000616\r\n   000617\r\n"
          "   000618\r\n",
          "Q"},
         {"peso 61.1", "peso 61.2", "peso 61.3", "peso 61.4", "peso 61.5", "peso 61.6", "peso 61.7", "peso 61.8"}},
        {"eight replies to one request are no scale answering",
         {"P",
          "   000611\r\n   000612\r\n   000613\r\n   000614\r\n   000615\r\n   000616\r\n   000617\r\n"
          "   000618\r\n",
          "Q"},
         {kNoValida}},
        {"a line that does not go quiet",
         {"P", std::string(LectorBalanza::kRafagaMaxima + 1, '0'), "000", "Q", "P", "   000100", "Q"},
         {kNoValida, "peso 10"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        LectorBalanza lector;
        Vistas vistas;
        const auto mostrar = [&](const std::vector<LectorBalanza::Respuesta>& rs) {
            for (const auto& r : rs)
                vistas.push_back(vista(r));
        };
        for (const std::string& paso : c.pasos) {
            if (paso == "P")
                lector.Pedir();
            else if (paso == "Q")
                mostrar(lector.Silencio());
            else if (paso == "V")
                lector.Descartar();
            else
                mostrar(lector.Recibir(QString::fromLatin1(paso.data(), qsizetype(paso.size()))));
        }
        EXPECT_EQ(vistas, c.vistas);
        EXPECT_EQ(lector.Pendientes(), 0);
    }
}

// A byte replaced by a blank, a sign or a digit, at every position of replies
// whose weights begin with a digit other than 0: a reading comes only from a
// change at the digits or at the place just before them (the classes the
// reader's header lists as beyond any check), and everything else is refused.
TEST(LectorBalanza, AReplacedBlankSignOrDigitReadsOnlyWhereNoCheckCanTell)
{
    struct Caso {
        std::string bytes;
        std::size_t inicio; // where the reply's characters begin (after an STX)
        std::size_t ancho;  // how many there are
    };
    const Caso casos[] = {
        {"      567", 0, 9},           {"    12345\r\n", 0, 9},        {"   512345\r", 0, 9},
        {"    -1234 ", 0, 9},          {"  -123456\r\n", 0, 9},        {"-12345678", 0, 9},
        {"\x02 +12345\r", 1, 7},       {"\x02  12345\x03", 1, 7},      {"\x02  -1234\x03\r\n", 1, 7},
    };
    const std::string cambios = " -+0123456789";
    int fallos = 0;
    long lecturas = 0;
    const auto leer = [](const std::string& bytes) {
        LectorBalanza lector;
        lector.Pedir();
        Vistas vistas;
        for (const auto& r : lector.Recibir(QString::fromLatin1(bytes.data(), qsizetype(bytes.size()))))
            vistas.push_back(vista(r));
        for (const auto& r : lector.Silencio())
            vistas.push_back(vista(r));
        return vistas;
    };
    for (const Caso& c : casos) {
        const Vistas original = leer(c.bytes);
        ASSERT_TRUE(original.size() == 1 && original[0].rfind("peso ", 0) == 0) << escrito(c.bytes);
        const std::string texto = c.bytes.substr(c.inicio, c.ancho);
        const std::size_t frontera = c.inicio + texto.find_first_of("+-0123456789");
        for (std::size_t p = 0; p < c.bytes.size(); ++p) {
            for (const char nuevo : cambios) {
                if (nuevo == c.bytes[p])
                    continue;
                std::string danado = c.bytes;
                danado[p] = nuevo;
                const Vistas vistas = leer(danado);
                // A reading of another weight (a blank for a line end's CR reads the same one).
                const bool lectura = vistas.size() == 1 && vistas[0].rfind("peso ", 0) == 0 && vistas != original;
                lecturas += lectura;
                const bool explicada = p + 1 >= frontera && p < c.inicio + c.ancho;
                if (lectura && !explicada && ++fallos <= 10)
                    ADD_FAILURE() << "\"" << escrito(c.bytes) << "\" with byte " << p << " replaced by '" << nuevo
                                  << "' read as " << vistas[0];
                if (vistas.size() != 1 && ++fallos <= 10)
                    ADD_FAILURE() << "\"" << escrito(danado) << "\" gave " << ::testing::PrintToString(vistas);
            }
        }
    }
    EXPECT_EQ(fallos, 0);
    EXPECT_GT(lecturas, 0);

    // The header's own examples: another weight, beyond any check.
    EXPECT_EQ(leer("     1567"), Vistas{"peso 156.7"}); // from "      567"
    EXPECT_EQ(leer("    +2345"), Vistas{"peso 234.5"}); // from "    12345"
    EXPECT_EQ(leer("  1123456\r\n"), Vistas{"peso 112345.6"}); // from "  -123456\r\n": a sign turned into a digit
    EXPECT_EQ(leer("\x02 112345\r"), Vistas{"peso 11234.5"});  // from "\x02 +12345\r"
}
