/*
 * Checks the JSON reader against a table of inputs. Each case compares a dump of the value tree
 * and the exact error text JSON::ParseErrors returns. That error text belongs to the last Parse on
 * the calling thread, so a reading on another thread leaves it as it was. Further tests check that
 * numbers come back as exact decimals that convert to Money, that member lookup matches keys
 * exactly, and that nesting past 256 levels stops with one error line.
 */
#include "articles/web/JSON.h"
#include "platform/runtime/Regional.h"
#include <gtest/gtest.h>
#include <thread>

namespace {

// A compact, unambiguous picture of a value for comparisons.
QString dump(const JsonValue& v)
{
    // Gives each kind its own spelling so a whole tree compares as one string: Empty prints
    // 'empty', which keeps it apart from Null. Texts are quoted, and members appear in the order
    // members() yields them.
    switch (v.kind()) {
    case JsonValue::Empty: return QStringLiteral("empty");
    case JsonValue::Null: return QStringLiteral("null");
    case JsonValue::Boolean: return v.boolean() ? QStringLiteral("true") : QStringLiteral("false");
    // Numbers print through their own toString, so the cases expect '1e5' as 100000 and a '.' even
    // while the Spanish regional setting is active.
    case JsonValue::Number: return v.number().toString();
    case JsonValue::Text: return u'"' + v.text() + u'"';
    case JsonValue::Dictionary: {
        QStringList parts;
        for (const auto& [k, m] : v.members())
            parts << k + u':' + dump(m);
        return u'{' + parts.join(u',') + u'}';
    }
    case JsonValue::List: {
        QStringList parts;
        // List items are indexed from 1 through count(), so an empty list runs no iteration and
        // dumps as '[]'.
        for (int i = 1; i <= v.count(); ++i)
            parts << dump(v.item(i));
        return u'[' + parts.join(u',') + u']';
    }
    }
    // Reached only when kind() returns a value outside the cases above.
    return QString();
}

// The expected duplicate-key message, stored as UTF-8 and converted with fromUtf8 because it holds
// a non-ASCII letter.
const char* const kDup = "Esta clave ya está asociada con un elemento de esta colección";

TEST(JsonReader, ReadsLenientTextAndDescribesEveryProblemInItsLine)
{
    Regional::set(Regional::spanish()); // decimal comma: JSON numbers still use "."
    struct Case { QString in; QString value; QString errors; };
    const QString dup = QString::fromUtf8(kDup);
    // Each row gives the input, the expected dump and the exact error text, with one
    // CRLF-terminated line per problem. Loose input is accepted: single quotes, bare keys, missing
    // commas, comments, a wrapping parenthesis and trailing text. A problem keeps whatever was
    // read before it. For example, '{'a':tru}' stores false for a, then reads 'tru}' as another
    // key with an empty value, and ends with Missing '}', which gives two lines. A bad item inside
    // a member adds one line per enclosing key, innermost first.
    const Case cases[] = {
        {"", "empty", "Invalid JSON"},
        {"   \r\n", "empty", "Invalid JSON"},
        {"5", "empty", "Invalid JSON"},
        {"'x'", "empty", "Invalid JSON"},
        {"{}", "{}", ""},
        {"[]", "[]", ""},
        {"{a:1, 'b':'x', 'c':[true,null]}", "{a:1,b:\"x\",c:[true,null]}", ""},
        {"{'a':1 'b':2}", "{a:1,b:2}", ""},
        {"[1 2]", "[1,2]", ""},
        {"/* note */ {'a':1} // end", "{a:1}", ""},
        {"({'a':1})", "{a:1}", ""},
        {"// first\n[1] trailing text", "[1]", ""},
        {"{'a':'x\\u0041\\n'}", "{a:\"xA\n\"}", ""},
        {"['\\q\\'\\\"\\/\\t', \"it's\", '\\u 41x', '\\u00e9', '\\uFFFF']",
         QStringLiteral("[\"q'\"/\t\",\"it's\",\"A\",\"\u00e9\",\"\uFFFF\"]"), ""},
        {"{'k':12.5, 'm':1e5, 'n':-0.25, 'o':0.1}", "{k:12.5,m:100000,n:-0.25,o:0.1}", ""},
        {"{'first name':1, \"q:k\":2, 'x' : 3}", "{firstname:1,q:k:2,x:3}", ""},
        {"{z:1,a:2,m:3}", "{z:1,a:2,m:3}", ""},
        {"{'a':1", "{a:empty}", "Missing '}': {'a':1\r\n"},
        {"[1", "[empty]", "Missing ']': [1\r\n"},
        {"['abc\\", "[\"abc\"]", "Missing ']': ['abc\\\r\n"},
        {"{\"a\":\"cut short", "{a:\"cut short\"}", "Missing '}': {\"a\":\"cut short\r\n"},
        {"{'a':1,'a':2}", "{a:1}", dup + ": a\r\n"},
        {"[1,]", "[1]", "No coinciden los tipos: ]\r\n"},
        {"[T]", "[]", "No coinciden los tipos: T]\r\n"},
        {"[1e999, 2]", "[]", "Desbordamiento: , 2]\r\n"},
        {"{'a':[1,-],'b':2}", "{a:[1]}", "No coinciden los tipos: ],'b':2}\r\nNo coinciden los tipos: a\r\n"},
        {"{'a':{'b':[1,x]},'c':1}", "{a:{b:[1]}}", "No coinciden los tipos: x]},'c':1}\r\nNo coinciden los tipos: b\r\nNo coinciden los tipos: a\r\n"},
        {"{'a':tru}", "{a:false,tru}:empty}", "Invalid Boolean at position 6 : tru}\r\nMissing '}': {'a':tru}\r\n"},
        {"{'a':nul}", "{a:empty,nul}:empty}", "Invalid null value at position 6 : nul}\r\nMissing '}': {'a':nul}\r\n"},
        {"[t,t,t]", "[]", "Invalid Boolean at position 2 : t,t,t]\r\nInvalid Boolean: t,t,t]\r\n"},
        {"[1,nil,3]", "[1]", "Invalid null value at position 4 : nil,3]\r\nInvalid null value: nil,3]\r\n"},
        {"{'a' 1}", "{a:1}", "Invalid Key at position 6 : a\r\n"},
    };
    // Each case follows a reading that met a problem: ParseErrors belongs to the
    // last reading only.
    for (const Case& c : cases) {
        // Parsing 'stale' fails first, so a case that expects no errors shows that every Parse
        // replaces the previous error text.
        JSON::Parse(QStringLiteral("stale"));
        const JsonValue v = JSON::Parse(c.in);
        EXPECT_EQ(dump(v), c.value) << c.in.toStdString();
        EXPECT_EQ(JSON::ParseErrors(), c.errors) << c.in.toStdString();
    }
    // Restores the default regional settings so later tests don't inherit the decimal comma.
    Regional::set(Regional());
}

TEST(JsonReader, TheErrorTextStaysUntilTheNextReadingOnItsThread)
{
    JSON::Parse(QStringLiteral("{'a':1"));
    // The worker thread sees only its own reading: after '{}' its error text is empty, and the
    // main thread's text stays untouched.
    std::thread([] {
        JSON::Parse(QStringLiteral("{}"));
        EXPECT_EQ(JSON::ParseErrors(), QString());
    }).join();
    EXPECT_EQ(JSON::ParseErrors(), QStringLiteral("Missing '}': {'a':1\r\n"));
    // Reading ParseErrors does not clear it; only the next Parse on the same thread replaces it.
    EXPECT_EQ(JSON::ParseErrors(), QStringLiteral("Missing '}': {'a':1\r\n")) << "reading it changes nothing";
    JSON::Parse(QStringLiteral("[1]"));
    EXPECT_EQ(JSON::ParseErrors(), QString());
}

TEST(JsonReader, NumbersAreExactDecimals)
{
    const JsonValue v = JSON::Parse(QStringLiteral("{'p':1999.99,'q':0.1}"));
    Money m;
    // 1999.99 converts to Money with a scaled value of 19999900, that is 1999.99 × 10000, with no
    // binary rounding.
    ASSERT_TRUE(v.member(QStringLiteral("p")).number().toMoney(&m));
    EXPECT_EQ(m.scaled(), 19999900);
    EXPECT_EQ(v.member(QStringLiteral("q")).number().toString(), QStringLiteral("0.1"));
    // member() gives an Empty value for an absent key instead of failing.
    EXPECT_EQ(v.member(QStringLiteral("missing")).kind(), JsonValue::Empty);
    EXPECT_EQ(v.member(QStringLiteral("P")).kind(), JsonValue::Empty); // keys are exact
}

TEST(JsonReader, DeepNestingEndsWithOneLineInsteadOfTheStack)
{
    // A reader that recursed once per level would need 100000 frames for this input. Instead the
    // reader stops at level 257 and still returns the outer List.
    const QString deep(100000, u'[');
    const JsonValue v = JSON::Parse(deep);
    EXPECT_EQ(v.kind(), JsonValue::List);
    EXPECT_EQ(JSON::ParseErrors(), QStringLiteral("Nesting deeper than 256 levels at position 257\r\n"));

    QString objects;
    // Repeating '{a:' puts each level inside a key's value, so the failing position differs from
    // the list case; only the message prefix and the single CRLF are checked.
    for (int i = 0; i < 300; ++i)
        objects += QStringLiteral("{a:");
    JSON::Parse(objects);
    const QString errors = JSON::ParseErrors();
    EXPECT_TRUE(errors.startsWith(u"Nesting deeper than 256 levels at position ")) << errors.toStdString();
    EXPECT_EQ(errors.count(u"\r\n"), 1);

    // Exactly 256 levels is allowed: the dump is 256 '[' plus 256 ']', 512 characters, with no
    // error.
    const QString allowed = QString(256, u'[') + QString(256, u']');
    EXPECT_EQ(dump(JSON::Parse(allowed)).size(), 512);
    EXPECT_EQ(JSON::ParseErrors(), QString());
}

} // namespace
