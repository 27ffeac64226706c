// Weights read from the database are shown as the workstation writes numbers,
// next to the ones the scale and the cell editor write; what is stored is not
// touched.
#include "EstacionEnPrueba.h"
#include "platform/runtime/Regional.h"
#include <QTreeWidget>

namespace {

class FormatoRegional : public EstacionEnPrueba {
protected:
    void TearDown() override
    {
        Regional::set(antes);
        EstacionEnPrueba::TearDown();
    }
    Regional antes = Regional::current();
};

TEST_F(FormatoRegional, LosPesosLeidosDeLaBaseSiguenElPerfilRegional)
{
    // Stock 41 (key D201) came in with 121,8 kg; its slaughter weight is 123,7.
    const struct {
        const char* perfil;
        const char* grilla;     // output row 2: 58.2 kg
        const char* pieza;      // the piece's slaughter weight: lblKg and the input list
        const char* ingreso;    // the entry weight
        const char* diferencia; // slaughter weight minus entry weight
    } casos[] = {
        {"es", "58,2", "123,7", "121,8", "1,9"},
        {"en", "58.2", "123.7", "121.8", "1.9"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.perfil);
        Regional::set(Regional::fromName(QString::fromLatin1(c.perfil)));
        abrir();
        EXPECT_EQ(grilla()->TextMatrix(2, 2), c.grilla);
        auto* lista = control<QTreeWidget>("ListVTropas");
        ASSERT_GT(lista->topLevelItemCount(), 0);
        EXPECT_EQ(lista->topLevelItem(0)->text(4), c.pieza);

        campo(0)->setText(QStringLiteral("D201"));
        QTest::keyClick(campo(0), Qt::Key_Return);
        EXPECT_EQ(control<QLabel>("lblKg")->text(), c.pieza);
        EXPECT_EQ(campo(5)->text(), c.ingreso);
        EXPECT_EQ(pantalla->lblKGTot[1]->text(), c.diferencia);
        pantalla.reset();
    }
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT KG FROM V_MV_TROPA_CUARTEODESP WHERE ID = 10")).toDouble(), 58.2);
}

} // namespace
