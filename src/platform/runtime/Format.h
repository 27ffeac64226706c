#pragma once
// Formatting of dates and numbers as the screens and statements write them, and
// reading of dates as the operator (and the regional profile) writes them.
#include "Variant.h"
#include <QDateTime>
#include <QString>

// Date masks use d, dd, m, mm, yy, yyyy, h, hh, n/nn (minutes), s, ss; "mm" right after
// an hour or right before a second means minutes ("dd/mm/yyyy", "hh:mm:ss",
// "dd/mm/yyyy hh:mm:ss", "yyyymmdd"). "Short Date" gives the regional short date.
// Number masks use 0 and # digit places, "," for grouping and "." for the decimal
// point ("###,##0.00", "0.000", "00000000"); the output uses the regional profile's
// separators. A text value that holds a number is formatted as that number; any
// other text comes back unchanged, Null and Empty as "".
QString Format(const Variant& value, const QString& mask);

// The text the operator reads for a value shown as it is (a weight, an amount):
// a number with the regional decimal separator, no grouping and no trailing zeros
// ("123,4", "-5,5", "58"); any other value as its text, Null and Empty as "".
QString OperatorText(const Variant& value);

// Number formatting with an explicit decimal separator (SQL literals take ".").
QString FormatNumber(double value, const QString& mask, QChar decimal, QChar grouping);

// Reads "dd/mm/yyyy" (or month-first under an English profile), with an optional
// time "hh:mm[:ss]"; also ISO "yyyy-mm-dd[ hh:mm:ss]". Two-digit years are 20xx
// below 50, else 19xx. False for anything else, including impossible dates.
bool parseDate(const QString& text, QDateTime* out);
