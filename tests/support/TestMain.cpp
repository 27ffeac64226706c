// Test entry point: one Qt application object for the whole binary (a widgets
// application for screen tests, a core one otherwise), then GoogleTest.
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#ifdef STATION_TEST_GUI
#include <QApplication>
using App = QApplication;
#else
#include <QCoreApplication>
using App = QCoreApplication;
#endif

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The INI stores go to a folder of this test process unless a test names its own:
    // tests running side by side never share (or leave behind) the user's settings.
    QTemporaryDir configuracion;
    if (qEnvironmentVariableIsEmpty("STATION_CONFIG_DIR") && configuracion.isValid())
        qputenv("STATION_CONFIG_DIR", QFile::encodeName(configuracion.path()));
    App app(argc, argv);
    App::setApplicationName(QStringLiteral("EntradaCuarteo"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
