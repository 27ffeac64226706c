// Qt's own dialogs and menus, as the program shows them with its standard texts
// installed: every text Qt asks for has a Spanish one (key names aside), and the
// file dialog's question reads in Spanish.
#include "platform/ui/qt/QtDialogs.h"
#include "platform/ui/qt/TextosEstandar.h"
#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Installed before the program's texts, so it hears only what they left to Qt.
class SinTraducir final : public QTranslator {
public:
    QString translate(const char* contexto, const char* texto, const char*, int) const override
    {
        const QString c = QString::fromUtf8(contexto);
        const QString t = QString::fromUtf8(texto);
        // Key names and key sequences ("Ctrl", "Alt+Left") stay as the keyboard has them.
        static const QRegularExpression secuencia(QStringLiteral("^(Alt|Ctrl|Shift|Meta)\\+"));
        if (c != QLatin1String("QShortcut") && c != QLatin1String("QGuiApplication") && !secuencia.match(t).hasMatch()
            && !pedidos.contains(c + QStringLiteral(" | ") + t))
            pedidos << c + QStringLiteral(" | ") + t;
        return QString();
    }
    bool isEmpty() const override { return false; }
    mutable QStringList pedidos;
};

// Runs `hacer` on the first modal widget of type T once it is up (from inside
// the modal loop that shows it).
template <typename T>
void cuandoAparezca(std::function<void(T*)> hacer)
{
    auto* reloj = new QTimer;
    QObject::connect(reloj, &QTimer::timeout, [reloj, hacer] {
        if (auto* w = qobject_cast<T*>(QApplication::activeModalWidget())) {
            reloj->stop();
            reloj->deleteLater();
            hacer(w);
        }
    });
    reloj->start(10);
}

// The context menu a right click on `w` opens, closed once it is up.
void menuContextual(QWidget& w)
{
    w.show();
    QTimer::singleShot(0, [] {
        if (QWidget* menu = QApplication::activePopupWidget())
            menu->close();
    });
    QContextMenuEvent clic(QContextMenuEvent::Mouse, QPoint(2, 2), w.mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(&w, &clic);
}

QStringList botones(QWidget* w)
{
    QStringList t;
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
        if (!b->text().isEmpty())
            t << b->text();
    return t;
}

TEST(TextosEstandar, QtsOwnDialogsAndMenusSpeakSpanish)
{
    SinTraducir faltan;
    QCoreApplication::installTranslator(&faltan);
    ui::TextosEstandar textos;
    QCoreApplication::installTranslator(&textos);

    QTemporaryDir carpeta;
    const QString existente = carpeta.filePath(QStringLiteral("planilla.txt"));
    QFile f(existente);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    ui::QtDialogs dialogos;

    QStringList abrir;
    cuandoAparezca<QFileDialog>([&](QFileDialog* d) {
        abrir = botones(d);
        for (QLabel* l : d->findChildren<QLabel*>())
            abrir << l->text();
        d->reject();
    });
    EXPECT_EQ(dialogos.openFile({QStringLiteral("Abrir planilla"), QStringLiteral("Textos|*.txt"), carpeta.path(), QString()}),
              QString());
    EXPECT_TRUE(abrir.contains(QStringLiteral("&Abrir"))) << abrir.join(u',').toStdString();
    EXPECT_TRUE(abrir.contains(QStringLiteral("Cancelar"))) << abrir.join(u',').toStdString();
    EXPECT_TRUE(abrir.contains(QStringLiteral("Buscar en:"))) << abrir.join(u',').toStdString();

    // Saving over a file asks first; No leaves the dialog open.
    QString pregunta;
    QStringList respuestas;
    cuandoAparezca<QFileDialog>([&](QFileDialog* d) {
        cuandoAparezca<QMessageBox>([&](QMessageBox* m) {
            pregunta = m->text();
            respuestas = botones(m);
            m->button(QMessageBox::No)->click();
        });
        d->selectFile(existente);
        QDialogButtonBox* caja = d->findChild<QDialogButtonBox*>();
        for (QAbstractButton* b : caja->buttons())
            if (caja->buttonRole(b) == QDialogButtonBox::AcceptRole)
                b->click();
        d->reject();
    });
    EXPECT_EQ(dialogos.saveFile({QStringLiteral("Guardar planilla"), QStringLiteral("Textos|*.txt"), carpeta.path(),
                                 QStringLiteral("planilla.txt")}),
              QString());
    EXPECT_EQ(pregunta, QStringLiteral("planilla.txt ya existe.\n\u00bfDesea reemplazarlo?"));
    respuestas.sort();
    EXPECT_EQ(respuestas, (QStringList{QStringLiteral("&No"), QStringLiteral("&S\u00ed")}));

    QLineEdit caja(QStringLiteral("texto"));
    menuContextual(caja);
    QPlainTextEdit plano(QStringLiteral("texto"));
    delete plano.createStandardContextMenu();
    QTextEdit rico(QStringLiteral("texto"));
    delete rico.createStandardContextMenu();
    QSpinBox numero;
    menuContextual(numero);
    for (Qt::Orientation o : {Qt::Horizontal, Qt::Vertical}) {
        QScrollBar barra(o);
        barra.resize(100, 100);
        menuContextual(barra);
    }
    QDialogButtonBox todos(QDialogButtonBox::StandardButtons(0x0ffffc00)); // Ok to RestoreDefaults
    EXPECT_TRUE(botones(&todos).contains(QStringLiteral("Aceptar")));

    QCoreApplication::removeTranslator(&textos);
    QCoreApplication::removeTranslator(&faltan);
    EXPECT_TRUE(faltan.pedidos.isEmpty()) << "left in English:\n" << faltan.pedidos.join(u'\n').toStdString();
}

} // namespace
