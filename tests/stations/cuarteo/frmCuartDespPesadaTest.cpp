// "Confirma Pesada" and the output grid on the station screen: what lands in the
// database, in the grid and in the label requests.
#include "BalanzaDePantalla.h"
#include "EstacionEnPrueba.h"
#include "controls/CeldasGrilla.h"
#include <QTimer>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <sqlite3.h>
#include <thread>

namespace {

class Pesada : public EstacionEnPrueba {
protected:
    // The last recorded row of run 2.
    QString ultima(const char* columna)
    {
        return valor(QStringLiteral("SELECT %1 FROM V_MV_TROPA_CUARTEODESP WHERE IDPREPARACION = 2 ORDER BY ID DESC")
                         .arg(QString::fromLatin1(columna)))
            .toString();
    }
    long ultimoId() { return cuenta(QStringLiteral("SELECT MAX(ID) FROM V_MV_TROPA_CUARTEODESP")); }

    quint32 colorCelda(int fila, int columna)
    {
        return grilla()->model()->index(fila - 1, columna).data(CeldasGrilla::kRolColor).toUInt();
    }
};

TEST_F(Pesada, LimitesDePesoYFormaDelPeso)
{
    abrir();
    struct Caso {
        const char* kilos;
        const char* mensaje; // "" when recorded
        double guardado;
    };
    const Caso casos[] = {
        {"1", "", 1},
        {"300", "", 300},
        {"12,5", "", 12.5},
        {"0,9999", "El kilaje ingresado es menor al minimo permitido!", 0},
        {"300,0001", "El kilaje ingresado es mayor al maximo permitido!", 0},
        {"", "El kilaje ingresado es menor al minimo permitido!", 0},
        // Beyond what an amount holds: above the maximum, as on the packing station.
        {"9223372036854775808", "El kilaje ingresado es mayor al maximo permitido!", 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.kilos);
        const long antes = piezasDe(2);
        const long filas = grilla()->Rows();
        if (*c.mensaje)
            dialogos.expectMessage(ui::vbOK, QString::fromLatin1(c.mensaje));
        confirmar(QStringLiteral("10110"), QString::fromLatin1(c.kilos));
        EXPECT_EQ(QApplication::focusWidget(), campo(2));
        if (*c.mensaje) {
            EXPECT_EQ(piezasDe(2), antes);
            EXPECT_EQ(grilla()->Rows(), filas);
            EXPECT_EQ(dialogos.shown().back().title, QStringLiteral("Aviso"));
            continue;
        }
        EXPECT_EQ(piezasDe(2), antes + 1);
        EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT KG FROM V_MV_TROPA_CUARTEODESP WHERE ID = %1").arg(ultimoId())).toDouble(),
                         c.guardado);
        EXPECT_EQ(campo(2)->text(), QString()); // ready for the next piece
    }
    EXPECT_EQ(pantalla->etiquetasPedidas.size(), 3u);
}

// What the scale puts into the weight field is a reply it sent, whole, to the
// last request, or nothing; "Confirma Pesada" records that weight or refuses the
// empty field.
TEST_F(Pesada, LaBalanzaSoloDaPesosQueMando)
{
    BalanzaDePantalla balanza(cn);
    frmCuartDesp& p = abrir();
    ASSERT_TRUE(p.balanza().MSComm1.PortOpen());
    for (const EntregaBalanza& e : entregasBalanza()) {
        SCOPED_TRACE(e.caso);
        balanza.entregar(p.balanza(), e);
        const QString kilos = QString::fromLatin1(e.kilos());
        EXPECT_EQ(campo(2)->text(), kilos);
        const long antes = piezasDe(2);
        campo(3)->setText(QStringLiteral("10110"));
        if (kilos.isEmpty())
            dialogos.expectMessage(ui::vbOK, QStringLiteral("El kilaje ingresado es menor al minimo permitido!"));
        p.CmdAgregar->click();
        if (kilos.isEmpty()) {
            EXPECT_EQ(piezasDe(2), antes);
            continue;
        }
        EXPECT_EQ(piezasDe(2), antes + 1);
        EXPECT_EQ(ultima("KG"), QString(kilos).replace(u',', u'.'));
    }
}

// The scale answers what the operator asked, on the real port: a second request
// beside an unanswered one, a reply after its wait ran out, "Confirma Pesada"
// while a request waits. The weight field after every step, and what is recorded.
TEST_F(Pesada, LaBalanzaContestaLoQueSePidio)
{
    BalanzaDePantalla balanza(cn);
    frmCuartDesp& p = abrir();
    ASSERT_TRUE(p.balanza().MSComm1.PortOpen());
    conversarEnEstacion(p.balanza(), balanza.simulada,
                        {[&] { campo(3)->setText(QStringLiteral("10110")); },
                         [&](const QString& aviso) { dialogos.expectMessage(ui::vbOK, aviso); },
                         [&] { QTest::mouseClick(p.CmdAgregar, Qt::LeftButton); }, [&] { return piezasDe(2); },
                         [&] { return ultima("KG"); }});
}

// "Salir" while "Confirma Pesada" waits for the scale: the window closes and the
// program's event loop ends (the last window closed). The confirmation must come
// back, record nothing, and let the program end; a wait that keeps asking an
// ended event loop for the scale's answer spins for ever instead. The guard
// thread only turns such a hang into a failure.
TEST_F(Pesada, SalirMientrasLaConfirmacionEsperaALaBalanza)
{
    BalanzaDePantalla balanza(cn); // the scale never answers
    frmCuartDesp& p = abrir();
    ASSERT_TRUE(p.balanza().MSComm1.PortOpen());
    campo(3)->setText(QStringLiteral("10110"));
    const long antes = piezasDe(2);
    // Whether the station tells the operator or not as it ends is its choice.
    dialogos.onFailure = [](const QString& que) {
        if (!que.contains(ConversacionBalanza::kPesoNoRecibido))
            ADD_FAILURE() << que.toStdString();
    };

    std::mutex m;
    std::condition_variable cv;
    bool volvio = false;
    std::thread guardia([&] {
        std::unique_lock<std::mutex> l(m);
        if (!cv.wait_for(l, std::chrono::seconds(60), [&] { return volvio; })) {
            std::fprintf(stderr, "Confirma Pesada never came back after the program's event loop ended\n");
            std::_Exit(1);
        }
    });
    bool esperaba = false;
    QTimer::singleShot(0, [&] {
        p.CMdPesar->click();
        // Runs inside the confirmation's wait: the operator presses "Salir" and
        // the program's loop ends, as when its last window closes.
        QTimer::singleShot(0, [&] {
            esperaba = p.balanza().ConfirmacionEnEspera();
            p.CmdCancelar->click();
            QCoreApplication::quit();
        });
        p.CmdAgregar->click();
        {
            std::lock_guard<std::mutex> l(m);
            volvio = true;
        }
        cv.notify_one();
        QCoreApplication::quit();
    });
    QApplication::exec();
    {
        std::lock_guard<std::mutex> l(m);
        volvio = true;
    }
    cv.notify_one();
    guardia.join();
    EXPECT_TRUE(esperaba) << "the confirmation did not wait for the scale";
    EXPECT_EQ(piezasDe(2), antes);
}

// A weight stored by "Reimprimir/Modificar" belongs to the corrected row: the
// next "Confirma Pesada" records no second piece with it.
TEST_F(Pesada, ElPesoCorregidoNoGrabaOtraPieza)
{
    frmCuartDesp& p = abrir();
    clic(1);
    campo(2)->setText(QStringLiteral("63,5"));
    p.cmdReimprimirUno->click();
    EXPECT_EQ(texto(QStringLiteral("SELECT KG FROM V_MV_TROPA_CUARTEODESP WHERE ID = 9")), QStringLiteral("63.5"));
    const long antes = piezasDe(2);
    dialogos.expectMessage(ui::vbOK, QStringLiteral("El peso fue copiado de la grilla: pese la pieza o ingrese su peso"));
    p.CmdAgregar->click();
    EXPECT_EQ(piezasDe(2), antes);
    confirmar(QStringLiteral("10110"), QStringLiteral("64"));
    EXPECT_EQ(piezasDe(2), antes + 1);
    EXPECT_EQ(texto(QStringLiteral("SELECT KG FROM V_MV_TROPA_CUARTEODESP WHERE ID = 9")), QStringLiteral("63.5"));
}

TEST_F(Pesada, ProductoEnBlancoDesconocidoYAlineado)
{
    abrir();
    ejecutar(QStringLiteral("INSERT INTO V_MA_ARTICULOS (IDARTICULO, Descripcion, IDTIPO, IDRUBRO, IdUnidad, UsaSerie, UsaLote, "
                            "Exento, Suspendido) VALUES ('                      123', 'RECORTE', '  10', '   B', 'KG', 0, 0, 0, 0)"));
    const long antes = piezasDe(2);

    campo(1)->clear();
    dialogos.expectMessage(ui::vbOK, QStringLiteral("Debe informar el articulo!"));
    confirmar(QStringLiteral("   "), QStringLiteral("20"));
    EXPECT_EQ(campo(1)->text(), QStringLiteral("6")); // refreshed before any check
    EXPECT_EQ(QApplication::focusWidget(), campo(3));

    dialogos.expectMessage(ui::vbOK, QStringLiteral("El articulo ingresado no existe!"));
    confirmar(QStringLiteral("999"), QStringLiteral("20"));
    EXPECT_EQ(dialogos.shown().back().title, QStringLiteral("Aviso al operador..."));
    EXPECT_EQ(QApplication::focusWidget(), campo(3));
    EXPECT_EQ(piezasDe(2), antes);
    EXPECT_TRUE(pantalla->etiquetasPedidas.empty());

    // Typed, or copied from a grid row with blanks around: stored alike.
    for (const char* codigo : {"123", "  123 "}) {
        confirmar(QString::fromLatin1(codigo), QStringLiteral("20"));
        EXPECT_EQ(ultima("IDARTICULO"), QString(22, u' ') + QStringLiteral("123"));
        EXPECT_EQ(campo(3)->text(), QString::fromLatin1(codigo)); // kept for the next piece
    }
    EXPECT_EQ(ultima("IDTROPA"), QStringLiteral("1002"));
    EXPECT_EQ(ultima("IDPLANILLA"), QStringLiteral("502"));
    EXPECT_EQ(ultima("ClaveRomaneo"), QStringLiteral("D202")); // the key of the input piece on show
    EXPECT_EQ(ultima("ORDEN"), QStringLiteral("0"));
}

TEST_F(Pesada, SecuenciaDeLaOrden)
{
    abrir();
    ejecutar(QStringLiteral("DELETE FROM V_MV_TROPA_CUARTEODESP WHERE IDPREPARACION = 2 AND SECUENCIA IN (3, 4)"));
    confirmar(QStringLiteral("10110"), QStringLiteral("20")); // after 1, 2 and 5
    EXPECT_EQ(ultima("SECUENCIA"), QStringLiteral("6"));
    EXPECT_EQ(campo(1)->text(), QStringLiteral("7"));

    // Deleting the highest number gives it out again.
    clic(grilla()->Rows() - 2);
    dialogos.expectMessage(ui::vbYes, QStringLiteral("Esta seguro de borrar"));
    control<QPushButton>("CmdBorrarCuarteo")->click();
    confirmar(QStringLiteral("10110"), QStringLiteral("20"));
    EXPECT_EQ(ultima("SECUENCIA"), QStringLiteral("6"));

    // The first piece of the next free run, which gets its header with it.
    campo(6)->setText(QStringLiteral("3"));
    confirmar(QStringLiteral("10110"), QStringLiteral("20"));
    EXPECT_EQ(valor(QStringLiteral("SELECT SECUENCIA FROM V_MV_TROPA_CUARTEODESP WHERE IDPREPARACION = 3")).toLong(), 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT IDPREPARACION FROM V_MV_TROPA_CUARTEODESP WHERE ID = %1").arg(ultimoId())).toLong(), 3);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM V_MV_TROPA_CUARTEO_CAB WHERE IDPREPARACION = 3 "
                                    "AND FECHA_FINALIZACION IS NULL")),
              1);
}

TEST_F(Pesada, LaFilaNuevaEnLaGrillaYTrasRecargar)
{
    abrir();
    confirmar(QStringLiteral("10110"), QStringLiteral("61,5"));
    confirmar(QStringLiteral("10120"), QStringLiteral("58"));
    const long id = ultimoId();
    GrillaFlex* g = grilla();
    ASSERT_EQ(g->Rows(), 9); // heading, seven pieces, the empty row
    EXPECT_EQ(g->TextMatrix(7, 0), QStringLiteral("7"));
    EXPECT_EQ(g->TextMatrix(7, 1), QStringLiteral("10120 - CUARTO TRASERO")); // trimmed, as a reload shows it
    EXPECT_EQ(g->TextMatrix(7, 9), QString::number(id));
    EXPECT_EQ(g->TextMatrix(8, 0), QString());
    EXPECT_EQ(pantalla->prevRow, 7);
    for (int c = 0; c < 11; ++c) {
        EXPECT_EQ(colorCelda(7, c), 0x00FFFFu) << c;
        EXPECT_EQ(colorCelda(6, c), 0u) << c; // the piece before has its colour back
    }
    EXPECT_EQ(control<QLabel>("lblCategoria")->text(), QStringLiteral("CUARTO TRASERO"));
    EXPECT_EQ(campo(1)->text(), QStringLiteral("8"));
    EXPECT_EQ(QApplication::focusWidget(), campo(2));
    EXPECT_EQ(pantalla->etiquetasPedidas, (std::vector<qint32>{qint32(id - 1), qint32(id)}));
    EXPECT_EQ(etiquetas, (std::vector<int>{1, 1})); // each label printed its piece

    // The rows built from what was inserted (the lot, the sheet and both dates,
    // read with the product, included) are what a reload shows.
    auto fila = [&](int r, bool recortada) {
        QString texto = g->TextMatrix(r, 0) + u'|' + (recortada ? g->TextMatrix(r, 1).trimmed() : g->TextMatrix(r, 1));
        for (int c : {2, 3, 4, 7, 8, 9})
            texto += u'|' + g->TextMatrix(r, c);
        return texto;
    };
    QStringList antes;
    for (int r = 1; r < g->Rows(); ++r)
        antes << fila(r, true);
    control<QPushButton>("CmdIniciar")->click();
    ASSERT_EQ(g->Rows(), 9);
    for (int r = 1; r < g->Rows(); ++r)
        EXPECT_EQ(fila(r, false), antes[r - 1]);
    EXPECT_EQ(campo(1)->text(), QStringLiteral("8"));
}

TEST_F(Pesada, UnaInsercionRechazadaNoDejaNada)
{
    {
        // The database refuses every new output row (from before the station
        // opens: a change of the schema under it has the run loaded again first).
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(db.file()).constData(), &raw), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(raw, "CREATE TRIGGER rechazo BEFORE INSERT ON V_MV_TROPA_CUARTEODESP "
                                    "BEGIN SELECT RAISE(ABORT, 'insercion rechazada por la base'); END",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(raw);
    }
    abrir();
    const long filas = grilla()->Rows();
    dialogos.expectMessage(ui::vbOK, QStringLiteral("insercion rechazada por la base"));
    confirmar(QStringLiteral("10110"), QStringLiteral("20"));
    EXPECT_EQ(piezasDe(2), 5);
    EXPECT_EQ(grilla()->Rows(), filas);
    EXPECT_TRUE(pantalla->etiquetasPedidas.empty());
    EXPECT_TRUE(etiquetas.empty());
    // Rolled back: the connection holds no transaction afterwards.
    EXPECT_EQ(gDB().gCnn.Execute(QStringLiteral("SELECT @@TRANCOUNT")).Fields(0).Value().toLong(), 0);

    // Without an input piece on show there is no lot to record the piece under.
    pantalla->InicializaDetalle();
    dialogos.expectMessage(ui::vbOK, QStringLiteral("debe informar la pieza"));
    confirmar(QStringLiteral("10110"), QStringLiteral("20"));
    EXPECT_EQ(gDB().gCnn.Execute(QStringLiteral("SELECT @@TRANCOUNT")).Fields(0).Value().toLong(), 0);
}

TEST_F(Pesada, DejarElDialogoDeErrorDentroDeLaTransaccionLaDeshace)
{
    abrir();
    // Another station fills the run to its last sequence number while this one
    // confirms: the number taken inside the transaction no longer fits.
    QTimer::singleShot(0, pantalla.get(), [this] {
        ejecutar(QStringLiteral("INSERT INTO V_MV_TROPA_CUARTEODESP (IDPREPARACION, IDTROPA, IDPLANILLA, SECUENCIA, IDARTICULO, KG) "
                                "VALUES (2, 1002, 502, 32767, '                    10110', 50)"));
    });
    dialogos.expectMessage(ui::vbAbort, QStringLiteral("Desbordamiento"));
    confirmar(QStringLiteral("10110"), QStringLiteral("20"));
    EXPECT_EQ(piezasDe(2), 6); // the other station's piece only
    EXPECT_EQ(gDB().gCnn.Execute(QStringLiteral("SELECT @@TRANCOUNT")).Fields(0).Value().toLong(), 0);
    EXPECT_TRUE(pantalla->etiquetasPedidas.empty());
}

TEST_F(Pesada, UnaSegundaConfirmacionEnCursoNoHaceNada)
{
    frmCuartDesp& p = abrir();
    campo(3)->setText(QStringLiteral("10110"));
    campo(2)->setText(QStringLiteral("20"));
    // The connection lets window events run while the first one waits.
    bool llamada = false;
    QTimer::singleShot(0, &p, [&] {
        llamada = true;
        p.CmdAgregar_Click();
    });
    p.CmdAgregar_Click();
    EXPECT_TRUE(llamada);
    EXPECT_EQ(piezasDe(2), 6);
}

TEST_F(Pesada, ClicCopiaLaFilaYElegidaSeResalta)
{
    frmCuartDesp& p = abrir();
    clic(2, 3);
    EXPECT_EQ(campo(3)->text(), QStringLiteral("10120 "));
    EXPECT_EQ(campo(2)->text(), QStringLiteral("58,2"));
    EXPECT_EQ(campo(7)->text(), QStringLiteral("1002"));
    EXPECT_EQ(campo(4)->text(), QStringLiteral("06/03/2025"));
    EXPECT_EQ(control<QLabel>("lblplanilla")->text(), QStringLiteral("502"));
    EXPECT_EQ(control<QLabel>("lblCategoria")->text(), QStringLiteral("CUARTO TRASERO"));
    EXPECT_EQ(colorCelda(2, 10), 0x00FFFFu);

    // The empty last row only moves the highlight.
    campo(2)->setText(QStringLiteral("33"));
    clic(grilla()->Rows() - 1);
    EXPECT_EQ(p.prevRow, grilla()->Rows() - 1);
    EXPECT_EQ(colorCelda(2, 10), 0u);
    EXPECT_EQ(campo(2)->text(), QStringLiteral("33"));

    // The code copied from the row is recorded as a typed one.
    confirmar(campo(3)->text(), QStringLiteral("40"));
    EXPECT_EQ(ultima("IDARTICULO"), QString(20, u' ') + QStringLiteral("10120"));

    // Typing on the confirm button sends the focus back to the weight.
    p.CmdAgregar->setFocus();
    QTest::keyClick(p.CmdAgregar, Qt::Key_A);
    EXPECT_EQ(QApplication::focusWidget(), campo(2));
}

TEST_F(Pesada, BorrarUnaPiezaYPiezasEmpacadas)
{
    abrir();
    // Row 2 (id 10): No sends nothing, Yes deletes it and the rows below move up.
    const int filas = grilla()->Rows();
    clic(2);
    dialogos.expectMessage(ui::vbNo, QStringLiteral("Esta seguro de borrar el registro seleccionado?"));
    control<QPushButton>("CmdBorrarCuarteo")->click();
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM V_MV_TROPA_CUARTEODESP WHERE ID = 10")), 1);
    dialogos.expectMessage(ui::vbYes, QStringLiteral("Esta seguro"));
    control<QPushButton>("CmdBorrarCuarteo")->click();
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM V_MV_TROPA_CUARTEODESP WHERE ID = 10")), 0);
    EXPECT_EQ(grilla()->Rows(), filas - 1);
    EXPECT_EQ(grilla()->TextMatrix(2, 9), QStringLiteral("11"));
    EXPECT_EQ(grilla()->TextMatrix(grilla()->Rows() - 1, 9), QString()); // the one empty row, at the end
    clic(grilla()->Rows() - 1);
    dialogos.expectMessage(ui::vbOK, QStringLiteral("No hay ningún registro seleccionado"));
    control<QPushButton>("CmdBorrarCuarteo")->click();

    // Taken by the packing station after the grid was loaded: the statement refuses it.
    ejecutar(QStringLiteral("UPDATE V_MV_TROPA_CUARTEODESP SET TC = 'EMP', IdComprobante = '7' WHERE ID = 11"));
    clic(2);
    dialogos.expectMessage(ui::vbYes, QStringLiteral("Esta seguro"))
        .expectMessage(ui::vbOK, QStringLiteral("La pieza '10110 - CUARTO DELANTERO' ya no está en stock. No se puede eliminar."));
    control<QPushButton>("CmdBorrarCuarteo")->click();
    EXPECT_EQ(dialogos.shown().back().title, QStringLiteral("Pieza no disponible"));
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM V_MV_TROPA_CUARTEODESP WHERE ID = 11")), 1);

    // Loaded with its mark: refused before the question, shown red.
    control<QPushButton>("CmdIniciar")->click();
    EXPECT_EQ(colorCelda(2, 0), 0x0000FFu);
    clic(2);
    dialogos.expectMessage(ui::vbOK, QStringLiteral("No se puede eliminar."));
    control<QPushButton>("CmdBorrarCuarteo")->click();
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM V_MV_TROPA_CUARTEODESP WHERE ID = 11")), 1);
}

} // namespace
