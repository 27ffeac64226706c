// Correcting recorded output: the cell editor and "Confirmar Modificacion" in edit
// mode, the weight correction of "Confirma Pesada" in edit mode, and the row
// corrections "Reimprimir/Modificar" stores before its reprint.
#include "EstacionEnPrueba.h"

namespace {

const QString kEdita = QStringLiteral("@ParametroAdicional=Edita;");

class Edicion : public EstacionEnPrueba {
protected:
    QLineEdit* editor() const { return pantalla->txtEdit; }
    QString kg(int id)
    {
        return valor(QStringLiteral("SELECT KG FROM V_MV_TROPA_CUARTEODESP WHERE ID = %1").arg(id)).toString();
    }
    long existe(int id) { return cuenta(QStringLiteral("SELECT COUNT(*) FROM V_MV_TROPA_CUARTEODESP WHERE ID = %1").arg(id)); }

    // Opens the editor on a cell with a double-click.
    void editar(int fila, int columna)
    {
        clic(fila, columna);
        const QRect celda = grilla()->visualRect(grilla()->model()->index(fila - 1, columna));
        QTest::mouseDClick(grilla()->viewport(), Qt::LeftButton, {}, celda.center());
    }
    // "Confirmar Modificacion", enabled as "Cargar  >" leaves it in edit mode.
    void confirmarModificacion()
    {
        pantalla->cmdConfirmar->setEnabled(true);
        pantalla->cmdConfirmar->click();
    }
    void escribir(const QString& texto)
    {
        editor()->selectAll();
        QTest::keyClicks(editor(), texto);
    }
};

TEST_F(Edicion, ElEditorAbreSoloEnKgYObservacionesDeFilasLibres)
{
    ejecutar(QStringLiteral("UPDATE V_MV_TROPA_CUARTEODESP SET TC = 'EMP', IdComprobante = '7' WHERE ID = 12"));
    abrir(kEdita);
    struct Caso {
        int fila, columna;
        bool abre;
    };
    for (const Caso& c : {Caso{1, 2, true}, Caso{1, 10, true}, Caso{1, 0, false}, Caso{1, 1, false}, Caso{1, 3, false},
                          Caso{1, 8, false}, Caso{1, 9, false}, Caso{4, 2, false}}) {
        SCOPED_TRACE(QStringLiteral("%1,%2").arg(c.fila).arg(c.columna).toStdString());
        editar(c.fila, c.columna);
        EXPECT_EQ(editor()->isVisible(), c.abre);
        if (c.abre) {
            EXPECT_EQ(editor()->text(), grilla()->TextMatrix(c.fila, c.columna));
            EXPECT_EQ(editor()->cursorPosition(), editor()->text().size());
            EXPECT_EQ(QApplication::focusWidget(), editor());
            QTest::keyClick(editor(), Qt::Key_Escape);
        }
    }

    // A typed digit opens the editor with that digit only; Enter on the grid with the cell's text.
    clic(2, 2);
    QTest::keyClick(grilla(), Qt::Key_7);
    EXPECT_EQ(editor()->text(), QStringLiteral("7"));
    EXPECT_EQ(editor()->cursorPosition(), 1);
    QTest::keyClick(editor(), Qt::Key_Escape);
    EXPECT_FALSE(editor()->isVisible());
    EXPECT_EQ(grilla()->TextMatrix(2, 2), QStringLiteral("58,2")); // Esc keeps the cell
    QTest::keyClick(grilla(), Qt::Key_Return);
    EXPECT_EQ(editor()->text(), QStringLiteral("58,2"));
}

TEST_F(Edicion, FueraDelModoEdicionLaGrillaNoSeEdita)
{
    abrir();
    editar(1, 2);
    EXPECT_FALSE(editor()->isVisible());
    QTest::keyClick(grilla(), Qt::Key_7);
    EXPECT_FALSE(editor()->isVisible());
    // The grid lists what is recorded: its rows are neither removed nor added.
    const int filas = grilla()->Rows();
    QTest::keyClick(grilla(), Qt::Key_Delete);
    QTest::keyClick(grilla(), Qt::Key_Insert);
    EXPECT_EQ(grilla()->Rows(), filas);
}

TEST_F(Edicion, ReglasDelTextoEnElEditor)
{
    abrir(kEdita);
    editar(1, 2);
    // "." shows as the decimal comma; a second separator stays, and the text is refused as no number.
    escribir(QStringLiteral("6.5.1"));
    EXPECT_EQ(editor()->text(), QStringLiteral("6,5,1"));
    dialogos.expectMessage(ui::vbOK, QStringLiteral("El peso ingresado no es un numero valido!"));
    QTest::keyClick(editor(), Qt::Key_Return);
    EXPECT_TRUE(editor()->isVisible());
    escribir(QStringLiteral("0,5"));
    dialogos.expectMessage(ui::vbOK, QStringLiteral("El kilaje ingresado es menor al minimo permitido!"));
    QTest::keyClick(editor(), Qt::Key_Return);
    EXPECT_TRUE(editor()->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), editor());
    EXPECT_EQ(grilla()->TextMatrix(1, 2), QStringLiteral("62"));

    // Clicking into the grid does not put the refused value into the cell.
    dialogos.expectMessage(ui::vbOK, QStringLiteral("menor al minimo"));
    clic(3, 3);
    EXPECT_FALSE(editor()->isVisible());
    EXPECT_EQ(grilla()->TextMatrix(1, 2), QStringLiteral("62"));

    // A valid weight is committed by Enter; a remark takes commas and letters.
    editar(1, 2);
    escribir(QStringLiteral("70,25"));
    QTest::keyClick(editor(), Qt::Key_Return);
    EXPECT_FALSE(editor()->isVisible());
    EXPECT_EQ(grilla()->TextMatrix(1, 2), QStringLiteral("70,25"));
    EXPECT_EQ(QApplication::focusWidget(), grilla());
    editar(1, 10);
    escribir(QStringLiteral("golpe, recorte"));
    QTest::keyClick(editor(), Qt::Key_Return);
    EXPECT_EQ(grilla()->TextMatrix(1, 10), QStringLiteral("golpe, recorte"));
}

TEST_F(Edicion, TeclasDelEditorYDeLaGrilla)
{
    abrir(kEdita);
    GrillaFlex* g = grilla();
    // Down goes to column 0 of the next row; on the last row nothing moves.
    editar(1, 2);
    QTest::keyClick(editor(), Qt::Key_Down);
    EXPECT_EQ(g->Row(), 2);
    EXPECT_EQ(g->Col(), 0);
    editar(g->Rows() - 1, 10);
    QTest::keyClick(editor(), Qt::Key_Down);
    EXPECT_EQ(g->Row(), g->Rows() - 1);
    // Up on the first data row moves nothing; elsewhere one row up, same column.
    editar(1, 10);
    QTest::keyClick(editor(), Qt::Key_Up);
    EXPECT_EQ(g->Row(), 1);
    editar(3, 10);
    QTest::keyClick(editor(), Qt::Key_Up);
    EXPECT_EQ(g->Row(), 2);
    EXPECT_EQ(g->Col(), 10);

    // Insert adds an empty row below the current one; Delete removes the current row.
    const int filas = g->Rows();
    clic(5);
    QTest::keyClick(g, Qt::Key_Insert);
    ASSERT_EQ(g->Rows(), filas + 1);
    EXPECT_EQ(g->TextMatrix(6, 9), QString());
    EXPECT_EQ(g->TextMatrix(7, 9), QString()); // the grid's own empty row after it
    clic(6);
    QTest::keyClick(g, Qt::Key_Delete);
    EXPECT_EQ(g->Rows(), filas);
    while (g->Rows() > 2) {
        clic(1);
        QTest::keyClick(g, Qt::Key_Delete);
    }
    QTest::keyClick(g, Qt::Key_Delete); // the heading and one row: nothing removed
    EXPECT_EQ(g->Rows(), 2);
}

TEST_F(Edicion, ConfirmarModificacionGrabaLaGrillaYMarcaLasTropas)
{
    ejecutar(QStringLiteral("UPDATE V_MV_TROPA SET fechahoraalta = '2025-03-06 07:00:00' WHERE IDTROPA = 1002"));
    ejecutar(QStringLiteral("UPDATE V_MV_TROPA_CUARTEODESP SET ClaveRomaneo = 'D201', OBSERVACIONES = 'hueso' WHERE ID = 9"));
    abrir(kEdita);
    GrillaFlex* g = grilla();
    editar(1, 2);
    escribir(QStringLiteral("70"));
    QTest::keyClick(editor(), Qt::Key_Return);
    editar(2, 10);
    escribir(QStringLiteral("golpeado"));
    QTest::keyClick(editor(), Qt::Key_Return);
    clic(3);
    QTest::keyClick(g, Qt::Key_Delete); // id 11
    // A row added in the grid with its cells filled is stored in the run.
    clic(3);
    QTest::keyClick(g, Qt::Key_Insert);
    for (const auto& [columna, texto] : {std::pair{0, "9"}, std::pair{1, "10130 - PISTOLA"}, std::pair{2, "12,5"},
                                         std::pair{3, "1002"}, std::pair{4, "502"}})
        g->setTextMatrix(4, columna, QString::fromLatin1(texto));
    // Recorded by another station meanwhile: not the grid's to remove.
    ejecutar(QStringLiteral("INSERT INTO V_MV_TROPA_CUARTEODESP (IDPREPARACION, IDTROPA, IDPLANILLA, SECUENCIA, IDARTICULO, KG) "
                            "VALUES (2, 1002, 502, 6, '                    10110', 50)"));

    dialogos.expectMessage(ui::vbOK, QStringLiteral("Finalizado correctamente!"));
    confirmarModificacion();
    EXPECT_EQ(kg(9), QStringLiteral("70"));
    EXPECT_EQ(valor(QStringLiteral("SELECT ClaveRomaneo FROM V_MV_TROPA_CUARTEODESP WHERE ID = 9")).toString(), QStringLiteral("D201"));
    EXPECT_EQ(valor(QStringLiteral("SELECT OBSERVACIONES FROM V_MV_TROPA_CUARTEODESP WHERE ID = 9")).toString(), QStringLiteral("hueso"));
    EXPECT_EQ(valor(QStringLiteral("SELECT OBSERVACIONES FROM V_MV_TROPA_CUARTEODESP WHERE ID = 10")).toString(),
              QStringLiteral("golpeado"));
    EXPECT_EQ(existe(11), 0);
    EXPECT_EQ(piezasDe(2), 6);
    // Renumbered by grid position: 1, 2, 4, new, 5 became 1 to 5.
    EXPECT_EQ(valor(QStringLiteral("SELECT SECUENCIA FROM V_MV_TROPA_CUARTEODESP WHERE ID = 12")).toLong(), 3);
    EXPECT_EQ(valor(QStringLiteral("SELECT SECUENCIA FROM V_MV_TROPA_CUARTEODESP WHERE ID = 13")).toLong(), 5);
    EXPECT_EQ(valor(QStringLiteral("SELECT IDARTICULO FROM V_MV_TROPA_CUARTEODESP WHERE KG = 12.5")).toString(),
              QString(20, u' ') + QStringLiteral("10130"));
    EXPECT_EQ(valor(QStringLiteral("SELECT SECUENCIA FROM V_MV_TROPA_CUARTEODESP WHERE KG = 12.5")).toLong(), 4);
    EXPECT_TRUE(valor(QStringLiteral("SELECT TC FROM V_MV_TROPA_CUARTEODESP WHERE ID = 12")).isNull());
    EXPECT_FALSE(valor(QStringLiteral("SELECT FECHAHORAFINMENUDENCIA FROM V_MV_TROPA WHERE IDTROPA = 1002")).isNull());
    EXPECT_TRUE(valor(QStringLiteral("SELECT FECHAHORAFINMENUDENCIA FROM V_MV_TROPA WHERE IDTROPA = 1001")).isNull());
    EXPECT_EQ(g->Rows(), 2);
    EXPECT_FALSE(control("cmdConfirmar")->isEnabled());
}

TEST_F(Edicion, UnaFilaEmpacadaEntretantoRechazaTodaLaGrabacion)
{
    ejecutar(QStringLiteral("UPDATE V_MV_TROPA SET fechahoraalta = '2025-03-06 07:00:00' WHERE IDTROPA = 1002"));
    abrir(kEdita);
    editar(1, 2);
    escribir(QStringLiteral("70"));
    QTest::keyClick(editor(), Qt::Key_Return);
    editar(3, 2);
    escribir(QStringLiteral("71"));
    QTest::keyClick(editor(), Qt::Key_Return);
    ejecutar(QStringLiteral("UPDATE V_MV_TROPA_CUARTEODESP SET TC = 'EMP', IdComprobante = '7' WHERE ID = 11"));
    dialogos.expectMessage(ui::vbOK, QStringLiteral("ya no está en stock. No se puede modificar."));
    confirmarModificacion();
    EXPECT_EQ(kg(9), QStringLiteral("62")); // rolled back with the rest
    EXPECT_EQ(kg(11), QStringLiteral("62.8"));
    EXPECT_TRUE(valor(QStringLiteral("SELECT FECHAHORAFINMENUDENCIA FROM V_MV_TROPA WHERE IDTROPA = 1002")).isNull());
    EXPECT_EQ(grilla()->TextMatrix(1, 2), QStringLiteral("70")); // kept for another try
}

TEST_F(Edicion, ConfirmaPesadaCorrigeElPesoDeLaFila)
{
    ejecutar(QStringLiteral("UPDATE V_MV_TROPA_CUARTEODESP SET TC = 'EMP', IdComprobante = '7' WHERE ID = 12"));
    frmCuartDesp& p = abrir(kEdita);
    clic(2);
    campo(3)->setText(QStringLiteral("10120"));
    campo(2)->setText(QStringLiteral("60,5"));
    p.CmdAgregar_Click();
    EXPECT_EQ(kg(10), QStringLiteral("60.5"));
    EXPECT_EQ(grilla()->TextMatrix(2, 2), QStringLiteral("60,5"));
    EXPECT_EQ(p.etiquetasPedidas, std::vector<qint32>{10});
    EXPECT_EQ(piezasDe(2), 5);

    // Marked in the grid: refused before anything is sent.
    clic(4);
    campo(2)->setText(QStringLiteral("61"));
    dialogos.expectMessage(ui::vbOK, QStringLiteral("La pieza '10120 - CUARTO TRASERO' ya no está en stock. No se puede modificar."));
    p.CmdAgregar_Click();
    EXPECT_EQ(kg(12), QStringLiteral("58.8"));
    // Taken since the grid was loaded: the statement refuses it.
    ejecutar(QStringLiteral("UPDATE V_MV_TROPA_CUARTEODESP SET TC = 'EMP', IdComprobante = '8' WHERE ID = 13"));
    clic(5);
    dialogos.expectMessage(ui::vbOK, QStringLiteral("No se puede modificar."));
    p.CmdAgregar_Click();
    EXPECT_EQ(kg(13), QStringLiteral("65.8"));
    EXPECT_EQ(p.etiquetasPedidas.size(), 1u);
}

TEST_F(Edicion, ModificarUnoGuardaOBorraLaFilaActual)
{
    frmCuartDesp& p = abrir();
    clic(2); // id 10
    struct Caso {
        const char* kilos;
        std::optional<int> respuesta; // the delete question's answer, when asked
        const char* kgGuardado;       // "" when the row is gone
    };
    const Caso casos[] = {
        {"", {}, "58.2"},     // empty: only the reprint
        {"12,5", {}, "12.5"},
        {"0", ui::vbNo, "12.5"},
        {"0", ui::vbYes, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.kilos);
        campo(2)->setText(QString::fromLatin1(c.kilos));
        if (c.respuesta)
            dialogos.expectMessage(*c.respuesta, QStringLiteral("Esta seguro de borrar el registro seleccionado?"));
        p.ModificarUno();
        EXPECT_EQ(existe(10) ? kg(10) : QString(), QString::fromLatin1(c.kgGuardado));
    }
    EXPECT_EQ(grilla()->TextMatrix(2, 9), QStringLiteral("0"));
    EXPECT_EQ(grilla()->TextMatrix(2, 1), QString());

    // The update writes the row's article and the input piece's lot and sheet.
    clic(3); // id 11
    p.lblplanilla->setText(QStringLiteral("777"));
    campo(2)->setText(QStringLiteral("40"));
    p.ModificarUno();
    EXPECT_EQ(kg(11), QStringLiteral("40"));
    EXPECT_EQ(valor(QStringLiteral("SELECT IDPLANILLA FROM V_MV_TROPA_CUARTEODESP WHERE ID = 11")).toLong(), 777);
    EXPECT_EQ(valor(QStringLiteral("SELECT IDARTICULO FROM V_MV_TROPA_CUARTEODESP WHERE ID = 11")).toString(),
              QString(20, u' ') + QStringLiteral("10110"));
    EXPECT_EQ(grilla()->TextMatrix(3, 2), QStringLiteral("40"));
    EXPECT_EQ(grilla()->TextMatrix(3, 4), QStringLiteral("777"));

    // A packed row is neither changed nor deleted.
    ejecutar(QStringLiteral("UPDATE V_MV_TROPA_CUARTEODESP SET TC = 'EMP', IdComprobante = '7' WHERE ID = 12"));
    clic(4);
    campo(2)->setText(QStringLiteral("41"));
    dialogos.expectMessage(ui::vbOK, QStringLiteral("No se puede modificar."));
    p.ModificarUno();
    control<QPushButton>("CmdIniciar")->click();
    clic(3); // id 12, now marked in the grid
    campo(2)->setText(QStringLiteral("0"));
    dialogos.expectMessage(ui::vbOK, QStringLiteral("No se puede eliminar."));
    p.ModificarUno();
    EXPECT_EQ(kg(12), QStringLiteral("58.8"));
}

} // namespace

namespace {

TEST_F(Edicion, CargarConCorreccionesSinConfirmarPregunta)
{
    abrir(kEdita);
    GrillaFlex* g = grilla();
    // Nothing corrected: "Cargar" asks nothing.
    control<QPushButton>("CmdIniciar")->click();
    EXPECT_TRUE(dialogos.allConsumed());

    editar(1, 2);
    escribir(QStringLiteral("70"));
    QTest::keyClick(editor(), Qt::Key_Return);
    ASSERT_EQ(g->TextMatrix(1, 2), QStringLiteral("70"));
    // No keeps the corrections on the grid; Yes loads the run as stored.
    dialogos.expectMessage(ui::vbNo, QStringLiteral("correcciones sin confirmar"));
    control<QPushButton>("CmdIniciar")->click();
    EXPECT_EQ(g->TextMatrix(1, 2), QStringLiteral("70"));
    dialogos.expectMessage(ui::vbYes, QStringLiteral("correcciones sin confirmar"));
    control<QPushButton>("CmdIniciar")->click();
    EXPECT_EQ(g->TextMatrix(1, 2), QStringLiteral("62"));
    EXPECT_EQ(kg(9), QStringLiteral("62"));

    // A removed row counts as a correction too; confirming says what was stored.
    clic(3);
    QTest::keyClick(g, Qt::Key_Delete);
    dialogos.expectMessage(ui::vbOK, QStringLiteral("Se grabaron las piezas de la orden de produccion 2"));
    confirmarModificacion();
    EXPECT_EQ(existe(11), 0);
    control<QPushButton>("CmdIniciar")->click(); // the grid is stored: nothing asked
    EXPECT_TRUE(dialogos.allConsumed());
}

} // namespace
