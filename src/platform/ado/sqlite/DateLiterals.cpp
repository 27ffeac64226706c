#include "DateLiterals.h"
#include "ColumnTypes.h"
#include "DateText.h"

namespace ado::sqlite {

namespace {

QString upper(QStringView v) { return v.toString().toUpper(); }

bool isName(const Token& k) { return k.is(Tok::Word) || k.is(Tok::QuotedName); }

bool isComparison(const Token& k)
{
    static const QSet<QString> ops = {QStringLiteral("="),  QStringLiteral("<>"), QStringLiteral("!="),
                                      QStringLiteral("<"),  QStringLiteral(">"),  QStringLiteral("<="),
                                      QStringLiteral(">="), QStringLiteral("!<"), QStringLiteral("!>")};
    return k.is(Tok::Op) && ops.contains(k.text.toString());
}

DateKind typeKind(const Token& k)
{
    if (!k.is(Tok::Word))
        return DateKind::None;
    const QString up = upper(k.text);
    if (up == u"DATE")
        return DateKind::Date;
    if (up == u"DATETIME" || up == u"SMALLDATETIME" || up == u"DATETIME2" || up == u"DATETIMEOFFSET")
        return DateKind::DateTime;
    return DateKind::None;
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
    return !k.is(Tok::Word) || words.contains(upper(k.text));
}

// Where a SELECT list of an INSERT ends.
bool endsSelectList(const Token& k)
{
    static const QSet<QString> words = {
        QStringLiteral("FROM"),   QStringLiteral("WHERE"),  QStringLiteral("GROUP"),  QStringLiteral("ORDER"),
        QStringLiteral("UNION"),  QStringLiteral("SELECT"), QStringLiteral("INSERT"), QStringLiteral("UPDATE"),
        QStringLiteral("DELETE"), QStringLiteral("BEGIN"),  QStringLiteral("COMMIT"), QStringLiteral("SET"),
        QStringLiteral("EXEC"),   QStringLiteral("IF"),
    };
    return k.is(Tok::Semicolon) || (k.is(Tok::Word) && words.contains(upper(k.text)));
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
        int literals = 0;
        for (const Token& k : t)
            literals = std::max(literals, k.literal + 1);
        flags.assign(size_t(literals), DateKind::None);
    }

    std::vector<DateKind> run()
    {
        collectTables();
        for (int i = 0; i < n; ++i) {
            if (isComparison(t[i]))
                comparison(i);
            else if (t[i].isWord(u"BETWEEN"))
                between(i);
            else if (t[i].isWord(u"IN"))
                in(i);
            else if (t[i].isWord(u"INSERT"))
                insert(i);
        }
        return std::move(flags);
    }

private:
    struct Ref {
        QString table; // lower case
        QString alias;
    };

    const std::vector<Token>& t;
    const int n;
    const TableDatesLookup& lookup;
    std::vector<int> match;
    std::vector<Ref> refs;
    std::vector<DateKind> flags;

    bool word(int i, QStringView w) const { return i >= 0 && i < n && t[i].isWord(w); }
    bool string(int i) const { return i >= 0 && i < n && t[i].is(Tok::String) && t[i].literal >= 0; }
    void mark(int i, DateKind kind) { flags[size_t(t[i].literal)] = kind; }

    // A name, maybe qualified, from `i`: its last part; `i` moves past it.
    QString dotted(int& i) const
    {
        QString last = t[i++].content();
        while (i + 1 < n && t[i].is(Tok::Dot) && isName(t[i + 1])) {
            last = t[i + 1].content();
            i += 2;
        }
        return last.toLower();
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
            for (;;) {
                if (j >= n || !isName(t[j]))
                    break;
                Ref ref;
                ref.table = dotted(j);
                if (from || t[i].isWord(u"JOIN")) {
                    if (j < n && t[j].is(Tok::LParen) && match[j] > j) // "T (nolock)"
                        j = match[j] + 1;
                }
                if (word(j, u"AS"))
                    ++j;
                if (j < n && isName(t[j]) && !endsTableName(t[j]))
                    ref.alias = t[j++].content().toLower();
                if (word(j, u"WITH") && j + 1 < n && t[j + 1].is(Tok::LParen) && match[j + 1] > j)
                    j = match[j + 1] + 1;
                refs.push_back(ref);
                if (!from || j >= n || !t[j].is(Tok::Comma))
                    break;
                ++j;
            }
        }
    }

    DateKind dateColumn(const QString& qualifier, const QString& column) const
    {
        const QString q = qualifier.toLower();
        const QString c = column.toLower();
        if (!q.isEmpty()) {
            for (const Ref& r : refs) {
                if (r.alias == q || r.table == q) {
                    const TableDates* table = lookup(r.table);
                    return table ? table->dates.value(c, DateKind::None) : DateKind::None;
                }
            }
        }
        for (const Ref& r : refs) {
            const TableDates* table = lookup(r.table);
            if (table && table->dates.contains(c))
                return table->dates.value(c);
        }
        return DateKind::None;
    }

    // A call that gives a date: t[fn] is its name, t[open] its "(".
    DateKind dateCall(int fn, int open) const
    {
        const QString up = upper(t[fn].text);
        if (up == u"GETDATE" || up == u"GETUTCDATE" || up == u"SYSDATETIME" || up == u"DATEADD")
            return DateKind::DateTime;
        if (up == u"EOMONTH")
            return DateKind::Date;
        const int close = match[open];
        if (close < 0)
            return DateKind::None;
        if (up == u"CAST" || up == u"TRY_CAST") {
            for (int k = open + 1; k < close; ++k) {
                if (t[k].is(Tok::LParen) && match[k] > k)
                    k = match[k];
                else if (t[k].isWord(u"AS"))
                    return k + 1 < close ? typeKind(t[k + 1]) : DateKind::None;
            }
            return DateKind::None;
        }
        if (up == u"CONVERT" || up == u"TRY_CONVERT")
            return open + 1 < close ? typeKind(t[open + 1]) : DateKind::None;
        if (up == u"ISNULL" || up == u"COALESCE") {
            int k = open + 1;
            if (k < close && isName(t[k]) && !(k + 1 < close && t[k + 1].is(Tok::LParen))) {
                const int start = k;
                const QString column = dotted(k);
                const QString qualifier = k - start >= 3 ? t[k - 3].content() : QString();
                return k < close && t[k].is(Tok::Comma) ? dateColumn(qualifier, column) : DateKind::None;
            }
        }
        return DateKind::None;
    }

    // The operand that ends at t[e] gives a date.
    DateKind dateEndingAt(int e) const
    {
        if (e < 0)
            return DateKind::None;
        if (t[e].isWord(u"CURRENT_TIMESTAMP"))
            return DateKind::DateTime;
        if (isName(t[e])) {
            const QString qualifier = e >= 2 && t[e - 1].is(Tok::Dot) && isName(t[e - 2]) ? t[e - 2].content() : QString();
            return dateColumn(qualifier, t[e].content());
        }
        if (t[e].is(Tok::RParen) && match[e] > 0 && t[match[e] - 1].is(Tok::Word))
            return dateCall(match[e] - 1, match[e]);
        return DateKind::None;
    }

    // The operand that starts at t[b] gives a date.
    DateKind dateStartingAt(int b) const
    {
        if (b >= n || !isName(t[b]))
            return DateKind::None;
        if (t[b].isWord(u"CURRENT_TIMESTAMP"))
            return DateKind::DateTime;
        if (t[b].is(Tok::Word) && b + 1 < n && t[b + 1].is(Tok::LParen))
            return dateCall(b, b + 1);
        int j = b;
        QString qualifier;
        QString column = t[j].content();
        while (j + 2 < n && t[j + 1].is(Tok::Dot) && isName(t[j + 2])) {
            qualifier = column;
            column = t[j + 2].content();
            j += 2;
        }
        return dateColumn(qualifier, column);
    }

    void comparison(int o)
    {
        if (string(o + 1))
            if (const DateKind kind = dateEndingAt(o - 1); kind != DateKind::None)
                mark(o + 1, kind);
        if (string(o - 1))
            if (const DateKind kind = dateStartingAt(o + 1); kind != DateKind::None)
                mark(o - 1, kind);
    }

    void between(int k)
    {
        const DateKind kind = dateEndingAt(word(k - 1, u"NOT") ? k - 2 : k - 1);
        if (kind == DateKind::None)
            return;
        if (string(k + 1))
            mark(k + 1, kind);
        if (word(k + 2, u"AND") && string(k + 3))
            mark(k + 3, kind);
    }

    void in(int k)
    {
        if (k + 1 >= n || !t[k + 1].is(Tok::LParen) || match[k + 1] < 0)
            return;
        const DateKind kind = dateEndingAt(word(k - 1, u"NOT") ? k - 2 : k - 1);
        if (kind == DateKind::None)
            return;
        for (int j = k + 2; j < match[k + 1]; ++j)
            if (string(j) && (t[j - 1].is(Tok::LParen) || t[j - 1].is(Tok::Comma))
                && (t[j + 1].is(Tok::Comma) || t[j + 1].is(Tok::RParen)))
                mark(j, kind);
    }

    // The items of a list between t[b] and t[e] (exclusive), at the top level.
    std::vector<std::pair<int, int>> items(int b, int e) const
    {
        std::vector<std::pair<int, int>> out;
        int start = b;
        for (int i = b; i < e; ++i) {
            if (t[i].is(Tok::LParen) && match[i] > i)
                i = match[i];
            else if (t[i].is(Tok::Comma)) {
                out.emplace_back(start, i);
                start = i + 1;
            }
        }
        out.emplace_back(start, e);
        return out;
    }

    void assign(const TableDates& table, const QStringList& columns, const std::vector<std::pair<int, int>>& values)
    {
        for (size_t k = 0; k < values.size() && k < size_t(columns.size()); ++k) {
            const auto [b, e] = values[k];
            if (e - b == 1 && string(b) && table.dates.contains(columns[qsizetype(k)]))
                mark(b, table.dates.value(columns[qsizetype(k)]));
        }
    }

    void insert(int i)
    {
        int j = word(i + 1, u"INTO") ? i + 2 : i + 1;
        if (j >= n || !isName(t[j]))
            return;
        const TableDates* table = lookup(dotted(j));
        if (!table)
            return;
        QStringList columns = table->columns;
        if (j < n && t[j].is(Tok::LParen) && match[j] > j) {
            columns.clear();
            for (const auto& [b, e] : items(j + 1, match[j])) {
                int k = b;
                columns << (k < e && isName(t[k]) ? dotted(k) : QString());
            }
            j = match[j] + 1;
        }
        if (word(j, u"VALUES")) {
            ++j;
            while (j < n && t[j].is(Tok::LParen) && match[j] > j) {
                assign(*table, columns, items(j + 1, match[j]));
                j = match[j] + 1;
                if (j >= n || !t[j].is(Tok::Comma))
                    break;
                ++j;
            }
            return;
        }
        if (!word(j, u"SELECT"))
            return;
        ++j;
        if (word(j, u"DISTINCT") || word(j, u"ALL"))
            ++j;
        if (word(j, u"TOP"))
            j += (j + 1 < n && t[j + 1].is(Tok::LParen) && match[j + 1] > j) ? match[j + 1] - j + 1 : 2;
        int e = j;
        while (e < n && !endsSelectList(t[e])) {
            if (t[e].is(Tok::LParen) && match[e] > e)
                e = match[e];
            ++e;
        }
        assign(*table, columns, items(j, e));
    }
};

bool dayFirst(QStringView value)
{
    // Only four-digit years: the program writes its dates so.
    QDate day;
    QTime time;
    return !value.isEmpty() && value[0].isDigit() && parseDayFirst(value, &day, &time, true);
}

} // namespace

std::vector<DateKind> dateLiterals(const std::vector<Token>& tokens, const TableDatesLookup& table)
{
    return Analysis(tokens, table).run();
}

bool hasDayFirstLiteral(const std::vector<Token>& tokens)
{
    for (const Token& k : tokens)
        if (k.is(Tok::String) && !k.text.isEmpty() && k.text[0].isDigit()
            && (k.doubled ? dayFirst(k.content()) : dayFirst(k.text)))
            return true;
    return false;
}

int isoLiteral(const Token& token, DateKind place, char* out)
{
    if (place == DateKind::None || !token.is(Tok::String) || token.text.isEmpty() || !token.text[0].isDigit())
        return 0;
    // Straight from the text's components to the engine's ISO text. A doubled quote
    // never belongs to a date: such a text is no date either way.
    QDate day;
    QTime time;
    if (token.doubled || !parseDayFirst(token.text, &day, &time, true))
        return 0;
    return writeIso(out, day, place == DateKind::Date ? nullptr : &time);
}

QString literalValue(const Token& token, DateKind place)
{
    if (!token.is(Tok::String))
        return token.text.toString();
    char iso[kIsoLength];
    if (const int n = isoLiteral(token, place, iso))
        return QString::fromLatin1(iso, n);
    return token.content();
}

const std::vector<DateKind>& DateContexts::of(CompiledBatch& batch, const std::vector<Token>& tokens, qint64 schemaVersion)
{
    if (schemaVersion != m_version) {
        m_tables.clear();
        m_version = schemaVersion;
    }
    if (batch.dateSchema != schemaVersion) {
        batch.dateLiterals = dateLiterals(tokens, [this](const QString& name) { return table(name); });
        batch.dateSchema = schemaVersion;
    }
    return batch.dateLiterals;
}

void DateContexts::clear()
{
    m_tables.clear();
    m_version = -1;
}

const TableDates* DateContexts::table(const QString& name)
{
    const QString key = name.toLower();
    auto it = m_tables.find(key);
    if (it == m_tables.end()) {
        TableDates facts;
        for (const auto& [column, declared] : m_read(name)) {
            facts.columns << column.toLower();
            const Reader reader = declaredType(declared).reader;
            if (reader == Reader::DateTime)
                facts.dates.insert(column.toLower(), DateKind::DateTime);
            else if (reader == Reader::Date)
                facts.dates.insert(column.toLower(), DateKind::Date);
        }
        it = m_tables.insert(key, facts);
    }
    return it->columns.isEmpty() ? nullptr : &*it;
}

} // namespace ado::sqlite
