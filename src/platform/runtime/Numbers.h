#pragma once
// Reading numbers out of text, in the two ways the station needs.
#include "Money.h"
#include <QString>
#include <limits>
#include <optional>

// The leading-number rule: blanks are skipped wherever they stand, "." is the
// decimal point, reading stops at the first character that does not continue the
// number, and a text that does not begin with a number gives 0.
double Val(const QString& text);

// An amount as an operator types it: "12,5", "12.5" and "1.234,5" all read as the
// operator meant. When both "," and "." appear, the last one is the decimal point;
// one kind repeated ("1.234.567") is grouping; a single one is the decimal point.
// Blanks and a leading sign are accepted; leading zeros do not count towards the
// amount's whole digits (Money::kWholeDigits). Returns false (and 0) for text that
// is not a number, including "", or has more whole digits than an amount holds.
bool parseAmount(const QString& text, Money* out);
Money TextToMoney(const QString& text); // 0 when not a number

// A whole number, for identities typed or scanned: digits with optional blanks
// around and an optional sign, nothing else.
bool parseWholeNumber(const QString& text, qint64* out);

// The range of an INT column (pieces, quantities, order and lot numbers).
inline constexpr qint64 kMayorEntero = std::numeric_limits<qint32>::max();

// A whole number an operator typed into a field that holds one (pieces, order
// and lot numbers, quantities, page sizes): digits with blanks around and an
// optional sign, from `minimo` to `maximo`. Anything else ("1e308", "2,5", "-1"
// below a minimum of 1, "99999999999" beyond an INT column) gives nullopt, and
// the field's caller says why with EnteroFueraDeRango and stores nothing.
std::optional<qint64> EnteroEnRango(const QString& text, qint64 minimo = 1, qint64 maximo = kMayorEntero);
// The operator's message for a text EnteroEnRango refused; `campo` names the field.
QString EnteroFueraDeRango(const QString& campo, qint64 minimo = 1, qint64 maximo = kMayorEntero);

// A setting read as a whole number the caller can use: its leading number (Val)
// rounded to the nearest whole number, a half to the even one. A value that reads
// as 0 (missing, blank, not a number), is not finite or lies below `minimo` gives
// `porDefecto`; one above `maximo` is held at `maximo`. No value converts beyond
// the range of the type it lands in.
qint64 EnteroDeAjuste(const QString& text, qint64 porDefecto, qint64 minimo, qint64 maximo);

// The whole-number conversions of a number written in the regional format (blanks
// around, a sign, the profile's grouping characters skipped, its decimal
// separator, an optional exponent): to the nearest whole number, a half to the
// even neighbour. A text that is no number throws error 13 (type mismatch), a
// value beyond the type's range error 6 (overflow).
qint16 CInt(double value);
qint16 CInt(const QString& text);
qint32 CLng(double value);
qint32 CLng(const QString& text);
// A number in the regional format, as CInt and CLng read it; false when the text
// holds no number.
bool parseRegionalNumber(const QString& text, double* out);
// A whole number in plain digits, as QString::number writes it, without the
// locale machinery that costs several times the digits (a reload prints two per
// row, a confirmation writes several into its statements).
QString WholeText(qint64 value);
// The shortest decimal text of a number, "." as decimal point, no leading blanks
// or zeros: 125 gives "125", 2.5 gives "2.5".
QString NumberText(double value);
