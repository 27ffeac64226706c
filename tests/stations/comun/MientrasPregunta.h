#pragma once
// Another program's work done while a station's box is up (the operator reading
// a question before answering it): the first box whose text holds `texto` runs
// `entretanto` before the test's scripted dialogs answer it. Installed over
// those dialogs for the object's life.
#include "platform/ui/Dialogs.h"
#include <QString>
#include <functional>
#include <optional>
#include <utility>

class MientrasPregunta : public ui::Dialogs {
public:
    MientrasPregunta(QString texto, std::function<void()> entretanto)
        : m_texto(std::move(texto)), m_entretanto(std::move(entretanto)), m_guion(ui::installDialogs(this))
    {
    }
    ~MientrasPregunta() override { ui::installDialogs(m_guion); }
    MientrasPregunta(const MientrasPregunta&) = delete;
    MientrasPregunta& operator=(const MientrasPregunta&) = delete;

    int message(const QString& text, int style, const QString& title) override
    {
        if (m_entretanto && text.contains(m_texto))
            std::exchange(m_entretanto, {})();
        return m_guion->message(text, style, title);
    }
    std::optional<QString> input(const QString& prompt, const QString& title, const QString& defaultText) override
    {
        return m_guion->input(prompt, title, defaultText);
    }
    QString openFile(const ui::FileRequest& request) override { return m_guion->openFile(request); }
    QString saveFile(const ui::FileRequest& request) override { return m_guion->saveFile(request); }

private:
    QString m_texto;
    std::function<void()> m_entretanto;
    ui::Dialogs* m_guion;
};
