// Test entry point: the test program's own folders, one Qt application object for
// the whole binary (a widgets application for screen tests, a core one
// otherwise), then GoogleTest, and the exit code ctest judges the run by.
#include "MotivosDeSalto.h"
#include "TestPaths.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cstdio>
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
    // The program loads the dialect library from beside itself or from its
    // setting; a test program is not beside it, so the setting names the one the
    // build made (the test's own setting stands).
    if (qEnvironmentVariableIsEmpty("STATION_SQLSRV_EXTENSION"))
        qputenv("STATION_SQLSRV_EXTENSION", QFile::encodeName(QDir(testpaths::buildDir()).filePath(QStringLiteral("bin/libstation_sqlsrv.so"))));
}

// Why a skipped case skipped: the text given to GTEST_SKIP(), empty when GoogleTest
// skipped it itself (its test suite's set-up failed).
std::string motivoDelSalto(const ::testing::TestResult& resultado)
{
    for (int i = 0; i < resultado.total_part_count(); ++i) {
        const ::testing::TestPartResult& parte = resultado.GetTestPartResult(i);
        if (parte.skipped()) {
            std::string motivo = parte.message();
            motivo.erase(0, motivo.find_first_not_of("\n "));
            return motivo;
        }
    }
    return {};
}

// The exit code of a run GoogleTest ended with `codigo`: a failure stays one; a
// run whose filter matched no case tested nothing and fails (an entry of ctest
// whose case was renamed or removed would pass otherwise); a case skipped for a
// reason the suite does not list (MotivosDeSalto.h) fails the run; a run whose
// every case skipped for a listed reason tested nothing, and returns the suite's
// skip code (STATION_TEST_SKIP_CODE, cmake/Station.cmake), the only code ctest
// reports as skipped. Each counted skip is printed on a line of its own,
// "[ SKIP ] Suite.Case: reason", which scripts/test gathers at its end.
int codigoDeSalida(int codigo)
{
    const ::testing::UnitTest& pruebas = *::testing::UnitTest::GetInstance();
    if (codigo == 0 && pruebas.test_to_run_count() == 0 && !GTEST_FLAG_GET(list_tests)) {
        std::printf("[ FAILED ] no case of this program matches the filter \"%s\": it ran nothing\n",
                    GTEST_FLAG_GET(filter).c_str());
        std::fflush(stdout);
        return 1;
    }
    if (codigo != 0 || pruebas.skipped_test_count() == 0)
        return codigo;
    int listadas = 0;
    bool otras = false;
    for (int s = 0; s < pruebas.total_test_suite_count(); ++s) {
        const ::testing::TestSuite& suite = *pruebas.GetTestSuite(s);
        for (int t = 0; t < suite.total_test_count(); ++t) {
            const ::testing::TestInfo& caso = *suite.GetTestInfo(t);
            if (!caso.should_run() || !caso.result()->Skipped())
                continue;
            const std::string motivo = motivoDelSalto(*caso.result());
            if (MotivoDeSaltoListado(motivo)) {
                ++listadas;
                std::printf("[ SKIP ] %s.%s: %s\n", suite.name(), caso.name(), motivo.c_str());
            } else {
                otras = true;
                std::printf("[ FAILED ] %s.%s skipped for a reason the suite does not list (tests/support/MotivosDeSalto.h): "
                            "%s\n",
                            suite.name(), caso.name(), motivo.empty() ? "(none given)" : motivo.c_str());
            }
        }
    }
    std::fflush(stdout);
    if (otras)
        return 1;
    return listadas == pruebas.test_to_run_count() ? STATION_TEST_SKIP_CODE : 0;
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
    return codigoDeSalida(RUN_ALL_TESTS());
}
