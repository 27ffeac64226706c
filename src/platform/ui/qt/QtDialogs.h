#pragma once
// The dialog seam on Qt widgets: message boxes with the classic buttons and icons,
// input boxes and file dialogs, with Spanish buttons. Texts and prompts are plain
// text: whatever they carry (a name from the database, a typed value) shows as
// written, never as markup. The file dialogs are Qt's:
// their texts come from TextosEstandar, which the program installs.
#include "platform/ui/Dialogs.h"

namespace ui {

class QtDialogs final : public Dialogs {
public:
    int message(const QString& text, int style, const QString& title) override;
    std::optional<QString> input(const QString& prompt, const QString& title, const QString& defaultText) override;
    std::optional<QString> inputSecret(const QString& prompt, const QString& title) override;
    QString openFile(const FileRequest& request) override;
    QString saveFile(const FileRequest& request) override;

    // "Description|*.ext|Other|*.x" -> "Description (*.ext);;Other (*.x)"
    static QString qtFilter(const QString& filter);
};

} // namespace ui
