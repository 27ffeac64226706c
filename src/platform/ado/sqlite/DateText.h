#pragma once
// Dates as the engine stores them ('yyyy-mm-dd hh:mm:ss') and as the dialect's
// literals write them (day-first 'dd/mm/yyyy [hh:mm[:ss]]', the plant server's
// date format).
#include <QAnyStringView>
#include <QDateTime>
#include <QString>
#include <QStringView>

namespace ado::sqlite {

// What a place in a statement reads a day-first text as: text as typed, a date
// and time ('yyyy-mm-dd hh:mm:ss'), or a date alone ('yyyy-mm-dd').
enum class DateKind : unsigned char { None, DateTime, Date };

// 'd/m/yyyy' or 'd/m/yy' ("/", "-" or "." between), optionally followed by
// 'h:mm[:ss[.fff]]' and AM/PM. Two-digit years are 20yy below 50, else 19yy
// (unless fourDigitYear asks for four digits).
bool parseDayFirst(QStringView text, QDateTime* out, bool fourDigitYear = false);
// The same read into its day and time of day, with no date-time object of the
// local zone: a literal on its way to the engine needs only its parts.
bool parseDayFirst(QStringView text, QDate* day, QTime* time, bool fourDigitYear = false);
// 'yyyy-mm-dd', optionally followed by ' hh:mm[:ss[.fff]]' (or 'T' between).
bool parseIso(QStringView text, QDateTime* out);
// The forms the server reads alike whatever its date format, into their day and
// time of day: 'yyyy-mm-dd' (a time after a blank or 'T') and 'yyyymmdd' (a time
// after a blank).
bool parseIso(QStringView text, QDate* day, QTime* time);
// Either form, ISO first.
bool parseAnyDate(QStringView text, QDateTime* out);

// What the server makes of a text it converts to the date type `type` (see
// holdsDay; also 'time'), with the plant's day-first date format: blanks around
// are ignored, and an empty text is 1900-01-01 for the older types (datetime,
// smalldatetime; midnight for time), no date for the newer ones (date,
// datetime2). Day-first 'd/m/yy' or 'd/m/yyyy' and year-first 'yyyy/m/d' ("/",
// "-" or "." between; a 'T' may join a year-first day to its time), and digits
// alone: 'yyyymmdd', 'yymmdd' and 'yyyy' (its 1 January), each optionally
// followed by a time; a time alone falls on 1900-01-01. Two-digit years are 20yy below 50, else 19yy. A text written as a
// date that names no day (31/02/2025, a 13th month) is out of range (the
// server's error for it depends on the type: noDayError), any other text no
// date (241).
enum class DateReading { Read, NotADate, OutOfRange };
DateReading readServerDate(QStringView text, QAnyStringView type, QDate* day, QTime* time);

// The days the server's date types hold ('datetime', 'smalldatetime',
// 'datetime2', 'date', in lower case): datetime from 1753, smalldatetime from 1900
// to 6 June 2079, the others from the year 1; all up to the year 9999.
bool holdsDay(QAnyStringView type, const QDate& day);
// A number as the server's datetime reads it: days from 1900-01-01; false beyond
// the datetime range.
bool daysSince1900(double days, QDateTime* out);
// The server's messages for a text that is no date (241) and for one out of the
// type's range (242).
QString dateConversionText();
QString outOfRangeText(const QString& type);

// A value written into a column of the date type `type`, as the server converts
// it: the engine's form ('yyyy-mm-dd hh:mm:ss', a date alone for the type date),
// or the server's error (241, 242, 206 a number into date or datetime2, 8115 a
// number past every datetime).
struct DateColumnValue {
    QString stored; // empty on failure
    long error = 0;
    QString message;
};
DateColumnValue dateColumnValue(QStringView text, const QString& type);
// The server's error for a text written as a date that names no day (a 13th
// month, 30 February) converted to the date type `type`: the older types
// (datetime, smalldatetime) call it out of their range (242), the newer ones
// (date, datetime2, time) no date at all (241).
DateColumnValue noDayError(const QString& type);
// A number: days from 1900-01-01 into the old types (20251231 is past any date).
// A date column takes numbers' affinity, so a text of digits alone reaches it
// as a number: the statements convert such a text where they assign it (see
// DateLiterals.h), and a number here is one.
DateColumnValue dateColumnValue(double number, bool whole, const QString& type);

QString isoDateTime(const QDateTime& value); // 'yyyy-mm-dd hh:mm:ss'
QString isoDateTime(const QDate& day, const QTime& time); // the same from its components
QString isoDate(const QDate& value);         // 'yyyy-mm-dd'
// The same written into `out` (room for kIsoLength characters): the date, and
// the time of day when `time` is given; returns the length, 0 (nothing written
// in full) for a year outside 1..9999 or an invalid date or time.
inline constexpr int kIsoLength = 19;
int writeIso(char* out, const QDate& day, const QTime* time);

// The two shapes the engine itself produces: 19 characters date and time, or a
// 10-character date.
bool isStoredDateTime(QStringView text);
bool isStoredDate(QStringView text);
// Either of them as the engine's own bytes, in ASCII digits, read into its day
// and time of day (midnight for a date alone) with no text made on the way;
// false for any other bytes. The components are not checked: 2026-02-30 gives an
// invalid day, as parseIso would refuse it.
bool storedDateParts(const char* bytes, int size, QDate* day, QTime* time);
// Whether bytes are exactly what a column of the date type `type` stores (see
// holdsDay): the engine's form of a day the type holds ('yyyy-mm-dd hh:mm:ss',
// for the type date 'yyyy-mm-dd'). Checked digit by digit: every value written
// into a date column passes here.
bool isStoredForType(const char* bytes, int size, QLatin1StringView type);

} // namespace ado::sqlite
