// Entry point of the station: one Qt application, the dialog seam on Qt widgets,
// the start-up's windows, then the station screen, whose load runs the start-up
// with the command line.
#include "platform/runtime/TimeZone.h"
#include "platform/ui/qt/QtDialogs.h"
#include "platform/report/widgets/ReportPreview.h"
#include "startup/widgets/InterfazInicio.h"
#include "stations/devices/FuenteReportes.h"
#include "stations/cuarteo/frmCuartDesp.h"
#include <QApplication>

int main(int argc, char** argv)
{
    pinLocalTimeZone();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("EntradaCuarteo"));
    QApplication::setApplicationVersion(QStringLiteral("1.0.0"));
    ui::QtDialogs dialogs;
    ui::installDialogs(&dialogs);
    ModGlobal::InstalarInterfazInicio();

    // --- reports: labels and sheets read through the program's own connection,
    // and "Por Pantalla" prints open the preview window.
    InstalarFuenteReportes();
    report::installReportPreview();
    // --- end reports

    frmCuartDesp pantalla;
    pantalla.Form_Load();
    pantalla.show();
    const int rc = app.exec();
    ui::installDialogs(nullptr);
    return rc;
}
