// Closing a lot's slaughter list on the demo database: lot 1004 is open, fully
// weighed, and its TE category has no article yet.
#include "ConexionDemo.h"
#include "RechazoEnBase.h"
#include "TestDialogs.h"
#include "stations/romaneo/CabezasTropa.h"
#include "stations/romaneo/CierreRomaneo.h"
#include "stations/romaneo/ComprobantesStock.h"
#include "stations/romaneo/ResolucionArticulo.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using Estado = ResultadoCierre::Estado;

// Fixture for the closing tests. gtest builds a new fixture for every test, so each test gets its
// own ConexionDemo and TestDialogs. Several tests expect their first closing to get 000100000001X,
// so they rely on the demo data starting unchanged in each test.
class Cierre : public ::testing::Test {
protected:
    // This is declared first, so it is constructed before dialogos and before db is bound.
    ConexionDemo demo;
    TestDialogs dialogos;
    // This is the shared connection used for every closing and for ejecutar. The @@TRANCOUNT
    // checks also read this connection, to see whether a transaction was left open on it.
    DB_Dll& db = gDB();

    // Runs a statement on the shared connection and fails if the connection's Errors collection is
    // not empty afterwards, printing the SQL. Being a fatal assertion inside a helper, it only
    // returns from ejecutar, not from the calling test.
    void ejecutar(const QString& sql)
    {
        db.EjecutaConsultaSQL(sql);
        ASSERT_EQ(db.gCnn.Errors().Count(), 0) << sql.toStdString();
    }
    // Reads the first column of the first row through a new connection opened from demo.base
    // rather than db. It returns an empty Variant when there are no rows, so a missing row and a
    // NULL value both pass isNull().
    Variant valor(const QString& sql)
    {
        ado::Connection cn = demo.base.open();
        ado::Recordset rs = cn.Execute(sql);
        return rs.EOF_() ? Variant() : rs.Fields(0).Value();
    }
    // Goes through double so that COUNT, SUM and numeric IDs all convert, and truncates toward
    // zero.
    long cuenta(const QString& sql) { return long(valor(sql).toDouble()); }
    // A new CierreRomaneo is built over the shared connection on every call. Tests read estado,
    // comprobantes, cabezasPesadas and Mensaje from the result.
    ResultadoCierre cerrar(const QString& tropa, int cabezas) { return CierreRomaneo(db).FinalizaRomaneo(tropa, cabezas); }

    // What a refused closing must leave as it was.
    QStringList foto()
    {
        // Six values: the row counts of four tables, the number of open lots, and the total KG of
        // lot stock rows. A rejected or failed closing must leave all six equal.
        return demo.Columna(QStringLiteral(
                   "SELECT COUNT(*) FROM V_MV_TROPA_STOCK UNION ALL SELECT COUNT(*) FROM V_MA_ARTICULOS UNION ALL "
                   "SELECT COUNT(*) FROM V_MV_STOCK UNION ALL SELECT COUNT(*) FROM V_TA_UNIDAD UNION ALL "
                   "SELECT COUNT(*) FROM V_MV_TROPA WHERE fechahorafinromaneo IS NULL UNION ALL "
                   "SELECT SUM(KG) FROM V_MV_TROPA_STOCK"));
    }
    void abrirTropa(int tropa)
    {
        // Clearing the closing time reopens a lot, so lots that the demo data has already closed
        // (1002, 1003) can be closed again.
        ejecutar(QStringLiteral("UPDATE V_MV_TROPA SET fechahorafinromaneo = NULL WHERE IDTROPA = %1").arg(tropa));
    }
};

// This is the full successful path: lot closed, two stock rows per head, the missing article and
// unit created, and one voucher row per category.
TEST_F(Cierre, LaTropa1004QuedaEnStockConSuComprobante)
{
    // Surrounding spaces in the lot text must still find lot 1004, and 10 is the expected head
    // count.
    const ResultadoCierre r = cerrar(QStringLiteral(" 1004 "), 10);
    ASSERT_EQ(r.estado, Estado::Cerrada) << r.Mensaje().toStdString();
    EXPECT_EQ(r.comprobantes, QStringList{QStringLiteral("000100000001X")});
    EXPECT_FALSE(valor(QStringLiteral("SELECT fechahorafinromaneo FROM V_MV_TROPA WHERE IDTROPA = 1004")).isNull());

    // Two stock rows per animal, right half first, with the slaughter list's weights.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM V_MV_TROPA_STOCK WHERE IDTROPA = 1004 AND IDPLANILLA = 504")), 20);
    // Each of the ten slaughter rows must have exactly two stock rows with the same sequence and
    // category, buyer '200' and a date. The 'D' row carries kgd and the 'I' row carries kgi.
    EXPECT_EQ(cuenta(QStringLiteral(
                  "SELECT COUNT(*) FROM v_mv_tropa_romaneo r WHERE r.IDTROPA = 1004 AND 2 = (SELECT COUNT(*) FROM "
                  "V_MV_TROPA_STOCK s WHERE s.IDTROPA = 1004 AND s.IDPLANILLA = 504 AND s.SECUENCIA = r.secuencia AND "
                  "s.CATEGORIA = r.Categoria AND s.comprador = '200' AND s.FECHA IS NOT NULL AND "
                  "((s.LADO = 'D' AND s.KG = r.kgd) OR (s.LADO = 'I' AND s.KG = r.kgi)))")),
              10);
    // Ordering by ID shows that the right half is written before the left one.
    EXPECT_EQ(demo.Columna(QStringLiteral("SELECT LADO FROM V_MV_TROPA_STOCK WHERE IDTROPA = 1004 AND SECUENCIA = 1 ORDER BY ID")),
              (QStringList{QStringLiteral("D"), QStringLiteral("I")}));
    // Both halves carry the closing's time as the engine stores a date (the same
    // text as the lot's close), so the lot just closed sorts as the newest.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM V_MV_TROPA_STOCK s, V_MV_TROPA t WHERE s.IDTROPA = 1004 AND "
                                    "t.IDTROPA = 1004 AND s.FECHA = t.fechahorafinromaneo")),
              20);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT TOP 1 IDTROPA FROM V_MV_TROPA_STOCK ORDER BY FECHA DESC")), 1004);
    // The missing category article, created once from its family.
    EXPECT_EQ(demo.Fila(QStringLiteral("SELECT Descripcion, IdUnidad, UsaSerie, Suspendido FROM V_MA_ARTICULOS WHERE "
                                       "IDARTICULO = '                       TE'")),
              (QStringList{QStringLiteral("TERNERO"), QStringLiteral("  KG"), QStringLiteral("False"), QStringLiteral("False")}));
    // Exactly one TE article exists, whatever its padding.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM V_MA_ARTICULOS WHERE LTRIM(IDARTICULO) = 'TE'")), 1);
    // Because the demo data lacks the '  BL' unit, the closing adds it with a recording time.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM V_TA_UNIDAD WHERE IdUnidad = '  BL' AND Descripcion = 'BULTOS' "
                                    "AND FechaHora_Grabacion IS NOT NULL")),
              1);

    // One voucher row per category: halves and kilograms, the sheet's date, the buyer's unit.
    struct Renglon {
        const char* categoria;
        long medias;
        double kg;
    };
    // Eight halves means four NO heads; with three VQ and three TE heads that gives the ten heads
    // and twenty stock rows checked above. kg is the sum of that category's half weights.
    for (const Renglon& e : {Renglon{"NO", 8, 141.2 + 140.8 + 139.7 + 140.3 + 144 + 143.6 + 137.2 + 137.8},
                             Renglon{"VQ", 6, 103.5 + 104.1 + 101.9 + 102.2 + 106.3 + 105.9},
                             Renglon{"TE", 6, 88.4 + 88.9 + 90.1 + 89.6 + 86.7 + 87.1}}) {
        SCOPED_TRACE(e.categoria);
        // The same WHERE suffix selects the category's voucher row for every column read below.
        const QString donde = QStringLiteral(" FROM V_MV_STOCK WHERE DESCRIPCION = '%1'").arg(QString::fromLatin1(e.categoria));
        // IDARTICULO comes back right-justified to 25 characters, and the unit and other codes are
        // padded to four characters. CONTROLADOPOR joins the lot and the sheet.
        EXPECT_EQ(demo.Fila(QStringLiteral("SELECT TC, IDCOMPROBANTE, IDCOMPLEMENTO, SECUENCIA, IDARTICULO, IDUNIDAD, "
                                           "IDDEPOSITO, IDMOTIVOSTOCK, CONTROLADOPOR, UNEGOCIO")
                            + donde),
                  (QStringList{QStringLiteral("IR"), QStringLiteral("000100000001X"), QStringLiteral("0"),
                               QStringLiteral("1"), QString::fromLatin1(e.categoria).rightJustified(25, u' '),
                               QStringLiteral("  KG"), QStringLiteral("   1"), QStringLiteral("   1"),
                               QStringLiteral("1004-504"), QStringLiteral("   3")}));
        EXPECT_EQ(cuenta(QStringLiteral("SELECT CANT_BL") + donde), e.medias);
        // All three quantity columns hold the kilogram sum. The comparison uses a tolerance
        // because the expected value is a floating-point sum.
        for (const char* columna : {"CANT_KG", "CANTIDAD", "CANTIDADUD"})
            EXPECT_NEAR(valor(QStringLiteral("SELECT %1").arg(QString::fromLatin1(columna)) + donde).toDouble(), e.kg, 1e-6);
        // The voucher's date is the sheet's date at midnight, not the closing time.
        EXPECT_EQ(valor(QStringLiteral("SELECT FECHA") + donde).toDateTime(), QDateTime(QDate(2025, 3, 8), QTime(0, 0)));
    }
    // Exactly three voucher rows exist, one per category.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM V_MV_STOCK")), 3);
}

TEST_F(Cierre, NumeracionDeLaSerie)
{
    struct Caso {
        const char* ultimo;
        int pasos;
        std::optional<QString> siguiente;
    };
    // Siguiente adds pasos to the eight digits between "0001" and "X", so 41 plus 2 gives 43.
    // Going past 99999999 gives nullopt, as do letters in the counter and a number one digit
    // short.
    for (const Caso& c : {Caso{"000100000000X", 1, QStringLiteral("000100000001X")},
                          Caso{"000100000041X", 1, QStringLiteral("000100000042X")},
                          Caso{"000100000041X", 2, QStringLiteral("000100000043X")},
                          Caso{"000199999998X", 1, QStringLiteral("000199999999X")},
                          Caso{"000199999999X", 1, std::nullopt}, Caso{"0001ABCDEFGHX", 1, std::nullopt},
                          Caso{"00010000001X", 1, std::nullopt}}) {
        SCOPED_TRACE(c.ultimo);
        EXPECT_EQ(ComprobantesStock::Siguiente(QString::fromLatin1(c.ultimo), c.pasos), c.siguiente);
    }

    // Numbers of other series or without the "X" take no part.
    for (const char* n : {"000100000041X", "000200000099X", "000100000077", "000100000500Y"})
        ejecutar(QStringLiteral("INSERT INTO V_MV_STOCK (TC, IDCOMPROBANTE, SECUENCIA) VALUES ('IR', '%1', 1)").arg(QString::fromLatin1(n)));
    // A higher number under TC 'AJ' is also ignored; otherwise the closing would not get 42X.
    ejecutar(QStringLiteral("INSERT INTO V_MV_STOCK (TC, IDCOMPROBANTE, SECUENCIA) VALUES ('AJ', '000100000900X', 1)"));
    const ResultadoCierre r = cerrar(QStringLiteral("1004"), 10);
    ASSERT_EQ(r.estado, Estado::Cerrada) << r.Mensaje().toStdString();
    EXPECT_EQ(r.comprobantes, QStringList{QStringLiteral("000100000042X")});

    // A counter at its end fails the closing and leaves nothing.
    abrirTropa(1003);
    // The counter now sits at its end, so the next closing has no number left.
    ejecutar(QStringLiteral("INSERT INTO V_MV_STOCK (TC, IDCOMPROBANTE, SECUENCIA) VALUES ('IR', '000199999999X', 1)"));
    const QStringList antes = foto();
    // Lot 1003 is closed with 20 expected heads.
    const ResultadoCierre lleno = cerrar(QStringLiteral("1003"), 20);
    EXPECT_EQ(lleno.estado, Estado::Fallida);
    EXPECT_TRUE(lleno.Mensaje().contains(QStringLiteral("000199999999X")));
    // The snapshot also counts open lots, so lot 1003 must still be open.
    EXPECT_EQ(foto(), antes);
}

TEST_F(Cierre, UnidadDeNegocioYUnidadDeBultos)
{
    // "BL" stored right-aligned is found: nothing is added.
    ejecutar(QStringLiteral("INSERT INTO V_TA_UNIDAD (IdUnidad, Descripcion) VALUES ('  BL', 'BULTOS')"));
    // With no buyer, UNEGOCIO falls back to "   1".
    ejecutar(QStringLiteral("UPDATE V_MV_TROPA SET comprador = NULL WHERE IDTROPA = 1004"));
    ASSERT_EQ(cerrar(QStringLiteral("1004"), 10).estado, Estado::Cerrada);
    EXPECT_EQ(demo.Columna(QStringLiteral("SELECT DISTINCT UNEGOCIO FROM V_MV_STOCK")), QStringList{QStringLiteral("   1")});
    // '  BL' was found as stored, so no second BL unit appears.
    EXPECT_EQ(demo.Columna(QStringLiteral("SELECT IdUnidad FROM V_TA_UNIDAD WHERE LTRIM(IdUnidad) = 'BL'")),
              QStringList{QStringLiteral("  BL")});

    // A buyer whose unit is blank: "   1". Without the unit, "  BL" is added once over two closings.
    ejecutar(QStringLiteral("DELETE FROM V_TA_UNIDAD WHERE IdUnidad = '  BL'"));
    // Buyer '100' now has a blank unit. The 1003-503 voucher rows below must still carry "   1".
    ejecutar(QStringLiteral("UPDATE V_TA_COMPRADORES SET UNEGOCIO = '' WHERE Codigo = '100'"));
    abrirTropa(1003);
    ASSERT_EQ(cerrar(QStringLiteral("1003"), 20).estado, Estado::Cerrada);
    EXPECT_EQ(demo.Columna(QStringLiteral("SELECT DISTINCT UNEGOCIO FROM V_MV_STOCK WHERE CONTROLADOPOR = '1003-503'")),
              QStringList{QStringLiteral("   1")});
    // Lot 1002 is only reopened after its NROREMITO values are cleared. In
    // LosRechazosNoCambianNada the same lot, reopened without this step, ends as PiezasTomadas.
    ejecutar(QStringLiteral("UPDATE V_MV_TROPA_STOCK SET NROREMITO = NULL WHERE IDTROPA = 1002"));
    abrirTropa(1002);
    ASSERT_EQ(cerrar(QStringLiteral("1002"), 20).estado, Estado::Cerrada);
    // After two closings BL exists once: the first closing added it and the second found it.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM V_TA_UNIDAD WHERE LTRIM(IdUnidad) = 'BL'")), 1);
    // The three closings in this test take numbers 1, 2 and 3 in order.
    EXPECT_EQ(demo.Columna(QStringLiteral("SELECT DISTINCT IDCOMPROBANTE FROM V_MV_STOCK ORDER BY 1")),
              (QStringList{QStringLiteral("000100000001X"), QStringLiteral("000100000002X"), QStringLiteral("000100000003X")}));
}

TEST_F(Cierre, LosRechazosNoCambianNada)
{
    struct Caso {
        const char* nombre;
        const char* preparar; // a statement, or ""
        const char* tropa;
        int cabezas;
        Estado estado;
        // pesadas is the head count the closing reports as weighed.
        int pesadas;
    };
    // Ten weighed heads against nine expected gives Incompleta. A half at 0 kg on row 410 or a
    // deleted row 405 leaves nine heads counted. "10O4" has a letter O, and "D401" is a piece key,
    // so neither names a lot. Lot 1005 has no slaughter rows.
    const Caso casos[] = {
        {"one head less expected", "", "1004", 9, Estado::Incompleta, 10},
        {"a half at 0", "UPDATE v_mv_tropa_romaneo SET kgi = 0 WHERE ID = 410", "1004", 10, Estado::Incompleta, 9},
        {"a gap in the sequence", "DELETE FROM v_mv_tropa_romaneo WHERE ID = 405", "1004", 10, Estado::Incompleta, 9},
        {"already closed", "", "1001", 20, Estado::YaCerrada, 0},
        {"unknown lot", "", "9999", 10, Estado::TropaInexistente, 0},
        {"not a number", "", "10O4", 10, Estado::TropaInexistente, 0},
        {"a piece key is no lot", "", "D401", 10, Estado::TropaInexistente, 0},
        {"no slaughter list", "INSERT INTO V_MV_TROPA (IDTROPA, fechahoraalta) VALUES (1005, '2025-03-09 08:00:00')",
         "1005", 10, Estado::SinRomaneo, 0},
        {"a piece taken by a run", "UPDATE V_MV_TROPA SET fechahorafinromaneo = NULL WHERE IDTROPA = 1002", "1002", 20,
         Estado::PiezasTomadas, 20},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The preparing statements build up in one database; for example, row 405 stays deleted
        // for every later case.
        if (*c.preparar)
            ejecutar(QString::fromLatin1(c.preparar));
        const QStringList antes = foto();
        const ResultadoCierre r = cerrar(QString::fromLatin1(c.tropa), c.cabezas);
        EXPECT_EQ(r.estado, c.estado) << r.Mensaje().toStdString();
        EXPECT_EQ(r.cabezasPesadas, c.pesadas);
        EXPECT_TRUE(r.comprobantes.isEmpty());
        EXPECT_FALSE(r.Mensaje().isEmpty());
        EXPECT_EQ(foto(), antes);
        // Only the kgi case starts with lowercase "UPDATE v_mv", because startsWith is
        // case-sensitive and the 1002 statement is uppercase. The weight is restored so that the
        // gap case counts nine heads, not eight.
        if (*c.preparar && QString::fromLatin1(c.preparar).startsWith(QStringLiteral("UPDATE v_mv")))
            ejecutar(QStringLiteral("UPDATE v_mv_tropa_romaneo SET kgi = 87.1 WHERE ID = 410"));
    }
    // Nothing was left open on the connection.
    EXPECT_EQ(db.gCnn.Execute(QStringLiteral("SELECT @@TRANCOUNT")).Fields(0).Value().toLong(), 0);
}

TEST_F(Cierre, DosPlanillasDanDosComprobantes)
{
    // Sheet 505 is added with four heads, and rows 407 onward move to it, giving the 8 stock rows
    // checked for 505.
    ejecutar(QStringLiteral("INSERT INTO V_MV_TROPA_PLANILLA (IDPLANILLAMATANZA, FECHAHORA, IDTROPA, CABEZAS) VALUES "
                            "(505, '2025-03-09 06:40:00', 1004, 4)"));
    ejecutar(QStringLiteral("UPDATE v_mv_tropa_romaneo SET IdPLanilla = 505 WHERE ID >= 407 AND IDTROPA = 1004"));
    // A stale free row of the lot is replaced with the rest.
    ejecutar(QStringLiteral("INSERT INTO V_MV_TROPA_STOCK (IDTROPA, IDPLANILLA, CATEGORIA, SECUENCIA, LADO, KG) VALUES "
                            "(1004, 505, 'NO', 99, 'D', 1)"));
    const ResultadoCierre r = cerrar(QStringLiteral("1004"), 10);
    ASSERT_EQ(r.estado, Estado::Cerrada) << r.Mensaje().toStdString();
    // One voucher per sheet, numbered in sheet order; the message lists both.
    EXPECT_EQ(r.comprobantes, (QStringList{QStringLiteral("000100000001X"), QStringLiteral("000100000002X")}));
    EXPECT_EQ(r.Mensaje(), QStringLiteral("Romaneo de la tropa 1004 finalizado. Comprobantes IR: 000100000001X, 000100000002X"));
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM V_MV_TROPA_STOCK WHERE IDTROPA = 1004")), 20);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM V_MV_TROPA_STOCK WHERE IDTROPA = 1004 AND IDPLANILLA = 505")), 8);
    EXPECT_EQ(demo.Columna(QStringLiteral("SELECT DISTINCT IDCOMPROBANTE + ' ' + CONTROLADOPOR FROM V_MV_STOCK ORDER BY 1")),
              (QStringList{QStringLiteral("000100000001X 1004-504"), QStringLiteral("000100000002X 1004-505")}));
    EXPECT_EQ(cuenta(QStringLiteral("SELECT SUM(CANT_BL) FROM V_MV_STOCK WHERE CONTROLADOPOR = '1004-505'")), 8);
    // Sheet 505's voucher takes that sheet's date at midnight.
    EXPECT_EQ(valor(QStringLiteral("SELECT MAX(FECHA) FROM V_MV_STOCK WHERE CONTROLADOPOR = '1004-505'")).toDateTime(),
              QDateTime(QDate(2025, 3, 9), QTime(0, 0)));
}

TEST_F(Cierre, UnaDescripcionConComillaYUnFalloEnLosComprobantes)
{
    // The doubled quote in the SQL literal stores a single quote. The created article must keep
    // it, as the last check shows.
    ejecutar(QStringLiteral("UPDATE V_TA_FAMILIAS SET Descripcion = 'TERNERO D''ORO' WHERE IdFamilia = 'TE'"));
    // This pre-existing row of the lot must survive the failed closing unchanged as its only stock
    // row.
    ejecutar(QStringLiteral("INSERT INTO V_MV_TROPA_STOCK (IDTROPA, IDPLANILLA, CATEGORIA, SECUENCIA, LADO, KG) VALUES "
                            "(1004, 504, 'NO', 1, 'D', 77)"));
    // This makes inserts into V_MV_STOCK fail with the given text. The trigger named rechazo is
    // dropped further down.
    Rechazar(demo.base.file(), "INSERT", "V_MV_STOCK", "comprobante rechazado por la base");
    const QStringList antes = foto();
    const ResultadoCierre fallo = cerrar(QStringLiteral("1004"), 10);
    EXPECT_EQ(fallo.estado, Estado::Fallida);
    EXPECT_TRUE(fallo.Mensaje().contains(QStringLiteral("comprobante rechazado por la base"))) << fallo.Mensaje().toStdString();
    EXPECT_EQ(foto(), antes);
    // The lot's closing time and the TE article are rolled back together with the vouchers.
    EXPECT_TRUE(valor(QStringLiteral("SELECT fechahorafinromaneo FROM V_MV_TROPA WHERE IDTROPA = 1004")).isNull());
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM V_MA_ARTICULOS WHERE LTRIM(IDARTICULO) = 'TE'")), 0);
    EXPECT_EQ(demo.Columna(QStringLiteral("SELECT KG FROM V_MV_TROPA_STOCK WHERE IDTROPA = 1004")), QStringList{QStringLiteral("77")});
    EXPECT_EQ(db.gCnn.Execute(QStringLiteral("SELECT @@TRANCOUNT")).Fields(0).Value().toLong(), 0);

    ejecutar(QStringLiteral("DROP TRIGGER rechazo"));
    // With the trigger gone, the same closing succeeds.
    ASSERT_EQ(cerrar(QStringLiteral("1004"), 10).estado, Estado::Cerrada);
    EXPECT_EQ(valor(QStringLiteral("SELECT Descripcion FROM V_MA_ARTICULOS WHERE LTRIM(IDARTICULO) = 'TE'")).toString(),
              QStringLiteral("TERNERO D'ORO"));
}

TEST_F(Cierre, CabezasDelDetalleDeIngreso)
{
    struct Caso {
        const char* detalle;
        const char* categoria;
        short cabezas;
    };
    // SumaDetalle adds the fourth field of each CRLF-separated line, keeping only the given
    // category when one is passed. " t e" matches TE, giving 3. In the third case the blank line
    // is skipped and the extra field is ignored, so 4 plus 2 gives 6. A three-field line and empty
    // text both give 0.
    for (const Caso& c : {Caso{"1,NO,NOVILLO,4\r\n2,VQ,VAQUILLONA,3\r\n3,TE,TERNERO,3", "", 10},
                          Caso{"1,NO,NOVILLO,4\r\n2,VQ,VAQUILLONA,3\r\n3,TE,TERNERO,3", " t e", 3},
                          Caso{"1,NO,NOVILLO,4\r\n\r\n2,NO,NOVILLO,2,5", "NO", 6}, Caso{"", "", 0},
                          Caso{"1,NO,NOVILLO", "", 0}}) {
        SCOPED_TRACE(c.detalle);
        EXPECT_EQ(CabezasTropa::SumaDetalle(QString::fromLatin1(c.detalle), QString::fromLatin1(c.categoria)), c.cabezas);
    }
    CabezasTropa cabezas(db);
    // Lot 1004 has 10 heads in total and 3 VQ on sheet 504. An unknown sheet gives 0, and so does
    // the lot text with " OR 1=1" appended.
    EXPECT_EQ(cabezas.cantidadCabezas(QStringLiteral("1004")), 10);
    EXPECT_EQ(cabezas.cantidadCabezas(QStringLiteral("1004"), 504.0, QStringLiteral("VQ")), 3);
    EXPECT_EQ(cabezas.cantidadCabezas(QStringLiteral("1004"), 999.0), 0);
    EXPECT_EQ(cabezas.cantidadCabezas(QStringLiteral("1004 OR 1=1")), 0);
}

// Two processes closing two lots at the same moment on one database file.
constexpr char kMarcaHijo[] = "STATION_TEST_CIERRE_HIJO";

TEST_F(Cierre, DosProcesosALaVezObtienenNumerosDistintos)
{
    // Lot 1003 is reopened so that both children find an open lot.
    abrirTropa(1003);
    std::vector<std::unique_ptr<QProcess>> hijos;
    // Each child reruns this test binary, limited to the disabled child test. The marker variable
    // carries its lot, and STATION_DATA_DIR points at the parent's database folder.
    for (const char* tropa : {"1003", "1004"}) {
        auto hijo = std::make_unique<QProcess>();
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(QString::fromLatin1(kMarcaHijo), QString::fromLatin1(tropa));
        entorno.insert(QStringLiteral("STATION_DATA_DIR"), demo.base.folder());
        hijo->setProcessEnvironment(entorno);
        // The children's stderr is forwarded, while stdout is kept so a failing child's output
        // appears in the exit-code check.
        hijo->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        hijo->start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=CierreHijo.DISABLED_CierraUnaTropa"),
                     QStringLiteral("--gtest_also_run_disabled_tests")});
        // Both children are started before either is waited on, so the two closings overlap.
        ASSERT_TRUE(hijo->waitForStarted());
        hijos.push_back(std::move(hijo));
    }
    for (auto& hijo : hijos) {
        ASSERT_TRUE(hijo->waitForFinished(90000));
        EXPECT_EQ(hijo->exitCode(), 0) << hijo->readAllStandardOutput().constData();
    }
    // The two closings must get 1 and 2, with no duplicate number.
    EXPECT_EQ(demo.Columna(QStringLiteral("SELECT DISTINCT IDCOMPROBANTE FROM V_MV_STOCK ORDER BY 1")),
              (QStringList{QStringLiteral("000100000001X"), QStringLiteral("000100000002X")}));
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(DISTINCT CONTROLADOPOR) FROM V_MV_STOCK")), 2);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM V_MV_TROPA WHERE fechahorafinromaneo IS NULL")), 0);
}

// The child's part: started only by the test above, on the database it prepared
// (STATION_DATA_DIR points at it).
TEST(CierreHijo, DISABLED_CierraUnaTropa)
{
    // Being DISABLED_, this test runs only with --gtest_also_run_disabled_tests. It also skips
    // whenever the marker variable is absent.
    if (!qEnvironmentVariableIsSet(kMarcaHijo))
        GTEST_SKIP() << "runs only as the child of DosProcesosALaVezObtienenNumerosDistintos";
    // Each child points the program folder and TEMP at its own temporary directory, which
    // QTemporaryDir removes when carpeta goes out of scope.
    QTemporaryDir carpeta;
    FijarCarpetaPrograma(carpeta.path());
    qputenv("TEMP", carpeta.path().toLocal8Bit());
    TestDialogs dialogos;
    // The demo database is opened by name here and released at the end with LiberarGDB.
    DB_Dll& db = AbrirGDB(QStringLiteral("demo"));
    ASSERT_TRUE(db.gOpenFlag);
    // Lot 1003 is closed with 20 expected heads and any other lot with 10, matching what the
    // parent set up.
    const ResultadoCierre r = CierreRomaneo(db).FinalizaRomaneo(qEnvironmentVariable(kMarcaHijo), qEnvironmentVariable(kMarcaHijo) == u"1003" ? 20 : 10);
    EXPECT_EQ(r.estado, Estado::Cerrada) << r.Mensaje().toStdString();
    LiberarGDB();
}

} // namespace
