#include "FormatPatterns.h"
#include "DateText.h"
#include "FunctionGuard.h"
#include <QByteArray>
#include <QDate>
#include <QString>
#include <QTime>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace ado::sqlite {

namespace {

struct Culture {
    QChar decimal;
    QChar group;
    bool designators; // its AM and PM known here
};

// The text a call gives, or why it gives none: the server's error (its number
// and words), or NULL (number 0).
struct Formatted {
    std::optional<QString> text;
    long number = 0;
    QString message;

    static Formatted written(const QString& text) { return {text, 0, QString()}; }
    static Formatted null() { return {std::nullopt, 0, QString()}; }
    static Formatted refused(long number, const QString& message) { return {std::nullopt, number, message}; }
};

Formatted patternNotRun(const QString& pattern)
{
    return Formatted::refused(102, QStringLiteral("The embedded engine does not run FORMAT with the pattern '%1'.").arg(pattern));
}

// A number as its significant digits: 0.digits x 10^exponent, no zero at either
// end of the digits (none for zero).
struct Digits {
    bool negative = false;
    QString digits;
    int exponent = 0;
    bool whole = true; // held as an integer (D takes no other)

    bool zero() const { return digits.isEmpty(); }

    void trim()
    {
        while (!digits.isEmpty() && digits.back() == u'0')
            digits.chop(1);
        if (zero())
            negative = false;
    }

    // Rounded to `places` digits after the point, half away from zero, as the
    // server's .NET rounds what it formats.
    void round(int places)
    {
        const int keep = exponent + places;
        if (keep >= digits.size())
            return;
        const bool up = keep >= 0 && digits[keep] >= u'5';
        digits.truncate(std::max(keep, 0));
        if (up) {
            int i = keep - 1;
            while (i >= 0 && digits[i] == u'9')
                --i;
            if (i < 0) {
                digits = QStringLiteral("1");
                exponent = keep + 1 - places;
            } else {
                digits[i] = QChar(digits[i].unicode() + 1);
                digits.truncate(i + 1);
            }
        }
        trim();
    }

    // The digits before the point; none for a value below 1.
    QString integer() const { return exponent <= 0 ? QString() : digits.left(exponent).leftJustified(exponent, u'0'); }

    // `count` digits after the point.
    QString fraction(int count) const
    {
        QString out(count, u'0');
        for (int i = 0; i < count; ++i)
            if (const int at = exponent + i; at >= 0 && at < digits.size())
                out[i] = digits[at];
        return out;
    }
};

Digits fromInteger(qint64 v)
{
    Digits d;
    d.negative = v < 0;
    const quint64 magnitude = v < 0 ? quint64(0) - quint64(v) : quint64(v);
    if (magnitude != 0)
        d.digits = QString::number(magnitude);
    d.exponent = int(d.digits.size());
    d.trim();
    return d;
}

// A real number to 15 significant digits, as the server formats a float (and the
// engine holds a decimal as one).
Digits fromReal(double v)
{
    Digits d;
    d.whole = false;
    if (v == 0)
        return d;
    d.negative = v < 0;
    const QString e = QString::number(std::fabs(v), 'e', 14); // "d.dddddddddddddde+XX"
    const qsizetype mark = e.indexOf(u'e');
    d.digits = e.left(mark).remove(u'.');
    d.exponent = e.mid(mark + 1).toInt() + 1;
    d.trim();
    return d;
}

// Digits with the group separator every three from the right.
QString grouped(const QString& digits, QChar separator)
{
    QString out;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        out += digits[i];
        const qsizetype left = digits.size() - 1 - i;
        if (left > 0 && left % 3 == 0)
            out += separator;
    }
    return out;
}

// A letter and at most two digits: a standard pattern.
bool standardPattern(const QString& pattern)
{
    if (pattern.isEmpty() || pattern.size() > 3 || !pattern[0].isLetter() || pattern[0].unicode() > 127)
        return false;
    return std::all_of(pattern.begin() + 1, pattern.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// N (grouped), F (fixed) and D (whole) with their precision.
Formatted standardNumber(const QString& pattern, Digits d, const Culture& c)
{
    const QChar kind = pattern[0].toUpper();
    const int precision = pattern.size() > 1 ? pattern.mid(1).toInt() : -1;
    if (kind == u'N' || kind == u'F') {
        const int places = precision < 0 ? 2 : precision;
        d.round(places);
        QString whole = d.integer();
        if (whole.isEmpty())
            whole = QStringLiteral("0");
        QString out = (d.negative ? QStringLiteral("-") : QString()) + (kind == u'N' ? grouped(whole, c.group) : whole);
        if (places > 0)
            out += c.decimal + d.fraction(places);
        return Formatted::written(out);
    }
    if (kind == u'D') {
        if (!d.whole) // the server's .NET takes D for whole types alone: NULL
            return Formatted::null();
        return Formatted::written((d.negative ? QStringLiteral("-") : QString())
                                  + d.integer().rightJustified(std::max(precision, 1), u'0'));
    }
    return patternNotRun(pattern);
}

// One piece of a custom pattern: a digit place ("0" or "#"), the point, a
// comma, or text written as it is.
struct Piece {
    enum Kind { Zero, Hash, Point, Comma, Literal } kind;
    QString text;
    bool digit() const { return kind == Zero || kind == Hash; }
};

// The pieces of a custom pattern of numbers; nullopt when it holds what is not
// run here (percent, per mille, an exponent, sections, an open quote).
std::optional<std::vector<Piece>> numberPieces(const QString& pattern)
{
    std::vector<Piece> pieces;
    const qsizetype n = pattern.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar ch = pattern[i];
        const bool exponent = (ch == u'E' || ch == u'e') && i + 1 < n
            && (pattern[i + 1] == u'0' || ((pattern[i + 1] == u'+' || pattern[i + 1] == u'-') && i + 2 < n && pattern[i + 2] == u'0'));
        if (ch == u'%' || ch == QChar(0x2030) || ch == u';' || exponent)
            return std::nullopt;
        if (ch == u'0' || ch == u'#') {
            pieces.push_back({ch == u'0' ? Piece::Zero : Piece::Hash, {}});
        } else if (ch == u'.') {
            pieces.push_back({Piece::Point, {}});
        } else if (ch == u',') {
            pieces.push_back({Piece::Comma, {}});
        } else if (ch == u'\\') {
            if (++i >= n)
                return std::nullopt;
            pieces.push_back({Piece::Literal, QString(pattern[i])});
        } else if (ch == u'\'' || ch == u'"') {
            const qsizetype end = pattern.indexOf(ch, i + 1);
            if (end < 0)
                return std::nullopt;
            pieces.push_back({Piece::Literal, pattern.mid(i + 1, end - i - 1)});
            i = end;
        } else {
            pieces.push_back({Piece::Literal, QString(ch)});
        }
    }
    return pieces;
}

// A custom pattern of numbers: its digit places before the point take the whole
// part (those from the first "0" on written even when zero, and any digits more
// at the first place), the ones after it the fraction (rounded to them, the ones
// up to the last "0" written even when zero); a comma between two digit places
// before the point groups the whole part; text stands where it is written.
Formatted customNumber(const QString& pattern, Digits d, const Culture& c)
{
    const auto read = numberPieces(pattern);
    if (!read)
        return patternNotRun(pattern);
    const std::vector<Piece>& pieces = *read;
    size_t point = pieces.size();
    for (size_t k = 0; k < pieces.size() && point == pieces.size(); ++k)
        if (pieces[k].kind == Piece::Point)
            point = k;
    int places = 0, fractionZeros = 0, wholePlaces = 0, firstZero = -1;
    bool group = false, anyDigit = false;
    for (size_t k = 0; k < pieces.size(); ++k) {
        const Piece& p = pieces[k];
        anyDigit = anyDigit || p.digit();
        if (p.digit() && k < point) {
            if (p.kind == Piece::Zero && firstZero < 0)
                firstZero = wholePlaces;
            ++wholePlaces;
        } else if (p.digit()) {
            ++places;
            if (p.kind == Piece::Zero)
                fractionZeros = places;
        } else if (p.kind == Piece::Comma) {
            // A comma by the point (or at either end) scales the number: not run.
            const auto digitIn = [&](size_t from, size_t to) {
                return std::any_of(pieces.begin() + qsizetype(from), pieces.begin() + qsizetype(to),
                                   [](const Piece& q) { return q.digit(); });
            };
            if (k > point || !digitIn(0, k) || !digitIn(k + 1, point))
                return patternNotRun(pattern);
            group = true;
        }
    }
    if (!anyDigit)
        return patternNotRun(pattern);
    d.round(places);
    const int leastWhole = firstZero < 0 ? 0 : wholePlaces - firstZero;
    const QString whole = d.integer().rightJustified(leastWhole, u'0');
    QString fraction = d.fraction(places);
    while (fraction.size() > fractionZeros && fraction.back() == u'0')
        fraction.chop(1);

    QString out = d.negative ? QStringLiteral("-") : QString();
    // The whole part's digits, each followed by a group separator where one falls.
    const auto put = [&](qsizetype from, qsizetype to) {
        for (qsizetype s = from; s < to; ++s) {
            out += whole[s];
            const qsizetype left = whole.size() - 1 - s;
            if (group && left > 0 && left % 3 == 0)
                out += c.group;
        }
    };
    int place = 0;   // digit places met before the point
    int written = 0; // fraction digits written
    for (size_t k = 0; k < pieces.size(); ++k) {
        const Piece& p = pieces[k];
        if (p.kind == Piece::Literal) {
            out += p.text;
        } else if (p.kind == Piece::Point && k == point) {
            if (wholePlaces == 0)
                put(0, whole.size());
            if (!fraction.isEmpty())
                out += c.decimal;
        } else if (p.digit() && k < point) {
            const qsizetype at = whole.size() - wholePlaces + place; // this place's digit
            if (place == 0)
                put(0, std::max<qsizetype>(at + 1, 0));
            else if (at >= 0)
                put(at, at + 1);
            ++place;
        } else if (p.digit() && written < fraction.size()) {
            out += fraction[written++];
        }
    }
    return Formatted::written(out);
}

// A custom pattern of dates (see the header).
Formatted customDate(const QString& pattern, const QDate& day, const QTime& time, const Culture& c)
{
    QString out;
    const qsizetype n = pattern.size();
    const auto number = [&](int value, int width) { out += QString::number(value).rightJustified(width, u'0'); };
    for (qsizetype i = 0; i < n;) {
        const QChar ch = pattern[i];
        if (ch == u'\'' || ch == u'"') {
            const qsizetype end = pattern.indexOf(ch, i + 1);
            if (end < 0)
                return patternNotRun(pattern);
            out += pattern.mid(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        if (ch == u'\\') {
            if (i + 1 >= n)
                return patternNotRun(pattern);
            out += pattern[i + 1];
            i += 2;
            continue;
        }
        qsizetype run = 1;
        while (i + run < n && pattern[i + run] == ch)
            ++run;
        const int hour12 = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
        switch (ch.unicode()) {
        case u'd':
            if (run > 2)
                return patternNotRun(pattern); // names of days
            number(day.day(), int(run));
            break;
        case u'M':
            if (run > 2)
                return patternNotRun(pattern); // names of months
            number(day.month(), int(run));
            break;
        case u'y':
            if (run <= 2)
                number(day.year() % 100, int(run));
            else
                number(day.year(), int(run));
            break;
        case u'H':
        case u'h':
        case u'm':
        case u's':
            if (run > 2)
                return patternNotRun(pattern);
            number(ch == u'H' ? time.hour() : ch == u'h' ? hour12 : ch == u'm' ? time.minute() : time.second(), int(run));
            break;
        case u't':
            if (!c.designators)
                return patternNotRun(pattern);
            out += QString::fromLatin1(time.hour() < 12 ? "AM" : "PM").left(run == 1 ? 1 : 2);
            break;
        case u'f': case u'F': case u'g': case u'K': case u'z': case u'%':
            return patternNotRun(pattern);
        default: // ":" and "/" are the same in both cultures; anything else is text
            out += QString(run, ch);
            break;
        }
        i += run;
    }
    return Formatted::written(out);
}

Formatted formatValue(sqlite3_value* value, const QString& pattern, const Culture& c)
{
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: {
        const bool integer = sqlite3_value_type(value) == SQLITE_INTEGER;
        if (!integer && !std::isfinite(sqlite3_value_double(value)))
            return patternNotRun(pattern);
        const Digits d = integer ? fromInteger(sqlite3_value_int64(value)) : fromReal(sqlite3_value_double(value));
        return standardPattern(pattern) ? standardNumber(pattern, d, c) : customNumber(pattern, d, c);
    }
    case SQLITE_TEXT: {
        QDate day;
        QTime time;
        if (!storedDateParts(reinterpret_cast<const char*>(sqlite3_value_text(value)), sqlite3_value_bytes(value), &day, &time)
            || !day.isValid() || !time.isValid())
            break;
        if (pattern.size() < 2) // one letter is a standard pattern of dates
            return patternNotRun(pattern);
        return customDate(pattern, day, time, c);
    }
    default:
        break;
    }
    const char* type = sqlite3_value_type(value) == SQLITE_BLOB ? "varbinary" : "varchar";
    return Formatted::refused(8116, QStringLiteral("Argument data type %1 is invalid for argument 1 of format function.")
                                        .arg(QLatin1String(type)));
}

QString argumentText(sqlite3_value* v)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
}

void formatFails(sqlite3_context* ctx, long number, const QString& message)
{
    const QByteArray u = QStringLiteral("[%1] %2").arg(number).arg(message).toUtf8();
    sqlite3_result_error(ctx, u.constData(), int(u.size()));
}

void fnFormat(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (argc < 2 || argc > 3)
        return formatFails(ctx, 174, QStringLiteral("The format function requires 2 to 3 arguments."));
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            return sqlite3_result_null(ctx);
    Culture culture{u'.', u',', true}; // en-US
    if (argc == 3) {
        const QString name = argumentText(argv[2]).trimmed();
        if (name.compare(u"es-AR", Qt::CaseInsensitive) == 0)
            culture = {u',', u'.', false};
        else if (name.compare(u"en-US", Qt::CaseInsensitive) != 0)
            return formatFails(ctx, 102, QStringLiteral("The embedded engine does not run FORMAT with the culture '%1' (only en-US "
                                                 "and es-AR).").arg(name));
    }
    const Formatted f = formatValue(argv[0], argumentText(argv[1]), culture);
    if (f.text) {
        const QByteArray u = f.text->toUtf8();
        return sqlite3_result_text(ctx, u.constData(), int(u.size()), SQLITE_TRANSIENT);
    }
    if (f.number == 0)
        return sqlite3_result_null(ctx);
    formatFails(ctx, f.number, f.message);
}

} // namespace

void registerServerFormat(sqlite3* db)
{
    // Computed from the arguments alone: a schema may call it.
    sqlite3_create_function_v2(db, "format", -1, SQLITE_UTF8 | SQLITE_INNOCUOUS | SQLITE_DETERMINISTIC, nullptr,
                               guarded<fnFormat>, nullptr, nullptr, nullptr);
}

} // namespace ado::sqlite
