// A statement that waits for another station's lock: the window keeps running and
// its status bar says so, then goes back to what it said.
#include "DemoDatabase.h"
#include "platform/ado/LockWait.h"
#include "startup/widgets/EsperaBaseDatos.h"
#include <QLabel>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

class EsperaBaseDatos : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(demo.isValid());
        auto* barra = new QStatusBar(&ventana);
        panel = new QLabel(QStringLiteral("Listo"), barra);
        panel->setObjectName(QStringLiteral("MENSAJE"));
        barra->addWidget(panel);
        (new QVBoxLayout(&ventana))->addWidget(barra);
        ventana.show();
        ventana.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));
        ModGlobal::InstalarAvisoEsperaBase();
        estacion = demo.open();
        otra = demo.open();
        otra.BeginTrans(); // another station holds the write lock
        otra.Execute(QStringLiteral("UPDATE V_MV_TROPA_CUARTEODESP SET KG = KG WHERE ID = 9"));
    }
    void TearDown() override { ado::installLockWaitNotice({}); }

    DemoDatabase demo;
    QWidget ventana;
    QLabel* panel = nullptr;
    ado::Connection estacion;
    ado::Connection otra;
};

TEST_F(EsperaBaseDatos, LaVentanaSigueYLaBarraDiceQueEspera)
{
    QString durante;
    bool rechazada = false;
    QTimer::singleShot(400, [&] {
        durante = panel->text();
        // Nothing reaches the waiting connection from inside the wait.
        try {
            estacion.Execute(QStringLiteral("SELECT 1"));
        } catch (const RuntimeError&) {
            rechazada = true;
        }
        otra.CommitTrans();
    });
    estacion.Execute(QStringLiteral("UPDATE V_MV_TROPA_CUARTEODESP SET KG = 21.5 WHERE ID = 9"));
    EXPECT_EQ(durante, ModGlobal::kEsperandoBaseDatos) << "the timer ran during the wait";
    EXPECT_TRUE(rechazada);
    EXPECT_EQ(panel->text(), "Listo");
    ado::Recordset rs = estacion.Execute(QStringLiteral("SELECT KG FROM V_MV_TROPA_CUARTEODESP WHERE ID = 9"));
    EXPECT_DOUBLE_EQ(rs.Fields(0).Value().toDouble(), 21.5);
}

TEST_F(EsperaBaseDatos, AlVencerElTiempoDaElErrorDeBloqueoYLaBarraVuelve)
{
    estacion.setCommandTimeout(1);
    int avisos = 0;
    QTimer tic;
    QObject::connect(&tic, &QTimer::timeout, [&] { avisos += panel->text() == ModGlobal::kEsperandoBaseDatos; });
    tic.start(100);
    EXPECT_THROW(estacion.Execute(QStringLiteral("UPDATE V_MV_TROPA_CUARTEODESP SET KG = 1 WHERE ID = 9")), RuntimeError);
    ASSERT_EQ(estacion.Errors().Count(), 1);
    EXPECT_EQ(estacion.Errors()[0].NativeError(), 1222);
    EXPECT_GT(avisos, 3);
    EXPECT_EQ(panel->text(), "Listo");
    otra.RollbackTrans();
    ado::Recordset rs = estacion.Execute(QStringLiteral("SELECT KG FROM V_MV_TROPA_CUARTEODESP WHERE ID = 9"));
    EXPECT_NE(rs.Fields(0).Value().toDouble(), 1.0);
}

} // namespace
