#include "AssignedValues.h"
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <tuple>

namespace ado::sqlite {

namespace {

bool assignedWordAt(const std::vector<Token>& t, int i, QStringView w)
{
    return i >= 0 && i < int(t.size()) && t[size_t(i)].isWord(w);
}

// A name, maybe qualified, from `i`: its last part in lower case; `i` moves past it.
QString lastNamePart(const std::vector<Token>& t, int& i)
{
    QString last = t[size_t(i++)].content();
    while (i + 1 < int(t.size()) && t[size_t(i)].is(Tok::Dot) && t[size_t(i + 1)].isName()) {
        last = t[size_t(i + 1)].content();
        i += 2;
    }
    return last.toLower();
}

// Where a SELECT list ends.
bool endsSelectItems(const Token& k)
{
    static const QSet<QString> words = {
        QStringLiteral("FROM"),   QStringLiteral("WHERE"),  QStringLiteral("GROUP"),  QStringLiteral("ORDER"),
        QStringLiteral("UNION"),  QStringLiteral("SELECT"), QStringLiteral("INSERT"), QStringLiteral("UPDATE"),
        QStringLiteral("DELETE"), QStringLiteral("BEGIN"),  QStringLiteral("COMMIT"), QStringLiteral("SET"),
        QStringLiteral("EXEC"),   QStringLiteral("IF"),     QStringLiteral("EXCEPT"), QStringLiteral("INTERSECT"),
        QStringLiteral("INTO"),
    };
    return k.is(Tok::Semicolon) || (k.is(Tok::Word) && words.contains(k.upper()));
}

// Words that begin another statement, or close the block around this one.
bool beginsNextStatement(const Token& k)
{
    static const QSet<QString> words = {
        QStringLiteral("SELECT"), QStringLiteral("INSERT"),  QStringLiteral("UPDATE"),  QStringLiteral("DELETE"),
        QStringLiteral("BEGIN"),  QStringLiteral("COMMIT"),  QStringLiteral("ROLLBACK"), QStringLiteral("IF"),
        QStringLiteral("ELSE"),   QStringLiteral("END"),     QStringLiteral("EXEC"),    QStringLiteral("EXECUTE"),
        QStringLiteral("SET"),    QStringLiteral("DECLARE"), QStringLiteral("PRINT"),   QStringLiteral("GO"),
        QStringLiteral("WHILE"),  QStringLiteral("RETURN"),  QStringLiteral("TRUNCATE"), QStringLiteral("CREATE"),
        QStringLiteral("ALTER"),  QStringLiteral("DROP"),
    };
    return k.is(Tok::Semicolon) || (k.is(Tok::Word) && words.contains(k.upper()));
}

// Tokens [b, e) are a name, maybe qualified, and nothing else.
bool onlyAName(const std::vector<Token>& t, int b, int e)
{
    if (b >= e || !t[size_t(b)].isName())
        return false;
    int i = b;
    lastNamePart(t, i);
    return i == e;
}

Assignments insertValues(const std::vector<Token>& t, const std::vector<int>& close, int b, int e)
{
    Assignments a;
    int j = assignedWordAt(t, b + 1, u"INTO") ? b + 2 : b + 1;
    if (j >= e || !t[size_t(j)].isName())
        return a;
    a.table = lastNamePart(t, j);
    QStringList columns;
    if (j < e && t[size_t(j)].is(Tok::LParen) && close[size_t(j)] > j) {
        a.listed = true;
        for (const auto& [cb, ce] : listItems(t, close, j + 1, close[size_t(j)])) {
            int k = cb;
            columns << (k < ce && t[size_t(k)].isName() ? lastNamePart(t, k) : QString());
        }
        j = close[size_t(j)] + 1;
    }
    const auto add = [&](const std::vector<std::pair<int, int>>& items, bool selected) {
        for (size_t k = 0; k < items.size(); ++k) {
            const auto [ib, ie] = items[k];
            // "*" gives its columns, how many unknown: the places after it are too.
            if (selected && ie > ib && t[size_t(ie - 1)].isOp(u"*"))
                return;
            AssignedValue v;
            std::tie(v.begin, v.end) = selected ? withoutAlias(t, ib, ie) : items[k];
            v.position = int(k);
            v.column = columns.value(qsizetype(k));
            if (selected && v.end == ie && onlyAName(t, ib, ie))
                v.bareName = t[size_t(ie - 1)].content();
            // An item that ends in a name may end in an alias not told apart
            // (unless the alias stands first: "name = value").
            v.aliasUnknown = selected && ie > ib && v.begin == ib && v.end == ie && v.bareName.isEmpty()
                && t[size_t(ie - 1)].isName() && !t[size_t(ie - 1)].isWord(u"END") && !t[size_t(ie - 1)].isWord(u"NULL");
            a.values.push_back(std::move(v));
        }
    };
    if (assignedWordAt(t, j, u"VALUES")) {
        ++j;
        while (j < e && t[size_t(j)].is(Tok::LParen) && close[size_t(j)] > j) {
            add(listItems(t, close, j + 1, close[size_t(j)]), false);
            j = close[size_t(j)] + 1;
            if (j >= e || !t[size_t(j)].is(Tok::Comma))
                break;
            ++j;
        }
        return a;
    }
    if (assignedWordAt(t, j, u"SELECT")) // every branch of a UNION gives rows to the same columns
        forEachSelectList(t, close, j, e, [&](const std::vector<std::pair<int, int>>& items) { add(items, true); });
    return a;
}

Assignments updateValues(const std::vector<Token>& t, const std::vector<int>& close, int b, int e)
{
    Assignments a;
    int j = b + 1;
    if (j >= e || !t[size_t(j)].isName())
        return a;
    a.table = lastNamePart(t, j);
    if (assignedWordAt(t, j, u"WITH") && j + 1 < e && t[size_t(j + 1)].is(Tok::LParen) && close[size_t(j + 1)] > j)
        j = close[size_t(j + 1)] + 1;
    else if (j < e && t[size_t(j)].is(Tok::LParen) && close[size_t(j)] > j)
        j = close[size_t(j)] + 1;
    if (!assignedWordAt(t, j, u"SET"))
        return a;
    int start = ++j;
    for (;; j = pastGroup(t, close, j)) {
        const bool last = j >= e || t[size_t(j)].isWord(u"FROM") || t[size_t(j)].isWord(u"WHERE")
            || t[size_t(j)].isWord(u"OUTPUT") || t[size_t(j)].isWord(u"OPTION") || beginsNextStatement(t[size_t(j)]);
        if (!last && !t[size_t(j)].is(Tok::Comma))
            continue;
        int k = start;
        if (k < j && t[size_t(k)].isName()) {
            AssignedValue v;
            v.column = lastNamePart(t, k);
            if (k - start >= 3)
                v.qualifier = t[size_t(k - 3)].content().toLower();
            if (k < j && t[size_t(k)].isOp(u"=")) {
                v.begin = k + 1;
                v.end = j;
                a.values.push_back(std::move(v));
            }
        }
        if (last)
            return a;
        start = j + 1;
    }
}

} // namespace

Assignments assignedValues(const std::vector<Token>& t, const std::vector<int>& close, int b, int e)
{
    e = std::min(e, int(t.size()));
    if (b >= e)
        return {};
    if (t[size_t(b)].isWord(u"INSERT"))
        return insertValues(t, close, b, e);
    if (t[size_t(b)].isWord(u"UPDATE"))
        return updateValues(t, close, b, e);
    return {};
}

void forEachSelectList(const std::vector<Token>& t, const std::vector<int>& close, int sel, int limit,
                       const std::function<void(const std::vector<std::pair<int, int>>&)>& each)
{
    limit = std::min(limit, int(t.size()));
    while (sel < limit) {
        int j = sel + 1;
        if (assignedWordAt(t, j, u"DISTINCT") || assignedWordAt(t, j, u"ALL"))
            ++j;
        if (assignedWordAt(t, j, u"TOP")) {
            j += (j + 1 < limit && t[size_t(j + 1)].is(Tok::LParen) && close[size_t(j + 1)] > j) ? close[size_t(j + 1)] - j + 1 : 2;
            if (assignedWordAt(t, j, u"PERCENT"))
                ++j;
            if (assignedWordAt(t, j, u"WITH") && assignedWordAt(t, j + 1, u"TIES"))
                j += 2;
        }
        int e = j;
        while (e < limit && !endsSelectItems(t[size_t(e)]))
            e = pastGroup(t, close, e);
        e = std::min(e, limit);
        if (e > j)
            each(listItems(t, close, j, e));
        sel = limit;
        for (int k = e; k < limit; k = pastGroup(t, close, k)) {
            if (t[size_t(k)].isWord(u"UNION") || t[size_t(k)].isWord(u"EXCEPT") || t[size_t(k)].isWord(u"INTERSECT")) {
                const int s = assignedWordAt(t, k + 1, u"ALL") || assignedWordAt(t, k + 1, u"DISTINCT") ? k + 2 : k + 1;
                if (assignedWordAt(t, s, u"SELECT"))
                    sel = s;
                break;
            }
            if (t[size_t(k)].isWord(u"ORDER") || beginsNextStatement(t[size_t(k)]))
                break;
        }
    }
}

std::pair<int, int> withoutAlias(const std::vector<Token>& t, int b, int e)
{
    if (e <= b)
        return {b, e};
    if (e - b >= 3 && t[size_t(b + 1)].isOp(u"=") && (t[size_t(b)].isName() || t[size_t(b)].is(Tok::String)))
        return {b + 2, e}; // "name = value"
    if (e - b >= 3 && assignedWordAt(t, e - 2, u"AS") && (t[size_t(e - 1)].isName() || t[size_t(e - 1)].is(Tok::String)))
        return {b, e - 2};
    const Token& last = t[size_t(e - 1)];
    // "FECHA F", "x.FECHA [F]", "FECHA 'F'"
    if (e - b >= 2 && (last.is(Tok::QuotedName) || last.is(Tok::String)
                       || (last.is(Tok::Word) && !last.isWord(u"END") && !last.isWord(u"NULL")))) {
        const Token& before = t[size_t(e - 2)];
        if (before.is(Tok::String) || before.is(Tok::Number) || before.is(Tok::RParen) || before.isWord(u"END")
            || before.is(Tok::Variable)
            || onlyAName(t, b, e - 1))
            return {b, e - 1};
    }
    return {b, e};
}

} // namespace ado::sqlite
