// Cases for the suite's skip rule, never registered as tests themselves:
// tests/support/saltos_test.py registers them in a project of its own exactly as
// station_test registers a test program's cases (cmake/Station.cmake), runs ctest
// on them and checks what it reports for each.
#include <gtest/gtest.h>
#include <cstdlib>
#include <stdexcept>

namespace {

// A test suite whose set-up throws: GoogleTest skips its cases and the program
// exits 1.
class PreparacionQueFalla : public ::testing::Test {
protected:
    static void SetUpTestSuite() { throw std::runtime_error("the database refused the statement"); }
};

TEST_F(PreparacionQueFalla, NoLlegaAProbar) {}

// A skip for a reason the suite lists, in the words tests/support/en-xvfb gives it.
TEST(Muestra, SinPantallaX) { GTEST_SKIP() << "no X server: Xvfb did not start"; }

TEST(Muestra, SaltoPorOtroMotivo) { GTEST_SKIP() << "the fixture file was not there"; }

// A case that judges a real display, as the screen tests do (PantallaX.h): it skips
// where tests/support/en-xvfb found no display to give it. Run only through
// en-xvfb, by the entries saltos_test.py registers.
TEST(Muestra, DISABLED_EnPantallaX)
{
    if (const char* motivo = std::getenv("STATION_SIN_PANTALLA"))
        GTEST_SKIP() << motivo;
}

TEST(Muestra, Pasa) { SUCCEED(); }

TEST(Muestra, Falla) { ADD_FAILURE() << "a plain failure"; }

} // namespace
