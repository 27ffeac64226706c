#include "NumeroTecleado.h"
#include "Numbers.h"

bool EsNumeroTecleado(const QString& texto)
{
    const QStringView t = QStringView(texto).trimmed();
    const qsizetype n = t.size();
    qsizetype i = 0;
    if (i < n && (t[i] == u'-' || t[i] == u'+'))
        ++i;
    const auto cifras = [&] {
        const qsizetype desde = i;
        while (i < n && t[i] >= u'0' && t[i] <= u'9')
            ++i;
        return i - desde;
    };
    const qsizetype enteras = cifras();
    if (i < n && (t[i] == u',' || t[i] == u'.')) {
        ++i;
        if (cifras() == 0)
            return false; // a separator with nothing after it
    } else if (enteras == 0) {
        return false; // a sign alone, or nothing
    }
    return i == n;
}

std::optional<Money> NumeroTecleado(const QString& texto)
{
    Money m;
    // With one separator at most, the amount reader takes it as the decimal point.
    if (!EsNumeroTecleado(texto) || !parseAmount(texto, &m))
        return std::nullopt;
    return m;
}
