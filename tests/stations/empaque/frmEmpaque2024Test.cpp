// The packing screen on the demo database: modes, orders, pieces and who holds
// them, species, order numbers that are no numbers, recording and changing boxes.
#include "ArchivoDeBase.h"
#include "EmpaqueEnPrueba.h"
#include "BalanzaDePantalla.h"
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QScrollBar>
#include <QTimer>
#include <QTreeWidget>
#include <sqlite3.h>

namespace {

class PantallaEmpaque : public EmpaqueEnPrueba {
protected:
    QStringList lista() const
    {
        QStringList claves;
        for (int i = 0; i < pantalla->ListVTropas->topLevelItemCount(); ++i)
            claves << pantalla->ListVTropas->topLevelItem(i)->text(6);
        return claves;
    }
    QStringList demoFila(int id)
    {
        ado::Recordset rs = cn.Execute(QStringLiteral("SELECT IDCOMPROBANTE, TC FROM V_MV_TROPA_CUARTEODESP WHERE ID = %1").arg(id));
        return rs.EOF_() ? QStringList() : QStringList{rs.Fields(0).Value().toString(), rs.Fields(1).Value().toString()};
    }
    long cajas(int orden) { return cuenta(QStringLiteral("SELECT COUNT(*) FROM V_MV_TROPA_EMPAQUE WHERE IDPREPARACION = %1").arg(orden)); }
    // An order 12 of its own, without stamps yet; the ovine lot 1003's halves are
    // free in stock (81 and 82 the halves of animal 1, keys D301 and I301).
    void ordenOvina()
    {
        ejecutar(QStringLiteral("INSERT INTO V_MV_TROPA_EMPAQUE_CAB (IDPREPARACION, FECHA_INICIO, USUARIO, CONTROLADOPOR) "
                                "VALUES (12, '2025-03-06 08:00:00', 'operador', 'EMPAQUE')"));
    }
};

TEST_F(PantallaEmpaque, ModesSetTitlesAndTheOrderShown)
{
    struct Caso {
        const char* modo;
        const char* caption;
        const char* titulo;
        const char* orden;
        bool confirmar;
    };
    const Caso casos[] = {
        {"", "EMPAQUE PRIMARIO", "EMPAQUE PRIMARIO", "1", false},
        {"s", "EMPAQUE SECUNDARIO", "EMPAQUE SECUNDARIO", "2", false}, // none finished yet: the next number
        {"EDITA", "EMPAQUE PRIMARIO", "EDICION DE EMPAQUE", "1", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.modo);
        frmEmpaque2024& p = abrir(QString::fromLatin1(c.modo));
        EXPECT_EQ(p.windowTitle(), QString::fromLatin1(c.caption));
        EXPECT_EQ(p.lblTitulo->text(), QString::fromLatin1(c.titulo));
        EXPECT_EQ(campo(6)->text(), QString::fromLatin1(c.orden));
        EXPECT_EQ(p.cmdConfirmar->isVisible(), c.confirmar);
        EXPECT_FALSE(p.EsOvino);
        pantalla.reset();
        LiberarGDB(); // the next screen starts the run anew
    }
    EXPECT_TRUE(consultas.isEmpty()) << "order 1 tells its species by its stamps: no menu";
}

TEST_F(PantallaEmpaque, TheDemoOrderShowsItsPiecesAndBoxes)
{
    frmEmpaque2024& p = abrir();
    EXPECT_EQ(lista(), (QStringList{QStringLiteral("C2"), QStringLiteral("C4")}));
    EXPECT_EQ(p.TxtTotal->text(), QStringLiteral("2"));
    ASSERT_EQ(grilla()->Rows(), 4);
    EXPECT_EQ(grilla()->TextMatrix(1, 1), QStringLiteral("20101 - NALGA"));
    EXPECT_EQ(grilla()->TextMatrix(2, 9), QStringLiteral("2"));
    EXPECT_EQ(grilla()->TextMatrix(2, 11), QStringLiteral("3"));
    EXPECT_EQ(campo(1)->text(), QStringLiteral("3")); // the next box's sequence
    // The stamps were replayed, not changed.
    EXPECT_EQ(texto(QStringLiteral("SELECT KG FROM V_MV_TROPA_CUARTEODESP WHERE ID = 2")), QStringLiteral("59.9"));
}

// Loading an order replays every piece it holds through the piece check; the
// window is not painted piece by piece, while window events (the scale's
// replies, the timers) still run between two pieces, and after the load the
// window shows every piece.
TEST_F(PantallaEmpaque, LoadingAnOrderPaintsTheWindowOnceAndLetsEventsRun)
{
    piezasDeLaOrden(1, 30);
    frmEmpaque2024& p = abrir();
    ASSERT_EQ(p.ListVTropas->topLevelItemCount(), 32);
    // What the window paints, and the ticks of a timer, while the order loads.
    struct Pinturas : QObject {
        int veces = 0;
        QWidget* ventana = nullptr;
        bool eventFilter(QObject* o, QEvent* e) override
        {
            if (e->type() == QEvent::Paint && o->isWidgetType() && static_cast<QWidget*>(o)->window() == ventana)
                ++veces;
            return false;
        }
    } pinturas;
    pinturas.ventana = &p;
    QApplication::processEvents();
    qApp->installEventFilter(&pinturas);
    // A tick runs between two pieces, while the list waits hidden for them: the
    // paints counted at each. From the middle of the pieces to three quarters a
    // window painted piece by piece paints on (the first ticks show the order
    // cleared and its first piece, the last its last).
    std::vector<int> tics;
    QTimer reloj;
    QObject::connect(&reloj, &QTimer::timeout, [&] {
        if (p.ListVTropas->isHidden())
            tics.push_back(pinturas.veces);
    });
    reloj.start(0);
    p.CmdIniciar_Click();
    reloj.stop();
    QApplication::processEvents();
    qApp->removeEventFilter(&pinturas);
    ASSERT_GE(tics.size(), 32u) << "window events ran between the pieces";
    EXPECT_EQ(tics[tics.size() * 3 / 4], tics[tics.size() / 2]) << "painted piece by piece while the pieces were replayed";
    EXPECT_GT(pinturas.veces, 0) << "painted once the load is over";
    EXPECT_TRUE(p.updatesEnabled());
    EXPECT_TRUE(p.ListVTropas->isVisible());
    EXPECT_EQ(p.ListVTropas->topLevelItemCount(), 32);
    EXPECT_EQ(p.TxtTotal->text(), QStringLiteral("32"));
}

// A big order loads with a few statements whatever its size: its rows are read
// once, each piece is checked against the row read, and a piece the order holds
// stamped with its weight is not written again. The screen ends as the last
// piece's check leaves it. A half whose stamp lacks its weight is stamped again.
TEST_F(PantallaEmpaque, ABigOrderLoadsWithAFewStatementsAndWritesOnlyWhatChanges)
{
    // A piece without its weight: its check fails with an error, shown as the
    // operator's "Cargar  >" shows it; the piece is not listed.
    piezasDeLaOrden(1, 1, QStringLiteral("NULL"));
    piezasDeLaOrden(1, 150, QStringLiteral("40 + (SECUENCIA - 100) / 10.0"));
    dialogos.expectMessage(ui::vbOK, QStringLiteral("Null"));
    frmEmpaque2024& p = abrir();
    const long antes = gDB().gCnn.requestsSent();
    dialogos.expectMessage(ui::vbOK, QStringLiteral("Null"));
    cargarOrden(QStringLiteral("1"));
    EXPECT_TRUE(dialogos.allConsumed());
    EXPECT_LT(gDB().gCnn.requestsSent() - antes, 40) << "statements for 153 pieces";
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM V_MV_TROPA_CUARTEODESP WHERE IdComprobante = '1' AND TC = 'EMP' "
                                    "AND SECUENCIA >= 100 AND KG = 40 + (SECUENCIA - 100) / 10.0")),
              150);
    ASSERT_EQ(p.ListVTropas->topLevelItemCount(), 152);
    EXPECT_EQ(p.TxtTotal->text(), QStringLiteral("152"));
    EXPECT_FALSE(lista().contains(QStringLiteral("C") + texto(QStringLiteral("SELECT ID FROM V_MV_TROPA_CUARTEODESP WHERE KG IS NULL"))));
    const QString ultima = texto(QStringLiteral("SELECT MAX(ID) FROM V_MV_TROPA_CUARTEODESP"));
    EXPECT_EQ(lista().last(), QStringLiteral("C") + ultima);
    // The last piece in the detail, its weight in the field; the lot field has
    // the first piece's lot; the key field is empty.
    EXPECT_EQ(p.lblIdSTock->text(), ultima);
    EXPECT_EQ(p.lblKg->text(), QStringLiteral("55"));
    EXPECT_EQ(campo(5)->text(), QStringLiteral("55"));
    EXPECT_EQ(campo(7)->text(), QStringLiteral("1001"));
    EXPECT_EQ(campo(0)->text(), QString());
    pantalla.reset();
    LiberarGDB();

    // An ovine order: half 81 stamped with its weight stays as it was; half 82,
    // stamped without one, takes its slaughter weight. The 36 halves of lot
    // 1001 stamped with theirs come back with a few statements too, their
    // slaughter-list and stock rows read with the order's.
    ordenOvina();
    ejecutar(QStringLiteral("UPDATE V_MV_TROPA_STOCK SET NROREMITO = '12', TC = 'EMP', KgCuarteoIngreso = KG WHERE ID BETWEEN 5 AND 40"));
    ejecutar(QStringLiteral("UPDATE V_MV_TROPA_STOCK SET NROREMITO = '12', TC = 'EMP', KgCuarteoIngreso = 11.5 WHERE ID = 81"));
    ejecutar(QStringLiteral("UPDATE V_MV_TROPA_STOCK SET NROREMITO = '12', TC = 'EMP', KgCuarteoIngreso = 0 WHERE ID = 82"));
    abrir();
    const long antesOvina = gDB().gCnn.requestsSent();
    cargarOrden(QStringLiteral("12"));
    EXPECT_LT(gDB().gCnn.requestsSent() - antesOvina, 40) << "statements for 38 halves";
    ASSERT_EQ(lista().size(), 38);
    EXPECT_EQ(lista().mid(0, 2), (QStringList{QStringLiteral("D103"), QStringLiteral("I103")}));
    EXPECT_EQ(lista().mid(36), (QStringList{QStringLiteral("D301"), QStringLiteral("I301")}));
    EXPECT_EQ(texto(QStringLiteral("SELECT KgCuarteoIngreso FROM V_MV_TROPA_STOCK WHERE ID = 81")), QStringLiteral("11.5"));
    EXPECT_EQ(texto(QStringLiteral("SELECT KgCuarteoIngreso FROM V_MV_TROPA_STOCK WHERE ID = 82")),
              texto(QStringLiteral("SELECT kgi FROM v_mv_tropa_romaneo WHERE IDTROPA = 1003 AND secuencia = 1")));
}

TEST_F(PantallaEmpaque, WeightsReadWithTheRegionalComma)
{
    ejecutar(QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = '0.5' WHERE CLAVE = 'ROMANEO_PESOMINIMOVALIDO'"));
    ejecutar(QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = '299.5' WHERE CLAVE = 'ROMANEO_PESOMAXIMOVALIDO'"));
    frmEmpaque2024& p = abrir();
    EXPECT_EQ(p.lblMinimo->text(), QStringLiteral("Minimo Permitido : 0,5 kg"));
    EXPECT_EQ(p.lblMaximo->text(), QStringLiteral("Maximo Permitido : 299,5 kg"));
    EXPECT_EQ(p.ListVTropas->topLevelItem(0)->text(4), QStringLiteral("59,9")); // piece C2
    EXPECT_EQ(grilla()->TextMatrix(1, 2), QStringLiteral("18,4"));
    // A piece's weight, its actual weight and the difference.
    confirmar(0, QStringLiteral("C10"));
    EXPECT_EQ(p.lblKg->text(), texto(QStringLiteral("SELECT KG FROM V_MV_TROPA_CUARTEODESP WHERE ID = 10")).replace('.', ','));
    confirmar(5, QStringLiteral("50,25"));
    EXPECT_TRUE(p.lblKGTot[1]->text().contains(QLatin1Char(','))) << p.lblKGTot[1]->text().toStdString();
    // A box put back into KILOS reads as it was typed.
    clic(1);
    EXPECT_EQ(campo(2)->text(), QStringLiteral("18,4"));
}

TEST_F(PantallaEmpaque, MembersNothingCallsDoWhatTheySay)
{
    frmEmpaque2024& p = abrir();
    // The grid total: the piece against the order's two boxes (18,4 and 9,75).
    p.lblKg->setText(QStringLiteral("59,9"));
    p.Totalizar();
    EXPECT_EQ(p.lblKGTot[0]->text(), QStringLiteral("59,9"));
    EXPECT_EQ(p.lblKGTot[1]->text(), QStringLiteral("28,15"));

    // The stock half of the detail taken for the key field's text, only while free.
    // Lot, sheet, category, side and animal.
    auto media = [&](const QStringList& v) {
        campo(7)->setText(v[0]);
        p.lblplanilla->setText(v[1]);
        p.lblCategoriaTropa->setText(v[2]);
        p.lblLado->setText(v[3]);
        p.lblSecuencia->setText(v[4]);
        campo(0)->setText(QStringLiteral("15"));
        return p.MarcaCuarteoDesposte();
    };
    EXPECT_TRUE(media({QStringLiteral("1003"), QStringLiteral("503"), QStringLiteral("CO"), QStringLiteral("D"), QStringLiteral("3")}));
    EXPECT_EQ(fila(QStringLiteral("SELECT NROREMITO, TC FROM V_MV_TROPA_STOCK WHERE ID = 85")), QStringLiteral("15/EMP"));
    const QString tomada = fila(QStringLiteral("SELECT IDTROPA, IDPLANILLA, CATEGORIA, LADO, SECUENCIA, NROREMITO, TC "
                                               "FROM V_MV_TROPA_STOCK WHERE ID = 41"));
    const QStringList v = tomada.split(QLatin1Char('/'));
    ASSERT_EQ(v.size(), 7);
    EXPECT_FALSE(media(v));
    EXPECT_EQ(fila(QStringLiteral("SELECT IDTROPA, IDPLANILLA, CATEGORIA, LADO, SECUENCIA, NROREMITO, TC "
                                  "FROM V_MV_TROPA_STOCK WHERE ID = 41")),
              tomada); // run 2's half stays run 2's

    EXPECT_EQ(p.cantidadCabezas(QStringLiteral("1004"), 504, QStringLiteral("VQ")), 3);
    EXPECT_EQ(p.LadoSecuencia(1), QString());
    EXPECT_TRUE(p.habilitaCat(QStringLiteral("NO")).isEmpty());
}

TEST_F(PantallaEmpaque, TheLotOnShowIsClosedAgainstItsExpectedHeads)
{
    ordenOvina();
    respuestas = {QStringLiteral("OVINO")};
    frmEmpaque2024& p = abrir();
    dialogos.expectMessage(ui::vbOK, QStringLiteral("LA FAENA AUN NO ESTA FINALIZADA"));
    confirmar(0, QStringLiteral("D401"));
    ASSERT_EQ(p.lbltropa->text(), QStringLiteral("1004"));
    dialogos.expectMessage(ui::vbOK, QStringLiteral("Romaneo de la tropa 1004 finalizado"));
    p.FinalizaRomaneo();
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM V_MV_TROPA_STOCK WHERE IDTROPA = 1004")), 20);
}

TEST_F(PantallaEmpaque, PiecesAreTakenOnlyWhenFreeOrAlreadyTheOrders)
{
    ejecutar(QStringLiteral("UPDATE V_MV_TROPA_CUARTEODESP SET IDCOMPROBANTE = '7', TC = 'EMP' WHERE ID = 9"));
    abrir();
    struct Caso {
        const char* clave;
        const char* mensaje; // empty: taken
        QStringList despues;  // IDCOMPROBANTE and TC of the row afterwards
        int fila;
    };
    const Caso casos[] = {
        {"C9", "ESTA PIEZA FUE PROCESADA 7 (EMPAQUE)", {"7", "EMP"}, 9},   // held by another order
        {"C10", "", {"1", "EMP"}, 10},                                      // free
        {"c0010", "", {"1", "EMP"}, 10},                                    // its own again
        {"D201", "LA ORDEN ES BOVINA: SOLO ADMITE PIEZAS DE CUARTEO (C)", {}, 0}, // the other species
        {"C999", "LA FAENA AUN NO ESTA FINALIZADA", {}, 0},
        // A key that is no key is told as such, as on the quartering station.
        {"DABC", "La identificacion de pieza 'DABC' no es valida: una C seguida del numero de la pieza", {}, 0},
        {"Cx1", "La identificacion de pieza 'Cx1' no es valida", {}, 0},
        {" ", "debe informar la pieza", {}, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.clave);
        if (*c.mensaje)
            dialogos.expectMessage(ui::vbOK, QString::fromLatin1(c.mensaje));
        confirmar(0, QString::fromLatin1(c.clave));
        EXPECT_TRUE(dialogos.allConsumed());
        if (c.fila) {
            EXPECT_EQ(demoFila(c.fila), c.despues);
        }
    }
    EXPECT_EQ(lista(), (QStringList{QStringLiteral("C2"), QStringLiteral("C4"), QStringLiteral("C10")}));
    EXPECT_EQ(pantalla->TxtTotal->text(), QStringLiteral("3"));
    // Another order took piece C10 meanwhile: its release is refused with the
    // reason, and the line stays.
    ejecutar(QStringLiteral("UPDATE V_MV_TROPA_CUARTEODESP SET IDCOMPROBANTE = '7' WHERE ID = 10"));
    pantalla->ListVTropas->setCurrentItem(pantalla->ListVTropas->topLevelItem(2));
    dialogos.expectMessage(ui::vbOK, QStringLiteral("ESTA PIEZA FUE PROCESADA 7 (EMPAQUE)"));
    pantalla->CmdBorrar->click();
    EXPECT_TRUE(dialogos.allConsumed());
    EXPECT_EQ(lista(), (QStringList{QStringLiteral("C2"), QStringLiteral("C4"), QStringLiteral("C10")}));
}

TEST_F(PantallaEmpaque, AnOvineOrderTakesOnlyFreeHalvesAndReloadsOnlyItsOwn)
{
    ordenOvina();
    // Quartering run 12 holds half 81 (key D301); the order of the same number may not take it.
    ejecutar(QStringLiteral("UPDATE V_MV_TROPA_STOCK SET NROREMITO = '12' WHERE ID = 81"));
    respuestas = {QStringLiteral("OVINO")}; // order 12 has no stamps yet: the menu asks
    frmEmpaque2024& p = abrir();
    ASSERT_EQ(campo(6)->text(), QStringLiteral("12"));
    ASSERT_TRUE(p.EsOvino);

    dialogos.expectMessage(ui::vbOK, QStringLiteral("ESTA PIEZA FUE PROCESADA 12"));
    confirmar(0, QStringLiteral("D301"));
    dialogos.expectMessage(ui::vbOK, QStringLiteral("LA ORDEN ES OVINA"));
    confirmar(0, QStringLiteral("C10"));
    confirmar(0, QStringLiteral("I301"));
    EXPECT_EQ(lista(), QStringList{QStringLiteral("I301")});
    // The piece's own weight, typed with a decimal comma, is stamped whole.
    confirmar(5, QStringLiteral("12,5"));
    EXPECT_EQ(fila(QStringLiteral("SELECT NROREMITO, TC, KgCuarteoIngreso FROM V_MV_TROPA_STOCK WHERE ID = 82")),
              QStringLiteral("12/EMP/12.5"));
    EXPECT_EQ(fila(QStringLiteral("SELECT NROREMITO, TC FROM V_MV_TROPA_STOCK WHERE ID = 81")),
              QStringLiteral("12/-"));

    // The reload lists the order's own half only, with its stamped weight.
    cargarOrden(QStringLiteral("12"));
    EXPECT_EQ(lista(), QStringList{QStringLiteral("I301")});
    // "Borrar" frees the selected line's half, TC included, and recounts.
    p.ListVTropas->setCurrentItem(p.ListVTropas->topLevelItem(0));
    p.CmdBorrar->click();
    EXPECT_EQ(lista(), QStringList());
    EXPECT_EQ(p.TxtTotal->text(), QStringLiteral("0"));
    EXPECT_EQ(fila(QStringLiteral("SELECT NROREMITO, TC FROM V_MV_TROPA_STOCK WHERE ID = 82")),
              QStringLiteral("/-"));
}

TEST_F(PantallaEmpaque, F5WritesThePieceKeyOfTheOrdersSpeciesAndTheOvineCut)
{
    auto f5 = [&](int i) {
        campo(i)->setFocus();
        QTest::keyClick(campo(i), Qt::Key_F5);
    };
    abrir();
    respuestas = {QStringLiteral("11"), QString()}; // a free output row, then a cancelled lookup
    f5(0);
    f5(0);
    EXPECT_EQ(lista().last(), QStringLiteral("C11"));
    EXPECT_TRUE(consultas[0].contains(QStringLiteral("FROM V_MV_TROPA_CUARTEODESP WHERE (IDCOMPROBANTE = '' OR IDCOMPROBANTE IS NULL ) ")));
    pantalla.reset();
    LiberarGDB();

    ordenOvina();
    respuestas = {QStringLiteral("OVINO"), QStringLiteral("82")};
    frmEmpaque2024& p = abrir();
    f5(0); // stock half 82 comes back as its side and slaughter-list row
    EXPECT_EQ(lista(), QStringList{QStringLiteral("I301")});
    // A stock half whose slaughter-list row is gone: nothing is written or
    // loaded, and the operator is told why.
    ejecutar(QStringLiteral("DELETE FROM V_MV_TROPA_ROMANEO WHERE ID = (SELECT r.ID FROM V_MV_TROPA_ROMANEO r JOIN V_MV_TROPA_STOCK s "
                            "ON s.IDTROPA = r.IDTROPA AND s.IDPLANILLA = r.IDPLANILLA AND s.SECUENCIA = r.SECUENCIA WHERE s.ID = 85)"));
    respuestas = {QStringLiteral("85"), QStringLiteral("CUARTO CENTRAL")};
    dialogos.expectMessage(ui::vbOK, QStringLiteral("La pieza 85 del stock no figura en el romaneo"));
    f5(0);
    EXPECT_TRUE(dialogos.allConsumed());
    EXPECT_EQ(campo(0)->text(), QString());
    EXPECT_EQ(lista(), QStringList{QStringLiteral("I301")});
    f5(3);
    EXPECT_EQ(campo(3)->text(), QStringLiteral("COC"));
    EXPECT_TRUE(p.lblCategoria->text().startsWith(QStringLiteral("CUARTO CENTRAL OVINO")));
    EXPECT_TRUE(p.cmbCortes->currentText().endsWith(QStringLiteral("COC")));
}

TEST_F(PantallaEmpaque, TheOrdersCutKeepsItsWholeCodeAndOvineCodesTakeAnyCase)
{
    // A finished bovine order closed with a cut whose code has ten characters.
    ejecutar(QStringLiteral("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, IDTIPO, IDRUBRO) "
                            "VALUES ('               1234567890', 'CORTE DE DIEZ', '  20', '   B')"));
    ejecutar(QStringLiteral("UPDATE V_MV_TROPA_EMPAQUE_CAB SET CONTROLADOPOR = '1234567890', "
                            "FECHA_FINALIZACION = '2025-03-06 10:00:00' WHERE IDPREPARACION = 1"));
    respuestas = {QStringLiteral("BOVINO")}; // no order open: the next one asks its species
    frmEmpaque2024& p = abrir();
    cargarOrden(QStringLiteral("1"));
    EXPECT_EQ(p.CorteActual, QStringLiteral("1234567890"));
    EXPECT_EQ(campo(3)->text(), QStringLiteral("1234567890"));
    EXPECT_TRUE(p.cmbCortes->currentText().startsWith(QStringLiteral("CORTE DE DIEZ")));
    EXPECT_TRUE(p.LblFinalizada->text().startsWith(QStringLiteral("  FINALIZADA\r\n06/03/2025"))) << p.LblFinalizada->text().toStdString();
    pantalla.reset();
    LiberarGDB();

    // An ovine order takes its quarter codes as typed, in any letter case.
    ordenOvina();
    respuestas = {QStringLiteral("OVINO")};
    frmEmpaque2024& o = abrir();
    ASSERT_TRUE(o.EsOvino);
    for (const char* codigo : {"coc", "Cod", "COT"}) {
        SCOPED_TRACE(codigo);
        confirmar(3, QString::fromLatin1(codigo));
        EXPECT_TRUE(dialogos.allConsumed());
        EXPECT_TRUE(o.lblCategoria->text().startsWith(QStringLiteral("CUARTO"))) << o.lblCategoria->text().toStdString();
    }
    dialogos.expectMessage(ui::vbOK, QStringLiteral("VALORES PERMITIDO PARA OVINOS"));
    confirmar(3, QStringLiteral("10110")); // an article, but no quarter
}

// Before the operator moves the focus, F5 and "Consultar" look up the field the
// window opened on, the order field.
TEST_F(PantallaEmpaque, F5AndConsultarRightAfterOpeningLookUpTheOrderField)
{
    for (const bool boton : {false, true}) {
        abrir();
        ASSERT_EQ(QApplication::focusWidget(), campo(6));
        respuestas = {QString()};
        consultas.clear();
        if (boton)
            QTest::mouseClick(pantalla->CmdConsulta, Qt::LeftButton);
        else
            QTest::keyClick(campo(6), Qt::Key_F5);
        ASSERT_EQ(consultas.size(), 1) << boton;
        EXPECT_TRUE(consultas[0].contains(QStringLiteral("FROM V_MV_TROPA_EMPAQUE_CAB"))) << boton;
        pantalla.reset();
        LiberarGDB();
    }
}

TEST_F(PantallaEmpaque, AnOrderNumberThatIsNoNumberChangesNothing)
{
    abrir();
    const QString antes = fila(QStringLiteral("SELECT COUNT(*), MAX(FECHA_FINALIZACION) FROM V_MV_TROPA_EMPAQUE_CAB"));
    const long cajasAntes = cuenta(QStringLiteral("SELECT COUNT(*) FROM V_MV_TROPA_EMPAQUE"));
    for (const char* orden : {"12 or 1=1", "12; DELETE FROM V_MV_TROPA_EMPAQUE", "0", "-1", "99999999999", "1e3"}) {
        SCOPED_TRACE(orden);
        cargarOrden(QString::fromLatin1(orden));
        dialogos.expectMessage(ui::vbYes, QStringLiteral("marca como finalizado"));
        dialogos.expectMessage(ui::vbOK, QStringLiteral("no es un numero valido"));
        pantalla->CmdFinalizar->click();
        campo(3)->setText(QStringLiteral("20101"));
        campo(8)->setText(QStringLiteral("2"));
        campo(2)->setText(QStringLiteral("10"));
        dialogos.expectMessage(ui::vbOK, QStringLiteral("no es un numero valido"));
        pantalla->CmdAgregar->click();
        EXPECT_TRUE(dialogos.allConsumed());
    }
    EXPECT_EQ(fila(QStringLiteral("SELECT COUNT(*), MAX(FECHA_FINALIZACION) FROM V_MV_TROPA_EMPAQUE_CAB")), antes);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM V_MV_TROPA_EMPAQUE")), cajasAntes);
}

TEST_F(PantallaEmpaque, FinishingAndNewOrders)
{
    frmEmpaque2024& p = abrir();
    // Without a header nothing is finished, and the operator is told.
    cargarOrden(QStringLiteral("5"));
    dialogos.expectMessage(ui::vbYes, QStringLiteral("marca como finalizado la preparacion 5"));
    dialogos.expectMessage(ui::vbOK, QStringLiteral("no tiene cabecera"));
    p.CmdFinalizar->click();

    // Finishing the bovine order 1 shows the next one: 1 is in use, so "Nueva " asks
    // and takes 2 with its header; the menu asks the new order's species.
    cargarOrden(QStringLiteral("1"));
    campo(8)->setText(QStringLiteral("4"));
    confirmar(0, QStringLiteral("C2")); // its piece weights on show
    ASSERT_FALSE(p.lblKGTot[0]->text().isEmpty());
    dialogos.expectMessage(ui::vbYes, QStringLiteral("marca como finalizado la preparacion 1"));
    dialogos.expectMessage(ui::vbOK, QStringLiteral("Finalizado correctamente!"));
    dialogos.expectMessage(ui::vbYes, QStringLiteral("Inicia un nuevo proceso de produccion"));
    respuestas = {QStringLiteral("BOVINO")};
    p.CmdFinalizar->click();
    EXPECT_FALSE(valor(QStringLiteral("SELECT FECHA_FINALIZACION FROM V_MV_TROPA_EMPAQUE_CAB WHERE IDPREPARACION = 1")).isNull());
    EXPECT_EQ(campo(6)->text(), QStringLiteral("2"));
    // Nothing of order 1 stays on show.
    EXPECT_EQ(campo(8)->text(), QString());
    EXPECT_EQ(p.lblKGTot[0]->text(), QString());
    EXPECT_EQ(p.lblKGTot[1]->text(), QString());
    EXPECT_EQ(p.TxtTotal->text(), QStringLiteral("0"));
    EXPECT_EQ(fila(QStringLiteral("SELECT CONTROLADOPOR, USUARIO FROM V_MV_TROPA_EMPAQUE_CAB WHERE IDPREPARACION = 2")),
              QStringLiteral("EMPAQUE/operador"));

    // The finished order loads closed to work, weighing included.
    cargarOrden(QStringLiteral("1"));
    EXPECT_TRUE(p.LblFinalizada->isVisible());
    EXPECT_FALSE(p.CmdCargar->isEnabled());
    EXPECT_FALSE(p.FrmBalanza->isEnabled());
}

TEST_F(PantallaEmpaque, RecordingBoxes)
{
    // The database refuses a box of 10 kg (from before the station opens: a
    // change of the schema under it has the order loaded again first).
    sqlite3* base = nullptr;
    ASSERT_EQ(sqlite3_open(db.file().toUtf8().constData(), &base), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(base, "CREATE TRIGGER rechazo BEFORE INSERT ON V_MV_TROPA_EMPAQUE WHEN NEW.KG = 10 "
                                 "BEGIN SELECT RAISE(ABORT, 'caja rechazada'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(base);
    frmEmpaque2024& p = abrir();
    p.ChkImprimir->setChecked(false);
    auto caja = [&](const char* articulo, const char* piezas, const char* kilos) {
        campo(3)->setText(QString::fromLatin1(articulo));
        campo(8)->setText(QString::fromLatin1(piezas));
        campo(2)->setText(QString::fromLatin1(kilos));
        p.CmdAgregar->click();
    };
    struct Caso {
        const char* articulo;
        const char* piezas;
        const char* kilos;
        const char* mensaje;
    };
    const Caso rechazos[] = {
        {"", "2", "10", "Debe informar el articulo!"},
        // Every count that is no whole number from 1 is asked for; a whole number
        // beyond what the INT column holds is told its range.
        {"20101", "0", "10", "Debe informar la cantidad de piezas para la caja!"},
        {"20101", "", "10", "Debe informar la cantidad de piezas para la caja!"},
        {"20101", "abc", "10", "Debe informar la cantidad de piezas para la caja!"},
        {"20101", "-1", "10", "Debe informar la cantidad de piezas para la caja!"},
        {"20101", "1e308", "10", "Debe informar la cantidad de piezas para la caja!"},
        {"20101", "2.5", "10", "Debe informar la cantidad de piezas para la caja!"},
        {"20101", "2,5", "10", "Debe informar la cantidad de piezas para la caja!"},
        {"20101", "99999999999", "10", "Piezas: debe ser un numero entero entre 1 y 2147483647"},
        {"20101", "2", "0,5", "El kilaje ingresado es menor al minimo permitido!"},
        {"20101", "2", "300,01", "El kilaje ingresado es mayor al maximo permitido!"},
        // Beyond what an amount holds: above the maximum, as on the quartering station.
        {"20101", "2", "9223372036854775808", "El kilaje ingresado es mayor al maximo permitido!"},
    };
    for (const Caso& c : rechazos) {
        SCOPED_TRACE(c.mensaje);
        dialogos.expectMessage(ui::vbOK, QString::fromLatin1(c.mensaje));
        caja(c.articulo, c.piezas, c.kilos);
    }
    EXPECT_EQ(cajas(1), 2);

    // A refused insert leaves no box and no open transaction.
    dialogos.expectMessage(ui::vbOK, QStringLiteral("caja rechazada"));
    caja("20101", "2", "10");
    EXPECT_EQ(cajas(1), 2);

    caja("20108", "3", "12,5");
    ASSERT_EQ(cajas(1), 3);
    // The empty piece key is written by the numeric rule.
    EXPECT_EQ(fila(QStringLiteral("SELECT SECUENCIA, KG, BULTOS, LTRIM(IDARTICULO), CONGELADO, ClaveRomaneo "
                                   "FROM V_MV_TROPA_EMPAQUE WHERE IDPREPARACION = 1 ORDER BY ID DESC")),
              QStringLiteral("3/12.5/3/20108/False/0"));
    EXPECT_EQ(grilla()->TextMatrix(3, 2), QStringLiteral("12,5")); // the regional separator, as everywhere

    // A click on a box: the next weighing changes that box, the one after adds a box.
    clic(1);
    EXPECT_EQ(campo(3)->text(), QStringLiteral("20101 "));
    // The change of a box takes the same pieces only.
    dialogos.expectMessage(ui::vbOK, QStringLiteral("Debe informar la cantidad de piezas para la caja!"));
    caja("20101", "1e308", "20");
    EXPECT_EQ(fila(QStringLiteral("SELECT KG, BULTOS FROM V_MV_TROPA_EMPAQUE WHERE ID = 1")), QStringLiteral("18.4/4"));
    clic(1);
    caja("20101", "5", "20");
    EXPECT_EQ(fila(QStringLiteral("SELECT KG, BULTOS FROM V_MV_TROPA_EMPAQUE WHERE ID = 1")), QStringLiteral("20/5"));
    EXPECT_EQ(cajas(1), 3);
    caja("20101", "5", "21");
    EXPECT_EQ(cajas(1), 4);
    EXPECT_EQ(texto(QStringLiteral("SELECT KG FROM V_MV_TROPA_EMPAQUE WHERE ID = 1")), QStringLiteral("20"));
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM V_MV_TROPA_EMPAQUE WHERE IDPREPARACION = 1 AND SECUENCIA = 4")), 1);
}

// A copy taken before three boxes is written over the open file (the same file,
// other bytes): the next box is refused with the lost-file box; the one after it
// connects again ("Reintentar" in the error box) and is recorded, and the order
// is loaded again: the grid shows the boxes the file holds, and the new box's
// sequence follows the three boxes given before the copy (their labels are on
// them) instead of giving their numbers again.
TEST_F(PantallaEmpaque, AfterALostFileTheOrderShowsWhatTheFileHoldsAndGivesNoSequenceTwice)
{
    frmEmpaque2024& p = abrir();
    p.ChkImprimir->setChecked(false);
    cn.Close(); // the station alone on the file, as in the plant
    const auto caja = [&](const char* kilos) {
        campo(3)->setText(QStringLiteral("20101"));
        campo(8)->setText(QStringLiteral("2"));
        campo(2)->setText(QString::fromLatin1(kilos));
        p.CmdAgregar->click();
    };
    const auto secuencias = [&] {
        QStringList s;
        for (int fila = 1; fila < grilla()->Rows(); ++fila)
            if (!grilla()->TextMatrix(fila, 0).isEmpty())
                s << grilla()->TextMatrix(fila, 0);
        return s.join(u' ');
    };
    const QString copia = db.file() + QStringLiteral(".copia");
    ASSERT_TRUE(CopiaPorElMotor(db.file(), copia));
    for (const char* kilos : {"10", "11", "12"})
        caja(kilos);
    EXPECT_EQ(secuencias().toStdString(), "1 2 3 4 5");
    ASSERT_TRUE(CopiaEncima(copia, db.file())); // as "cp copia demo.db"
    dialogos.expectMessage(ui::vbOK, QStringLiteral("Se perdio la conexion: el archivo"));
    caja("13");
    dialogos.expectMessage(ui::vbRetry, QStringLiteral("Se perdio la conexion: el archivo"));
    caja("14");
    EXPECT_TRUE(dialogos.allConsumed());
    EXPECT_EQ(secuencias().toStdString(), "1 2 6");
    EXPECT_EQ(campo(1)->text(), QStringLiteral("7")); // the next box's sequence
    pantalla.reset();
    LiberarGDB();
    EXPECT_EQ(ConsultaDeOtroPrograma(db.file(), "SELECT group_concat(SECUENCIA, ' ') FROM (SELECT SECUENCIA FROM "
                                                "V_MV_TROPA_EMPAQUE WHERE IDPREPARACION = 1 ORDER BY SECUENCIA)")
                  .toStdString(),
              "1 2 6");
}

// What the scale puts into the weight field is a reply it sent, whole, to the
// last request, or nothing; "Confirma Pesada" records a box of that weight or
// refuses the empty field.
TEST_F(PantallaEmpaque, TheScaleGivesOnlyWeightsItSent)
{
    BalanzaDePantalla balanza(cn);
    frmEmpaque2024& p = abrir();
    p.ChkImprimir->setChecked(false);
    ASSERT_TRUE(p.balanza().MSComm1.PortOpen());
    for (const EntregaBalanza& e : entregasBalanza()) {
        SCOPED_TRACE(e.caso);
        balanza.entregar(p.balanza(), e);
        const QString kilos = QString::fromLatin1(e.kilos());
        EXPECT_EQ(campo(2)->text(), kilos);
        const long antes = cajas(1);
        campo(3)->setText(QStringLiteral("20101"));
        campo(8)->setText(QStringLiteral("2"));
        if (kilos.isEmpty())
            dialogos.expectMessage(ui::vbOK, QStringLiteral("El kilaje ingresado es menor al minimo permitido!"));
        p.CmdAgregar->click();
        if (kilos.isEmpty()) {
            EXPECT_EQ(cajas(1), antes);
            continue;
        }
        EXPECT_EQ(cajas(1), antes + 1);
        EXPECT_EQ(texto(QStringLiteral("SELECT KG FROM V_MV_TROPA_EMPAQUE WHERE IDPREPARACION = 1 ORDER BY ID DESC")),
                  QString(kilos).replace(u',', u'.'));
    }
}

// The scale answers what the operator asked, on the real port: a second request
// beside an unanswered one, a reply after its wait ran out, "Confirma Pesada"
// while a request waits. The weight field after every step, and what is recorded.
TEST_F(PantallaEmpaque, TheScaleAnswersWhatWasAsked)
{
    BalanzaDePantalla balanza(cn);
    frmEmpaque2024& p = abrir();
    p.ChkImprimir->setChecked(false);
    ASSERT_TRUE(p.balanza().MSComm1.PortOpen());
    conversarEnEstacion(p.balanza(), balanza.simulada,
                        {[&] {
                             campo(3)->setText(QStringLiteral("20101"));
                             campo(8)->setText(QStringLiteral("2"));
                         },
                         [&](const QString& aviso) { dialogos.expectMessage(ui::vbOK, aviso); },
                         [&] { QTest::mouseClick(p.CmdAgregar, Qt::LeftButton); }, [&] { return cajas(1); },
                         [&] {
                             return texto(QStringLiteral(
                                 "SELECT KG FROM V_MV_TROPA_EMPAQUE WHERE IDPREPARACION = 1 ORDER BY ID DESC"));
                         }});
}

// KILOS records a box, and prints its label, with Enter alone (or "Confirma
// Pesada"), as on the quartering station: Esc, Up and Down there record and
// print nothing, whether the weight was typed or read from the scale. Up and
// Down move between the fields as from the others; Esc leaves the keyboard and
// the weight where they are. A weight over the maximum refused with its box
// stays refused: Esc after it brings no box again.
TEST_F(PantallaEmpaque, OnlyEnterInKilosRecordsABox)
{
    BalanzaDePantalla balanza(cn);
    frmEmpaque2024& p = abrir();
    ASSERT_TRUE(p.balanza().MSComm1.PortOpen());
    campo(3)->setText(QStringLiteral("20101"));
    campo(8)->setText(QStringLiteral("2"));
    struct Caso {
        const char* que;
        Qt::Key tecla;
        bool pesar; // the weight read from the scale, else typed
        QWidget* foco; // where the keyboard is after the key
    };
    const Caso casos[] = {
        {"Esc after a typed weight", Qt::Key_Escape, false, campo(2)},
        {"Up after a typed weight", Qt::Key_Up, false, campo(8)},
        {"Down after a typed weight", Qt::Key_Down, false, p.CmdAgregar},
        {"Esc after PESAR", Qt::Key_Escape, true, campo(2)},
        {"Up after PESAR", Qt::Key_Up, true, campo(8)},
        {"Down after PESAR", Qt::Key_Down, true, p.CmdAgregar},
    };
    const long antes = cajas(1);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        campo(2)->setFocus();
        campo(2)->clear();
        if (c.pesar)
            conduccion::responder(p.balanza(), balanza.simulada, {"   000184\r\n"});
        else
            QTest::keyClicks(campo(2), QStringLiteral("25"));
        const QString peso = c.pesar ? QStringLiteral("18,4") : QStringLiteral("25");
        ASSERT_EQ(campo(2)->text(), peso);
        ASSERT_EQ(QApplication::focusWidget(), campo(2));
        QTest::keyClick(campo(2), c.tecla);
        EXPECT_EQ(cajas(1), antes) << "a box recorded";
        EXPECT_TRUE(pdfs().isEmpty()) << "a label printed";
        EXPECT_EQ(campo(2)->text(), peso);
        EXPECT_EQ(QApplication::focusWidget(), c.foco);
    }

    // The same weight with Enter: one box, one label.
    campo(2)->setFocus();
    QTest::keyClick(campo(2), Qt::Key_Return);
    EXPECT_EQ(cajas(1), antes + 1);
    EXPECT_EQ(texto(QStringLiteral("SELECT KG FROM V_MV_TROPA_EMPAQUE WHERE IDPREPARACION = 1 ORDER BY ID DESC")),
              QStringLiteral("18.4"));
    EXPECT_EQ(pdfs().size(), 1);

    // The next weight typed is the operator's own, whole: the arrows that left
    // the reading before did not make it one typed over part of a reading.
    dialogos.expectMessage(ui::vbOK, QStringLiteral("El kilaje ingresado es mayor al maximo permitido!"));
    QTest::keyClicks(campo(2), QStringLiteral("400"));
    QTest::keyClick(campo(2), Qt::Key_Return);
    EXPECT_TRUE(dialogos.allConsumed());
    ASSERT_EQ(campo(2)->text(), QStringLiteral("400"));
    QTest::keyClick(campo(2), Qt::Key_Escape); // a box here fails the test: none is expected
    EXPECT_EQ(cajas(1), antes + 1);
    EXPECT_EQ(pdfs().size(), 1);
}

// Enter in an empty KILOS: with no weight asked of the scale, or only a tick of
// the automatic reading waiting (the scale may still hold the box just
// recorded), it moves on to the product, with no box and nothing recorded. With
// the operator's PESAR waiting for its answer it is the confirmation: it waits
// for that answer and records it.
TEST_F(PantallaEmpaque, EnterInAnEmptyKilosConfirmsOnlyAWeightTheOperatorAsked)
{
    BalanzaDePantalla balanza(cn);
    frmEmpaque2024& p = abrir();
    ASSERT_TRUE(p.balanza().MSComm1.PortOpen());
    campo(3)->setText(QStringLiteral("20101"));
    campo(8)->setText(QStringLiteral("2"));
    enum Pedido { Nada, TicAutomatico, Pesar };
    for (const Pedido pedido : {Nada, TicAutomatico, Pesar}) {
        SCOPED_TRACE(pedido == Nada ? "nothing asked" : pedido == TicAutomatico ? "a tick of the automatic reading" : "PESAR");
        const long antes = cajas(1);
        campo(2)->setFocus();
        campo(2)->clear();
        if (pedido == TicAutomatico)
            p.balanza().Timer1_Timer();
        if (pedido == Pesar) {
            p.balanza().CMdPesar_Click();
            // Answered at once, read only once the Enter waits for it.
            balanza.simulada.enviar("   000521\r\n");
        }
        ASSERT_EQ(p.balanza().Pendientes(), pedido == Nada ? 0 : 1);
        QTest::keyClick(campo(2), Qt::Key_Return); // a box here fails the test: none is expected
        EXPECT_EQ(cajas(1), antes + (pedido == Pesar ? 1 : 0));
        if (pedido == Pesar) {
            EXPECT_EQ(pdfs().size(), 1);
            continue;
        }
        EXPECT_TRUE(pdfs().isEmpty()) << "a label printed";
        EXPECT_EQ(QApplication::focusWidget(), campo(3));
        if (pedido == TicAutomatico) {
            conduccion::contestar(p.balanza(), balanza.simulada, {"   000184\r\n"});
            EXPECT_EQ(cajas(1), antes);
        }
    }
}

// A box's weight copied from the grid changes that box; once the box is deleted
// it is no weight for a new box (as on the quartering station): the delete
// stays, until the scale or the operator gives a weight.
TEST_F(PantallaEmpaque, AWeightCopiedFromADeletedBoxRecordsNoNewBox)
{
    frmEmpaque2024& p = abrir();
    p.ChkImprimir->setChecked(false);
    campo(8)->setText(QStringLiteral("4"));
    clic(1);
    ASSERT_EQ(campo(2)->text(), QStringLiteral("18,4"));
    dialogos.expectMessage(ui::vbYes, QStringLiteral("Esta seguro de borrar"));
    p.CmdBorrarCuarteo->click();
    ASSERT_EQ(cajas(1), 1);
    dialogos.expectMessage(ui::vbOK, QStringLiteral("El peso fue copiado de la grilla: pese la pieza o ingrese su peso"));
    p.CmdAgregar->click();
    EXPECT_TRUE(dialogos.allConsumed());
    EXPECT_EQ(cajas(1), 1);
    EXPECT_EQ(QApplication::focusWidget(), campo(2));
    // Typed after the copy, it is a box's weight.
    campo(2)->clear();
    QTest::keyClicks(campo(2), QStringLiteral("18,4"));
    p.CmdAgregar->click();
    EXPECT_EQ(cajas(1), 2);
}

// A finished order takes no piece, as a finished run takes none on the
// quartering station; its own pieces come back as it loads, and secondary
// packing, which weighs finished orders, is not refused.
TEST_F(PantallaEmpaque, AFinishedOrderTakesNoPiece)
{
    ejecutar(QStringLiteral("UPDATE V_MV_TROPA_EMPAQUE_CAB SET FECHA_FINALIZACION = '2025-03-06 12:00:00' WHERE IDPREPARACION = 1"));
    respuestas = {QStringLiteral("BOVINO")}; // the next order, shown at start-up, has no stamps
    frmEmpaque2024& p = abrir();
    cargarOrden(QStringLiteral("1"));
    ASSERT_TRUE(p.LblFinalizada->isVisible());
    EXPECT_EQ(lista(), (QStringList{QStringLiteral("C2"), QStringLiteral("C4")}));
    const QString finalizada = QStringLiteral("La orden de produccion 1 esta finalizada");
    dialogos.expectMessage(ui::vbOK, finalizada);
    confirmar(0, QStringLiteral("C10"));
    EXPECT_TRUE(dialogos.allConsumed());
    EXPECT_EQ(demoFila(10), (QStringList{QString(), QString()}));
    EXPECT_EQ(lista(), (QStringList{QStringLiteral("C2"), QStringLiteral("C4")}));
    EXPECT_EQ(p.TxtTotal->text(), QStringLiteral("2"));
    // Nor is a piece it holds stamped again, with a weight typed or not.
    dialogos.expectMessage(ui::vbOK, finalizada);
    confirmar(0, QStringLiteral("C2"));
    dialogos.expectMessage(ui::vbOK, finalizada);
    confirmar(5, QStringLiteral("40"));
    EXPECT_TRUE(dialogos.allConsumed());
    EXPECT_EQ(texto(QStringLiteral("SELECT KG FROM V_MV_TROPA_CUARTEODESP WHERE ID = 2")), QStringLiteral("59.9"));

    pantalla.reset();
    LiberarGDB();
    frmEmpaque2024& s = abrir(QStringLiteral("S"));
    cargarOrden(QStringLiteral("1"));
    s.txtfields[0]->setText(QStringLiteral("C10"));
    s.CmdCargar_Click();
    EXPECT_EQ(demoFila(10), (QStringList{QStringLiteral("1"), QStringLiteral("EMP")}));
}

// "Reimprimir/Modificar" ends the change of the clicked box, as a change through
// "Confirma Pesada" does: the next weighing is a new box.
TEST_F(PantallaEmpaque, AfterReimprimirModificarTheNextWeighingIsANewBox)
{
    frmEmpaque2024& p = abrir();
    p.ChkImprimir->setChecked(false);
    clic(1);
    campo(2)->setText(QStringLiteral("19,5"));
    p.cmdReimprimirUno->click();
    EXPECT_EQ(texto(QStringLiteral("SELECT KG FROM V_MV_TROPA_EMPAQUE WHERE ID = 1")), QStringLiteral("19.5"));
    // The corrected weight is box 1's: it records no second box.
    dialogos.expectMessage(ui::vbOK, QStringLiteral("El peso fue copiado de la grilla: pese la pieza o ingrese su peso"));
    p.CmdAgregar->click();
    EXPECT_EQ(cajas(1), 2);
    campo(2)->setText(QStringLiteral("21"));
    p.CmdAgregar->click();
    EXPECT_EQ(cajas(1), 3);
    EXPECT_EQ(texto(QStringLiteral("SELECT KG FROM V_MV_TROPA_EMPAQUE WHERE ID = 1")), QStringLiteral("19.5"));
    EXPECT_EQ(texto(QStringLiteral("SELECT KG FROM V_MV_TROPA_EMPAQUE WHERE IDPREPARACION = 1 ORDER BY ID DESC")),
              QStringLiteral("21"));
}

TEST_F(PantallaEmpaque, TheCollectorsCodesAreLoadedOnce)
{
    ejecutar(QStringLiteral("UPDATE MV_TransmisionesCodigos SET procesado = 1"));
    ejecutar(QStringLiteral("INSERT INTO MV_TransmisionesCodigos (Codigo, zona, procesado) VALUES ('C11', 'C', 0), ('C12', 'C', 0)"));
    frmEmpaque2024& p = abrir();
    p.CmdColector->click();
    p.CmdColector->click();
    EXPECT_EQ(lista(), (QStringList{QStringLiteral("C2"), QStringLiteral("C4"), QStringLiteral("C11"), QStringLiteral("C12")}));
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM MV_TransmisionesCodigos WHERE procesado = 0")), 0);
}

TEST_F(PantallaEmpaque, EditModeWritesBackOnlyTheOrdersBoxes)
{
    // Order 2's box of the same day must survive order 1's write-back.
    ejecutar(QStringLiteral("INSERT INTO V_MV_TROPA_EMPAQUE (ID, IDPREPARACION, IDTROPA, IDPLANILLA, SECUENCIA, IDARTICULO, KG, BULTOS, "
                            "FechaElaboracion, TC, IdComprobante, CONGELADO) VALUES (50, 2, 1002, 502, 1, '                    20101', "
                            "15, 2, '2025-03-05 00:00:00', NULL, NULL, 1)"));
    ejecutar(QStringLiteral("UPDATE V_MV_TROPA_EMPAQUE SET CONGELADO = 1, ClaveRomaneo = 'C2' WHERE ID = 1"));
    frmEmpaque2024& p = abrir(QStringLiteral("Edita"));
    ASSERT_EQ(grilla()->Rows(), 4);
    // The cell editor: typed text replaces the cell; a refused value stays out of it.
    struct Celda {
        int fila, columna;
        const char* tecleado;
        const char* mensaje; // empty: accepted
        const char* celda;   // the cell afterwards
    };
    const Celda celdas[] = {
        {1, 2, "0,5", "El kilaje ingresado es menor al minimo permitido!", "18,4"},
        {1, 2, "18,9", "", "18,9"},
        {1, 11, "0", "Debe informar la cantidad de piezas para la caja!", "4"},
        {1, 11, "1e308", "Debe informar la cantidad de piezas para la caja!", "4"},
        {1, 11, "2,5", "Debe informar la cantidad de piezas para la caja!", "4"},
        {1, 11, "99999999999", "Piezas: debe ser un numero entero entre 1 y 2147483647", "4"},
        {1, 10, "golpeada", "", "golpeada"},
        {1, 9, "7", "", "1"}, // the identity never opens
    };
    for (const Celda& c : celdas) {
        SCOPED_TRACE(c.tecleado);
        clic(c.fila, c.columna);
        const QString tecleado = QString::fromLatin1(c.tecleado);
        QTest::keyClick(grilla(), tecleado.at(0).toLatin1()); // the first character opens the editor
        if (p.txtEdit->isVisible()) {
            QTest::keyClicks(p.txtEdit, tecleado.mid(1));
            if (*c.mensaje)
                dialogos.expectMessage(ui::vbOK, QString::fromLatin1(c.mensaje));
            QTest::keyClick(p.txtEdit, Qt::Key_Return);
            if (p.txtEdit->isVisible()) // refused: the operator drops it
                QTest::keyClick(p.txtEdit, Qt::Key_Escape);
        }
        EXPECT_TRUE(dialogos.allConsumed());
        EXPECT_FALSE(p.txtEdit->isVisible());
        EXPECT_EQ(grilla()->TextMatrix(c.fila, c.columna), QString::fromLatin1(c.celda));
    }
    // A double-click with the mouse on a box's Kg: the first click highlights the
    // row, the second lands on the same cell and opens its editor.
    grilla()->horizontalScrollBar()->setValue(0);
    const QPoint kg = grilla()->visualRect(grilla()->model()->index(1, 2)).center();
    QTest::mouseClick(grilla()->viewport(), Qt::LeftButton, {}, kg);
    QTest::mouseDClick(grilla()->viewport(), Qt::LeftButton, {}, kg);
    EXPECT_TRUE(p.txtEdit->isVisible());
    EXPECT_EQ(grilla()->Row(), 2);
    EXPECT_EQ(grilla()->Col(), 2);
    QTest::keyClick(p.txtEdit, Qt::Key_Escape);
    // A box taken off the grid with Delete is deleted by the write-back.
    ejecutar(QStringLiteral("INSERT INTO V_MV_TROPA_EMPAQUE (ID, IDPREPARACION, SECUENCIA, IDARTICULO, KG, BULTOS, FechaElaboracion) "
                            "VALUES (51, 1, 3, '                    20101', 7, 1, '2025-03-05 00:00:00')"));
    cargarOrden(QStringLiteral("1"));
    ASSERT_EQ(grilla()->TextMatrix(3, 9), QStringLiteral("51"));
    grilla()->setTextMatrix(1, 2, QStringLiteral("18,9"));
    grilla()->setTextMatrix(1, 10, QStringLiteral("golpeada"));
    clic(3);
    QTest::keyClick(grilla(), Qt::Key_Delete);
    EXPECT_EQ(grilla()->Rows(), 4);
    grilla()->setTextMatrix(2, 2, QStringLiteral("0")); // drops out: deleted
    dialogos.expectMessage(ui::vbOK, QStringLiteral("Finalizado correctamente!"));
    p.cmdConfirmar->setEnabled(true);
    p.cmdConfirmar->click();
    EXPECT_EQ(fila(QStringLiteral("SELECT KG, CONGELADO, ClaveRomaneo, BULTOS, OBSERVACIONES FROM V_MV_TROPA_EMPAQUE WHERE ID = 1")),
              QStringLiteral("18.9/True/C2/4/golpeada"));
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM V_MV_TROPA_EMPAQUE WHERE ID IN (2, 51)")), 0);
    EXPECT_EQ(fila(QStringLiteral("SELECT KG, CONGELADO FROM V_MV_TROPA_EMPAQUE WHERE ID = 50")), QStringLiteral("15/True"));
}

} // namespace

namespace {

// The same order loaded both ways: the pieces it holds as read listed without
// passing through the fields, and every piece through "Cargar  >" on its own.
// The order holds pieces of two lots, and its first stamped rows are refused
// without showing a piece: a quartering row without its sequence (error 94),
// an ovine half whose slaughter-list row is gone (no key) and one whose
// slaughter weight is missing (error 94).
struct CasoCarga {
    const char* nombre;
    const char* modo; // "" primary, "S" secondary, "Edita"
    bool ovina;
    bool finalizada;
    const char* lote;                    // the lot field after the load: the first piece shown's
    std::vector<const char*> mensajes;   // the boxes the load shows
    // The ovine order's first half keeps its slaughter-list row (as usual): the
    // first row read carries the slaughter-list values; the pieces listed then.
    bool primeraConRomaneo = false;
    const char* total = nullptr;
};

void PrintTo(const CasoCarga& c, std::ostream* os)
{
    *os << c.nombre;
}

class CargaDeOrden : public EmpaqueEnPrueba, public ::testing::WithParamInterface<CasoCarga> {
protected:
    // Order 1 (bovine): output row 2 without its sequence, row 4 of lot 1001 and
    // row 9 of lot 1002. Order 12 (ovine): stock half 5 whose animal has no
    // slaughter-list row, half 7 whose slaughter weight is gone, half 44 of lot
    // 1002 and halves 81 and 82 of lot 1003 (82 stamped without its weight).
    void prepararOrdenes()
    {
        ejecutar(QStringLiteral("UPDATE V_MV_TROPA_CUARTEODESP SET SECUENCIA = NULL WHERE ID = 2"));
        ejecutar(QStringLiteral("UPDATE V_MV_TROPA_CUARTEODESP SET IDCOMPROBANTE = '1', TC = 'EMP' WHERE ID = 9"));
        ejecutar(QStringLiteral("INSERT INTO V_MV_TROPA_EMPAQUE_CAB (IDPREPARACION, FECHA_INICIO, USUARIO, CONTROLADOPOR) "
                                "VALUES (12, '2025-03-06 08:00:00', 'operador', 'EMPAQUE')"));
        if (!GetParam().primeraConRomaneo)
            ejecutar(QStringLiteral("UPDATE V_MV_TROPA_STOCK SET SECUENCIA = 99 WHERE ID = 5"));
        ejecutar(QStringLiteral("UPDATE v_mv_tropa_romaneo SET kgd = NULL WHERE ID = 104"));
        for (const char* marca : {"5, 0", "7, 145.8", "44, 129.3", "81, 11.5", "82, 0"}) {
            const QStringList v = QString::fromLatin1(marca).split(QStringLiteral(", "));
            ejecutar(QStringLiteral("UPDATE V_MV_TROPA_STOCK SET NROREMITO = '12', TC = 'EMP', KgCuarteoIngreso = %1 WHERE ID = %2")
                         .arg(v[1], v[0]));
        }
    }
    QString orden() const { return GetParam().ovina ? QStringLiteral("12") : QStringLiteral("1"); }

    // The stamps of every piece row (`donde`: of the rows meeting it), as the
    // statements that put them back.
    std::vector<QString> marcas(const QString& donde = QStringLiteral("1 = 1"))
    {
        std::vector<QString> cambios;
        for (const char* tabla : {"V_MV_TROPA_STOCK SET NROREMITO = %1, TC = %2, KgCuarteoIngreso = %3",
                                  "V_MV_TROPA_CUARTEODESP SET IDCOMPROBANTE = %1, TC = %2, KG = %3"}) {
            const QString cambio = QString::fromLatin1(tabla);
            const QString nombre = cambio.section(QLatin1Char(' '), 0, 0);
            const QString columnas = cambio.contains(QStringLiteral("NROREMITO")) ? QStringLiteral("NROREMITO, TC, KgCuarteoIngreso")
                                                                                   : QStringLiteral("IDCOMPROBANTE, TC, KG");
            ado::Recordset rs =
                cn.Execute(QStringLiteral("SELECT ID, %1 FROM %2 WHERE %3 ORDER BY ID").arg(columnas, nombre, donde));
            for (; !rs.EOF_(); rs.MoveNext()) {
                auto literal = [&](int i) {
                    const Variant v = rs.Fields(i).Value();
                    return v.isNull() ? QStringLiteral("NULL")
                           : i == 3   ? v.toString()
                                      : QStringLiteral("'") + v.toString() + QStringLiteral("'");
                };
                cambios.push_back(QStringLiteral("UPDATE ") + cambio.arg(literal(1), literal(2), literal(3))
                                  + QStringLiteral(" WHERE ID = ") + rs.Fields(0).Value().toString());
            }
        }
        return cambios;
    }

    // What the screen shows after a load, field by field, with the boxes it
    // showed and the packing stamps it left.
    QStringList estado()
    {
        frmEmpaque2024& p = *pantalla;
        QStringList e;
        for (int i = 0; i < p.ListVTropas->topLevelItemCount(); ++i) {
            QStringList columnas;
            for (int c = 0; c < 9; ++c)
                columnas << p.ListVTropas->topLevelItem(i)->text(c);
            e << QStringLiteral("linea ") + columnas.join(QLatin1Char('|'));
        }
        e << QStringLiteral("total ") + p.TxtTotal->text() << QStringLiteral("lote ") + campo(7)->text();
        const std::pair<const char*, QWidget*> detalle[] = {
            {"tropa", p.lbltropa},        {"planilla", p.lblplanilla}, {"lado", p.lblLado},
            {"secuencia", p.lblSecuencia}, {"kg", p.lblKg},            {"categoria", p.lblCategoriaTropa},
            {"especie", p.LblEspecie},    {"detalle", p.lblDetalle},   {"faena", p.LblFhFaena},
            {"idstock", p.lblIdSTock},    {"kgtot0", p.lblKGTot[0]},   {"kgtot1", p.lblKGTot[1]},
            {"pieza", campo(0)},          {"kilos", campo(5)},         {"finalizada", p.LblFinalizada}};
        for (const auto& [nombre, w] : detalle) {
            const QString t = qobject_cast<QLabel*>(w) ? static_cast<QLabel*>(w)->text() : static_cast<QLineEdit*>(w)->text();
            e << QString::fromLatin1(nombre) + QLatin1Char(' ') + t;
        }
        e << QStringLiteral("finalizada visible %1").arg(p.LblFinalizada->isVisible())
          << QStringLiteral("balanza %1, confirmar %2, faena %3, kilos %4")
                 .arg(p.FrmBalanza->isEnabled())
                 .arg(p.cmdConfirmar->isEnabled())
                 .arg(p.FrmFaena->isEnabled())
                 .arg(campo(5)->isEnabled())
          << QStringLiteral("articulos %1").arg(p.LstProductos->count());
        for (const QString& m : dialogos.messageTexts())
            e << QStringLiteral("mensaje ") + m;
        for (const QString& m : marcas(QStringLiteral("TC = 'EMP'")))
            e << QStringLiteral("marca ") + m;
        return e;
    }

    // Loads the order one way; what the screen shows afterwards.
    QStringList cargar(bool piezaPorPieza)
    {
        dialogos.clear();
        for (const char* m : GetParam().mensajes)
            dialogos.expectMessage(ui::vbOK, QString::fromUtf8(m));
        pantalla->CargaPiezaPorPieza = piezaPorPieza;
        cargarOrden(orden());
        EXPECT_TRUE(dialogos.allConsumed()) << (piezaPorPieza ? "piece by piece" : "as read");
        return estado();
    }
};

TEST_P(CargaDeOrden, ListingPiecesAsReadEndsAsLoadingThemOneByOne)
{
    const CasoCarga& c = GetParam();
    frmEmpaque2024& p = abrir(QString::fromLatin1(c.modo));
    prepararOrdenes();
    if (c.finalizada)
        ejecutar(QStringLiteral("UPDATE V_MV_TROPA_EMPAQUE_CAB SET FECHA_FINALIZACION = '2025-03-06 12:00:00', CONTROLADOPOR = '%1' "
                                "WHERE IDPREPARACION = %2")
                     .arg(c.ovina ? QStringLiteral("6C") : QStringLiteral("20101"), orden()));
    const std::vector<QString> antes = marcas();
    const QStringList unoPorUno = cargar(true);
    for (const QString& cambio : antes)
        ejecutar(cambio);
    const QStringList leidas = cargar(false);
    EXPECT_EQ(leidas.join(QLatin1Char('\n')).toStdString(), unoPorUno.join(QLatin1Char('\n')).toStdString());
    EXPECT_EQ(campo(7)->text(), QString::fromLatin1(c.lote));
    EXPECT_EQ(p.EsOvino, c.ovina);

    // The label run right after the load writes the lot on show into its label rows.
    if (QString::fromLatin1(c.modo).isEmpty() && !c.finalizada) {
        // An ordinary cut, an article typed by its description: one label row per piece.
        ASSERT_EQ(p.TxtTotal->text(), c.total ? QString::fromLatin1(c.total) : c.ovina ? QStringLiteral("3") : QStringLiteral("2"));
        p.cmbCortes->setEditText(QStringLiteral("NALGA"));
        dialogos.expectMessage(ui::vbYes, QStringLiteral("-CONFIRMA ? "));
        p.CmdPrimario->click();
        EXPECT_TRUE(dialogos.allConsumed());
        const QString filas = QStringLiteral("SELECT COUNT(*) FROM V_MV_TROPA_AUX WHERE Tipo = 'EMPAQUE PRIMARIA' AND clasif4 = '%1' "
                                             "AND idTropa %2 %3")
                                  .arg(orden());
        EXPECT_EQ(cuenta(filas.arg(QStringLiteral("="), QString::fromLatin1(c.lote))), p.TxtTotal->text().toLong());
        EXPECT_EQ(cuenta(filas.arg(QStringLiteral("<>"), QString::fromLatin1(c.lote))), 0);
    }
}

const std::vector<const char*> kRechazosBovinos = {"Null"};
const std::vector<const char*> kRechazosOvinos = {"debe informar la pieza", "Null"};

INSTANTIATE_TEST_SUITE_P(
    Ordenes, CargaDeOrden,
    ::testing::Values(CasoCarga{"BovinaAbierta", "", false, false, "1001", kRechazosBovinos},
                      CasoCarga{"BovinaFinalizada", "", false, true, "1001", kRechazosBovinos},
                      CasoCarga{"BovinaSecundaria", "S", false, false, "1001", kRechazosBovinos},
                      CasoCarga{"BovinaEdicion", "Edita", false, false, "", {}},
                      CasoCarga{"OvinaAbierta", "", true, false, "1002", kRechazosOvinos},
                      CasoCarga{"OvinaFinalizada", "", true, true, "1002", kRechazosOvinos},
                      CasoCarga{"OvinaSecundaria", "S", true, false, "1002", kRechazosOvinos},
                      CasoCarga{"OvinaEdicion", "Edita", true, false, "", {}},
                      CasoCarga{"OvinaPrimeraConRomaneo", "", true, false, "1001", {"Null"}, true, "4"}),
    [](const auto& info) { return std::string(info.param.nombre); });

} // namespace
