#include "Functions.h"
#include "DateText.h"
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

bool valueDate(sqlite3_value* v, QDateTime* out)
{
    if (sqlite3_value_type(v) == SQLITE_INTEGER || sqlite3_value_type(v) == SQLITE_FLOAT) {
        // Numbers count days from 1900-01-01, as the server's datetime does.
        const double days = sqlite3_value_double(v);
        *out = QDateTime(QDate(1900, 1, 1), QTime(0, 0)).addMSecs(qint64(std::llround(days * 86400000.0)));
        return true;
    }
    return parseAnyDate(text(v), out);
}

void dateConversionFailed(sqlite3_context* ctx)
{
    fail(ctx, 241, QStringLiteral("Conversion failed when converting date and/or time from character string."));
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
    const qint64 length = argc > 2 ? sqlite3_value_int64(argv[2]) : std::numeric_limits<int>::max();
    if (length < 0)
        return fail(ctx, 537, QStringLiteral("Invalid length parameter passed to the LEFT or SUBSTRING function."));
    // Characters start..start+length-1, counting from 1; positions before the
    // first character take up length without giving any.
    const qint64 first = std::max<qint64>(start, 1);
    const qint64 end = std::min<qint64>(start + length, qint64(s.size()) + 1);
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

void fnReplicate(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[0]) || isNull(argv[1]))
        return sqlite3_result_null(ctx);
    const qint64 n = sqlite3_value_int64(argv[1]);
    if (n < 0)
        return sqlite3_result_null(ctx);
    const QString s = text(argv[0]);
    if (s.size() * n > 8000) // the server's limit for a non-MAX text
        return resultText(ctx, s.repeated(8000 / std::max<qsizetype>(s.size(), 1)));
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

// STR(number [, length [, decimals]]): right-aligned in `length` (10), rounded to
// `decimals` (0); "*" filled when it does not fit.
void fnStr(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const double v = sqlite3_value_double(argv[0]);
    const int length = argc > 1 ? int(sqlite3_value_int64(argv[1])) : 10;
    const int decimals = argc > 2 ? std::clamp(int(sqlite3_value_int64(argv[2])), 0, 16) : 0;
    QString s = QString::number(v, 'f', decimals);
    if (s.size() > length)
        s = QString(std::max(length, 0), u'*');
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

double roundAway(double v, int digits, bool truncate)
{
    const double f = std::pow(10.0, digits);
    const double x = v * f;
    const double r = truncate ? std::trunc(x) : std::round(x + (x > 0 ? 1e-9 : -1e-9));
    return r / f;
}

void fnRound(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const int digits = argc > 1 ? int(sqlite3_value_int64(argv[1])) : 0;
    const bool truncate = argc > 2 && sqlite3_value_int64(argv[2]) != 0;
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER && digits >= 0)
        return sqlite3_result_int64(ctx, sqlite3_value_int64(argv[0]));
    const double r = roundAway(sqlite3_value_double(argv[0]), digits, truncate);
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER)
        return sqlite3_result_int64(ctx, qint64(r));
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

bool isNumber(sqlite3_value* v)
{
    const int t = sqlite3_value_type(v);
    return t == SQLITE_INTEGER || t == SQLITE_FLOAT;
}

// "+" as the server reads it: two texts join; a text and a number add, the text
// converted to the number's type ('1' + 1 = 2); a date and a number add days.
void fnAdd(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    sqlite3_value* a = argv[0];
    sqlite3_value* b = argv[1];
    if (isNull(a) || isNull(b))
        return sqlite3_result_null(ctx);
    const bool na = isNumber(a), nb = isNumber(b);
    if (!na && !nb)
        return resultText(ctx, text(a) + text(b));
    if (na && nb) {
        if (sqlite3_value_type(a) == SQLITE_INTEGER && sqlite3_value_type(b) == SQLITE_INTEGER) {
            qint64 r;
            if (!__builtin_add_overflow(sqlite3_value_int64(a), sqlite3_value_int64(b), &r))
                return sqlite3_result_int64(ctx, r);
        }
        return sqlite3_result_double(ctx, sqlite3_value_double(a) + sqlite3_value_double(b));
    }
    sqlite3_value* number = na ? a : b;
    const QString other = text(na ? b : a);
    if (isStoredDateTime(other) || isStoredDate(other)) {
        QDateTime d;
        parseIso(other, &d);
        return resultText(ctx, isoDateTime(d.addMSecs(qint64(std::llround(sqlite3_value_double(number) * 86400000.0)))));
    }
    if (sqlite3_value_type(number) == SQLITE_INTEGER) {
        qint64 v;
        if (!textToInteger(other, &v))
            return fail(ctx, 245, QStringLiteral("Conversion failed when converting the varchar value '%1' to data type int.").arg(other));
        return sqlite3_result_int64(ctx, v + sqlite3_value_int64(number));
    }
    double v;
    if (!textToNumber(other, &v))
        return fail(ctx, 8114, QStringLiteral("Error converting data type varchar to numeric."));
    sqlite3_result_double(ctx, v + sqlite3_value_double(number));
}

// --- Dates -----------------------------------------------------------------------

void fnGetDate(sqlite3_context* ctx, int, sqlite3_value**)
{
    resultText(ctx, isoDateTime(QDateTime::currentDateTime()));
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
    if (!valueDate(argv[1], &d))
        return dateConversionFailed(ctx);
    sqlite3_result_int64(ctx, partOf(p, d));
}

void fnDateName(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    const Part p = datePart(text(argv[0]));
    if (p == Part::Month || p == Part::Weekday) {
        if (isNull(argv[1]))
            return sqlite3_result_null(ctx);
        QDateTime d;
        if (!valueDate(argv[1], &d))
            return dateConversionFailed(ctx);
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
    if (!valueDate(argv[0], &d))
        return dateConversionFailed(ctx);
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
    if (!valueDate(argv[2], &d))
        return dateConversionFailed(ctx);
    const qint64 n = sqlite3_value_int64(argv[1]);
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
    if (!valueDate(argv[1], &a) || !valueDate(argv[2], &b))
        return dateConversionFailed(ctx);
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
        if (size >= 0 && s.size() > size)
            s.truncate(size);
        if (target == Target::FixedText && size > 0)
            s = s.leftJustified(size, u' ');
        return resultText(ctx, s);
    }
    case Target::Integer:
    case Target::Bit: {
        qint64 r = 0;
        if (number) {
            r = sqlite3_value_type(v) == SQLITE_INTEGER ? sqlite3_value_int64(v) : qint64(std::trunc(sqlite3_value_double(v)));
        } else if (target == Target::Bit && (source.trimmed().compare(u"true", Qt::CaseInsensitive) == 0
                                            || source.trimmed().compare(u"false", Qt::CaseInsensitive) == 0)) {
            r = source.trimmed().compare(u"true", Qt::CaseInsensitive) == 0;
        } else if (!textToInteger(source, &r)) {
            return failed(245, QStringLiteral("Conversion failed when converting the varchar value '%1' to data type %2.").arg(source, type));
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
            int scale = type.endsWith(u"money") ? 4 : 0;
            if (!isNull(argv[2]))
                scale = int(sqlite3_value_int64(argv[2]));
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
        bool ok;
        if (number)
            ok = valueDate(v, &d);
        else if (hasStyle && (style == 101 || style == 1 || style == 110 || style == 10))
            ok = false; // month-first input is not read here
        else
            ok = parseAnyDate(source, &d);
        if (!ok) {
            QTime t = QTime::fromString(source.trimmed(), QStringLiteral("H:mm:ss"));
            if (!t.isValid())
                t = QTime::fromString(source.trimmed(), QStringLiteral("H:mm"));
            if (target != Target::Time || !t.isValid())
                return failed(241, QStringLiteral("Conversion failed when converting date and/or time from character string."));
            d = QDateTime(QDate(1900, 1, 1), t);
        }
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
        {"len", 1, fnLen, true},
        {"datalength", 1, fnDataLength, true},
        {"charindex", 2, fnCharIndex, true},
        {"charindex", 3, fnCharIndex, true},
        {"substring", 2, fnSubstring, true},
        {"substring", 3, fnSubstring, true},
        {"sqlsrv_left", 2, fnSide<true>, true},
        {"sqlsrv_right", 2, fnSide<false>, true},
        {"replicate", 2, fnReplicate, true},
        {"space", 1, fnSpace, true},
        {"upper", 1, fnUpper, true},
        {"lower", 1, fnLower, true},
        {"replace", 3, fnReplace, true},
        {"reverse", 1, fnReverse, true},
        {"str", 1, fnStr, true},
        {"str", 2, fnStr, true},
        {"str", 3, fnStr, true},
        {"isnumeric", 1, fnIsNumeric, true},
        {"val", 1, fnVal, true},
        {"newid", 0, fnNewId, false},
        {"round", 1, fnRound, true},
        {"round", 2, fnRound, true},
        {"round", 3, fnRound, true},
        {"ceiling", 1, fnCeiling, true},
        {"floor", 1, fnFloor, true},
        {"sqlsrv_add", 2, fnAdd, true},
        {"getdate", 0, fnGetDate, false},
        {"sysdatetime", 0, fnGetDate, false},
        {"getutcdate", 0, fnGetUtcDate, false},
        {"year", 1, fnPart<Part::Year>, true},
        {"month", 1, fnPart<Part::Month>, true},
        {"day", 1, fnPart<Part::Day>, true},
        {"sqlsrv_datepart", 2, fnDatePart, true},
        {"sqlsrv_datename", 2, fnDateName, true},
        {"sqlsrv_dateadd", 3, fnDateAdd, true},
        {"sqlsrv_datediff", 3, fnDateDiff, true},
        {"sqlsrv_convert", 6, fnConvert, true},
    };
    for (const Fn& f : fns) {
        const int flags = SQLITE_UTF8 | (f.deterministic ? SQLITE_DETERMINISTIC : 0);
        sqlite3_create_function_v2(db, f.name, f.args, flags, nullptr, f.fn, nullptr, nullptr, nullptr);
    }
    sqlite3_create_function_v2(db, "session_context", 1, SQLITE_UTF8, session, fnSessionContext, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "sqlsrv_trancount", 0, SQLITE_UTF8, session, fnTranCount, nullptr, nullptr, nullptr);
}

} // namespace ado::sqlite
