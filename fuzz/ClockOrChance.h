#pragma once
// What the engine's fuzz targets leave out of their comparisons of two outcomes
// of one batch: the clock and chance give each run values of its own.
#include "platform/ado/sqlite/Tokenizer.h"
#include <QString>
#include <QStringList>
#include <vector>

namespace fuzzing {

// Whether the batch names a word of `words` (any case), or a word of `calls`
// called ("date(", not the type "date"), or, with `now`, a text holding "now"
// (the engine's date functions read the clock through it).
inline bool namesAnyOf(const QString& batch, const QStringList& words, const QStringList& calls = {}, bool now = false)
{
    std::vector<ado::sqlite::Token> tokens;
    try {
        ado::sqlite::tokenize(batch, tokens);
    } catch (const ado::sqlite::TokenizeError&) {
        return false;
    }
    for (size_t i = 0; i < tokens.size(); ++i) {
        const auto& t = tokens[i];
        if (t.is(ado::sqlite::Tok::Word) || t.is(ado::sqlite::Tok::Variable)) {
            const QString word = t.text.toString().toLower();
            if (words.contains(word))
                return true;
            if (calls.contains(word) && i + 1 < tokens.size() && tokens[i + 1].is(ado::sqlite::Tok::LParen))
                return true;
        }
        if (now && t.is(ado::sqlite::Tok::String) && t.text.contains(QLatin1String("now"), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

inline bool readsClockOrChance(const QString& batch)
{
    static const QStringList words = {
        QStringLiteral("getdate"),   QStringLiteral("getutcdate"), QStringLiteral("sysdatetime"),
        QStringLiteral("sysutcdatetime"), QStringLiteral("sysdatetimeoffset"), QStringLiteral("current_timestamp"),
        QStringLiteral("current_date"), QStringLiteral("current_time"), QStringLiteral("newid"),
        QStringLiteral("rand"),      QStringLiteral("random"),     QStringLiteral("randomblob"),
        QStringLiteral("julianday"), QStringLiteral("strftime"),   QStringLiteral("unixepoch"),
        QStringLiteral("timediff"),
    };
    // The engine's own date functions read the clock without arguments or with
    // 'now'; as type names the words read nothing.
    static const QStringList calls = {QStringLiteral("date"), QStringLiteral("time"), QStringLiteral("datetime")};
    return namesAnyOf(batch, words, calls, true);
}

} // namespace fuzzing
