// Article code resolution on the demo database with a few fixture rows: what a
// typed or scanned text resolves to, and what comes back beside the answer.
#include "ConexionDemo.h"
#include "TestDialogs.h"
#include "stations/romaneo/ResolucionArticulo.h"
#include <QCoreApplication>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Checks ResolucionArticulo::ExisteArticulo on the demo database with a few extra rows. SetUp
// writes bar codes, supplier codes and price rows onto some demo articles. Each test then builds a
// resolver from ajustes() with some settings changed, calls ExisteArticulo with a text, and
// compares the answer and every out-parameter with a table. Article ids are stored right-justified
// to 25 characters, so a25 builds the form used both in the SQL and in the code the call leaves
// behind. Dialogs the resolver should show are queued on TestDialogs before the call.
QString a25(const char* codigo) { return QString::fromLatin1(codigo).rightJustified(25, u' '); }

// Gtest builds a new fixture object for each test, so every test gets its own ConexionDemo and
// TestDialogs; gDB() is the program-wide connection handed to the resolver.
class Resolucion : public ::testing::Test {
protected:
    ConexionDemo demo;
    TestDialogs dialogos;
    DB_Dll& db = gDB();

    void SetUp() override
    {
        // Bar codes and supplier codes of a few demo articles, and two purchase-price rows.
        for (const QString& sql : {
                 // CODIGOBARRA3 of 20102 carries its own unit CJ in UMCB3, and 20105 gets a
                 // packaging code. Supplier codes AB.12 and AB12 are stored as typed, while P-9 is
                 // right-justified like an id. The price rows of list 7 point X-77 at an article
                 // that does not exist and X-78 at 20107.
                 QStringLiteral("UPDATE V_MA_ARTICULOS SET CODIGOBARRA = '%1' WHERE IDARTICULO = '%2'")
                     .arg(a25("7790001000011"), a25("20101")),
                 QStringLiteral("UPDATE V_MA_ARTICULOS SET CODIGOBARRA3 = '%1', UMCB3 = 'CJ' WHERE IDARTICULO = '%2'")
                     .arg(a25("5012345678900"), a25("20102")),
                 QStringLiteral("UPDATE V_MA_ARTICULOS SET CODIGOBARRADUN = '%1' WHERE IDARTICULO = '%2'")
                     .arg(a25("5099999999999"), a25("20105")),
                 QStringLiteral("UPDATE V_MA_ARTICULOS SET CodigoArtProveedor = 'AB.12', CuentaProveedor = '2001' "
                                "WHERE IDARTICULO = '%1'").arg(a25("20103")),
                 QStringLiteral("UPDATE V_MA_ARTICULOS SET CodigoArtProveedor = 'AB12', CuentaProveedor = '2001' "
                                "WHERE IDARTICULO = '%1'").arg(a25("20104")),
                 QStringLiteral("UPDATE V_MA_ARTICULOS SET CodigoArtProveedor = '%1', CuentaProveedor = '2001' "
                                "WHERE IDARTICULO = '%2'").arg(a25("P-9"), a25("20106")),
                 QStringLiteral("INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, IDARTICULOPROVEEDOR, IdUnidad) "
                                "VALUES ('   7', 'C', '%1', '%2', 'CJ')").arg(a25("99999"), a25("X-77")),
                 QStringLiteral("INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, IDARTICULOPROVEEDOR, IdUnidad) "
                                "VALUES ('   7', 'C', '%1', '%2', 'UN')").arg(a25("20107"), a25("X-78")),
             }) {
            db.EjecutaConsultaSQL(sql);
            // A fixture row that fails to write stops the test here instead of making a later
            // lookup fail for an unrelated reason.
            ASSERT_EQ(db.gCnn.Errors().Count(), 0) << sql.toStdString();
        }
    }

    // These settings are shared by every test: AsignaLoteIng is on and the kilogram unit is KG.
    // Programa is this test binary's base name, so the maintenance and sales program lists below
    // can name it.
    static AjustesArticulo ajustes()
    {
        AjustesArticulo a;
        a.AsignaLoteIng = true;
        a.UnidadMedidaKg = QStringLiteral("KG");
        a.Programa = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
        return a;
    }
};

TEST_F(Resolucion, LoQueSeEscribeOEscaneaYLoQueDevuelve)
{
    struct Caso {
        const char* nombre;
        QString codigo;
        bool respuesta;
        QString codigoFinal;
        double cantidad = 9; // the caller's values before the call: 9, 7, "L", "U"
        double importe = 7;
        QString lote = QStringLiteral("L");
        QString unidad = QString(); // cleared at the start
        const char* mascara = "";
        const char* decimales = "";
        // Cuenta is passed as the supplier account and lista as the price list, both empty unless
        // a supplier or price-row case needs them.
        QString cuenta = QString();
        QString lista = QString();
    };
    const QString kg = QStringLiteral("  KG"); // the unit as stored, right-aligned in 4
    // Rows to read with care: 2* before a scale label keeps the quantity, answers false and leaves
    // the label unapplied with the unit cleared. The supplier rows are found only with the account
    // 2001. X-77 answers false but still leaves the missing article's id and the price row's unit
    // CJ.
    const Caso casos[] = {
        {"blanks: nothing changes", QStringLiteral("   "), false, QStringLiteral("   "), 9, 7, QStringLiteral("L"), QStringLiteral("U")},
        {"article code", QStringLiteral("20101"), true, a25("20101"), 9, 7, QStringLiteral("L"), kg},
        {"quantity before *", QStringLiteral("3*20101"), true, a25("20101"), 3, 7, QStringLiteral("L"), kg},
        {"quantity 0 keeps the text", QStringLiteral("0*20101"), false, QStringLiteral("0*20101"), 0},
        {"quantity skips the scale label", QStringLiteral("2*2201010012507"), false, QStringLiteral("2201010012507"), 2, 7,
         QStringLiteral("L"), QString(), "2CCCCCTTTTTT0", "2"},
        {"scale label", QStringLiteral("2201010012507"), true, a25("20101"), 1, 12.5, QStringLiteral("L"), kg,
         "2CCCCCTTTTTT0", "2"},
        {"negative scale label", QStringLiteral("-2201010012507"), true, a25("20101"), -1, -12.5, QStringLiteral("L"), kg,
         "2cccccTTTTTT0", "2"},
        {"batch before A", QStringLiteral("15A20101"), true, a25("20101"), 9, 7, QStringLiteral("15"), kg},
        {"A alone: empty batch", QStringLiteral("a20101"), true, a25("20101"), 9, 7, QString(), kg},
        {"15A changes nothing", QStringLiteral("15A"), false, QStringLiteral("15A")},
        {"XA12 changes nothing", QStringLiteral("XA12"), false, QStringLiteral("XA12")},
        {"77 code of 13 is no label", QStringLiteral("7790001000011"), true, a25("20101"), 9, 7, QStringLiteral("L"), kg,
         "7CCCPPPPPP"},
        {"77 code of 12 is one", QStringLiteral("779000100001"), false, QStringLiteral("790"), 10, 7, QStringLiteral("L"),
         QString(), "7CCCPPPPPP"},
        {"only in CODIGOBARRA3", QStringLiteral("5012345678900"), true, a25("20102"), 9, 7, QStringLiteral("L"), kg},
        {"packaging bar code", QStringLiteral("5099999999999"), true, a25("20105"), 9, 7, QStringLiteral("L"), kg},
        {"supplier code with a point", QStringLiteral("AB.12"), true, a25("20103"), 9, 7, QStringLiteral("L"), kg, "", "",
         QStringLiteral("2001")},
        {"unaligned supplier code without a point", QStringLiteral("AB12"), false, QStringLiteral("AB12"), 9, 7,
         QStringLiteral("L"), QString(), "", "", QStringLiteral("2001")},
        {"aligned supplier code", QStringLiteral("P-9"), true, a25("20106"), 9, 7, QStringLiteral("L"), kg, "", "",
         QStringLiteral("2001")},
        {"supplier code of another account", QStringLiteral("P-9"), false, QStringLiteral("P-9"), 9, 7,
         QStringLiteral("L"), QString(), "", "", QStringLiteral("2002")},
        {"price row of a missing article", QStringLiteral("X-77"), false, a25("99999"), 9, 7, QStringLiteral("L"),
         QStringLiteral("CJ"), "", "", QStringLiteral("2001"), QStringLiteral("7")},
        {"price row of an article", QStringLiteral("X-78"), true, a25("20107"), 9, 7, QStringLiteral("L"), kg, "", "",
         QStringLiteral("2001"), QStringLiteral("7")},
        {"a quote is part of the code", QStringLiteral("20'101"), false, QStringLiteral("20'101")},
    };
    // Each case gets a fresh resolver with its own mask and decimals and the same caller values,
    // so no case sees another's state.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        AjustesArticulo a = ajustes();
        a.MascarasCodigoBarra = QString::fromLatin1(c.mascara);
        a.DecimalesCodigoBarra = QString::fromLatin1(c.decimales);
        ResolucionArticulo r(db, a);
        QString codigo = c.codigo;
        double cantidad = 9;
        Money importe = Money::fromInt(7);
        QString lote = QStringLiteral("L");
        QString unidad = QStringLiteral("U");
        QString descripcion = QStringLiteral("D");
        // The text is passed by reference and comes back either as the found id, right-justified
        // to 25, or as what the call was working on when it gave up, as codigoFinal shows.
        EXPECT_EQ(r.ExisteArticulo(codigo, nullptr, true, nullptr, &descripcion, c.cuenta, &unidad, c.lista, &cantidad,
                                   &importe, &lote),
                  c.respuesta);
        EXPECT_EQ(codigo, c.codigoFinal);
        EXPECT_DOUBLE_EQ(cantidad, c.cantidad);
        EXPECT_EQ(importe, Money::fromDouble(c.importe));
        EXPECT_EQ(lote, c.lote);
        EXPECT_EQ(unidad, c.unidad);
        // The description is written only on a true answer; a false answer keeps the caller's D.
        EXPECT_EQ(descripcion != QStringLiteral("D"), c.respuesta);
    }
}

TEST_F(Resolucion, ElRecordsetDevueltoYLaBusquedaDirecta)
{
    ResolucionArticulo r(db, ajustes());
    // A code found only in CODIGOBARRA3: IDUNIDAD by name is the base unit, the last
    // column that bar code's unit.
    ado::Recordset rs;
    QString codigo = QStringLiteral("5012345678900");
    // Found only in CODIGOBARRA3, the article's IDUNIDAD and UDBASE both hold the base unit, while
    // the last column carries CJ, the unit stored beside that bar code.
    ASSERT_TRUE(r.ExisteArticulo(codigo, &rs));
    EXPECT_EQ(rs.Fields("IDUNIDAD").Value().toString(), QStringLiteral("  KG"));
    EXPECT_EQ(rs.Fields("UDBASE").Value().toString(), QStringLiteral("  KG"));
    EXPECT_EQ(rs.Fields(int(rs.Fields().Count()) - 1).Value().toString(), QStringLiteral("CJ"));
    EXPECT_EQ(rs.Fields("Descripcion").Value().toString(), QStringLiteral("BOLA DE LOMO"));

    // Opened for changes (dynamic, optimistic): the same row.
    codigo = QStringLiteral("5012345678900");
    // False as the third argument opens the recordset for changes; lock type 3 is ADO's
    // adLockOptimistic.
    ASSERT_TRUE(r.ExisteArticulo(codigo, &rs, false));
    EXPECT_EQ(rs.LockType(), 3);
    EXPECT_EQ(rs.Fields(int(rs.Fields().Count()) - 1).Value().toString(), QStringLiteral("CJ"));

    // Nothing found: the recordset of the last query, empty.
    codigo = QStringLiteral("NADA");
    // A failed lookup still hands back the recordset of its last query, positioned at end of file.
    EXPECT_FALSE(r.ExisteArticulo(codigo, &rs));
    EXPECT_TRUE(rs.EOF_());

    // Direct search: a short code turns it off; a longer one finds by code first.
    struct Caso {
        const char* codigo;
        bool directaDespues;
        QString codigoFinal;
    };
    // The directa flag goes in true. A two-letter code turns it off, while a five-digit id and a
    // 13-digit bar code leave it on, and the bar code still ends as 20101.
    for (const Caso& c : {Caso{"NO", false, a25("NO")}, Caso{"20101", true, a25("20101")},
                          Caso{"7790001000011", true, a25("20101")}}) {
        SCOPED_TRACE(c.codigo);
        QString cod = QString::fromLatin1(c.codigo);
        bool directa = true;
        EXPECT_TRUE(r.ExisteArticulo(cod, nullptr, true, &directa));
        EXPECT_EQ(directa, c.directaDespues);
        EXPECT_EQ(cod, c.codigoFinal);
    }
}

TEST_F(Resolucion, FormasNoSeSeparanEnProgramasDeMantenimiento)
{
    AjustesArticulo a = ajustes();
    // With this program listed as a maintenance program, the N* quantity and NA batch prefixes are
    // not split off.
    a.ProgramasMantenimiento = {QStringLiteral("OTRO"), a.Programa.toUpper()};
    ResolucionArticulo r(db, a);
    for (const char* texto : {"3*20101", "15A20101"}) {
        SCOPED_TRACE(texto);
        QString codigo = QString::fromLatin1(texto);
        double cantidad = 9;
        QString lote = QStringLiteral("L");
        // The whole text is looked up, is not found, and code, quantity and batch stay as given.
        EXPECT_FALSE(r.ExisteArticulo(codigo, nullptr, true, nullptr, nullptr, QString(), nullptr, QString(), &cantidad,
                                      nullptr, &lote));
        EXPECT_EQ(codigo, QString::fromLatin1(texto));
        EXPECT_DOUBLE_EQ(cantidad, 9);
        EXPECT_EQ(lote, QStringLiteral("L"));
    }
}

TEST_F(Resolucion, UnidadDeNegocioEnProgramasDeVenta)
{
    // Article 20108 loses its type, so it has no business unit and can never differ from the
    // selected one.
    db.EjecutaConsultaSQL(QStringLiteral("UPDATE V_MA_ARTICULOS SET IDTIPO = NULL WHERE IDARTICULO = '%1'").arg(a25("20108")));
    AjustesArticulo a = ajustes();
    a.RazonSocialPorUneg = true;
    a.UnidadNegocio = QStringLiteral("   2"); // the demo articles are of type 20
    // Listing this program among the sales programs is what turns the business-unit check on; the
    // end of the test shows that any other program skips it.
    a.ProgramasVentas = {a.Programa};
    struct Caso {
        const char* nombre;
        const char* codigo;
        short control;
        const char* comprobante;
        bool mensaje;
        bool respuesta;
        short controlDespues;
    };
    // Control 0 shows the message and answers false. Control 1 answers true and comes back as 2,
    // any other value passes through, and vouchers FP and NCFP, in either case, skip the check.
    for (const Caso& c : {Caso{"another unit, mode 0", "20101", 0, "", true, false, 0},
                          Caso{"another unit, mode 1", "20101", 1, "", false, true, 2},
                          Caso{"another unit, other mode", "20101", 7, "", false, true, 7},
                          Caso{"voucher FP skips the check", "20101", 0, "fp", false, true, 0},
                          Caso{"voucher NCFP skips the check", "20101", 0, "NCFP", false, true, 0},
                          Caso{"no unit never differs", "20108", 0, "", false, true, 0}}) {
        SCOPED_TRACE(c.nombre);
        if (c.mensaje)
            dialogos.expectMessage(ui::vbOK, QStringLiteral("Este articulo pertenece a una unidad de negocio distinta a la seleccionada"));
        ResolucionArticulo r(db, a);
        QString codigo = QString::fromLatin1(c.codigo);
        short control = c.control;
        EXPECT_EQ(r.ExisteArticulo(codigo, nullptr, true, nullptr, nullptr, QString(), nullptr, QString(), nullptr,
                                   nullptr, nullptr, QString::fromLatin1(c.comprobante), &control),
                  c.respuesta);
        EXPECT_EQ(control, c.controlDespues);
        dialogos.verify();
    }
    // Outside the sales programs nothing is checked.
    a.ProgramasVentas = {QStringLiteral("VENTAS")};
    ResolucionArticulo fuera(db, a);
    QString codigo = QStringLiteral("20101");
    EXPECT_TRUE(fuera.ExisteArticulo(codigo));
}

TEST_F(Resolucion, UnErrorVaAlDialogoYAbortarRespondeFalso)
{
    AjustesArticulo a = ajustes();
    a.MascarasCodigoBarra = QStringLiteral("2CCCCCTTTTTT0");
    a.DecimalesCodigoBarra = QStringLiteral("5"); // no factor: the amount cannot be divided
    ResolucionArticulo r(db, a);

    // Answering Abort to the division error makes the call answer false.
    dialogos.expectMessage(ui::vbAbort, QStringLiteral("División por cero"));
    QString codigo = QStringLiteral("2201010012507");
    EXPECT_FALSE(r.ExisteArticulo(codigo));

    // Ignore goes on without the label's step: the whole code is looked up.
    dialogos.expectMessage(ui::vbIgnore, QStringLiteral("División por cero"));
    codigo = QStringLiteral("2201010012507");
    // A bar code equal to the whole label is written on 20110, so after Ignore the lookup of the
    // untouched text finds that article.
    db.EjecutaConsultaSQL(QStringLiteral("UPDATE V_MA_ARTICULOS SET CODIGOBARRA = '%1' WHERE IDARTICULO = '%2'")
                              .arg(a25("2201010012507"), a25("20110")));
    EXPECT_TRUE(r.ExisteArticulo(codigo));
    EXPECT_EQ(codigo, a25("20110"));
}

} // namespace
