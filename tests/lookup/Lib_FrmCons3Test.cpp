// The list dialog offscreen on the demo database: columns, boxes and rows, stock
// colours and thumbnails, searching and F5, sorting, choosing, the buttons, the
// equivalent articles and the missing-stock report.
#include "EntornoDialogos.h"
#include "SalidaCompleta.h"
#include "TestPaths.h"
#include "controls/CeldasGrilla.h"
#include "controls/GrillaFlex.h"
#include "data/DerechoAdministrador.h"
#include "lookup/AnchosConsulta.h"
#include "lookup/BusquedaCodigo.h"
#include "startup/DialogoAcceso.h"
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QThread>

namespace {

// Fixture adding helpers for the list dialog. Each call to abrir replaces d, which destroys the
// dialog opened before.
class ListaConsulta : public EntornoDialogos {
protected:
    Lib_FrmCons3& abrir(const QString& sql, bool marcas = false)
    {
        d = std::make_unique<Lib_FrmCons3>();
        d->Sql = sql;
        d->CheckBoxes = marcas;
        // The dialog is left to sort rows itself only when the statement has no ORDER BY in any
        // letter case. Otherwise the database order is kept.
        d->OrdenarPorLwv = !sql.contains("ORDER BY", Qt::CaseInsensitive);
        // Form_Load builds the columns and boxes and fills the rows. show() follows because the
        // tests check visibility and geometry.
        d->Form_Load();
        d->show();
        return *d;
    }
    // A program of the suite in the program folder: a shell script running `orden`.
    void programaDePrueba(const QString& nombre, const QString& orden)
    {
        // Writes a /bin/sh script under the given name in the program folder and makes it
        // executable by its owner, so the dialog can start it as a program of the suite.
        const QString programa = QDir(carpeta.path()).filePath(nombre);
        QFile p(programa);
        ASSERT_TRUE(p.open(QIODevice::WriteOnly));
        p.write(("#!/bin/sh\n" + orden + "\n").toUtf8());
        p.close();
        QFile::setPermissions(programa, QFile::permissions(programa) | QFileDevice::ExeOwner);
    }
    QStringList columna(int c) const
    {
        QStringList t;
        // Values are trimmed because codes come padded, e.g. "                    10130".
        for (int f = 0; f < d->celdas()->filas(); ++f)
            t << d->celdas()->texto(f, c).trimmed();
        return t;
    }
    int seleccionada() const
    {
        const auto filas = d->ListView1->selectionModel()->selectedRows();
        // Returns -1 when nothing is selected, otherwise the first selected row.
        return filas.isEmpty() ? -1 : filas.first().row();
    }
    void f5(int caja, const QString& texto)
    {
        d->CmbSearch[size_t(caja)]->setEditText(texto);
        // F5 in a box's line edit reloads the list filtered by the text in that box.
        QTest::keyClick(d->CmbSearch[size_t(caja)]->lineEdit(), Qt::Key_F5);
    }

    std::unique_ptr<Lib_FrmCons3> d;
};

TEST_F(ListaConsulta, ColumnasCajasYFilas)
{
    abrir("SELECT DESCRIPCION, IDARTICULO, IDTIPO FROM VT_MA_ARTICULOS WHERE IDTIPO = '  20' ORDER BY DESCRIPCION");
    ASSERT_EQ(d->celdas()->columnas(), 3);
    EXPECT_EQ(d->celdas()->titulo(1), "IDARTICULO");
    EXPECT_EQ(d->celdas()->filas(), 28);
    EXPECT_EQ(columna(0).first(), "AGUJA");
    EXPECT_EQ(d->TablaConsulta(), "VT_MA_ARTICULOS");
    for (int c = 0; c < 3; ++c) {
        const QComboBox* caja = d->CmbSearch[size_t(c)];
        EXPECT_TRUE(caja->isVisible());
        EXPECT_EQ(caja->property("DataField").toString(), d->celdas()->titulo(c));
        // Each search box starts at the left edge of its column, measured in the list's viewport.
        EXPECT_EQ(caja->x(), d->ListView1->x() + d->ListView1->columnViewportPosition(c)) << c;
    }
    // An empty statement: an empty dialog, no error.
    abrir("");
    EXPECT_EQ(d->celdas()->columnas(), 0);
}

TEST_F(ListaConsulta, AnchosGuardadosSeAplican)
{
    // Stored widths are 15 times the pixel width: 1500 gives 100 px and 3000 gives 200 px. They
    // are stored under the article view's key, and Clave maps stk_ma_articulos to that same key.
    ASSERT_TRUE(AnchosConsulta::Grabar("VT_MA_ARTICULOS", "1500|3000|"));
    abrir("SELECT DESCRIPCION, IDARTICULO, Deposito FROM stk_ma_articulos");
    EXPECT_EQ(d->TablaConsulta(), "VT_MA_ARTICULOS");
    EXPECT_EQ(d->ListView1->columnWidth(0), 100);
    EXPECT_EQ(d->ListView1->columnWidth(1), 200);
    EXPECT_NE(d->ListView1->columnWidth(2), 0); // no stored width: the computed one
    // The second box moves to the end of the first column: 100 px.
    EXPECT_EQ(d->CmbSearch[1]->x(), d->ListView1->x() + 100);
}

// A value wider than its field widens the column to show it whole, also on a
// row far down a long list.
TEST_F(ListaConsulta, UnValorLargoAlFinalDeUnaListaLargaSeVeEntero)
{
    const QString largo = "UN NOMBRE MAS LARGO QUE SU CAMPO";
    // Three thousand rows in an 8-character field, with a 32-character value at row 2900. The
    // column must still fit that value, so widths are taken from values far down the list and not
    // only from the field size.
    ejecutar("CREATE TABLE T_LARGA (Nombre VARCHAR(8), Codigo VARCHAR(8))");
    QStringList filas;
    for (int i = 0; i < 3000; ++i)
        filas << QString("('%1', '%2')").arg(i == 2900 ? largo : "N" + QString::number(i)).arg(i);
    ejecutar("INSERT INTO T_LARGA VALUES " + filas.join(','));
    abrir("SELECT Codigo, Nombre FROM T_LARGA ORDER BY rowid");
    ASSERT_EQ(d->celdas()->filas(), 3000);
    EXPECT_GE(d->ListView1->columnWidth(1), QFontMetrics(d->ListView1->font()).horizontalAdvance(largo));
}

TEST_F(ListaConsulta, ColoresDeStockConStockNulo)
{
    d = std::make_unique<Lib_FrmCons3>();
    // The levels are colours given as decimal numbers. With MuestraStock "SI", each row ordered by
    // IDARTICULO gets the colour expected below, and every row is bold.
    d->MuestraStock = "SI";
    d->StkNivel1 = "32768";
    d->StkNivel2 = "16711680";
    d->StkNivel3 = "255";
    d->StkNivel4 = 0;
    d->Sql = "SELECT DESCRIPCION, IDARTICULO, Stock, PuntoPedido FROM STK_MA_ARTICULOS ORDER BY IDARTICULO";
    d->Form_Load();
    ASSERT_EQ(columna(0), (QStringList{"NALGA", "LOMO", "BIFE ANGOSTO", "ASADO"}));
    const std::optional<quint32> esperados[] = {32768u, 16711680u, 255u, 255u};
    for (int f = 0; f < 4; ++f) {
        EXPECT_EQ(d->celdas()->colorTextoFila(f), esperados[f]) << f;
        EXPECT_TRUE(d->celdas()->negritaFila(f));
    }
    // Without "SI" no colours.
    d = std::make_unique<Lib_FrmCons3>();
    // Left at its default, MuestraStock gives no row any colour.
    d->Sql = "SELECT DESCRIPCION, IDARTICULO, Stock, PuntoPedido FROM STK_MA_ARTICULOS";
    d->Form_Load();
    EXPECT_FALSE(d->celdas()->colorTextoFila(0));
}

TEST_F(ListaConsulta, MiniaturasDeUnaCarpetaYUnIdQueNoSaleDeElla)
{
    // Turns on article images with '0' in valoraux, which matches the thumbs0 folder the test
    // fills. It also sets the images folder to imagenes/ and adds an article whose id begins with
    // "../".
    ejecutar("UPDATE TA_CONFIGURACION SET VALOR = 'SI', valoraux = '0' WHERE CLAVE = 'CONSULTAARTICULOCONIMAGEN'");
    ejecutar("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'RUTAIMAGENES'");
    ejecutar("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR, valoraux) VALUES ('DATOS', 'RUTAIMAGENES', 'imagenes/', '')");
    ejecutar("INSERT INTO STK_MA_ARTICULOS (IDARTICULO, DESCRIPCION, Deposito, Stock, PuntoPedido, RutaImagen) "
             "VALUES ('../20101', 'FUERA', '   1', 1, 0, 'x')");
    QDir(carpeta.path()).mkpath("imagenes/thumbs0");
    QImage imagen(8, 8, QImage::Format_RGB32);
    imagen.fill(Qt::red);
    ASSERT_TRUE(imagen.save(QDir(carpeta.path()).filePath("imagenes/thumbs0/20101.bmp")));
    ASSERT_TRUE(imagen.save(QDir(carpeta.path()).filePath("imagenes/20101.bmp")));
    abrir("SELECT DESCRIPCION, IdArticulo, RutaImagen FROM STK_MA_ARTICULOS ORDER BY DESCRIPCION");
    // The image path is read but gets no column of its own.
    ASSERT_EQ(d->celdas()->columnas(), 2); // RutaImagen gets no column
    ASSERT_EQ(columna(0), (QStringList{"ASADO", "BIFE ANGOSTO", "FUERA", "LOMO", "NALGA"}));
    // Images are keyed "art_" plus the article id. NALGA (row 4) gets an icon from the folder,
    // while FUERA (row 2) gets none, and no key with "../" exists.
    EXPECT_TRUE(d->existeEnImage("art_20101"));
    const auto icono = [&](int f) { return d->celdas()->data(d->celdas()->index(f, 0), Qt::DecorationRole); };
    EXPECT_TRUE(icono(4).isValid());
    EXPECT_FALSE(icono(2).isValid());
    EXPECT_FALSE(d->existeEnImage("ART_../20101"));
}

TEST_F(ListaConsulta, BusquedaIncrementalYF5ConApostrofe)
{
    abrir("SELECT RAZON_SOCIAL, CODIGO FROM VT_CLIENTES ORDER BY RAZON_SOCIAL");
    ASSERT_EQ(d->celdas()->filas(), 3);
    // Typing selects the first row whose value starts with the trimmed text, ignoring case: "  fri
    // " selects row 2. Text that matches nothing leaves the selection where it was, and an empty
    // box returns to row 0.
    d->CmbSearch[0]->setEditText("  fri ");
    EXPECT_EQ(seleccionada(), 2);
    d->CmbSearch[0]->setEditText("zzz");
    EXPECT_EQ(seleccionada(), 2);
    d->CmbSearch[1]->setEditText("C0002");
    EXPECT_EQ(seleccionada(), 1);
    d->CmbSearch[0]->setEditText("");
    EXPECT_EQ(seleccionada(), 0);

    // An apostrophe in the F5 filter must not break the statement. After reloading, the box is
    // emptied.
    f5(0, "D'ANG");
    EXPECT_EQ(columna(0), QStringList{"D'ANGELO HNOS"});
    EXPECT_TRUE(d->CmbSearch[0]->currentText().isEmpty());
    // In the LIKE pattern, % is escaped as [%] and a trailing % is appended, so "50%" becomes
    // '50[%]%' and finds no rows.
    f5(1, "50%");
    EXPECT_EQ(d->celdas()->filas(), 0);
    EXPECT_TRUE(d->Sql.contains("CODIGO like '50[%]%' "));

    // CmdNueva brings back all three rows and leaves Valores set to an empty list.
    d->CmdNueva_Click();
    EXPECT_EQ(d->celdas()->filas(), 3);
    EXPECT_EQ(d->Valores.value(), QStringList());
}

TEST_F(ListaConsulta, TeclasEnLaListaVanALaCajaActiva)
{
    abrir("SELECT RAZON_SOCIAL, CODIGO FROM VT_CLIENTES ORDER BY RAZON_SOCIAL", true);
    d->ListView1->setFocus();
    // Keys typed in the list go to the active box (box 0 here) and search from there, so "d'a"
    // selects D'ANGELO at row 1.
    QTest::keyClicks(d->ListView1, "d'a");
    EXPECT_EQ(d->CmbSearch[0]->currentText(), "d'a");
    EXPECT_EQ(seleccionada(), 1);
    d->ListView1->setFocus();
    QTest::keyClick(d->ListView1, Qt::Key_Backspace);
    EXPECT_EQ(d->CmbSearch[0]->currentText(), "d'");
    d->ListView1->setFocus();
    // Space ticks the selected row and does not touch the box text.
    QTest::keyClick(d->ListView1, Qt::Key_Space);
    EXPECT_TRUE(d->celdas()->marcada(1));
    EXPECT_EQ(d->CmbSearch[0]->currentText(), "d'");
}

// Home and End in a lookup list with the focus go to its first and last row, in
// the list dialog and in the as-you-type list of a code field; the dialog's own
// keys still act there afterwards (typing goes to the active box, Enter chooses).
TEST_F(ListaConsulta, InicioYFinVanALaPrimeraYLaUltimaFila)
{
    abrir("SELECT IDARTICULO, DESCRIPCION FROM VT_MA_ARTICULOS WHERE IDTIPO = '  10' ORDER BY IDARTICULO");
    d->CampoDevuelto = "IDARTICULO";
    const int filas = d->celdas()->filas();
    ASSERT_GE(filas, 3);
    d->ListView1->setFocus();
    // Home and End go to the first and last row, with or without Ctrl.
    const auto tecla = [&](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(d->ListView1, k, m); };
    tecla(Qt::Key_Down);
    tecla(Qt::Key_End);
    EXPECT_EQ(seleccionada(), filas - 1);
    tecla(Qt::Key_Home);
    EXPECT_EQ(seleccionada(), 0);
    tecla(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(seleccionada(), filas - 1);
    tecla(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(seleccionada(), 0);
    // After navigation, a letter still goes to the active box, lower-cased as typed.
    tecla(Qt::Key_P);
    EXPECT_EQ(d->CmbSearch[0]->currentText(), "p") << "a letter still goes to the active box";
    d->ListView1->setFocus();
    tecla(Qt::Key_End);
    const QString ultimo = d->celdas()->texto(filas - 1, 0).trimmed();
    // Enter closes the dialog and returns CampoDevuelto's value from the row End went to.
    tecla(Qt::Key_Return);
    EXPECT_FALSE(d->isVisible()) << "Enter chose the row End went to";
    EXPECT_EQ(d->ValorDevuelto.trimmed(), ultimo);

    // The as-you-type list of a code field with an empty search shows every TA_ESTADOS row. End
    // must also move its current row and the code it reports.
    BusquedaCodigo lista;
    lista.Tabla = "TA_ESTADOS";
    lista.Buscar = "";
    lista.Busqueda();
    lista.BuscarAhora();
    auto* vista = lista.findChild<QTableView*>("lstResultados");
    ASSERT_TRUE(vista);
    const int estados = vista->model()->rowCount();
    ASSERT_GE(estados, 3);
    vista->setFocus();
    QTest::keyClick(vista, Qt::Key_End);
    EXPECT_EQ(vista->currentIndex().row(), estados - 1);
    EXPECT_EQ(lista.CodigoActual(), vista->model()->index(estados - 1, 0).data().toString());
    QTest::keyClick(vista, Qt::Key_Home);
    EXPECT_EQ(vista->currentIndex().row(), 0);
}

TEST_F(ListaConsulta, OrdenPorCabeceraYPorFecha)
{
    // The statement has no ORDER BY, so the dialog sorts the rows itself. A second click on a
    // header gives the reverse of the first.
    abrir("SELECT CATEGORIA, SECUENCIA, FECHA, ID FROM V_MV_TROPA_STOCK WHERE IDTROPA = 1003 AND SECUENCIA <= 3");
    ASSERT_EQ(d->celdas()->filas(), 6);
    const QString antes = d->Sql;
    d->ListView1_ColumnClick(1);
    const QStringList desc = columna(1);
    d->ListView1_ColumnClick(1);
    EXPECT_NE(columna(1), desc);
    EXPECT_EQ(columna(1), QStringList(desc.rbegin(), desc.rend()));
    // A click on FECHA leaves the statement as it is and turns off the dialog's own sorting. A
    // later F5 adds no ORDER BY FECHA either.
    d->ListView1_ColumnClick(2); // FECHA: the database orders it, the statement stays
    EXPECT_EQ(d->Sql, antes);
    EXPECT_FALSE(d->OrdenarPorLwv);
    f5(0, "");
    EXPECT_FALSE(d->Sql.contains("order by FECHA"));

    // Widths are kept for the table only when asked to.
    d->Form_Unload();
    EXPECT_TRUE(AnchosConsulta::Leer("V_MV_TROPA_STOCK").isEmpty());
    d->GrabarCfg = true;
    d->ListView1->setColumnWidth(0, 100);
    d->Form_Unload();
    const QList<double> anchos = AnchosConsulta::Leer("v_mv_tropa_stock");
    ASSERT_EQ(anchos.size(), 4);
    EXPECT_EQ(anchos[0], 1500);
}

// A statement without ORDER BY opens sorted A-Z, so the search text of the
// lookup selects the first row that begins with it; the first click reverses.
TEST_F(ListaConsulta, SinOrdenAbreAscendenteYLaBusquedaEligeLaPrimera)
{
    const QStringList az{"CAMARA DE CORTES", "CAMARA DE MEDIAS RESES", "DEPOSITO FISCAL", "EXPEDICION"};
    const QStringList za(az.rbegin(), az.rend());
    // Runs once the modal dialog is shown by ConsultaSearch below. Without ORDER BY the rows open
    // A to Z, and the search text "camara" preselects CAMARA DE CORTES, whose IdDeposito is 2.
    alMostrar<Lib_FrmCons3>([&](Lib_FrmCons3& d) {
        QStringList nombres;
        for (int f = 0; f < d.celdas()->filas(); ++f)
            nombres << d.celdas()->texto(f, 0).trimmed();
        EXPECT_EQ(nombres, az);
        d.CmdAceptar_Click();
    });
    Lib_ClsCons3& c = gConsulta();
    c.CampoDevuelto = "IdDeposito";
    c.ConsultaSearch("SELECT Descripcion, IdDeposito FROM V_TA_DEPOSITO", nullptr, "camara");
    EXPECT_EQ(c.ValorDevuelto.trimmed(), QString("2")); // CAMARA DE CORTES

    abrir("SELECT Descripcion, IdDeposito FROM V_TA_DEPOSITO");
    EXPECT_EQ(columna(0), az);
    d->ListView1_ColumnClick(0);
    EXPECT_EQ(columna(0), za);
    // The reversed order chosen by the header click survives an F5 reload.
    f5(1, ""); // a reload keeps the order the operator chose
    EXPECT_EQ(columna(0), za);
}

// A lookup opens in its list on the first row, so the keyboard works at once:
// Enter takes that row, the arrows move, letters go to the active search box and
// Enter takes the row found (or the row an arrow moved to from it), and after F5
// Enter takes the first row left.
TEST_F(ListaConsulta, AbreEnLaListaSobreLaPrimeraFila)
{
    struct Caso {
        const char* escrito;
        Qt::Key despues; // pressed after the text, before Enter
        const char* elegido;
        const char* que;
    };
    // Each case types its text, then optionally one more key, then Enter. The case gives the
    // IDARTICULO expected back.
    const Caso casos[] = {
        {"", Qt::Key_unknown, "10110", "Enter"}, // CUARTO DELANTERO: F5 in a field, then Enter
        {"", Qt::Key_Down, "10120", "Down Enter"},
        {"pis", Qt::Key_unknown, "10130", "pis Enter"},
        {"me", Qt::Key_F5, "10100", "me F5 Enter"}, // MEDIA RES, the one row left
        // The first arrow after typing moves from the row the typing found.
        {"cuarto d", Qt::Key_Down, "10120", "cuarto d Down Enter"},
        {"me", Qt::Key_Up, "10120", "me Up Enter"},
        {"cu", Qt::Key_PageDown, "10130", "cu PageDown Enter"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.que);
        alMostrar<Lib_FrmCons3>([&](Lib_FrmCons3& d) {
            EXPECT_EQ(d.focusWidget(), d.ListView1);
            const QModelIndexList filas = d.ListView1->selectionModel()->selectedRows();
            EXPECT_EQ(filas.size(), 1);
            EXPECT_EQ(d.ListView1->currentIndex().row(), 0);
            // Each key goes where the focus is when it is pressed.
            for (const char letra : std::string(caso.escrito))
                QTest::keyClick(d.focusWidget(), letra);
            if (caso.despues != Qt::Key_unknown)
                QTest::keyClick(d.focusWidget(), caso.despues);
            QTest::keyClick(d.focusWidget(), Qt::Key_Return);
            EXPECT_FALSE(d.isVisible()) << "Enter took nothing";
            // Cancels a dialog that Enter left open, so the next case can show its own dialog.
            if (d.isVisible())
                d.CmdCancelar_Click();
        });
        Lib_ClsCons3& c = gConsulta();
        c.CampoDevuelto = "IDARTICULO";
        c.ConsultaSearch("SELECT DESCRIPCION, IDARTICULO FROM VT_MA_ARTICULOS WHERE IDTIPO = '  10' ORDER BY DESCRIPCION");
        EXPECT_EQ(c.ValorDevuelto.trimmed(), QString(caso.elegido));
    }
}

TEST_F(ListaConsulta, ElegirMarcarInvertirYCancelar)
{
    abrir("SELECT IDARTICULO, DESCRIPCION FROM VT_MA_ARTICULOS WHERE IDTIPO = '  10' ORDER BY IDARTICULO", true);
    // With CampoDevuelto empty, choosing falls back to the first column's name. cmdTodos inverts
    // the ticks, so rows 0 and 2 become rows 1 and 3.
    d->CampoDevuelto.clear();
    d->celdas()->setMarcada(0, true);
    d->celdas()->setMarcada(2, true);
    d->cmdTodos_Click();
    EXPECT_EQ(std::vector<bool>({d->celdas()->marcada(0), d->celdas()->marcada(1), d->celdas()->marcada(2),
                                 d->celdas()->marcada(3)}),
              std::vector<bool>({false, true, false, true}));
    d->CmdAceptar_Click();
    EXPECT_EQ(d->CampoDevuelto, "IDARTICULO");
    // Ticked rows return their values as a list: 10110 and 10130.
    EXPECT_EQ(d->Valores.value(), (QStringList{"10110", "10130"}));

    abrir("SELECT DESCRIPCION, IDARTICULO FROM VT_MA_ARTICULOS WHERE IDTIPO = '  10' ORDER BY IDARTICULO");
    // CampoDevuelto is matched without regard to case. Each returned field gives its row value,
    // kept as padded in the database, and NO_EXISTE gives "".
    d->CampoDevuelto = "idarticulo";
    d->CmpsDevueltos = QStringList{"DESCRIPCION", "NO_EXISTE", "IDARTICULO"};
    d->CmbSearch[0]->setEditText("PIS");
    d->CmdAceptar_Click();
    EXPECT_EQ(d->ValorDevuelto, "                    10130");
    EXPECT_EQ(d->Valores.value(), (QStringList{"PISTOLA", "", "                    10130"}));

    abrir("SELECT DESCRIPCION, IDARTICULO FROM VT_MA_ARTICULOS");
    d->CmpsDevueltos = QStringList{"IDARTICULO"};
    // Cancelling clears ValorDevuelto and unsets both optionals.
    d->CmdCancelar_Click();
    EXPECT_EQ(d->ValorDevuelto, "");
    EXPECT_FALSE(d->Valores);
    EXPECT_FALSE(d->CmpsDevueltos);
}

TEST_F(ListaConsulta, CantidadesConInsertYSuprimir)
{
    d = std::make_unique<Lib_FrmCons3>();
    // A column named **Cantidad** holds the quantities. "PIS" selects PISTOLA, which is row 3 when
    // the rows are ordered by description.
    d->Sql = "SELECT DESCRIPCION, IDARTICULO, '' AS [**Cantidad**] FROM VT_MA_ARTICULOS WHERE IDTIPO = '  10' ORDER BY 1";
    d->CheckBoxes = true;
    d->UsaCantidades = true;
    d->Form_Load();
    d->show();
    d->CmbSearch[0]->setEditText("PIS");
    const auto tecla = [&](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(d->ListView1, k, m); };
    const auto cantidad = [&] { return d->celdas()->texto(3, 2); };
    // Insert adds one and ticks the row. Delete brings the quantity back to zero and unticks the
    // row, and a second Delete stays at zero.
    tecla(Qt::Key_Insert);
    EXPECT_EQ(cantidad(), "1.0");
    EXPECT_TRUE(d->celdas()->marcada(3));
    tecla(Qt::Key_Delete);
    EXPECT_EQ(cantidad(), "0.00");
    EXPECT_FALSE(d->celdas()->marcada(3));
    tecla(Qt::Key_Delete);
    EXPECT_EQ(cantidad(), "0.00");
    TestDialogs dialogos;
    dialogos.expectInput(QString("12.5"), "Ingrese la Cantidad del Articulo...");
    // Shift+Insert asks for the quantity. 12.5 is stored as "12.50" and ticks the row.
    tecla(Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(cantidad(), "12.50");
    EXPECT_TRUE(d->celdas()->marcada(3));
}

TEST_F(ListaConsulta, NombresDePreciosAnchosYValoresMarcados)
{
    d = std::make_unique<Lib_FrmCons3>();
    d->Sql = "SELECT DESCRIPCION, 1 AS PRECIO1, 2 AS PRECIO3 FROM V_MA_ARTICULOS WHERE IDTIPO = '  10'";
    d->Form_Load();
    // PRECIO1 takes its price class's configured name. PRECIO3 has no configured name and gets a
    // single space.
    EXPECT_EQ(d->celdas()->titulo(1), "Mayorista");
    EXPECT_EQ(d->celdas()->titulo(2), " "); // a class without a configured name

    // "@10" widens the columns of other lookups by ten letters.
    const auto ancho = [&](const QString& valores) {
        d = std::make_unique<Lib_FrmCons3>();
        d->Sql = "SELECT CODIGO FROM VT_CLIENTES";
        d->ValoresDefault = valores;
        d->Form_Load();
        return d->ListView1->columnWidth(0);
    };
    const int x = QFontMetrics(d->font()).horizontalAdvance("X");
    // Ten letters "X" wider, within 2 pixels.
    EXPECT_NEAR(ancho("@10") - ancho(""), 10 * x, 2);

    // Ticked are the rows whose value is one of the listed values, not a part of one.
    d = std::make_unique<Lib_FrmCons3>();
    d->Sql = "SELECT IDARTICULO, DESCRIPCION FROM VT_MA_ARTICULOS WHERE IDTIPO = '  10' ORDER BY 1";
    d->CheckBoxes = true;
    d->CampoDevuelto = "IDARTICULO";
    // Values are split at commas and semicolons, and spaces are trimmed. "101" matches no row,
    // because only whole values tick: rows 1 (10110) and 3 (10130).
    d->ValoresDefault = "10110, 10130;101";
    d->Form_Load();
    EXPECT_EQ(std::vector<bool>({d->celdas()->marcada(0), d->celdas()->marcada(1), d->celdas()->marcada(2),
                                 d->celdas()->marcada(3)}),
              std::vector<bool>({false, true, false, true}));
}

TEST_F(ListaConsulta, ServicioDeVueltaConLoElegido)
{
    // Runs on the dialog that ConsultaSearch shows. "CUARTO T" selects CUARTO TRASERO and Enter
    // takes it.
    alMostrar<Lib_FrmCons3>([](Lib_FrmCons3& d) {
        d.CmbSearch[0]->setEditText("CUARTO T");
        QTest::keyClick(d.ListView1, Qt::Key_Return);
    });
    Lib_ClsCons3& c = gConsulta();
    c.CampoDevuelto = "IDARTICULO";
    c.CmpsDevueltos << "DESCRIPCION";
    // Given just a view name, the service fills Valores with the listed fields. After the call it
    // empties CmpsDevueltos and CampoDevuelto.
    c.ConsultaSearch("V_MA_ARTICULOS", &c.CmpsDevueltos);
    EXPECT_EQ(c.ValorDevuelto, "                    10120");
    EXPECT_EQ(c.Valores.value(), QStringList{"CUARTO TRASERO"});
    EXPECT_TRUE(c.CmpsDevueltos.isEmpty());
    EXPECT_TRUE(c.CampoDevuelto.isEmpty());

    // Escape returns nothing and leaves Valores unset.
    alMostrar<Lib_FrmCons3>([](Lib_FrmCons3& d) { QTest::keyClick(&d, Qt::Key_Escape); });
    c.CampoDevuelto = "IDARTICULO";
    c.ConsultaSearch("V_MA_ARTICULOS");
    EXPECT_EQ(c.ValorDevuelto, "");
    EXPECT_FALSE(c.Valores);
}

TEST_F(ListaConsulta, MenusYArchivoConLaVentana)
{
    alMostrar<Lib_FrmCons3>([](Lib_FrmCons3& d) {
        EXPECT_TRUE(d.CmdNueva->isHidden());
        EXPECT_EQ(d.windowTitle(), "SELECCIONE LA ESPECIE ");
        d.CmbSearch[0]->setEditText("OVI");
        d.CmdAceptar_Click();
    });
    // A menu shows its title, hides CmdNueva and returns the whole option text, padding included.
    const QString elegida = gConsulta().MenuOpciones(
        "SELECCIONE LA ESPECIE ", {QString("BOVINO                      B"), QString("OVINO                              O")});
    EXPECT_EQ(elegida, "OVINO                              O");

    // The menu opens in its list on the first option: Down and Enter take the second.
    alMostrar<Lib_FrmCons3>([](Lib_FrmCons3& d) {
        EXPECT_EQ(d.focusWidget(), d.ListView1);
        QTest::keyClick(d.ListView1, Qt::Key_Down);
        QTest::keyClick(d.ListView1, Qt::Key_Return);
    });
    EXPECT_EQ(gConsulta().MenuOpciones("SELECCIONE LA ESPECIE ", {QString("OVINO                     OV"),
                                                                  QString("BOVINO                           BO")}),
              "BOVINO                           BO");

    const QString archivo = QDir(carpeta.path()).filePath("lineas.txt");
    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Lines end in CR alone. Both lines become rows, and the comma inside a line does not split
    // it.
    f.write("uno\rdos, tres\r");
    f.close();
    alMostrar<Lib_FrmCons3>([](Lib_FrmCons3& d) {
        EXPECT_EQ(d.celdas()->filas(), 2);
        d.CmbSearch[0]->setEditText("dos");
        d.CmdAceptar_Click();
    });
    EXPECT_EQ(gConsulta().ConsultaDesdeArchivo("LINEAS", archivo), "dos, tres");
}

TEST_F(ListaConsulta, NuevoArrancaSuProgramaYConfigurarEsDelAdministrador)
{
    const QString salida = QDir(carpeta.path()).filePath("argumentos.txt");
    // The program writes in two goes, as a loaded machine may, and marks the file complete.
    programaDePrueba("CVClientes", QStringLiteral("printf 'argumento ' > '%1'\nsleep 0.3\nprintf '%s' \"$1\" >> '%1'\n%2")
                                       .arg(salida, MarcaCompleta(salida)));
    abrir("SELECT RAZON_SOCIAL, CODIGO FROM vt_proveedores");
    // CmdNuevo for the supplier view starts CVClientes with an argument that includes
    // "@ParametroAdicional=0".
    d->CmdNuevo_Click();
    const std::optional<QByteArray> escrito = SalidaCompleta(salida);
    ASSERT_TRUE(escrito) << "the program was not started";
    EXPECT_TRUE(escrito->contains("@ParametroAdicional=0")) << escrito->constData();

    EXPECT_TRUE(d->CmdConfigurar->isEnabled());
    gDB().gEsAdmin = false;
    abrir("SELECT RAZON_SOCIAL, CODIGO FROM VT_CLIENTES");
    // Configuring is offered only while gEsAdmin is set.
    EXPECT_FALSE(d->CmdConfigurar->isEnabled());
}

TEST_F(ListaConsulta, ConfigurarPideLaClaveAUnAdministradorEntregadoPorElLanzador)
{
    // The masks' program writes a line each time it is started.
    const QString salida = QDir(carpeta.path()).filePath("configurado.txt");
    programaDePrueba("CfgConsCV", QStringLiteral("echo \"$1\" >> '%1'").arg(salida));
    const auto lineas = [&] {
        QFile f(salida);
        return f.open(QIODevice::ReadOnly) ? f.readAll().count('\n') : 0;
    };
    // A login the launcher handed over: no administrator right until the password.
    DerechoAdministrador::FijarPendienteDeClave(true);
    gDB().gEsAdmin = false;
    int mostrados = 0;
    QString tecleada;
    bool acepta = true;
    ModGlobal::InstalarDialogoAcceso([&](DatosDialogoAcceso& datos) {
        ++mostrados;
        EXPECT_EQ(datos.Motivo, QStringLiteral("Solo un administrador puede configurar las consultas. El usuario admin "
                                               "ingres\u00f3 desde el lanzador: confirme su contrase\u00f1a."));
        datos.UserPassword = tecleada;
        datos.Aceptar = acepta;
    });
    struct Caso {
        const char* caso;
        const char* usuario;
        bool ofrecido;
        bool acepta;
        const char* clave;
        int dialogos;
        bool abre;
    };
    for (const Caso& c : {Caso{"an operator is not offered it", "operador", false, true, "operador", 0, false},
                          Caso{"the dialog cancelled", "admin", true, false, "admin", 1, false},
                          Caso{"a wrong password, typed twice", "admin", true, true, "x", 2, false},
                          Caso{"the administrator's password", "admin", true, true, "admin", 1, true}}) {
        SCOPED_TRACE(c.caso);
        gUsuarioActual = c.usuario;
        tecleada = c.clave;
        acepta = c.acepta;
        mostrados = 0;
        TestDialogs dialogos;
        // A wrong password shows the dialog a second time. Each failure ends with its own message,
        // and the second refuses the configuring.
        if (c.dialogos == 2) {
            dialogos.expectMessage(ui::vbOK, QStringLiteral("La contrase\u00f1a no es correcta. Intente nuevamente."));
            dialogos.expectMessage(ui::vbOK, QStringLiteral("La contrase\u00f1a no es correcta. No se puede configurar las consultas."));
        }
        abrir("SELECT RAZON_SOCIAL, CODIGO FROM VT_CLIENTES");
        EXPECT_EQ(d->CmdConfigurar->isEnabled(), c.ofrecido);
        d->CmdConfigurar_Click();
        EXPECT_EQ(mostrados, c.dialogos);
        // gEsAdmin is set only by the right password, and only then is CfgConsCV started.
        EXPECT_EQ(gDB().gEsAdmin, c.abre);
    }
    // Only the confirmed click started the program; launches refused before it
    // would have written their lines first.
    QElapsedTimer reloj;
    reloj.start();
    // Waits up to 10 s for the program's output. The refused cases run first and would have
    // written their lines before this one, so exactly one line means only the confirmed click
    // started it.
    while (lineas() < 1 && reloj.elapsed() < 10000)
        QThread::msleep(20);
    EXPECT_EQ(lineas(), 1);
    ModGlobal::InstalarDialogoAcceso(nullptr);
    DerechoAdministrador::FijarPendienteDeClave(false);
}

TEST_F(ListaConsulta, ArticulosEquivalentesEnAmbosSentidos)
{
    abrir("SELECT DESCRIPCION, IDARTICULO FROM VT_MA_ARTICULOS WHERE IDTIPO = '  20' ORDER BY DESCRIPCION");
    d->CmbSearch[0]->setEditText("BIFE ANG");
    // The grid shows a header row, the two articles equivalent to BIFE ANGOSTO and a closing hint
    // row. The two may come in either order, so the PECETO row is looked up.
    d->TieneSimilares();
    ASSERT_TRUE(d->MSFlexGrid1->isVisible());
    EXPECT_EQ(d->MSFlexGrid1->Rows(), 4); // header, two equivalents, the hint
    QStringList codigos{d->MSFlexGrid1->TextMatrix(1, 1), d->MSFlexGrid1->TextMatrix(2, 1)};
    codigos.sort();
    EXPECT_EQ(codigos, (QStringList{"20104", "20110"}));
    const int peceto = d->MSFlexGrid1->TextMatrix(1, 1) == "20104" ? 1 : 2;
    EXPECT_EQ(d->MSFlexGrid1->TextMatrix(peceto, 3), "3");
    EXPECT_EQ(d->MSFlexGrid1->TextMatrix(3, 2), "* DOBLE CLIC PARA ELEGIR *");

    d->CmbSearch[0]->setEditText("NALGA");
    // An article with no equivalents hides the grid.
    d->TieneSimilares();
    EXPECT_FALSE(d->MSFlexGrid1->isVisible());

    d->CmbSearch[0]->setEditText("BIFE ANG");
    d->TieneSimilares();
    d->CmpsDevueltos = QStringList{"DESCRIPCION", "OTRO"};
    d->MSFlexGrid1->setRow(peceto);
    // A double click on an equivalent returns its code and the listed fields: PECETO, and "" for
    // the field OTRO.
    d->MSFlexGrid1_DblClick();
    EXPECT_EQ(d->ValorDevuelto, "20104");
    EXPECT_EQ(d->Valores.value(), (QStringList{"PECETO", ""}));
}

TEST_F(ListaConsulta, FaltanteDeStockConF12)
{
    ejecutar("UPDATE V_MA_ARTICULOS SET Descripcion = 'OJO DE BIFE D''ARTAGNAN' WHERE IDARTICULO = '                    20110'");
    abrir("SELECT DESCRIPCION, IDARTICULO FROM VT_MA_ARTICULOS WHERE IDTIPO = '  20' ORDER BY DESCRIPCION");
    d->ListView1->selectionModel()->clearSelection();
    // With no row selected, F12 asks nothing and records nothing.
    QTest::keyClick(d->ListView1, Qt::Key_F12); // no row: nothing asked
    d->CmbSearch[0]->setEditText("OJO");
    TestDialogs dialogos;
    // The question shows the trimmed code and the description with its apostrophe. Yes records the
    // row with its padded id and the current user.
    dialogos.expectMessage(ui::vbYes, "Desea informar el articulo 20110 OJO DE BIFE D'ARTAGNAN");
    QTest::keyClick(d->ListView1, Qt::Key_F12);
    ado::Connection cn = demo.open();
    ado::Recordset rs = cn.Execute("SELECT IdArticulo, Descripcion, Usuario FROM V_MV_FALTANTES");
    ASSERT_FALSE(rs.EOF_());
    EXPECT_EQ(rs.Fields(0).Value().toString(), "                    20110");
    EXPECT_EQ(rs.Fields(1).Value().toString(), "OJO DE BIFE D'ARTAGNAN");
    EXPECT_EQ(rs.Fields(2).Value().toString(), "admin");
    cn.Close();
}

TEST_F(ListaConsulta, VistaEnUnaImagen)
{
    abrir("SELECT DESCRIPCION, IDARTICULO FROM VT_MA_ARTICULOS WHERE IDTIPO = '  20' ORDER BY DESCRIPCION");
    d->CmbSearch[0]->setEditText("BIFE ANG");
    d->TieneSimilares();
    const QString ruta = testpaths::screenshotFile("lookup-lista.png");
    // Saves an image of the list with the equivalents grid showing. More than 1000 bytes shows the
    // capture is not empty.
    ASSERT_TRUE(d->grab().save(ruta));
    EXPECT_GT(QFileInfo(ruta).size(), 1000);
}

} // namespace
