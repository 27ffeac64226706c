// The close-date correction: the lots registered on one day, at any hour, get the
// server's time as their end of processing; other days keep theirs.
#include "ConexionDemo.h"
#include "RechazoEnBase.h"
#include "TestDialogs.h"
#include "stations/romaneo/FinalizacionTropas.h"
#include <QThread>
#include <gtest/gtest.h>

namespace {

class Finalizacion : public ::testing::Test {
protected:
    ConexionDemo demo;
    TestDialogs dialogos;
    DB_Dll& db = gDB();

    void SetUp() override
    {
        // 1001 and 1002 on 5 March 2024 at its first and last second; 1003 and 1004 just outside.
        for (const auto& [tropa, alta] : {std::pair{1001, "2024-03-05 00:00:00"}, std::pair{1002, "2024-03-05 23:59:59"},
                                          std::pair{1003, "2024-03-04 23:59:59"}, std::pair{1004, "2024-03-06 00:00:00"}}) {
            db.EjecutaConsultaSQL(QStringLiteral("UPDATE V_MV_TROPA SET fechahoraalta = '%1', FECHAHORAFINMENUDENCIA = NULL "
                                                 "WHERE IDTROPA = %2")
                                      .arg(QString::fromLatin1(alta))
                                      .arg(tropa));
            ASSERT_EQ(db.gCnn.Errors().Count(), 0);
        }
    }
    QStringList marcas()
    {
        return demo.Columna(QStringLiteral("SELECT ISNULL(CONVERT(varchar(19), FECHAHORAFINMENUDENCIA, 120), '-') FROM "
                                           "V_MV_TROPA ORDER BY IDTROPA"));
    }
};

TEST_F(Finalizacion, MarcaLasTropasDelDiaYNingunaOtra)
{
    FinalizacionTropas f(db);
    EXPECT_EQ(f.ModificaFinalizacion(QDate(2024, 3, 5)), 2);
    const QStringList primera = marcas();
    ASSERT_EQ(primera.size(), 4);
    EXPECT_NE(primera[0], QStringLiteral("-"));
    EXPECT_EQ(primera[1], primera[0]); // one server time for the day's lots
    EXPECT_EQ(primera[2], QStringLiteral("-"));
    EXPECT_EQ(primera[3], QStringLiteral("-"));

    // A second correction of the day replaces the first; a day without lots changes nothing.
    QThread::msleep(1100);
    EXPECT_EQ(f.ModificaFinalizacion(QDate(2024, 3, 5)), 2);
    const QStringList segunda = marcas();
    EXPECT_GT(segunda[0], primera[0]);
    EXPECT_EQ(f.ModificaFinalizacion(QDate(2024, 3, 7)), 0);
    EXPECT_EQ(marcas(), segunda);
}

TEST_F(Finalizacion, UnDiaInvalidoOUnFalloSeAvisan)
{
    FinalizacionTropas f(db);
    dialogos.expectMessage(ui::vbOK, QStringLiteral("La fecha no es valida"));
    EXPECT_EQ(f.ModificaFinalizacion(QDate()), -1);
    EXPECT_EQ(marcas().count(QStringLiteral("-")), 4);

    Rechazar(demo.base.file(), "UPDATE", "V_MV_TROPA", "tropa bloqueada");
    dialogos.expectMessage(ui::vbOK, QStringLiteral("tropa bloqueada"));
    EXPECT_EQ(f.ModificaFinalizacion(QDate(2024, 3, 5)), -1);
    EXPECT_EQ(marcas().count(QStringLiteral("-")), 4);
}

} // namespace
