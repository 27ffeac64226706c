#include "BuscaSinMayusculas.h"

namespace {

char16_t Minuscula(char16_t c) { return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c; }

} // namespace

bool ContieneSinMayusculas(QStringView texto, QStringView buscado)
{
    const auto deQt = [&] { return texto.contains(buscado, Qt::CaseInsensitive); };
    const qsizetype m = buscado.size();
    const qsizetype n = texto.size();
    if (m == 0 || m > n)
        return deQt();
    for (const QChar c : buscado)
        if (c.unicode() >= 0x80)
            return deQt();
    const char16_t* t = reinterpret_cast<const char16_t*>(texto.utf16());
    const char16_t* b = reinterpret_cast<const char16_t*>(buscado.utf16());
    const char16_t primera = Minuscula(b[0]);
    // Every character that could start a match is looked at here, and every one
    // inside a window only after the ones before it matched: a character outside
    // ASCII that could change the answer is always met before the answer is given.
    for (qsizetype i = 0; i <= n - m; ++i) {
        const char16_t c = t[i];
        if (c >= 0x80)
            return deQt();
        if (Minuscula(c) != primera)
            continue;
        qsizetype k = 1;
        for (; k < m; ++k) {
            const char16_t d = t[i + k];
            if (d >= 0x80)
                return deQt();
            if (Minuscula(d) != Minuscula(b[k]))
                break;
        }
        if (k == m)
            return true;
    }
    return false;
}
