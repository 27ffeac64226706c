#include "TextFold.h"
#include "FunctionGuard.h"
#include <array>
#include <cstring>
#include <memory>

namespace ado::sqlite {

namespace {

const std::array<char16_t, 0x10000>& foldTable()
{
    static const auto table = [] {
        auto t = std::make_unique<std::array<char16_t, 0x10000>>();
        for (char32_t u = 0; u < 0x10000; ++u) {
            const QChar c{char16_t(u)};
            if (u < 0x80) {
                (*t)[u] = (u >= 'A' && u <= 'Z') ? char16_t(u + 32) : char16_t(u);
                continue;
            }
            if (c.isSurrogate()) {
                (*t)[u] = char16_t(u);
                continue;
            }
            if (u == 0x00D1 || u == 0x00F1) { // Ñ ñ: a letter, not an accented n
                (*t)[u] = 0x00F1;
                continue;
            }
            const QString d = c.decomposition();
            QChar base = (!d.isEmpty() && c.decompositionTag() == QChar::Canonical) ? d[0] : c;
            (*t)[u] = base.toLower().unicode();
        }
        return t;
    }();
    return *table;
}

QStringView withoutTrailingBlanks(QStringView s)
{
    qsizetype n = s.size();
    while (n > 0 && s[n - 1] == u' ') --n;
    return s.left(n);
}

int compareUtf8Bytes(int lenA, const void* a, int lenB, const void* b) noexcept
{
    auto* pa = static_cast<const unsigned char*>(a);
    auto* pb = static_cast<const unsigned char*>(b);
    while (lenA > 0 && pa[lenA - 1] == ' ') --lenA;
    while (lenB > 0 && pb[lenB - 1] == ' ') --lenB;
    int i = 0;
    const int n = std::min(lenA, lenB);
    // Plain ASCII runs compare byte by byte; the first other byte hands the rest
    // to the full comparison.
    for (; i < n; ++i) {
        const unsigned char x = pa[i], y = pb[i];
        if ((x | y) & 0x80)
            break;
        const unsigned char fx = (x >= 'A' && x <= 'Z') ? x + 32 : x;
        const unsigned char fy = (y >= 'A' && y <= 'Z') ? y + 32 : y;
        if (fx != fy)
            return fx < fy ? -1 : 1;
    }
    if (i == n && ((i < lenA ? pa[i] : 0) | (i < lenB ? pb[i] : 0)) < 0x80)
        return lenA == lenB ? 0 : (lenA < lenB ? -1 : 1);
    // Every byte before i is a whole ASCII character on both sides, so the rest
    // starts at a character boundary.
    try {
        const QString ra = QString::fromUtf8(reinterpret_cast<const char*>(pa + i), lenA - i);
        const QString rb = QString::fromUtf8(reinterpret_cast<const char*>(pb + i), lenB - i);
        return compareText(ra, rb);
    } catch (...) { // out of memory: the engine cannot take an exception here
        return lenA == lenB ? 0 : (lenA < lenB ? -1 : 1);
    }
}

int collate(void*, int lenA, const void* a, int lenB, const void* b) noexcept
{
    return compareUtf8Bytes(lenA, a, lenB, b);
}

QString argText(sqlite3_value* v)
{
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return QString::fromUtf8(p, sqlite3_value_bytes(v));
}

void likeFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            return sqlite3_result_null(ctx);
    QChar escape;
    if (argc == 3) {
        const QString e = argText(argv[2]);
        if (e.size() != 1)
            return sqlite3_result_error(ctx, "[506] The invalid escape character was specified in a LIKE predicate.", -1);
        escape = e[0];
    }
    sqlite3_result_int(ctx, likeMatch(argText(argv[0]), argText(argv[1]), escape) ? 1 : 0);
}

// Matches a bracket class at pattern[p] ('[' already seen at p); returns the
// position after ']' or -1 when the class is not closed.
qsizetype matchClass(QStringView pattern, qsizetype p, QChar c, bool* matched)
{
    qsizetype i = p + 1;
    bool negate = false;
    if (i < pattern.size() && pattern[i] == u'^') {
        negate = true;
        ++i;
    }
    bool hit = false;
    bool first = true;
    while (i < pattern.size() && (pattern[i] != u']' || first)) {
        first = false;
        const QChar lo = foldChar(pattern[i]);
        if (i + 2 < pattern.size() && pattern[i + 1] == u'-' && pattern[i + 2] != u']') {
            const QChar hi = foldChar(pattern[i + 2]);
            if (c >= lo && c <= hi)
                hit = true;
            i += 3;
        } else {
            if (c == lo)
                hit = true;
            ++i;
        }
    }
    if (i >= pattern.size())
        return -1;
    *matched = hit != negate;
    return i + 1;
}

// One pattern element at p (an escaped character, "_", a bracket class or a plain
// character) against the folded character c: the position after the element, and
// whether it matched. "%" is not an element.
qsizetype matchElement(QStringView pat, qsizetype p, QChar c, QChar escape, bool* matched)
{
    const QChar pc = pat[p];
    if (!escape.isNull() && pc == escape && p + 1 < pat.size()) {
        *matched = c == foldChar(pat[p + 1]);
        return p + 2;
    }
    if (pc == u'_') {
        *matched = true;
        return p + 1;
    }
    if (pc == u'[') {
        const qsizetype next = matchClass(pat, p, c, matched);
        if (next >= 0)
            return next;
    }
    *matched = foldChar(pc) == c;
    return p + 1;
}

bool isWildcard(QStringView pat, qsizetype p, QChar escape)
{
    return pat[p] == u'%' && !(!escape.isNull() && escape == u'%' && p + 1 < pat.size());
}

// Every element but "%" takes exactly one character, so the match keeps only the
// last "%" seen: on a mismatch the text after it is tried one character later.
// That is linear in practice and O(pattern * text) at worst, however many "%".
bool likeIterative(QStringView pat, QStringView text, QChar escape)
{
    const QString folded = foldText(text);
    qsizetype p = 0, s = 0;
    qsizetype starP = -1, starS = 0;
    while (s < folded.size()) {
        if (p < pat.size() && isWildcard(pat, p, escape)) {
            while (p < pat.size() && isWildcard(pat, p, escape))
                ++p;
            starP = p;
            starS = s;
            continue;
        }
        if (p < pat.size()) {
            bool matched = false;
            const qsizetype next = matchElement(pat, p, folded[s], escape, &matched);
            if (matched) {
                p = next;
                ++s;
                continue;
            }
        }
        if (starP < 0)
            return false;
        p = starP;
        s = ++starS;
    }
    while (p < pat.size() && isWildcard(pat, p, escape))
        ++p;
    return p == pat.size();
}

} // namespace

QChar foldChar(QChar c) { return QChar(foldTable()[c.unicode()]); }

QString foldText(QStringView text)
{
    QString out(text.size(), Qt::Uninitialized);
    const auto& table = foldTable();
    for (qsizetype i = 0; i < text.size(); ++i)
        out[i] = QChar(table[text[i].unicode()]);
    return out;
}

int compareText(QStringView a, QStringView b)
{
    a = withoutTrailingBlanks(a);
    b = withoutTrailingBlanks(b);
    const auto& table = foldTable();
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = table[a[i].unicode()], y = table[b[i].unicode()];
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

int compareUtf8(int lenA, const void* a, int lenB, const void* b)
{
    return compareUtf8Bytes(lenA, a, lenB, b);
}

bool likeMatch(QStringView pattern, QStringView text, QChar escape)
{
    return likeIterative(pattern, text, escape);
}

void registerCollation(sqlite3* db)
{
    sqlite3_create_collation_v2(db, "SQLSRV", SQLITE_UTF8, nullptr, collate, nullptr);
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS; // usable in a schema the connection does not trust
    sqlite3_create_function_v2(db, "like", 2, flags, nullptr, guarded<likeFunction>, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "like", 3, flags, nullptr, guarded<likeFunction>, nullptr, nullptr, nullptr);
}

} // namespace ado::sqlite
