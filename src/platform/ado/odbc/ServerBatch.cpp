#include "ServerBatch.h"
#include "platform/ado/Enums.h"
#include "platform/ado/sqlite/Tokenizer.h"

namespace ado::odbc {

using sqlite::Tok;
using sqlite::Token;

namespace {

// The tokens of a text, or none when it does not even split into tokens (the
// server will say what is wrong with it).
bool tokensOf(const QString& text, std::vector<Token>* out)
{
    try {
        *out = sqlite::tokenize(text);
        return true;
    } catch (const sqlite::TokenizeError&) {
        return false;
    }
}

} // namespace

bool insertsRows(const QString& batch)
{
    std::vector<Token> tokens;
    if (!tokensOf(batch, &tokens))
        return false;
    for (const Token& t : tokens)
        if (t.isWord(u"INSERT"))
            return true;
    return false;
}

QString withIdentityQuestion(const QString& batch)
{
    // On a line of its own, so a batch ending in a "--" comment does not swallow it.
    return batch + QStringLiteral("\n;SELECT SCOPE_IDENTITY() AS [%1]").arg(QLatin1String(kIdentityColumn));
}

bool asksScopeIdentity(const QString& batch, QString* columnName)
{
    std::vector<Token> t;
    if (!tokensOf(batch, &t))
        return false;
    size_t n = t.size();
    while (n > 0 && t[n - 1].is(Tok::Semicolon))
        --n;
    if (n < 4 || !t[0].isWord(u"SELECT") || !t[1].isWord(u"SCOPE_IDENTITY") || !t[2].is(Tok::LParen)
        || !t[3].is(Tok::RParen))
        return false;
    size_t i = 4;
    if (i < n && t[i].isWord(u"AS"))
        ++i;
    QString name;
    if (i < n && (t[i].isName() || t[i].is(Tok::String))) {
        name = (t[i].is(Tok::Word) ? t[i].text.toString() : t[i].content());
        ++i;
    }
    if (i != n || (i > 4 && name.isEmpty()))
        return false;
    *columnName = name;
    return true;
}

detail::RowSet identityAnswer(const IdentityMemo& memo, const QString& columnName)
{
    detail::RowSet rows;
    detail::ColumnInfo c;
    c.name = columnName;
    c.type = adNumeric;
    c.definedSize = 19;
    c.precision = 38;
    c.scale = 0;
    rows.columns.push_back(c);
    rows.rows.push_back({memo.value.isNull() ? Variant::null() : Variant(memo.value.toDouble())});
    return rows;
}

QString singleTableOf(const QString& query)
{
    std::vector<Token> t;
    if (!tokensOf(query, &t) || t.empty() || !t[0].isWord(u"SELECT"))
        return QString();
    // The FROM of the outer query: at parenthesis depth 0, and only one.
    int depth = 0;
    size_t from = 0;
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i].is(Tok::LParen))
            ++depth;
        else if (t[i].is(Tok::RParen))
            --depth;
        else if (depth == 0 && (t[i].isWord(u"FROM") || t[i].isWord(u"UNION") || t[i].isWord(u"JOIN"))) {
            if (from != 0 || !t[i].isWord(u"FROM"))
                return QString();
            from = i;
        }
    }
    if (from == 0 || from + 1 >= t.size())
        return QString();
    // owner.table or table; the last part names the table.
    size_t i = from + 1;
    QString table;
    while (i < t.size() && t[i].isName()) {
        table = t[i].is(Tok::Word) ? t[i].text.toString() : t[i].content();
        if (i + 1 < t.size() && t[i + 1].is(Tok::Dot))
            i += 2;
        else {
            ++i;
            break;
        }
    }
    if (table.isEmpty())
        return QString();
    // What may follow: an alias, WITH (NOLOCK) or (NOLOCK), then the clauses of a
    // single-table query. A comma means another table.
    for (; i < t.size(); ++i) {
        if (t[i].is(Tok::Comma))
            return QString();
        if (t[i].isWord(u"WHERE") || t[i].isWord(u"ORDER") || t[i].isWord(u"GROUP") || t[i].is(Tok::Semicolon))
            break;
    }
    return table;
}

} // namespace ado::odbc
