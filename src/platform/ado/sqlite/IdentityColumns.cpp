#include "IdentityColumns.h"
#include "Translator.h"

namespace ado::sqlite {

namespace {

bool identityWord(const std::vector<Token>& t, int i, int e, QStringView w) { return i < e && t[size_t(i)].isWord(w); }

// Past the group that opens at t[i], or past t[i] alone.
int pastIdentityGroup(const std::vector<Token>& t, const std::vector<int>& close, int i)
{
    return t[size_t(i)].is(Tok::LParen) && close[size_t(i)] > i ? close[size_t(i)] + 1 : i + 1;
}

TranslateError notRun(const QString& what)
{
    return TranslateError{102, QStringLiteral("The embedded engine does not run %1.").arg(what)};
}

// A list item that is a constraint of the table, not a column.
bool tableConstraint(const std::vector<Token>& t, int i)
{
    const Token& k = t[size_t(i)];
    return k.isWord(u"CONSTRAINT") || k.isWord(u"PRIMARY") || k.isWord(u"UNIQUE") || k.isWord(u"CHECK")
        || k.isWord(u"FOREIGN") || k.isWord(u"INDEX");
}

// Whether the type at t[type] (its sizes up to typeEnd) holds whole numbers only,
// as the server asks of an identity column: the integer types, or decimal and
// numeric with no digits after the point. The name may be quoted ("[int]", as
// the server's own scripts write it).
bool wholeNumberType(const std::vector<Token>& t, const std::vector<int>& close, int type, int typeEnd)
{
    const Token& k = t[size_t(type)];
    const auto is = [&](QStringView name) {
        return k.is(Tok::QuotedName) ? !k.doubled && k.text.compare(name, Qt::CaseInsensitive) == 0 : k.isWord(name);
    };
    if (is(u"INT") || is(u"INTEGER") || is(u"BIGINT") || is(u"SMALLINT") || is(u"TINYINT"))
        return typeEnd == type + 1;
    if (!is(u"DECIMAL") && !is(u"NUMERIC") && !is(u"DEC"))
        return false;
    if (typeEnd == type + 1)
        return true; // no sizes: no digits after the point
    const auto sizes = listItems(t, close, type + 2, typeEnd - 1);
    return sizes.size() == 1
        || (sizes.size() == 2 && sizes[1].second - sizes[1].first == 1 && t[size_t(sizes[1].first)].is(Tok::Number)
            && t[size_t(sizes[1].first)].text.toDouble() == 0);
}

// Where "[CONSTRAINT name] PRIMARY KEY [CLUSTERED | NONCLUSTERED]" begins at t[i]
// within [i, e): where it ends, or -1 when none begins there.
int primaryKeyEnd(const std::vector<Token>& t, int i, int e)
{
    int j = i;
    if (identityWord(t, j, e, u"CONSTRAINT"))
        j += 2;
    if (!identityWord(t, j, e, u"PRIMARY") || !identityWord(t, j + 1, e, u"KEY"))
        return -1;
    j += 2;
    if (identityWord(t, j, e, u"CLUSTERED") || identityWord(t, j, e, u"NONCLUSTERED"))
        ++j;
    return j;
}

} // namespace

std::vector<TokenRewrite> identityRewrites(const std::vector<Token>& t, const std::vector<int>& close, int b, int e)
{
    std::vector<TokenRewrite> out;
    if (t[size_t(b)].isWord(u"ALTER")) {
        for (int i = b; i < e; ++i)
            if (t[size_t(i)].isWord(u"IDENTITY"))
                throw notRun(QStringLiteral("ALTER TABLE that adds an identity column"));
        return out;
    }
    int open = b + 2;
    while (open < e && !t[size_t(open)].is(Tok::LParen))
        ++open;
    if (open >= e || close[size_t(open)] < 0)
        return out;
    const QString table = t[size_t(open - 1)].content();
    const auto items = listItems(t, close, open + 1, close[size_t(open)]);

    // The identity column: its item and where its word IDENTITY stands.
    int column = -1, word = -1;
    for (size_t k = 0; k < items.size(); ++k) {
        const auto [ib, ie] = items[k];
        if (ie - ib < 2 || tableConstraint(t, ib))
            continue;
        for (int j = ib + 1; j < ie; j = pastIdentityGroup(t, close, j)) {
            if (!t[size_t(j)].isWord(u"IDENTITY"))
                continue;
            if (column >= 0)
                throw TranslateError{2744, QStringLiteral("Multiple identity columns specified for table '%1'. Only one "
                                                          "identity column per table is allowed.").arg(table)};
            column = int(k);
            word = j;
        }
    }
    if (column < 0)
        return out;
    const auto [ib, ie] = items[size_t(column)];
    const QString name = t[size_t(ib)].content();
    const int type = ib + 1;
    const int typeEnd = type + 1 < ie && t[size_t(type + 1)].is(Tok::LParen) ? pastIdentityGroup(t, close, type + 1) : type + 1;
    if (word == type || !t[size_t(type)].isName() || !wholeNumberType(t, close, type, typeEnd))
        throw TranslateError{2749, QStringLiteral("Identity column '%1' must be of data type int, bigint, smallint, tinyint, "
                                                  "or decimal or numeric with a scale of 0, and constrained to be "
                                                  "nonnullable.").arg(name)};

    // The column's own words that the engine's numbered key replaces: the type,
    // IDENTITY with its seed and increment, NOT NULL and PRIMARY KEY. Any other
    // constraint of the column stays.
    out.push_back({type, typeEnd, QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL")});
    for (int j = typeEnd; j < ie;) {
        if (j == word) {
            int end = j + 1;
            if (end < ie && t[size_t(end)].is(Tok::LParen) && close[size_t(end)] > end) {
                const auto args = listItems(t, close, end + 1, close[size_t(end)]);
                const auto one = [&](const std::pair<int, int>& a) {
                    return a.second - a.first == 1 && t[size_t(a.first)].is(Tok::Number) && t[size_t(a.first)].text.toDouble() == 1;
                };
                if (args.size() != 2 || !one(args[0]) || !one(args[1]))
                    throw notRun(QStringLiteral("an identity column numbered otherwise than from 1 by 1 (IDENTITY(1, 1))"));
                end = close[size_t(end)] + 1;
            }
            out.push_back({j, end, QString()});
            j = end;
        } else if (identityWord(t, j, ie, u"NOT") && identityWord(t, j + 1, ie, u"NULL")) {
            out.push_back({j, j + 2, QString()});
            j += 2;
        } else if (identityWord(t, j, ie, u"NULL")) {
            throw TranslateError{8147, QStringLiteral("Could not create IDENTITY attribute on nullable column '%1', table '%2'.")
                                           .arg(name, table)};
        } else if (const int end = primaryKeyEnd(t, j, ie); end > 0) {
            out.push_back({j, end, QString()});
            j = end;
        } else {
            j = pastIdentityGroup(t, close, j);
        }
    }

    // The table's key: the identity column or none. A key constraint of the table
    // that names that column alone goes, the column being the key now.
    const auto otherKey = [] { return notRun(QStringLiteral("an identity column beside a primary key of other columns")); };
    for (size_t k = 0; k < items.size(); ++k) {
        if (int(k) == column)
            continue;
        const auto [kb, ke] = items[k];
        if (!tableConstraint(t, kb)) {
            for (int j = kb + 1; j < ke; j = pastIdentityGroup(t, close, j))
                if (primaryKeyEnd(t, j, ke) > 0)
                    throw otherKey();
            continue;
        }
        const int end = primaryKeyEnd(t, kb, ke);
        if (end < 0)
            continue;
        if (end >= ke || !t[size_t(end)].is(Tok::LParen) || close[size_t(end)] < 0)
            throw otherKey();
        const auto keyColumns = listItems(t, close, end + 1, close[size_t(end)]);
        const bool alone = keyColumns.size() == 1 && t[size_t(keyColumns[0].first)].isName()
            && t[size_t(keyColumns[0].first)].content().compare(name, Qt::CaseInsensitive) == 0
            && (keyColumns[0].second - keyColumns[0].first == 1
                || (keyColumns[0].second - keyColumns[0].first == 2
                    && (identityWord(t, keyColumns[0].first + 1, ke, u"ASC") || identityWord(t, keyColumns[0].first + 1, ke, u"DESC"))));
        if (!alone)
            throw otherKey();
        // The item with the comma before it (after it, when it comes first).
        out.push_back(k > 0 ? TokenRewrite{kb - 1, ke, QString()} : TokenRewrite{kb, items[k + 1].first, QString()});
    }
    return out;
}

} // namespace ado::sqlite
