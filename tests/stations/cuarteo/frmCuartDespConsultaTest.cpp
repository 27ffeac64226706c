// F5 on the station: the lookup the focused field asks for, with a list dialog
// that answers from the test, and what the screen does with the choice.
#include "EstacionEnPrueba.h"
#include "lookup/Lib_ClsCons3.h"
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

namespace {

class ConsultaEstacion : public EstacionEnPrueba {
protected:
    void SetUp() override
    {
        EstacionEnPrueba::SetUp();
        InstalarDialogosConsulta([this](ConsultaLista& l) {
            mostradas.push_back(l);
            l.ValorDevuelto = respuesta;
        }, nullptr);
    }
    void TearDown() override
    {
        InstalarDialogosConsulta(nullptr, nullptr);
        LiberarGConsulta();
        EstacionEnPrueba::TearDown();
    }
    // The operator enters the field (from another one) and presses F5.
    void f5(QLineEdit* campo)
    {
        (campo == this->campo(3) ? this->campo(2) : this->campo(3))->setFocus();
        campo->setFocus();
        QTest::keyClick(campo, Qt::Key_F5);
    }
    int lineas() { return control<QTreeWidget>("ListVTropas")->topLevelItemCount(); }

    std::vector<ConsultaLista> mostradas;
    QString respuesta;
};

TEST_F(ConsultaEstacion, UnaPiezaElegidaSeCargaConSuClave)
{
    abrir();
    const int antes = lineas();
    campo(7)->setText("1002");
    respuesta = "44"; // the left half of animal 2 of lot 1002
    f5(campo(0));
    ASSERT_EQ(mostradas.size(), 1u);
    EXPECT_TRUE(mostradas[0].Sql.endsWith("AND IDTROPA = 1002 ORDER BY FECHA DESC"));
    EXPECT_EQ(lineas(), antes + 1);
    EXPECT_FALSE(cuenta("SELECT COUNT(*) FROM V_MV_TROPA_STOCK WHERE ID = 44 AND (NROREMITO = '' OR NROREMITO IS NULL)"));
}

TEST_F(ConsultaEstacion, CancelarYLoteQueNoEsNumeroNoCambianNada)
{
    abrir();
    const int antes = lineas();
    respuesta = "";
    // F5 in the field the window opened on, before any other field had the focus.
    ASSERT_EQ(QApplication::focusWidget(), campo(0));
    QTest::keyClick(campo(0), Qt::Key_F5);
    EXPECT_EQ(mostradas.size(), 1u);
    f5(campo(0));
    EXPECT_EQ(mostradas.size(), 2u);
    EXPECT_EQ(campo(0)->text(), "");
    campo(7)->setText("1002 OR 1=1");
    f5(campo(0));
    EXPECT_EQ(mostradas.size(), 2u); // nothing asked
    EXPECT_EQ(lineas(), antes);
}

// "Consultar" before the operator moved the focus: the lookup of the field the
// window opened on (the click takes the focus to the button).
TEST_F(ConsultaEstacion, ConsultarEnElCampoConElQueAbreLaVentana)
{
    abrir();
    respuesta = "";
    ASSERT_EQ(QApplication::focusWidget(), campo(0));
    QTest::mouseClick(control<QPushButton>("CmdConsulta"), Qt::LeftButton);
    ASSERT_EQ(mostradas.size(), 1u);
    EXPECT_TRUE(mostradas[0].Sql.contains("FROM V_MV_TROPA_STOCK"));
}

TEST_F(ConsultaEstacion, MitadSinFilaDeRomaneoYCampoSinTag)
{
    abrir();
    ejecutar("DELETE FROM v_mv_tropa_romaneo WHERE ID = 202");
    campo(7)->setText("1002");
    respuesta = "44";
    const int antes = lineas();
    // The stock id is no piece key: nothing is written or loaded, and the operator is told why.
    dialogos.expectMessage(ui::vbOK, "La pieza 44 del stock no figura en el romaneo");
    f5(campo(0));
    EXPECT_EQ(mostradas.size(), 1u);
    EXPECT_TRUE(dialogos.allConsumed());
    EXPECT_EQ(campo(0)->text(), "");
    EXPECT_EQ(lineas(), antes);

    f5(campo(2)); // the weight field carries no tag
    EXPECT_EQ(mostradas.size(), 1u);
}

TEST_F(ConsultaEstacion, ProductoPorConsultar)
{
    abrir();
    respuesta = "                    20108";
    campo(3)->setFocus();
    control<QPushButton>("CmdConsulta")->click();
    ASSERT_EQ(mostradas.size(), 1u);
    EXPECT_EQ(mostradas[0].Sql, "SELECT idArticulo,Descripcion FROM VT_MA_ARTICULOS");
    EXPECT_EQ(campo(3)->text(), "20108");
}

} // namespace
