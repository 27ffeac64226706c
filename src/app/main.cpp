// Entry point of the station: one Qt application, the dialog seam on Qt widgets,
// then the station's start-up window.
#include "platform/ui/qt/QtDialogs.h"
#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("EntradaCuarteo"));
    ui::QtDialogs dialogs;
    ui::installDialogs(&dialogs);

    QMainWindow window;
    window.setObjectName(QStringLiteral("frmCuartDesp"));
    window.setWindowTitle(QStringLiteral("Entrada Cuarteo / Desposte"));
    auto* label = new QLabel(QStringLiteral("Entrada Cuarteo / Desposte"), &window);
    label->setAlignment(Qt::AlignCenter);
    window.setCentralWidget(label);
    window.resize(1024, 700);
    window.show();
    const int rc = app.exec();
    ui::installDialogs(nullptr);
    return rc;
}
