/*
 * Keeps the Dialogs implementation that every box goes through. It starts at a console fallback
 * that prints the box and answers with its default. MsgBox, InputBox and InputBoxClave put the
 * application name in an empty title and forward the call. DoEvents pumps Qt's event queue and
 * keeps a nesting count that NivelBombeo reads.
 */
#include "Dialogs.h"
#include <QCoreApplication>
#include <cstdio>

namespace ui {

namespace {
class ConsoleDialogs final : public Dialogs {
public:
    int message(const QString& text, int style, const QString& title) override
    {
        const int answer = defaultAnswer(style);
        std::fprintf(stderr, "[%s] %s -> %d\n", qPrintable(title), qPrintable(text), answer);
        return answer;
    }
    std::optional<QString> input(const QString& prompt, const QString& title, const QString&) override
    {
        std::fprintf(stderr, "[%s] %s -> cancelled\n", qPrintable(title), qPrintable(prompt));
        return std::nullopt;
    }
    QString openFile(const FileRequest&) override { return QString(); }
    QString saveFile(const FileRequest&) override { return QString(); }
};

ConsoleDialogs g_console;
Dialogs* g_current = &g_console;
}

Dialogs& dialogs() { return *g_current; }

Dialogs* installDialogs(Dialogs* implementation)
{
    // The console fallback is returned as nullptr, so handing the result back to installDialogs
    // restores it.
    Dialogs* before = g_current == &g_console ? nullptr : g_current;
    g_current = implementation ? implementation : &g_console;
    return before;
}

int buttonsOf(int style) { return style & 7; }

int defaultAnswer(int style)
{
    // With both default bits set, the third button wins: style 768 gives column 2.
    const int which = (style & vbDefaultButton3) ? 2 : (style & vbDefaultButton2) ? 1 : 0;
    static const int answers[6][3] = {
        {vbOK, vbOK, vbOK}, {vbOK, vbCancel, vbCancel}, {vbAbort, vbRetry, vbIgnore},
        {vbYes, vbNo, vbCancel}, {vbYes, vbNo, vbNo}, {vbRetry, vbCancel, vbCancel}};
    const int b = buttonsOf(style);
    // Example: style 4+256 reads answers[4][1], which is vbNo. Button codes 6 and 7 use the OK
    // row.
    return answers[b <= 5 ? b : 0][which];
}

int MsgBox(const QString& prompt, int buttons, const QString& title)
{
    return dialogs().message(prompt, buttons, title.isEmpty() ? QCoreApplication::applicationName() : title);
}

QString InputBox(const QString& prompt, const QString& title, const QString& defaultText)
{
    return dialogs().input(prompt, title.isEmpty() ? QCoreApplication::applicationName() : title, defaultText)
        .value_or(QString());
}

QString InputBoxClave(const QString& prompt, const QString& title)
{
    return dialogs().inputSecret(prompt, title.isEmpty() ? QCoreApplication::applicationName() : title).value_or(QString());
}

namespace {
int g_nivelBombeo = 0;
}

void DoEvents()
{
    if (!QCoreApplication::instance())
        return;
    // The counter drops in the destructor, so a pump left by an exception still lowers it.
    struct Nivel {
        Nivel() { ++g_nivelBombeo; }
        ~Nivel() { --g_nivelBombeo; }
    } nivel;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

int NivelBombeo()
{
    return g_nivelBombeo;
}

} // namespace ui
