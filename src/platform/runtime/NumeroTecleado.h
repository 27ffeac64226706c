#pragma once
// The one rule for a number the operator types into a field that holds one (a
// weight, a price, a cost, a margin, a rate): every path that stores such a
// number asks it before converting the text, so one text gives one answer on
// every screen, station and mode.
//
// A typed number is: blanks around, an optional sign, ASCII digits, and at most
// one decimal separator with digits after it. Either "," or "." is that
// separator, on every regional profile: the station takes no grouping in a typed
// number, so "12,5" and "12.5" both read 12.5, while a second separator
// ("12,,5", "1,2,3", "1.2.3", "1.234,5") makes the text no number instead of a
// number nobody typed. An exponent ("1e3"), digits of other scripts, letters
// and the empty text are no number either; whether an empty field means 0 or
// "nothing typed" is its caller's to say.
//
// What an amount holds: at most 14 whole digits (Money::kWholeDigits), leading
// zeros aside, so "000000000000000012,5" is 12,5 while "123456789012345" holds
// more than any amount. Such a text has the form of a number but is none the
// station can store: every path refuses it with its own refusal (a weight as
// beyond the maximum, an article's number as no valid number) and stores
// nothing, never a 0 or a number cut short.
#include "Money.h"
#include <QString>
#include <optional>

// The text has the form of a typed number (its size aside).
bool EsNumeroTecleado(const QString& texto);
// Its value, to four decimals as every amount; nullopt when the text is no typed
// number or lies beyond what an amount holds.
std::optional<Money> NumeroTecleado(const QString& texto);
