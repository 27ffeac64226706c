/*
 * Test double for the dialog seam. Constructing it installs it and keeps the implementation it
 * replaced; destroying it puts that one back. Each box shown is first recorded, then checked by
 * take against the front of the expected queue, which hands back the scripted answer or reports
 * through fail.
 */
#include "ScriptedDialogs.h"
#include <cstdio>
#include <cstdlib>

namespace ui {

ScriptedDialogs::ScriptedDialogs() { m_previous = installDialogs(this); }
// Nested instances must be destroyed in reverse order of creation, or a destroyed one stays
// installed.
ScriptedDialogs::~ScriptedDialogs() { installDialogs(m_previous); }

ScriptedDialogs& ScriptedDialogs::expectMessage(int answer, const QString& textPart)
{
    m_expected.push_back({QStringLiteral("message"), textPart, answer, std::nullopt});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::expectInput(std::optional<QString> answer, const QString& promptPart)
{
    m_expected.push_back({QStringLiteral("input"), promptPart, 0, std::move(answer)});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::expectFile(const QString& path)
{
    m_expected.push_back({QStringLiteral("file"), QString(), 0, path});
    return *this;
}

QStringList ScriptedDialogs::messageTexts() const
{
    QStringList out;
    for (const Shown& s : m_shown)
        if (s.kind == QLatin1String("message"))
            out << s.text;
    return out;
}

void ScriptedDialogs::fail(const QString& what)
{
    if (onFailure) {
        onFailure(what);
        return;
    }
    std::fprintf(stderr, "ScriptedDialogs: %s\n", qPrintable(what));
    // Without a hook, the first mismatch stops the test process.
    std::abort();
}

bool ScriptedDialogs::take(const QString& kind, const QString& text, Expected* out)
{
    if (m_expected.empty()) {
        fail(QStringLiteral("unexpected %1 box: \"%2\"").arg(kind, text));
        return false;
    }
    Expected e = m_expected.front();
    // The front expectation is used up even when it does not match, so every box shown consumes
    // exactly one.
    m_expected.pop_front();
    // Example: expectMessage(vbYes, "borrar") matches a message box reading "¿Desea borrar?" but
    // not an input box with that prompt.
    if (e.kind != kind || (!e.textPart.isEmpty() && !text.contains(e.textPart))) {
        fail(QStringLiteral("expected a %1 box containing \"%2\", got a %3 box: \"%4\"")
                 .arg(e.kind, e.textPart, kind, text));
        return false;
    }
    *out = e;
    return true;
}

int ScriptedDialogs::message(const QString& text, int style, const QString& title)
{
    m_shown.push_back({QStringLiteral("message"), text, title, style});
    Expected e;
    // Any mismatch answers as Cancel (2). Input boxes give nullopt and file dialogs give an empty
    // path.
    return take(QStringLiteral("message"), text, &e) ? e.answer : int(vbCancel);
}

std::optional<QString> ScriptedDialogs::input(const QString& prompt, const QString& title, const QString&)
{
    m_shown.push_back({QStringLiteral("input"), prompt, title, 0});
    Expected e;
    return take(QStringLiteral("input"), prompt, &e) ? e.text : std::nullopt;
}

QString ScriptedDialogs::openFile(const FileRequest& request)
{
    m_shown.push_back({QStringLiteral("file"), request.filter, request.title, 0});
    Expected e;
    return take(QStringLiteral("file"), request.filter, &e) ? e.text.value_or(QString()) : QString();
}

// Save dialogs are recorded and matched as "file" boxes, so expectFile serves both kinds.
QString ScriptedDialogs::saveFile(const FileRequest& request) { return openFile(request); }

void ScriptedDialogs::verify()
{
    for (const Expected& e : m_expected)
        fail(QStringLiteral("expected %1 box containing \"%2\" was never shown").arg(e.kind, e.textPart));
    // The queue is emptied, so a second verify reports nothing again.
    m_expected.clear();
}

} // namespace ui
