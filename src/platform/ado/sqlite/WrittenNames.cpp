#include "WrittenNames.h"
#include "Tokenizer.h"
#include <QSet>
#include <cstdint>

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

struct ListItem {
    size_t b, e;
};

// Words after which a name still belongs to the expression ("x IS NULL",
// "COLLATE SQLSRV", "CASE ... END"): it is no alias.
bool joinsExpression(const Token& k)
{
    static const QSet<QString> words = {
        QStringLiteral("AS"),     QStringLiteral("COLLATE"), QStringLiteral("IS"),      QStringLiteral("NOT"),
        QStringLiteral("AND"),    QStringLiteral("OR"),      QStringLiteral("LIKE"),    QStringLiteral("GLOB"),
        QStringLiteral("BETWEEN"), QStringLiteral("ESCAPE"), QStringLiteral("IN"),      QStringLiteral("CASE"),
        QStringLiteral("WHEN"),   QStringLiteral("THEN"),    QStringLiteral("ELSE"),    QStringLiteral("DISTINCT"),
        QStringLiteral("SELECT"), QStringLiteral("ALL"),     QStringLiteral("EXISTS"),
    };
    return k.is(Tok::Word) && words.contains(k.upper());
}

// Where the expression of an item ends: before "AS name" or a bare alias.
size_t aliasStart(const std::vector<Token>& t, const ListItem& item)
{
    const size_t b = item.b, e = item.e;
    if (e - b < 2 || !t[e - 1].isName())
        return e;
    const Token& last = t[e - 1];
    if (last.isWord(u"END") || last.isWord(u"NULL"))
        return e;
    const Token& before = t[e - 2];
    if (before.isWord(u"AS"))
        return e - 2;
    if (before.is(Tok::RParen) || before.is(Tok::Number) || before.is(Tok::String) || before.is(Tok::QuotedName)
        || (before.is(Tok::Word) && !joinsExpression(before)))
        return e - 1;
    return e;
}

// The index of the ")" closing the "(" at t[i].
size_t closingParen(const std::vector<Token>& t, size_t i)
{
    for (int depth = 0; i < t.size(); ++i) {
        depth += t[i].is(Tok::LParen) ? 1 : t[i].is(Tok::RParen) ? -1 : 0;
        if (depth == 0)
            return i;
    }
    return t.size();
}

bool isTextExpression(const std::vector<Token>& t, size_t b, size_t e);

// The arguments of the call whose "(" is t[open] and ")" t[close], each text.
bool allArgumentsText(const std::vector<Token>& t, size_t open, size_t close, size_t count = SIZE_MAX)
{
    size_t start = open + 1, done = 0;
    for (size_t i = open + 1; i <= close && done < count; ++i) {
        if (t[i].is(Tok::LParen)) {
            i = closingParen(t, i);
            continue;
        }
        if (i == close || t[i].is(Tok::Comma)) {
            if (!isTextExpression(t, start, i))
                return false;
            ++done;
            start = i + 1;
        }
    }
    return done > 0;
}

// The expression t[b, e) gives a text as the server types it.
bool isTextExpression(const std::vector<Token>& t, size_t b, size_t e)
{
    if (b >= e)
        return false;
    if (e - b == 1 && t[b].is(Tok::String))
        return true;
    // A collation belongs to a text alone: the translator gives one to each text
    // literal ("?N COLLATE SQLSRV", the numbers stay "?N").
    if (e - b >= 3 && t[e - 2].isWord(u"COLLATE"))
        return true;
    if (t[b].is(Tok::LParen) && closingParen(t, b) == e - 1)
        return !(b + 1 < e && t[b + 1].isWord(u"SELECT")) && isTextExpression(t, b + 1, e - 1);
    if (e - b < 3 || !t[b].is(Tok::Word) || !t[b + 1].is(Tok::LParen) || closingParen(t, b + 1) != e - 1)
        return false;
    static const QSet<QString> textFunctions = {
        QStringLiteral("LTRIM"),  QStringLiteral("RTRIM"),       QStringLiteral("TRIM"),         QStringLiteral("UPPER"),
        QStringLiteral("LOWER"),  QStringLiteral("REPLACE"),     QStringLiteral("SUBSTRING"),    QStringLiteral("SQLSRV_LEFT"),
        QStringLiteral("SQLSRV_RIGHT"), QStringLiteral("REPLICATE"), QStringLiteral("SPACE"),     QStringLiteral("STR"),
        QStringLiteral("REVERSE"), QStringLiteral("FORMAT"),
    };
    static const QSet<QString> textTypes = {
        QStringLiteral("varchar"), QStringLiteral("nvarchar"), QStringLiteral("char"), QStringLiteral("nchar"),
        QStringLiteral("text"),    QStringLiteral("ntext"),    QStringLiteral("sysname"),
    };
    const QString function = t[b].upper();
    if (textFunctions.contains(function))
        return true;
    if (function == u"SQLSRV_CONVERT") // its first argument names the type
        return t[b + 2].is(Tok::String) && textTypes.contains(t[b + 2].content());
    if (function == u"IFNULL") // the type of its first argument
        return allArgumentsText(t, b + 1, e - 1, 1);
    if (function == u"COALESCE" || function == u"SQLSRV_ADD") // texts alone join into a text
        return allArgumentsText(t, b + 1, e - 1);
    return false;
}

// The select list that starts after the SELECT at t[i]; `i` moves to where it ends.
std::vector<ListItem> selectListAt(const std::vector<Token>& t, size_t& i)
{
    ++i;
    if (i < t.size() && (t[i].isWord(u"DISTINCT") || t[i].isWord(u"ALL")))
        ++i;
    if (i < t.size() && t[i].isWord(u"TOP")) {
        ++i;
        i = i < t.size() && t[i].is(Tok::LParen) ? closingParen(t, i) + 1 : i + 1;
        if (i < t.size() && t[i].isWord(u"PERCENT"))
            ++i;
        if (i + 1 < t.size() && t[i].isWord(u"WITH") && t[i + 1].isWord(u"TIES"))
            i += 2;
    }
    std::vector<ListItem> items;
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
    return items;
}

// Each branch's items laid onto the result's columns: items before the first
// star the first columns, items after the last star the last ones. False when
// they cannot be laid so.
bool layOutColumns(const std::vector<Token>& t, const std::vector<ListItem>& items, size_t columns,
            std::vector<const ListItem*>* out)
{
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
    if ((!starred && items.size() != columns) || front + back > columns)
        return false;
    out->assign(columns, nullptr);
    for (size_t k = 0; k < front; ++k)
        (*out)[k] = &items[k];
    for (size_t k = 0; k < back; ++k)
        (*out)[columns - 1 - k] = &items[items.size() - 1 - k];
    return true;
}

} // namespace

std::vector<WrittenColumn> writtenColumns(const QString& sql, int columns)
{
    std::vector<WrittenColumn> out(size_t(std::max(columns, 0)));
    if (columns <= 0)
        return out;
    std::vector<Token> t;
    try {
        tokenize(sql, t);
    } catch (const TokenizeError&) {
        return out;
    }
    // The first SELECT outside parentheses (also after a WITH clause), and each
    // one a UNION, EXCEPT or INTERSECT joins to it.
    std::vector<std::vector<ListItem>> branches;
    size_t i = 0;
    for (int depth = 0; i < t.size(); ++i) {
        if (t[i].is(Tok::LParen))
            ++depth;
        else if (t[i].is(Tok::RParen))
            --depth;
        else if (depth == 0 && t[i].isWord(u"SELECT"))
            break;
    }
    while (i < t.size() && t[i].isWord(u"SELECT")) {
        branches.push_back(selectListAt(t, i));
        for (int depth = 0; i < t.size(); ++i) {
            if (t[i].is(Tok::LParen)) {
                ++depth;
            } else if (t[i].is(Tok::RParen)) {
                --depth;
            } else if (depth == 0 && (t[i].isWord(u"UNION") || t[i].isWord(u"EXCEPT") || t[i].isWord(u"INTERSECT"))) {
                ++i;
                if (i < t.size() && (t[i].isWord(u"ALL") || t[i].isWord(u"DISTINCT")))
                    ++i;
                break;
            } else if (depth == 0 && (t[i].isWord(u"ORDER") || t[i].isWord(u"LIMIT") || t[i].is(Tok::Semicolon))) {
                i = t.size();
            }
        }
    }
    if (branches.empty())
        return out;
    std::vector<std::vector<const ListItem*>> laid(branches.size());
    if (!layOutColumns(t, branches[0], out.size(), &laid[0]))
        return out;
    for (size_t c = 0; c < out.size(); ++c) {
        const ListItem* item = laid[0][c];
        if (!item)
            continue;
        const ItemKind kind = kindOf(t, item->b, item->e);
        if (kind == ItemKind::Column)
            out[c].name = nameOf(t[item->e - 1]);
        else if (kind == ItemKind::Other)
            out[c].unnamed = aliasStart(t, *item) == item->e;
    }
    bool every = true;
    for (size_t k = 1; k < branches.size() && every; ++k)
        every = layOutColumns(t, branches[k], out.size(), &laid[k]);
    for (size_t c = 0; c < out.size() && every; ++c) {
        bool text = true;
        for (const auto& branch : laid)
            text = text && branch[c] && isTextExpression(t, branch[c]->b, aliasStart(t, *branch[c]));
        out[c].text = text;
    }
    return out;
}

void applyWrittenColumns(const QString& sql, std::vector<detail::ColumnInfo>& columns, std::vector<Reader>& readers)
{
    const std::vector<WrittenColumn> written = writtenColumns(sql, int(columns.size()));
    for (size_t c = 0; c < columns.size(); ++c) {
        QString& name = columns[c].name;
        if (!written[c].name.isEmpty() && written[c].name.compare(name, Qt::CaseInsensitive) == 0)
            name = written[c].name;
        else if (written[c].unnamed)
            name.clear();
        if (written[c].text && c < readers.size() && readers[c] == Reader::Computed)
            readers[c] = Reader::ComputedText;
    }
}

} // namespace ado::sqlite
