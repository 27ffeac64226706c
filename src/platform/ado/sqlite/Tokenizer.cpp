#include "Tokenizer.h"
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace ado::sqlite {

namespace {

// What an ASCII character can begin. Every character of every statement sent
// passes here: ASCII is told from this table, other characters are asked of QChar.
enum Start : unsigned char { Other, Space, Word, Digit, Quote, Bracket, DoubleQuote, At, Minus, Slash, Dot, Nul, LParen,
                             RParen, Comma, Semicolon };

constexpr std::array<Start, 128> kStart = [] {
    std::array<Start, 128> table{};
    for (int c = 0; c < 128; ++c) {
        Start k = Other;
        if (c == ' ' || (c >= 9 && c <= 13)) k = Space;
        else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '#') k = Word;
        else if (c >= '0' && c <= '9') k = Digit;
        else if (c == '\'') k = Quote;
        else if (c == '[') k = Bracket;
        else if (c == '"') k = DoubleQuote;
        else if (c == '@') k = At;
        else if (c == '-') k = Minus;
        else if (c == '/') k = Slash;
        else if (c == '.') k = Dot;
        else if (c == 0) k = Nul;
        else if (c == '(') k = LParen;
        else if (c == ')') k = RParen;
        else if (c == ',') k = Comma;
        else if (c == ';') k = Semicolon;
        table[size_t(c)] = k;
    }
    return table;
}();

// Which ASCII characters continue a word; others are asked of QChar.
constexpr std::array<bool, 128> kWordPart = [] {
    std::array<bool, 128> table{};
    for (int c = 0; c < 128; ++c)
        table[size_t(c)] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'
            || c == '#' || c == '$';
    return table;
}();

inline bool isWordPart(char16_t u) { return u < 128 ? kWordPart[u] : QChar::isLetterOrNumber(u); }
// A number is written in ASCII digits: the server reads no other script's digits
// as one, and the engine would bind such a text as 0.
inline bool isDigit(char16_t u) { return u >= u'0' && u <= u'9'; }

// Finds the end of a quoted run closed by `close`, where a doubled `close` stands
// for one. Returns the position of the closing quote, or -1 when it never closes.
int closingQuote(const char16_t* s, int n, int from, char16_t close, bool* doubled)
{
    for (int i = from; i < n; ++i) {
        if (s[i] != close)
            continue;
        if (i + 1 < n && s[i + 1] == close) {
            *doubled = true;
            ++i;
            continue;
        }
        return i;
    }
    return -1;
}

[[noreturn]] void unclosed(const QString& s, int from)
{
    throw TokenizeError{105, QStringLiteral("Unclosed quotation mark after the character string '%1'.")
                                 .arg(s.mid(from))};
}

// The engine reads a statement up to its first NUL, so one outside a string
// literal would cut the statement short.
[[noreturn]] void nulCharacter()
{
    throw TokenizeError{102, QStringLiteral("Incorrect syntax near the character U+0000.")};
}

} // namespace

int Token::end(const QString& text) const
{
    const int last = int(this->text.utf16() - reinterpret_cast<const char16_t*>(text.constData()) + this->text.size());
    return kind == Tok::String || kind == Tok::QuotedName ? last + 1 : last; // past the closing quote
}

QString Token::content() const
{
    if (!doubled)
        return text.toString();
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        out.append(text[i]);
        if (text[i] == QChar(close) && i + 1 < text.size() && text[i + 1] == QChar(close))
            ++i;
    }
    return out;
}

std::vector<Token> tokenize(const QString& sql)
{
    std::vector<Token> out;
    tokenize(sql, out);
    return out;
}

void tokenize(const QString& sql, std::vector<Token>& out)
{
    out.clear();
    tokenizeFrom(sql, 0, out);
}

void tokenizeFrom(const QString& sql, int at, std::vector<Token>& out)
{
    out.reserve(size_t(sql.size() / 4 + 4));
    int literals = 0;
    for (const Token& t : out)
        if (t.literal >= 0)
            ++literals;
    const int n = int(sql.size());
    const char16_t* s = reinterpret_cast<const char16_t*>(sql.constData());
    const auto add = [&](Tok kind, int from, int length) -> Token& {
        return out.emplace_back(Token{kind, QStringView(s + from, length), false, 0, -1});
    };
    int i = at;
    while (i < n) {
        const char16_t c = s[i];
        Start start = Other;
        if (c < 128) {
            start = kStart[c];
        } else if (QChar::isSpace(c)) {
            start = Space;
        } else if (QChar::isDigit(c)) {
            throw TokenizeError{102, QStringLiteral("Incorrect syntax near '%1'.").arg(QChar(c))};
        } else if (QChar::isLetter(c)) {
            start = Word;
        }
        switch (start) {
        case Space:
            ++i;
            continue;
        case Minus:
            if (i + 1 < n && s[i + 1] == u'-') {
                while (i < n && s[i] != u'\n') ++i;
                continue;
            }
            break;
        case Slash:
            if (i + 1 < n && s[i + 1] == u'*') {
                // Block comments nest in this dialect.
                int depth = 0;
                do {
                    if (s[i] == u'/' && i + 1 < n && s[i + 1] == u'*') { ++depth; i += 2; }
                    else if (s[i] == u'*' && i + 1 < n && s[i + 1] == u'/') { --depth; i += 2; }
                    else ++i;
                } while (depth > 0 && i < n);
                if (depth > 0)
                    throw TokenizeError{113, QStringLiteral("Missing end comment mark '*/'.")};
                continue;
            }
            break;
        case Word:
            if ((c == u'N' || c == u'n') && i + 1 < n && s[i + 1] == u'\'') {
                start = Quote;
                break;
            }
            {
                int j = i + 1;
                while (j < n && isWordPart(s[j])) ++j;
                add(Tok::Word, i, j - i);
                i = j;
            }
            continue;
        case Dot:
            if (i + 1 < n && isDigit(s[i + 1]))
                start = Digit;
            break;
        default:
            break;
        }
        switch (start) {
        case Quote: {
            const int from = c == u'\'' ? i + 1 : i + 2;
            bool doubled = false;
            const int end = closingQuote(s, n, from, u'\'', &doubled);
            if (end < 0)
                unclosed(sql, from);
            Token& t = add(Tok::String, from, end - from);
            t.doubled = doubled;
            t.national = c != u'\'';
            t.close = u'\'';
            t.literal = literals++;
            i = end + 1;
            break;
        }
        case Bracket:
        case DoubleQuote: {
            const char16_t close = c == u'[' ? u']' : u'"';
            bool doubled = false;
            const int end = closingQuote(s, n, i + 1, close, &doubled);
            if (end < 0)
                unclosed(sql, i + 1);
            if (std::find(s + i + 1, s + end, char16_t(0)) != s + end)
                nulCharacter();
            Token& t = add(Tok::QuotedName, i + 1, end - i - 1);
            t.doubled = doubled;
            t.close = close;
            i = end + 1;
            break;
        }
        case Digit: {
            int j = i;
            while (j < n && isDigit(s[j])) ++j;
            if (j < n && s[j] == u'.') { ++j; while (j < n && isDigit(s[j])) ++j; }
            if (j < n && (s[j] == u'e' || s[j] == u'E')) {
                int k = j + 1;
                if (k < n && (s[k] == u'+' || s[k] == u'-')) ++k;
                if (k < n && isDigit(s[k])) {
                    j = k;
                    while (j < n && isDigit(s[j])) ++j;
                }
            }
            add(Tok::Number, i, j - i).literal = literals++;
            i = j;
            break;
        }
        case At: {
            int j = i + 1;
            if (j < n && s[j] == u'@') ++j;
            while (j < n && isWordPart(s[j])) ++j;
            add(Tok::Variable, i, j - i);
            i = j;
            break;
        }
        case Nul: nulCharacter();
        case LParen: add(Tok::LParen, i++, 1); break;
        case RParen: add(Tok::RParen, i++, 1); break;
        case Comma: add(Tok::Comma, i++, 1); break;
        case Semicolon: add(Tok::Semicolon, i++, 1); break;
        case Dot: add(Tok::Dot, i++, 1); break;
        default: {
            int length = 1;
            if (i + 1 < n) {
                const char16_t d = s[i + 1];
                if ((c == u'<' && (d == u'=' || d == u'>')) || (c == u'>' && d == u'=')
                    || (c == u'!' && (d == u'=' || d == u'<' || d == u'>')))
                    length = 2;
            }
            add(Tok::Op, i, length);
            i += length;
            break;
        }
        }
    }
}

size_t tokenizeAfter(const QString& beforeText, const std::vector<Token>& before, const QString& text,
                     std::vector<Token>& out)
{
    out.clear();
    const char16_t* was = reinterpret_cast<const char16_t*>(beforeText.constData());
    const char16_t* now = reinterpret_cast<const char16_t*>(text.constData());
    const qsizetype limit = std::min(beforeText.size(), text.size());
    qsizetype common = 0;
    for (std::uint64_t a = 0, b = 0; common + 4 <= limit; common += 4) {
        std::memcpy(&a, was + common, sizeof a);
        std::memcpy(&b, now + common, sizeof b);
        if (a != b)
            break;
    }
    while (common < limit && was[common] == now[common])
        ++common;
    int at = 0;
    size_t same = 0;
    for (; same < before.size(); ++same) {
        const Token& t = before[same];
        const int end = t.end(beforeText);
        if (end + 2 >= common)
            break;
        Token& copy = out.emplace_back(t);
        copy.text = QStringView(now + (t.text.utf16() - was), t.text.size());
        at = end;
    }
    tokenizeFrom(text, at, out);
    return same;
}

std::vector<std::pair<int, int>> listItems(const std::vector<Token>& tokens, const std::vector<int>& close, int b, int e)
{
    std::vector<std::pair<int, int>> out;
    int start = b;
    for (int i = b; i < e; ++i) {
        if (close[size_t(i)] > i)
            i = close[size_t(i)];
        else if (tokens[size_t(i)].is(Tok::Comma)) {
            out.emplace_back(start, i);
            start = i + 1;
        }
    }
    out.emplace_back(start, e);
    return out;
}

int pastGroup(const std::vector<Token>& t, const std::vector<int>& close, int i)
{
    const int n = int(t.size());
    if (i < n && t[size_t(i)].is(Tok::LParen) && close[size_t(i)] > i)
        return close[size_t(i)] + 1;
    if (i < n && t[size_t(i)].isWord(u"CASE")) {
        int depth = 0;
        for (int j = i; j < n; ++j) {
            if (t[size_t(j)].is(Tok::LParen) && close[size_t(j)] > j)
                j = close[size_t(j)];
            else if (t[size_t(j)].isWord(u"CASE"))
                ++depth;
            else if (t[size_t(j)].isWord(u"END") && --depth == 0)
                return j + 1;
        }
        return n;
    }
    return i + 1;
}

int pastName(const std::vector<Token>& t, int i, int e)
{
    if (i >= e || !t[size_t(i)].isName())
        return i;
    ++i;
    for (int owners = 0; owners < 2 && i + 1 < e && t[size_t(i)].is(Tok::Dot) && t[size_t(i + 1)].isName(); ++owners)
        i += 2;
    return i;
}

} // namespace ado::sqlite
