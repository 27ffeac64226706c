/*
 * Checks that scripted dialogs answer MsgBox and InputBox from expectations queued in order,
 * record each box shown, and report unexpected, mismatched or unused boxes through onFailure; it
 * also checks ReentryGuard and the default answer a style picks.
 */
#include "platform/ui/ScriptedDialogs.h"
#include <gtest/gtest.h>

TEST(ScriptedDialogs, AnswersFromTheQueueAndRecords)
{
    ui::ScriptedDialogs d;
    // Queued in call order: the first expectation answers the message box with vbRetry, and the
    // second gives the input box its text.
    d.expectMessage(ui::vbRetry, QStringLiteral("Error")).expectInput(QStringLiteral("12"));
    EXPECT_EQ(ui::MsgBox(QStringLiteral("Ha ocurrido el Siguiente Error"), ui::vbAbortRetryIgnore + ui::vbCritical, QStringLiteral("T")), ui::vbRetry);
    EXPECT_EQ(ui::InputBox(QStringLiteral("Peso?")), QStringLiteral("12"));
    ASSERT_EQ(d.shown().size(), 2u);
    EXPECT_EQ(d.shown()[0].title, QStringLiteral("T"));
    EXPECT_EQ(d.shown()[0].style, 18);
    EXPECT_TRUE(d.allConsumed());
}

TEST(ScriptedDialogs, FailsOnABoxNobodyExpected)
{
    QStringList failures;
    {
        ui::ScriptedDialogs d;
        d.onFailure = [&](const QString& what) { failures << what; };
        // A box with nothing queued answers vbCancel and reports its text.
        EXPECT_EQ(ui::MsgBox(QStringLiteral("sorpresa")), ui::vbCancel);
        d.expectMessage(ui::vbOK, QStringLiteral("otro"));
        ui::MsgBox(QStringLiteral("distinto"));
        d.expectMessage(ui::vbOK);
        d.verify();
    }
    ASSERT_EQ(failures.size(), 3);
    EXPECT_TRUE(failures[0].contains(QStringLiteral("sorpresa")));
    EXPECT_TRUE(failures[1].contains(QStringLiteral("otro")));
    EXPECT_TRUE(failures[2].contains(QStringLiteral("never shown")));
}

TEST(ScriptedDialogs, ReentryGuardAdmitsOneCaller)
{
    bool busy = false;
    ui::ReentryGuard outer(busy);
    EXPECT_TRUE(outer.entered());
    {
        ui::ReentryGuard inner(busy);
        // busy is already set, so the inner guard is refused and leaves the flag as it found it.
        EXPECT_FALSE(inner.entered());
    }
    EXPECT_TRUE(busy);
}

TEST(Dialogs, DefaultAnswers)
{
    EXPECT_EQ(ui::defaultAnswer(ui::vbYesNo + ui::vbDefaultButton2), ui::vbNo);
    EXPECT_EQ(ui::defaultAnswer(ui::vbAbortRetryIgnore), ui::vbAbort);
    EXPECT_EQ(ui::defaultAnswer(ui::vbOKOnly + ui::vbCritical), ui::vbOK);
}
