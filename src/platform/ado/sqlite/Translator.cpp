#include "Translator.h"
#include "AssignedValues.h"
#include "Authorizer.h"
#include "ColumnTypes.h"
#include "DateLiterals.h"
#include "DateText.h"
#include "IdentityColumns.h"
#include "SetOptions.h"
#include "SqlText.h"
#include "Statements.h"
#include "UnsentStatements.h"
#include <QSet>
#include <algorithm>

namespace ado::sqlite {

namespace {

// Words that are never function names: a parenthesis after them opens a list or
// a sub-query, not a call.
const QSet<QString>& reservedWords()
{
    static const QSet<QString> words = {
        QStringLiteral("SELECT"), QStringLiteral("FROM"), QStringLiteral("WHERE"), QStringLiteral("AND"),
        QStringLiteral("OR"), QStringLiteral("NOT"), QStringLiteral("IN"), QStringLiteral("EXISTS"),
        QStringLiteral("VALUES"), QStringLiteral("AS"), QStringLiteral("ON"), QStringLiteral("JOIN"),
        QStringLiteral("INNER"), QStringLiteral("OUTER"), QStringLiteral("FULL"), QStringLiteral("CROSS"),
        QStringLiteral("LEFT"), QStringLiteral("RIGHT"), QStringLiteral("GROUP"), QStringLiteral("ORDER"),
        QStringLiteral("BY"), QStringLiteral("HAVING"), QStringLiteral("UNION"), QStringLiteral("ALL"),
        QStringLiteral("DISTINCT"), QStringLiteral("TOP"), QStringLiteral("INTO"), QStringLiteral("INSERT"),
        QStringLiteral("UPDATE"), QStringLiteral("DELETE"), QStringLiteral("SET"), QStringLiteral("CASE"),
        QStringLiteral("WHEN"), QStringLiteral("THEN"), QStringLiteral("ELSE"), QStringLiteral("END"),
        QStringLiteral("IS"), QStringLiteral("NULL"), QStringLiteral("LIKE"), QStringLiteral("BETWEEN"),
        QStringLiteral("ESCAPE"), QStringLiteral("ASC"), QStringLiteral("DESC"), QStringLiteral("WITH"),
        QStringLiteral("OVER"), QStringLiteral("COLLATE"), QStringLiteral("EXCEPT"),
        QStringLiteral("INTERSECT"), QStringLiteral("USING"), QStringLiteral("TABLE"), QStringLiteral("VIEW"),
        QStringLiteral("PRIMARY"), QStringLiteral("KEY"), QStringLiteral("FOREIGN"),
        QStringLiteral("REFERENCES"), QStringLiteral("CHECK"), QStringLiteral("CONSTRAINT"),
        QStringLiteral("DEFAULT"), QStringLiteral("UNIQUE"), QStringLiteral("INDEX"), QStringLiteral("ADD"),
        QStringLiteral("CREATE"), QStringLiteral("DROP"), QStringLiteral("ALTER"), QStringLiteral("ANY"),
        QStringLiteral("SOME"), QStringLiteral("PERCENT"), QStringLiteral("OPTION"), QStringLiteral("IF"),
        QStringLiteral("RETURN"), QStringLiteral("CURRENT_TIMESTAMP"), QStringLiteral("OFFSET"),
        QStringLiteral("FETCH"), QStringLiteral("ROWS"), QStringLiteral("ONLY"), QStringLiteral("NEXT"),
    };
    return words;
}

const QSet<QString>& tableHints()
{
    static const QSet<QString> words = {
        QStringLiteral("NOLOCK"), QStringLiteral("READUNCOMMITTED"), QStringLiteral("READCOMMITTED"),
        QStringLiteral("READPAST"), QStringLiteral("ROWLOCK"), QStringLiteral("PAGLOCK"),
        QStringLiteral("TABLOCK"), QStringLiteral("TABLOCKX"), QStringLiteral("UPDLOCK"),
        QStringLiteral("HOLDLOCK"), QStringLiteral("XLOCK"), QStringLiteral("NOWAIT"),
        QStringLiteral("REPEATABLEREAD"), QStringLiteral("SERIALIZABLE"), QStringLiteral("FASTFIRSTROW"),
        QStringLiteral("NOEXPAND"), QStringLiteral("INDEX"), QStringLiteral("FORCESEEK"),
    };
    return words;
}

// The words the statements the engine is given begin with. A statement that
// begins with any other word is refused as the server refuses a text it cannot
// read, with its batch:
// - the statements the engine has and the server lacks (REPLACE, VACUUM, PRAGMA,
//   ATTACH, SAVEPOINT ...), which would write rows outside the guard on date
//   columns, reach files or change how the file is kept (the engine's authorizer
//   refuses what they do whatever their text, Authorizer.h; here they get the
//   server's words);
// - a word no statement begins with (a misspelt SET): the engine would read it
//   only as its step runs, after the statements before it in the batch, and
//   never in a branch of an IF not taken, so that the statements after it would
//   run where the server runs none.
const QSet<QString>& engineStatements()
{
    static const QSet<QString> words = {
        QStringLiteral("SELECT"), QStringLiteral("INSERT"), QStringLiteral("UPDATE"), QStringLiteral("DELETE"),
        QStringLiteral("WITH"),   QStringLiteral("CREATE"), QStringLiteral("ALTER"),  QStringLiteral("DROP"),
    };
    return words;
}

const QSet<QString>& textTypes()
{
    static const QSet<QString> words = {
        QStringLiteral("VARCHAR"), QStringLiteral("NVARCHAR"), QStringLiteral("CHAR"), QStringLiteral("NCHAR"),
        QStringLiteral("TEXT"), QStringLiteral("NTEXT"),
    };
    return words;
}

struct Item {
    enum Cls { Operand, Arith, Other };
    QString text;
    Cls cls;
};

bool isUnary(const Item& it) { return it.cls == Item::Arith && (it.text == u"+" || it.text == u"-" || it.text == u"~"); }
bool isMultiplicative(const QString& op) { return op == u"*" || op == u"/" || op == u"%"; }

bool startsOperand(const std::vector<Item>& items, size_t j)
{
    while (j < items.size() && isUnary(items[j])) ++j;
    return j < items.size() && items[j].cls == Item::Operand;
}

// Signs before an operand keep a blank between them: "- -1" must never become the
// comment "--1".
QString readOperand(const std::vector<Item>& items, size_t& j)
{
    QString out;
    while (isUnary(items[j])) {
        out += items[j++].text;
        if (isUnary(items[j]))
            out += u' ';
    }
    return out + items[j++].text;
}

// Joins a level's items, rewriting each binary "+" and "-" of an arithmetic chain
// into sqlsrv_add and sqlsrv_subtract calls, which apply the server's rules ('ab'
// + 'c' joins texts, '1' + 1 adds numbers, a date minus a number is a date). "*",
// "/" and "%" bind tighter and stay inside a term.
QString joinItems(const std::vector<Item>& items)
{
    QString out;
    auto append = [&out](const QString& s) {
        if (!out.isEmpty())
            out += u' ';
        out += s;
    };
    size_t i = 0;
    while (i < items.size()) {
        if (!startsOperand(items, i)) {
            append(items[i++].text);
            continue;
        }
        size_t j = i;
        std::vector<QString> terms;
        std::vector<QString> ops;
        QString term = readOperand(items, j);
        while (j + 1 < items.size() && items[j].cls == Item::Arith && items[j].text != u"~"
               && startsOperand(items, j + 1)) {
            const QString op = items[j++].text;
            const QString rhs = readOperand(items, j);
            if (isMultiplicative(op)) {
                term += u' ' + op + u' ' + rhs;
            } else {
                terms.push_back(term);
                ops.push_back(op);
                term = rhs;
            }
        }
        terms.push_back(term);
        QString chain = terms[0];
        for (size_t k = 0; k < ops.size(); ++k) {
            if (ops[k] == u"+")
                chain = QStringLiteral("sqlsrv_add(") + chain + QStringLiteral(", ") + terms[k + 1] + u')';
            else if (ops[k] == u"-")
                chain = QStringLiteral("sqlsrv_subtract(") + chain + QStringLiteral(", ") + terms[k + 1] + u')';
            else
                chain += u' ' + ops[k] + u' ' + terms[k + 1];
        }
        append(chain);
        i = j;
    }
    return out;
}

class Translator {
public:
    explicit Translator(const std::vector<Token>& tokens) : t(tokens), match(tokens.size(), -1)
    {
        std::vector<int> open;
        for (int i = 0; i < int(t.size()); ++i) {
            if (t[i].is(Tok::LParen)) {
                open.push_back(i);
            } else if (t[i].is(Tok::RParen)) {
                if (open.empty())
                    throw syntaxNear(i);
                match[open.back()] = i;
                open.pop_back();
            }
        }
        if (!open.empty())
            throw TranslateError{102, QStringLiteral("Incorrect syntax near '('.")};
    }

    CompiledBatch run()
    {
        ranges = statementRanges(t);
        CompiledBatch batch;
        size_t idx = 0;
        while (idx < ranges.size())
            batch.steps.push_back(buildOne(idx));
        batch.valueDependent = valueDependent;
        batch.assigns = assigns;
        return batch;
    }

private:
    using Range = std::pair<int, int>;

    const std::vector<Token>& t;
    std::vector<int> match;
    std::vector<Range> ranges;
    bool valueDependent = false;
    // Per statement being translated.
    std::vector<int>* params = nullptr;
    bool inlineLiterals = false;
    bool ddlColumns = false;
    // Tokens written otherwise: from a token's index to where the tokens replaced
    // end, and the text written for them (a date column's default, see dateDefaults).
    QHash<int, std::pair<int, QString>> replaced;
    // The values of the statement sent through the date conversion, by their
    // first token (see wrapAssignedValues).
    QHash<int, AssignedValue> wraps;
    // The ISNULL and COALESCE calls, by their first token, that are by themselves
    // a value assigned (see convertedToItsType).
    QSet<int> assignedCalls;
    bool assigns = false;
    // Text written before a token, by its index; a group's closing ")" gets it at
    // the end of the group (the level of a recursive common table expression, see
    // limitRecursion).
    QHash<int, QString> inserted;
    // Select-list items that name their column the server's other ways (see
    // selectListAliases): "name = value", from the name's index to the item's
    // end; and the texts that stand for an alias after a value ("FECHA 'F'").
    QHash<int, int> aliasFirst;
    QSet<int> textAliases;
    // The names of the statement's common table expressions, in lower case: an
    // owner's name before one of them names the table instead (see name).
    QSet<QString> expressionNames;

    TranslateError syntaxNear(int i) const { return syntaxErrorNear(t, i); }

    bool wordAt(int i, QStringView w) const { return i < int(t.size()) && t[i].isWord(w); }

    // --- Building steps ------------------------------------------------------------

    BatchStep buildOne(size_t& idx)
    {
        const auto [b, e] = ranges[idx++];
        const QString first = t[b].upper();
        if (!t[b].is(Tok::Word))
            return sqlStep(b, e);
        if (first == u"IF") {
            BatchStep s;
            s.kind = BatchStep::Kind::If;
            params = &s.params;
            inlineLiterals = false;
            s.sql = QStringLiteral("SELECT CASE WHEN ") + range(b + 1, e) + QStringLiteral(" THEN 1 ELSE 0 END");
            if (idx >= ranges.size())
                throw syntaxNear(e);
            s.thenSteps.push_back(buildOne(idx));
            if (idx < ranges.size() && t[ranges[idx].first].isWord(u"ELSE")) {
                const auto [eb, ee] = ranges[idx];
                if (ee - eb > 1) {
                    ranges[idx].first = eb + 1; // "ELSE stmt" on one range
                } else {
                    ++idx;
                    if (idx >= ranges.size())
                        throw syntaxNear(ee);
                }
                s.elseSteps.push_back(buildOne(idx));
            }
            return s;
        }
        if (first == u"BEGIN") {
            if (wordAt(b + 1, u"TRAN") || wordAt(b + 1, u"TRANSACTION") || wordAt(b + 1, u"DISTRIBUTED"))
                return transactionStep(b, e, BatchStep::Kind::Begin);
            BatchStep block;
            block.kind = BatchStep::Kind::Block;
            if (e - b > 1)
                ranges.insert(ranges.begin() + idx, Range(b + 1, e));
            for (;;) {
                if (idx >= ranges.size())
                    throw TranslateError{102, QStringLiteral("Incorrect syntax: BEGIN without END.")};
                if (t[ranges[idx].first].isWord(u"END")) {
                    wordAlone(ranges[idx++]);
                    break;
                }
                block.thenSteps.push_back(buildOne(idx));
            }
            return block;
        }
        if (first == u"COMMIT")
            return transactionStep(b, e, BatchStep::Kind::Commit);
        if (first == u"ROLLBACK")
            return transactionStep(b, e, BatchStep::Kind::Rollback);
        if (first == u"EXEC" || first == u"EXECUTE")
            return exec(b, e);
        if (first == u"SET")
            return set(b, e);
        if (first == u"PRINT") {
            refuseLateExpressions(b, e);
            readPrint(t, match, b, e);
            return simple(BatchStep::Kind::Ignore);
        }
        // GO parts the statements of a script, as the program's scripts use it:
        // the word alone, between two statements.
        if (first == u"GO") {
            wordAlone({b, e});
            return simple(BatchStep::Kind::Ignore);
        }
        if (first == u"END" || first == u"ELSE")
            throw syntaxNear(b);
        if (first == u"DECLARE" || first == u"WHILE" || first == u"RETURN" || first == u"USE")
            throw TranslateError{102, QStringLiteral("The embedded engine does not run %1 statements.").arg(first)};
        if (first == u"TRUNCATE") {
            // Emptying a table also restarts its identity, as on the server. The
            // statement names the table and nothing else: a WHERE after it would
            // otherwise delete some rows.
            if (!wordAt(b + 1, u"TABLE") || b + 2 >= e)
                throw syntaxNear(b + 1);
            if (const int end = pastName(t, b + 2, e); end != e)
                throw syntaxNear(end);
            BatchStep block;
            block.kind = BatchStep::Kind::Block;
            BatchStep del;
            params = &del.params;
            inlineLiterals = false;
            const QString table = range(b + 2, e);
            del.verb = Verb::Delete;
            del.sql = QStringLiteral("DELETE FROM ") + table;
            BatchStep seq;
            seq.sql = QStringLiteral("DELETE FROM sqlite_sequence WHERE name = '%1' COLLATE NOCASE")
                          .arg(t[e - 1].content().replace(u'\'', QStringLiteral("''")));
            valueDependent = true;
            block.thenSteps.push_back(std::move(del));
            block.thenSteps.push_back(std::move(seq));
            return block;
        }
        if (!engineStatements().contains(first))
            throw syntaxNear(b);
        return sqlStep(b, e);
    }

    static BatchStep simple(BatchStep::Kind kind)
    {
        BatchStep s;
        s.kind = kind;
        return s;
    }

    // A transaction's BEGIN, COMMIT or ROLLBACK, read whole (UnsentStatements.h).
    BatchStep transactionStep(int b, int e, BatchStep::Kind kind)
    {
        refuseLateExpressions(b, e);
        readTransactionStatement(t, b, e);
        return simple(kind);
    }

    // A statement of one word (GO, a block's END): a word after it on its range
    // begins no statement, and would be passed over.
    void wordAlone(Range r) const
    {
        if (r.second - r.first > 1)
            throw syntaxNear(r.first + 1);
    }

    // The engine's own forms of the server's statements, wherever they stand (after
    // WITH, in a trigger's body, in a column's constraint): REPLACE INTO, INSERT
    // OR ..., UPDATE OR ... and ON CONFLICT (a conflict that replaces rows or
    // passes them over). The engine's parser reads no other form of them.
    void refuseEngineForms(int b, int e) const
    {
        for (int i = b; i + 1 < e; ++i) {
            if (t[i].isWord(u"REPLACE") && t[i + 1].isWord(u"INTO"))
                throw syntaxNear(i);
            if ((t[i].isWord(u"INSERT") || t[i].isWord(u"UPDATE")) && t[i + 1].isWord(u"OR"))
                throw syntaxNear(i + 1);
            if (t[i].isWord(u"ON") && t[i + 1].isWord(u"CONFLICT"))
                throw syntaxNear(i + 1);
        }
    }

    // Whether t[i] is WITH at the head of a common table expression: "WITH name
    // AS (" or "WITH name (columns) AS (".
    bool expressionsAt(int i) const
    {
        if (!wordAt(i, u"WITH") || i + 1 >= int(t.size()) || !t[i + 1].isName())
            return false;
        int as = i + 2;
        if (as < int(t.size()) && t[as].is(Tok::LParen) && match[as] > as)
            as = match[as] + 1;
        return wordAt(as, u"AS") && as + 1 < int(t.size()) && t[as + 1].is(Tok::LParen);
    }

    // Common table expressions begin a statement (or a view's body, after its AS):
    // after another statement on the same range, the server asks for the ";"
    // that ends the one before.
    void refuseLateExpressions(int b, int e) const
    {
        for (int i = b + 1; i < e; ++i) {
            if (t[i].is(Tok::LParen)) {
                i = match[i];
                continue;
            }
            if (expressionsAt(i) && !t[i - 1].isWord(u"AS"))
                throw TranslateError{319, QStringLiteral("Incorrect syntax near the keyword 'with'. If this statement is a "
                                                         "common table expression, an xmlnamespaces clause or a change "
                                                         "tracking context clause, the previous statement must be "
                                                         "terminated with a semicolon.")};
        }
    }

    void collectExpressionNames(int b, int e)
    {
        for (int i = b; i < e; ++i) {
            if (!expressionsAt(i))
                continue;
            for (int j = i + 1; j < e && t[j].isName();) {
                expressionNames.insert(t[j].content().toLower());
                int as = j + 1;
                if (as < e && t[as].is(Tok::LParen) && match[as] > as)
                    as = match[as] + 1;
                if (!wordAt(as, u"AS") || as + 1 >= e || !t[as + 1].is(Tok::LParen) || match[as + 1] < 0)
                    break;
                j = match[as + 1] + 1;
                if (j >= e || !t[j].is(Tok::Comma))
                    break;
                ++j;
            }
        }
    }

    BatchStep sqlStep(int b, int e)
    {
        refuseEngineForms(b, e);
        BatchStep s;
        params = &s.params;
        // The verb is a keyword: a literal or a quoted name at the head names
        // none, whatever its text ('DELETE', [INSERT]), and the statement is read
        // as the engine reads it (the server refuses it).
        const QString first = t[b].is(Tok::Word) ? t[b].upper() : QString();
        refuseLateExpressions(b, e);
        if (first == u"WITH" || first == u"CREATE" || first == u"ALTER")
            collectExpressionNames(b, e);
        const bool ddl = first == u"CREATE" || first == u"ALTER" || first == u"DROP";
        inlineLiterals = ddl;
        ddlColumns = (first == u"CREATE" && wordAt(b + 1, u"TABLE")) || (first == u"ALTER" && wordAt(b + 1, u"TABLE"));
        if (ddlColumns) {
            dateDefaults(b, e);
            checkDates(b, e);
            for (TokenRewrite& r : identityRewrites(t, match, b, e))
                replaced.insert(r.begin, {r.end, std::move(r.text)});
        }
        if (ddl)
            valueDependent = true;
        if (first == u"INSERT" || first == u"UPDATE")
            wrapAssignedValues(b, e);
        if (first == u"WITH" && b + 1 < e && t[b + 1].isName())
            limitRecursion(b, e);
        orderByItems(b, e);
        if (first == u"INSERT") {
            s.verb = Verb::Insert;
            s.sql = wordAt(b + 1, u"INTO") ? range(b, e) : QStringLiteral("INSERT INTO ") + range(b + 1, e);
        } else if (first == u"DELETE") {
            s.verb = Verb::Delete;
            s.sql = wordAt(b + 1, u"FROM") ? range(b, e) : QStringLiteral("DELETE FROM ") + range(b + 1, e);
        } else if (first == u"UPDATE") {
            s.verb = Verb::Update;
            s.sql = range(b, e);
        } else {
            s.verb = (first == u"SELECT" || first == u"WITH") ? Verb::Select : Verb::Other;
            s.sql = range(b, e);
        }
        ddlColumns = false;
        replaced.clear();
        wraps.clear();
        assignedCalls.clear();
        inserted.clear();
        aliasFirst.clear();
        textAliases.clear();
        expressionNames.clear();
        // Hints alone ("WITH (NOLOCK)", "OPTION (FAST 1)") leave no statement: the
        // server refuses them.
        if (s.sql.trimmed().isEmpty())
            throw syntaxNear(b);
        return s;
    }

    // Each value an INSERT or UPDATE assigns that is no literal goes through the
    // date conversion, with its column's date type as a parameter (NULL for a
    // column of another type): a text reaches a date column still a text (not the
    // number a text of digits would become there), converted before the row's
    // constraints see it. A literal alone is converted where it is bound.
    void wrapAssignedValues(int b, int e)
    {
        for (AssignedValue& v : assignedValues(t, match, b, e).values)
            if (!v.aliasUnknown && !literalAlone(v.begin, v.end))
                wraps.insert(v.begin, std::move(v));
    }

    bool literalAlone(int b, int e) const
    {
        if (e - b == 2 && (t[b].isOp(u"-") || t[b].isOp(u"+")) && t[b + 1].is(Tok::Number))
            return true;
        if (e - b != 1)
            return e <= b;
        return t[b].is(Tok::String) || t[b].is(Tok::Number) || t[b].is(Tok::Variable) || t[b].isWord(u"NULL")
            || t[b].isWord(u"DEFAULT");
    }

    // The value at t[i], sent through the date conversion (see wrapAssignedValues).
    QString wrapped(int i)
    {
        const AssignedValue v = wraps.take(i);
        if ((t[v.begin].isWord(u"ISNULL") || t[v.begin].isWord(u"COALESCE")) && v.begin + 1 < v.end
            && t[v.begin + 1].is(Tok::LParen) && match[v.begin + 1] == v.end - 1)
            assignedCalls.insert(v.begin);
        const QString value = range(v.begin, v.end);
        params->push_back(assignedTypeParam(v.begin));
        assigns = true;
        QString text = QStringLiteral("sqlsrv_date_value(") + value + QStringLiteral(", ?") + QString::number(params->size()) + u')';
        if (!v.bareName.isEmpty()) // the name a compound's ORDER BY may use
            text += QStringLiteral(" AS ") + quoteName(v.bareName);
        return text;
    }

    // The constant DEFAULT of a column of a date type that CREATE TABLE or ALTER
    // TABLE declares. The server converts a default where it is used, but here a
    // column added gives its default to every row the table holds at once, and a
    // default text of digits alone would reach the column as a number: the
    // constant is written in the engine's date form, and a default that is no
    // date fails the statement with the server's error.
    void dateDefaults(int b, int e)
    {
        for (int i = b; i < e; ++i) {
            if (!t[i].isWord(u"DEFAULT"))
                continue;
            // The column's definition starts after "(" or "," of the column list, or
            // after ADD [COLUMN]: its name, then its type.
            int s = i - 1;
            for (int depth = 0; s >= b; --s) {
                if (t[s].is(Tok::RParen)) {
                    ++depth;
                } else if (t[s].is(Tok::LParen)) {
                    if (depth-- == 0)
                        break;
                } else if (depth == 0 && (t[s].is(Tok::Comma) || t[s].isWord(u"ADD") || t[s].isWord(u"COLUMN"))) {
                    break;
                }
            }
            const int type = s + 2; // a word, or quoted ("[datetime]")
            if (type >= i || !t[type].isName())
                continue;
            const Reader reader = declaredType(t[type].text).reader;
            if (reader != Reader::DateTime && reader != Reader::Date)
                continue;
            // The constant: a text or a number, maybe signed, maybe in parentheses.
            int v = i + 1;
            int groups = 0;
            for (; v < e && t[v].is(Tok::LParen); ++v)
                ++groups;
            const bool negative = v < e && t[v].isOp(u"-");
            if (v < e && (t[v].isOp(u"-") || t[v].isOp(u"+")))
                ++v;
            if (v >= e || !(t[v].is(Tok::Number) || (t[v].is(Tok::String) && v == i + 1 + groups)))
                continue;
            int end = v + 1;
            while (groups > 0 && end < e && t[end].is(Tok::RParen)) {
                --groups;
                ++end;
            }
            if (groups > 0)
                continue;
            const QString typeName = t[type].content().toLower();
            const bool whole = !t[v].text.contains(u'.') && !t[v].text.contains(u'e', Qt::CaseInsensitive);
            const DateColumnValue value = t[v].is(Tok::String)
                ? dateColumnValue(t[v].content(), typeName)
                : dateColumnValue((negative ? -1 : 1) * t[v].text.toDouble(), whole, typeName);
            if (value.error)
                throw TranslateError{value.error, value.message};
            replaced.insert(i + 1, {end, quoteText(value.stored)});
        }
    }

    // The columns of a date type the statement declares (CREATE TABLE's list, ALTER
    // TABLE's ADD), by name in lower case.
    QHash<QString, DateKind> declaredDates(int b, int e) const
    {
        QHash<QString, DateKind> dates;
        const auto column = [&](int name, int type) {
            if (name < e && type < e && t[name].isName() && t[type].isName()) {
                const Reader reader = declaredType(t[type].text).reader;
                if (reader == Reader::DateTime || reader == Reader::Date)
                    dates.insert(t[name].content().toLower(), reader == Reader::Date ? DateKind::Date : DateKind::DateTime);
            }
        };
        if (t[b].isWord(u"CREATE")) {
            int open = b + 2;
            while (open < e && !t[open].is(Tok::LParen))
                ++open;
            if (open >= e || match[open] < 0)
                return dates;
            for (const auto& [ib, ie] : listItems(t, match, open + 1, match[open]))
                if (ie - ib >= 2 && !wordAt(ib, u"CONSTRAINT") && !wordAt(ib, u"PRIMARY") && !wordAt(ib, u"UNIQUE")
                    && !wordAt(ib, u"CHECK") && !wordAt(ib, u"FOREIGN"))
                    column(ib, ib + 1);
            return dates;
        }
        for (int i = b; i < e; ++i)
            if (t[i].isWord(u"ADD"))
                column(wordAt(i + 1, u"COLUMN") ? i + 2 : i + 1, wordAt(i + 1, u"COLUMN") ? i + 3 : i + 2);
        return dates;
    }

    // The constants a CHECK of CREATE TABLE or ALTER TABLE compares with a column
    // of a date type the statement declares are dates, as the server reads them
    // there: a text written in any form the server reads ('20250101', '' the first
    // day of 1900) and a number (a count of days) are written in the engine's date
    // form; a column of the type date compared with one that has a time of day is
    // compared as the midnight of its day. (The engine would compare texts, or a
    // text with a number, and take anything.)
    void checkDates(int b, int e)
    {
        const QHash<QString, DateKind> dates = declaredDates(b, e);
        if (dates.isEmpty())
            return;
        const auto kindOf = [&](int i) {
            return i >= b && i < e && t[i].isName() && !(i + 1 < e && t[i + 1].is(Tok::LParen))
                    && !(i > b && t[i - 1].is(Tok::Dot))
                ? dates.value(t[i].content().toLower(), DateKind::None)
                : DateKind::None;
        };
        const auto asDate = [&](int i, DateKind kind) {
            if (i < b || i >= e || !(t[i].is(Tok::String) || t[i].is(Tok::Number)) || replaced.contains(i))
                return;
            char iso[kIsoLength];
            DateColumnValue failure;
            const int n = isoLiteral(t[i], LiteralPlace{kind, {}, {}, {}}, iso, &failure);
            if (n < 0)
                throw TranslateError{failure.error, failure.message};
            if (n > 0)
                replaced.insert(i, {i + 1, quoteText(QString::fromLatin1(iso, n))});
        };
        for (int c = b; c + 1 < e; ++c) {
            if (!t[c].isWord(u"CHECK") || !t[c + 1].is(Tok::LParen) || match[c + 1] < 0)
                continue;
            const int close = match[c + 1];
            for (int i = c + 2; i < close; ++i) {
                if (isComparison(t[i])) {
                    const DateKind left = kindOf(i - 1), right = kindOf(i + 1);
                    if (left != DateKind::None && right == DateKind::None)
                        asDate(i + 1, left);
                    else if (right != DateKind::None && left == DateKind::None)
                        asDate(i - 1, right);
                    else if (left != right) // a date and a date with its time
                        replaced.insert(left == DateKind::Date ? i - 1 : i + 1,
                                        {(left == DateKind::Date ? i - 1 : i + 1) + 1,
                                         QStringLiteral("datetime(") + quoteIfNeeded(left == DateKind::Date ? i - 1 : i + 1) + u')'});
                } else if (t[i].isWord(u"BETWEEN")) {
                    if (const DateKind kind = kindOf(wordAt(i - 1, u"NOT") ? i - 2 : i - 1); kind != DateKind::None) {
                        asDate(i + 1, kind);
                        if (wordAt(i + 2, u"AND"))
                            asDate(i + 3, kind);
                    }
                } else if (t[i].isWord(u"IN") && i + 1 < close && t[i + 1].is(Tok::LParen) && match[i + 1] > 0) {
                    if (const DateKind kind = kindOf(wordAt(i - 1, u"NOT") ? i - 2 : i - 1); kind != DateKind::None)
                        for (const auto& [ib, ie] : listItems(t, match, i + 2, match[i + 1]))
                            if (ie - ib == 1)
                                asDate(ib, kind);
                }
            }
        }
    }

    // EXEC sp_set_session_context [@key =] N'key', [@value =] value [, @read_only = 1]
    BatchStep exec(int b, int e)
    {
        // The procedure's name, with its owner and database ("motor..sp"): a
        // word after it is its first argument.
        int i = b + 1;
        QString proc = i < e && t[i].isName() ? t[i++].content() : QString();
        while (!proc.isEmpty() && i < e && t[i].is(Tok::Dot)) {
            if (++i < e && t[i].isName())
                proc = t[i++].content();
        }
        if (proc.compare(u"sp_set_session_context", Qt::CaseInsensitive) != 0)
            throw TranslateError{2812, QStringLiteral("Could not find stored procedure '%1'.").arg(proc)};
        std::vector<int> args;
        while (i < e) {
            if (t[i].is(Tok::Variable) && i + 1 < e && t[i + 1].isOp(u"="))
                i += 2;
            if (i >= e)
                throw syntaxNear(i);
            if (t[i].is(Tok::String) || t[i].is(Tok::Number))
                args.push_back(t[i].literal);
            else if (t[i].isWord(u"NULL"))
                args.push_back(-1);
            else
                throw syntaxNear(i);
            ++i;
            if (i < e && !t[i].is(Tok::Comma))
                throw syntaxNear(i);
            ++i;
        }
        if (args.size() < 2 || args[0] < 0 || !isStringLiteral(args[0]))
            throw TranslateError{201, QStringLiteral("Procedure or function 'sp_set_session_context' expects parameters '@key' and '@value'.")};
        BatchStep s;
        s.kind = BatchStep::Kind::SessionContext;
        s.keyLiteral = args[0];
        s.valueLiteral = args[1];
        return s;
    }

    bool isStringLiteral(int literal) const
    {
        for (const Token& k : t)
            if (k.literal == literal)
                return k.is(Tok::String);
        return false;
    }

    // A SET of the session runs as a step that does nothing (or only looks up
    // the table it names), once the dialect has read it whole and found the
    // options at a setting the engine behaves by (SetOptions.h); any other is
    // refused, and the batch with it, rather than passed over.
    BatchStep set(int b, int e)
    {
        // "SET NOCOUNT ON WITH d AS (...)": the expressions begin no statement of
        // their own, as after any other statement not ended by ";".
        refuseLateExpressions(b, e);
        // A value the reading looked at is a literal, which a batch of the same
        // shape holds with another value: a batch that passes keeps its
        // translation under its own text alone, and each other value is read again.
        SetStatement read = readSetStatement(t, b, e);
        if (read.literal)
            valueDependent = true;
        if (read.check.isEmpty())
            return simple(BatchStep::Kind::Ignore);
        BatchStep s;
        s.kind = BatchStep::Kind::Check;
        s.sql = std::move(read.check);
        return s;
    }

    // --- Recursive common table expressions ----------------------------------------

    void insertBefore(int i, std::vector<Item>& items)
    {
        if (const auto n = inserted.constFind(i); n != inserted.constEnd()) {
            items.push_back({*n, Item::Other});
            inserted.erase(n);
        }
    }

    void insertAt(int i, const QString& text) { inserted[i] += text; }

    // The statement's recursion limit: OPTION (MAXRECURSION n), 0 for none, or the
    // server's 100.
    int recursionLimit(int b, int e)
    {
        for (int i = b; i < e; ++i) {
            if (t[i].is(Tok::LParen)) {
                i = match[i];
                continue;
            }
            if (!t[i].isWord(u"OPTION") || i + 1 >= e || !t[i + 1].is(Tok::LParen))
                continue;
            for (const auto& [s, f] : listItems(t, match, i + 2, match[i + 1])) {
                if (!t[s].isWord(u"MAXRECURSION"))
                    continue;
                if (f - s != 2 || !t[s + 1].is(Tok::Number))
                    throw syntaxNear(s + 1);
                const QStringView n = t[s + 1].text;
                if (!std::all_of(n.begin(), n.end(), [](QChar c) { return c.isDigit(); }))
                    throw syntaxNear(s + 1);
                valueDependent = true; // the limit is written into the statement
                // Leading zeros count for nothing ("000100" is 100), as the server reads them.
                qsizetype zeros = 0;
                while (zeros + 1 < n.size() && n[zeros] == u'0')
                    ++zeros;
                const QStringView digits = n.mid(zeros);
                const int limit = digits.size() > 5 ? 32768 : digits.toInt();
                if (limit > 32767)
                    throw TranslateError{310, QStringLiteral("The value %1 specified for the MAXRECURSION option exceeds "
                                                             "the allowed maximum of 32767.").arg(n)};
                return limit;
            }
        }
        return 100;
    }

    // The members of a common table expression's body [b, e), split at UNION [ALL],
    // EXCEPT and INTERSECT; each begins with its SELECT. `unionAll` gets for each
    // whether UNION ALL joins it to the ones before (the first: true).
    std::vector<Range> members(int b, int e, std::vector<bool>* unionAll = nullptr) const
    {
        std::vector<Range> out;
        int start = b;
        if (unionAll)
            unionAll->assign(1, true);
        for (int i = b; i < e; ++i) {
            if (t[i].is(Tok::LParen)) {
                i = match[i];
            } else if (t[i].isWord(u"UNION") || t[i].isWord(u"EXCEPT") || t[i].isWord(u"INTERSECT")) {
                out.emplace_back(start, i);
                const bool all = t[i].isWord(u"UNION") && wordAt(i + 1, u"ALL");
                if (unionAll)
                    unionAll->push_back(all);
                start = wordAt(i + 1, u"ALL") ? i + 2 : i + 1;
            }
        }
        out.emplace_back(start, e);
        return out;
    }

    // Where a member's select list ends: its FROM, or the clause after it.
    int selectListEnd(Range member) const
    {
        for (int i = member.first + 1; i < member.second; ++i) {
            if (t[i].is(Tok::LParen))
                i = match[i];
            else if (t[i].isWord(u"FROM") || t[i].isWord(u"WHERE") || t[i].isWord(u"GROUP")
                     || t[i].isWord(u"HAVING") || t[i].isWord(u"ORDER") || t[i].isWord(u"INTO")
                     || t[i].isWord(u"UNION") || t[i].isWord(u"EXCEPT") || t[i].isWord(u"INTERSECT")
                     || t[i].isWord(u"OPTION"))
                return i;
        }
        return member.second;
    }

    // Where the items of the select list of the SELECT at t[sel] begin: past ALL
    // or DISTINCT and TOP.
    int selectListStart(int sel, int e) const
    {
        int i = sel + 1;
        if (wordAt(i, u"ALL") || wordAt(i, u"DISTINCT"))
            ++i;
        if (wordAt(i, u"TOP")) {
            i = i + 1 < e && t[i + 1].is(Tok::LParen) ? match[i + 1] + 1 : i + 2;
            if (wordAt(i, u"PERCENT"))
                ++i;
            if (wordAt(i, u"WITH") && wordAt(i + 1, u"TIES"))
                i += 2;
        }
        return i;
    }

    // Whether a member reads the expression itself: its name in the member's own
    // FROM list (the server takes no other place).
    bool readsItself(Range member, const QString& name) const
    {
        bool from = false;
        for (int i = member.first; i < member.second; ++i) {
            if (t[i].is(Tok::LParen)) {
                i = match[i];
                continue;
            }
            if (t[i].isWord(u"FROM"))
                from = true;
            if (from && t[i].isName() && t[i].content().compare(name, Qt::CaseInsensitive) == 0
                && (t[i - 1].isWord(u"FROM") || t[i - 1].isWord(u"JOIN") || t[i - 1].is(Tok::Comma))
                && !(i + 1 < member.second && (t[i + 1].is(Tok::Dot) || t[i + 1].is(Tok::LParen))))
                return true;
        }
        return false;
    }

    // Whether a member's select list has a "*" or "name.*": in a recursive member
    // it would read the level too.
    bool selectsAll(Range member) const
    {
        const int end = selectListEnd(member);
        for (int i = member.first + 1; i < end; ++i) {
            if (t[i].is(Tok::LParen))
                i = match[i];
            else if (t[i].isOp(u"*") && (i + 1 == end || t[i + 1].is(Tok::Comma)))
                return true;
        }
        return false;
    }

    // The names of an anchor's columns, as the server names them: an alias, or the
    // column a bare or qualified name reads. Empty when a column has none this can
    // tell (a "*", an expression without alias).
    QStringList anchorNames(Range member) const
    {
        const int i = selectListStart(member.first, member.second);
        QStringList names;
        const auto plainName = [&](int k) { return t[k].isName() && !(t[k].is(Tok::Word) && reservedWords().contains(t[k].upper())); };
        for (const auto& [s, f] : listItems(t, match, i, selectListEnd(member))) {
            const auto [vb, ve] = withoutAlias(t, s, f);
            if (vb > s) { // "name = value"
                names << t[s].content();
                continue;
            }
            if (ve < f && t[f - 1].is(Tok::String)) { // "value 'name'"
                names << t[f - 1].content();
                continue;
            }
            const bool aliased = f - s >= 2 && t[f - 2].isWord(u"AS") && (plainName(f - 1) || t[f - 1].is(Tok::String));
            const bool named = plainName(f - 1)
                && (f - s == 1 || t[f - 2].is(Tok::Dot) || t[f - 2].is(Tok::RParen) || t[f - 2].is(Tok::Number)
                    || t[f - 2].is(Tok::String) || plainName(f - 2) || t[f - 2].isWord(u"END"));
            if (!aliased && !named)
                return {};
            names << t[f - 1].content();
        }
        return names;
    }

    // Each recursive common table expression of the statement stops at the
    // statement's recursion limit with the server's error 530. The expression is
    // rewritten into one of its name over an inner one that numbers the levels of
    // its rows (its anchors 0, each recursive row one more than the row it comes
    // from, through sqlsrv_recursion, which fails past the limit): the statement
    // sees the columns it named and no other.
    //   WITH c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c)
    //   WITH c AS (WITH c(x, level) AS (SELECT 1, 0 UNION ALL SELECT x + 1,
    //              sqlsrv_recursion(level, 100) FROM c) SELECT "x" FROM c)
    // An expression whose columns this cannot name (an anchor of "*", a recursive
    // member of "*") is left as it is: the command time-out ends it.
    void limitRecursion(int b, int e)
    {
        static const QString level = QStringLiteral("sqlsrv_recursion_level");
        const int limit = recursionLimit(b, e);
        for (int i = b + 1; i < e && t[i].isName();) {
            int as = i + 1;
            const bool listed = as < e && t[as].is(Tok::LParen);
            if (listed)
                as = match[as] + 1;
            if (!wordAt(as, u"AS") || as + 1 >= e || !t[as + 1].is(Tok::LParen))
                return;
            const int open = as + 1, close = match[open];
            if (close + 1 >= e) // no statement after the expressions: the engine says so
                return;
            const QString name = t[i].content();
            std::vector<bool> unionAll;
            const std::vector<Range> parts = members(open + 1, close, &unionAll);
            // A recursive member joins the ones before it by UNION ALL alone: with
            // UNION, EXCEPT or INTERSECT the server refuses the expression (the
            // level this counts by would keep every row apart, so UNION would drop
            // none of the rows it drops there).
            if (parts.size() > 1 && !readsItself(parts[0], name))
                for (size_t k = 1; k < parts.size(); ++k)
                    if (!unionAll[k] && readsItself(parts[k], name))
                        throw TranslateError{252, QStringLiteral("Recursive common table expression '%1' does not contain "
                                                                 "a top-level UNION ALL operator.").arg(name)};
            const bool recursive = parts.size() > 1 && !readsItself(parts[0], name)
                && std::any_of(parts.begin(), parts.end(), [&](const Range& m) { return readsItself(m, name); })
                && std::all_of(parts.begin(), parts.end(), [&](const Range& m) {
                       return wordAt(m.first, u"SELECT") && !(readsItself(m, name) && selectsAll(m));
                   });
            QStringList names;
            if (listed) {
                for (const auto& [s, f] : listItems(t, match, i + 2, as - 1)) {
                    if (f - s != 1 || !t[s].isName())
                        return;
                    names << t[s].content();
                }
            } else if (recursive) {
                names = anchorNames(parts[0]);
            }
            if (recursive && !names.isEmpty()) {
                QStringList quoted;
                for (const QString& n : names)
                    quoted << quoteName(n);
                const QString columns = quoted.join(QStringLiteral(", "));
                const QString own = quoteIfNeeded(i);
                insertAt(i, own + QStringLiteral(" AS (WITH"));
                if (listed)
                    insertAt(as - 1, QStringLiteral(", ") + level);
                else
                    insertAt(as, u'(' + columns + QStringLiteral(", ") + level + u')');
                for (const Range& m : parts)
                    insertAt(selectListEnd(m), readsItself(m, name)
                                                   ? QStringLiteral(", sqlsrv_recursion(%1, %2)").arg(level).arg(limit)
                                                   : QStringLiteral(", 0"));
                insertAt(close + 1, QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM ") + own + u')');
            }
            if (!t[close + 1].is(Tok::Comma))
                return;
            i = close + 2;
        }
    }

    // --- Expressions -------------------------------------------------------------

    QString literal(int i)
    {
        const Token& k = t[i];
        if (inlineLiterals) {
            if (k.is(Tok::String))
                return quoteText(literalText(k));
            return k.text.toString();
        }
        params->push_back(k.literal);
        const QString p = u'?' + QString::number(params->size());
        return k.is(Tok::String) ? p + QStringLiteral(" COLLATE SQLSRV") : p;
    }

    bool isHintGroup(int b, int e) const
    {
        if (b >= e)
            return false;
        for (int i = b; i < e; ++i) {
            const Token& k = t[i];
            if (k.is(Tok::Comma) || k.isOp(u"="))
                continue;
            if (k.is(Tok::LParen) && i > b && t[i - 1].isWord(u"INDEX")) {
                i = match[i];
                continue;
            }
            if (k.is(Tok::Word) && tableHints().contains(k.upper()))
                continue;
            if ((k.is(Tok::Word) || k.is(Tok::Number)) && i > b && (t[i - 1].isOp(u"=")))
                continue;
            return false;
        }
        return true;
    }

    // A type name with its length or precision: "varchar(10)" gives the name as a
    // text and the sizes as further arguments (NULL when absent, -1 for MAX), so
    // sizes stay parameters like any other literal.
    QString typeArgs(int b, int e)
    {
        if (b >= e || !t[b].isName()) // a word, or quoted ("[varchar](10)")
            throw syntaxNear(b);
        QString out = quoteText(t[b].content().toLower());
        int i = b + 1;
        QString p1 = QStringLiteral("NULL"), p2 = QStringLiteral("NULL");
        if (i < e && t[i].is(Tok::LParen)) {
            const int m = match[i];
            const auto parts = listItems(t, match, i + 1, m);
            auto size = [&](const Range& r) -> QString {
                if (r.second - r.first == 1 && t[r.first].isWord(u"MAX"))
                    return QStringLiteral("-1");
                if (r.second - r.first == 1 && t[r.first].is(Tok::Number))
                    return literal(r.first);
                throw syntaxNear(r.first);
            };
            p1 = size(parts[0]);
            if (parts.size() > 1)
                p2 = size(parts[1]);
            i = m + 1;
        }
        if (i != e)
            throw syntaxNear(i);
        return out + QStringLiteral(", ") + p1 + QStringLiteral(", ") + p2;
    }

    // Whether the name at t[i] stands where a column definition of CREATE TABLE
    // or ALTER TABLE writes its type: after the column's name at the head of the
    // definition.
    bool typePlace(int i) const
    {
        return ddlColumns && i >= 2 && t[i - 1].isName()
            && !(t[i - 1].is(Tok::Word) && reservedWords().contains(t[i - 1].upper()))
            && (t[i - 2].is(Tok::LParen) || t[i - 2].is(Tok::Comma) || t[i - 2].isWord(u"ADD") || t[i - 2].isWord(u"COLUMN"));
    }

    // A column's type with its sizes, t[i] followed by "(": "varchar(10)" as it
    // is written; a quoted type ("[varchar](10)", as the server's scripts write
    // it) or one of MAX as one quoted name ("varchar(max)"). The engine keeps that
    // whole as the column's declared type, where it would keep a quoted type's
    // name without its sizes and reads no size but a number.
    int columnType(int i, std::vector<Item>& items)
    {
        const int open = i + 1, close = match[open];
        QStringList sizes;
        bool asWritten = t[i].is(Tok::Word);
        for (const auto& [s, f] : listItems(t, match, open + 1, close)) {
            if (f - s == 1 && t[s].isWord(u"MAX")) {
                sizes << QStringLiteral("max");
                asWritten = false;
            } else if (f - s == 1 && t[s].is(Tok::Number)) {
                sizes << t[s].text.toString();
            } else {
                throw syntaxNear(s);
            }
        }
        const QString type = t[i].content();
        QString text = asWritten ? type + u'(' + range(open + 1, close) + u')'
                                 : quoteName(type + u'(' + sizes.join(u',') + u')');
        if (textTypes().contains(type.toUpper()) && !wordAt(close + 1, u"COLLATE"))
            text += QStringLiteral(" COLLATE SQLSRV");
        items.push_back({text, Item::Operand});
        return close + 1;
    }

    int function(int i, std::vector<Item>& items)
    {
        const int m = match[i + 1];
        const int ab = i + 2;
        const QString up = t[i].upper();
        if (isHintGroup(ab, m)) { // "FROM T (nolock)"
            items.push_back({quoteIfNeeded(i), Item::Operand});
            return m + 1;
        }
        refuseEngineFunction(i);
        QString text;
        if (up == u"CONVERT" || up == u"TRY_CONVERT") {
            const auto parts = listItems(t, match, ab, m);
            if (parts.size() < 2 || parts.size() > 3)
                throw syntaxNear(i);
            text = QStringLiteral("sqlsrv_convert(") + typeArgs(parts[0].first, parts[0].second)
                + QStringLiteral(", ") + range(parts[1].first, parts[1].second)
                + QStringLiteral(", ") + (parts.size() > 2 ? range(parts[2].first, parts[2].second) : QStringLiteral("NULL"))
                + (up == u"TRY_CONVERT" ? QStringLiteral(", 1)") : QStringLiteral(", 0)"));
        } else if (up == u"CAST" || up == u"TRY_CAST") {
            int as = -1;
            for (int k = ab; k < m; ++k) {
                if (t[k].is(Tok::LParen))
                    k = match[k];
                else if (t[k].isWord(u"AS"))
                    as = k;
            }
            if (as < 0)
                throw syntaxNear(m);
            text = QStringLiteral("sqlsrv_convert(") + typeArgs(as + 1, m) + QStringLiteral(", ")
                + range(ab, as) + (up == u"TRY_CAST" ? QStringLiteral(", NULL, 1)") : QStringLiteral(", NULL, 0)"));
        } else if (up == u"DATEADD" || up == u"DATEDIFF" || up == u"DATEPART" || up == u"DATENAME") {
            const auto parts = listItems(t, match, ab, m);
            if (parts.size() < 2 || parts[0].second - parts[0].first != 1)
                throw syntaxNear(i);
            const Token& part = t[parts[0].first];
            // The part is a word (yy, mm, day ...), as the server takes it: a literal
            // in its place is refused there, and the translation writes the part into
            // the engine's text, which a literal's value must never reach.
            if (!part.is(Tok::Word) && !part.is(Tok::QuotedName))
                throw TranslateError{1023, QStringLiteral("Invalid parameter 1 specified for %1.").arg(up.toLower())};
            QString rest;
            for (size_t k = 1; k < parts.size(); ++k)
                rest += QStringLiteral(", ") + range(parts[k].first, parts[k].second);
            text = QStringLiteral("sqlsrv_") + up.toLower() + u'(' + quoteText(part.content().toLower()) + rest + u')';
        } else if (up == u"FORMAT" && m - ab > 1 && t[ab].is(Tok::String) && t[ab + 1].is(Tok::Comma)) {
            // A text is no value to format, whatever it holds (the engine's
            // function sees a date in a text of a date's form).
            throw TranslateError{8116, QStringLiteral("Argument data type %1 is invalid for argument 1 of format function.")
                                           .arg(t[ab].national ? QStringLiteral("nvarchar") : QStringLiteral("varchar"))};
        } else if (up == u"REPLICATE" && listItems(t, match, ab, m).size() == 2) {
            const auto parts = listItems(t, match, ab, m);
            text = QStringLiteral("replicate(") + range(parts[0].first, parts[0].second) + QStringLiteral(", ")
                + range(parts[1].first, parts[1].second) + QStringLiteral(", ")
                + QString::number(longestText(parts[0].first, parts[0].second)) + u')';
        } else {
            static const QHash<QString, QString> renamed = {
                {QStringLiteral("ISNULL"), QStringLiteral("ifnull")},
                {QStringLiteral("LEFT"), QStringLiteral("sqlsrv_left")},
                {QStringLiteral("RIGHT"), QStringLiteral("sqlsrv_right")},
            };
            if (up == u"SCOPE_IDENTITY") {
                items.push_back({lastIdentity(), Item::Operand});
                return m + 1;
            }
            if (up == u"IDENT_CURRENT") { // the table's last identity, whoever inserted it
                items.push_back({QStringLiteral("(SELECT seq FROM sqlite_sequence WHERE name = ") + range(ab, m)
                                     + QStringLiteral(" COLLATE SQLSRV)"), Item::Operand});
                return m + 1;
            }
            const auto it = renamed.constFind(up);
            text = (it != renamed.constEnd() ? *it : t[i].text.toString()) + u'(' + range(ab, m) + u')';
            if (ddlColumns && textTypes().contains(up) && !wordAt(m + 1, u"COLLATE"))
                text += QStringLiteral(" COLLATE SQLSRV");
            if ((up == u"ISNULL" || up == u"COALESCE") && params && !inlineLiterals
                && (comparedOperand(i, m) || assignedCalls.contains(i)))
                text = convertedToItsType(i + 1, text);
        }
        items.push_back({text, Item::Operand});
        return m + 1;
    }

    // Whether the call from t[i] to its ")" at t[m] is compared as it stands:
    // beside a comparison (not the "=" before it that names a select-list item
    // or assigns UPDATE's column), or before [NOT] BETWEEN or [NOT] IN.
    bool comparedOperand(int i, int m) const
    {
        if (m + 1 < int(t.size()) && isComparison(t[m + 1]))
            return true;
        if (i > 0 && isComparison(t[i - 1]) && !namesOrAssigns(i - 1))
            return true;
        const int k = wordAt(m + 1, u"NOT") ? m + 2 : m + 1;
        return wordAt(k, u"BETWEEN") || wordAt(k, u"IN");
    }

    // The "=" at t[eq] after "name" at the head of a select-list item, or after
    // a (qualified) column that follows SET or a comma: it names or assigns.
    bool namesOrAssigns(int eq) const
    {
        if (!t[eq].isOp(u"=") || eq < 1)
            return false;
        if (aliasFirst.contains(eq - 1))
            return true;
        int b = eq - 1;
        if (!t[b].isName())
            return false;
        while (b >= 2 && t[b - 1].is(Tok::Dot) && t[b - 2].isName())
            b -= 2;
        return b > 0 && (t[b - 1].isWord(u"SET") || t[b - 1].is(Tok::Comma));
    }

    // An ISNULL or COALESCE compared, or assigned by itself: the server converts
    // each of its arguments to the call's type before it compares or assigns the
    // value, but the engine gives the argument's value as its own column holds it
    // (a date's row of COALESCE(D, DT) a day without its time, a datetime's row
    // of ISNULL(D, DT) with it). The call's value goes through the date
    // conversion, to the type the batch's places find for the call opening at
    // t[open] (DateLiterals.h; NULL: no date, the value as it is).
    QString convertedToItsType(int open, const QString& call)
    {
        params->push_back(assignedTypeParam(open));
        assigns = true;
        return QStringLiteral("sqlsrv_date_value(") + call + QStringLiteral(", ?") + QString::number(params->size()) + u')';
    }

    // The longest text of the type the value between t[b] and t[e] has, where
    // REPLICATE cuts its result: 4000 characters for a national text (N'...', a
    // CAST or CONVERT to nvarchar or nchar), none (-1) for varchar(max) and
    // nvarchar(max), 8000 for any other (a column is taken for a varchar).
    int longestText(int b, int e) const
    {
        if (e - b == 1 && t[b].is(Tok::String))
            return t[b].national ? 4000 : 8000;
        if (t[b].is(Tok::LParen) && match[b] == e - 1)
            return longestText(b + 1, e - 1);
        if (e - b < 3 || !t[b].is(Tok::Word) || !t[b + 1].is(Tok::LParen) || match[b + 1] != e - 1)
            return 8000;
        const QString fn = t[b].upper();
        if (fn == u"REPLICATE") {
            const auto args = listItems(t, match, b + 2, e - 1);
            return args.empty() ? 8000 : longestText(args.front().first, args.front().second);
        }
        int type = -1; // the type's word
        if (fn == u"CONVERT" || fn == u"TRY_CONVERT") {
            type = b + 2;
        } else if (fn == u"CAST" || fn == u"TRY_CAST") {
            for (int k = b + 2; k < e - 1 && type < 0; ++k) {
                if (t[k].is(Tok::LParen))
                    k = match[k];
                else if (t[k].isWord(u"AS"))
                    type = k + 1;
            }
        }
        if (type < 0 || type >= e - 1 || !t[type].isName())
            return 8000;
        const QString name = t[type].content().toUpper();
        if (type + 3 < e && t[type + 1].is(Tok::LParen) && t[type + 2].isWord(u"MAX"))
            return -1;
        return name == u"NVARCHAR" || name == u"NCHAR" ? 4000 : 8000;
    }

    // A call of a function that reaches files or loads code (Authorizer.h), by its
    // name in any quoting: refused with the server's error for a function it does
    // not have; after an owner ("dbo.load_extension(...)"), the server's error for
    // a user-defined function it cannot find.
    void refuseEngineFunction(int i) const
    {
        if (!refusedFunction(t[i].is(Tok::QuotedName) ? QStringView(t[i].content()) : t[i].text))
            return;
        if (i >= 2 && t[i - 1].is(Tok::Dot) && t[i - 2].isName())
            throw TranslateError{4121, QStringLiteral("Cannot find either column \"%1\" or the user-defined function or aggregate "
                                                      "\"%1.%2\", or the name is ambiguous.")
                                           .arg(t[i - 2].content(), t[i].content())};
        throw TranslateError{195, QStringLiteral("'%1' is not a recognized built-in function name.").arg(t[i].content())};
    }

    QString quoteIfNeeded(int i) const
    {
        return t[i].is(Tok::QuotedName) ? quoteName(t[i].content()) : t[i].text.toString();
    }

    // A name, possibly qualified ("m.IDARTICULO", "[NUMERO ASIENTO]", "t.*"); the
    // owner "dbo." is dropped, as every object here belongs to it.
    int name(int i, int e, std::vector<Item>& items)
    {
        QString text;
        for (;;) {
            const Token& part = t[i];
            const bool qualified = i + 1 < e && t[i + 1].is(Tok::Dot);
            ++i;
            if (qualified) {
                const bool owner = text.isEmpty()
                    && part.text.compare(u"dbo", Qt::CaseInsensitive) == 0;
                if (!owner)
                    text += quoteIfNeeded(i - 1) + u'.';
                // An owner's name never names a common table expression: "dbo.X"
                // is the table X, also where the statement's expression X hides it.
                else if (!expressionNames.isEmpty() && i + 1 < e && t[i + 1].isName()
                         && expressionNames.contains(t[i + 1].content().toLower()))
                    text += QStringLiteral("main.");
                ++i; // the dot
                if (i < e && t[i].isOp(u"*")) {
                    text += u'*';
                    ++i;
                    break;
                }
                if (i < e && (t[i].is(Tok::Word) || t[i].is(Tok::QuotedName))) {
                    if (i + 1 < e && t[i + 1].is(Tok::LParen))
                        refuseEngineFunction(i);
                    continue;
                }
                throw syntaxNear(i);
            }
            text += quoteIfNeeded(i - 1);
            break;
        }
        if (ddlColumns && textTypes().contains(t[i - 1].upper()) && !wordAt(i, u"COLLATE"))
            text += QStringLiteral(" COLLATE SQLSRV");
        items.push_back({text, Item::Operand});
        return i;
    }

    // This connection's last inserted identity; NULL before any insert, as on the server.
    static QString lastIdentity() { return QStringLiteral("nullif(last_insert_rowid(), 0)"); }

    QString variable(const Token& k) const
    {
        const QString up = k.upper();
        if (up == u"@@IDENTITY")
            return lastIdentity();
        if (up == u"@@ROWCOUNT")
            return QStringLiteral("changes()");
        if (up == u"@@TRANCOUNT")
            return QStringLiteral("sqlsrv_trancount()");
        if (up == u"@@ERROR")
            return QStringLiteral("0");
        throw TranslateError{137, QStringLiteral("Must declare the scalar variable \"%1\".").arg(k.text)};
    }

    // TOP n / TOP (expr), with PERCENT only as "100 PERCENT" (all rows).
    int top(int i, int e, QString* limit)
    {
        const int start = i;
        ++i;
        if (i >= e)
            throw syntaxNear(i);
        bool hundred = false;
        if (t[i].is(Tok::Number)) {
            hundred = t[i].text == u"100";
            *limit = literal(i);
            ++i;
        } else if (t[i].is(Tok::LParen)) {
            const int m = match[i];
            hundred = m == i + 2 && t[i + 1].text == u"100";
            *limit = u'(' + range(i + 1, m) + u')';
            i = m + 1;
        } else {
            throw syntaxNear(i);
        }
        if (wordAt(i, u"PERCENT")) {
            valueDependent = true;
            if (!hundred)
                throw TranslateError{102, QStringLiteral("The embedded engine does not run TOP ... PERCENT other than 100 PERCENT.")};
            if (!inlineLiterals)
                params->pop_back();
            limit->clear();
            ++i;
        }
        if (wordAt(i, u"WITH") && wordAt(i + 1, u"TIES")) {
            if (!limit->isEmpty())
                *limit = withTies(wordAt(start - 1, u"SELECT") ? start - 1 : start - 2, e, *limit);
            i += 2;
        }
        return i;
    }

    // TOP n WITH TIES: the rows of the first n places of the order, those that
    // tie with the last of them included. The engine's LIMIT takes a count, so
    // the statement counts them: the rows whose rank in the order (its items
    // read as the server reads them: a place or an alias of the select list
    // names that item) is n or less come first in it.
    //   SELECT TOP 1 WITH TIES L FROM T ORDER BY L  ->  ... LIMIT (SELECT count(*)
    //   FROM (SELECT rank() OVER (ORDER BY L) AS r FROM T) WHERE r <= 1)
    QString withTies(int sel, int e, const QString& count)
    {
        if (wordAt(sel + 1, u"DISTINCT"))
            throw TranslateError{102, QStringLiteral("The embedded engine does not run SELECT DISTINCT TOP ... WITH TIES.")};
        int from = -1, order = -1, orderEnd = e;
        for (int j = sel + 1; j < e; ++j) {
            if (t[j].is(Tok::LParen) && match[j] > j) {
                j = match[j];
            } else if (t[j].isWord(u"UNION") || t[j].isWord(u"EXCEPT") || t[j].isWord(u"INTERSECT")) {
                throw TranslateError{102, QStringLiteral("The embedded engine does not run TOP ... WITH TIES in a UNION, EXCEPT "
                                                         "or INTERSECT.")};
            } else if (t[j].isWord(u"FROM") && from < 0 && order < 0) {
                from = j;
            } else if (t[j].isWord(u"ORDER") && wordAt(j + 1, u"BY") && order < 0) {
                order = j + 2;
            } else if (order >= 0 && (t[j].isWord(u"OPTION") || t[j].isWord(u"OFFSET") || t[j].isWord(u"FOR"))) {
                orderEnd = j;
                break;
            }
        }
        if (order < 0)
            throw TranslateError{1062, QStringLiteral("The TOP N WITH TIES clause is not allowed without a corresponding "
                                                      "ORDER BY clause.")};
        const auto list = listItems(t, match, selectListStart(sel, e), selectListEnd({sel, e}));
        // The select list's item that a place (written so, or as orderByItems
        // rewrote it: "(1)") or an alias names, without its alias.
        const auto named = [&](int b, int x) -> std::pair<int, int> {
            const auto rewritten = replaced.constFind(b);
            bool whole = rewritten != replaced.constEnd() && rewritten->first == x;
            const qsizetype place = whole ? rewritten->second.toLongLong(&whole)
                : x - b == 1 && t[b].is(Tok::Number) ? t[b].text.toLongLong(&whole) : 0;
            if (whole) {
                if (place >= 1 && place <= qsizetype(list.size()))
                    return withoutAlias(t, list[size_t(place - 1)].first, list[size_t(place - 1)].second);
            } else if (x - b == 1 && (t[b].isName() || t[b].is(Tok::String))) { // an alias, maybe written as a text
                for (const auto& [ib, ie] : list) {
                    const auto [vb, ve] = withoutAlias(t, ib, ie);
                    if (ve < ie && t[ie - 1].content().compare(t[b].content(), Qt::CaseInsensitive) == 0)
                        return {vb, ve};
                }
            }
            return {b, x};
        };
        // The items are read again: a value an INSERT sends through the date
        // conversion is still sent when its select list is written.
        const QHash<int, AssignedValue> kept = wraps;
        wraps.clear();
        QString keys;
        for (const auto& [kb, ke] : listItems(t, match, order, orderEnd)) {
            int x = kb; // where the item's value ends: its COLLATE, ASC or DESC
            while (x < ke && !t[x].isWord(u"COLLATE") && !t[x].isWord(u"ASC") && !t[x].isWord(u"DESC"))
                x = t[x].is(Tok::LParen) && match[x] > x ? match[x] + 1 : x + 1;
            const auto [vb, ve] = named(kb, x);
            keys += (keys.isEmpty() ? QString() : QStringLiteral(", ")) + range(vb, ve) + (x < ke ? u' ' + range(x, ke) : QString());
        }
        const QString source = from >= 0 ? u' ' + range(from, order - 2) : QString();
        wraps = kept;
        return QStringLiteral("(SELECT count(*) FROM (SELECT rank() OVER (ORDER BY ") + keys
            + QStringLiteral(") AS sqlsrv_rank") + source + QStringLiteral(") WHERE sqlsrv_rank <= ") + count + u')';
    }

    int word(int i, int e, std::vector<Item>& items, QString* limit, bool* byList)
    {
        const Token& k = t[i];
        const QString up = k.upper();
        const bool call = i + 1 < e && t[i + 1].is(Tok::LParen);
        const bool reserved = reservedWords().contains(up);
        if (call && typePlace(i))
            return columnType(i, items);
        if (up == u"LIMIT" && !call) // the engine's clause, no word of the server's
            throw syntaxNear(i);
        if (call && (!reserved || up == u"LEFT" || up == u"RIGHT"))
            return function(i, items);
        if (!reserved)
            return name(i, e, items);
        if (up == u"SELECT") {
            const int select = i;
            items.push_back({k.text.toString(), Item::Other});
            ++i;
            if (wordAt(i, u"ALL") || wordAt(i, u"DISTINCT"))
                items.push_back({t[i++].text.toString(), Item::Other});
            if (wordAt(i, u"TOP"))
                i = top(i, e, limit);
            *byList = false;
            selectListAliases(select, i, e);
            return i;
        }
        if (up == u"CASE") {
            int depth = 0, end = -1;
            for (int j = i; j < e; ++j) {
                if (t[j].is(Tok::LParen)) { j = match[j]; continue; }
                if (t[j].isWord(u"CASE")) ++depth;
                else if (t[j].isWord(u"END") && --depth == 0) { end = j; break; }
            }
            if (end < 0)
                throw syntaxNear(e);
            items.push_back({QStringLiteral("CASE ") + range(i + 1, end) + QStringLiteral(" END"), Item::Operand});
            return end + 1;
        }
        if (up == u"WITH" && call) // table hints
            return match[i + 1] + 1;
        if (up == u"OPTION" && call) // query hints
            return match[i + 1] + 1;
        if (up == u"COLLATE" && i + 1 < e) {
            const QString coll = t[i + 1].upper();
            const bool binary = coll.contains(u"_BIN") || coll.contains(u"_CS");
            items.push_back({binary ? QStringLiteral("COLLATE BINARY") : QStringLiteral("COLLATE SQLSRV"), Item::Other});
            return i + 2;
        }
        if (up == u"NULL") {
            items.push_back({k.text.toString(), Item::Operand});
            return i + 1;
        }
        if (up == u"CURRENT_TIMESTAMP") {
            items.push_back({QStringLiteral("getdate()"), Item::Operand});
            return i + 1;
        }
        if (up == u"AS" && i + 1 < e && t[i + 1].is(Tok::String)) { // AS 'alias'
            valueDependent = true;
            items.push_back({QStringLiteral("AS ") + quoteName(t[i + 1].content()), Item::Other});
            return i + 2;
        }
        if ((up == u"ORDER" || up == u"GROUP") && wordAt(i + 1, u"BY")) {
            items.push_back({k.text.toString() + QStringLiteral(" BY"), Item::Other});
            *byList = true;
            return i + 2;
        }
        if (up == u"OFFSET") {
            *byList = false;
            return offsetFetch(i, e, items, *limit);
        }
        if (up == u"FROM" || up == u"WHERE" || up == u"HAVING" || up == u"UNION" || up == u"EXCEPT"
            || up == u"INTERSECT")
            *byList = false;
        items.push_back({k.text.toString(), Item::Other});
        return i + 1;
    }

    // The server names a select list's column in two more ways than "value AS
    // name" and "value name": "name = value" at the head of an item (the name a
    // word, a quoted name or a text; never a comparison there) and "value 'name'".
    // Both are written "value AS name" (range reads what this marks). A text
    // alias puts a literal's value into the statement.
    void selectListAliases(int sel, int from, int e)
    {
        for (const auto& [s, f] : listItems(t, match, from, selectListEnd({sel, e}))) {
            const auto [vb, ve] = withoutAlias(t, s, f);
            if (vb > s) {
                aliasFirst.insert(s, f);
                if (t[s].is(Tok::String))
                    valueDependent = true;
            } else if (ve < f && t[f - 1].is(Tok::String) && !wordAt(f - 2, u"AS")) {
                textAliases.insert(f - 1);
                valueDependent = true;
            }
        }
    }

    // "OFFSET n ROWS [FETCH FIRST | NEXT m ROWS ONLY]" after the ORDER BY whose
    // items it takes from: the engine's "LIMIT m OFFSET n" (LIMIT -1: to the
    // end), each count checked as the server checks it (sqlsrv_rows). The server
    // takes no OFFSET without ORDER BY, nor beside a TOP.
    int offsetFetch(int i, int e, std::vector<Item>& items, const QString& limit)
    {
        const bool ordered = std::any_of(items.begin(), items.end(), [](const Item& it) {
            return it.cls == Item::Other && it.text.startsWith(u"ORDER", Qt::CaseInsensitive) && it.text.endsWith(u" BY");
        });
        if (!ordered)
            throw syntaxNear(i);
        if (!limit.isEmpty())
            throw TranslateError{10741, QStringLiteral("A TOP can not be used in the same query or sub-query as a OFFSET.")};
        // A count, from t[from] up to its ROW or ROWS; `next` gets where the clause goes on.
        const auto count = [&](int from, int* next) {
            int j = from;
            while (j < e && !wordAt(j, u"ROW") && !wordAt(j, u"ROWS"))
                j = t[j].is(Tok::LParen) ? match[j] + 1 : j + 1;
            if (j == from || j >= e)
                throw syntaxNear(j);
            *next = j + 1;
            return range(from, j);
        };
        int j = i;
        const QString offset = QStringLiteral("sqlsrv_rows(") + count(i + 1, &j) + QStringLiteral(", 0)");
        QString fetch = QStringLiteral("-1");
        if (wordAt(j, u"FETCH")) {
            if (!wordAt(j + 1, u"FIRST") && !wordAt(j + 1, u"NEXT"))
                throw syntaxNear(j + 1);
            fetch = QStringLiteral("sqlsrv_rows(") + count(j + 2, &j) + QStringLiteral(", 1)");
            if (!wordAt(j, u"ONLY"))
                throw syntaxNear(j);
            ++j;
        }
        items.push_back({QStringLiteral("LIMIT ") + fetch + QStringLiteral(" OFFSET ") + offset, Item::Other});
        return j;
    }

    // The number t[k] of an ORDER BY names the item at that place of the select
    // list of the SELECT at t[sel] (the first branch's, in a compound): one past
    // the list is refused as the server refuses it. A list with a "*" has as many
    // as its tables give: the engine counts them.
    void checkOrderPlace(int sel, int e, const Token& k) const
    {
        bool whole = false;
        const qint64 place = k.text.toLongLong(&whole);
        if (whole) // "1.5" names no place
            checkOrderPlace(sel, e, place);
    }

    void checkOrderPlace(int sel, int e, qint64 place) const
    {
        const auto list = listItems(t, match, selectListStart(sel, e), selectListEnd({sel, e}));
        for (const auto& [ib, ie] : list)
            if (t[ie - 1].isOp(u"*"))
                return;
        if (place < 1 || place > qint64(list.size()))
            throw TranslateError{108, QStringLiteral("The ORDER BY position number %1 is out of range of the number of "
                                                     "items in the select list.").arg(place)};
    }

    // The items after each ORDER BY of the statement in tokens [b, e), as the
    // server reads them. A whole number alone, maybe signed or in parentheses
    // ("1", "(1)", "+1", "-1 DESC", "1 COLLATE ..."), names the item at that
    // place of the select list (checked as checkOrderPlace does); a text that is
    // an alias of the select list names that item; any other constant (a text,
    // NULL, a number with a fraction, a sum of constants) is refused: the server
    // takes no constant there (408), and in a window's order (OVER) neither a
    // place (5308) nor a constant (5309). The engine would sort by the constant,
    // or by the place, and two routes could differ.
    void orderByItems(int b, int e)
    {
        std::vector<int> open; // the groups t[i] stands in
        for (int i = b; i + 1 < e; ++i) {
            if (t[i].is(Tok::LParen) && match[i] > i) {
                open.push_back(i);
                continue;
            }
            if (t[i].is(Tok::RParen) && !open.empty()) {
                open.pop_back();
                continue;
            }
            if (!t[i].isWord(u"ORDER") || !t[i + 1].isWord(u"BY"))
                continue;
            const int group = open.empty() ? -1 : open.back();
            const bool window = group > 0 && t[group - 1].isWord(u"OVER");
            const int levelBegin = group < 0 ? b : group + 1;
            const int levelEnd = group < 0 ? e : match[group];
            int listEnd = i + 2;
            while (listEnd < levelEnd && !t[listEnd].isWord(u"OPTION") && !t[listEnd].isWord(u"OFFSET")
                   && !t[listEnd].isWord(u"FOR"))
                listEnd = t[listEnd].is(Tok::LParen) && match[listEnd] > listEnd ? match[listEnd] + 1 : listEnd + 1;
            int sel = -1; // the level's first SELECT, whose list a place counts in
            for (int j = levelBegin; j < i && sel < 0; ++j) {
                if (t[j].is(Tok::LParen) && match[j] > j)
                    j = match[j];
                else if (t[j].isWord(u"SELECT"))
                    sel = j;
            }
            int position = 0;
            for (const auto& [kb, ke] : listItems(t, match, i + 2, listEnd)) {
                ++position;
                int x = kb; // where the item's value ends: its COLLATE, ASC or DESC
                while (x < ke && !t[x].isWord(u"COLLATE") && !t[x].isWord(u"ASC") && !t[x].isWord(u"DESC"))
                    x = t[x].is(Tok::LParen) && match[x] > x ? match[x] + 1 : x + 1;
                orderByItem(kb, x, position, window, sel, levelEnd);
            }
        }
    }

    // One item of an ORDER BY, its value in tokens [b, x) (see orderByItems).
    void orderByItem(int b, int x, int position, bool window, int sel, int levelEnd)
    {
        bool constant = b < x;
        for (int k = b; k < x && constant; ++k) {
            const Token& c = t[k];
            constant = c.literal >= 0 || c.isWord(u"NULL") || c.is(Tok::LParen) || c.is(Tok::RParen)
                || (c.is(Tok::Op) && !isComparison(c));
        }
        if (!constant)
            return;
        valueDependent = true; // what a literal there is decides
        // A whole number alone, under its signs and parentheses.
        int v = b, end = x;
        qint64 sign = 1;
        while (v < end && (t[v].is(Tok::LParen) || t[v].isOp(u"+") || t[v].isOp(u"-"))) {
            if (t[v].is(Tok::LParen) && match[v] != end - 1)
                break;
            if (t[v].is(Tok::LParen))
                --end;
            else if (t[v].isOp(u"-"))
                sign = -sign;
            ++v;
        }
        bool whole = false;
        const qint64 place = v + 1 == end && t[v].is(Tok::Number) ? sign * t[v].text.toLongLong(&whole) : 0;
        if (whole && window)
            throw TranslateError{5308, QStringLiteral("Windowed functions, aggregates and NEXT VALUE FOR functions do not "
                                                      "support integer indices as ORDER BY clause expressions.")};
        if (whole) {
            if (sel >= 0)
                checkOrderPlace(sel, levelEnd, place);
            if (x - b > 1 || (x < int(t.size()) && t[x].isWord(u"COLLATE")))
                replaced.insert(b, {x, QString::number(place)});
            return;
        }
        if (!window && x - b == 1 && t[b].is(Tok::String) && sel >= 0) { // an alias written as a text
            for (const auto& [ib, ie] : listItems(t, match, selectListStart(sel, levelEnd), selectListEnd({sel, levelEnd}))) {
                if (withoutAlias(t, ib, ie).second < ie && t[ie - 1].content().compare(t[b].content(), Qt::CaseInsensitive) == 0) {
                    replaced.insert(b, {x, quoteName(t[ie - 1].content())});
                    return;
                }
            }
        }
        if (window)
            throw TranslateError{5309, QStringLiteral("Windowed functions, aggregates and NEXT VALUE FOR functions do not "
                                                      "support constants as ORDER BY clause expressions.")};
        throw TranslateError{408, QStringLiteral("A constant expression was encountered in the ORDER BY list, position %1.")
                                      .arg(position)};
    }

    // A derived table with its own column list, "(SELECT ...) [AS] x(a, b)" or
    // "(VALUES ...) x(a)", which the engine's FROM does not read: written as a
    // common table expression inside it, which takes the list,
    //   (WITH x(a, b) AS (SELECT ...) SELECT * FROM x) AS x
    // (under another name where the body itself reads one called x). Returns
    // where the table ends, or 0 when the group at t[open] is no such table.
    int columnList(int open, int e, std::vector<Item>& items)
    {
        const int close = match[open];
        if (!wordAt(open + 1, u"SELECT") && !wordAt(open + 1, u"VALUES"))
            return 0;
        int alias = close + 1;
        if (wordAt(alias, u"AS"))
            ++alias;
        if (alias + 1 >= e || !t[alias].isName() || !t[alias + 1].is(Tok::LParen)
            || (t[alias].is(Tok::Word) && reservedWords().contains(t[alias].upper())))
            return 0;
        const int listClose = match[alias + 1];
        QStringList columns;
        for (const auto& [s, f] : listItems(t, match, alias + 2, listClose)) {
            if (f - s != 1 || !t[s].isName())
                throw syntaxNear(s);
            columns << quoteName(t[s].content());
        }
        const QString name = t[alias].content();
        bool named = false;
        for (int k = open + 1; k < close && !named; ++k)
            named = t[k].isName() && t[k].content().compare(name, Qt::CaseInsensitive) == 0;
        const QString inner = named ? QStringLiteral("sqlsrv_columns") : quoteName(name);
        items.push_back({QStringLiteral("(WITH ") + inner + u'(' + columns.join(QStringLiteral(", ")) + QStringLiteral(") AS (")
                             + range(open + 1, close) + QStringLiteral(") SELECT * FROM ") + inner + QStringLiteral(") AS ")
                             + quoteName(name),
                         Item::Operand});
        return listClose + 1;
    }

    QString range(int b, int e)
    {
        std::vector<Item> items;
        items.reserve(e - b);
        QString limit;
        bool byList = false;
        // In a compound (UNION, EXCEPT, INTERSECT) each branch's TOP limits that
        // branch alone, so a branch with one becomes a sub-select with its own LIMIT.
        bool compound = false, inBranch = false;
        size_t branch = 0; // where the current branch's SELECT starts in items
        int firstSelect = -1; // the level's first SELECT, whose list an ORDER BY place counts in
        bool orderBy = false; // byList is ORDER BY's (not GROUP BY's)
        auto closeBranch = [&] {
            if (limit.isEmpty())
                return;
            const std::vector<Item> part(items.begin() + qsizetype(branch), items.end());
            items.erase(items.begin() + qsizetype(branch), items.end());
            items.push_back({QStringLiteral("SELECT * FROM (") + joinItems(part) + QStringLiteral(" LIMIT ") + limit + u')',
                             Item::Other});
            limit.clear();
        };
        int i = b;
        while (i < e) {
            if (!replaced.isEmpty()) {
                if (const auto r = replaced.constFind(i); r != replaced.constEnd()) {
                    items.push_back({r->second, Item::Operand});
                    i = r->first;
                    continue;
                }
            }
            if (!wraps.isEmpty()) {
                if (const auto w = wraps.constFind(i); w != wraps.constEnd()) {
                    const int end = w->end;
                    items.push_back({wrapped(i), Item::Operand});
                    i = end;
                    continue;
                }
            }
            if (!inserted.isEmpty())
                insertBefore(i, items);
            if (!aliasFirst.isEmpty()) {
                if (const auto a = aliasFirst.constFind(i); a != aliasFirst.constEnd()) {
                    // "name = value" as "value AS name". What is written after the
                    // item (a recursive expression's level) stays after its name.
                    const int end = *a;
                    const QString after = inserted.take(end);
                    items.push_back({range(i + 2, end), Item::Operand});
                    items.push_back({QStringLiteral("AS ") + quoteName(t[i].content()), Item::Other});
                    if (!after.isEmpty())
                        inserted.insert(end, after);
                    i = end;
                    continue;
                }
            }
            const Token& k = t[i];
            switch (k.kind) {
            case Tok::Word:
                if (k.isWord(u"ORDER") || k.isWord(u"GROUP"))
                    orderBy = k.isWord(u"ORDER");
                if (k.isWord(u"SELECT") && firstSelect < 0)
                    firstSelect = i;
                if (k.isWord(u"SELECT") && !inBranch) {
                    branch = items.size();
                    inBranch = true;
                } else if (k.isWord(u"UNION") || k.isWord(u"EXCEPT") || k.isWord(u"INTERSECT")) {
                    closeBranch();
                    compound = true;
                    inBranch = false;
                } else if (compound && k.isWord(u"ORDER")) { // the order of the whole compound
                    closeBranch();
                }
                i = word(i, e, items, &limit, &byList);
                break;
            case Tok::QuotedName:
                if (i + 1 < e && t[i + 1].is(Tok::LParen)) {
                    if (typePlace(i)) {
                        i = columnType(i, items);
                        break;
                    }
                    refuseEngineFunction(i);
                }
                i = name(i, e, items);
                break;
            case Tok::String:
                if (!textAliases.isEmpty() && textAliases.contains(i))
                    items.push_back({QStringLiteral("AS ") + quoteName(k.content()), Item::Other});
                else
                    items.push_back({literal(i), Item::Operand});
                ++i;
                break;
            case Tok::Number: {
                // "ORDER BY 1" names a column by position: it must stay a number,
                // also before the statement's hints or OFFSET.
                const bool position = byList && !items.empty()
                    && (items.back().text.endsWith(u"BY", Qt::CaseInsensitive) || items.back().text == u",")
                    && (i + 1 >= e || t[i + 1].is(Tok::Comma) || wordAt(i + 1, u"ASC") || wordAt(i + 1, u"DESC")
                        || wordAt(i + 1, u"OPTION") || wordAt(i + 1, u"OFFSET"));
                if (position) {
                    if (orderBy && firstSelect >= 0)
                        checkOrderPlace(firstSelect, e, k);
                    valueDependent = true;
                    items.push_back({k.text.toString(), Item::Operand});
                } else {
                    items.push_back({literal(i), Item::Operand});
                }
                ++i;
                break;
            }
            case Tok::Variable:
                items.push_back({variable(k), Item::Operand});
                ++i;
                break;
            case Tok::LParen: {
                const int m = match[i];
                if (const int end = columnList(i, e, items); end > 0) {
                    i = end;
                    break;
                }
                items.push_back({u'(' + range(i + 1, m) + u')', Item::Operand});
                i = m + 1;
                break;
            }
            case Tok::RParen:
                throw syntaxNear(i);
            case Tok::Comma:
                items.push_back({QStringLiteral(","), Item::Other});
                ++i;
                break;
            case Tok::Dot:
                items.push_back({QStringLiteral("."), Item::Other});
                ++i;
                break;
            case Tok::Semicolon:
                ++i;
                break;
            case Tok::Op: {
                const QStringView op = k.text;
                if (op == u"+" || op == u"-" || op == u"*" || op == u"/" || op == u"%" || op == u"&"
                    || op == u"|" || op == u"^" || op == u"~")
                    items.push_back({op.toString(), Item::Arith});
                else if (op == u"!<")
                    items.push_back({QStringLiteral(">="), Item::Other});
                else if (op == u"!>")
                    items.push_back({QStringLiteral("<="), Item::Other});
                else
                    items.push_back({op.toString(), Item::Other});
                ++i;
                break;
            }
            }
        }
        if (!inserted.isEmpty())
            insertBefore(e, items);
        if (compound)
            closeBranch();
        QString out = joinItems(items);
        if (!limit.isEmpty())
            out += QStringLiteral(" LIMIT ") + limit;
        return out;
    }
};

} // namespace

CompiledBatch translateBatch(const std::vector<Token>& tokens)
{
    // The engine's table of identities is the engine's and TRUNCATE TABLE's
    // (Authorizer.h): the server has no object of its name.
    for (const Token& k : tokens)
        if (k.isName() && k.text.size() >= 15 && k.content().compare(QLatin1StringView("sqlite_sequence"), Qt::CaseInsensitive) == 0)
            throw TranslateError{208, QStringLiteral("Invalid object name '%1'.").arg(k.content())};
    return Translator(tokens).run();
}

TranslateError syntaxErrorNear(const std::vector<Token>& tokens, int i)
{
    const QString near = i < int(tokens.size()) ? tokens[size_t(i)].text.toString() : QStringLiteral("end of batch");
    return TranslateError{102, QStringLiteral("Incorrect syntax near '%1'.").arg(near)};
}

TranslateError undeclaredVariable(const std::vector<Token>& tokens, int i)
{
    return TranslateError{137, QStringLiteral("Must declare the scalar variable \"%1\".").arg(tokens[size_t(i)].text)};
}

// Each token gives its kind, and every token but a literal its length and text
// as written (a quoted name with its closing quote, since "[a""b]" and "a""b"
// name different things). The length takes one unit (0xFFFF, then the length in
// decimal and ':', when it does not fit one), so the key reads back one way only:
// no two token sequences give the same key, whatever characters their texts
// hold, and two batches share a translation only when they differ in literal
// values alone.
QString shapeKey(const std::vector<Token>& tokens)
{
    // Every statement sent builds its key: its length is counted first and the
    // key written straight into the string.
    constexpr qsizetype kLong = 0xFFFF;
    qsizetype length = 0;
    for (const Token& k : tokens) {
        ++length;
        if (k.is(Tok::String) || k.is(Tok::Number))
            continue;
        length += (k.is(Tok::QuotedName) ? 1 : 0) + 1 + k.text.size() + (k.text.size() >= kLong ? 21 : 0);
    }
    QString key(length, Qt::Uninitialized);
    char16_t* const begin = reinterpret_cast<char16_t*>(key.data());
    char16_t* out = begin;
    for (const Token& k : tokens) {
        // A national text is a type of its own (REPLICATE's result is shorter).
        *out++ = k.national ? u'n' : char16_t(u'A' + int(k.kind));
        if (k.is(Tok::String) || k.is(Tok::Number))
            continue;
        if (k.is(Tok::QuotedName))
            *out++ = k.close;
        const qsizetype size = k.text.size();
        if (size < kLong) {
            *out++ = char16_t(size);
        } else {
            *out++ = char16_t(kLong);
            for (const QChar d : QString::number(size))
                *out++ = d.unicode();
            *out++ = u':';
        }
        const char16_t* in = k.text.utf16();
        for (qsizetype c = 0; c < size; ++c)
            out[c] = in[c];
        out += size;
    }
    key.truncate(out - begin);
    return key;
}

bool sameShape(const std::vector<Token>& a, const std::vector<Token>& b, size_t from)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = from; i < a.size(); ++i) {
        const Token& x = a[i];
        const Token& y = b[i];
        if (x.kind != y.kind || x.national != y.national)
            return false;
        if (x.is(Tok::String) || x.is(Tok::Number))
            continue;
        if ((x.is(Tok::QuotedName) && x.close != y.close) || x.text != y.text)
            return false;
    }
    return true;
}

QString literalText(const Token& token)
{
    if (!token.is(Tok::String))
        return token.text.toString();
    QString value = token.content();
    // Only four-digit years: the program writes its dates so, while texts such as
    // "05/03/26 10:00" in text columns must stay as they are.
    QDateTime date;
    if (!value.isEmpty() && value[0].isDigit() && parseDayFirst(value, &date, true))
        return isoDateTime(date);
    return value;
}

void walkSteps(std::vector<BatchStep>& steps, const StepActions& actions)
{
    for (BatchStep& step : steps) {
        switch (step.kind) {
        case BatchStep::Kind::Sql: actions.sql(step); break;
        case BatchStep::Kind::Begin: actions.begin(); break;
        case BatchStep::Kind::Commit: actions.commit(); break;
        case BatchStep::Kind::Rollback: actions.rollback(); break;
        case BatchStep::Kind::SessionContext: actions.sessionContext(step); break;
        case BatchStep::Kind::Ignore: break;
        case BatchStep::Kind::If: walkSteps(actions.condition(step) ? step.thenSteps : step.elseSteps, actions); break;
        case BatchStep::Kind::Block: walkSteps(step.thenSteps, actions); break;
        case BatchStep::Kind::Check: actions.condition(step); break;
        }
    }
}

QString sessionContextKey(const BatchStep& step, const std::vector<const Token*>& literals)
{
    return literalText(*literals[size_t(step.keyLiteral)]).toLower();
}

Variant sessionContextValue(const BatchStep& step, const std::vector<const Token*>& literals)
{
    if (step.valueLiteral < 0)
        return Variant::null();
    const Token& v = *literals[size_t(step.valueLiteral)];
    if (!v.is(Tok::Number))
        return Variant(v.content());
    bool isInt = false;
    const qint64 i = v.text.toLongLong(&isInt);
    return isInt ? Variant(i) : Variant(v.text.toDouble());
}

} // namespace ado::sqlite
