#include "Functions.h"
#include "DateText.h"
#include "FormatFunctions.h"
#include "FunctionGuard.h"
#include "TextFold.h"
#include "platform/runtime/Numbers.h"
#include <QUuid>
#include <cmath>
#include <limits>

namespace ado::sqlite {

namespace {

// --- Reading arguments and giving results --------------------------------------

bool isNull(sqlite3_value* v) { return sqlite3_value_type(v) == SQLITE_NULL; }

QString text(sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: return QString::number(sqlite3_value_int64(v));
    case SQLITE_FLOAT: return QString::number(sqlite3_value_double(v), 'g', 15);
    default: {
        const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
        return QString::fromUtf8(p, sqlite3_value_bytes(v));
    }
    }
}

void resultText(sqlite3_context* ctx, const QString& s)
{
    const QByteArray u = s.toUtf8();
    sqlite3_result_text(ctx, u.constData(), int(u.size()), SQLITE_TRANSIENT);
}

void fail(sqlite3_context* ctx, long number, const QString& message)
{
    const QByteArray u = QStringLiteral("[%1] %2").arg(number).arg(message).toUtf8();
    sqlite3_result_error(ctx, u.constData(), int(u.size()));
}

// The server's arithmetic overflow (8115), for a result or argument its type cannot hold.
QString overflowText(const QString& type)
{
    return QStringLiteral("Arithmetic overflow error converting expression to data type %1.").arg(type);
}

void overflow(sqlite3_context* ctx, const char* type) { fail(ctx, 8115, overflowText(QLatin1String(type))); }

bool isNumber(sqlite3_value* v)
{
    const int t = sqlite3_value_type(v);
    return t == SQLITE_INTEGER || t == SQLITE_FLOAT;
}

bool anyNull(int argc, sqlite3_value** argv)
{
    for (int i = 0; i < argc; ++i)
        if (isNull(argv[i]))
            return true;
    return false;
}

// A text as an integer the way the server converts it: blanks around, a sign,
// digits and nothing else.
bool textToInteger(const QString& s, qint64* out)
{
    bool ok = false;
    const qint64 v = s.trimmed().toLongLong(&ok);
    if (ok)
        *out = v;
    return ok;
}

bool textToNumber(const QString& s, double* out)
{
    bool ok = false;
    const double v = s.trimmed().toDouble(&ok);
    if (ok)
        *out = v;
    return ok;
}

// The server's datetime range, 1753-01-01 to 9999-12-31.
bool inDateRange(const QDateTime& d) { return d.isValid() && holdsDay(QStringLiteral("datetime"), d.date()); }

// A text read as the server converts it to a date: its failure as the server's
// number and message.
bool serverDate(const QString& source, QDateTime* out, long* number, QString* message, const QString& type = QStringLiteral("datetime"))
{
    QDate day;
    QTime time;
    switch (readServerDate(source, type, &day, &time)) {
    case DateReading::Read:
        *out = QDateTime(day, time);
        return true;
    case DateReading::NotADate:
        *number = 241;
        *message = dateConversionText();
        return false;
    case DateReading::OutOfRange: {
        const DateColumnValue error = noDayError(type);
        *number = error.error;
        *message = error.message;
        return false;
    }
    }
    return false;
}

// A date argument: a date text or a number of days. Reports the server's error
// and returns false when the value is no date.
bool dateArg(sqlite3_context* ctx, sqlite3_value* v, QDateTime* out)
{
    if (isNumber(v)) {
        if (daysSince1900(sqlite3_value_double(v), out))
            return true;
        overflow(ctx, "datetime");
        return false;
    }
    long number = 0;
    QString message;
    if (serverDate(text(v), out, &number, &message))
        return true;
    fail(ctx, number, message);
    return false;
}

// --- Text functions --------------------------------------------------------------

void fnLen(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    QString s = text(argv[0]);
    qsizetype n = s.size();
    while (n > 0 && s[n - 1] == u' ') --n;
    sqlite3_result_int64(ctx, n);
}

void fnDataLength(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    sqlite3_result_int64(ctx, text(argv[0]).size());
}

void fnCharIndex(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (isNull(argv[0]) || isNull(argv[1]) || (argc > 2 && isNull(argv[2])))
        return sqlite3_result_null(ctx);
    const QString find = foldText(text(argv[0]));
    const QString in = foldText(text(argv[1]));
    qint64 start = argc > 2 ? sqlite3_value_int64(argv[2]) : 1;
    if (start < 1)
        start = 1;
    if (find.isEmpty())
        return sqlite3_result_int64(ctx, 0);
    const qsizetype at = in.indexOf(find, start - 1);
    sqlite3_result_int64(ctx, at < 0 ? 0 : at + 1);
}

void fnSubstring(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const QString s = text(argv[0]);
    const qint64 start = sqlite3_value_int64(argv[1]);
    const qint64 length = argc > 2 ? sqlite3_value_int64(argv[2]) : std::numeric_limits<qint64>::max();
    if (length < 0)
        return fail(ctx, 537, QStringLiteral("Invalid length parameter passed to the LEFT or SUBSTRING function."));
    // Characters start..start+length-1, counting from 1; positions before the
    // first character take up length without giving any.
    const qint64 first = std::max<qint64>(start, 1);
    qint64 stop;
    if (__builtin_add_overflow(start, length, &stop))
        stop = std::numeric_limits<qint64>::max();
    const qint64 end = std::min<qint64>(stop, qint64(s.size()) + 1);
    resultText(ctx, end > first ? s.mid(first - 1, end - first) : QString());
}

// LEFT and RIGHT: the first or last n characters.
template<bool Left>
void fnSide(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[0]) || isNull(argv[1]))
        return sqlite3_result_null(ctx);
    const qint64 n = sqlite3_value_int64(argv[1]);
    if (n < 0)
        return fail(ctx, 536, QStringLiteral("Invalid length parameter passed to the %1 function.")
                                  .arg(Left ? QStringLiteral("left") : QStringLiteral("right")));
    const QString s = text(argv[0]);
    resultText(ctx, Left ? s.left(n) : s.right(n));
}

// The server's largest size of a text (4000 for the national types).
constexpr qint64 kMaxTextSize = 8000;

// REPLICATE(text, times [, longest]): the server cuts the result at the longest
// text of the first argument's type: 8000 characters for a text, 4000 for a
// national one, none for varchar(max) and nvarchar(max) (longest -1; the
// translator tells which from the argument). A result past the longest value
// the connection takes fails before it is made.
void fnReplicate(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (isNull(argv[0]) || isNull(argv[1]))
        return sqlite3_result_null(ctx);
    const qint64 n = sqlite3_value_int64(argv[1]);
    if (n < 0)
        return sqlite3_result_null(ctx);
    const QString s = text(argv[0]);
    if (s.isEmpty())
        return resultText(ctx, s);
    const qint64 longest = argc > 2 ? sqlite3_value_int64(argv[2]) : kMaxTextSize;
    const qint64 most = sqlite3_limit(sqlite3_context_db_handle(ctx), SQLITE_LIMIT_LENGTH, -1);
    if (longest >= 0 && longest <= most) {
        const qint64 times = std::min<qint64>(n, longest / s.size() + 1);
        return resultText(ctx, s.repeated(times).left(longest));
    }
    if (n > most / s.toUtf8().size())
        return sqlite3_result_error_toobig(ctx);
    resultText(ctx, s.repeated(n));
}

void fnSpace(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    const qint64 n = sqlite3_value_int64(argv[0]);
    if (n < 0)
        return sqlite3_result_null(ctx);
    resultText(ctx, QString(std::min<qint64>(n, 8000), u' '));
}

void fnUpper(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    resultText(ctx, text(argv[0]).toUpper());
}

void fnLower(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    resultText(ctx, text(argv[0]).toLower());
}

void fnReplace(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    QString s = text(argv[0]);
    const QString find = text(argv[1]);
    if (!find.isEmpty())
        s.replace(find, text(argv[2]), Qt::CaseInsensitive);
    resultText(ctx, s);
}

void fnReverse(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    QString s = text(argv[0]);
    std::reverse(s.begin(), s.end());
    resultText(ctx, s);
}

// `what`: "the type 'char'", "the STR function".
void tooLong(sqlite3_context* ctx, qint64 size, const QString& what, qint64 max)
{
    fail(ctx, 131, QStringLiteral("The size (%1) given to %2 exceeds the maximum allowed for any data type (%3).")
                       .arg(size).arg(what).arg(max));
}

// STR(number [, length [, decimals]]): right-aligned in `length` (10), rounded to
// `decimals` (0); "*" filled when it does not fit.
void fnStr(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const double v = sqlite3_value_double(argv[0]);
    const qint64 length = argc > 1 ? sqlite3_value_int64(argv[1]) : 10;
    if (length > kMaxTextSize)
        return tooLong(ctx, length, QStringLiteral("the STR function"), kMaxTextSize);
    const int decimals = argc > 2 ? int(std::clamp<qint64>(sqlite3_value_int64(argv[2]), 0, 16)) : 0;
    QString s = QString::number(v, 'f', decimals);
    if (s.size() > length)
        s = QString(std::max<qint64>(length, 0), u'*');
    resultText(ctx, s.rightJustified(length, u' '));
}

void fnIsNumeric(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    double d;
    const int t = sqlite3_value_type(argv[0]);
    sqlite3_result_int(ctx, t == SQLITE_INTEGER || t == SQLITE_FLOAT || (t == SQLITE_TEXT && textToNumber(text(argv[0]), &d)));
}

void fnVal(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    sqlite3_result_double(ctx, isNull(argv[0]) ? 0.0 : Val(text(argv[0])));
}

void fnNewId(sqlite3_context* ctx, int, sqlite3_value**)
{
    resultText(ctx, QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
}

// --- Numbers ---------------------------------------------------------------------

// Rounds half away from zero (or truncates) at `digits` decimals, negative ones
// counting tens. A result beyond the double's range is infinite.
double roundAway(double v, qint64 digits, bool truncate)
{
    if (!std::isfinite(v) || v == 0)
        return v;
    if (digits > 308) // finer than any double holds
        return v;
    if (digits < -308) // coarser than any double reaches
        return 0.0;
    const double f = std::pow(10.0, double(std::abs(digits)));
    const double x = digits >= 0 ? v * f : v / f;
    if (!std::isfinite(x) || std::abs(x) >= 9007199254740992.0) // no fraction left to round
        return v;
    const double r = truncate ? std::trunc(x) : std::round(x + (x > 0 ? 1e-9 : -1e-9));
    return digits >= 0 ? r / f : r * f;
}

// A whole number rounded at tens (digits < 0), exactly; false when the result
// leaves the 64-bit range.
bool roundWhole(qint64 v, qint64 digits, bool truncate, qint64* out)
{
    if (digits >= 0) {
        *out = v;
        return true;
    }
    if (digits < -19) { // 10^20 is more than twice any 64-bit number
        *out = 0;
        return true;
    }
    __int128 p = 1;
    for (qint64 k = 0; k < -digits; ++k)
        p *= 10;
    __int128 q = v / p;
    const __int128 rest = v % p;
    if (!truncate && 2 * (rest < 0 ? -rest : rest) >= p)
        q += v < 0 ? -1 : 1;
    const __int128 r = q * p;
    if (r > std::numeric_limits<qint64>::max() || r < std::numeric_limits<qint64>::min())
        return false;
    *out = qint64(r);
    return true;
}

void fnRound(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const qint64 digits = argc > 1 ? sqlite3_value_int64(argv[1]) : 0;
    const bool truncate = argc > 2 && sqlite3_value_int64(argv[2]) != 0;
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER) {
        qint64 r;
        if (!roundWhole(sqlite3_value_int64(argv[0]), digits, truncate, &r))
            return overflow(ctx, "bigint");
        return sqlite3_result_int64(ctx, r);
    }
    const double r = roundAway(sqlite3_value_double(argv[0]), digits, truncate);
    if (!std::isfinite(r) && std::isfinite(sqlite3_value_double(argv[0])))
        return overflow(ctx, "float");
    sqlite3_result_double(ctx, r);
}

void fnCeiling(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER)
        return sqlite3_result_int64(ctx, sqlite3_value_int64(argv[0]));
    sqlite3_result_double(ctx, std::ceil(sqlite3_value_double(argv[0])));
}

void fnFloor(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER)
        return sqlite3_result_int64(ctx, sqlite3_value_int64(argv[0]));
    sqlite3_result_double(ctx, std::floor(sqlite3_value_double(argv[0])));
}

// A date a value holds in the engine's form (a date column's, GETDATE()'s): its
// count of days from 1900-01-01, a fraction for its time of day.
bool storedDays(const QString& value, double* days)
{
    if (!isStoredDateTime(value) && !isStoredDate(value))
        return false;
    QDateTime d;
    if (!parseIso(value, &d))
        return false;
    *days = double(QDate(1900, 1, 1).daysTo(d.date())) + d.time().msecsSinceStartOfDay() / 86400000.0;
    return true;
}

// A count of days from 1900-01-01 as a date, or the server's overflow.
void resultDays(sqlite3_context* ctx, double days)
{
    QDateTime d;
    if (!daysSince1900(days, &d) || !inDateRange(d))
        return overflow(ctx, "datetime");
    resultText(ctx, isoDateTime(d));
}

// "+" (sign 1) and "-" (sign -1) where a number takes part, as the server reads
// them: two numbers; a date and a number, the number a count of days (a fraction
// a part of a day); a text and a number, the text converted to the number's type
// ('1' + 1 = 2).
void addSigned(sqlite3_context* ctx, sqlite3_value* a, sqlite3_value* b, int sign)
{
    const bool na = isNumber(a), nb = isNumber(b);
    if (na && nb) {
        if (sqlite3_value_type(a) == SQLITE_INTEGER && sqlite3_value_type(b) == SQLITE_INTEGER) {
            qint64 r;
            const bool over = sign > 0 ? __builtin_add_overflow(sqlite3_value_int64(a), sqlite3_value_int64(b), &r)
                                       : __builtin_sub_overflow(sqlite3_value_int64(a), sqlite3_value_int64(b), &r);
            if (!over)
                return sqlite3_result_int64(ctx, r);
        }
        return sqlite3_result_double(ctx, sqlite3_value_double(a) + sign * sqlite3_value_double(b));
    }
    sqlite3_value* number = na ? a : b;
    const QString other = text(na ? b : a);
    if (double days = 0; storedDays(other, &days)) {
        const double n = sqlite3_value_double(number);
        return resultDays(ctx, na ? n + sign * days : days + sign * n);
    }
    if (sqlite3_value_type(number) == SQLITE_INTEGER) {
        qint64 v;
        if (!textToInteger(other, &v))
            return fail(ctx, 245, QStringLiteral("Conversion failed when converting the varchar value '%1' to data type int.").arg(other));
        const qint64 x = na ? sqlite3_value_int64(number) : v;
        const qint64 y = na ? v : sqlite3_value_int64(number);
        qint64 r;
        if (sign > 0 ? __builtin_add_overflow(x, y, &r) : __builtin_sub_overflow(x, y, &r))
            return overflow(ctx, "bigint");
        return sqlite3_result_int64(ctx, r);
    }
    double v;
    if (!textToNumber(other, &v))
        return fail(ctx, 8114, QStringLiteral("Error converting data type varchar to numeric."));
    sqlite3_result_double(ctx, na ? sqlite3_value_double(number) + sign * v : v + sign * sqlite3_value_double(number));
}

// "+" as the server reads it: two texts join; where a number takes part, see addSigned.
void fnAdd(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    sqlite3_value* a = argv[0];
    sqlite3_value* b = argv[1];
    if (isNull(a) || isNull(b))
        return sqlite3_result_null(ctx);
    if (!isNumber(a) && !isNumber(b)) {
        // A join past the longest value fails before it is made, as REPLICATE's
        // does: made, its two texts would be copied whole three times first.
        const qint64 most = sqlite3_limit(sqlite3_context_db_handle(ctx), SQLITE_LIMIT_LENGTH, -1);
        if (qint64(sqlite3_value_bytes(a)) + sqlite3_value_bytes(b) > most)
            return sqlite3_result_error_toobig(ctx);
        return resultText(ctx, text(a) + text(b));
    }
    addSigned(ctx, a, b, 1);
}

// "-" as the server reads it: a date minus a number is a date, a date minus a
// date the days between them as a date (from 1900-01-01); two texts that are no
// dates cannot be taken from each other; where a number takes part, see addSigned.
void fnSubtract(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    sqlite3_value* a = argv[0];
    sqlite3_value* b = argv[1];
    if (isNull(a) || isNull(b))
        return sqlite3_result_null(ctx);
    if (!isNumber(a) && !isNumber(b)) {
        double x = 0, y = 0;
        if (storedDays(text(a), &x) && storedDays(text(b), &y))
            return resultDays(ctx, x - y);
        return fail(ctx, 8117, QStringLiteral("Operand data type varchar is invalid for subtract operator."));
    }
    addSigned(ctx, a, b, -1);
}

// --- Dates -----------------------------------------------------------------------

void fnGetDate(sqlite3_context* ctx, int, sqlite3_value**)
{
    // Read once or more in every recorded piece: written straight into the result.
    const QDateTime now = QDateTime::currentDateTime();
    char text[kIsoLength];
    const QTime time = now.time();
    if (const int n = writeIso(text, now.date(), &time))
        sqlite3_result_text(ctx, text, n, SQLITE_TRANSIENT);
    else
        resultText(ctx, isoDateTime(now));
}

void fnGetUtcDate(sqlite3_context* ctx, int, sqlite3_value**)
{
    QDateTime now = QDateTime::currentDateTimeUtc();
    resultText(ctx, isoDateTime(QDateTime(now.date(), now.time())));
}

enum class Part { Year, Quarter, Month, DayOfYear, Day, Week, Weekday, Hour, Minute, Second, Millisecond, Unknown };

Part datePart(const QString& name)
{
    static const QHash<QString, Part> parts = {
        {QStringLiteral("year"), Part::Year}, {QStringLiteral("yy"), Part::Year}, {QStringLiteral("yyyy"), Part::Year},
        {QStringLiteral("quarter"), Part::Quarter}, {QStringLiteral("qq"), Part::Quarter}, {QStringLiteral("q"), Part::Quarter},
        {QStringLiteral("month"), Part::Month}, {QStringLiteral("mm"), Part::Month}, {QStringLiteral("m"), Part::Month},
        {QStringLiteral("dayofyear"), Part::DayOfYear}, {QStringLiteral("dy"), Part::DayOfYear}, {QStringLiteral("y"), Part::DayOfYear},
        {QStringLiteral("day"), Part::Day}, {QStringLiteral("dd"), Part::Day}, {QStringLiteral("d"), Part::Day},
        {QStringLiteral("week"), Part::Week}, {QStringLiteral("wk"), Part::Week}, {QStringLiteral("ww"), Part::Week},
        {QStringLiteral("weekday"), Part::Weekday}, {QStringLiteral("dw"), Part::Weekday},
        {QStringLiteral("hour"), Part::Hour}, {QStringLiteral("hh"), Part::Hour},
        {QStringLiteral("minute"), Part::Minute}, {QStringLiteral("mi"), Part::Minute}, {QStringLiteral("n"), Part::Minute},
        {QStringLiteral("second"), Part::Second}, {QStringLiteral("ss"), Part::Second}, {QStringLiteral("s"), Part::Second},
        {QStringLiteral("millisecond"), Part::Millisecond}, {QStringLiteral("ms"), Part::Millisecond},
    };
    return parts.value(name.toLower(), Part::Unknown);
}

void unknownPart(sqlite3_context* ctx, const QString& name)
{
    fail(ctx, 155, QStringLiteral("'%1' is not a recognized datepart option.").arg(name));
}

qint64 partOf(Part p, const QDateTime& d)
{
    switch (p) {
    case Part::Year: return d.date().year();
    case Part::Quarter: return (d.date().month() - 1) / 3 + 1;
    case Part::Month: return d.date().month();
    case Part::DayOfYear: return d.date().dayOfYear();
    case Part::Day: return d.date().day();
    case Part::Week: {
        // Week 1 holds 1 January; weeks start on Sunday (the server's default).
        const QDate jan1(d.date().year(), 1, 1);
        const int offset = jan1.dayOfWeek() % 7; // Sunday = 0
        return (d.date().dayOfYear() + offset - 1) / 7 + 1;
    }
    case Part::Weekday: return d.date().dayOfWeek() % 7 + 1; // Sunday = 1
    case Part::Hour: return d.time().hour();
    case Part::Minute: return d.time().minute();
    case Part::Second: return d.time().second();
    case Part::Millisecond: return d.time().msec();
    case Part::Unknown: break;
    }
    return 0;
}

void fnDatePart(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const QString name = text(argv[0]);
    const Part p = datePart(name);
    if (p == Part::Unknown)
        return unknownPart(ctx, name);
    if (isNull(argv[1]))
        return sqlite3_result_null(ctx);
    QDateTime d;
    if (!dateArg(ctx, argv[1], &d))
        return;
    sqlite3_result_int64(ctx, partOf(p, d));
}

void fnDateName(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    const Part p = datePart(text(argv[0]));
    if (p == Part::Month || p == Part::Weekday) {
        if (isNull(argv[1]))
            return sqlite3_result_null(ctx);
        QDateTime d;
        if (!dateArg(ctx, argv[1], &d))
            return;
        const QLocale en(QLocale::English);
        return resultText(ctx, p == Part::Month ? en.monthName(d.date().month()) : en.dayName(d.date().dayOfWeek()));
    }
    fnDatePart(ctx, argc, argv);
}

template<Part P>
void fnPart(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    QDateTime d;
    if (!dateArg(ctx, argv[0], &d))
        return;
    sqlite3_result_int64(ctx, partOf(P, d));
}

void fnDateAdd(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const QString name = text(argv[0]);
    const Part p = datePart(name);
    if (p == Part::Unknown)
        return unknownPart(ctx, name);
    if (isNull(argv[1]) || isNull(argv[2]))
        return sqlite3_result_null(ctx);
    QDateTime d;
    if (!dateArg(ctx, argv[2], &d))
        return;
    // The number is an int on the server; the result must stay a datetime.
    const qint64 n = sqlite3_value_int64(argv[1]);
    if (n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max())
        return overflow(ctx, "int");
    auto outOfRange = [&] {
        fail(ctx, 517, QStringLiteral("Adding a value to a 'datetime' column caused an overflow."));
    };
    constexpr qint64 years = 10000;
    if ((p == Part::Year && std::abs(n) > years) || (p == Part::Quarter && std::abs(n) > years * 4)
        || (p == Part::Month && std::abs(n) > years * 12))
        return outOfRange();
    switch (p) {
    case Part::Year: d = d.addYears(int(n)); break;
    case Part::Quarter: d = d.addMonths(int(n * 3)); break;
    case Part::Month: d = d.addMonths(int(n)); break;
    case Part::DayOfYear: case Part::Day: case Part::Weekday: d = d.addDays(n); break;
    case Part::Week: d = d.addDays(n * 7); break;
    case Part::Hour: d = d.addSecs(n * 3600); break;
    case Part::Minute: d = d.addSecs(n * 60); break;
    case Part::Second: d = d.addSecs(n); break;
    case Part::Millisecond: d = d.addMSecs(n); break;
    case Part::Unknown: break;
    }
    if (!inDateRange(d))
        return outOfRange();
    resultText(ctx, isoDateTime(d));
}

// DATEDIFF counts the boundaries crossed between the two dates, as the server does.
void fnDateDiff(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const QString name = text(argv[0]);
    const Part p = datePart(name);
    if (p == Part::Unknown)
        return unknownPart(ctx, name);
    if (isNull(argv[1]) || isNull(argv[2]))
        return sqlite3_result_null(ctx);
    QDateTime a, b;
    if (!dateArg(ctx, argv[1], &a) || !dateArg(ctx, argv[2], &b))
        return;
    const QDate da = a.date(), db = b.date();
    auto seconds = [](const QDateTime& x) {
        return x.date().toJulianDay() * 86400 + x.time().msecsSinceStartOfDay() / 1000;
    };
    qint64 r = 0;
    switch (p) {
    case Part::Year: r = db.year() - da.year(); break;
    case Part::Quarter: r = (db.year() - da.year()) * 4 + (db.month() - 1) / 3 - (da.month() - 1) / 3; break;
    case Part::Month: r = (db.year() - da.year()) * 12 + db.month() - da.month(); break;
    case Part::DayOfYear: case Part::Day: case Part::Weekday: r = da.daysTo(db); break;
    case Part::Week: {
        const auto sunday = [](const QDate& d) { return d.addDays(-(d.dayOfWeek() % 7)); };
        r = sunday(da).daysTo(sunday(db)) / 7;
        break;
    }
    case Part::Hour: r = seconds(b) / 3600 - seconds(a) / 3600; break;
    case Part::Minute: r = seconds(b) / 60 - seconds(a) / 60; break;
    case Part::Second: r = seconds(b) - seconds(a); break;
    case Part::Millisecond: r = a.msecsTo(b); break;
    case Part::Unknown: break;
    }
    // The server's DATEDIFF gives an int.
    if (r < std::numeric_limits<qint32>::min() || r > std::numeric_limits<qint32>::max())
        return fail(ctx, 535, QStringLiteral("The datediff function resulted in an overflow. The number of dateparts separating "
                                             "two date/time instances is too large. Try to use datediff with a less precise datepart."));
    sqlite3_result_int64(ctx, r);
}

// --- CONVERT and CAST ----------------------------------------------------------

QString dateByStyle(const QDateTime& d, int style)
{
    const QLocale en(QLocale::English);
    auto f = [&](const char* pattern) { return d.toString(QString::fromLatin1(pattern)); };
    switch (style) {
    case 0: case 100: {
        QString h = en.toString(d, QStringLiteral("h:mmAP"));
        return en.toString(d.date(), QStringLiteral("MMM")) + u' '
            + QString::number(d.date().day()).rightJustified(2, u' ') + u' ' + QString::number(d.date().year())
            + u' ' + h.rightJustified(7, u' ');
    }
    case 1: return f("MM/dd/yy");
    case 101: return f("MM/dd/yyyy");
    case 2: return f("yy.MM.dd");
    case 102: return f("yyyy.MM.dd");
    case 3: return f("dd/MM/yy");
    case 103: return f("dd/MM/yyyy");
    case 4: return f("dd.MM.yy");
    case 104: return f("dd.MM.yyyy");
    case 5: return f("dd-MM-yy");
    case 105: return f("dd-MM-yyyy");
    case 8: case 108: case 24: return f("HH:mm:ss");
    case 10: return f("MM-dd-yy");
    case 110: return f("MM-dd-yyyy");
    case 11: return f("yy/MM/dd");
    case 111: return f("yyyy/MM/dd");
    case 12: return f("yyMMdd");
    case 112: return f("yyyyMMdd");
    case 14: case 114: return f("HH:mm:ss:zzz");
    case 20: case 120: return f("yyyy-MM-dd HH:mm:ss");
    case 21: case 25: case 121: return f("yyyy-MM-dd HH:mm:ss.zzz");
    case 23: return f("yyyy-MM-dd");
    case 126: return d.time().msec() ? f("yyyy-MM-ddTHH:mm:ss.zzz") : f("yyyy-MM-ddTHH:mm:ss");
    default: return QString();
    }
}

enum class Target { Text, FixedText, Integer, Bit, Exact, Float, DateTime, Date, Time, Unknown };

Target targetOf(const QString& type)
{
    static const QHash<QString, Target> types = {
        {QStringLiteral("varchar"), Target::Text}, {QStringLiteral("nvarchar"), Target::Text},
        {QStringLiteral("text"), Target::Text}, {QStringLiteral("ntext"), Target::Text},
        {QStringLiteral("sysname"), Target::Text},
        {QStringLiteral("char"), Target::FixedText}, {QStringLiteral("nchar"), Target::FixedText},
        {QStringLiteral("int"), Target::Integer}, {QStringLiteral("integer"), Target::Integer},
        {QStringLiteral("bigint"), Target::Integer}, {QStringLiteral("smallint"), Target::Integer},
        {QStringLiteral("tinyint"), Target::Integer}, {QStringLiteral("bit"), Target::Bit},
        {QStringLiteral("decimal"), Target::Exact}, {QStringLiteral("numeric"), Target::Exact},
        {QStringLiteral("money"), Target::Exact}, {QStringLiteral("smallmoney"), Target::Exact},
        {QStringLiteral("float"), Target::Float}, {QStringLiteral("real"), Target::Float},
        {QStringLiteral("datetime"), Target::DateTime}, {QStringLiteral("smalldatetime"), Target::DateTime},
        {QStringLiteral("datetime2"), Target::DateTime}, {QStringLiteral("date"), Target::Date},
        {QStringLiteral("time"), Target::Time},
    };
    return types.value(type, Target::Unknown);
}

// The values an integer type holds.
std::pair<qint64, qint64> integerRange(const QString& type)
{
    if (type == u"bigint")
        return {std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()};
    if (type == u"smallint")
        return {-32768, 32767};
    if (type == u"tinyint")
        return {0, 255};
    return {std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()};
}

// sqlsrv_convert(type, size1, size2, value, style, try)
void fnConvert(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const QString type = text(argv[0]).toLower();
    const Target target = targetOf(type);
    const bool trying = sqlite3_value_int(argv[5]) != 0;
    if (target == Target::Unknown)
        return fail(ctx, 243, QStringLiteral("Type %1 is not a defined system type.").arg(type));
    sqlite3_value* v = argv[3];
    if (isNull(v))
        return sqlite3_result_null(ctx);
    const bool hasStyle = !isNull(argv[4]);
    const int style = hasStyle ? int(sqlite3_value_int64(argv[4])) : 0;
    auto failed = [&](long number, const QString& message) {
        if (trying)
            return sqlite3_result_null(ctx);
        fail(ctx, number, message);
    };
    const QString source = text(v);
    const bool number = isNumber(v);

    switch (target) {
    case Target::Text:
    case Target::FixedText: {
        QString s = source;
        QDateTime d;
        if (hasStyle && !number && (isStoredDateTime(source) || isStoredDate(source)) && parseIso(source, &d)) {
            const QString styled = dateByStyle(d, style);
            if (styled.isNull())
                return failed(281, QStringLiteral("%1 is not a valid style number when converting from datetime to a character string.").arg(style));
            s = styled;
        }
        const qint64 size = isNull(argv[1]) ? 30 : sqlite3_value_int64(argv[1]);
        const qint64 max = type.startsWith(u'n') ? kMaxTextSize / 2 : kMaxTextSize;
        if (size > max && type != u"text" && type != u"ntext")
            return tooLong(ctx, size, QStringLiteral("the type '%1'").arg(type), max);
        if (size >= 0 && s.size() > size)
            s.truncate(size);
        if (target == Target::FixedText && size > 0)
            s = s.leftJustified(size, u' ');
        return resultText(ctx, s);
    }
    case Target::Integer:
    case Target::Bit: {
        const auto [lo, hi] = integerRange(type);
        qint64 r = 0;
        if (number && target == Target::Bit) {
            r = sqlite3_value_double(v) != 0.0;
        } else if (number) {
            const bool whole = sqlite3_value_type(v) == SQLITE_INTEGER;
            const double x = std::trunc(sqlite3_value_double(v));
            if (!whole && !(x >= -9223372036854775808.0 && x < 9223372036854775808.0))
                return failed(8115, overflowText(type));
            r = whole ? sqlite3_value_int64(v) : qint64(x);
            if (r < lo || r > hi)
                return failed(8115, overflowText(type));
        } else if (target == Target::Bit && (source.trimmed().compare(u"true", Qt::CaseInsensitive) == 0
                                            || source.trimmed().compare(u"false", Qt::CaseInsensitive) == 0)) {
            r = source.trimmed().compare(u"true", Qt::CaseInsensitive) == 0;
        } else if (!textToInteger(source, &r)) {
            return failed(245, QStringLiteral("Conversion failed when converting the varchar value '%1' to data type %2.").arg(source, type));
        } else if (target == Target::Integer && (r < lo || r > hi)) {
            return failed(248, QStringLiteral("The conversion of the varchar value '%1' overflowed an %2 column.").arg(source, type));
        }
        return sqlite3_result_int64(ctx, target == Target::Bit ? (r != 0) : r);
    }
    case Target::Exact:
    case Target::Float: {
        double r;
        if (number)
            r = sqlite3_value_double(v);
        else if (!textToNumber(source, &r))
            return failed(8114, QStringLiteral("Error converting data type varchar to %1.").arg(type));
        if (target == Target::Exact) {
            qint64 scale = type.endsWith(u"money") ? 4 : 0;
            if (!isNull(argv[2]))
                scale = std::clamp<qint64>(sqlite3_value_int64(argv[2]), 0, 38);
            r = roundAway(r, scale, false);
            if (scale == 0 && std::abs(r) < 9e15)
                return sqlite3_result_int64(ctx, qint64(r));
        }
        return sqlite3_result_double(ctx, r);
    }
    case Target::DateTime:
    case Target::Date:
    case Target::Time: {
        QDateTime d;
        if (number && !daysSince1900(sqlite3_value_double(v), &d))
            return failed(8115, overflowText(QStringLiteral("datetime")));
        if (!number && hasStyle && (style == 101 || style == 1 || style == 110 || style == 10))
            return failed(241, dateConversionText()); // month-first input is not read here
        long error = 0;
        QString message;
        if (!number && !serverDate(source, &d, &error, &message, type))
            return failed(error, message);
        if (target == Target::DateTime && !holdsDay(type, d.date()))
            return failed(242, outOfRangeText(type));
        if (target == Target::Date)
            return resultText(ctx, isoDate(d.date()));
        if (target == Target::Time)
            return resultText(ctx, d.time().toString(QStringLiteral("HH:mm:ss")));
        return resultText(ctx, isoDateTime(d));
    }
    case Target::Unknown:
        break;
    }
}

// sqlsrv_date_value(value, type): the value as a column of the date type `type`
// holds it (DateText.h, dateColumnValue), or the server's error when it is none;
// with a NULL type (a column of no date type) the value as it is. The guard on
// date columns (DateGuard.h) sends every value written into one through it, and
// a statement each value it assigns that is no literal (AssignedValues.h), so
// that a text reaches it still a text.
void fnDateValue(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    sqlite3_value* v = argv[0];
    const int storage = sqlite3_value_type(v);
    if (storage == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    if (sqlite3_value_type(argv[1]) == SQLITE_NULL)
        return sqlite3_result_value(ctx, v);
    const char* typeName = reinterpret_cast<const char*>(sqlite3_value_text(argv[1]));
    const QLatin1StringView type(typeName ? typeName : "");
    DateColumnValue value;
    if (storage == SQLITE_TEXT) {
        const char* bytes = reinterpret_cast<const char*>(sqlite3_value_text(v));
        const int size = sqlite3_value_bytes(v);
        if (isStoredForType(bytes, size, type))
            return sqlite3_result_value(ctx, v);
        value = dateColumnValue(QString::fromUtf8(bytes, size), QString(type));
    } else if (storage == SQLITE_INTEGER || storage == SQLITE_FLOAT) {
        value = dateColumnValue(sqlite3_value_double(v), storage == SQLITE_INTEGER, QString(type));
    } else {
        value = {QString(), 206, QStringLiteral("Operand type clash: varbinary is incompatible with %1.").arg(QString(type))};
    }
    if (value.error)
        return fail(ctx, value.error, value.message);
    resultText(ctx, value.stored);
}

// sqlsrv_date_stored(value, type): 1 when a column of the date type `type` holds
// the value as it is (NULL, or the engine's form of a day the type holds), else
// 0; never an error. Nearly every value written into a date column is so: the
// guard asks this first, and converts through sqlsrv_date_value the others alone.
void fnDateStored(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    sqlite3_value* v = argv[0];
    const int storage = sqlite3_value_type(v);
    if (storage == SQLITE_NULL)
        return sqlite3_result_int(ctx, 1);
    const char* typeName = reinterpret_cast<const char*>(sqlite3_value_text(argv[1]));
    const bool stored = storage == SQLITE_TEXT
        && isStoredForType(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v),
                           QLatin1StringView(typeName ? typeName : ""));
    sqlite3_result_int(ctx, stored ? 1 : 0);
}

// --- Session ---------------------------------------------------------------------

void fnSessionContext(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    auto* session = static_cast<SessionState*>(sqlite3_user_data(ctx));
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    const Variant v = session->context.value(text(argv[0]).toLower(), Variant::null());
    switch (v.type()) {
    case Variant::Long: case Variant::Integer: return sqlite3_result_int64(ctx, v.toLong());
    case Variant::Double: return sqlite3_result_double(ctx, v.toDouble());
    case Variant::String: return resultText(ctx, v.toString());
    default: return sqlite3_result_null(ctx);
    }
}

void fnTranCount(sqlite3_context* ctx, int, sqlite3_value**)
{
    sqlite3_result_int64(ctx, static_cast<SessionState*>(sqlite3_user_data(ctx))->tranCount);
}

// --- Recursion ------------------------------------------------------------------

// The level of a row a recursive common table expression makes from a row of the
// given level, stopped at the statement's limit (0: none) with the server's 530.
// The translator numbers the levels in a column the statement does not see.
void fnRecursion(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const qint64 level = sqlite3_value_int64(argv[0]) + 1;
    const qint64 limit = sqlite3_value_int64(argv[1]);
    if (limit > 0 && level > limit)
        return fail(ctx, 530, QStringLiteral("The statement terminated. The maximum recursion %1 has been exhausted "
                                             "before statement completion.").arg(limit));
    sqlite3_result_int64(ctx, level);
}

// --- Paging ---------------------------------------------------------------------

// sqlsrv_rows(count, fetch): the count of rows an OFFSET (fetch 0) passes over or
// a FETCH (fetch 1) gives, as the engine's LIMIT and OFFSET take them, refused
// where the server refuses it: an offset below 0, a fetch below 1. (The engine
// would take either as no limit, or no rows.)
void fnRows(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNumber(argv[0])) {
        const double count = sqlite3_value_double(argv[0]);
        if (sqlite3_value_int(argv[1]) == 0 && count < 0)
            return fail(ctx, 10742, QStringLiteral("The offset specified in a OFFSET clause may not be negative."));
        if (sqlite3_value_int(argv[1]) != 0 && count < 1)
            return fail(ctx, 10744, QStringLiteral("The number of rows provided for a FETCH clause must be greater then zero."));
    }
    sqlite3_result_value(ctx, argv[0]);
}

// --- Errors ---------------------------------------------------------------------

// sqlsrv_error(number, message): fails with the server's error. The translator
// writes it where a statement is to fail as the server fails it when it runs (a
// SET's look-up, SetOptions.h). Not deterministic, so that the engine calls it
// only where the query reaches it, never once ahead of the rows.
void fnError(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    fail(ctx, long(sqlite3_value_int64(argv[0])), text(argv[1]));
}

struct Fn {
    const char* name;
    int args;
    void (*fn)(sqlite3_context*, int, sqlite3_value**);
    bool deterministic;
};

} // namespace

void registerFunctions(sqlite3* db, SessionState* session)
{
    static const Fn fns[] = {
        {"len", 1, guarded<fnLen>, true},
        {"datalength", 1, guarded<fnDataLength>, true},
        {"charindex", 2, guarded<fnCharIndex>, true},
        {"charindex", 3, guarded<fnCharIndex>, true},
        {"substring", 2, guarded<fnSubstring>, true},
        {"substring", 3, guarded<fnSubstring>, true},
        {"sqlsrv_left", 2, guarded<fnSide<true>>, true},
        {"sqlsrv_right", 2, guarded<fnSide<false>>, true},
        {"replicate", 2, guarded<fnReplicate>, true},
        {"replicate", 3, guarded<fnReplicate>, true},
        {"space", 1, guarded<fnSpace>, true},
        {"upper", 1, guarded<fnUpper>, true},
        {"lower", 1, guarded<fnLower>, true},
        {"replace", 3, guarded<fnReplace>, true},
        {"reverse", 1, guarded<fnReverse>, true},
        {"str", 1, guarded<fnStr>, true},
        {"str", 2, guarded<fnStr>, true},
        {"str", 3, guarded<fnStr>, true},
        {"isnumeric", 1, guarded<fnIsNumeric>, true},
        {"val", 1, guarded<fnVal>, true},
        {"newid", 0, guarded<fnNewId>, false},
        {"round", 1, guarded<fnRound>, true},
        {"round", 2, guarded<fnRound>, true},
        {"round", 3, guarded<fnRound>, true},
        {"ceiling", 1, guarded<fnCeiling>, true},
        {"floor", 1, guarded<fnFloor>, true},
        {"sqlsrv_add", 2, guarded<fnAdd>, true},
        {"sqlsrv_subtract", 2, guarded<fnSubtract>, true},
        {"getdate", 0, guarded<fnGetDate>, false},
        {"sysdatetime", 0, guarded<fnGetDate>, false},
        {"getutcdate", 0, guarded<fnGetUtcDate>, false},
        {"year", 1, guarded<fnPart<Part::Year>>, true},
        {"month", 1, guarded<fnPart<Part::Month>>, true},
        {"day", 1, guarded<fnPart<Part::Day>>, true},
        {"sqlsrv_datepart", 2, guarded<fnDatePart>, true},
        {"sqlsrv_datename", 2, guarded<fnDateName>, true},
        {"sqlsrv_dateadd", 3, guarded<fnDateAdd>, true},
        {"sqlsrv_datediff", 3, guarded<fnDateDiff>, true},
        {"sqlsrv_convert", 6, guarded<fnConvert>, true},
        {"sqlsrv_date_value", 2, guarded<fnDateValue>, true},
        {"sqlsrv_date_stored", 2, guarded<fnDateStored>, true},
        {"sqlsrv_recursion", 2, guarded<fnRecursion>, true},
        {"sqlsrv_rows", 2, guarded<fnRows>, true},
        {"sqlsrv_error", 2, guarded<fnError>, false},
    };
    // The connection trusts no schema: a default, CHECK, view or trigger may call a
    // function only when it is marked innocuous. These compute from their arguments,
    // the clock or this session's own values, and touch nothing outside.
    for (const Fn& f : fns) {
        const int flags = SQLITE_UTF8 | SQLITE_INNOCUOUS | (f.deterministic ? SQLITE_DETERMINISTIC : 0);
        sqlite3_create_function_v2(db, f.name, f.args, flags, nullptr, f.fn, nullptr, nullptr, nullptr);
    }
    registerFormatFunctions(db);
    sqlite3_create_function_v2(db, "session_context", 1, SQLITE_UTF8 | SQLITE_INNOCUOUS, session, guarded<fnSessionContext>,
                               nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "sqlsrv_trancount", 0, SQLITE_UTF8 | SQLITE_INNOCUOUS, session, guarded<fnTranCount>,
                               nullptr, nullptr, nullptr);
}

} // namespace ado::sqlite
