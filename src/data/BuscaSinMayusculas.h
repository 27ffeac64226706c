#pragma once
// Searching statement texts without regard to letter case, as QString::contains
// with Qt::CaseInsensitive answers, but cheaply: every statement sent is searched
// for a few keywords and the marker, and Qt's search folds each character
// through the Unicode tables. Statements are almost always ASCII: an ASCII text
// and an ASCII word are compared folding A-Z only; any other text (some of its
// characters fold to ASCII letters) is searched by Qt, so the answer is always
// Qt's.
#include <QStringView>

bool ContieneSinMayusculas(QStringView texto, QStringView buscado);
