#include "DateLiterals.h"
#include "AssignedValues.h"
#include "ColumnTypes.h"
#include "DateText.h"
#include "Statements.h"
#include <algorithm>
#include <cstring>
#include <span>

namespace ado::sqlite {

namespace {

DateKind typeKind(const Token& k)
{
    if (!k.is(Tok::Word))
        return DateKind::None;
    const QString up = k.upper();
    if (up == u"DATE")
        return DateKind::Date;
    if (up == u"DATETIME" || up == u"SMALLDATETIME" || up == u"DATETIME2" || up == u"DATETIMEOFFSET")
        return DateKind::DateTime;
    return DateKind::None;
}

// A value of the date type `type` ("date", "smalldatetime", "datetime" or
// "datetime2").
DateColumn typed(QLatin1StringView type)
{
    return {type == QLatin1StringView("date") ? DateKind::Date : DateKind::DateTime, type};
}

// Of two values, the one whose date type the server converts the other to (a
// CASE of both gives it); no date counts below any.
DateColumn higher(const DateColumn& a, const DateColumn& b)
{
    static constexpr QLatin1StringView order[] = {QLatin1StringView("date"), QLatin1StringView("smalldatetime"),
                                                  QLatin1StringView("datetime"), QLatin1StringView("datetime2")};
    const auto rank = [](const DateColumn& c) {
        return c.kind == DateKind::None ? 0 : int(std::find(std::begin(order), std::end(order), c.type) - order) + 1;
    };
    return rank(b) > rank(a) ? b : a;
}

// Words that may follow a table name and are no alias.
bool endsTableName(const Token& k)
{
    static const QSet<QString> words = {
        QStringLiteral("WHERE"),  QStringLiteral("JOIN"),   QStringLiteral("INNER"),  QStringLiteral("LEFT"),
        QStringLiteral("RIGHT"),  QStringLiteral("FULL"),   QStringLiteral("CROSS"),  QStringLiteral("OUTER"),
        QStringLiteral("ON"),     QStringLiteral("SET"),    QStringLiteral("GROUP"),  QStringLiteral("ORDER"),
        QStringLiteral("HAVING"), QStringLiteral("UNION"),  QStringLiteral("WITH"),   QStringLiteral("VALUES"),
        QStringLiteral("SELECT"), QStringLiteral("INSERT"), QStringLiteral("UPDATE"), QStringLiteral("DELETE"),
        QStringLiteral("OPTION"), QStringLiteral("EXCEPT"), QStringLiteral("INTERSECT"), QStringLiteral("FROM"),
        QStringLiteral("INTO"),   QStringLiteral("BEGIN"),  QStringLiteral("COMMIT"), QStringLiteral("ROLLBACK"),
        QStringLiteral("EXEC"),   QStringLiteral("IF"),     QStringLiteral("ELSE"),   QStringLiteral("END"),
        QStringLiteral("OUTPUT"), QStringLiteral("DEFAULT"), QStringLiteral("AND"),   QStringLiteral("OR"),
    };
    return !k.is(Tok::Word) || words.contains(k.upper());
}

// A literal that stands where it may be compared with a date: beside a
// comparison, after BETWEEN or its AND, in an IN list.
bool comparedLiteral(const std::vector<Token>& t, int i)
{
    const int n = int(t.size());
    if (i + 1 < n && isComparison(t[size_t(i + 1)]))
        return true;
    if (i == 0)
        return false;
    const Token& before = t[size_t(i - 1)];
    if (isComparison(before) || before.isWord(u"BETWEEN") || before.isWord(u"AND"))
        return true;
    // In a list: back to its "(" over literals and commas, IN before it.
    for (int j = i - 1; j > 0; --j) {
        const Token& k = t[size_t(j)];
        if (k.is(Tok::LParen))
            return t[size_t(j - 1)].isWord(u"IN");
        if (!k.is(Tok::Comma) && k.literal < 0)
            return false;
    }
    return false;
}

// A number that stands alone as an item of a list, where an INSERT's VALUES or
// select list may assign it to a date column (a count of days there, as UPDATE's
// "column = number" is).
bool listedNumber(const std::vector<Token>& t, int i)
{
    const auto at = [&](int j) -> const Token* { return j >= 0 && j < int(t.size()) ? &t[size_t(j)] : nullptr; };
    const Token* before = at(i - 1);
    const Token* after = at(i + 1);
    return before && (before->is(Tok::LParen) || before->is(Tok::Comma) || before->isWord(u"SELECT"))
        && (!after || after->is(Tok::Comma) || after->is(Tok::RParen) || after->is(Tok::Word));
}

class Analysis {
public:
    Analysis(const std::vector<Token>& tokens, const TableDatesLookup& lookup)
        : t(tokens), n(int(tokens.size())), lookup(lookup), match(tokens.size(), -1)
    {
        std::vector<int> open;
        for (int i = 0; i < n; ++i) {
            if (t[i].is(Tok::LParen)) {
                open.push_back(i);
            } else if (t[i].is(Tok::RParen) && !open.empty()) {
                match[open.back()] = i;
                match[i] = open.back();
                open.pop_back();
            }
        }
        std::vector<int> cases;
        for (int i = 0; i < n; ++i) {
            if (t[i].isWord(u"CASE")) {
                cases.push_back(i);
            } else if (t[i].isWord(u"END") && !cases.empty()) {
                match[cases.back()] = i;
                cases.pop_back();
            }
        }
        int literals = 0;
        for (const Token& k : t)
            literals = std::max(literals, k.literal + 1);
        places.literals.assign(size_t(literals), LiteralPlace());
        statements = statementRanges(t);
    }

    DatePlaces run()
    {
        collectExpressions();
        collectTables();
        // "name = value" at the head of a select-list item names the column: its
        // "=" compares nothing.
        std::vector<bool> naming(size_t(n), false);
        for (int i = 0; i < n; ++i)
            if (t[i].isWord(u"SELECT"))
                forEachSelectList(t, match, i, n, [&](const std::vector<std::pair<int, int>>& list) {
                    for (const auto& [b, e] : list)
                        if (withoutAlias(t, b, e).first == b + 2)
                            naming[size_t(b + 1)] = true;
                });
        for (int i = 0; i < n; ++i) {
            enterStatement(i);
            if (isComparison(t[i]) && !naming[size_t(i)])
                comparison(i);
            else if (t[i].isWord(u"BETWEEN"))
                between(i);
            else if (t[i].isWord(u"IN"))
                in(i);
            else if (t[i].isWord(u"INSERT"))
                insert(i);
            else if (t[i].isWord(u"UPDATE"))
                update(i);
            else if ((t[i].isWord(u"ISNULL") || t[i].isWord(u"COALESCE")) && i + 1 < n && t[i + 1].is(Tok::LParen))
                nullCall(i);
            else if (t[i].isOp(u"+") || t[i].isOp(u"-"))
                added(i);
        }
        std::sort(places.values.begin(), places.values.end());
        return std::move(places);
    }

    // CREATE VIEW name [(columns)] AS [WITH ...] SELECT ...: the date each column
    // of its first select list gives, by the view's name for it.
    QHash<QString, DateColumn> viewDates()
    {
        QHash<QString, DateColumn> dates;
        int as = 0;
        while (as < n && !(t[as].isWord(u"AS") && (word(as + 1, u"SELECT") || word(as + 1, u"WITH"))))
            as = next(as);
        if (as >= n || !word(0, u"CREATE"))
            return dates;
        QStringList listed; // the view's own names for its columns
        for (int j = 1; j < as; ++j)
            if (t[j].is(Tok::LParen) && match[j] > j && match[j] < as)
                for (const auto& [b, e] : items(j + 1, match[j]))
                    listed << (e - b == 1 && t[b].isName() ? t[b].content().toLower() : QString());
        int sel = as + 1;
        while (sel < n && !t[sel].isWord(u"SELECT")) // past the common table expressions
            sel = next(sel);
        if (sel >= n)
            return dates;
        collectExpressions();
        collectTables();
        enterStatement(sel);
        bool first = true;
        forEachSelectList(t, match, sel, n, [&](const std::vector<std::pair<int, int>>& list) {
            if (!first)
                return;
            first = false;
            for (size_t k = 0; k < list.size(); ++k) {
                const QString name = listed.isEmpty() ? itemName(list[k].first, list[k].second) : listed.value(qsizetype(k));
                const auto [b, e] = withoutAlias(t, list[k].first, list[k].second);
                if (!name.isEmpty())
                    if (const DateColumn d = valueColumn(b, e); d.kind != DateKind::None)
                        dates.insert(name, d);
            }
        });
        return dates;
    }

private:
    struct Ref {
        QString table; // lower case
        QString alias;
        int derived = -1; // a derived table "(SELECT ...) alias": where its "(" stands
        int at = -1;      // where it stands: its name's first token, or its "("
        int statement = -1;
    };

    const std::vector<Token>& t;
    const int n;
    const TableDatesLookup& lookup;
    std::vector<int> match; // each "(" and ")" its other one; each CASE its END
    std::vector<std::pair<int, int>> statements; // Statements.h
    // What the batch's statements name, in the order they stand; `refs` the ones
    // of the statement being read, which alone its places see.
    std::vector<Ref> allRefs;
    std::span<const Ref> refs;
    int current = -1; // that statement
    // The common table expressions the batch defines, by name in lower case: the
    // "(" of each one's body, and its column list (lower case) when it has one.
    // A statement sees its own alone.
    struct Expression {
        int open = -1;
        QStringList columns;
        int statement = -1;
    };
    QMultiHash<QString, Expression> expressions;
    mutable int nesting = 0; // derived tables and expressions followed into
    DatePlaces places;

    bool word(int i, QStringView w) const { return i >= 0 && i < n && t[i].isWord(w); }
    bool string(int i) const { return i >= 0 && i < n && t[i].is(Tok::String) && t[i].literal >= 0; }
    // A text or a number: where a date is read, a number is a count of days.
    bool literal(int i) const
    {
        return i >= 0 && i < n && (t[i].is(Tok::String) || t[i].is(Tok::Number)) && t[i].literal >= 0;
    }
    void mark(int i, const DateColumn& as)
    {
        LiteralPlace& place = places.literals[size_t(t[i].literal)];
        place.kind = as.kind;
        place.readAs = as.type;
    }

    // A place read as `kind`, with the date type of the value t[b, e) beside it
    // when that value gives the same kind (a text that names no day fails by the
    // type it is converted to); the type is left to the kind otherwise.
    DateColumn reading(DateKind kind, int b, int e) const
    {
        if (kind == DateKind::None)
            return DateColumn();
        const DateColumn beside = b >= 0 && b < e ? valueColumn(b, e) : DateColumn();
        return beside.kind == kind ? beside : DateColumn{kind, QLatin1StringView()};
    }

    // The statement t[i] belongs to (the one before it for a ";" between two).
    int statementAt(int i) const
    {
        const auto after = std::upper_bound(statements.begin(), statements.end(), i,
                                            [](int k, const std::pair<int, int>& r) { return k < r.first; });
        return int(after - statements.begin()) - 1;
    }

    // The places from t[i] on see the names of its statement.
    void enterStatement(int i)
    {
        const int s = statementAt(i);
        if (s == current)
            return;
        current = s;
        const auto [b, e] = std::equal_range(allRefs.begin(), allRefs.end(), s, StatementOrder());
        refs = std::span<const Ref>(b, e);
    }

    struct StatementOrder {
        bool operator()(const Ref& r, int s) const { return r.statement < s; }
        bool operator()(int s, const Ref& r) const { return s < r.statement; }
    };

    // The common table expression a name of the statement reads, if it is one.
    const Expression* expressionOf(const Ref& r) const
    {
        if (r.derived >= 0)
            return nullptr;
        for (auto [it, end] = expressions.equal_range(r.table); it != end; ++it)
            if (it->statement == r.statement)
                return &*it;
        return nullptr;
    }

    // A name, maybe qualified, from `i`: its last part; `i` moves past it.
    QString dotted(int& i) const
    {
        QString last = t[i++].content();
        while (i + 1 < n && t[i].is(Tok::Dot) && t[i + 1].isName()) {
            last = t[i + 1].content();
            i += 2;
        }
        return last.toLower();
    }

    // "WITH name [(columns)] AS (body) [, name ...]", wherever the batch has it.
    void collectExpressions()
    {
        for (int i = 0; i + 1 < n; ++i) {
            if (!t[i].isWord(u"WITH") || !t[i + 1].isName())
                continue;
            for (int j = i + 1; j < n && t[j].isName();) {
                Expression x;
                const QString name = t[j].content().toLower();
                int as = j + 1;
                if (as < n && t[as].is(Tok::LParen) && match[as] > as) {
                    for (const auto& [b, e] : items(as + 1, match[as]))
                        x.columns << (e - b == 1 && t[b].isName() ? t[b].content().toLower() : QString());
                    as = match[as] + 1;
                }
                if (!word(as, u"AS") || as + 1 >= n || !t[as + 1].is(Tok::LParen) || match[as + 1] < 0)
                    break;
                x.open = as + 1;
                x.statement = statementAt(i);
                expressions.insert(name, x);
                j = match[as + 1] + 1;
                if (j >= n || !t[j].is(Tok::Comma))
                    break;
                ++j;
            }
        }
    }

    void collectTables()
    {
        for (int i = 0; i < n; ++i) {
            const bool from = t[i].isWord(u"FROM");
            const bool named = from || t[i].isWord(u"JOIN") || t[i].isWord(u"UPDATE") || t[i].isWord(u"INTO")
                || (t[i].isWord(u"DELETE") && !word(i + 1, u"FROM")) || (t[i].isWord(u"INSERT") && !word(i + 1, u"INTO"));
            if (!named)
                continue;
            int j = i + 1;
            const bool source = from || t[i].isWord(u"JOIN");
            for (;;) {
                Ref ref;
                ref.at = j;
                ref.statement = statementAt(i);
                if (source && j < n && t[j].is(Tok::LParen) && word(j + 1, u"SELECT") && match[j] > j) {
                    ref.derived = j;
                    j = match[j] + 1;
                } else if (j < n && t[j].isName()) {
                    ref.table = dotted(j);
                    if (source && j < n && t[j].is(Tok::LParen) && match[j] > j) // "T (nolock)"
                        j = match[j] + 1;
                } else {
                    break;
                }
                if (word(j, u"AS"))
                    ++j;
                if (j < n && t[j].isName() && !endsTableName(t[j]))
                    ref.alias = t[j++].content().toLower();
                if (word(j, u"WITH") && j + 1 < n && t[j + 1].is(Tok::LParen) && match[j + 1] > j)
                    j = match[j + 1] + 1;
                allRefs.push_back(ref);
                if (!from || j >= n || !t[j].is(Tok::Comma))
                    break;
                ++j;
            }
        }
    }

    // A column of a table the batch names (not of a derived table or a common
    // table expression): where a value is assigned, and what a derived table's
    // column may stand beside.
    DateColumn tableDateColumn(const QString& qualifier, const QString& column) const
    {
        const QString q = qualifier.toLower();
        const QString c = column.toLower();
        if (!q.isEmpty()) {
            for (const Ref& r : refs) {
                if (r.alias == q || (r.derived < 0 && r.table == q)) {
                    const TableDates* table = r.derived < 0 && !expressionOf(r) ? lookup(r.table) : nullptr;
                    return table ? table->dates.value(c) : DateColumn();
                }
            }
        }
        for (const Ref& r : refs) {
            if (r.derived >= 0 || expressionOf(r))
                continue;
            const TableDates* table = lookup(r.table);
            if (table && table->dates.contains(c))
                return table->dates.value(c);
        }
        return DateColumn();
    }

    // A column read where it is compared: of a table, or of a derived table or a
    // common table expression, which has the type of what its first select list
    // gives there ("(SELECT FECHA AS F FROM T) X", "WITH d(F) AS (SELECT
    // CAST('2025-01-01' AS DATETIME) ...)"), as the server types it. A name alone
    // is a table's column first, when a table the batch names has one of it.
    DateColumn dateColumn(const QString& qualifier, const QString& column) const
    {
        const QString q = qualifier.toLower();
        const QString c = column.toLower();
        const auto isTable = [this](const Ref& r) { return r.derived < 0 && !expressionOf(r); };
        if (!q.isEmpty()) {
            for (const Ref& r : refs)
                if (r.alias == q || (r.derived < 0 && r.table == q))
                    return isTable(r) ? tableDateColumn(q, c) : selectedColumn(r, c);
            return DateColumn();
        }
        if (const DateColumn d = tableDateColumn(QString(), c); d.kind != DateKind::None)
            return d;
        for (const Ref& r : refs)
            if (isTable(r))
                if (const TableDates* table = lookup(r.table); table && table->columns.contains(c))
                    return DateColumn();
        for (const Ref& r : refs)
            if (!isTable(r))
                if (const DateColumn d = selectedColumn(r, c); d.kind != DateKind::None)
                    return d;
        return DateColumn();
    }

    // The column `c` of a derived table or a common table expression: the item of
    // its first select list at the column's place (in the expression's column list
    // when it has one, else the item of that name, or the column of that name a
    // "*" or "x.*" there reads), when that gives a date.
    DateColumn selectedColumn(const Ref& r, const QString& c) const
    {
        int open = r.derived;
        QStringList listed;
        if (open < 0) {
            const Expression* x = expressionOf(r);
            open = x->open;
            listed = x->columns;
        }
        if (open < 0 || match[open] < 0 || !word(open + 1, u"SELECT") || nesting > 8)
            return DateColumn();
        ++nesting; // an expression named in its own select list stops here
        DateColumn found;
        bool first = true;
        forEachSelectList(t, match, open + 1, match[open], [&](const std::vector<std::pair<int, int>>& list) {
            if (!first)
                return;
            first = false;
            qsizetype position = listed.indexOf(c);
            for (size_t k = 0; listed.isEmpty() && k < list.size() && position < 0; ++k)
                if (itemName(list[k].first, list[k].second) == c)
                    position = qsizetype(k);
            for (size_t k = 0; listed.isEmpty() && k < list.size() && position < 0 && found.kind == DateKind::None; ++k) {
                const auto [ib, ie] = list[k];
                if (t[ie - 1].isOp(u"*") && (ie - ib == 1 || (ie - ib == 3 && t[ib].isName() && t[ib + 1].is(Tok::Dot))))
                    found = starColumn(open, ie - ib == 3 ? t[ib].content().toLower() : QString(), c);
            }
            if (position < 0 || size_t(position) >= list.size())
                return;
            const auto [b, e] = withoutAlias(t, list[size_t(position)].first, list[size_t(position)].second);
            found = valueColumn(b, e);
        });
        --nesting;
        return found;
    }

    // The column `c` that a "*" (or "q.*" when `qualifier` is given) of the first
    // select list of the body opening at t[open] reads: of the tables and derived
    // tables its FROM names.
    DateColumn starColumn(int open, const QString& qualifier, const QString& c) const
    {
        for (const Ref& r : refs) {
            if (r.at <= open || r.at >= match[open] || !firstBranchSource(open, r.at))
                continue;
            if (!qualifier.isEmpty() && r.alias != qualifier && !(r.alias.isEmpty() && r.table == qualifier))
                continue;
            if (r.derived >= 0 || expressionOf(r)) {
                if (const DateColumn d = selectedColumn(r, c); d.kind != DateKind::None)
                    return d;
            } else if (const TableDates* table = lookup(r.table); table && table->columns.contains(c)) {
                return table->dates.value(c);
            }
        }
        return DateColumn();
    }

    // Whether t[at] stands at the top level of the body opening at t[open], before
    // its first UNION, EXCEPT or INTERSECT (not in a sub-query of it).
    bool firstBranchSource(int open, int at) const
    {
        int j = open + 1;
        while (j < at && !t[j].isWord(u"UNION") && !t[j].isWord(u"EXCEPT") && !t[j].isWord(u"INTERSECT"))
            j = next(j);
        return j == at;
    }

    // What the value between t[b] and t[e] gives, when a date, with the type the
    // server gives it: a date column, a call that gives a date (callColumn), or
    // either plus or minus a number; in parentheses, or a sub-query's column; a
    // CASE the highest date type among its results.
    DateColumn valueColumn(int b, int e) const
    {
        if (b >= e || e > n)
            return DateColumn();
        const int end = operandEnd(b);
        if (end + 2 == e && (t[end].isOp(u"+") || t[end].isOp(u"-")) && t[end + 1].is(Tok::Number))
            return valueColumn(b, end);
        if (end != e)
            return DateColumn();
        DateColumn found;
        if (t[b].is(Tok::LParen) && match[b] == e - 1) {
            if (!word(b + 1, u"SELECT"))
                return valueColumn(b + 1, e - 1);
            forEachSelectList(t, match, b + 1, e - 1, [&](const std::vector<std::pair<int, int>>& list) {
                const auto [ib, ie] = withoutAlias(t, list.front().first, list.front().second);
                found = higher(found, valueColumn(ib, ie));
            });
        } else if (t[b].isWord(u"CASE") && match[b] == e - 1) {
            for (const auto& [rb, re] : caseResults(b, e))
                found = higher(found, valueColumn(rb, re));
        } else if (t[b].is(Tok::Word) && b + 1 < n && t[b + 1].is(Tok::LParen)) {
            found = callColumn(b, b + 1);
        } else if (t[b].isWord(u"CURRENT_TIMESTAMP")) {
            found = typed(QLatin1StringView("datetime"));
        } else if (t[b].isName()) {
            int j = b;
            QString qualifier, column = t[j].content();
            while (j + 2 < e && t[j + 1].is(Tok::Dot) && t[j + 2].isName()) {
                qualifier = column;
                column = t[j + 2].content();
                j += 2;
            }
            found = dateColumn(qualifier, column);
        }
        return found;
    }

    // The date a call gives, with its type: CAST and CONVERT the type they name,
    // SYSDATETIME a datetime2, DATEADD, MIN and MAX the type of the date they
    // read; ISNULL its first argument's type, COALESCE and IIF the highest date
    // type among their results; any other call that gives a date (dateCall) a
    // date or a datetime. A view's text is read in the engine's form the
    // translator wrote it in: ifnull for ISNULL, sqlsrv_dateadd for DATEADD,
    // sqlsrv_convert('type', ...) for CAST and CONVERT, sqlsrv_add(date, number)
    // and sqlsrv_subtract(date, number) for a date plus or minus a number.
    DateColumn callColumn(int fn, int open) const
    {
        const int close = match[open];
        const QString up = t[fn].upper();
        if (close > open) {
            const auto args = items(open + 1, close);
            const auto number = [&](size_t k) { return args[k].second - args[k].first == 1 && t[args[k].first].is(Tok::Number); };
            if (up == u"SQLSRV_CONVERT" && !args.empty() && args[0].second - args[0].first == 1 && t[args[0].first].is(Tok::String))
                if (const QLatin1StringView type = dateTypeOf(t[args[0].first].content()); !type.isEmpty())
                    return typed(type);
            if ((up == u"SQLSRV_ADD" || up == u"SQLSRV_SUBTRACT") && args.size() == 2) {
                if (number(1))
                    return valueColumn(args[0].first, args[0].second);
                if (up == u"SQLSRV_ADD" && number(0))
                    return valueColumn(args[1].first, args[1].second);
            }
            if (up == u"ISNULL" || up == u"IFNULL")
                return args.empty() ? DateColumn() : valueColumn(args.front().first, args.front().second);
            if (up == u"COALESCE" || up == u"IIF") {
                DateColumn found;
                for (size_t k = up == u"IIF" ? 1 : 0; k < args.size(); ++k)
                    found = higher(found, valueColumn(args[k].first, args[k].second));
                return found;
            }
            if (up == u"MIN" || up == u"MAX")
                return valueColumn(word(open + 1, u"ALL") || word(open + 1, u"DISTINCT") ? open + 2 : open + 1, close);
            if ((up == u"DATEADD" || up == u"SQLSRV_DATEADD") && args.size() == 3)
                if (const DateColumn d = valueColumn(args[2].first, args[2].second); d.kind != DateKind::None)
                    return d;
            if (const int k = namedType(fn, open); k >= 0)
                if (const QLatin1StringView type = dateTypeOf(t[k].content()); !type.isEmpty())
                    return typed(type);
        }
        if (up == u"SYSDATETIME")
            return typed(QLatin1StringView("datetime2"));
        const DateKind kind = dateCall(fn, open);
        if (kind == DateKind::None)
            return DateColumn();
        return typed(kind == DateKind::Date ? QLatin1StringView("date") : QLatin1StringView("datetime"));
    }

    // The type a CAST or CONVERT (or TRY_CAST, TRY_CONVERT) names: where its word
    // stands, -1 for any other call. t[fn] is the call's name, t[open] its "(".
    int namedType(int fn, int open) const
    {
        const int close = match[open];
        if (close < 0)
            return -1;
        if (t[fn].isWord(u"CONVERT") || t[fn].isWord(u"TRY_CONVERT"))
            return open + 1 < close ? open + 1 : -1;
        if (!t[fn].isWord(u"CAST") && !t[fn].isWord(u"TRY_CAST"))
            return -1;
        for (int k = open + 1; k < close; ++k) {
            if (t[k].is(Tok::LParen) && match[k] > k)
                k = match[k];
            else if (t[k].isWord(u"AS"))
                return k + 1 < close ? k + 1 : -1;
        }
        return -1;
    }

    // A call that gives a date: t[fn] is its name, t[open] its "(".
    DateKind dateCall(int fn, int open) const
    {
        const QString up = t[fn].upper();
        if (up == u"GETDATE" || up == u"GETUTCDATE" || up == u"SYSDATETIME" || up == u"DATEADD")
            return DateKind::DateTime;
        if (up == u"EOMONTH")
            return DateKind::Date;
        const int close = match[open];
        if (close < 0)
            return DateKind::None;
        if (const int k = namedType(fn, open); k >= 0)
            return typeKind(t[k]);
        if (up == u"ISNULL" || up == u"COALESCE")
            return nullCallKind(fn, open);
        if (up == u"MIN" || up == u"MAX") { // the type of what it reads
            const int arg = word(open + 1, u"ALL") || word(open + 1, u"DISTINCT") ? open + 2 : open + 1;
            return operandEnd(arg) == close ? dateStartingAt(arg) : DateKind::None;
        }
        return DateKind::None;
    }

    // ISNULL gives its first argument's type, COALESCE the highest of them all: a
    // date when an argument is a date column or a call that gives one, a date and
    // time when any of them has a time (COALESCE(D, DT) is a datetime). The kind
    // is the type's (callColumn), so a text compared with the call is read as the
    // type the call's value is converted to (nullCall).
    DateKind nullCallKind(int fn, int open) const
    {
        return match[open] < 0 ? DateKind::None : callColumn(fn, open).kind;
    }

    // The operand that ends at t[e] gives a date: also a date plus or minus a
    // number of days.
    DateKind dateEndingAt(int e) const
    {
        if (e < 0)
            return DateKind::None;
        if (t[e].is(Tok::Number) && e >= 2 && (t[e - 1].isOp(u"-") || t[e - 1].isOp(u"+")))
            return dateEndingAt(e - 2) == DateKind::None ? DateKind::None : DateKind::DateTime;
        if (t[e].isWord(u"CURRENT_TIMESTAMP"))
            return DateKind::DateTime;
        if (t[e].isName()) {
            const QString qualifier = e >= 2 && t[e - 1].is(Tok::Dot) && t[e - 2].isName() ? t[e - 2].content() : QString();
            return dateColumn(qualifier, t[e].content()).kind;
        }
        if (t[e].is(Tok::RParen) && match[e] > 0 && t[match[e] - 1].is(Tok::Word))
            return dateCall(match[e] - 1, match[e]);
        return DateKind::None;
    }

    // The operand that starts at t[b] gives a date.
    DateKind dateStartingAt(int b) const
    {
        if (b >= n || !t[b].isName())
            return DateKind::None;
        if (t[b].isWord(u"CURRENT_TIMESTAMP"))
            return DateKind::DateTime;
        if (t[b].is(Tok::Word) && b + 1 < n && t[b + 1].is(Tok::LParen))
            return dateCall(b, b + 1);
        int j = b;
        QString qualifier;
        QString column = t[j].content();
        while (j + 2 < n && t[j + 1].is(Tok::Dot) && t[j + 2].isName()) {
            qualifier = column;
            column = t[j + 2].content();
            j += 2;
        }
        return dateColumn(qualifier, column).kind;
    }

    // "value + number", "value - number" or "number + value": the server adds a
    // number (of days) to a datetime or a smalldatetime alone; to a value of the
    // type date or datetime2 it refuses (206), which the number's place says.
    void added(int o)
    {
        const auto number = [this](int i) { return literal(i) && t[i].is(Tok::Number); };
        const auto refused = [](const DateColumn& d) {
            return d.type == QLatin1StringView("date") || d.type == QLatin1StringView("datetime2");
        };
        if (number(o + 1) && o > 0) {
            if (const int b = operandStart(o - 1); b >= 0)
                if (const DateColumn d = valueColumn(b, o); refused(d))
                    places.literals[size_t(t[o + 1].literal)].addedTo = d.type;
        }
        if (t[o].isOp(u"+") && number(o - 1) && o + 1 < n)
            if (const DateColumn d = valueColumn(o + 1, operandEnd(o + 1)); refused(d))
                places.literals[size_t(t[o - 1].literal)].addedTo = d.type;
    }

    // Where the operand that ends at t[e] begins: a (qualified) name, a call or
    // a group; -1 for any other (an operator there makes it a sign).
    int operandStart(int e) const
    {
        if (t[e].is(Tok::RParen) && match[e] >= 0) {
            const int open = match[e];
            return open > 0 && t[open - 1].is(Tok::Word) && !isComparison(t[open - 1]) ? nameStart(open - 1) : open;
        }
        if (t[e].isName() && !t[e].isWord(u"END"))
            return nameStart(e);
        return -1;
    }

    void comparison(int o)
    {
        if (o + 1 < n && !t[o + 1].is(Tok::Op))
            if (const DateKind kind = dateEndingAt(o - 1); kind != DateKind::None)
                compared(o + 1, operandEnd(o + 1), reading(kind, operandStart(o - 1), o));
        if (o > 0 && (literal(o - 1) || t[o - 1].isName()))
            if (const DateKind kind = dateStartingAt(o + 1); kind != DateKind::None)
                compared(nameStart(o - 1), o, reading(kind, o + 1, operandEnd(o + 1)));
    }

    // Where the (qualified) name ending at t[e] begins; `e` for any other token.
    int nameStart(int e) const
    {
        int b = e;
        while (t[b].isName() && b >= 2 && t[b - 1].is(Tok::Dot) && t[b - 2].isName())
            b -= 2;
        return b;
    }

    // The value between t[b] and t[e] is compared with a date: as where it is
    // assigned, and also when it names a column of a derived table.
    void compared(int b, int e, const DateColumn& as)
    {
        // A part of a sum is not compared: the sum is ("'05/03/' + '2025'" is
        // one text, converted whole).
        const auto joined = [this](int i) { return i >= 0 && i < n && t[i].is(Tok::Op) && !isComparison(t[i]); };
        if (joined(b - 1) || joined(e))
            return;
        valueInto(b, e, as);
        derivedInto(b, e, as, 0);
    }

    // The operand between t[b] and t[e], a name ("F", "X.F"), is a column of a
    // derived table ("(SELECT '05/03/2025' AS F) X"): the value each branch of its
    // select lists gives for that column is compared with a date too. Assignments
    // do not follow such names: the guard on date columns converts what they write.
    void derivedInto(int b, int e, const DateColumn& as, int depth)
    {
        if (depth > 8 || b >= e || !t[e - 1].isName() || !(e - b == 1 || (e - b == 3 && t[b + 1].is(Tok::Dot) && t[b].isName())))
            return;
        const QString qualifier = e - b == 3 ? t[b].content().toLower() : QString();
        const QString column = t[e - 1].content().toLower();
        if (qualifier.isEmpty() && tableDateColumn(QString(), column).kind != DateKind::None)
            return; // a column of a table
        for (const Ref& r : refs) {
            if (r.derived < 0 || (!qualifier.isEmpty() && r.alias != qualifier))
                continue;
            int position = -1; // the column's place in the first branch names it in every branch
            forEachSelectList(t, match, r.derived + 1, match[r.derived], [&](const std::vector<std::pair<int, int>>& list) {
                if (position < 0) {
                    for (size_t k = 0; k < list.size() && position < 0; ++k)
                        if (itemName(list[k].first, list[k].second) == column)
                            position = int(k);
                }
                if (position < 0 || size_t(position) >= list.size())
                    return;
                const auto [vb, ve] = withoutAlias(t, list[size_t(position)].first, list[size_t(position)].second);
                valueInto(vb, ve, as);
                derivedInto(vb, ve, as, depth + 1);
            });
        }
    }

    // The name a select-list item gives its column, in lower case: its alias, or
    // the column it reads; "" for an expression without one.
    QString itemName(int b, int e) const
    {
        const auto [vb, ve] = withoutAlias(t, b, e);
        if (vb > b) // "name = value"
            return t[b].content().toLower();
        if (ve < e || (e - b >= 1 && nameStart(e - 1) == b && t[e - 1].isName()))
            return t[e - 1].content().toLower();
        return QString();
    }

    // The value before BETWEEN or IN ends at t[e]: how a place it is compared
    // with reads.
    DateColumn readingBefore(int e) const
    {
        const DateKind kind = dateEndingAt(e);
        return kind == DateKind::None ? DateColumn() : reading(kind, operandStart(e), e + 1);
    }

    void between(int k)
    {
        const DateColumn as = readingBefore(word(k - 1, u"NOT") ? k - 2 : k - 1);
        if (as.kind == DateKind::None)
            return;
        if (literal(k + 1))
            mark(k + 1, as);
        if (word(k + 2, u"AND") && literal(k + 3))
            mark(k + 3, as);
    }

    void in(int k)
    {
        if (k + 1 >= n || !t[k + 1].is(Tok::LParen) || match[k + 1] < 0)
            return;
        const DateColumn as = readingBefore(word(k - 1, u"NOT") ? k - 2 : k - 1);
        if (as.kind == DateKind::None)
            return;
        if (word(k + 2, u"SELECT")) { // a sub-query: the values of its column
            forEachSelectList(t, match, k + 2, match[k + 1], [&](const std::vector<std::pair<int, int>>& list) {
                const auto [b, e] = withoutAlias(t, list.front().first, list.front().second);
                compared(b, e, as);
            });
            return;
        }
        for (int j = k + 2; j < match[k + 1]; ++j)
            if (literal(j) && (t[j - 1].is(Tok::LParen) || t[j - 1].is(Tok::Comma))
                && (t[j + 1].is(Tok::Comma) || t[j + 1].is(Tok::RParen)))
                mark(j, as);
    }

    // The items of a list between t[b] and t[e] (exclusive), at the top level.
    std::vector<std::pair<int, int>> items(int b, int e) const { return listItems(t, match, b, e); }

    // A value assigned to a column of a date type: a text there is a date, and a
    // text that is the whole value is one or fails its statement; a number is
    // read as the column's type reads one (datetime2 and date take none).
    void assigned(const AssignedValue& v, const DateColumn& column)
    {
        if (column.kind == DateKind::None)
            return;
        valueInto(v.begin, v.end, column, column.type);
        if (v.end - v.begin == 1 && literal(v.begin))
            places.literals[size_t(t[v.begin].literal)].assignedTo = column.type;
        places.values.emplace_back(v.begin, column.type);
    }

    // INSERT's values: into the columns it names, or the table's columns in order.
    void insert(int i)
    {
        const Assignments a = assignedValues(t, match, i, n);
        const TableDates* table = a.table.isEmpty() ? nullptr : lookup(a.table);
        if (!table)
            return;
        for (const AssignedValue& v : a.values) {
            const QString column = a.listed ? v.column : table->columns.value(v.position);
            if (!column.isEmpty())
                assigned(v, table->dates.value(column));
        }
    }

    // UPDATE's assignments: "column = value", the column of any table the batch names.
    void update(int i)
    {
        for (const AssignedValue& v : assignedValues(t, match, i, n).values)
            assigned(v, tableDateColumn(v.qualifier, v.column));
    }

    // An ISNULL or COALESCE that gives a date: each text argument is one, and the
    // server converts each argument to the call's type, so the value the call
    // gives is one of that type: a call compared, or written by itself, is sent
    // through that conversion (the translator writes sqlsrv_date_value around it,
    // with the type listed here by the call's "("). "COALESCE(D, DT)" gives a
    // date's row as a datetime, "ISNULL(D, DT)" a datetime's row as a date.
    void nullCall(int i)
    {
        if (const DateKind kind = nullCallKind(i, i + 1); kind != DateKind::None) {
            const DateColumn as = reading(kind, i, match[i + 1] + 1);
            for (const auto& [b, e] : items(i + 2, match[i + 1]))
                valueInto(b, e, as);
            if (!as.type.isEmpty())
                places.values.emplace_back(i + 1, as.type);
        }
    }

    // Where the token at `i` ends, past a parenthesised group or a CASE.
    int next(int i) const
    {
        if (i < n && (t[i].is(Tok::LParen) || t[i].isWord(u"CASE")) && match[i] > i)
            return match[i] + 1;
        return i + 1;
    }

    // Where the operand that starts at `b` ends: a group, a CASE, a call, a
    // (qualified) name or a single token.
    int operandEnd(int b) const
    {
        if (b >= n)
            return b;
        if (t[b].is(Tok::Word) && b + 1 < n && t[b + 1].is(Tok::LParen) && match[b + 1] > b)
            return match[b + 1] + 1;
        if (t[b].isName()) {
            int j = b + 1;
            while (j + 1 < n && t[j].is(Tok::Dot) && t[j + 1].isName())
                j += 2;
            return t[b].isWord(u"CASE") ? next(b) : j;
        }
        return next(b);
    }

    // The results of the CASE from t[b] to its END at t[e - 1]: each THEN and
    // ELSE gives one, up to the next WHEN, ELSE or END.
    std::vector<std::pair<int, int>> caseResults(int b, int e) const
    {
        std::vector<std::pair<int, int>> results;
        int from = -1;
        for (int j = b + 1; j < e; j = next(j)) {
            const bool result = t[j].isWord(u"THEN") || t[j].isWord(u"ELSE");
            if (from >= 0 && (result || t[j].isWord(u"WHEN") || j == e - 1)) {
                results.emplace_back(from, j);
                from = -1;
            }
            if (result)
                from = j + 1;
        }
        return results;
    }

    // The value between t[b] and t[e] (exclusive) goes where a date is read `as`
    // (its kind, and the type a text is converted to when known): a text there is
    // a date, and so is each text the value may give (a CASE's results, ISNULL's
    // and COALESCE's arguments, a sub-query's column), converted to the value's
    // own date type when it has one. Assigned to a column, a number it gives is
    // read as `numberType` reads one:
    // the column's type, or the date type of the part of the value that holds
    // the number, as the server converts a number to the type of the CASE or
    // call around it ("CASE WHEN ... THEN FECHA ELSE 45720 END" is a datetime
    // whatever column it goes into; "ISNULL(45720, FECHA)" a number).
    void valueInto(int b, int e, DateColumn as, QLatin1StringView numberType = {})
    {
        if (b >= e || e > n)
            return;
        if (e - b == 1) {
            if (literal(b))
                mark(b, as);
            if (literal(b) && t[b].is(Tok::Number) && !numberType.isEmpty())
                places.literals[size_t(t[b].literal)].assignedTo = numberType;
            return;
        }
        // A value of a date type of its own converts what it holds to that type.
        if (const DateColumn own = valueColumn(b, e); own.kind != DateKind::None) {
            as.type = own.type;
            if (!numberType.isEmpty())
                numberType = own.type;
        }
        if (t[b].is(Tok::LParen) && match[b] == e - 1) {
            if (word(b + 1, u"SELECT"))
                forEachSelectList(t, match, b + 1, e - 1, [&](const std::vector<std::pair<int, int>>& list) {
                    const auto [ib, ie] = withoutAlias(t, list.front().first, list.front().second);
                    valueInto(ib, ie, as, numberType);
                });
            else
                valueInto(b + 1, e - 1, as, numberType);
            return;
        }
        if (t[b].isWord(u"CASE") && match[b] == e - 1) {
            for (const auto& [rb, re] : caseResults(b, e))
                valueInto(rb, re, as, numberType);
            return;
        }
        if ((t[b].isWord(u"ISNULL") || t[b].isWord(u"COALESCE") || t[b].isWord(u"IIF")) && t[b + 1].is(Tok::LParen)
            && match[b + 1] == e - 1) {
            const auto args = items(b + 2, e - 1);
            for (size_t k = t[b].isWord(u"IIF") ? 1 : 0; k < args.size(); ++k)
                valueInto(args[k].first, args[k].second, as, numberType);
        }
    }
};

} // namespace

bool isComparison(const Token& k)
{
    static const QSet<QString> ops = {QStringLiteral("="),  QStringLiteral("<>"), QStringLiteral("!="),
                                      QStringLiteral("<"),  QStringLiteral(">"),  QStringLiteral("<="),
                                      QStringLiteral(">="), QStringLiteral("!<"), QStringLiteral("!>")};
    return k.is(Tok::Op) && ops.contains(k.text.toString());
}

QLatin1StringView DatePlaces::valueType(int token) const
{
    const auto it = std::lower_bound(values.begin(), values.end(), token,
                                     [](const std::pair<int, QLatin1StringView>& v, int k) { return v.first < k; });
    return it != values.end() && it->first == token ? it->second : QLatin1StringView();
}

DatePlaces datePlaces(const std::vector<Token>& tokens, const TableDatesLookup& table)
{
    return Analysis(tokens, table).run();
}

QHash<QString, DateColumn> viewDates(const std::vector<Token>& tokens, const TableDatesLookup& table)
{
    return Analysis(tokens, table).viewDates();
}

bool hasDateLiteral(const std::vector<Token>& tokens)
{
    const int n = int(tokens.size());
    bool inserts = false;
    for (int i = 0; i < n; ++i) {
        const Token& k = tokens[size_t(i)];
        inserts = inserts || k.isWord(u"INSERT");
        if (k.is(Tok::Number) && k.literal >= 0 && (comparedLiteral(tokens, i) || (inserts && listedNumber(tokens, i))))
            return true;
        // A number added to a value of a date type that takes none.
        if (k.is(Tok::Number) && k.literal >= 0
            && ((i > 0 && (tokens[size_t(i - 1)].isOp(u"+") || tokens[size_t(i - 1)].isOp(u"-")))
                || (i + 1 < n && tokens[size_t(i + 1)].isOp(u"+"))))
            return true;
        if (!k.is(Tok::String))
            continue;
        // Compared with a date, a text that is none fails.
        if (k.literal >= 0 && comparedLiteral(tokens, i))
            return true;
        if (k.doubled)
            continue;
        const QStringView text = k.text.trimmed();
        if (text.isEmpty())
            return true;
        const char16_t c = text.front().unicode();
        if ((c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.')
            return true;
    }
    return false;
}

int isoLiteral(const Token& token, const LiteralPlace& place, char* out, DateColumnValue* failure)
{
    if (!place.addedTo.isEmpty() && token.is(Tok::Number)) {
        const bool fraction = token.text.contains(u'.');
        const bool real = token.text.contains(u'e', Qt::CaseInsensitive);
        *failure = {QString(), 206, QStringLiteral("Operand type clash: %1 is incompatible with %2.")
                                        .arg(QString(place.addedTo), real ? QStringLiteral("float")
                                                                         : fraction ? QStringLiteral("numeric")
                                                                                    : QStringLiteral("int"))};
        return -1;
    }
    if (place.kind == DateKind::None)
        return 0;
    if (token.is(Tok::Number)) {
        // A count of days from 1900-01-01, as the server reads a number it
        // compares with a date or assigns to one of the old date types (date and
        // datetime2 take none).
        const bool whole = !token.text.contains(u'.') && !token.text.contains(u'e', Qt::CaseInsensitive);
        const QString type = !place.assignedTo.isEmpty() ? QString(place.assignedTo)
            : place.kind == DateKind::Date                ? QStringLiteral("date")
                                                           : QStringLiteral("datetime");
        const DateColumnValue value = dateColumnValue(token.text.toDouble(), whole, type);
        if (value.error) {
            *failure = value;
            return -1;
        }
        const QByteArray stored = value.stored.toLatin1();
        std::memcpy(out, stored.constData(), size_t(stored.size()));
        return int(stored.size());
    }
    if (!token.is(Tok::String))
        return 0;
    // Straight from the text's components to the engine's date form. A doubled
    // quote never belongs to a date.
    const bool compared = place.assignedTo.isEmpty();
    const QLatin1StringView type = !compared                       ? place.assignedTo
                                   : !place.readAs.isEmpty()        ? place.readAs
                                   : place.kind == DateKind::Date   ? QLatin1StringView("date")
                                                                    : QLatin1StringView("datetime");
    QDate day;
    QTime time;
    const DateReading reading = token.doubled ? DateReading::NotADate : readServerDate(token.text, type, &day, &time);
    if (compared) { // a text that is no date fails, as the server converts it
        if (reading == DateReading::Read)
            return writeIso(out, day, place.kind == DateKind::Date ? nullptr : &time);
        *failure = dateColumnValue(token.content(), QString(type));
        return failure->error ? -1 : 0;
    }
    const bool dateOnly = type == QLatin1StringView("date");
    if (reading == DateReading::Read && holdsDay(type, day))
        if (const int n = writeIso(out, day, dateOnly ? nullptr : &time))
            return n;
    *failure = dateColumnValue(token.content(), QString(type));
    return -1;
}

QString literalValue(const Token& token, const LiteralPlace& place, DateColumnValue* failure)
{
    char iso[kIsoLength];
    const int n = isoLiteral(token, place, iso, failure);
    if (n > 0)
        return QString::fromLatin1(iso, n);
    if (n < 0)
        return QString();
    return token.is(Tok::String) ? token.content() : token.text.toString();
}

const DatePlaces& DateContexts::of(CompiledBatch& batch, const std::vector<Token>& tokens, qint64 schemaKey)
{
    if (schemaKey != m_key) {
        m_tables.clear();
        m_key = schemaKey;
    }
    if (batch.dateSchema != schemaKey) {
        batch.datePlaces = datePlaces(tokens, [this](const QString& name) { return table(name); });
        batch.dateSchema = schemaKey;
    }
    return batch.datePlaces;
}

void DateContexts::clear()
{
    m_tables.clear();
    m_key = -1;
}

const TableDates* DateContexts::table(const QString& name)
{
    const QString key = name.toLower();
    auto it = m_tables.find(key);
    if (it == m_tables.end()) {
        const StoredTable stored = m_read(name);
        TableDates facts;
        for (const auto& [column, declared] : stored.columns) {
            facts.columns << column.toLower();
            if (const QLatin1StringView type = dateTypeOf(declared); !type.isEmpty())
                facts.dates.insert(column.toLower(), typed(type));
        }
        it = m_tables.insert(key, facts);
        if (!stored.view.isEmpty() && !facts.columns.isEmpty()) {
            // A view's column that is a date expression has no declared type: its
            // text tells. The tables it reads are looked up meanwhile (a view that
            // reads itself, through others, sees its plain columns alone).
            QHash<QString, DateColumn> dates;
            try {
                const std::vector<Token> tokens = tokenize(stored.view);
                dates = viewDates(tokens, [this](const QString& other) { return table(other); });
            } catch (const TokenizeError&) {
            }
            it = m_tables.find(key);
            for (auto d = dates.cbegin(); d != dates.cend(); ++d)
                if (it->columns.contains(d.key()) && !it->dates.contains(d.key()))
                    it->dates.insert(d.key(), d.value());
        }
    }
    return it->columns.isEmpty() ? nullptr : &*it;
}

} // namespace ado::sqlite
