/*
 * Tests cStringBuilder's chunked buffer. Capacity starts at zero and grows only in whole multiples
 * of the chunk size, 8192 by default. Edits are checked against the current length and raise
 * RuntimeError numbers, Find is one-based, and HeapMinimize trims the spare room down to at most
 * one chunk.
 */
#include "articles/web/cStringBuilder.h"
#include "platform/runtime/RuntimeError.h"
#include <gtest/gtest.h>

namespace {

// Gives the number of the RuntimeError that f throws, or 0 when f returns.
long errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const RuntimeError& e) {
        return e.Number();
    }
    return 0;
}

TEST(StringBuilder, GrowsInWholeChunksNeverByDoubling)
{
    cStringBuilder sb;
    EXPECT_EQ(sb.Length(), 0);
    EXPECT_EQ(sb.Capacity(), 0);
    EXPECT_EQ(sb.ChunkSize(), 8192);
    EXPECT_EQ(sb.toString(), QString());
    sb.Append(u"abc");
    EXPECT_EQ(sb.Capacity(), 8192);
    // 3 + 10000 = 10003 characters need two chunks, so capacity becomes 16384 rather than a
    // doubled amount.
    sb.Append(QString(10000, u'x'));
    EXPECT_EQ(sb.Length(), 10003);
    EXPECT_EQ(sb.Capacity(), 16384);
    sb.AppendNL(QStringLiteral("z"));
    // AppendNL adds the text followed by CRLF.
    EXPECT_TRUE(sb.toString().endsWith(u"xz\r\n"));

    cStringBuilder small;
    small.ChunkSize(10);
    small.Append(QString(25, u'a'));
    EXPECT_EQ(small.Capacity(), 30);
    // 25 + 31 = 56 characters need six chunks of 10, so capacity jumps from 30 to 60 in one step.
    small.Insert(0, QString(31, u'b')); // nearly full: as many chunks as needed
    EXPECT_EQ(small.Length(), 56);
    EXPECT_EQ(small.Capacity(), 60);
    // A chunk size that is too large raises 6 and zero raises 5; either way the size stays at 10.
    EXPECT_EQ(errorOf([&] { small.ChunkSize(1 << 30); }), 6);
    EXPECT_EQ(errorOf([&] { small.ChunkSize(0); }), 5);
    EXPECT_EQ(small.ChunkSize(), 10);

    // Replacing the content keeps the existing capacity, while an empty replacement releases it
    // down to 0.
    sb.TheString(QStringLiteral("abc"));
    EXPECT_EQ(sb.Length(), 3);
    EXPECT_EQ(sb.Capacity(), 16384);
    sb.TheString(QString());
    EXPECT_EQ(sb.Capacity(), 0);
    EXPECT_EQ(sb.Length(), 0);
}

TEST(StringBuilder, InsertRemoveAndFindOnTheContentOnly)
{
    struct Case { const char* op; int index; int count; const char* text; const char* result; long error; };
    // Insert accepts positions 0 through Length. Remove needs a count of 0 or more that ends
    // within the content. Anything else raises 9 and leaves 'abc' as it was, and the capacity
    // stays at one chunk in every case.
    const Case cases[] = {
        {"insert", 0, 0, "x", "xabc", 0}, {"insert", 3, 0, "x", "abcx", 0}, {"insert", 4, 0, "x", "abc", 9},
        {"insert", -1, 0, "x", "abc", 9}, {"remove", 1, 1, "", "ac", 0}, {"remove", 2, 2, "", "abc", 9},
        {"remove", 3, 0, "", "abc", 0}, {"remove", 0, -1, "", "abc", 9}, {"remove", 0, 3, "", "", 0},
    };
    for (const Case& c : cases) {
        cStringBuilder sb;
        sb.Append(u"abc");
        const long e = errorOf([&] {
            if (QByteArray(c.op) == "insert")
                sb.Insert(c.index, QString::fromLatin1(c.text));
            else
                sb.Remove(c.index, c.count);
        });
        EXPECT_EQ(e, c.error) << c.op << c.index;
        EXPECT_EQ(sb.toString(), QLatin1String(c.result)) << c.op << c.index;
        EXPECT_EQ(sb.Capacity(), 8192);
    }

    cStringBuilder sb;
    sb.Append(u"abc");
    struct Find { const char* what; int start; int compare; int at; };
    // Find gives a one-based position or 0. Compare 1 ignores case and 0 matches exactly. The
    // start is one-based, so 'b' searched from 3 is not found, and a start of 0 still finds 'a' at
    // 1.
    const Find finds[] = {{"c", 1, 1, 3}, {"C", 1, 1, 3}, {"C", 1, 0, 0}, {"b", 3, 1, 0}, {"a", 0, 1, 1}, {" ", 1, 1, 0}};
    for (const Find& f : finds)
        EXPECT_EQ(sb.Find(QString::fromLatin1(f.what), f.start, f.compare), f.at) << f.what << f.start;
}

TEST(StringBuilder, HeapMinimizeKeepsAtMostOneChunkOfRoom)
{
    cStringBuilder sb;
    sb.Append(QString(30000, u'a'));
    // 30000 characters take four chunks, 32768. After 10 are left, HeapMinimize shrinks to one
    // chunk, and a second call changes nothing.
    EXPECT_EQ(sb.Capacity(), 32768);
    sb.Remove(0, 29990);
    sb.HeapMinimize();
    EXPECT_EQ(sb.Capacity(), 8192);
    EXPECT_EQ(sb.toString(), QString(10, u'a'));
    sb.HeapMinimize();
    EXPECT_EQ(sb.Capacity(), 8192);
    sb.Append(u"b");
    EXPECT_EQ(sb.toString(), QString(10, u'a') + u'b');
}

} // namespace
