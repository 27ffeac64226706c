// The packing screen on the demo database: modes, orders, pieces and who holds
// them, species, order numbers that are no numbers, recording and changing boxes.
#include "EmpaqueEnPrueba.h"
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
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
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.clave);
        if (*c.mensaje)
            dialogos.expectMessage(ui::vbOK, QString::fromLatin1(c.mensaje));
        confirmar(0, QString::fromLatin1(c.clave));
        EXPECT_TRUE(dialogos.allConsumed());
        if (c.fila)
            EXPECT_EQ(demoFila(c.fila), c.despues);
    }
    EXPECT_EQ(lista(), (QStringList{QStringLiteral("C2"), QStringLiteral("C4"), QStringLiteral("C10")}));
    EXPECT_EQ(pantalla->TxtTotal->text(), QStringLiteral("3"));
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
    EXPECT_TRUE(consultas[0].contains(QStringLiteral("FROM V_MV_TROPA_CUARTEODESP WHERE (IDCOMPROBANTE IS NULL")));
    pantalla.reset();
    LiberarGDB();

    ordenOvina();
    respuestas = {QStringLiteral("OVINO"), QStringLiteral("82"), QStringLiteral("CUARTO CENTRAL")};
    frmEmpaque2024& p = abrir();
    f5(0); // stock half 82 comes back as its side and slaughter-list row
    EXPECT_EQ(lista(), QStringList{QStringLiteral("I301")});
    f5(3);
    EXPECT_EQ(campo(3)->text(), QStringLiteral("COC"));
    EXPECT_TRUE(p.lblCategoria->text().startsWith(QStringLiteral("CUARTO CENTRAL OVINO")));
    EXPECT_TRUE(p.cmbCortes->currentText().endsWith(QStringLiteral("COC")));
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
    for (const char* orden : {"12 or 1=1", "12; DELETE FROM V_MV_TROPA_EMPAQUE", "0", "-1"}) {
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
    dialogos.expectMessage(ui::vbYes, QStringLiteral("marca como finalizado la preparacion 1"));
    dialogos.expectMessage(ui::vbOK, QStringLiteral("Finalizado correctamente!"));
    dialogos.expectMessage(ui::vbYes, QStringLiteral("Inicia un nuevo proceso de produccion"));
    respuestas = {QStringLiteral("BOVINO")};
    p.CmdFinalizar->click();
    EXPECT_FALSE(valor(QStringLiteral("SELECT FECHA_FINALIZACION FROM V_MV_TROPA_EMPAQUE_CAB WHERE IDPREPARACION = 1")).isNull());
    EXPECT_EQ(campo(6)->text(), QStringLiteral("2"));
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
        {"20101", "0", "10", "Debe informar la cantidad de piezas para la caja!"},
        {"20101", "-1", "10", "Debe informar la cantidad de piezas para la caja!"},
        {"20101", "2", "0,5", "El kilaje ingresado es menor al minimo permitido!"},
        {"20101", "2", "300,01", "El kilaje ingresado es mayor al maximo permitido!"},
    };
    for (const Caso& c : rechazos) {
        SCOPED_TRACE(c.mensaje);
        dialogos.expectMessage(ui::vbOK, QString::fromLatin1(c.mensaje));
        caja(c.articulo, c.piezas, c.kilos);
    }
    EXPECT_EQ(cajas(1), 2);

    // A refused insert leaves no box and no open transaction.
    sqlite3* base = nullptr;
    ASSERT_EQ(sqlite3_open(db.file().toUtf8().constData(), &base), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(base, "CREATE TRIGGER rechazo BEFORE INSERT ON V_MV_TROPA_EMPAQUE BEGIN SELECT RAISE(ABORT, 'caja rechazada'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    dialogos.expectMessage(ui::vbOK, QStringLiteral("caja rechazada"));
    caja("20101", "2", "10");
    sqlite3_exec(base, "DROP TRIGGER rechazo", nullptr, nullptr, nullptr);
    sqlite3_close(base);
    EXPECT_EQ(cajas(1), 2);

    caja("20108", "3", "12,5");
    ASSERT_EQ(cajas(1), 3);
    EXPECT_EQ(fila(QStringLiteral("SELECT SECUENCIA, KG, BULTOS, LTRIM(IDARTICULO), CONGELADO "
                                   "FROM V_MV_TROPA_EMPAQUE WHERE IDPREPARACION = 1 ORDER BY ID DESC")),
              QStringLiteral("3/12.5/3/20108/False"));
    EXPECT_EQ(grilla()->TextMatrix(3, 2), QStringLiteral("12.5"));

    // A click on a box: the next weighing changes that box, the one after adds a box.
    clic(1);
    EXPECT_EQ(campo(3)->text(), QStringLiteral("20101 "));
    caja("20101", "5", "20");
    EXPECT_EQ(fila(QStringLiteral("SELECT KG, BULTOS FROM V_MV_TROPA_EMPAQUE WHERE ID = 1")), QStringLiteral("20/5"));
    EXPECT_EQ(cajas(1), 3);
    caja("20101", "5", "21");
    EXPECT_EQ(cajas(1), 4);
    EXPECT_EQ(texto(QStringLiteral("SELECT KG FROM V_MV_TROPA_EMPAQUE WHERE ID = 1")), QStringLiteral("20"));
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM V_MV_TROPA_EMPAQUE WHERE IDPREPARACION = 1 AND SECUENCIA = 4")), 1);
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
        {1, 2, "0,5", "El kilaje ingresado es menor al minimo permitido!", "18.4"},
        {1, 2, "18,9", "", "18,9"},
        {1, 11, "0", "Las piezas de la caja deben ser un numero entero mayor a 0", "4"},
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
