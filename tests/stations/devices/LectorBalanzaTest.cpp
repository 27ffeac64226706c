// The scale's reply reader over every way its bytes can arrive: each reply form,
// one, two and three replies back to back, cut into reads at every position, with
// the reply wait running out at every position.
#include "stations/devices/LectorBalanza.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// What a delivery showed, one text per reply the reader answered.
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

// One form a scale may send a reply in, for six digits of tenths of a kilogram.
struct Forma {
    const char* nombre;
    std::string antes;   // what precedes the digits
    std::string despues; // what follows them
    int completa;        // characters of the reply up to the one that completes it
    bool negativa;
};

const std::vector<Forma>& formas()
{
    static const std::vector<Forma> lista = {
        {"plain", "   ", "", 9, false},
        {"CR LF ended", "   ", "\r\n", 9, false},
        {"STX ... CR", "\x02+", "\r", 9, false},
        {"STX ... ETX", "\x02" "0", "\x03", 9, false},
        {"STX ... ETX CR LF", "\x02+", "\x03\r\n", 9, false},
        {"negative, sign first", "-00", "", 9, true},
        {"negative, ten characters", " -0", " ", 10, true},
        {"negative, CR LF ended", "  -", "\r\n", 10, true},
        {"negative, STX ... CR", "\x02-", "\r", 9, true},
    };
    return lista;
}

// Digits of the replies of one delivery: each differs from the others in every
// place, so a head, a tail or a splice of them never reads as one of them.
const char* const kCifras[] = {"012345", "067890", "003172"};

struct Respuesta {
    std::string bytes;
    std::string vista;
    std::size_t completa; // bytes of the reply that complete it
};

Respuesta respuesta(const Forma& f, const char* cifras)
{
    std::string peso = std::to_string(std::stoi(cifras) / 10);
    if (const int decimas = std::stoi(cifras) % 10)
        peso += "." + std::to_string(decimas);
    return {f.antes + cifras + f.despues, "peso " + std::string(f.negativa ? "-" : "") + peso, std::size_t(f.completa)};
}

// Delivers `bytes` in the reads that `cortes` (rising positions) make, telling the
// reader that the wait ran out once `vence` bytes were delivered (none when
// beyond the end).
Vistas entregar(const std::string& bytes, const std::vector<std::size_t>& cortes, std::size_t vence)
{
    LectorBalanza lector;
    Vistas vistas;
    std::vector<std::size_t> puntos = cortes;
    if (vence <= bytes.size())
        puntos.push_back(vence);
    puntos.push_back(bytes.size());
    std::sort(puntos.begin(), puntos.end());
    std::size_t desde = 0;
    for (std::size_t punto : puntos) {
        if (punto > desde) {
            for (const auto& r : lector.Recibir(QString::fromLatin1(bytes.substr(desde, punto - desde))))
                vistas.push_back(vista(r));
            desde = punto;
        }
        if (punto == vence) {
            lector.DescartarEnCurso();
            vence = std::string::npos;
        }
    }
    return vistas;
}

// Every delivery of the replies: whole, byte by byte, in two and three reads at
// every position, each with the wait running out at every position (or never).
// What shows is every reply complete before the wait ran out and every reply
// begun after it, in order; the reply under way when it ran out shows nothing;
// nothing else shows, no refusal either.
void probarTodasLasEntregas(const std::vector<Respuesta>& respuestas, const std::string& caso)
{
    std::string bytes;
    std::vector<std::size_t> inicios;
    for (const Respuesta& r : respuestas) {
        inicios.push_back(bytes.size());
        bytes += r.bytes;
    }
    const std::size_t n = bytes.size();
    const auto esperadas = [&](std::size_t vence) {
        Vistas v;
        for (std::size_t i = 0; i < respuestas.size(); ++i)
            if (inicios[i] + respuestas[i].completa <= vence || inicios[i] >= vence)
                v.push_back(respuestas[i].vista);
        return v;
    };
    std::vector<std::vector<std::size_t>> entregas{{}};
    std::vector<std::size_t> bytePorByte;
    for (std::size_t i = 1; i < n; ++i) {
        bytePorByte.push_back(i);
        entregas.push_back({i});
        for (std::size_t j = i + 1; j < n; ++j)
            entregas.push_back({i, j});
    }
    entregas.push_back(bytePorByte);

    int fallos = 0;
    for (std::size_t vence = 0; vence <= n + 1; ++vence) {
        const Vistas esperado = esperadas(vence);
        for (const auto& cortes : entregas) {
            const Vistas visto = entregar(bytes, cortes, vence);
            if (visto != esperado && ++fallos <= 3) {
                std::string como;
                for (std::size_t c : cortes)
                    como += std::to_string(c) + " ";
                ADD_FAILURE() << caso << ": reads cut at [" << como << "], wait ran out at " << vence
                              << ": showed " << ::testing::PrintToString(visto) << ", expected "
                              << ::testing::PrintToString(esperado);
            }
        }
    }
}

} // namespace

TEST(LectorBalanza, OneTwoAndThreeRepliesOfEachFormReadWholeWhereverTheReadsAndTheWaitCutThem)
{
    for (const Forma& f : formas()) {
        std::vector<Respuesta> respuestas;
        for (const char* cifras : kCifras) {
            respuestas.push_back(respuesta(f, cifras));
            probarTodasLasEntregas(respuestas, f.nombre + (" x" + std::to_string(respuestas.size())));
        }
    }
}

TEST(LectorBalanza, TwoRepliesOfAnyTwoFormsReadWholeWhereverTheReadsAndTheWaitCutThem)
{
    for (const Forma& primera : formas())
        for (const Forma& segunda : formas())
            probarTodasLasEntregas({respuesta(primera, kCifras[0]), respuesta(segunda, kCifras[1])},
                                   std::string(primera.nombre) + ", then " + segunda.nombre);
}

TEST(LectorBalanza, WhatIsNoWholeReplyIsRefusedAndTheReplyAfterItReadsWhole)
{
    const struct {
        const char* caso;
        std::vector<std::string> lecturas; // one read each
        Vistas vistas;
    } casos[] = {
        {"a line end inside the digits", {"   01\r2345", "   067890"}, {"no valida", "no valida", "peso 6789"}},
        {"a line end before nine characters", {"  -00123\r\n"}, {"no valida"}},
        {"the tail of a reply after a line end", {"\r\n2345\r\n"}, {"no valida"}},
        {"a frame cut by the next frame", {"\x02+0123\x02+012345\r"}, {"no valida", "peso 1234.5"}},
        {"an unframed head cut by a frame", {"   01\x02+067890\r"}, {"no valida", "peso 6789"}},
        {"a control byte inside the reading", {"\x02+00\x05" "1234", "   000100"}, {"no valida", "no valida", "peso 10"}},
        {"letters after a reply, then the next", {"  0001230XY", "   000100"}, {"peso 123", "no valida", "peso 10"}},
        {"a head left by a silent scale, then a whole reply", {"   01", "   067890"}, {"no valida", "peso 6789"}},
        {"framed garbage", {"\x02X1Y2Z3W\r"}, {"no valida"}},
        {"two decimal points", {"  01.2.34"}, {"no valida"}},
        {"digits split by a blank", {"   12 345", "   000100"}, {"no valida", "no valida", "peso 10"}},
        {"nine blanks", {"         "}, {"blancos"}},
        {"framing bytes only", {"\x02\x03\r\n\x02\x03\r\n\x02"}, {}},
        {"a short frame is whole at its end", {"\x02+01\r"}, {"peso 0.1"}},
        {"a decimal point", {"   0012.3"}, {"peso 12.3"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        LectorBalanza lector;
        Vistas vistas;
        for (const std::string& lectura : c.lecturas)
            for (const auto& r : lector.Recibir(QString::fromLatin1(lectura)))
                vistas.push_back(vista(r));
        EXPECT_EQ(vistas, c.vistas);
    }
}

TEST(LectorBalanza, AReplyLeftUnderWayIsNeverShownWhateverComesAfterIt)
{
    const struct {
        const char* caso;
        std::string antes; // received before the wait ran out
        std::vector<std::string> despues;
        Vistas vistas;
    } casos[] = {
        {"its rest", "   01", {"2345\r\n"}, {}},
        {"a frame's rest", "\x02+0123", {"45\r"}, {}},
        {"its rest and the next reply", "   01", {"2345\r\n   06", "7890\r\n"}, {"peso 6789"}},
        {"no rest: the next reply", "   01", {"   067890\r\n"}, {"peso 6789"}},
        {"no rest: the next frame", "\x02+01", {"\x02+067890\r"}, {"peso 6789"}},
        {"an opened frame, then the next reply", "\x02", {"\x03", "   067890"}, {"peso 6789"}},
        {"nothing under way", "   012345\r\n", {"   067890\r\n"}, {"peso 1234.5", "peso 6789"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        LectorBalanza lector;
        Vistas vistas;
        for (const auto& r : lector.Recibir(QString::fromLatin1(c.antes)))
            vistas.push_back(vista(r));
        lector.DescartarEnCurso();
        for (const std::string& lectura : c.despues)
            for (const auto& r : lector.Recibir(QString::fromLatin1(lectura)))
                vistas.push_back(vista(r));
        EXPECT_EQ(vistas, c.vistas);
    }
}
