#include "UnsentStatements.h"
#include "Translator.h"
#include <initializer_list>

namespace ado::sqlite {

namespace {

bool oneOf(const Token& k, std::initializer_list<QStringView> words)
{
    for (QStringView w : words)
        if (k.isWord(w))
            return true;
    return false;
}

// The operators that join the operands of a value. A comparison gives none:
// PRINT 1 = 1 is a syntax error there.
bool joinsOperands(const Token& k)
{
    for (QStringView op : {u"+", u"-", u"*", u"/", u"%", u"&", u"|", u"^"})
        if (k.isOp(op))
            return true;
    return false;
}

// One expression from tokens[b], before `e`: operands (literals, variables,
// calls, groups, CASE ... END, each maybe signed and collated) joined by the
// operators of a value.
class ExpressionReader {
public:
    ExpressionReader(const std::vector<Token>& tokens, const std::vector<int>& close, int b, int e)
        : t(tokens), close(close), at(b), end(e)
    {
    }

    // Reads the expression; returns where it ends.
    int read()
    {
        operand();
        while (at < end && joinsOperands(t[size_t(at)])) {
            ++at;
            operand();
        }
        return at;
    }

    // The first name it read that is neither a call nor a value by itself: a
    // column's; -1 for none.
    int column = -1;

private:
    const std::vector<Token>& t;
    const std::vector<int>& close;
    int at;
    const int end;

    void operand()
    {
        while (at < end && (t[size_t(at)].isOp(u"+") || t[size_t(at)].isOp(u"-") || t[size_t(at)].isOp(u"~")))
            ++at;
        if (at >= end)
            throw syntaxErrorNear(t, at);
        const Token& k = t[size_t(at)];
        if (k.is(Tok::Variable)) {
            // @@ROWCOUNT and the like are the server's own.
            if (!k.text.startsWith(u"@@"))
                throw undeclaredVariable(t, at);
            ++at;
        } else if (k.is(Tok::String) || k.is(Tok::Number)) {
            ++at;
        } else if (k.is(Tok::LParen)) {
            at = pastGroup(t, close, at);
        } else if (k.isWord(u"CASE")) {
            at = pastGroup(t, close, at);
            if (at > end || !t[size_t(at - 1)].isWord(u"END")) // no END for it
                throw syntaxErrorNear(t, end);
        } else if (k.isName()) {
            const int name = at;
            at = pastName(t, at, end);
            if (at < end && t[size_t(at)].is(Tok::LParen))
                at = pastGroup(t, close, at);
            else if (column < 0
                     && !oneOf(k, {u"NULL", u"CURRENT_TIMESTAMP", u"CURRENT_USER", u"SESSION_USER", u"SYSTEM_USER", u"USER"}))
                column = name;
        } else {
            throw syntaxErrorNear(t, at);
        }
        if (at + 1 < end && t[size_t(at)].isWord(u"COLLATE") && t[size_t(at + 1)].isName())
            at += 2;
    }
};

} // namespace

void readPrint(const std::vector<Token>& t, const std::vector<int>& close, int b, int e)
{
    ExpressionReader expression(t, close, b + 1, e);
    const int end = expression.read();
    if (end < e)
        throw syntaxErrorNear(t, end);
    if (expression.column >= 0)
        throw TranslateError{128, QStringLiteral("The name \"%1\" is not permitted in this context. Valid expressions are "
                                                 "constants, constant expressions, and (in some contexts) variables. "
                                                 "Column names are not permitted.")
                                      .arg(t[size_t(expression.column)].content())};
}

void readTransactionStatement(const std::vector<Token>& t, int b, int e)
{
    const auto wordAt = [&](int i, std::initializer_list<QStringView> words) { return i < e && oneOf(t[size_t(i)], words); };
    const bool begin = t[size_t(b)].isWord(u"BEGIN");
    int at = b + 1;
    if (begin && wordAt(at, {u"DISTRIBUTED"}))
        ++at;
    const bool transaction = wordAt(at, {u"TRAN", u"TRANSACTION"});
    if (transaction)
        ++at;
    else if (begin)
        throw syntaxErrorNear(t, at);
    else if (wordAt(at, {u"WORK"}))
        ++at;
    if (transaction && at < e && t[size_t(at)].is(Tok::Variable))
        throw undeclaredVariable(t, at);
    if (transaction && at < e && t[size_t(at)].isName() && !t[size_t(at)].isWord(u"WITH"))
        ++at;
    // A transaction's mark in the log, or a commit the server may write later:
    // the engine keeps no log marks and writes every commit at once.
    if (wordAt(at, {u"WITH"}))
        throw TranslateError{102, QStringLiteral("The embedded engine does not run %1 TRANSACTION ... WITH.").arg(t[size_t(b)].upper())};
    if (at < e)
        throw syntaxErrorNear(t, at);
}

} // namespace ado::sqlite
