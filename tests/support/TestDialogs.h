#pragma once
// Scripted dialogs for one test: every box nobody expected, and every expected box
// never shown, fails the test.
#include "platform/ui/ScriptedDialogs.h"
#include <gtest/gtest.h>

class TestDialogs : public ui::ScriptedDialogs {
public:
    TestDialogs()
    {
        onFailure = [](const QString& what) { ADD_FAILURE() << what.toStdString(); };
    }
    ~TestDialogs() override { verify(); }
};
