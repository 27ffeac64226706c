// The station screen driven by control name on a fresh demo database, started as
// the program starts it, with scripted dialogs.
//
// The demo: run 1 (lot 1001) finished with stock 1-4; run 2 (lot 1002) open with
// stock 41-43 (keys D201, I201, D202) and five output pieces; collector codes D203
// and I203 pending in zone C.
#include "EstacionEnPrueba.h"
#include "controls/CeldasGrilla.h"
#include <QListWidget>
#include <QTimer>
#include <QTreeWidget>
#include <functional>
#include <sqlite3.h>

namespace {

class PantallaCuarteo : public EstacionEnPrueba {
protected:
    // A member of the entry-field array, found as the screen finds it: by index.
    QLineEdit* txtfields(int indice) const
    {
        for (QLineEdit* t : pantalla->findChildren<QLineEdit*>(QStringLiteral("txtfields")))
            if (t->property("Index").toInt() == indice)
                return t;
        ADD_FAILURE() << "txtfields(" << indice << ")";
        return nullptr;
    }

    // Types a piece key and confirms it with Enter, as the operator or the scanner does.
    void confirmarPieza(const QString& clave)
    {
        QLineEdit* pieza = txtfields(0);
        pieza->setText(clave);
        QTest::keyClick(pieza, Qt::Key_Return);
    }

    QTreeWidget* lista() const { return control<QTreeWidget>("ListVTropas"); }
    int lineas() const { return lista()->topLevelItemCount(); }

    QString remito(int idStock)
    {
        return valor(QStringLiteral("SELECT NROREMITO FROM V_MV_TROPA_STOCK WHERE ID = %1").arg(idStock)).toString();
    }
};

TEST_F(PantallaCuarteo, ArrancaEnLaOrdenAbiertaConSusPiezasYSalidas)
{
    frmCuartDesp& p = abrir();
    EXPECT_EQ(p.windowTitle(), QStringLiteral("Carga de Cuarteo")); // the lot's category is bovine
    EXPECT_EQ(txtfields(6)->text(), QStringLiteral("2"));
    EXPECT_EQ(txtfields(7)->text(), QStringLiteral("1002"));
    EXPECT_FALSE(txtfields(4)->isEnabled());
    EXPECT_EQ(txtfields(4)->text(), QStringLiteral("06/03/2025")); // the last output row's date
    EXPECT_EQ(txtfields(1)->text(), QStringLiteral("6"));
    EXPECT_EQ(txtfields(0)->text(), QString());
    EXPECT_EQ(QApplication::focusWidget(), txtfields(0)); // ready for the scanner

    ASSERT_EQ(lineas(), 3);
    const QStringList esperada = {QStringLiteral("1002"), QStringLiteral("502"), QStringLiteral("1"), QStringLiteral("D"),
                                  QStringLiteral("123,7"), QString(), QStringLiteral("D201"), QStringLiteral("41")};
    for (int c = 0; c < 8; ++c) {
        if (c != 5) {
            EXPECT_EQ(lista()->topLevelItem(0)->text(c), esperada[c]) << "column " << c;
        }
    }
    EXPECT_TRUE(lista()->isColumnHidden(7));
    EXPECT_EQ(lista()->topLevelItem(1)->text(6), QStringLiteral("I201"));
    EXPECT_EQ(lista()->topLevelItem(2)->text(6), QStringLiteral("D202"));

    auto* grilla = control<GrillaFlex>("MSFlexGrid5");
    ASSERT_EQ(grilla->Rows(), 7); // heading, five pieces, the empty row
    EXPECT_EQ(grilla->TextMatrix(0, 9), QStringLiteral("id"));
    EXPECT_EQ(grilla->TextMatrix(1, 0), QStringLiteral("1"));
    EXPECT_TRUE(grilla->TextMatrix(1, 1).startsWith(QStringLiteral("10110 - ")));
    EXPECT_EQ(grilla->TextMatrix(5, 9), QStringLiteral("13"));
    EXPECT_EQ(grilla->TextMatrix(6, 0), QString());

    EXPECT_FALSE(control("LblFinalizada")->isVisible());
    EXPECT_EQ(control<QLabel>("LblCantidad")->text(), QStringLiteral("0"));
    EXPECT_EQ(control<QLabel>("lblMinimo")->text(), QStringLiteral("Minimo Permitido : 1 kg"));
    EXPECT_EQ(control<QLabel>("lblMaximo")->text(), QStringLiteral("Maximo Permitido : 300 kg"));
    EXPECT_TRUE(control("FrmFaena")->isEnabled());
    EXPECT_TRUE(control("FrmBalanza")->isEnabled());
    EXPECT_FALSE(control("cmdConfirmar")->isVisible());
    EXPECT_GT(control<QListWidget>("LstProductos")->count(), 0);
    EXPECT_TRUE(control<QLabel>("lblArticulos")->text().startsWith(QStringLiteral("Mostrando ")));
    // Bringing the pieces back marks them again with their recorded entry weight.
    EXPECT_EQ(remito(41), QStringLiteral("2"));
    EXPECT_EQ(valor(QStringLiteral("SELECT KgCuarteoIngreso FROM V_MV_TROPA_STOCK WHERE ID = 41")).toDouble(), 121.8);
}

TEST_F(PantallaCuarteo, UnaFilaDeStockIncompletaNoCortaLaCarga)
{
    ejecutar(QStringLiteral("UPDATE V_MV_TROPA_STOCK SET IDPLANILLA = NULL WHERE ID = 42"));
    dialogos.expectMessage(ui::vbOK, QStringLiteral("debe informar la pieza"));
    abrir();
    ASSERT_EQ(lineas(), 2);
    EXPECT_EQ(lista()->topLevelItem(1)->text(6), QStringLiteral("D202"));
    EXPECT_EQ(control<GrillaFlex>("MSFlexGrid5")->Rows(), 7);
}

TEST_F(PantallaCuarteo, SalirGuardaLaBalanzaCambiada)
{
    abrir();
    control<QCheckBox>("ChkBalanza")->setChecked(true);
    control<QPushButton>("CmdCancelar")->click();
    EXPECT_FALSE(pantalla->isVisible());
    EXPECT_EQ(valor(QStringLiteral("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'USABALANZAMENUDENCIAS'")).toString(),
              QStringLiteral("SI"));
}

TEST_F(PantallaCuarteo, SinOrdenAbiertaMuestraElNumeroSiguienteSinEscribirlo)
{
    struct Caso {
        const char* preparar;
        const char* esperado;
    };
    const Caso casos[] = {
        {"UPDATE V_MV_TROPA_CUARTEO_CAB SET FECHA_FINALIZACION = '2025-03-06 12:00:00'", "3"},
        {"DELETE FROM V_MV_TROPA_CUARTEO_CAB;DELETE FROM V_MV_TROPA_CUARTEODESP;"
         "UPDATE V_MV_TROPA_STOCK SET NROREMITO = NULL",
         "1"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.preparar);
        ejecutar(QString::fromLatin1(c.preparar));
        const long cabeceras = long(valor(QStringLiteral("SELECT COUNT(*) FROM V_MV_TROPA_CUARTEO_CAB")).toLong());
        abrir();
        EXPECT_EQ(txtfields(6)->text(), QString::fromLatin1(c.esperado));
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM V_MV_TROPA_CUARTEO_CAB")).toLong(), cabeceras);
        EXPECT_EQ(lineas(), 0);
        EXPECT_EQ(control<GrillaFlex>("MSFlexGrid5")->Rows(), 2);
        EXPECT_EQ(txtfields(1)->text(), QStringLiteral("1"));
        pantalla.reset();
        LiberarGDB();
    }
}

TEST_F(PantallaCuarteo, NuevaConPiezasPreguntaYCreaLaSiguienteSinPiezasLaRepite)
{
    abrir();
    dialogos.expectMessage(ui::vbNo, QStringLiteral("Inicia un nuevo proceso de produccion"));
    control<QPushButton>("CmdNueva")->click();
    EXPECT_EQ(txtfields(6)->text(), QStringLiteral("2"));
    EXPECT_EQ(lineas(), 3);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM V_MV_TROPA_CUARTEO_CAB")).toLong(), 2);

    dialogos.expectMessage(ui::vbYes, QStringLiteral("Usuario operador"));
    control<QPushButton>("CmdNueva")->click();
    EXPECT_EQ(txtfields(6)->text(), QStringLiteral("3"));
    EXPECT_EQ(txtfields(7)->text(), QString());
    EXPECT_EQ(lineas(), 0);
    EXPECT_EQ(control<GrillaFlex>("MSFlexGrid5")->Rows(), 2);
    EXPECT_EQ(valor(QStringLiteral("SELECT CONTROLADOPOR + '|' + DEPOSITO + '|' + USUARIO FROM V_MV_TROPA_CUARTEO_CAB "
                                   "WHERE IDPREPARACION = 3 AND FECHA_FINALIZACION IS NULL AND FECHA_INICIO IS NOT NULL"))
                  .toString(),
              QStringLiteral("CUARTEO||operador"));
    // A new run lists offal until its first input piece says what it cuts.
    EXPECT_EQ(control<QLabel>("lblArticulos")->text(), QStringLiteral("Mostrando MENUDENCIAS"));
    confirmarPieza(QStringLiteral("D105")); // a half of the bovine lot 1001
    ASSERT_EQ(lineas(), 1);
    EXPECT_EQ(control<QLabel>("lblTitulo")->text(), QStringLiteral("Carga de Cuarteo"));
    EXPECT_EQ(control<QLabel>("lblArticulos")->text(), QStringLiteral("Mostrando CUARTEO"));
    EXPECT_TRUE(control<QListWidget>("LstProductos")->count() > 0);
    dialogos.expectMessage(ui::vbYes, QStringLiteral("Desea quitar la pieza"));
    lista()->setCurrentItem(lista()->topLevelItem(0));
    control<QPushButton>("CmdBorrar")->click();
    ASSERT_EQ(lineas(), 0);

    // Run 3 has no piece yet: it is shown again, without a question or a new header.
    control<QPushButton>("CmdNueva")->click();
    EXPECT_EQ(txtfields(6)->text(), QStringLiteral("3"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM V_MV_TROPA_CUARTEO_CAB")).toLong(), 3);
}

TEST_F(PantallaCuarteo, NuevaTrasUnaOrdenFinalizadaSinPiezasCreaLaSiguiente)
{
    ejecutar(QStringLiteral("UPDATE V_MV_TROPA_STOCK SET NROREMITO = NULL WHERE NROREMITO = '2'"));
    ejecutar(QStringLiteral("UPDATE V_MV_TROPA_CUARTEO_CAB SET FECHA_FINALIZACION = '2025-03-06 12:00:00'"));
    abrir();
    dialogos.expectMessage(ui::vbYes, QStringLiteral("Inicia un nuevo proceso de produccion"));
    control<QPushButton>("CmdNueva")->click();
    EXPECT_EQ(txtfields(6)->text(), QStringLiteral("3"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM V_MV_TROPA_CUARTEO_CAB WHERE IDPREPARACION = 3")).toLong(), 1);
    EXPECT_FALSE(control("LblFinalizada")->isVisible());
}

TEST_F(PantallaCuarteo, NuevaRechazadaConservaLaOrdenEnPantalla)
{
    // The plant's server refusing the header, as a trigger of the embedded engine.
    sqlite3* archivo = nullptr;
    ASSERT_EQ(sqlite3_open(db.file().toUtf8().constData(), &archivo), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(archivo,
                           "CREATE TRIGGER rechazo BEFORE INSERT ON V_MV_TROPA_CUARTEO_CAB "
                           "BEGIN SELECT RAISE(ABORT, 'cabecera rechazada'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(archivo);
    abrir();
    dialogos.expectMessage(ui::vbYes, QStringLiteral("Inicia un nuevo proceso"))
        .expectMessage(ui::vbOK, QStringLiteral("cabecera rechazada"));
    control<QPushButton>("CmdNueva")->click();
    EXPECT_EQ(txtfields(6)->text(), QStringLiteral("2"));
    EXPECT_EQ(lineas(), 3);
    EXPECT_EQ(control<GrillaFlex>("MSFlexGrid5")->Rows(), 7);
    // The transaction is closed: the next change of the run goes through.
    dialogos.expectMessage(ui::vbYes, QStringLiteral("marca como finalizado"))
        .expectMessage(ui::vbOK, QStringLiteral("Finalizado correctamente!"))
        .expectMessage(ui::vbNo, QStringLiteral("Inicia un nuevo proceso"));
    control<QPushButton>("CmdFinalizar")->click();
    LiberarGDB(); // nothing left uncommitted on the station's connection
    EXPECT_FALSE(valor(QStringLiteral("SELECT FECHA_FINALIZACION FROM V_MV_TROPA_CUARTEO_CAB WHERE IDPREPARACION = 2")).isNull());
}

TEST_F(PantallaCuarteo, CargarMuestraElEstadoDeLaOrden)
{
    abrir();
    const char* trabajo[] = {"CmdCargar", "CmdBorrar", "CmdOtro", "CmdBorrarCuarteo", "cmdReimprimirUno",
                             "CmdFinalizar", "CmdColector", "FrmFaena", "FrmBalanza"};

    // The run field's Enter loads the run, as "Cargar" does.
    txtfields(6)->setText(QStringLiteral("1"));
    QTest::keyClick(txtfields(6), Qt::Key_Return);
    auto* cartel = control<QLabel>("LblFinalizada");
    EXPECT_TRUE(cartel->isVisible());
    EXPECT_TRUE(cartel->text().startsWith(QStringLiteral("  FINALIZADA\n05/03/2025")));
    for (const char* nombre : trabajo)
        EXPECT_FALSE(control(nombre)->isEnabled()) << nombre;
    for (const char* nombre : {"CmdNueva", "CmdIniciar", "CmdInicializa", "MSFlexGrid5", "cmdreimprimirsolo",
                               "cmdImprimirRomaneoInterno", "CmdConsulta", "LstProductos"})
        EXPECT_TRUE(control(nombre)->isEnabled()) << nombre;
    EXPECT_EQ(lineas(), 4);
    auto* grilla = control<GrillaFlex>("MSFlexGrid5");
    ASSERT_EQ(grilla->Rows(), 10);
    // Pieces the packing station took show red, but for their last cell.
    grilla->setRow(2);
    grilla->setCol(0);
    EXPECT_EQ(grilla->CellBackColor(), 0xFFu);
    grilla->setCol(10);
    EXPECT_EQ(grilla->CellBackColor(), 0xFFFFFFu);
    grilla->setRow(1);
    grilla->setCol(0);
    EXPECT_EQ(grilla->CellBackColor(), 0u);

    txtfields(6)->setText(QStringLiteral("2"));
    control<QPushButton>("CmdIniciar")->click();
    EXPECT_FALSE(cartel->isVisible());
    for (const char* nombre : trabajo)
        EXPECT_TRUE(control(nombre)->isEnabled()) << nombre;
    EXPECT_EQ(lineas(), 3);

    // "Cancelar" keeps the run number and the lot but empties the list and the grid.
    control<QPushButton>("CmdInicializa")->click();
    EXPECT_EQ(txtfields(6)->text(), QStringLiteral("2"));
    EXPECT_EQ(txtfields(7)->text(), QStringLiteral("1002"));
    EXPECT_EQ(lineas(), 0);
    EXPECT_EQ(grilla->Rows(), 2);
}

TEST_F(PantallaCuarteo, EnModoEdicionUnaOrdenFinalizadaQuedaHabilitada)
{
    frmCuartDesp& p = abrir(QStringLiteral("@ParametroAdicional=EDITA;"));
    EXPECT_TRUE(p.Edita);
    EXPECT_EQ(control<QLabel>("lblTitulo")->text(), QStringLiteral("EDICION DE CUARTEO/DESPOSTE"));
    EXPECT_TRUE(control("cmdConfirmar")->isVisible());
    EXPECT_EQ(lineas(), 0); // edit mode does not bring input pieces back
    txtfields(6)->setText(QStringLiteral("1"));
    control<QPushButton>("CmdIniciar")->click();
    EXPECT_TRUE(control("LblFinalizada")->isVisible());
    EXPECT_TRUE(control("CmdFinalizar")->isEnabled());
    EXPECT_TRUE(control("FrmBalanza")->isEnabled());
    EXPECT_EQ(control<GrillaFlex>("MSFlexGrid5")->Rows(), 10);
}

TEST_F(PantallaCuarteo, ClavesDePieza)
{
    abrir();
    const int marcadasAntes = int(valor(QStringLiteral("SELECT COUNT(*) FROM V_MV_TROPA_STOCK WHERE NROREMITO <> ''")).toLong());
    struct Caso {
        const char* clave;
        const char* mensaje; // text of the box shown, "" for none
        int respuesta;       // the operator's answer to it
        bool aceptada;       // the key passed validation
        int lineas;          // list lines afterwards
        int idStock;         // stock row to look at, 0 for none
        const char* remito;  // its NROREMITO afterwards
    };
    const Caso casos[] = {
        {"D203", "", 0, true, 4, 45, "2"},
        {"D203", "", 0, true, 4, 45, "2"}, // the same key twice: one line
        {"i204", "", 0, true, 5, 48, "2"}, // lower-case side: the left half
        {"D99999", "Pieza inexistente!", ui::vbOK, false, 5, 0, ""},
        {"C203", "LA FAENA AUN NO ESTA FINALIZADA", ui::vbOK, false, 5, 0, ""},
        {"Dx1", "no es valida", ui::vbOK, false, 5, 0, ""}, // not a number: one clear message
        {"D", "no es valida", ui::vbOK, false, 5, 0, ""},
        {"DABC", "no es valida", ui::vbOK, false, 5, 0, ""},
        {"  ", "debe informar la pieza", ui::vbOK, false, 5, 0, ""},
        {"D105", "NO SE PERMITE MEZCLAR LAS TROPAS", ui::vbOK, true, 5, 9, ""}, // a free half of lot 1001
        {"D101", "ESTA PIEZA FUE PROCESADA 1", ui::vbOK, false, 5, 1, "1"},    // in another run
        {"D205'", "no es valida", ui::vbOK, false, 5, 49, ""},
        {"'205", "LA FAENA AUN NO ESTA FINALIZADA", ui::vbOK, false, 5, 49, ""},
        {"D205;DELETE V_MV_TROPA", "no es valida", ui::vbOK, false, 5, 49, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.clave);
        if (*c.mensaje)
            dialogos.expectMessage(c.respuesta, QString::fromLatin1(c.mensaje));
        confirmarPieza(QString::fromLatin1(c.clave));
        EXPECT_TRUE(dialogos.allConsumed());
        EXPECT_EQ(lineas(), c.lineas);
        if (c.idStock) {
            EXPECT_EQ(remito(c.idStock), QString::fromLatin1(c.remito));
        }
        // An accepted key leaves the field empty; a refused one stays for correction.
        EXPECT_EQ(txtfields(0)->text().isEmpty(), c.aceptada);
        EXPECT_EQ(pantalla->CampoInvalido, !c.aceptada);
    }
    EXPECT_EQ(lista()->topLevelItem(4)->text(3), QStringLiteral("i"));
    EXPECT_EQ(lista()->topLevelItem(4)->text(4), QStringLiteral("105,3")); // the left half's weight
    EXPECT_EQ(valor(QStringLiteral("SELECT KgCuarteoIngreso FROM V_MV_TROPA_STOCK WHERE ID = 45")).toDouble(), 133.7);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM V_MV_TROPA_STOCK")).toLong(), 120);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM V_MV_TROPA_STOCK WHERE NROREMITO <> ''")).toLong(),
              marcadasAntes + 2);
}

TEST_F(PantallaCuarteo, PesoDeEntradaFueraDeLimitesSeRechaza)
{
    abrir();
    confirmarPieza(QStringLiteral("D203"));
    ASSERT_EQ(lineas(), 4);
    struct Caso {
        const char* peso;
        const char* mensaje;
    };
    for (const Caso& c : {Caso{"0,99", "menor al minimo"}, Caso{"300,01", "mayor al maximo"},
                          Caso{"abc", "El peso ingresado no es un numero valido!"}, Caso{"300", ""}, Caso{"1", ""}}) {
        SCOPED_TRACE(c.peso);
        if (*c.mensaje)
            dialogos.expectMessage(ui::vbOK, QString::fromLatin1(c.mensaje));
        txtfields(5)->setText(QString::fromLatin1(c.peso));
        QTest::keyClick(txtfields(5), Qt::Key_Return);
        EXPECT_EQ(pantalla->CampoInvalido, bool(*c.mensaje));
    }
    // The listed piece is not marked again: its entry weight stays the first one.
    EXPECT_EQ(valor(QStringLiteral("SELECT KgCuarteoIngreso FROM V_MV_TROPA_STOCK WHERE ID = 45")).toDouble(), 133.7);
    EXPECT_EQ(lineas(), 4);
}

TEST_F(PantallaCuarteo, ProductoValidadoPorCodigoYDesdeLaLista)
{
    abrir();
    QLineEdit* producto = txtfields(3);
    auto* descripcion = control<QLabel>("lblCategoria");
    struct Caso {
        const char* codigo;
        const char* mensaje;
        const char* descripcion;
    };
    for (const Caso& c : {Caso{"10120", "", "CUARTO TRASERO"}, Caso{" 10110 ", "", "CUARTO DELANTERO"},
                          Caso{"999", "El articulo ingresado no existe!", "CUARTO DELANTERO"}, Caso{"", "", "CUARTO DELANTERO"}}) {
        SCOPED_TRACE(c.codigo);
        if (*c.mensaje)
            dialogos.expectMessage(ui::vbOK, QString::fromLatin1(c.mensaje));
        producto->setFocus();
        producto->setText(QString::fromLatin1(c.codigo));
        QTest::keyClick(producto, Qt::Key_Return);
        EXPECT_EQ(descripcion->text(), QString::fromLatin1(c.descripcion));
        EXPECT_EQ(pantalla->CampoInvalido, bool(*c.mensaje));
        // A refused code keeps the focus in the field; an accepted one moves on.
        EXPECT_EQ(QApplication::focusWidget() == producto, bool(*c.mensaje));
    }

    auto* productos = control<QListWidget>("LstProductos");
    const QList<QListWidgetItem*> pistola = productos->findItems(QStringLiteral("10130 - PISTOLA"), Qt::MatchExactly);
    ASSERT_EQ(pistola.size(), 1);
    productos->setCurrentItem(pistola.first());
    QTest::mouseClick(productos->viewport(), Qt::LeftButton, {}, productos->visualItemRect(pistola.first()).center());
    EXPECT_EQ(producto->text(), QStringLiteral("10130"));
    EXPECT_EQ(descripcion->text(), QStringLiteral("PISTOLA"));
    EXPECT_EQ(QApplication::focusWidget(), txtfields(2));
}

TEST_F(PantallaCuarteo, UnaPiezaTomadaMientrasTantoNoSeAgrega)
{
    abrir();
    // The detail shows free half 44 of the run's lot; another station takes it
    // before "Agregr/Modif" is pressed.
    control<QLabel>("lbltropa")->setText(QStringLiteral("1002"));
    control<QLabel>("lblIdSTock")->setText(QStringLiteral("44"));
    ejecutar(QStringLiteral("UPDATE V_MV_TROPA_STOCK SET NROREMITO = '9' WHERE ID = 44"));
    dialogos.expectMessage(ui::vbOK, QStringLiteral("ESTA PIEZA FUE PROCESADA 9"));
    control<QPushButton>("CmdOtro")->click();
    EXPECT_EQ(lineas(), 3);
    EXPECT_EQ(remito(44), QStringLiteral("9"));
}

TEST_F(PantallaCuarteo, BorrarLiberaLaPiezaDeLaLineaElegida)
{
    abrir();
    dialogos.expectMessage(ui::vbOK, QStringLiteral("No hay ningún registro seleccionado"));
    control<QPushButton>("CmdBorrar")->click();
    EXPECT_EQ(lineas(), 3);

    QTreeWidgetItem* segunda = lista()->topLevelItem(1); // I201, stock 42
    lista()->setCurrentItem(segunda);
    dialogos.expectMessage(ui::vbNo, QStringLiteral("Desea quitar la pieza 1002 1"));
    control<QPushButton>("CmdBorrar")->click();
    EXPECT_EQ(lineas(), 3);
    EXPECT_EQ(remito(42), QStringLiteral("2"));

    dialogos.expectMessage(ui::vbYes, QStringLiteral("Desea quitar la pieza"));
    control<QPushButton>("CmdBorrar")->click();
    EXPECT_EQ(lineas(), 2);
    EXPECT_EQ(remito(42), QString());
    EXPECT_EQ(remito(41), QStringLiteral("2"));
    EXPECT_EQ(valor(QStringLiteral("SELECT KgCuarteoIngreso FROM V_MV_TROPA_STOCK WHERE ID = 42")).toDouble(), 122.6);

    // A click on a line shows its piece again without adding it.
    lista()->setCurrentItem(lista()->topLevelItem(0));
    QTest::mouseClick(lista()->viewport(), Qt::LeftButton, {},
                      lista()->visualItemRect(lista()->topLevelItem(0)).center());
    EXPECT_EQ(txtfields(0)->text(), QStringLiteral("D201"));
    EXPECT_EQ(control<QLabel>("lblIdSTock")->text(), QStringLiteral("41"));
    EXPECT_EQ(lineas(), 2);

    // A piece that another run holds by now keeps that run, and its line: the
    // operator is told who has it.
    ejecutar(QStringLiteral("UPDATE V_MV_TROPA_STOCK SET NROREMITO = '9' WHERE ID = 41"));
    lista()->setCurrentItem(lista()->topLevelItem(0));
    dialogos.expectMessage(ui::vbYes, QStringLiteral("Desea quitar la pieza"));
    dialogos.expectMessage(ui::vbOK, QStringLiteral("ESTA PIEZA FUE PROCESADA 9"));
    control<QPushButton>("CmdBorrar")->click();
    EXPECT_EQ(remito(41), QStringLiteral("9"));
    EXPECT_EQ(lineas(), 2);
}

TEST_F(PantallaCuarteo, ColectorReproduceCadaCodigoPendienteUnaVez)
{
    ejecutar(QStringLiteral("INSERT INTO MV_TransmisionesCodigos (Codigo, zona, procesado) VALUES (' D204 ', 'C', 0)"));
    ejecutar(QStringLiteral("INSERT INTO MV_TransmisionesCodigos (Codigo, zona, procesado) VALUES ('D105', 'C', 0)"));
    abrir();
    dialogos.expectMessage(ui::vbOK, QStringLiteral("NO SE PERMITE MEZCLAR LAS TROPAS"));
    // Buttons pressed while the import lets window events through start nothing:
    // no question of "Nueva ", no reload, no second import.
    bool pulsados = false;
    QTimer::singleShot(0, pantalla.get(), [this, &pulsados] {
        pulsados = true;
        control<QPushButton>("CmdNueva")->click();
        control<QPushButton>("CmdIniciar")->click();
        control<QPushButton>("CmdColector")->click();
    });
    control<QPushButton>("CmdColector")->click();
    EXPECT_TRUE(pulsados);
    ASSERT_EQ(lineas(), 6);
    EXPECT_EQ(lista()->topLevelItem(3)->text(6), QStringLiteral("D203"));
    EXPECT_EQ(lista()->topLevelItem(4)->text(6), QStringLiteral("I203"));
    EXPECT_EQ(lista()->topLevelItem(5)->text(6), QStringLiteral("D204"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM MV_TransmisionesCodigos WHERE procesado = 0")).toLong(), 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT procesado FROM MV_TransmisionesCodigos WHERE zona = 'E'")).toLong(), 0);
    EXPECT_EQ(remito(9), QString()); // the other lot's half stays free
    EXPECT_EQ(remito(47), QStringLiteral("2"));

    control<QPushButton>("CmdColector")->click(); // nothing pending: nothing happens
    EXPECT_EQ(lineas(), 6);
}

TEST_F(PantallaCuarteo, FinalizarCierraLaOrdenOAvisaQueNoExiste)
{
    abrir();
    dialogos.expectMessage(ui::vbNo, QStringLiteral("marca como finalizado la preparacion 2"));
    control<QPushButton>("CmdFinalizar")->click();
    EXPECT_TRUE(valor(QStringLiteral("SELECT FECHA_FINALIZACION FROM V_MV_TROPA_CUARTEO_CAB WHERE IDPREPARACION = 2")).isNull());

    txtfields(6)->setText(QStringLiteral("7"));
    dialogos.expectMessage(ui::vbYes, QStringLiteral("preparacion 7"))
        .expectMessage(ui::vbOK, QStringLiteral("No se encontro la orden de produccion 7"));
    control<QPushButton>("CmdFinalizar")->click();

    txtfields(6)->setText(QStringLiteral("2"));
    clic(1); // a weight taken from the grid
    ASSERT_FALSE(txtfields(2)->text().isEmpty());
    dialogos.expectMessage(ui::vbYes, QStringLiteral("preparacion 2"))
        .expectMessage(ui::vbOK, QStringLiteral("Finalizado correctamente!"))
        .expectMessage(ui::vbNo, QStringLiteral("Inicia un nuevo proceso"));
    control<QPushButton>("CmdFinalizar")->click();
    EXPECT_FALSE(valor(QStringLiteral("SELECT FECHA_FINALIZACION FROM V_MV_TROPA_CUARTEO_CAB WHERE IDPREPARACION = 2")).isNull());
    EXPECT_EQ(lineas(), 0); // "Cancelar" ran before the question of "Nueva "
    EXPECT_EQ(txtfields(2)->text(), QString()); // no weight of the finished run is left
}

TEST_F(PantallaCuarteo, CadaCambioDePiezasLlevaElUsuarioDeLaSesion)
{
    // The plant's audit triggers read the user from the session context: every
    // change of stock or output rows must find it set on the station's connection.
    sqlite3* archivo = nullptr;
    ASSERT_EQ(sqlite3_open(db.file().toUtf8().constData(), &archivo), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(archivo,
                           "CREATE TABLE auditoria (tabla TEXT, usuario TEXT);"
                           "CREATE TRIGGER a1 AFTER UPDATE ON V_MV_TROPA_STOCK BEGIN "
                           "INSERT INTO auditoria VALUES ('stock', session_context('usuario_logueado')); END;"
                           "CREATE TRIGGER a2 AFTER INSERT ON V_MV_TROPA_CUARTEODESP BEGIN "
                           "INSERT INTO auditoria VALUES ('alta', session_context('usuario_logueado')); END;"
                           "CREATE TRIGGER a3 AFTER UPDATE ON V_MV_TROPA_CUARTEODESP BEGIN "
                           "INSERT INTO auditoria VALUES ('cambio', session_context('usuario_logueado')); END;"
                           "CREATE TRIGGER a4 AFTER DELETE ON V_MV_TROPA_CUARTEODESP BEGIN "
                           "INSERT INTO auditoria VALUES ('baja', session_context('usuario_logueado')); END;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(archivo);
    frmCuartDesp& p = abrir();
    ejecutar(QStringLiteral("DELETE FROM auditoria")); // what the start-up reload marked

    struct Caso {
        const char* accion;
        const char* tabla;
        std::function<void()> hacer;
    };
    const Caso casos[] = {
        {"piece key", "stock", [&] { confirmarPieza(QStringLiteral("D203")); }},
        {"Borrar", "stock",
         [&] {
             lista()->setCurrentItem(lista()->topLevelItem(0));
             dialogos.expectMessage(ui::vbYes, QStringLiteral("Desea quitar la pieza"));
             control<QPushButton>("CmdBorrar")->click();
         }},
        {"Confirma Pesada", "alta", [&] { confirmar(QStringLiteral("10110"), QStringLiteral("20")); }},
        {"Reimprimir/Modificar", "cambio",
         [&] {
             clic(1);
             campo(2)->setText(QStringLiteral("30"));
             p.ModificarUno();
         }},
        {"Borrar a recorded piece", "baja",
         [&] {
             clic(2);
             dialogos.expectMessage(ui::vbYes, QStringLiteral("Esta seguro de borrar"));
             control<QPushButton>("CmdBorrarCuarteo")->click();
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.accion);
        // Whatever the connection held before is not what the change is recorded with.
        gDB().EjecutaConsultaSQL(QStringLiteral("EXEC sp_set_session_context 'usuario_logueado', 'nadie'"));
        c.hacer();
        EXPECT_TRUE(dialogos.allConsumed());
        EXPECT_GE(cuenta(QStringLiteral("SELECT COUNT(*) FROM auditoria WHERE tabla = '%1'").arg(QLatin1String(c.tabla))), 1);
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM auditoria WHERE usuario IS NULL OR usuario <> 'operador'")), 0);
        ejecutar(QStringLiteral("DELETE FROM auditoria"));
    }
}

// A reload shows every recorded piece the same way, whatever it replaces: the
// whole grid (texts, colours, the current cell) and the date field after a run
// of eight pieces was shown and the open run, with rows of every kind, comes back.
TEST_F(PantallaCuarteo, RecargarMuestraCadaCeldaYColorDeLaOrden)
{
    ejecutar(QStringLiteral(
        "INSERT INTO V_MV_TROPA_CUARTEODESP (ID, IDPREPARACION, IDTROPA, IDPLANILLA, SECUENCIA, IDARTICULO, KG, "
        "FechaElaboracion, FechaAlta, TC, IdComprobante, OBSERVACIONES) VALUES "
        "(20, 2, 1002, 502, 6, '   10120', 12.3456, NULL, '2025-03-06 00:00:00', 'EMP', '  ', 'rota'), "
        "(21, 2, 1002, 502, 7, NULL, 10, '2025-03-09 00:00:00', '2025-03-09 07:00:00', NULL, NULL, NULL), "
        "(22, 2, 1002, 502, 8, '10110', NULL, '2025-03-07 00:00:00', '2025-03-07 07:00:05', 'EMP', '7', NULL), "
        "(23, 2, 1002, 502, 9, '99999', 0.5, '2025-03-07 00:00:00', '2025-03-07 07:00:05', NULL, NULL, '')"));
    abrir();
    txtfields(6)->setText(QStringLiteral("1"));
    QTest::keyClick(txtfields(6), Qt::Key_Return);
    ASSERT_EQ(grilla()->Rows(), 10);
    txtfields(6)->setText(QStringLiteral("2"));
    QTest::keyClick(txtfields(6), Qt::Key_Return);

    // Each cell's text, then "#" and its colour where the load gave it one.
    const QStringList esperadas = {
        "Sec|Articulo|Kg|IDTROPA|idPlanilla|TC|IdComprobante|FechaElaboracion|fechaalta|id|Observaciones",
        "1|10110 - CUARTO DELANTERO#ffffff|62|1002|502|||06/03/2025|06/03/2025 06:24:00|9|",
        "2|10120 - CUARTO TRASERO#ffffff|58,2|1002|502|||06/03/2025|06/03/2025 06:28:00|10|",
        "3|10110 - CUARTO DELANTERO#ffffff|62,8|1002|502|||06/03/2025|06/03/2025 06:32:00|11|",
        "4|10120 - CUARTO TRASERO#ffffff|58,8|1002|502|||06/03/2025|06/03/2025 06:36:00|12|",
        "5|10110 - CUARTO DELANTERO#ffffff|65,8|1002|502|||06/03/2025|06/03/2025 06:40:00|13|",
        "6|10120 - CUARTO TRASERO#ffffff|12,3456|1002|502|EMP|  ||06/03/2025|20|rota",
        "8#ff|10110 - CUARTO DELANTERO#ff|#ff|1002#ff|502#ff|EMP#ff|7#ff|07/03/2025#ff|07/03/2025 07:00:05#ff|22#ff|#ffffff",
        "9|99999 - #ffffff|0,5|1002|502|||07/03/2025|07/03/2025 07:00:05|23|",
        "||||||||||",
    };
    ASSERT_EQ(grilla()->Rows(), esperadas.size());
    ASSERT_EQ(grilla()->Cols(), 11);
    for (int f = 0; f < grilla()->Rows(); ++f) {
        QStringList celdas;
        for (int c = 0; c < grilla()->Cols(); ++c) {
            const quint32 color = f == 0 ? 0 : grilla()->celdas().color(f - 1, c);
            celdas << grilla()->TextMatrix(f, c) + (color ? QStringLiteral("#%1").arg(color, 0, 16) : QString());
        }
        EXPECT_EQ(celdas.join(QLatin1Char('|')), esperadas[f]) << "row " << f;
    }
    EXPECT_EQ(grilla()->Row(), 8);
    EXPECT_EQ(grilla()->Col(), 1);
    EXPECT_EQ(grilla()->currentIndex(), grilla()->model()->index(7, 1));
    EXPECT_EQ(txtfields(4)->text(), QStringLiteral("07/03/2025")); // the last production date read
    EXPECT_EQ(QApplication::focusWidget(), txtfields(0)); // ready for the next input piece
}

} // namespace
