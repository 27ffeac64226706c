// The Qt message box answers with the classic codes: each style shows its buttons
// in order, with the default where the style puts it, and Esc answers Cancel when
// the box offers it. The input box has Spanish buttons too. Both show their text
// as written: a name from the database is never read as markup.
#include "CierreModal.h"
#include "platform/ui/qt/QtDialogs.h"
#include <QAbstractButton>
#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// What the box showed: every button caption in the order buttons() gives them, and the default
// button's caption, which stays empty when there is none.
struct Seen {
    QStringList captions;
    QString defaultCaption;
};

// Shows a box of `style`; once it is up, records it and clicks `caption` (Esc when empty).
int answer(int style, const QString& caption, Seen* seen = nullptr)
{
    // A zero timer fires only once the event loop runs again, which happens inside the modal loop
    // message() starts below, so the box is up by then.
    QTimer::singleShot(0, [&] {
        CierreModal cierre;
        auto* box = qobject_cast<QMessageBox*>(cierre.ventana());
        if (!box) {
            ADD_FAILURE() << "no message box";
            return;
        }
        Seen s;
        QAbstractButton* target = nullptr;
        for (QAbstractButton* b : box->buttons()) {
            s.captions << b->text();
            if (b->text() == caption)
                target = b;
        }
        // Read before clicking, since the click closes the box.
        if (box->defaultButton())
            s.defaultCaption = box->defaultButton()->text();
        if (seen)
            *seen = s;
        // An empty caption means Esc, which tests what the box answers when no button is pressed.
        if (caption.isEmpty())
            QTest::keyClick(box, Qt::Key_Escape);
        else if (target)
            target->click();
        else {
            ADD_FAILURE() << "no button " << qPrintable(caption);
            // Rejected so the modal loop ends and the test goes on instead of waiting.
            box->reject();
        }
    });
    ui::QtDialogs dialogs;
    return dialogs.message(QStringLiteral("texto"), style, QStringLiteral("titulo"));
}

TEST(QtDialogs, ButtonsAnswerWithTheirCodes)
{
    // click is the Spanish caption to press; expected is the classic code message() must return.
    struct Case { int style; const char* click; int expected; };
    const Case cases[] = {
        {ui::vbOKOnly, "Aceptar", ui::vbOK},
        {ui::vbOKCancel, "Cancelar", ui::vbCancel},
        {ui::vbAbortRetryIgnore + ui::vbCritical, "Anular", ui::vbAbort},
        {ui::vbAbortRetryIgnore + ui::vbCritical, "Reintentar", ui::vbRetry},
        {ui::vbAbortRetryIgnore + ui::vbCritical, "Omitir", ui::vbIgnore},
        {ui::vbYesNoCancel, "No", ui::vbNo},
        {ui::vbYesNo + ui::vbQuestion, "S\u00ed", ui::vbYes},
        {ui::vbRetryCancel, "Reintentar", ui::vbRetry},
        {ui::vbOKCancel, "", ui::vbCancel},          // Esc
        {ui::vbYesNoCancel, "", ui::vbCancel},
        {ui::vbRetryCancel, "", ui::vbCancel},
    };
    // Each case shows a fresh box, and answer() blocks until the scheduled click closes it.
    for (const Case& c : cases)
        EXPECT_EQ(answer(c.style, QString::fromUtf8(c.click)), c.expected) << c.style << " " << c.click;
}

TEST(QtDialogs, StyleDecidesTheButtonsAndTheDefault)
{
    Seen seen;
    // vbDefaultButton2 moves the default to the second button, so No, while the order stays Sí
    // then No.
    answer(ui::vbYesNo + ui::vbDefaultButton2, QStringLiteral("No"), &seen);
    EXPECT_EQ(seen.captions.join(u','), QStringLiteral("S\u00ed,No"));
    EXPECT_EQ(seen.defaultCaption, QStringLiteral("No"));

    // With three buttons, vbDefaultButton3 makes the last one, Omitir, the default.
    answer(ui::vbAbortRetryIgnore + ui::vbDefaultButton3, QStringLiteral("Omitir"), &seen);
    EXPECT_EQ(seen.captions.size(), 3);
    EXPECT_EQ(seen.defaultCaption, QStringLiteral("Omitir"));

    EXPECT_EQ(ui::QtDialogs::qtFilter(QStringLiteral("Textos|*.txt|Todos|*.*")), QStringLiteral("Textos (*.txt);;Todos (*.*)"));
    EXPECT_EQ(ui::QtDialogs::qtFilter(QStringLiteral("Im\u00e1genes|*.bmp;*.jpg")), QStringLiteral("Im\u00e1genes (*.bmp *.jpg)"));
}

TEST(QtDialogs, InputBoxButtonsSpeakSpanish)
{
    // The same box is answered once with each button.
    for (const QString& boton : {QStringLiteral("Aceptar"), QStringLiteral("Cancelar")}) {
        QStringList captions;
        QString propuesta;
        QTimer::singleShot(0, [&] {
            CierreModal cierre;
            auto* box = qobject_cast<QInputDialog*>(cierre.ventana());
            ASSERT_TRUE(box) << "no input box";
            // The third argument of input() is the text the field starts with.
            propuesta = box->textValue();
            box->setTextValue(QStringLiteral("escrito"));
            QAbstractButton* target = nullptr;
            for (QAbstractButton* b : box->findChildren<QAbstractButton*>()) {
                captions << b->text();
                if (b->text() == boton)
                    target = b;
            }
            if (target)
                target->click();
            else
                box->reject();
        });
        ui::QtDialogs dialogs;
        const std::optional<QString> escrito =
            dialogs.input(QStringLiteral("Valor:"), QStringLiteral("Planilla"), QStringLiteral("propuesto"));
        // Sorted because the test does not rely on the order findChildren gives; only the set of
        // captions counts.
        captions.sort();
        EXPECT_EQ(captions, (QStringList{QStringLiteral("Aceptar"), QStringLiteral("Cancelar")}));
        EXPECT_EQ(propuesta, QStringLiteral("propuesto"));
        // Aceptar returns the text typed in, while Cancelar returns no value at all rather than an
        // empty string.
        const std::optional<QString> esperado =
            boton == QStringLiteral("Aceptar") ? std::optional<QString>(QStringLiteral("escrito")) : std::nullopt;
        EXPECT_EQ(escrito, esperado);
    }
}

TEST(QtDialogs, APasswordBoxHidesWhatIsTyped)
{
    QLineEdit::EchoMode eco = QLineEdit::Normal;
    QTimer::singleShot(0, [&] {
        CierreModal cierre;
        auto* box = qobject_cast<QInputDialog*>(cierre.ventana());
        ASSERT_TRUE(box) << "no input box";
        auto* campo = box->findChild<QLineEdit*>();
        ASSERT_TRUE(campo);
        // Read while the box is still up, before anything is typed.
        eco = campo->echoMode();
        // Typed key by key, so the returned answer checks the field's own content.
        QTest::keyClicks(campo, QStringLiteral("secreta"));
        box->accept();
    });
    ui::QtDialogs dialogs;
    EXPECT_EQ(dialogs.inputSecret(QStringLiteral("ingrese el password:"), QStringLiteral("Password Access")),
              std::optional<QString>(QStringLiteral("secreta")));
    EXPECT_EQ(eco, QLineEdit::Password);
}

// A customer or an article named with markup, as a database may hold it: the box
// shows the characters, never a heading, a link or a picture.
TEST(QtDialogs, TextFromTheDatabaseShowsAsWritten)
{
    const QString nombre = QStringLiteral("<h1>X</h1><a href=\"file:///etc\">enlace</a><img src=\"/tmp/x.png\">");
    // Guards the test data: a name Qt would not take for markup could not show whether the box
    // escapes it.
    ASSERT_TRUE(Qt::mightBeRichText(nombre)) << "a name Qt would take for markup";
    for (const char* caja : {"message", "input"}) {
        SCOPED_TRACE(caja);
        const QString texto = QStringLiteral("El cliente ") + nombre + QStringLiteral(" no existe.");
        QString mostrado;
        // Starts as RichText, with mostrado empty, so a box whose label is never found fails both
        // checks.
        Qt::TextFormat formato = Qt::RichText;
        QTimer::singleShot(0, [&] {
            CierreModal cierre;
            QWidget* box = cierre.ventana();
            ASSERT_TRUE(box);
            for (auto* etiqueta : box->findChildren<QLabel*>()) {
                if (etiqueta->text().contains(QStringLiteral("El cliente"))) {
                    mostrado = etiqueta->text();
                    formato = etiqueta->textFormat();
                }
            }
            // Esc closes either kind of box.
            QTest::keyClick(box, Qt::Key_Escape);
        });
        ui::QtDialogs dialogs;
        // The same text goes through the message box and through the input box's prompt.
        if (QLatin1String(caja) == QLatin1String("message"))
            dialogs.message(texto, ui::vbOKOnly, QStringLiteral("Clientes"));
        else
            dialogs.input(texto, QStringLiteral("Clientes"), QString());
        EXPECT_EQ(mostrado, texto);
        EXPECT_EQ(formato, Qt::PlainText);
    }
}

} // namespace
