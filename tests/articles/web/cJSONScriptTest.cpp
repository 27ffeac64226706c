/*
 * Runs JSON scripts through cJSONScript::Eval, which joins the output of each element of the
 * script. Plain texts and null are written as they are; command objects such as set, get, if,
 * switch, print, Exec, return, alert and input produce their own output. Variables live in the
 * object across Eval calls. Dialogs go through TestDialogs, so the expected messages and answers
 * are queued before the script runs. A text that fails to parse shows a 'Parser Error' message and
 * yields an empty result, while refused elements throw RuntimeError with a number.
 */
#include "TestDialogs.h"
#include "articles/web/cJSONScript.h"
#include "platform/runtime/RuntimeError.h"
#include <gtest/gtest.h>

namespace {

// Returns the number of the RuntimeError that Eval throws, or 0 when Eval finishes; other
// exception types pass through.
long errorOf(cJSONScript& s, const QString& script)
{
    try {
        s.Eval(script);
    } catch (const RuntimeError& e) {
        return e.Number();
    }
    return 0;
}

TEST(JsonScript, RunsTheClosedSetOfCommands)
{
    struct Case { const char* script; const char* output; };
    // 'if' compares as text, ignoring case for eq: '10' gt '9' is false because '1' sorts before
    // '9', and 'ABC' eq 'abc' is true. An unknown type takes the false branch. print and Exec are
    // not carried out but written back as <%PRINT(...)%> and <%EXEC(...)%>, with object values
    // joined by commas. A set or get whose value is not an object writes nothing, and 1.50 inside
    // a node is written as 1.5.
    const Case cases[] = {
        {"['Hello', null]", "Hellonull"},
        {"[{'set':{'name':'x','value':'5'}}, {'get':{'name':'x'}}]", "5"},
        {"[{'get':{'name':'y','default':'none'}}]", "none"},
        {"[{'if':{'value1':'10','value2':'9','type':'gt','true':'yes','false':'no'}}]", "no"},
        {"[{'if':{'value1':'b','value2':'a','type':'gt','true':'yes','false':'no'}}]", "yes"},
        {"[{'if':{'value1':'a','value2':'a','type':'gte','true':'yes','false':'no'}}]", "yes"},
        {"[{'if':{'value1':'a','value2':'b','type':'lte','true':'yes','false':'no'}}]", "yes"},
        {"[{'if':{'value1':'ABC','value2':'abc','type':'eq','true':'same','false':'diff'}}]", "same"},
        {"[{'if':{'value1':'a','value2':'a','type':'other','true':'same','false':'diff'}}]", "diff"},
        {"[{'switch':{'case':'B','default':'?','items':[{'case':'a','return':'1'},{'case':'b','return':'2'}]}}]", "2"},
        {"[{'switch':{'case':'z','default':'?','items':[{'case':'a','return':'1'}]}}]", "?"},
        {"[{'print':{'a':'x','b':'y'}}]", "<%PRINT(x,y)%>"},
        {"[{'print':'z'}]", "<%PRINT(z)%>"},
        {"[{'Exec':{'cmd':'rm -rf /'}}]", "<%EXEC(rm -rf /)%>"},
        {"[{'return':'abc'}]", "abc"},
        {"[{'if':{'value1':{'get':{'name':'x'}},'value2':'5','type':'eq','true':['n',1.50],'false':'no'}}]", "n1.5"},
        {"[['a',['b']], {'set':'loose'}, {'get':'loose'}]", "ab"},
        {"{}", ""},
    };
    TestDialogs dialogs;
    cJSONScript s;
    for (const Case& c : cases)
        EXPECT_EQ(s.Eval(QString::fromUtf8(c.script)), QString::fromUtf8(c.output)) << c.script;
    // Variables outlive the script that set them.
    EXPECT_EQ(s.Eval(QStringLiteral("[{'get':{'name':'x'}}]")), QStringLiteral("5"));
}

TEST(JsonScript, TalksThroughTheDialogSeamAndRefusesBadScripts)
{
    TestDialogs dialogs;
    // Answers are consumed in the order the script asks for them; a nullopt input adds nothing to
    // the output, so the second input leaves '<Ana>'.
    dialogs.expectMessage(ui::vbOK, QStringLiteral("hi there"));
    dialogs.expectInput(QStringLiteral("Ana"), QStringLiteral("Name?"));
    dialogs.expectInput(std::nullopt, QStringLiteral("Again?"));
    dialogs.expectMessage(ui::vbOK, QStringLiteral("Invalid JSON"));
    dialogs.expectMessage(ui::vbOK, QStringLiteral("Missing ']'"));
    cJSONScript s;
    EXPECT_EQ(s.Eval(QStringLiteral("[{'alert':{'message':'hi there','title':'T'}}, 'ok']")), QStringLiteral("ok"));
    EXPECT_EQ(s.Eval(QStringLiteral("['<', {'input':{'prompt':'Name?','title':'Q','default':'x'}}, {'input':{'prompt':'Again?'}}, '>']")),
              QStringLiteral("<Ana>"));
    // A script that is neither a list nor an object returns an empty string after the 'Invalid
    // JSON' message, and an unclosed list does the same with Missing ']'.
    EXPECT_EQ(s.Eval(QStringLiteral("'text'")), QString());
    EXPECT_EQ(s.Eval(QStringLiteral("['open'")), QString());
    const auto& shown = dialogs.shown();
    ASSERT_EQ(shown.size(), 5u);
    // The alert uses its own title with the information style, while the parser error is titled
    // 'Parser Error' with the exclamation style.
    EXPECT_EQ(shown[0].title, QStringLiteral("T"));
    EXPECT_EQ(shown[0].style, ui::vbInformation);
    EXPECT_EQ(shown[3].title, QStringLiteral("Parser Error"));
    EXPECT_EQ(shown[3].style, ui::vbExclamation);
}

TEST(JsonScript, DeepScriptsAndFailuresLeaveTheObjectUsable)
{
    TestDialogs dialogs;
    cJSONScript s;
    QString deep = QStringLiteral("'a'");
    // 49 rounds of wrapping plus the outer list give 50 nested lists holding 50 'a's. Only the
    // first 41 are written, followed by the nesting message twice.
    for (int i = 0; i < 49; ++i)
        deep = QStringLiteral("'a', [") + deep + u']';
    deep = u'[' + deep + u']';
    const QString message = QStringLiteral("ERROR: Nesting level exceeded.");
    EXPECT_EQ(s.Eval(deep), QString(41, u'a') + message + message);

    // Numbers and Booleans are refused only as elements of the script itself;
    // inside a node they are written as text.
    EXPECT_EQ(errorOf(s, QStringLiteral("[1]")), 424);
    EXPECT_EQ(errorOf(s, QStringLiteral("[true]")), 424);
    EXPECT_EQ(errorOf(s, QStringLiteral("{'a':1}")), 424);
    EXPECT_EQ(s.Eval(QStringLiteral("[[1, true]]")), QStringLiteral("1true"));

    struct Bad { const char* script; long error; };
    // A number for return and an unknown command give 424, while a text where switch needs a list
    // of items and an object for return give 13.
    const Bad bad[] = {
        {"[{'return':5}]", 424}, {"[{'x':null}]", 424},
        {"[{'switch':{'case':'a','items':'no list'}}]", 13}, {"[{'return':{'a':1}}]", 13},
    };
    for (const Bad& b : bad) {
        // Each failure starts 30 levels down; the depth must come back every time.
        QString script = QString::fromUtf8(b.script);
        for (int i = 0; i < 30; ++i)
            script = u'[' + script + u']';
        EXPECT_EQ(errorOf(s, script), b.error) << b.script;
    }
    QString forty = QStringLiteral("'ok'");
    // 40 wraps plus the outer list make 41 levels, which must still evaluate after all the
    // failures above, so every failure gave its depth back.
    for (int i = 0; i < 40; ++i)
        forty = u'[' + forty + u']';
    EXPECT_EQ(s.Eval(u'[' + forty + u']'), QStringLiteral("ok"));
}

} // namespace
