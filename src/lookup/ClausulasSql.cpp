/*
 * Finds where the top-level FROM, WHERE, GROUP BY and ORDER BY begin by walking the tokenizer's
 * tokens while counting parentheses, and keeps only the first of each. finCondicion then picks the
 * insertion point from those positions.
 */
#include "ClausulasSql.h"
#include "platform/ado/sqlite/Tokenizer.h"

using ado::sqlite::Tok;

int ClausulasSql::finCondicion(const QString& sql) const
{
    if (groupBy >= 0)
        return groupBy;
    if (orderBy >= 0)
        return orderBy;
    return int(sql.size());
}

namespace {

// Takes the first textual match of each word, so a hit inside a literal or a longer name counts,
// and "group by" is found only with exactly one space between the words.
ClausulasSql porTexto(const QString& sql)
{
    ClausulasSql c;
    c.from = int(sql.indexOf(QStringLiteral("from"), 0, Qt::CaseInsensitive));
    c.where = int(sql.indexOf(QStringLiteral("where"), 0, Qt::CaseInsensitive));
    c.groupBy = int(sql.indexOf(QStringLiteral("group by"), 0, Qt::CaseInsensitive));
    c.orderBy = int(sql.indexOf(QStringLiteral("order by"), 0, Qt::CaseInsensitive));
    return c;
}

} // namespace

ClausulasSql BuscarClausulas(const QString& sql)
{
    std::vector<ado::sqlite::Token> tokens;
    try {
        tokens = ado::sqlite::tokenize(sql);
    } catch (const ado::sqlite::TokenizeError&) {
        return porTexto(sql);
    }
    ClausulasSql c;
    int nivel = 0;
    // A token's text points into `sql`, so its offset from the statement's first character is its
    // index in the statement.
    const auto posicion = [&](const ado::sqlite::Token& t) { return int(t.text.data() - sql.constData()); };
    for (size_t i = 0; i < tokens.size(); ++i) {
        const auto& t = tokens[i];
        if (t.is(Tok::LParen)) {
            ++nivel;
            continue;
        }
        if (t.is(Tok::RParen)) {
            --nivel;
            continue;
        }
        if (nivel != 0 || !t.is(Tok::Word))
            continue;
        // GROUP and ORDER count only when the next token is BY, so a lone GROUP or ORDER word is
        // skipped.
        const bool siguienteBy = i + 1 < tokens.size() && tokens[i + 1].isWord(u"BY");
        if (t.isWord(u"FROM") && c.from < 0)
            c.from = posicion(t);
        else if (t.isWord(u"WHERE") && c.where < 0)
            c.where = posicion(t);
        else if (t.isWord(u"GROUP") && siguienteBy && c.groupBy < 0)
            c.groupBy = posicion(t);
        else if (t.isWord(u"ORDER") && siguienteBy && c.orderBy < 0)
            c.orderBy = posicion(t);
    }
    return c;
}
