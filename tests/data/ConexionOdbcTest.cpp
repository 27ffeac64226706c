// The connection object on a SQL Server that cannot be reached, through the real
// FreeTDS driver: the failure box carries the driver's numbers, declining it leaves
// the object closed, a reconnection fails quietly, and nothing waits long.
#include "TestDialogs.h"
#include "data/CarpetaPrograma.h"
#include "data/DB_Dll.h"
#include "LocalPorts.h"
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(ConexionOdbc, UnreachableServerShowsTheFailureBoxAndReconnectsQuietly)
{
    QTemporaryDir carpeta;
    FijarCarpetaPrograma(carpeta.path());
    TestDialogs dlg;
    DB_Dll db;
    db.gServidor = QStringLiteral("127.0.0.1,%1").arg(closedLocalPort());
    db.gDBName = QStringLiteral("planta");
    db.gUsuario = QStringLiteral("planta");
    db.gUserPassWord = QStringLiteral("Secreto99");
    dlg.expectMessage(ui::vbNo, QStringLiteral("Codigo Nativo: 17"));

    QElapsedTimer t;
    t.start();
    db.OpenServerADODB(false, 3, QString(), true, true);
    EXPECT_LT(t.elapsed(), 5000);
    EXPECT_FALSE(db.gOpenFlag);
    ASSERT_EQ(dlg.shown().size(), 1u);
    const auto& caja = dlg.shown().at(0);
    EXPECT_EQ(caja.title, QStringLiteral(" Error de Conexion a Base de Datos"));
    EXPECT_TRUE(caja.text.startsWith(QStringLiteral(" Estado de Sql: 08"))) << qPrintable(caja.text);
    EXPECT_TRUE(caja.text.contains(QStringLiteral("Numero de Error: -2147467259")));
    EXPECT_TRUE(caja.text.contains(QStringLiteral("[FreeTDS]")));
    EXPECT_FALSE(caja.text.contains(QStringLiteral("Secreto99")));

    // The reconnection of the lost-connection flows: the generic failure, no box.
    t.restart();
    db.ReintentaConectar();
    EXPECT_FALSE(db.gOpenFlag);
    EXPECT_LT(t.elapsed(), 5000);
    FijarCarpetaPrograma(QString());
}

} // namespace
