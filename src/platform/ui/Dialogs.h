#pragma once
// The one seam every message box, input box and file dialog of the program goes
// through. Styles and answers keep the classic numeric codes:
//   buttons 0 OK, 1 OK/Cancel, 2 Abort/Retry/Ignore, 3 Yes/No/Cancel, 4 Yes/No,
//   5 Retry/Cancel; icons 16 stop, 32 question, 48 exclamation, 64 information;
//   256/512 make the second/third button the default.
//   answers 1 OK, 2 Cancel, 3 Abort, 4 Retry, 5 Ignore, 6 Yes, 7 No.
// The program installs the Qt implementation; tests install the scripted one.
#include <QString>
#include <memory>
#include <optional>

namespace ui {

enum Style : int {
    vbOKOnly = 0, vbOKCancel = 1, vbAbortRetryIgnore = 2, vbYesNoCancel = 3, vbYesNo = 4, vbRetryCancel = 5,
    vbCritical = 16, vbQuestion = 32, vbExclamation = 48, vbInformation = 64,
    vbDefaultButton2 = 256, vbDefaultButton3 = 512
};
enum Reply : int { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

struct FileRequest {
    QString title;
    QString filter;   // "Description|*.ext" pairs separated by "|"
    QString folder;
    QString fileName; // proposed name
};

class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual int message(const QString& text, int style, const QString& title) = 0;
    // nullopt when the operator cancelled
    virtual std::optional<QString> input(const QString& prompt, const QString& title, const QString& defaultText) = 0;
    // An input box for a password: what is typed is not shown. Without a screen to
    // hide it on, the plain input box.
    virtual std::optional<QString> inputSecret(const QString& prompt, const QString& title) { return input(prompt, title, QString()); }
    // "" when cancelled
    virtual QString openFile(const FileRequest& request) = 0;
    virtual QString saveFile(const FileRequest& request) = 0;
};

// The installed implementation. Until one is installed, a console one is used that
// writes each box to stderr and answers with its default button.
Dialogs& dialogs();
// Installs an implementation (ownership stays with the caller); nullptr restores
// the console one. Returns the one that was installed before.
Dialogs* installDialogs(Dialogs* implementation);

// The forms the program's code calls.
int MsgBox(const QString& prompt, int buttons = vbOKOnly, const QString& title = QString());
QString InputBox(const QString& prompt, const QString& title = QString(), const QString& defaultText = QString());
// The input box for a password ("" when cancelled).
QString InputBoxClave(const QString& prompt, const QString& title = QString());

// The buttons of a style, and the answer a box gives when closed with Esc/default.
int defaultAnswer(int style);
int buttonsOf(int style);

// Lets pending window events, timer ticks and serial replies run.
void DoEvents();
// How many DoEvents run now, one inside another. What a pump runs (a timer, the
// port, a window event) runs one level deeper than the work that pumped, so a
// box it asks for is told apart from the boxes of that work.
int NivelBombeo();

// Guards a handler that DoEvents could enter again while it is still running.
class ReentryGuard {
public:
    explicit ReentryGuard(bool& busy) : m_busy(busy), m_entered(!busy) { if (m_entered) m_busy = true; }
    ~ReentryGuard() { if (m_entered) m_busy = false; }
    bool entered() const { return m_entered; }
    ReentryGuard(const ReentryGuard&) = delete;
    ReentryGuard& operator=(const ReentryGuard&) = delete;
private:
    bool& m_busy;
    bool m_entered;
};

} // namespace ui
