#include "WrittenNames.h"
#include "Tokenizer.h"

namespace ado::sqlite {

namespace {

// Words that end a select list outside parentheses.
bool endsColumnList(const Token& k)
{
    static const char16_t* const words[] = {u"FROM", u"WHERE", u"GROUP", u"HAVING", u"ORDER", u"UNION", u"EXCEPT",
                                            u"INTERSECT", u"LIMIT", u"INTO", u"WINDOW"};
    for (const char16_t* w : words)
        if (k.isWord(w))
            return true;
    return false;
}

enum class ItemKind { Column, Star, Other };

// A select-list item t[b, e): a column reference (name, name.name ...), a star
// (*, name.*), or anything else.
ItemKind kindOf(const std::vector<Token>& t, size_t b, size_t e)
{
    if (b >= e)
        return ItemKind::Other;
    const bool star = t[e - 1].isOp(u"*");
    const size_t last = star ? e - 1 : e;
    if (star && last == b)
        return ItemKind::Star;
    if (star && !t[last - 1].is(Tok::Dot))
        return ItemKind::Other;
    const size_t names = star ? last - 1 : last;
    for (size_t k = b; k < names; ++k) {
        const bool nameHere = (k - b) % 2 == 0;
        if (nameHere ? !t[k].isName() : !t[k].is(Tok::Dot))
            return ItemKind::Other;
    }
    if ((names - b) % 2 == 0)
        return ItemKind::Other;
    return star ? ItemKind::Star : ItemKind::Column;
}

QString nameOf(const Token& k) { return k.is(Tok::QuotedName) ? k.content() : k.text.toString(); }

} // namespace

std::vector<QString> writtenColumnNames(const QString& sql, int columns)
{
    std::vector<QString> names(size_t(std::max(columns, 0)));
    if (columns <= 0)
        return names;
    std::vector<Token> t;
    try {
        tokenize(sql, t);
    } catch (const TokenizeError&) {
        return names;
    }
    // The first SELECT outside parentheses names the result (also after a WITH
    // clause and before a UNION).
    size_t i = 0;
    for (int depth = 0; i < t.size(); ++i) {
        if (t[i].is(Tok::LParen))
            ++depth;
        else if (t[i].is(Tok::RParen))
            --depth;
        else if (depth == 0 && t[i].isWord(u"SELECT"))
            break;
    }
    if (i == t.size())
        return names;
    ++i;
    if (i < t.size() && (t[i].isWord(u"DISTINCT") || t[i].isWord(u"ALL")))
        ++i;
    if (i < t.size() && t[i].isWord(u"TOP")) {
        ++i;
        if (i < t.size() && t[i].is(Tok::LParen)) {
            for (int depth = 0; i < t.size(); ++i) {
                depth += t[i].is(Tok::LParen) ? 1 : t[i].is(Tok::RParen) ? -1 : 0;
                if (depth == 0)
                    break;
            }
        }
        ++i;
        if (i < t.size() && t[i].isWord(u"PERCENT"))
            ++i;
        if (i + 1 < t.size() && t[i].isWord(u"WITH") && t[i + 1].isWord(u"TIES"))
            i += 2;
    }

    struct Range {
        size_t b, e;
    };
    std::vector<Range> items;
    size_t start = i;
    for (int depth = 0; i < t.size(); ++i) {
        const Token& k = t[i];
        if (k.is(Tok::LParen)) {
            ++depth;
        } else if (k.is(Tok::RParen)) {
            if (depth == 0)
                break;
            --depth;
        } else if (depth == 0 && k.is(Tok::Comma)) {
            items.push_back({start, i});
            start = i + 1;
        } else if (depth == 0 && (k.is(Tok::Semicolon) || endsColumnList(k))) {
            break;
        }
    }
    items.push_back({start, i});

    // Items before the first star name the first columns; items after the last
    // star the last ones.
    size_t firstStar = items.size(), lastStar = items.size();
    for (size_t k = 0; k < items.size(); ++k) {
        if (kindOf(t, items[k].b, items[k].e) != ItemKind::Star)
            continue;
        if (firstStar == items.size())
            firstStar = k;
        lastStar = k;
    }
    const bool starred = firstStar < items.size();
    const size_t front = starred ? firstStar : items.size();
    const size_t back = starred ? items.size() - lastStar - 1 : 0;
    if ((!starred && items.size() != names.size()) || front + back > names.size())
        return names;
    const auto take = [&](size_t item, size_t column) {
        const Range r = items[item];
        if (kindOf(t, r.b, r.e) == ItemKind::Column)
            names[column] = nameOf(t[r.e - 1]);
    };
    for (size_t k = 0; k < front; ++k)
        take(k, k);
    for (size_t k = 0; k < back; ++k)
        take(items.size() - 1 - k, names.size() - 1 - k);
    return names;
}

} // namespace ado::sqlite
