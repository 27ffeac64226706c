// Entry numbering: the next number of a month, and two stations numbering and
// writing entries of the same month at the same time.
#include "AsientoDemo.h"
#include "ConexionDemo.h"
#include "ProcesosHijos.h"
#include "data/CarpetaPrograma.h"
#include "data/GlobalesSesion.h"
#include "data/TransaccionGuardada.h"
#include "platform/ui/Dialogs.h"
#include <QCoreApplication>
#include <QProcess>
#include <cstdio>

namespace {

using Numeracion = AsientoDemo;

constexpr char kMarcaHijo[] = "STATION_TEST_NUMERACION_HIJO";
constexpr int kAsientosPorHijo = 50;

TEST_F(Numeracion, NextNumberOfAMonth)
{
    // An entry of the other spelling of the general journal, and one of a journal of its own.
    Ejecutar(QStringLiteral("INSERT INTO MV_ASIENTOS (PERIODO, MES_OPERATIVO, [NUMERO ASIENTO], SECUENCIA, TIPO_REG) VALUES "
                            "(2025, 4, 9, 1, '") + QChar(255) + QStringLiteral("RS'), (2025, 4, 30, 1, 'CPA')"));
    const std::optional<Variant> sin;
    const struct {
        Variant mes;
        std::optional<Variant> tipo;
        std::optional<Variant> periodo;
        qint32 siguiente;
    } casos[] = {
        {Variant(3), sin, sin, 42},                          // the general journal
        {Variant("03"), Variant("  "), sin, 42},             // a blank journal is the general one
        {Variant(3), Variant(" VTA "), sin, 3},
        {Variant(7), sin, sin, 1},                           // none yet
        {Variant(12), sin, Variant("2024"), 91},
        {Variant(3), sin, Variant("007"), 1},                // fiscal year 7
        {Variant(4), sin, sin, 10},                          // both spellings of the general journal
        {Variant(4), Variant("CPA"), sin, 31},
    };
    for (const auto& c : casos)
        EXPECT_EQ(asiento->UltimoNumeroAsiento(c.mes, c.tipo, c.periodo), c.siguiente)
            << c.mes.toString().toStdString() << " " << (c.tipo ? c.tipo->toString().toStdString() : "-");

    dialogos.expectMessage(ui::vbAbort, CajaDeError(13));
    EXPECT_EQ(asiento->UltimoNumeroAsiento(Variant("3 OR 1=1")), 0);
    EXPECT_TRUE(UltimaCajaDeRutina(QStringLiteral("ValidaTCRegistraciones")));
}

class NumeracionOperador : public AsientoDemo {
protected:
    NumeracionOperador() : AsientoDemo(QStringLiteral("operador")) {}
    ~NumeracionOperador() override { gConfidencialidad = false; }
};

TEST_F(NumeracionOperador, EveryUserNumbersAgainstTheWholeTable)
{
    // An entry of March that a restricted user does not see at all.
    Ejecutar(QStringLiteral("INSERT INTO MV_ASIENTOS (PERIODO, MES_OPERATIVO, [NUMERO ASIENTO], SECUENCIA, CUENTA, TIPO_REG) "
                            "VALUES (2025, 3, 60, 1, '510101001001', '')"));
    gConfidencialidad = true;
    EXPECT_EQ(asiento->UltimoNumeroAsiento(Variant(3)), 61);
}

TEST_F(Numeracion, AnEntryNumberIsNeverRecordedTwice)
{
    const auto hijos = IniciarHijos(2, kMarcaHijo, conexion.base.folder(), QStringLiteral("NumeracionHijo.DISABLED_NumeraYGraba"));
    for (auto& hijo : hijos) {
        ASSERT_TRUE(hijo->waitForFinished(90000));
        EXPECT_EQ(hijo->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(hijo->exitCode(), 0);
    }
    const QString deLaPrueba = QStringLiteral(" FROM MV_ASIENTOS WHERE TIPO_REG = 'TST' AND PERIODO = 2025 AND MES_OPERATIVO = 8");
    EXPECT_EQ(conexion.Columna(QStringLiteral("SELECT count(*)") + deLaPrueba), QStringList{"200"});
    EXPECT_EQ(conexion.Columna(QStringLiteral("SELECT count(DISTINCT [NUMERO ASIENTO])") + deLaPrueba), QStringList{"100"});
    EXPECT_EQ(conexion.Columna(QStringLiteral("SELECT max([NUMERO ASIENTO])") + deLaPrueba), QStringList{"100"});
    EXPECT_EQ(conexion.Columna(QStringLiteral("SELECT count(DISTINCT CABCUENTA)") + deLaPrueba), QStringList{"2"});

    // Written outside a transaction under a number already taken: the unique index refuses it.
    gDB().EjecutaConsultaSQL(QStringLiteral("INSERT INTO MV_ASIENTOS (PERIODO, MES_OPERATIVO, TIPO_REG, [NUMERO ASIENTO], "
                                            "SECUENCIA, CUENTA) VALUES (2025, 8, 'TST', 100, 1, '110101001001')"));
    ASSERT_GT(gDB().gCnn.Errors().Count(), 0);
    EXPECT_EQ(gDB().gCnn.Errors()[0].NativeError(), 2627);
    EXPECT_EQ(conexion.Columna(QStringLiteral("SELECT count(*)") + deLaPrueba), QStringList{"200"});
}

// Run by the test above in two processes at once: a host numbering and writing 50
// two-line entries of August in its own transactions, as a station does.
TEST(NumeracionHijo, DISABLED_NumeraYGraba)
{
    const QString hijo = qEnvironmentVariable(kMarcaHijo);
    ASSERT_FALSE(hijo.isEmpty()) << "run only by AnEntryNumberIsNeverRecordedTwice";
    FijarCarpetaPrograma(qEnvironmentVariable("STATION_DATA_DIR"));
    TestDialogs dialogos;
    DB_Dll& db = AbrirGDB(QStringLiteral("demo"));
    ASSERT_TRUE(db.gOpenFlag);
    Lbc_Asiento asiento(db);
    for (int i = 0; i < kAsientosPorHijo; ++i) {
        TransaccionGuardada transaccion(db);
        ASSERT_TRUE(transaccion.Iniciar());
        const qint32 numero = asiento.UltimoNumeroAsiento(Variant(8), Variant("TST"));
        ASSERT_GT(numero, 0);
        for (int secuencia = 1; secuencia <= 2; ++secuencia) {
            db.EjecutaConsultaSQL(QStringLiteral("INSERT INTO MV_ASIENTOS (PERIODO, MES_OPERATIVO, TIPO_REG, [NUMERO ASIENTO], "
                                                 "SECUENCIA, CUENTA, CABCUENTA, FECHA) VALUES (2025, 8, 'TST', %1, %2, "
                                                 "'110101001001', 'HIJO%3', '01/08/2025')")
                                      .arg(numero)
                                      .arg(secuencia)
                                      .arg(hijo));
            ASSERT_EQ(db.gCnn.Errors().Count(), 0) << db.gCnn.Errors()[0].Description().toStdString();
        }
        transaccion.Confirmar();
        ASSERT_EQ(db.gCnn.Errors().Count(), 0);
    }
    LiberarGDB();
}

} // namespace
