#pragma once
// Splits SQL Server dialect text into tokens. Literals, quoted names and comments
// come out whole, so nothing inside them is ever taken for SQL.
#include <QString>
#include <QStringView>
#include <utility>
#include <vector>

namespace ado::sqlite {

enum class Tok {
    Word,       // identifier or keyword (letters, digits, _, $, #)
    QuotedName, // [name] or "name"; text() is the name without quotes
    String,     // 'text' or N'text'; text() is the value, quotes undoubled
    Number,     // 12, 12.5, .5, 1e3
    Variable,   // @name, @@NAME
    Op,         // + - * / % & | ^ ~ = < > <= >= <> != !< !>
    LParen, RParen, Comma, Semicolon, Dot
};

// Tokens point into the text they were read from, which must outlive them.
struct Token {
    Tok kind;
    QStringView text;    // String / QuotedName: the content between the quotes, as written
    bool doubled = false; // the content holds a doubled closing quote
    char16_t close = 0;   // String / QuotedName: the closing quote character
    int literal = -1;    // String and Number tokens: index among the batch's literals
    bool national = false; // String: written N'...' (a national text: half the length)

    bool is(Tok k) const { return kind == k; }
    // A Word equal to `keyword` without regard to case.
    bool isWord(QStringView keyword) const
    {
        return kind == Tok::Word && text.compare(keyword, Qt::CaseInsensitive) == 0;
    }
    bool isOp(QStringView op) const { return kind == Tok::Op && text == op; }
    // A name as a statement writes one: a word or a quoted name.
    bool isName() const { return kind == Tok::Word || kind == Tok::QuotedName; }
    // The text in capitals, to look a keyword up.
    QString upper() const { return text.toString().toUpper(); }
    // String / QuotedName content with doubled quotes made single.
    QString content() const;
    // Where the token ends in `text`, the text it was read from (past a closing quote).
    int end(const QString& text) const;
};

struct TokenizeError {
    long native;
    QString message;
};

// Throws TokenizeError for an unclosed quote or bracket.
std::vector<Token> tokenize(const QString& sql);
// The same into `out` (emptied first), keeping the room it already has.
void tokenize(const QString& sql, std::vector<Token>& out);
// Goes on from `at`, a place between two tokens, after the tokens of the text
// before it that `out` already holds.
void tokenizeFrom(const QString& sql, int at, std::vector<Token>& out);
// Tokenizes `text` into `out` (emptied first), taking over from `before`, the
// tokens of `beforeText`, each token that lies wholly inside the beginning both
// texts share: the tokenizer would read it again the same, as where a token ends
// depends on at most the two characters after it. Returns how many it took over.
size_t tokenizeAfter(const QString& beforeText, const std::vector<Token>& before, const QString& text,
                     std::vector<Token>& out);

// The items of the comma-separated list in tokens [b, e), each as its [begin,
// end): a comma inside a group is no separator. `close` gives, for each token
// that opens a group (a parenthesis, maybe a CASE), the index of the token that
// closes it; -1 (or an index before it) for every other token.
std::vector<std::pair<int, int>> listItems(const std::vector<Token>& tokens, const std::vector<int>& close, int b, int e);

// Where the token at `i` ends, past a parenthesised group (`close` as above) or
// a CASE ... END; past the last token when the END is missing.
int pastGroup(const std::vector<Token>& tokens, const std::vector<int>& close, int i);

// Where the name written from tokens[i] ends, before `e`: a table's or an
// object's, with its owner and database before it ("motor.dbo.PERSONAS"); `i`
// itself when no name is there.
int pastName(const std::vector<Token>& tokens, int i, int e);

} // namespace ado::sqlite
