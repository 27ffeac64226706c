// Packing labels and sheets as printed: without a printer every print becomes a
// PDF, read back with pdftotext and zbarimg.
#include "EmpaqueEnPrueba.h"
#include "LecturaFallida.h"
#include "stations/empaque/EtiquetasEmpaque.h"
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>

namespace {

class ImpresionEmpaque : public EmpaqueEnPrueba {
protected:
    // Picks the cut entry whose code is `codigo`.
    void elegirCorte(const QString& codigo)
    {
        QComboBox* c = pantalla->cmbCortes;
        for (int i = 0; i < c->count(); ++i)
            if (c->itemText(i).endsWith(codigo))
                c->setCurrentIndex(i);
        ASSERT_TRUE(c->currentText().endsWith(codigo)) << codigo.toStdString();
    }
    QStringList textos()
    {
        QStringList t;
        for (int i = 0; i < pdfs().size(); ++i)
            t << textoPdf(pdf(i));
        return t;
    }
    // An ovine order 12 holding the two halves of animal 1 and one of animal 2 of lot 1003.
    void ordenOvina()
    {
        ejecutar(QStringLiteral("INSERT INTO V_MV_TROPA_EMPAQUE_CAB (IDPREPARACION, FECHA_INICIO, USUARIO, CONTROLADOPOR) "
                                "VALUES (12, '2025-03-06 08:00:00', 'operador', 'EMPAQUE')"));
        ejecutar(QStringLiteral("UPDATE V_MV_TROPA_STOCK SET NROREMITO = '12', TC = 'EMP' WHERE ID IN (81, 82, 83)"));
    }
};

TEST_F(ImpresionEmpaque, ABoxLabelShowsItsArticleWeightOrderAndIdentity)
{
    frmEmpaque2024& p = abrir();
    campo(3)->setText(QStringLiteral("20108"));
    campo(8)->setText(QStringLiteral("3"));
    campo(2)->setText(QStringLiteral("12,5"));
    p.CmdAgregar->click();
    const QString id = texto(QStringLiteral("SELECT MAX(ID) FROM V_MV_TROPA_EMPAQUE"));
    ASSERT_EQ(pdfs().size(), 1);
    const QString etiqueta = textoPdf(pdf(0));
    EXPECT_TRUE(etiqueta.contains(QStringLiteral("LOMO"))) << etiqueta.toStdString();
    EXPECT_TRUE(etiqueta.contains(QStringLiteral("12,500 kg"))) << etiqueta.toStdString();
    EXPECT_TRUE(etiqueta.contains(QStringLiteral("Orden de empaque")));
    EXPECT_EQ(codigoBarras(pdf(0)), id);

    // Reprint with an empty weight: the box stays as it is, its label comes again.
    p.MSFlexGrid5->setRow(1);
    campo(2)->clear();
    p.cmdReimprimirUno->click();
    EXPECT_EQ(texto(QStringLiteral("SELECT KG FROM V_MV_TROPA_EMPAQUE WHERE ID = 1")), QStringLiteral("18.4"));
    ASSERT_EQ(pdfs().size(), 2);
    EXPECT_EQ(codigoBarras(pdf(1)), QStringLiteral("1"));
}

TEST_F(ImpresionEmpaque, TheOvinePrimaryRunClosesTheOrderAndPrintsByCut)
{
    ordenOvina();
    frmEmpaque2024& p = abrir();
    ASSERT_TRUE(p.EsOvino); // told by its stamps
    ASSERT_EQ(p.TxtTotal->text(), QStringLiteral("3"));

    // Answered No: nothing changes, nothing prints.
    elegirCorte(QStringLiteral("3C"));
    dialogos.expectMessage(ui::vbNo, QStringLiteral("Recuerde que al imprimir las etiquetas se cierra la produccion"));
    p.CmdPrimario->click();
    EXPECT_TRUE(valor(QStringLiteral("SELECT FECHA_FINALIZACION FROM V_MV_TROPA_EMPAQUE_CAB WHERE IDPREPARACION = 12")).isNull());
    EXPECT_TRUE(pdfs().isEmpty());

    // 3C: the order is closed with its cut, and the three quarters print in order.
    dialogos.expectMessage(ui::vbYes, QStringLiteral("-CONFIRMA ? "));
    p.CmdPrimario->click();
    EXPECT_EQ(fila(QStringLiteral("SELECT CONTROLADOPOR, CASE WHEN FECHA_FINALIZACION IS NULL THEN 0 ELSE 1 END "
                                  "FROM V_MV_TROPA_EMPAQUE_CAB WHERE IDPREPARACION = 12")),
              QStringLiteral("3C/1"));
    EXPECT_TRUE(p.LblFinalizada->isVisible());
    // The banner says when, as it does for an order loaded finished.
    EXPECT_TRUE(p.LblFinalizada->text().startsWith(QStringLiteral("  FINALIZADA\r\n")));
    EXPECT_GT(p.LblFinalizada->text().size(), QStringLiteral("  FINALIZADA\r\n").size());
    const QStringList tres = textos();
    ASSERT_EQ(tres.size(), 3);
    EXPECT_TRUE(tres[0].contains(QStringLiteral("CUARTO CENTRAL OVINO")));
    EXPECT_TRUE(tres[1].contains(QStringLiteral("CUARTO DELANTERO OVINO")));
    EXPECT_TRUE(tres[2].contains(QStringLiteral("CUARTO TRASERO OVINO")));
    EXPECT_EQ(tres[0].count(QStringLiteral("Etiqueta 1 de 1")), 2); // two carcasses

    // 6C on the now finished order: six labels per carcass, the header left alone.
    elegirCorte(QStringLiteral("6C"));
    dialogos.expectMessage(ui::vbYes, QStringLiteral("-CONFIRMA ? "));
    p.CmdPrimario->click();
    EXPECT_EQ(texto(QStringLiteral("SELECT CONTROLADOPOR FROM V_MV_TROPA_EMPAQUE_CAB WHERE IDPREPARACION = 12")), QStringLiteral("3C"));
    EXPECT_EQ(p.TxtCopias->text(), QStringLiteral("6"));
    ASSERT_EQ(pdfs().size(), 4);
    const QString seis = textoPdf(pdf(3));
    EXPECT_EQ(seis.count(QStringLiteral("CARCASA OVINA EN 6 CORTES")), 12);
    EXPECT_EQ(seis.count(QStringLiteral("Etiqueta 6 de 6")), 2);
}

TEST_F(ImpresionEmpaque, AnOrdinaryCutWritesOneRowPerPieceAndMarksThePieces)
{
    ejecutar(QStringLiteral("UPDATE V_MA_ARTICULOS SET DescripAbrev = 'NALGA D''ORO/NALGA AL VACIO' WHERE LTRIM(IDARTICULO) = '20101'"));
    frmEmpaque2024& p = abrir();
    ASSERT_EQ(p.TxtTotal->text(), QStringLiteral("2"));
    elegirCorte(QStringLiteral("20101"));
    for (int corrida = 0; corrida < 2; ++corrida) {
        dialogos.expectMessage(ui::vbYes, QStringLiteral("-CONFIRMA ? "));
        p.CmdPrimario->click();
    }
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM V_MV_TROPA_AUX WHERE Tipo = 'EMPAQUE PRIMARIA' AND clasif4 = '1' "
                                    "AND IDTROPA = 1001")),
              2);
    // The item goes into the pieces' list once, however many runs print it.
    EXPECT_EQ(texto(QStringLiteral("SELECT Etiquetas FROM V_MV_TROPA_CUARTEODESP WHERE ID = 2")), QStringLiteral("20101"));
    EXPECT_EQ(texto(QStringLiteral("SELECT CONTROLADOPOR FROM V_MV_TROPA_EMPAQUE_CAB WHERE IDPREPARACION = 1")), QStringLiteral("20101"));
    ASSERT_EQ(pdfs().size(), 2);
    const QString etiquetas = textoPdf(pdf(1));
    EXPECT_EQ(etiquetas.count(QStringLiteral("NALGA D'ORO")), 2) << etiquetas.toStdString();
    // The work day prints day first, as on every other label.
    EXPECT_EQ(etiquetas.count(QStringLiteral("Elaborado ") + campo(4)->text()), 2) << etiquetas.toStdString();
}

// The run labels the pieces the order holds when it writes: a listed piece another
// order took since the load is neither marked nor labelled. At its end the weight
// field is empty: a weight shown for the finished order (here one taken from its
// grid) belongs to no box of it.
TEST_F(ImpresionEmpaque, TheRunLabelsOnlyThePiecesTheOrderStillHoldsAndEmptiesTheWeight)
{
    frmEmpaque2024& p = abrir();
    ASSERT_EQ(p.TxtTotal->text(), QStringLiteral("2"));
    clic(1); // the grid's box: its weight into the weight field
    ASSERT_FALSE(campo(2)->text().trimmed().isEmpty());
    ejecutar(QStringLiteral("UPDATE V_MV_TROPA_CUARTEODESP SET IDCOMPROBANTE = '7' WHERE ID = 4"));
    elegirCorte(QStringLiteral("20101"));
    dialogos.expectMessage(ui::vbYes, QStringLiteral("-CONFIRMA ? "));
    p.CmdPrimario->click();
    EXPECT_TRUE(p.LblFinalizada->isVisible());
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM V_MV_TROPA_AUX WHERE Tipo = 'EMPAQUE PRIMARIA' AND clasif4 = '1'")), 1);
    EXPECT_EQ(texto(QStringLiteral("SELECT Pagina FROM V_MV_TROPA_AUX WHERE Tipo = 'EMPAQUE PRIMARIA' AND clasif4 = '1'")),
              QStringLiteral("1"));
    EXPECT_EQ(texto(QStringLiteral("SELECT Etiquetas FROM V_MV_TROPA_CUARTEODESP WHERE ID = 2")), QStringLiteral("20101"));
    EXPECT_TRUE(valor(QStringLiteral("SELECT Etiquetas FROM V_MV_TROPA_CUARTEODESP WHERE ID = 4")).isNull());
    EXPECT_EQ(p.TxtCopias->text(), QStringLiteral("1"));
    ASSERT_EQ(pdfs().size(), 1);
    EXPECT_EQ(textoPdf(pdf(0)).count(QStringLiteral("Orden de empaque")), 1);
    EXPECT_TRUE(campo(2)->text().trimmed().isEmpty()) << campo(2)->text().toStdString();
}

// The run's question counts what the run will label, not the list: after a listed
// piece was taken by another order or released since the load, it names the
// pieces the order still holds, and one label row is written for each.
struct PiezasCambiadas {
    const char* nombre;
    bool ovina;
    const char* cambio; // another station's change after the load
    const char* orden;
    const char* listadas;
    const char* pregunta;
    long etiquetas;
};

void PrintTo(const PiezasCambiadas& c, std::ostream* os) { *os << c.nombre; }

class PreguntaDeLaCorrida : public ImpresionEmpaque, public ::testing::WithParamInterface<PiezasCambiadas> {};

TEST_P(PreguntaDeLaCorrida, CountsThePiecesTheOrderStillHolds)
{
    const PiezasCambiadas& c = GetParam();
    if (c.ovina)
        ordenOvina();
    frmEmpaque2024& p = abrir();
    ASSERT_EQ(p.EsOvino, c.ovina);
    ASSERT_EQ(p.TxtTotal->text(), QString::fromLatin1(c.listadas));
    ejecutar(QString::fromLatin1(c.cambio));
    p.cmbCortes->setEditText(QStringLiteral("NALGA")); // an ordinary cut: a label row per piece
    dialogos.expectMessage(ui::vbYes, QString::fromLatin1(c.pregunta));
    p.CmdPrimario->click();
    EXPECT_TRUE(dialogos.allConsumed());
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM V_MV_TROPA_AUX WHERE Tipo = 'EMPAQUE PRIMARIA' AND clasif4 = '%1'")
                         .arg(QString::fromLatin1(c.orden))),
              c.etiquetas);
    EXPECT_EQ(p.TxtCopias->text(), QString::number(c.etiquetas));
}

INSTANTIATE_TEST_SUITE_P(
    Piezas, PreguntaDeLaCorrida,
    ::testing::Values(
        PiezasCambiadas{"BovinaTomadaPorOtraOrden", false, "UPDATE V_MV_TROPA_CUARTEODESP SET IDCOMPROBANTE = '7' WHERE ID = 4", "1",
                        "2", " para 1 piezas", 1},
        PiezasCambiadas{"BovinaLiberada", false, "UPDATE V_MV_TROPA_CUARTEODESP SET IDCOMPROBANTE = NULL WHERE ID = 4", "1", "2",
                        " para 1 piezas", 1},
        PiezasCambiadas{"OvinaTomadaPorOtraOrden", true, "UPDATE V_MV_TROPA_STOCK SET NROREMITO = '13' WHERE ID = 83", "12", "3",
                        " para 2 piezas", 2},
        PiezasCambiadas{"OvinaLiberada", true, "UPDATE V_MV_TROPA_STOCK SET NROREMITO = '', TC = NULL WHERE ID = 83", "12", "3",
                        " para 2 piezas", 2}),
    [](const auto& info) { return std::string(info.param.nombre); });

// A piece taken between the question and the run: the run writes nothing (the
// order stays open, no label row) and says that the pieces changed.
TEST_F(ImpresionEmpaque, ARunWhosePiecesChangedAfterTheQuestionWritesNothing)
{
    abrir();
    EtiquetasEmpaque etiquetas(gDB(), QStringLiteral("operador"));
    EtiquetasEmpaque::Corrida c;
    c.orden = 1;
    c.tropa = 1001;
    c.corte = etiquetas.EntradaDeTexto(QStringLiteral("NALGA"));
    c.fecha = QDate(2025, 3, 6);
    c.piezas = {2, 4};
    c.anunciadas = etiquetas.PiezasAEtiquetar(c);
    ASSERT_EQ(c.anunciadas, std::optional<int>(2));
    ejecutar(QStringLiteral("UPDATE V_MV_TROPA_CUARTEODESP SET IDCOMPROBANTE = '7' WHERE ID = 4"));
    const std::optional<Rechazo> r = etiquetas.Grabar(c);
    ASSERT_TRUE(r.has_value());
    EXPECT_TRUE(r->texto.contains(QStringLiteral("ahora se etiquetarian 1 piezas, no 2"))) << r->texto.toStdString();
    EXPECT_TRUE(valor(QStringLiteral("SELECT FECHA_FINALIZACION FROM V_MV_TROPA_EMPAQUE_CAB WHERE IDPREPARACION = 1")).isNull());
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM V_MV_TROPA_AUX")), 0);
    EXPECT_TRUE(valor(QStringLiteral("SELECT Etiquetas FROM V_MV_TROPA_CUARTEODESP WHERE ID = 2")).isNull());
}

// An open order that holds no piece (its lot field empty, as no piece gave it
// one): the run asks for 0 pieces and, answered Yes, closes the order with its
// cut, as with pieces; there is no label row to write and no label prints.
TEST_F(ImpresionEmpaque, ARunOnAnOrderWithNoPiecesClosesIt)
{
    ejecutar(QStringLiteral("INSERT INTO V_MV_TROPA_EMPAQUE_CAB (IDPREPARACION, FECHA_INICIO, USUARIO, CONTROLADOPOR) "
                            "VALUES (12, '2025-03-06 08:00:00', 'operador', 'EMPAQUE')"));
    respuestas = {QStringLiteral("BOVINO")}; // no piece stamps the order's species: the menu asks
    frmEmpaque2024& p = abrir();
    ASSERT_EQ(campo(6)->text(), QStringLiteral("12"));
    ASSERT_TRUE(campo(7)->text().trimmed().isEmpty());
    elegirCorte(QStringLiteral("20101"));
    dialogos.expectMessage(ui::vbYes, QStringLiteral(" para 0 piezas"));
    p.CmdPrimario->click();
    EXPECT_TRUE(dialogos.allConsumed());
    EXPECT_EQ(fila(QStringLiteral("SELECT CONTROLADOPOR, CASE WHEN FECHA_FINALIZACION IS NULL THEN 0 ELSE 1 END "
                                  "FROM V_MV_TROPA_EMPAQUE_CAB WHERE IDPREPARACION = 12")),
              QStringLiteral("20101/1"));
    EXPECT_TRUE(p.LblFinalizada->isVisible());
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM V_MV_TROPA_AUX")), 0);
    EXPECT_EQ(p.TxtCopias->text(), QStringLiteral("0"));
    EXPECT_TRUE(pdfs().isEmpty());
}

// An ordinary cut's label rows name the lot: without a lot the run labels no
// piece, so an order that holds pieces is refused whole (open, its pieces
// unmarked), and one that holds none is closed.
TEST_F(ImpresionEmpaque, WithoutALotOnlyAnOrderWithNoPiecesCloses)
{
    abrir();
    const struct {
        const char* caso;
        std::vector<qint64> piezas;
        bool cerrada;
    } casos[] = {{"holding pieces", {2, 4}, false}, {"holding none", {}, true}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        ejecutar(QStringLiteral("UPDATE V_MV_TROPA_EMPAQUE_CAB SET FECHA_FINALIZACION = NULL, CONTROLADOPOR = 'EMPAQUE' "
                                "WHERE IDPREPARACION = 1"));
        EtiquetasEmpaque etiquetas(gDB(), QStringLiteral("operador"));
        EtiquetasEmpaque::Corrida c;
        c.orden = 1;
        c.corte = etiquetas.EntradaDeTexto(QStringLiteral("NALGA"));
        c.fecha = QDate(2025, 3, 6);
        c.piezas = caso.piezas;
        const std::optional<Rechazo> r = etiquetas.Grabar(c);
        EXPECT_EQ(r.has_value(), !caso.cerrada);
        if (r) {
            EXPECT_TRUE(r->texto.startsWith(QStringLiteral("La tropa de la orden no es un numero valido: no se grabo nada")))
                << r->texto.toStdString();
        }
        EXPECT_EQ(valor(QStringLiteral("SELECT FECHA_FINALIZACION FROM V_MV_TROPA_EMPAQUE_CAB WHERE IDPREPARACION = 1")).isNull(),
                  !caso.cerrada);
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM V_MV_TROPA_CUARTEODESP WHERE ID IN (2, 4) AND FechaEmpaque IS NULL")), 2);
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM V_MV_TROPA_AUX")), 0);
    }
}

// A read inside the run's transaction that fails (the pieces' label list, stored
// by another program longer than the engine reads) ends the run: the connection
// object shows its error, the run says that nothing was recorded, and nothing of
// it stays (the order open, its pieces and their list as they were, no label
// row); nothing prints.
TEST_F(ImpresionEmpaque, ARunWhoseReadFailsKeepsNothing)
{
    frmEmpaque2024& p = abrir();
    ValorPasadoElTope(db.file(), QStringLiteral("V_MV_TROPA_CUARTEODESP"), QStringLiteral("Etiquetas"), QStringLiteral("ID IN (2, 4)"));
    elegirCorte(QStringLiteral("20101"));
    dialogos.expectMessage(ui::vbYes, QStringLiteral("-CONFIRMA ? "));
    dialogos.expectMessage(ui::vbAbort, QStringLiteral("Attempting to grow LOB beyond maximum allowed size"));
    dialogos.expectMessage(ui::vbOK, QStringLiteral("No se pudo leer la lista de etiquetas de las piezas de la orden 1: no se grabo nada"));
    p.CmdPrimario->click();
    EXPECT_TRUE(dialogos.allConsumed());
    EXPECT_TRUE(valor(QStringLiteral("SELECT FECHA_FINALIZACION FROM V_MV_TROPA_EMPAQUE_CAB WHERE IDPREPARACION = 1")).isNull());
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM V_MV_TROPA_CUARTEODESP WHERE ID IN (2, 4) AND length(Etiquetas) > 67108864 "
                                    "AND FechaEmpaque IS NULL")),
              2);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM V_MV_TROPA_AUX")), 0);
    EXPECT_FALSE(p.LblFinalizada->isVisible());
    EXPECT_TRUE(pdfs().isEmpty());
}

// The label run closes the order: the screen shows it finished as a loaded
// finished order shows, and the recording itself refuses a box for it.
TEST_F(ImpresionEmpaque, ALabelRunClosesTheOrderToBoxesAtOnce)
{
    frmEmpaque2024& p = abrir();
    p.ChkImprimir->setChecked(false);
    ASSERT_TRUE(p.FrmBalanza->isEnabled());
    elegirCorte(QStringLiteral("20101"));
    dialogos.expectMessage(ui::vbYes, QStringLiteral("Recuerde que al imprimir las etiquetas se cierra la produccion"));
    p.CmdPrimario->click();
    ASSERT_FALSE(valor(QStringLiteral("SELECT FECHA_FINALIZACION FROM V_MV_TROPA_EMPAQUE_CAB WHERE IDPREPARACION = 1")).isNull());
    const auto estado = [&] {
        return QList<bool>{p.LblFinalizada->isVisible(), p.FrmBalanza->isEnabled(),    p.CmdAgregar->isEnabled(),
                           p.CMdPesar->isEnabled(),      p.CmdCargar->isEnabled(),     p.cmdReimprimirUno->isEnabled()};
    };
    const QList<bool> cerrada{true, false, false, false, false, false};
    EXPECT_EQ(estado(), cerrada);

    // Whatever reaches the recording (the weight field's Enter, a script) stores nothing.
    const long antes = cuenta(QStringLiteral("SELECT COUNT(*) FROM V_MV_TROPA_EMPAQUE"));
    campo(3)->setText(QStringLiteral("20101"));
    campo(8)->setText(QStringLiteral("2"));
    campo(2)->setText(QStringLiteral("10"));
    dialogos.expectMessage(ui::vbOK, QStringLiteral("La orden de produccion 1 esta finalizada"));
    p.CmdAgregar_Click();
    EXPECT_TRUE(dialogos.allConsumed());
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM V_MV_TROPA_EMPAQUE")), antes);

    // Loaded again, it shows the same.
    cargarOrden(QStringLiteral("1"));
    EXPECT_EQ(estado(), cerrada);
}

TEST_F(ImpresionEmpaque, BothSheetsListTheirWeightsInRowsOfTen)
{
    // Order 1 holds eleven pieces of article 10120 and eleven boxes of article 20101.
    for (int i = 0; i < 9; ++i)
        ejecutar(QStringLiteral("INSERT INTO V_MV_TROPA_CUARTEODESP (IDPREPARACION, IDTROPA, IDPLANILLA, SECUENCIA, IDARTICULO, KG, TC, "
                                "IdComprobante) VALUES (2, 1002, 502, %1, '                    10120', 50, 'EMP', '1')")
                     .arg(20 + i));
    for (int i = 0; i < 10; ++i)
        ejecutar(QStringLiteral("INSERT INTO V_MV_TROPA_EMPAQUE (IDPREPARACION, IDTROPA, IDPLANILLA, SECUENCIA, IDARTICULO, KG, BULTOS, "
                                "FechaElaboracion) VALUES (1, 1001, 501, %1, '                    20101', 10, 2, '2025-03-05 00:00:00')")
                     .arg(3 + i));
    struct Caso {
        const char* modo;
        const char* columna; // where the row carries the order
        const char* titulo;
    };
    const Caso casos[] = {{"", "corral", "PLANILLA DE EMPAQUE PRIMARIO"}, {"S", "secuencia", "PLANILLA DE EMPAQUE SECUNDARIO"}};
    int impresas = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.modo);
        frmEmpaque2024& p = abrir(QString::fromLatin1(c.modo));
        cargarOrden(QStringLiteral("1"));
        p.cmdImprimirRomaneoInterno->click();
        EXPECT_EQ(fila(QStringLiteral("SELECT COUNT(*), MAX(COL13), MIN(COL13) FROM V_MV_TROPA_AUX WHERE %1 = '1' AND "
                                      "IDARTICULO LIKE '%10120' OR (%1 = '1' AND IDARTICULO LIKE '%20101')")
                          .arg(QString::fromLatin1(c.columna))),
                  QStringLiteral("2/10/1"));
        ASSERT_EQ(pdfs().size(), ++impresas);
        EXPECT_TRUE(textoPdf(pdf(impresas - 1)).contains(QString::fromLatin1(c.titulo)));
        pantalla.reset();
        LiberarGDB();
    }
}

} // namespace
