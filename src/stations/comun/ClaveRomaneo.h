#pragma once
// The piece key of a half carcass: a side letter followed by the identity of its
// slaughter-list row ("D123" is the right half of row 123, "I123" the left one),
// or "C" followed by the identity of a quartering output row (a piece the packing
// station takes). For a half any letter other than "D" reads as the left one.
#include <QString>

class DB_Dll;

struct ClaveRomaneo {
    QString lado; // the side character exactly as typed (the stock test compares it so)
    qint64 id = 0;

    bool esDerecho() const { return lado.compare(QStringLiteral("D"), Qt::CaseInsensitive) == 0; }
    // A quartering output row rather than a half of the slaughter list.
    bool esSalida() const { return lado.compare(QStringLiteral("C"), Qt::CaseInsensitive) == 0; }
    // The identity as the slaughter-list query takes it: plain decimal text.
    QString idTexto() const { return QString::number(id); }

    // Reads a typed or scanned key. A key of one letter, or whose remainder is not
    // a whole number, throws error 13 (type mismatch) with `origen`, the screen
    // that read it, as its source: a key never reaches a statement as anything
    // but a parsed number.
    static ClaveRomaneo leer(const QString& clave, const QString& origen);
    // Builds the key of a slaughter-list row: side letter, then the identity.
    static QString armar(const QString& lado, const QString& idRomaneo);
};

// The key of the half carcass of lot `idtropa`, sheet `IdPLanilla` and animal
// `secuencia`: `lado` followed by the identity of its slaughter-list row (the
// first the database returns); empty when the list has no such row.
QString obtieneClaveRomaneo(DB_Dll& db, double idtropa, double IdPLanilla, double secuencia, const QString& lado);
