#include "TextoSinMayusculas.h"
#include <QString>
#include <QStringAlgorithms>
#include <array>
#include <cstdint>

namespace {

// Case folding as Qt's case-insensitive comparison does it, quick for ASCII.
char32_t plegado(char16_t c)
{
    if (c < 128)
        return c >= u'A' && c <= u'Z' ? char32_t(c + 32) : char32_t(c);
    return QChar::toCaseFolded(char32_t(c));
}

} // namespace

// Horspool's skips look at one character in about every word length; what a
// skip lands on is confirmed by Qt's own comparison.
qsizetype IndiceSinMayusculas(QStringView texto, QStringView buscado, qsizetype desde)
{
    const qsizetype m = buscado.size(), n = texto.size();
    if (m == 0 || !QtPrivate::isAscii(buscado))
        return texto.indexOf(buscado, desde, Qt::CaseInsensitive);
    // Skips in bytes, so the table is filled in a few stores on every call; a
    // longer word skips at most 255 (a shorter skip is always safe).
    // Nothing folds to an ASCII character that is no letter (the marker's "@"): a
    // word beginning with one begins where that very character stands, which a
    // plain search finds at once; most texts have none.
    const char16_t primera = buscado[0].unicode();
    if (!QChar::isLetter(primera)) {
        desde = texto.indexOf(QChar(primera), desde);
        if (desde < 0)
            return -1;
    }
    const auto tope = [](qsizetype v) { return std::uint8_t(v < 255 ? v : 255); };
    std::array<std::uint8_t, 128> salto;
    salto.fill(tope(m));
    for (qsizetype k = 0; k + 1 < m; ++k)
        salto[plegado(buscado[k].unicode())] = tope(m - 1 - k);
    const char32_t ultima = plegado(buscado[m - 1].unicode());
    for (qsizetype i = desde + m - 1; i < n;) {
        const char32_t c = plegado(texto[i].unicode());
        if (c == ultima && texto.mid(i - m + 1, m).compare(buscado, Qt::CaseInsensitive) == 0)
            return i - m + 1;
        i += c < 128 ? salto[c] : m;
    }
    return -1;
}

bool ContieneSinMayusculas(QStringView texto, QStringView buscado) { return IndiceSinMayusculas(texto, buscado) >= 0; }
