#include "Statements.h"
#include <QSet>

namespace ado::sqlite {

namespace {

// Whether the word `up` at t[i] begins a statement after one that began with
// `verb` and has seen its SELECT (or VALUES) and SET so far.
bool beginsStatementAt(const std::vector<Token>& t, const QString& up, int i, const QString& verb, bool sawSelect,
                       bool sawSet)
{
    const Token& prev = t[size_t(i - 1)];
    // A write after ON, FOR, OF or AFTER is the action a definition names (a key's
    // ON DELETE, a cursor's FOR UPDATE OF) only inside a definition; anywhere else
    // it begins a statement, as after a SET option ("SET NOCOUNT ON INSERT ...",
    // "SET IDENTITY_INSERT T ON INSERT ..."), which the server runs with no ";".
    if (up == u"INSERT" || up == u"DELETE" || up == u"UPDATE") {
        const bool definition = verb == u"CREATE" || verb == u"ALTER" || verb == u"DECLARE";
        return !(definition
                 && (prev.isWord(u"ON") || prev.isWord(u"FOR") || prev.isWord(u"OF") || prev.isWord(u"AFTER")));
    }
    if (up == u"SELECT")
        return !((verb == u"INSERT" || verb == u"WITH") && !sawSelect) && !prev.isWord(u"UNION") && !prev.isWord(u"ALL")
            && !prev.isWord(u"EXCEPT") && !prev.isWord(u"INTERSECT");
    if (up == u"SET")
        return !(verb == u"UPDATE" && !sawSet) && !prev.isWord(u"DELETE") && !prev.isWord(u"UPDATE") && verb != u"CREATE"
            && verb != u"ALTER";
    if (up == u"ALTER" || up == u"DROP")
        return verb != u"ALTER";
    static const QSet<QString> always = {
        QStringLiteral("BEGIN"), QStringLiteral("COMMIT"), QStringLiteral("ROLLBACK"), QStringLiteral("EXEC"),
        QStringLiteral("EXECUTE"), QStringLiteral("DECLARE"), QStringLiteral("PRINT"), QStringLiteral("TRUNCATE"),
        QStringLiteral("IF"), QStringLiteral("ELSE"), QStringLiteral("WHILE"), QStringLiteral("RETURN"),
        QStringLiteral("CREATE"), QStringLiteral("USE"), QStringLiteral("GO"), QStringLiteral("END"),
    };
    return always.contains(up);
}

} // namespace

std::vector<std::pair<int, int>> statementRanges(const std::vector<Token>& t)
{
    std::vector<std::pair<int, int>> ranges;
    int start = 0;
    int depth = 0, caseDepth = 0;
    QString verb;
    bool sawSelect = false, sawSet = false, wholeBatch = false;
    const auto close = [&](int end) {
        if (end > start)
            ranges.emplace_back(start, end);
        start = end;
        verb.clear();
        sawSelect = sawSet = wholeBatch = false;
        caseDepth = 0;
    };
    const auto wordAt = [&](int i, QStringView w) { return i < int(t.size()) && t[size_t(i)].isWord(w); };
    for (int i = 0; i < int(t.size()); ++i) {
        const Token& k = t[size_t(i)];
        if (k.is(Tok::LParen)) {
            ++depth;
            continue;
        }
        if (k.is(Tok::RParen)) {
            --depth;
            continue;
        }
        if (depth > 0)
            continue;
        if (k.is(Tok::Semicolon)) {
            close(i);
            start = i + 1;
            continue;
        }
        if (!k.is(Tok::Word))
            continue;
        const QString up = k.upper();
        if (wholeBatch) {
            if (up == u"GO")
                close(i);
            continue;
        }
        if (up == u"CASE") {
            ++caseDepth;
        } else if (up == u"END" && caseDepth > 0) {
            --caseDepth;
            continue;
        }
        if (i > start && caseDepth == 0 && beginsStatementAt(t, up, i, verb, sawSelect, sawSet))
            close(i);
        if (i == start) {
            verb = up;
            // A view, trigger or procedure is the whole batch (up to GO), as on the server.
            if (up == u"CREATE" || up == u"ALTER")
                wholeBatch = wordAt(i + 1, u"VIEW") || wordAt(i + 1, u"TRIGGER") || wordAt(i + 1, u"PROCEDURE")
                    || wordAt(i + 1, u"PROC") || wordAt(i + 1, u"FUNCTION");
        }
        if (up == u"SELECT" || up == u"VALUES")
            sawSelect = true;
        else if (up == u"SET")
            sawSet = true;
    }
    close(int(t.size()));
    return ranges;
}

} // namespace ado::sqlite
