// The work rows of the quartering weighing sheet, as they land in V_MV_TROPA_AUX.
#include "ConexionDemo.h"
#include "TestDialogs.h"
#include "startup/GlobalesInicio.h"
#include "stations/devices/modTropas.h"
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// The workstation's section name, put into gSeccionIni before each test. The sheet's rows belong
// to the USUARIO that is this text with "_X" appended, and filaAux and filas use that same text to
// write and find them.
const QString kEstacion = QStringLiteral("PC-CUARTEO-01|PLANTA");
// The article code as it is stored, with spaces on the left. The first test expects it back
// exactly like this; the second test compares it through LTRIM instead.
const QString kArticulo = QStringLiteral("                    10110");

struct PlanillaCuarteo : ::testing::Test {
    TestDialogs dialogos;
    ConexionDemo conexion;
    // Opened from the demo database when the fixture is built, so the helpers and
    // ArmarPlanillaCuarteo work on the same file.
    ado::Connection cn = conexion.base.open();

    // The rows built are checked under this section plus "_X". TearDown clears it so the next test
    // starts with no section.
    void SetUp() override { gSeccionIni = kEstacion; }
    void TearDown() override { gSeccionIni.clear(); }

    // n pieces of the group; weights 50.25, 50.5, 50.75 ... Returns their total.
    double piezas(int run, int tropa, int planilla, const QString& articulo, int n)
    {
        double total = 0;
        for (int i = 1; i <= n; ++i) {
            // Piece i weighs 50 + 0.25·i, so pieces 1..23 weigh 50.25 to 55.75, and their total is
            // 23·50 + 0.25·276 = 1219.
            const double kg = 50 + 0.25 * i;
            total += kg;
            // SECUENCIA restarts at 1 on every call, so two calls for the same group repeat
            // sequence numbers.
            cn.Execute(QStringLiteral("INSERT INTO V_MV_TROPA_CUARTEODESP (IDPREPARACION, IDTROPA, IDPLANILLA, SECUENCIA, "
                                      "IDARTICULO, KG, FechaElaboracion) VALUES (%1, %2, %3, %4, '%5', %6, '2025-03-07')")
                           .arg(run).arg(tropa).arg(planilla).arg(i).arg(articulo).arg(kg));
        }
        return total;
    }

    // Writes one sheet row that already exists, with secuencia set to the run and COL1, COL13 and
    // BULTOS set to 1. The tests use it to see which existing rows the builder removes and which
    // it keeps.
    void filaAux(const QString& usuario, int run)
    {
        cn.Execute(QStringLiteral("INSERT INTO V_MV_TROPA_AUX (secuencia, USUARIO, IDARTICULO, COL1, COL13, BULTOS) "
                                  "VALUES (%1, '%2', '%3', 1, 1, 1)").arg(run).arg(usuario, kArticulo));
    }

    // The workstation's rows, one text per row: its columns joined by "/", Null as "-".
    QStringList filas(const QString& columnas)
    {
        // Only this workstation's rows. ORDER BY ID returns them in the order they were inserted,
        // so the expected lists depend on the builder's writing order.
        ado::Recordset rs = cn.Execute(QStringLiteral("SELECT %1 FROM V_MV_TROPA_AUX WHERE USUARIO = '%2_X' ORDER BY ID")
                                           .arg(columnas, kEstacion));
        QStringList resultado;
        for (; !rs.EOF_(); rs.MoveNext()) {
            QStringList valores;
            for (int i = 0; i < rs.Fields().Count(); ++i) {
                const Variant v = rs.Fields(i).Value();
                // Null is written as "-" so that a short row still shows its empty columns in the
                // joined text, as in the third row of the first test.
                valores << (v.isNull() ? QStringLiteral("-") : v.toString());
            }
            resultado << valores.join(QLatin1Char('/'));
        }
        return resultado;
    }
};

} // namespace

TEST_F(PlanillaCuarteo, TwentyThreeWeightsMakeRowsOfTenTenAndThree)
{
    const double total = piezas(15, 880, 3, kArticulo, 23);
    // This row has secuencia 2. It is missing from every check after the build, so the builder
    // replaces all of the workstation's earlier rows.
    filaAux(kEstacion + QStringLiteral("_X"), 2);   // an older sheet of this workstation
    // This row has the same run, 15, but belongs to another workstation. The last check shows it
    // survives the build.
    filaAux(QStringLiteral("OTRA|PC_X"), 15);        // another workstation's sheet

    ASSERT_TRUE(modTropas::ArmarPlanillaCuarteo(15));

    // COL13 holds the number of pieces in each row: 23 pieces become 10 + 10 + 3.
    EXPECT_EQ(filas(QStringLiteral("COL13")), (QStringList{"10", "10", "3"}));
    // Each row has secuencia 15 (the run), usuarioPlanilla 0, corral as empty text (it would show
    // "-" if it were Null), lot 880 and sheet 3.
    EXPECT_EQ(filas(QStringLiteral("secuencia, usuarioPlanilla, corral, IDTROPA, IDPLANILLA")),
              QStringList(3, QStringLiteral("15/0//880/3")));
    EXPECT_EQ(filas(QStringLiteral("IDARTICULO")), QStringList(3, kArticulo)) << "the code as stored";
    // Row totals: 50.25 .. 52.5, 52.75 .. 55, 55.25 .. 55.75.
    EXPECT_EQ(filas(QStringLiteral("BULTOS")), (QStringList{"513.75", "538.75", "166.5"}));
    EXPECT_DOUBLE_EQ(513.75 + 538.75 + 166.5, total);
    // COL1 to COL10 hold the row's weights in order. The third row has only three weights, so COL4
    // and COL10 come back Null.
    EXPECT_EQ(filas(QStringLiteral("COL1, COL3, COL4, COL10")),
              (QStringList{"50.25/50.75/51/52.5", "52.75/53.25/53.5/55", "55.25/55.75/-/-"}));

    EXPECT_EQ(conexion.Columna(QStringLiteral("SELECT secuencia FROM V_MV_TROPA_AUX WHERE USUARIO = 'OTRA|PC_X'")),
              QStringList{"15"});
}

TEST_F(PlanillaCuarteo, EachGroupListsOnlyItsOwnLotAndSheet)
{
    // Pieces are grouped by lot, sheet and article. The four pieces of run 16 do not appear in the
    // result.
    piezas(15, 880, 3, kArticulo, 3);
    piezas(15, 881, 4, kArticulo, 2);
    piezas(15, 880, 3, QStringLiteral("                    10120"), 1);
    piezas(16, 880, 3, kArticulo, 4); // another run

    ASSERT_TRUE(modTropas::ArmarPlanillaCuarteo(15));
    QStringList grupos = filas(QStringLiteral("LTRIM(IDARTICULO), IDTROPA, IDPLANILLA, COL13"));
    grupos.sort();
    // Sorted before comparing, because this test does not fix the order in which groups are
    // written.
    EXPECT_EQ(grupos, (QStringList{"10110/880/3/3", "10110/881/4/2", "10120/880/3/1"}));
}

TEST_F(PlanillaCuarteo, ARunWithoutPiecesLeavesTheWorkstationWithoutRows)
{
    // Run 99 has no pieces, yet the build succeeds and still removes the workstation's older row.
    filaAux(kEstacion + QStringLiteral("_X"), 2);
    ASSERT_TRUE(modTropas::ArmarPlanillaCuarteo(99));
    EXPECT_TRUE(filas(QStringLiteral("ID")).isEmpty());
}

TEST_F(PlanillaCuarteo, AFailedWriteKeepsTheOldRowsAndSaysSo)
{
    piezas(15, 880, 3, kArticulo, 12);
    filaAux(kEstacion + QStringLiteral("_X"), 2);
    // The second row of the sheet is refused by the database.
    sqlite3* raw = nullptr;
    // A separate SQLite handle on the same file adds the trigger without going through the
    // program's connection.
    ASSERT_EQ(sqlite3_open(conexion.base.file().toUtf8().constData(), &raw), SQLITE_OK);
    // With 12 pieces the rows hold 10 and 2 pieces, so refusing COL13 = 2 fails the second insert
    // after the first row was already written.
    ASSERT_EQ(sqlite3_exec(raw, "CREATE TRIGGER sin_lugar BEFORE INSERT ON V_MV_TROPA_AUX WHEN NEW.COL13 = 2 "
                                "BEGIN SELECT RAISE(ABORT, 'no hay lugar para la planilla'); END", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(raw);

    // The box is expected to carry the database's error text and is answered OK.
    dialogos.expectMessage(ui::vbOK, QStringLiteral("no hay lugar"));
    EXPECT_FALSE(modTropas::ArmarPlanillaCuarteo(15));
    EXPECT_EQ(dialogos.shown().back().title, QStringLiteral("Error"));
    EXPECT_EQ(dialogos.shown().back().style, ui::vbCritical);
    // Only the older row remains: the new first row is gone and the old one was not deleted, so
    // the rebuild succeeds or fails as a whole.
    EXPECT_EQ(filas(QStringLiteral("secuencia")), QStringList{"2"}) << "the old sheet stays whole";
}
