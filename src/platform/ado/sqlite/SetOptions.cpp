#include "SetOptions.h"
#include "SqlText.h"
#include "Translator.h"
#include <QStringList>
#include <algorithm>
#include <initializer_list>
#include <limits>

namespace ado::sqlite {

namespace {

// The setting of an on/off option the engine behaves by.
enum class Keeps { Either, On, Off, Neither };

struct Switch {
    QStringView name;
    Keeps keeps;
};

// The on/off options, which a list may set together. Those kept at one value
// would, at the other, run no statement, keep a transaction open, compare NULL or
// read a quoted text otherwise; the rest change nothing the engine returns.
constexpr Switch kSwitches[] = {
    {u"NOEXEC", Keeps::Off}, {u"PARSEONLY", Keeps::Off}, {u"FMTONLY", Keeps::Off}, {u"SHOWPLAN_ALL", Keeps::Off},
    {u"SHOWPLAN_TEXT", Keeps::Off}, {u"SHOWPLAN_XML", Keeps::Off}, {u"IMPLICIT_TRANSACTIONS", Keeps::Off},
    {u"ANSI_NULLS", Keeps::On}, {u"CONCAT_NULL_YIELDS_NULL", Keeps::On}, {u"QUOTED_IDENTIFIER", Keeps::On},
    {u"ANSI_DEFAULTS", Keeps::Neither},
    {u"NOCOUNT", Keeps::Either}, {u"XACT_ABORT", Keeps::Either}, {u"ANSI_WARNINGS", Keeps::Either},
    {u"ANSI_PADDING", Keeps::Either}, {u"ANSI_NULL_DFLT_ON", Keeps::Either}, {u"ANSI_NULL_DFLT_OFF", Keeps::Either},
    {u"ARITHABORT", Keeps::Either}, {u"ARITHIGNORE", Keeps::Either}, {u"NUMERIC_ROUNDABORT", Keeps::Either},
    {u"CURSOR_CLOSE_ON_COMMIT", Keeps::Either}, {u"FORCEPLAN", Keeps::Either},
    {u"REMOTE_PROC_TRANSACTIONS", Keeps::Either}, {u"NO_BROWSETABLE", Keeps::Either},
};

// What the options that stand alone take.
enum class Takes {
    Whole,     // a whole number, maybe signed
    Priority,  // LOW, NORMAL, HIGH or a whole number
    DateOrder, // a word, a quoted name or a text: the order dates are read in
    Language,  // a word, a quoted name or a text
    Isolation, // ISOLATION LEVEL and the level
    Table,     // a table's name, then ON or OFF
    Switches,  // a list of its own (STATISTICS IO, TIME), then ON or OFF
    Nothing,   // a value the dialect does not read (a binary, a list of keywords): never run
};

struct Option {
    QStringView name;
    Takes takes;
    QStringView kept; // the only value the engine behaves by; none: any value the server takes
    // The whole numbers the server takes for the option (an int's range unless
    // said otherwise); any other it refuses, and the batch with it.
    qint64 least = std::numeric_limits<qint32>::min();
    qint64 most = std::numeric_limits<qint32>::max();
};

constexpr qint64 kIntMax = std::numeric_limits<qint32>::max();

constexpr Option kOptions[] = {
    {u"ROWCOUNT", Takes::Whole, u"0"}, {u"DATEFIRST", Takes::Whole, u"7"},
    {u"DATEFORMAT", Takes::DateOrder, u"dmy"}, {u"LANGUAGE", Takes::Language, {}},
    {u"LOCK_TIMEOUT", Takes::Whole, {}}, {u"TEXTSIZE", Takes::Whole, {}, 0, kIntMax},
    {u"QUERY_GOVERNOR_COST_LIMIT", Takes::Whole, {}, 0, kIntMax}, {u"DEADLOCK_PRIORITY", Takes::Priority, {}, -10, 10},
    {u"TRANSACTION", Takes::Isolation, {}}, {u"IDENTITY_INSERT", Takes::Table, {}},
    {u"STATISTICS", Takes::Switches, {}},
    {u"CONTEXT_INFO", Takes::Nothing, {}}, {u"OFFSETS", Takes::Nothing, {}}, {u"FIPS_FLAGGER", Takes::Nothing, {}},
};

const Switch* switchNamed(const Token& k)
{
    for (const Switch& s : kSwitches)
        if (k.isWord(s.name))
            return &s;
    return nullptr;
}

const Option* optionNamed(const Token& k)
{
    for (const Option& o : kOptions)
        if (k.isWord(o.name))
            return &o;
    return nullptr;
}

class SetReader {
public:
    SetReader(const std::vector<Token>& tokens, int b, int e) : t(tokens), at(b + 1), end(e) {}

    // The look-up the SET runs where it stands (see SetStatement); empty: none.
    QString check;

    void read()
    {
        if (at < end && t[at].is(Tok::Variable))
            throw undeclaredVariable(t, at);
        if (at >= end || !t[at].isName())
            throw syntaxErrorNear(t, at);
        if (switchNamed(t[at]))
            return switches();
        const Option* option = optionNamed(t[at]);
        if (!option)
            throw unknown(at);
        const int name = at++;
        switch (option->takes) {
        case Takes::Whole: {
            const int value = whole();
            ends();
            if (!option->kept.isEmpty() && (negative(value) || digitsAlone(value) != option->kept))
                throw notKept(name, value);
            return inRange(name, value, *option);
        }
        case Takes::Priority: {
            if (oneOf(at, {u"LOW", u"NORMAL", u"HIGH"})) {
                ++at;
                return ends();
            }
            const int value = whole();
            ends();
            return inRange(name, value, *option);
        }
        case Takes::DateOrder: {
            const QString order = named();
            ends();
            if (order.compare(option->kept, Qt::CaseInsensitive) != 0)
                throw TranslateError{2741, QStringLiteral("SET DATEFORMAT date order '%1' is not supported.").arg(order)};
            return;
        }
        case Takes::Language: {
            const QString language = named();
            ends();
            refuseLanguage(language);
        }
        case Takes::Isolation:
            isolationLevel();
            return ends();
        case Takes::Table: {
            const int table = at;
            at = pastName(t, at, end);
            if (at == table)
                throw syntaxErrorNear(t, at);
            const int tableEnd = at;
            onOrOff();
            ends();
            check = tableLookUp(table, tableEnd);
            return;
        }
        case Takes::Switches:
            for (;;) {
                if (!oneOf(at, {u"IO", u"TIME", u"PROFILE", u"XML"}))
                    throw syntaxErrorNear(t, at);
                if (++at >= end || !t[at].is(Tok::Comma))
                    break;
                ++at;
            }
            onOrOff();
            return ends();
        case Takes::Nothing:
            throw TranslateError{102, QStringLiteral("The embedded engine does not run SET %1.").arg(t[name].upper())};
        }
    }

private:
    const std::vector<Token>& t;
    int at;
    const int end;

    // "SET ANSI_NULLS, QUOTED_IDENTIFIER ON": options of one kind, one value.
    void switches()
    {
        std::vector<std::pair<int, const Switch*>> options;
        for (;;) {
            const Switch* s = at < end ? switchNamed(t[at]) : nullptr;
            if (!s) {
                // An option that takes a value of its own stands alone.
                if (at < end && t[at].isName() && !optionNamed(t[at]))
                    throw unknown(at);
                throw syntaxErrorNear(t, at);
            }
            options.emplace_back(at++, s);
            if (at >= end || !t[at].is(Tok::Comma))
                break;
            ++at;
        }
        const int value = onOrOff();
        ends();
        const bool on = t[value].isWord(u"ON");
        for (const auto& [name, s] : options) {
            const bool keeps = s->keeps == Keeps::Either || (s->keeps == Keeps::On && on) || (s->keeps == Keeps::Off && !on);
            if (!keeps)
                throw notKept(name, value);
        }
    }

    bool oneOf(int i, std::initializer_list<QStringView> words) const
    {
        if (i >= end)
            return false;
        for (QStringView w : words)
            if (t[i].isWord(w))
                return true;
        return false;
    }

    int onOrOff()
    {
        if (!oneOf(at, {u"ON", u"OFF"}))
            throw syntaxErrorNear(t, at);
        return at++;
    }

    // READ UNCOMMITTED, READ COMMITTED, REPEATABLE READ, SNAPSHOT or SERIALIZABLE:
    // the engine's transactions see no other's uncommitted rows whichever.
    void isolationLevel()
    {
        for (QStringView w : {u"ISOLATION", u"LEVEL"}) {
            if (!oneOf(at, {w}))
                throw syntaxErrorNear(t, at);
            ++at;
        }
        if (oneOf(at, {u"READ"}) && oneOf(at + 1, {u"UNCOMMITTED", u"COMMITTED"}))
            at += 2;
        else if (oneOf(at, {u"REPEATABLE"}) && oneOf(at + 1, {u"READ"}))
            at += 2;
        else if (oneOf(at, {u"SNAPSHOT", u"SERIALIZABLE"}))
            ++at;
        else
            throw syntaxErrorNear(t, at);
    }

    // A word, a quoted name or a text, as written (without its quotes).
    QString named()
    {
        if (at < end && t[at].is(Tok::Variable))
            throw undeclaredVariable(t, at);
        if (at >= end || !(t[at].isName() || t[at].is(Tok::String)))
            throw syntaxErrorNear(t, at);
        return t[at++].content();
    }

    // A whole number, maybe signed: its number token's index.
    int whole()
    {
        if (at < end && t[at].is(Tok::Variable))
            throw undeclaredVariable(t, at);
        if (at < end && t[at].isOp(u"-"))
            ++at;
        const auto digit = [](QChar c) { return c >= u'0' && c <= u'9'; };
        if (at >= end || !t[at].is(Tok::Number) || !std::all_of(t[at].text.begin(), t[at].text.end(), digit))
            throw syntaxErrorNear(t, at);
        return at++;
    }

    bool negative(int number) const { return t[number - 1].isOp(u"-"); }

    // The digits of a whole number without its leading zeros ("0" for zero) or
    // its sign.
    QString digitsAlone(int number) const
    {
        QStringView digits = t[number].text;
        while (digits.size() > 1 && digits.front() == u'0')
            digits = digits.mid(1);
        return digits.toString();
    }

    // The server refuses a number outside the option's range (however many
    // digits it is written with) rather than cut it to one it takes.
    void inRange(int name, int value, const Option& option) const
    {
        const QString digits = digitsAlone(value);
        const qint64 n = digits.size() > 18 ? std::numeric_limits<qint64>::max() : digits.toLongLong();
        const qint64 signedValue = negative(value) ? -n : n;
        if (signedValue >= option.least && signedValue <= option.most)
            return;
        const QString range = QStringLiteral("%1 to %2").arg(option.least).arg(option.most);
        throw refused(name, value,
                      QStringLiteral("the server takes %1 only")
                          .arg(option.takes == Takes::Priority ? range + QStringLiteral(", LOW, NORMAL or HIGH") : range));
    }

    // IDENTITY_INSERT's table, tokens [b, e): a query that fails where it is no
    // table, as the server fails the SET when it runs (the batch may make the
    // table before it, or drop it).
    QString tableLookUp(int b, int e) const
    {
        QStringList parts;
        for (int i = b; i < e; i += 2)
            parts << t[i].content();
        const QString written = parts.join(u'.');
        return QStringLiteral("SELECT CASE (SELECT type FROM sqlite_master WHERE type IN ('table', 'view') AND name = %1 "
                              "COLLATE NOCASE) WHEN 'table' THEN 1 WHEN 'view' THEN sqlsrv_error(8105, %2) "
                              "ELSE sqlsrv_error(1088, %3) END")
            .arg(quoteText(parts.last()),
                 quoteText(QStringLiteral("'%1' is not a user table. Cannot perform SET operation.").arg(written)),
                 quoteText(QStringLiteral("Cannot find the object \"%1\" because it does not exist or you do not "
                                          "have permissions.").arg(written)));
    }

    void ends() const
    {
        if (at < end)
            throw syntaxErrorNear(t, at);
    }

    TranslateError notKept(int name, int value) const
    {
        return refused(name, value, QStringLiteral("the statements after it would not run as the server runs them"));
    }

    TranslateError refused(int name, int value, const QString& why) const
    {
        QString written = t[value].text.toString().toUpper();
        if (value > 0 && t[value - 1].isOp(u"-"))
            written.prepend(u'-');
        return TranslateError{195, QStringLiteral("SET %1 %2 is not supported: %3.").arg(t[name].upper(), written, why)};
    }

    TranslateError unknown(int i) const
    {
        return TranslateError{195, QStringLiteral("'%1' is not a recognized SET option.").arg(t[i].content())};
    }

    // A language sets the date order, the first day of the week and the names of
    // months and days together, and no language of the server has the ones the
    // engine keeps (day-first dates, weeks from Sunday, English names: the server
    // after SET LANGUAGE us_english and SET DATEFORMAT dmy). us_english and the
    // languages that write the year first would read the batch's dates in
    // another order; the day-first ones (Spanish, British ...) start the week on
    // Monday and most name months in their own words, so DATEPART(weekday, ...)
    // and DATENAME would answer otherwise. Every language, a name the server does
    // not know too, is refused with its batch.
    [[noreturn]] static void refuseLanguage(const QString& name)
    {
        throw TranslateError{195, QStringLiteral("SET LANGUAGE %1 is not supported: the engine reads dates day-first, "
                                                 "starts the week on Sunday and names months and days in English, "
                                                 "as the server does after SET LANGUAGE us_english and SET DATEFORMAT dmy.")
                                      .arg(name)};
    }
};

} // namespace

SetStatement readSetStatement(const std::vector<Token>& t, int b, int e)
{
    SetReader reader(t, b, e);
    reader.read();
    SetStatement read;
    read.literal = std::any_of(t.begin() + b, t.begin() + e, [](const Token& k) { return k.literal >= 0; });
    read.check = std::move(reader.check);
    return read;
}

} // namespace ado::sqlite
