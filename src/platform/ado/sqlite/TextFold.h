#pragma once
// How the engine compares text, as the plant's server does: without regard to
// letter case or accents ("peña" = "PEÑA", "José" = "jose"), "ñ" still being a
// letter of its own, and trailing blanks ignored.
#include <QString>
#include <QStringView>
#include <sqlite3.h>

namespace ado::sqlite {

// One character folded: lower case, accent removed. Folding keeps positions, so
// searches on folded text give positions in the original.
QChar foldChar(QChar c);
QString foldText(QStringView text);

// Three-way comparison under the SQLSRV rules.
int compareText(QStringView a, QStringView b);

// The same on UTF-8 bytes, as the collation "SQLSRV" compares: reads exactly
// lenA and lenB bytes.
int compareUtf8(int lenA, const void* a, int lenB, const void* b);

// The SQL Server LIKE: % _ [abc] [a-z] [^a], the optional escape character, text
// compared as above.
bool likeMatch(QStringView pattern, QStringView text, QChar escape = QChar());

// Registers the collation "SQLSRV" and the LIKE operator on a connection.
void registerCollation(sqlite3* db);

} // namespace ado::sqlite
