#pragma once
// Searching texts without regard to letter case, with the answers of Qt's
// case-insensitive search, but cheaply: every statement sent is searched for a
// few keywords, the marker and the redirected table names, and Qt's search folds
// each character through the Unicode tables. Statements are almost always ASCII:
// characters are folded A-Z first, and a candidate place is confirmed by Qt's
// own comparison, so characters outside ASCII that fold to ASCII letters (the
// long s, the Kelvin sign) still match as Qt matches them.
#include <QLatin1StringView>
#include <QStringView>
#include <QtCore/qnamespace.h>

// Names and keywords as the program writes them: equal without regard to case.
inline bool IgualSinMayusculas(QStringView texto, const char* nombre)
{
    return texto.compare(QLatin1StringView(nombre), Qt::CaseInsensitive) == 0;
}

// The same for a name as a caller or a file hands it over, with blanks at either
// end: `texto`, trimmed, equals `nombre` without regard to case.
inline bool IgualRecortadoSinMayusculas(QStringView texto, const char* nombre)
{
    return IgualSinMayusculas(texto.trimmed(), nombre);
}

// Where `buscado` next begins in `texto` from `desde`, or -1.
qsizetype IndiceSinMayusculas(QStringView texto, QStringView buscado, qsizetype desde = 0);
bool ContieneSinMayusculas(QStringView texto, QStringView buscado);
