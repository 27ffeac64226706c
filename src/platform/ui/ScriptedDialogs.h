#pragma once
// Dialogs for tests: each box is answered from a queue of expected boxes and
// recorded. A box nobody expected is reported through the failure hook (the test
// support library turns it into a test failure) and answered with Cancel.
#include "Dialogs.h"
#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

namespace ui {

class ScriptedDialogs : public Dialogs {
public:
    struct Shown {
        QString kind;  // "message", "input", "open", "save"
        QString text;
        QString title;
        int style = 0;
    };

    ScriptedDialogs();
    ~ScriptedDialogs() override;

    // Expects one message box whose text contains `textPart` (any when empty)
    // and answers it with `answer`.
    ScriptedDialogs& expectMessage(int answer, const QString& textPart = QString());
    // Expects an input box; nullopt answers with Cancel.
    ScriptedDialogs& expectInput(std::optional<QString> answer, const QString& promptPart = QString());
    // Expects a file dialog; "" answers with Cancel.
    ScriptedDialogs& expectFile(const QString& path);

    const std::vector<Shown>& shown() const { return m_shown; }
    QStringList messageTexts() const;
    bool allConsumed() const { return m_expected.empty(); }
    std::size_t pending() const { return m_expected.size(); }
    void clear() { m_expected.clear(); m_shown.clear(); }

    // Called with a description of each box nobody expected, and of expectations
    // left over when the object is checked with verify().
    std::function<void(const QString&)> onFailure;
    void verify();

    int message(const QString& text, int style, const QString& title) override;
    std::optional<QString> input(const QString& prompt, const QString& title, const QString& defaultText) override;
    QString openFile(const FileRequest& request) override;
    QString saveFile(const FileRequest& request) override;

private:
    struct Expected {
        QString kind;
        QString textPart;
        int answer = 0;
        std::optional<QString> text;
    };
    bool take(const QString& kind, const QString& text, Expected* out);
    void fail(const QString& what);

    std::deque<Expected> m_expected;
    std::vector<Shown> m_shown;
    Dialogs* m_previous = nullptr;
};

} // namespace ui
