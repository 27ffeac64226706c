#include "BuscaSinMayusculas.h"
#include <QStringAlgorithms>

namespace {

char16_t Minuscula(char16_t c) { return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c; }
char16_t Mayuscula(char16_t c) { return (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c; }

} // namespace

bool ContieneSinMayusculas(QStringView texto, QStringView buscado)
{
    const qsizetype m = buscado.size();
    // Both checks below run over whole strings with Qt's vectorised code.
    if (m == 0 || m > texto.size() || !QtPrivate::isAscii(buscado) || !QtPrivate::isAscii(texto))
        return texto.contains(buscado, Qt::CaseInsensitive);
    const char16_t* t = reinterpret_cast<const char16_t*>(texto.utf16());
    const char16_t* b = reinterpret_cast<const char16_t*>(buscado.utf16());
    const auto coincide = [&](qsizetype i) {
        for (qsizetype k = 1; k < m; ++k)
            if (Minuscula(t[i + k]) != Minuscula(b[k]))
                return false;
        return true;
    };
    const qsizetype ultimo = texto.size() - m;
    const char16_t bajo = Minuscula(b[0]);
    const char16_t alto = Mayuscula(b[0]);
    // The places where a match could start: the first character in either case,
    // found with Qt's case-sensitive (vectorised) search.
    const auto desde = [&](char16_t primera) {
        for (qsizetype i = texto.indexOf(QChar(primera)); i >= 0 && i <= ultimo; i = texto.indexOf(QChar(primera), i + 1))
            if (coincide(i))
                return true;
        return false;
    };
    return desde(bajo) || (alto != bajo && desde(alto));
}
