// The station as the operator works it: what a refused key, a run that does not
// take pieces, the weight field's keys and a copied weight leave in the database.
//
// The demo: run 2 (lot 1002) open, its pieces D201, I201 and D202 listed and D202
// on show after start-up; run 1 (lot 1001) finished.
#include "EstacionEnPrueba.h"
#include <QGroupBox>
#include <QListWidget>
#include <QScrollArea>
#include <QStatusBar>
#include <QTreeWidget>

namespace {

class Operador : public EstacionEnPrueba {
protected:
    void confirmarPieza(const QString& clave)
    {
        campo(0)->setText(clave);
        QTest::keyClick(campo(0), Qt::Key_Return);
    }
    QString ultima(const char* columna)
    {
        return valor(QStringLiteral("SELECT %1 FROM V_MV_TROPA_CUARTEODESP ORDER BY ID DESC").arg(QString::fromLatin1(columna)))
            .toString();
    }
    long piezas() { return cuenta(QStringLiteral("SELECT COUNT(*) FROM V_MV_TROPA_CUARTEODESP")); }
    bool entradaHabilitada() const
    {
        return control("FrmFaena")->isEnabled() && control("FrmBalanza")->isEnabled();
    }
};

TEST_F(Operador, UnaClaveRechazadaNoCambiaLaPiezaConLaQueSeGraba)
{
    frmCuartDesp& p = abrir();
    ASSERT_EQ(p.lblIdSTock->text(), QStringLiteral("43"));
    struct Caso {
        const char* clave;
        const char* mensaje;
    };
    const Caso casos[] = {
        {"D105", "NO SE PERMITE MEZCLAR LAS TROPAS"}, // a free half of lot 1001
        {"D101", "ESTA PIEZA FUE PROCESADA 1"},
        {"D99999", "Pieza inexistente!"},
        {"DABC", "no es valida"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.clave);
        dialogos.expectMessage(ui::vbOK, QString::fromLatin1(c.mensaje));
        confirmarPieza(QString::fromLatin1(c.clave));
        EXPECT_TRUE(dialogos.allConsumed());
        EXPECT_EQ(p.lbltropa->text(), QStringLiteral("1002"));
        EXPECT_EQ(p.lblplanilla->text(), QStringLiteral("502"));
        EXPECT_EQ(p.lblIdSTock->text(), QStringLiteral("43"));
        EXPECT_EQ(campo(7)->text(), QStringLiteral("1002"));

        confirmar(QStringLiteral("10110"), QStringLiteral("20"));
        EXPECT_EQ(ultima("IDTROPA"), QStringLiteral("1002"));
        EXPECT_EQ(ultima("IDPLANILLA"), QStringLiteral("502"));
        EXPECT_EQ(ultima("ClaveRomaneo"), QStringLiteral("D202")); // the last key accepted
        EXPECT_EQ(ultima("IDPREPARACION"), QStringLiteral("2"));
    }

    // The piece on show taken off the run is no longer one to record from.
    auto* lista = control<QTreeWidget>("ListVTropas");
    lista->setCurrentItem(lista->topLevelItem(2));
    dialogos.expectMessage(ui::vbYes, QStringLiteral("Desea quitar la pieza"));
    control<QPushButton>("CmdBorrar")->click();
    EXPECT_EQ(p.lblIdSTock->text(), QString());
    EXPECT_EQ(p.lbltropa->text(), QString());
    const long antes = piezas();
    dialogos.expectMessage(ui::vbOK, QStringLiteral("debe informar la pieza"));
    confirmar(QStringLiteral("10110"), QStringLiteral("20"));
    EXPECT_EQ(piezas(), antes);
}

TEST_F(Operador, SoloUnaOrdenExistenteYAbiertaTomaPiezas)
{
    abrir();
    // A typed number that is no run.
    dialogos.expectMessage(ui::vbOK, QStringLiteral("La orden de produccion 999 no existe"));
    campo(6)->setText(QStringLiteral("999"));
    QTest::keyClick(campo(6), Qt::Key_Return);
    EXPECT_TRUE(dialogos.allConsumed());
    EXPECT_FALSE(entradaHabilitada());
    EXPECT_FALSE(control("LblFinalizada")->isVisible());

    // Back to run 2, then finished; "Nueva " answered No leaves it closed to entry.
    campo(6)->setText(QStringLiteral("2"));
    control<QPushButton>("CmdIniciar")->click();
    EXPECT_TRUE(entradaHabilitada());
    dialogos.expectMessage(ui::vbYes, QStringLiteral("marca como finalizado"))
        .expectMessage(ui::vbOK, QStringLiteral("Finalizado correctamente!"))
        .expectMessage(ui::vbNo, QStringLiteral("Inicia un nuevo proceso"));
    control<QPushButton>("CmdFinalizar")->click();
    EXPECT_TRUE(dialogos.allConsumed());
    EXPECT_EQ(campo(6)->text(), QStringLiteral("2"));
    EXPECT_FALSE(entradaHabilitada());
    EXPECT_TRUE(control("LblFinalizada")->isVisible());

    // Loaded again with its pieces on show, and even asked directly, a finished
    // run records nothing.
    control<QPushButton>("CmdIniciar")->click();
    EXPECT_FALSE(entradaHabilitada());
    const long antes = piezas();
    dialogos.expectMessage(ui::vbOK, QStringLiteral("La orden de produccion 2 esta finalizada"));
    campo(3)->setText(QStringLiteral("10110"));
    campo(2)->setText(QStringLiteral("20"));
    pantalla->CmdAgregar_Click();
    EXPECT_EQ(piezas(), antes);
}

TEST_F(Operador, SinOrdenAbiertaLaPrimeraPiezaCreaLaCabecera)
{
    ejecutar(QStringLiteral("UPDATE V_MV_TROPA_STOCK SET NROREMITO = NULL WHERE NROREMITO = '2'"));
    ejecutar(QStringLiteral("UPDATE V_MV_TROPA_CUARTEO_CAB SET FECHA_FINALIZACION = '2025-03-06 12:00:00'"));
    abrir();
    EXPECT_EQ(campo(6)->text(), QStringLiteral("3"));
    EXPECT_FALSE(control("LblFinalizada")->isVisible());
    EXPECT_TRUE(control("FrmFaena")->isEnabled());
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM V_MV_TROPA_CUARTEO_CAB WHERE IDPREPARACION = 3")), 0);

    confirmarPieza(QStringLiteral("D203"));
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM V_MV_TROPA_CUARTEO_CAB WHERE IDPREPARACION = 3 "
                                    "AND FECHA_FINALIZACION IS NULL AND CONTROLADOPOR = 'CUARTEO'")),
              1);
    EXPECT_EQ(valor(QStringLiteral("SELECT NROREMITO FROM V_MV_TROPA_STOCK WHERE ID = 45")).toString(), QStringLiteral("3"));
    confirmar(QStringLiteral("10110"), QStringLiteral("20"));
    EXPECT_EQ(ultima("IDPREPARACION"), QStringLiteral("3"));
    EXPECT_EQ(ultima("ClaveRomaneo"), QStringLiteral("D203"));
}

TEST_F(Operador, NuevaNoDejaValoresDeLaOrdenAnterior)
{
    frmCuartDesp& p = abrir();
    campo(3)->setText(QStringLiteral("10110"));
    QTest::keyClick(campo(3), Qt::Key_Return);
    campo(2)->setText(QStringLiteral("33"));
    ASSERT_FALSE(p.lblCategoria->text().isEmpty());
    ASSERT_FALSE(p.lblKGTot[1]->text().isEmpty());
    dialogos.expectMessage(ui::vbYes, QStringLiteral("Inicia un nuevo proceso"));
    control<QPushButton>("CmdNueva")->click();
    ASSERT_EQ(campo(6)->text(), QStringLiteral("3"));
    for (QLabel* l : {p.lblCategoria, p.lblKGTot[0], p.lblKGTot[1], p.lbltropa})
        EXPECT_EQ(l->text(), QString()) << l->objectName().toStdString();
    EXPECT_EQ(campo(2)->text(), QString());
    EXPECT_EQ(campo(3)->text(), QString());
    EXPECT_GT(control<QListWidget>("LstProductos")->count(), 0);
}

TEST_F(Operador, UnaFilaAgregadaSeVeComoRecargada)
{
    abrir();
    confirmar(QStringLiteral("10120"), QStringLiteral("58,25"));
    const int fila = grilla()->Rows() - 2;
    QStringList agregada;
    for (int c = 0; c < 11; ++c)
        agregada << grilla()->TextMatrix(fila, c);
    control<QPushButton>("CmdIniciar")->click();
    for (int c = 0; c < 11; ++c)
        EXPECT_EQ(grilla()->TextMatrix(fila, c), agregada[c]) << c;
}

TEST_F(Operador, TotalizarLlenaLosTotalesQueLaPantallaTiene)
{
    frmCuartDesp& p = abrir();
    ASSERT_EQ(p.lblKGTot.size(), 2u); // the third total has no label here: skipped
    p.Totalizar();
    EXPECT_EQ(p.lblKGTot[0]->text(), p.lblKg->text());
    EXPECT_EQ(p.lblKGTot[1]->text(), QStringLiteral("307,6")); // 62 + 58,2 + 62,8 + 58,8 + 65,8
}

TEST_F(Operador, SoloEnterEnElPesoGraba)
{
    frmCuartDesp& p = abrir();
    campo(3)->setText(QStringLiteral("10110"));
    const long antes = piezas();
    // Up and Down leave the weight as Shift+Tab and Tab do, as from the other
    // fields; Esc leaves the keyboard there.
    const auto trasLaTecla = [&](Qt::Key tecla) {
        campo(2)->setFocus();
        QTest::keyClick(campo(2), tecla);
        return QApplication::focusWidget();
    };
    const std::pair<Qt::Key, QWidget*> teclas[] = {
        {Qt::Key_Escape, campo(2)}, {Qt::Key_Up, trasLaTecla(Qt::Key_Backtab)}, {Qt::Key_Down, trasLaTecla(Qt::Key_Tab)}};
    ASSERT_NE(teclas[1].second, campo(2));
    ASSERT_NE(teclas[2].second, campo(2));
    for (auto [tecla, foco] : teclas) {
        SCOPED_TRACE(int(tecla));
        campo(2)->setText(QStringLiteral("20"));
        EXPECT_EQ(trasLaTecla(tecla), foco);
        EXPECT_EQ(piezas(), antes);
        EXPECT_EQ(campo(2)->text(), QStringLiteral("20"));
    }
    EXPECT_TRUE(p.etiquetasPedidas.empty());

    // The weight keeps what was typed (no key dropped on the way turns "2x0"
    // into 20); a weight that is no number is said so.
    for (const char* tecleado : {"2x0", "1,2,3"}) {
        campo(2)->clear();
        QTest::keyClicks(campo(2), QString::fromLatin1(tecleado));
        EXPECT_EQ(campo(2)->text(), QString::fromLatin1(tecleado));
        dialogos.expectMessage(ui::vbOK, QStringLiteral("El peso ingresado no es un numero valido!"));
        QTest::keyClick(campo(2), Qt::Key_Return);
        EXPECT_EQ(piezas(), antes);
    }

    campo(2)->setText(QStringLiteral("20"));
    QTest::keyClick(campo(2), Qt::Key_Return);
    EXPECT_EQ(piezas(), antes + 1);
    EXPECT_EQ(p.etiquetasPedidas.size(), 1u);
}

TEST_F(Operador, UnPesoCopiadoDeLaGrillaNoGrabaUnaPiezaNueva)
{
    frmCuartDesp& p = abrir();
    const long antes = piezas();
    clic(1, 1);
    ASSERT_EQ(campo(2)->text(), QStringLiteral("62"));
    dialogos.expectMessage(ui::vbOK, QStringLiteral("El peso fue copiado de la grilla"));
    QTest::keyClick(campo(2), Qt::Key_Return);
    EXPECT_TRUE(dialogos.allConsumed());
    EXPECT_EQ(piezas(), antes);
    EXPECT_TRUE(p.etiquetasPedidas.empty());

    // Typed after the copy, it is a weight to record.
    campo(2)->clear();
    QTest::keyClicks(campo(2), QStringLiteral("62"));
    QTest::keyClick(campo(2), Qt::Key_Return);
    EXPECT_EQ(piezas(), antes + 1);
}

TEST_F(Operador, LaPantallaEntraEnPantallasChicasYDaElEspacioALaGrilla)
{
    frmCuartDesp& p = abrir();
    auto* area = control<QScrollArea>("DesplazamientoPantalla");
    for (const QSize tamano : {QSize(1024, 768), QSize(1280, 1024), QSize(1600, 1200)}) {
        SCOPED_TRACE(tamano.width());
        p.resize(tamano);
        QApplication::processEvents();
        // The status bar lies below the controls' area, never over it.
        EXPECT_LE(area->geometry().bottom(), p.statusBar()->geometry().top());
        // Every control lies on the scrolling surface, inside it.
        const QRect superficie = area->widget()->rect();
        for (QWidget* c : area->widget()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (!c->isVisible())
                continue;
            EXPECT_TRUE(superficie.contains(c->geometry())) << c->objectName().toStdString();
        }
        // The grid takes the room the window has beyond the design; the buttons stay below it.
        const int extra = std::max(0, area->viewport()->height() - frmCuartDesp::kAltoDiseno);
        EXPECT_EQ(grilla()->height(), 250 + extra);
        EXPECT_GT(control("CmdBorrarCuarteo")->y(), grilla()->geometry().bottom());
    }
}

} // namespace
