// Entry point of the station: one Qt application, the dialog seam on Qt widgets,
// the start-up's windows, then the station screen, whose load runs the start-up
// with the command line.
#include "platform/runtime/KeptMemory.h"
#include "platform/runtime/TimeZone.h"
#include "platform/ui/qt/QtDialogs.h"
#include "platform/ui/qt/TextosEstandar.h"
#include "platform/report/widgets/ReportPreview.h"
#include "lookup/Lib_FrmCons3.h"
#include "startup/widgets/InterfazInicio.h"
#include "stations/devices/FuenteReportes.h"
#include "stations/cuarteo/frmCuartDesp.h"
#include "FinalizarRomaneoLinea.h"
#include "Pantallas.h"
#include <QApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    pinLocalTimeZone();
    keepFreedMemory();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("EntradaCuarteo"));
    QApplication::setApplicationVersion(QStringLiteral("1.0.0"));
    ui::TextosEstandar textos; // Qt's own buttons, file dialogs and context menus
    QCoreApplication::installTranslator(&textos);
    ui::QtDialogs dialogs;
    ui::installDialogs(&dialogs);
    ModGlobal::InstalarInterfazInicio();

    // --- reports: labels and sheets read through the program's own connection,
    // and "Por Pantalla" prints open the preview window.
    InstalarFuenteReportes();
    report::installReportPreview();
    // --- end reports

    // --- lookups: every F5 and "Consultar" shows the list (or tree) dialog.
    InstalarDialogosConsultaQt();
    // --- end lookups

    // --- other screens: "--pantalla=NAME" opens one of the host table instead of the
    // station.
    const app::LineaComandos linea = app::LineaComandos::Leer(QCoreApplication::arguments().mid(1));
    if (!linea.pantalla.isEmpty()) {
        const app::Pantalla* p = app::BuscarPantalla(linea.pantalla);
        if (!p) {
            std::fprintf(stderr, "Pantalla desconocida: %s\n", qPrintable(linea.pantalla));
            ui::installDialogs(nullptr);
            return 2;
        }
        const int rc = p->abrir(linea);
        ui::installDialogs(nullptr);
        return rc;
    }
    // --- end other screens

    // --- closing a lot's slaughter list: "--finalizar-romaneo=<lot>", no station window.
    if (linea.Tiene(QStringLiteral("finalizar-romaneo"))) {
        const int rc = app::FinalizarRomaneoLinea(linea.Opcion(QStringLiteral("finalizar-romaneo")), linea.parametros);
        ui::installDialogs(nullptr);
        return rc;
    }
    // --- end closing

    frmCuartDesp pantalla;
    pantalla.Form_Load();
    pantalla.show();
    const int rc = app.exec();
    ui::installDialogs(nullptr);
    return rc;
}
