/*
 * Shows the classic boxes with Qt widgets, each parented to the active window. message builds a
 * QMessageBox from the style's icon, button and default bits, then maps the pressed button back to
 * its classic answer. input and inputSecret share preguntar and differ only in echo mode. The file
 * dialogs convert the pipe-separated filter with qtFilter and join the folder and proposed name
 * into the starting path.
 */
#include "QtDialogs.h"
#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace ui {

int QtDialogs::message(const QString& text, int style, const QString& title)
{
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(title);
    // A box's text carries names from the database and what the operator typed:
    // it is shown as written, never read as markup (a name "<h1>X</h1>" or
    // "<img src=...>" shows those characters).
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    // Icon codes 16 to 64 live in bits 0x70. Style 48+4 masks to 48, the warning icon; a sum such
    // as 80 matches no case and shows no icon.
    switch (style & 0x70) {
    case vbCritical: box.setIcon(QMessageBox::Critical); break;
    case vbQuestion: box.setIcon(QMessageBox::Question); break;
    case vbExclamation: box.setIcon(QMessageBox::Warning); break;
    case vbInformation: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
    }
    struct B { const char* caption; int answer; QMessageBox::ButtonRole role; };
    // Rows follow button codes 0 to 5. Each entry pairs a caption with its classic answer and the
    // role Qt uses to place the button.
    static const std::vector<std::vector<B>> sets = {
        {{"Aceptar", vbOK, QMessageBox::AcceptRole}},
        {{"Aceptar", vbOK, QMessageBox::AcceptRole}, {"Cancelar", vbCancel, QMessageBox::RejectRole}},
        {{"Anular", vbAbort, QMessageBox::RejectRole}, {"Reintentar", vbRetry, QMessageBox::AcceptRole}, {"Omitir", vbIgnore, QMessageBox::ActionRole}},
        {{"S\u00ed", vbYes, QMessageBox::YesRole}, {"No", vbNo, QMessageBox::NoRole}, {"Cancelar", vbCancel, QMessageBox::RejectRole}},
        {{"S\u00ed", vbYes, QMessageBox::YesRole}, {"No", vbNo, QMessageBox::NoRole}},
        {{"Reintentar", vbRetry, QMessageBox::AcceptRole}, {"Cancelar", vbCancel, QMessageBox::RejectRole}},
    };
    const int b = buttonsOf(style);
    const auto& set = sets[b <= 5 ? b : 0];
    std::vector<std::pair<QAbstractButton*, int>> buttons;
    for (const B& def : set)
        buttons.emplace_back(box.addButton(QString::fromUtf8(def.caption), def.role), def.answer);
    const int defIndex = (style & vbDefaultButton3) ? 2 : (style & vbDefaultButton2) ? 1 : 0;
    // A default bit beyond the row, such as the third button on OK/Cancel, sets no default.
    if (defIndex < int(buttons.size()))
        box.setDefaultButton(static_cast<QPushButton*>(buttons[defIndex].first));
    box.exec();
    for (auto& [button, answer] : buttons)
        if (box.clickedButton() == button)
            return answer;
    // Closed with Esc or the window button: Cancel when offered, else the default.
    for (auto& [button, answer] : buttons)
        if (answer == vbCancel)
            return answer;
    return defaultAnswer(style);
}

namespace {
std::optional<QString> preguntar(const QString& prompt, const QString& title, const QString& defaultText, QLineEdit::EchoMode eco)
{
    // The buttons are named here, as the message box's are, whatever texts Qt has.
    QInputDialog box(QApplication::activeWindow());
    box.setWindowTitle(title);
    box.setLabelText(prompt);
    // The prompt as written, as the message box's text (no markup).
    if (auto* etiqueta = box.findChild<QLabel*>())
        etiqueta->setTextFormat(Qt::PlainText);
    box.setTextEchoMode(eco);
    box.setTextValue(defaultText);
    box.setOkButtonText(QStringLiteral("Aceptar"));
    box.setCancelButtonText(QStringLiteral("Cancelar"));
    // Esc, Cancel and the window button all give nullopt. An accepted empty field gives an empty
    // string, not nullopt.
    if (box.exec() != QDialog::Accepted)
        return std::nullopt;
    return box.textValue();
}
}

std::optional<QString> QtDialogs::input(const QString& prompt, const QString& title, const QString& defaultText)
{
    return preguntar(prompt, title, defaultText, QLineEdit::Normal);
}

std::optional<QString> QtDialogs::inputSecret(const QString& prompt, const QString& title)
{
    return preguntar(prompt, title, QString(), QLineEdit::Password);
}

QString QtDialogs::qtFilter(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    // Pairs are taken two at a time, and a trailing description without a pattern is dropped. A
    // ';' between patterns becomes a space: "Texto|*.txt;*.csv" gives "Texto (*.txt *.csv)".
    for (int i = 0; i + 1 < parts.size(); i += 2)
        out << QStringLiteral("%1 (%2)").arg(parts[i].trimmed(), QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' ')));
    return out.join(QStringLiteral(";;"));
}

QString QtDialogs::openFile(const FileRequest& request)
{
    // With no folder, the proposed name alone is passed as the starting path. An empty result
    // means the operator cancelled.
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), request.title,
                                        request.folder.isEmpty() ? request.fileName : request.folder + QLatin1Char('/') + request.fileName,
                                        qtFilter(request.filter));
}

QString QtDialogs::saveFile(const FileRequest& request)
{
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), request.title,
                                        request.folder.isEmpty() ? request.fileName : request.folder + QLatin1Char('/') + request.fileName,
                                        qtFilter(request.filter));
}

} // namespace ui
