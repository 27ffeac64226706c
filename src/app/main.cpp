// Entry point of the station: one Qt application, the dialog seam on Qt widgets,
// the start-up's windows, then the station screen, whose load runs the start-up
// with the command line.
#include "platform/ui/qt/QtDialogs.h"
#include "startup/widgets/InterfazInicio.h"
#include "stations/cuarteo/frmCuartDesp.h"
#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("EntradaCuarteo"));
    ui::QtDialogs dialogs;
    ui::installDialogs(&dialogs);
    ModGlobal::InstalarInterfazInicio();

    frmCuartDesp pantalla;
    pantalla.Form_Load();
    pantalla.show();
    const int rc = app.exec();
    ui::installDialogs(nullptr);
    return rc;
}
