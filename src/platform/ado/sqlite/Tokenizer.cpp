#include "Tokenizer.h"
#include <array>

namespace ado::sqlite {

namespace {

// Which ASCII characters continue a word; others are asked of QChar. Every
// character of every statement sent passes here.
constexpr std::array<bool, 128> kWordPart = [] {
    std::array<bool, 128> table{};
    for (int c = 0; c < 128; ++c)
        table[size_t(c)] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'
            || c == '#' || c == '$';
    return table;
}();

bool isWordStart(QChar c) { return c.isLetter() || c == u'_' || c == u'#'; }
inline bool isWordPart(QChar c)
{
    const char16_t u = c.unicode();
    return u < 128 ? kWordPart[u] : c.isLetterOrNumber();
}

// Finds the end of a quoted run closed by `close`, where a doubled `close` stands
// for one. Returns the position of the closing quote, or -1 when it never closes.
int closingQuote(const QString& s, int from, QChar close, bool* doubled)
{
    const int n = s.size();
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

std::vector<Token> tokenize(const QString& s)
{
    std::vector<Token> out;
    out.reserve(s.size() / 4 + 4);
    int literals = 0;
    const int n = s.size();
    const QStringView all(s);
    int i = 0;
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) { ++i; continue; }
        if (c == u'-' && i + 1 < n && s[i + 1] == u'-') {
            while (i < n && s[i] != u'\n') ++i;
            continue;
        }
        if (c == u'/' && i + 1 < n && s[i + 1] == u'*') {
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
        Token t{Tok::Op, {}, false, 0, -1};
        if (c == u'\'' || ((c == u'N' || c == u'n') && i + 1 < n && s[i + 1] == u'\'')) {
            const int start = (c == u'\'') ? i + 1 : i + 2;
            const int end = closingQuote(s, start, u'\'', &t.doubled);
            if (end < 0)
                unclosed(s, start);
            t.kind = Tok::String;
            t.close = u'\'';
            t.text = all.mid(start, end - start);
            t.literal = literals++;
            i = end + 1;
        } else if (c == u'[' || c == u'"') {
            const int end = closingQuote(s, i + 1, c == u'[' ? u']' : u'"', &t.doubled);
            if (end < 0)
                unclosed(s, i + 1);
            t.kind = Tok::QuotedName;
            t.close = c == u'[' ? u']' : u'"';
            t.text = all.mid(i + 1, end - i - 1);
            if (t.text.contains(QChar(0)))
                nulCharacter();
            i = end + 1;
        } else if (c.isDigit() || (c == u'.' && i + 1 < n && s[i + 1].isDigit())) {
            int j = i;
            while (j < n && s[j].isDigit()) ++j;
            if (j < n && s[j] == u'.') { ++j; while (j < n && s[j].isDigit()) ++j; }
            if (j < n && (s[j] == u'e' || s[j] == u'E')) {
                int k = j + 1;
                if (k < n && (s[k] == u'+' || s[k] == u'-')) ++k;
                if (k < n && s[k].isDigit()) {
                    j = k;
                    while (j < n && s[j].isDigit()) ++j;
                }
            }
            t.kind = Tok::Number;
            t.text = all.mid(i, j - i);
            t.literal = literals++;
            i = j;
        } else if (isWordStart(c)) {
            int j = i + 1;
            while (j < n && isWordPart(s[j])) ++j;
            t.kind = Tok::Word;
            t.text = all.mid(i, j - i);
            i = j;
        } else if (c == u'@') {
            int j = i + 1;
            if (j < n && s[j] == u'@') ++j;
            while (j < n && isWordPart(s[j])) ++j;
            t.kind = Tok::Variable;
            t.text = all.mid(i, j - i);
            i = j;
        } else {
            switch (c.unicode()) {
            case 0: nulCharacter();
            case u'(': t.kind = Tok::LParen; break;
            case u')': t.kind = Tok::RParen; break;
            case u',': t.kind = Tok::Comma; break;
            case u';': t.kind = Tok::Semicolon; break;
            case u'.': t.kind = Tok::Dot; break;
            default: t.kind = Tok::Op; break;
            }
            int len = 1;
            if (t.kind == Tok::Op && i + 1 < n) {
                const QChar d = s[i + 1];
                if ((c == u'<' && (d == u'=' || d == u'>')) || (c == u'>' && d == u'=')
                    || (c == u'!' && (d == u'=' || d == u'<' || d == u'>')))
                    len = 2;
            }
            t.text = all.mid(i, len);
            i += len;
        }
        out.push_back(t);
    }
    return out;
}

} // namespace ado::sqlite
