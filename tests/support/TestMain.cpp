// Test entry point: the test program's own folders, one Qt application object for
// the whole binary (a widgets application for screen tests, a core one
// otherwise), then GoogleTest.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>
#ifdef STATION_TEST_GUI
#include <QApplication>
using App = QApplication;
#else
#include <QCoreApplication>
using App = QCoreApplication;
#endif

namespace {

// Set to the folder of the test program that started this one.
constexpr char kCarpetaDelPadre[] = "STATION_TEST_RUN_DIR";

// Every folder the program and Qt write without being told where (the temporary
// folder, which the error log takes; the user's home, configuration, data, cache
// and state folders; the station's settings, databases and printed output) points
// into `carpeta`, a folder of this test program removed when it ends: a test run
// leaves nothing in the user's home or the build folder. A test names its own
// folders on top of these.
void carpetasDeLaPrueba(const QTemporaryDir& carpeta)
{
    if (!carpeta.isValid())
        qFatal("no temporary folder for the test program: %s", qPrintable(carpeta.errorString()));
    const QDir raiz(carpeta.path());
    const auto apuntar = [&raiz](std::initializer_list<const char*> variables, const char* sub) {
        const QString ruta = raiz.filePath(QLatin1String(sub));
        QDir().mkpath(ruta);
        for (const char* v : variables)
            qputenv(v, QFile::encodeName(ruta));
        return ruta;
    };
    apuntar({"HOME"}, "home");
    apuntar({"TMPDIR", "TEMP", "TMP"}, "tmp");
    apuntar({"XDG_CONFIG_HOME"}, "home/.config");
    apuntar({"XDG_DATA_HOME"}, "home/.local/share");
    apuntar({"XDG_STATE_HOME"}, "home/.local/state");
    apuntar({"XDG_CACHE_HOME"}, "home/.cache");
    const QString sesion = apuntar({"XDG_RUNTIME_DIR"}, "runtime");
    QFile::setPermissions(sesion, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    apuntar({"STATION_CONFIG_DIR"}, "configuracion");
    apuntar({"STATION_DATA_DIR"}, "datos");
    apuntar({"STATION_OUTPUT_DIR"}, "salida");
    qputenv(kCarpetaDelPadre, QFile::encodeName(carpeta.path()));
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A test program started by another test (two stations at once) keeps the
    // folders its parent gave it.
    std::optional<QTemporaryDir> carpeta;
    if (const QString padre = qEnvironmentVariable(kCarpetaDelPadre); padre.isEmpty() || !QDir(padre).exists()) {
        carpeta.emplace(QDir::tempPath() + QStringLiteral("/station-test-XXXXXX"));
        carpetasDeLaPrueba(*carpeta);
    }
    App app(argc, argv);
    App::setApplicationName(QStringLiteral("EntradaCuarteo"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
