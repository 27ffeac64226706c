// The operator's beeps: given in one moment, each rings a spacing after the one
// before, never sooner and none lost, with the event loop running meanwhile.
#include "platform/suite/widgets/Timbre.h"
#include <QElapsedTimer>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(Timbre, LosDadosALaVezSuenanSeparadosYElSiguienteSuenaEnSeguida)
{
    kit::Timbre timbre;
    QElapsedTimer reloj;
    reloj.start();
    for (int i = 0; i < 3; ++i)
        timbre.Sonar();
    EXPECT_EQ(timbre.Pendientes(), 2) << "the first rings at once, the others wait their turn";
    ASSERT_TRUE(QTest::qWaitFor([&] { return timbre.Pendientes() == 0; }, 60000));
    EXPECT_GE(reloj.elapsed(), 2 * kit::Timbre::kEspacioMs) << "two beeps rang closer than the spacing";
    // Once the spacing has passed since the last one, a beep rings as given.
    QTest::qWait(kit::Timbre::kEspacioMs);
    timbre.Sonar();
    EXPECT_EQ(timbre.Pendientes(), 0);
    // One given right after it waits for the spacing.
    timbre.Sonar();
    EXPECT_EQ(timbre.Pendientes(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return timbre.Pendientes() == 0; }, 60000));
}

// As the program ends no timer's turn comes: the beeps still to ring ring then,
// apart, none lost.
TEST(Timbre, LosQueQuedanSuenanSeparadosAlTerminar)
{
    kit::Timbre timbre;
    QElapsedTimer reloj;
    reloj.start();
    for (int i = 0; i < 3; ++i)
        timbre.Sonar();
    timbre.SonarPendientes();
    EXPECT_EQ(timbre.Pendientes(), 0);
    EXPECT_GE(reloj.elapsed(), 2 * kit::Timbre::kEspacioMs) << "two beeps rang closer than the spacing";
}

} // namespace
