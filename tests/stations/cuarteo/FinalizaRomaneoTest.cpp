// The station as the host of the slaughter-list closing: a piece of lot 1004 is
// refused while its list is open; closed from the screen, its stock exists.
#include "EstacionEnPrueba.h"

namespace {

class FinalizaRomaneoEnEstacion : public EstacionEnPrueba {};

TEST_F(FinalizaRomaneoEnEstacion, ElLoteDeLaPiezaMostradaSeCierra)
{
    frmCuartDesp& p = abrir();
    dialogos.expectMessage(ui::vbOK, QStringLiteral("LA FAENA AUN NO ESTA FINALIZADA"));
    campo(0)->setText(QStringLiteral("D401"));
    QTest::keyClick(campo(0), Qt::Key_Return);
    EXPECT_EQ(p.lbltropa->text(), QStringLiteral("1004"));

    dialogos.expectMessage(ui::vbOK, QStringLiteral("Romaneo de la tropa 1004 finalizado. Comprobante IR: 000100000001X"));
    p.FinalizaRomaneo();
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM V_MV_TROPA_STOCK WHERE IDTROPA = 1004")), 20);

    // Its pieces now have stock: the open run of lot 1002 refuses only the mixing.
    dialogos.expectMessage(ui::vbOK, QStringLiteral("NO SE PERMITE MEZCLAR LAS TROPAS"));
    campo(0)->setText(QStringLiteral("D401"));
    QTest::keyClick(campo(0), Qt::Key_Return);

    // Asked again: closed once.
    dialogos.expectMessage(ui::vbOK, QStringLiteral("ya estaba finalizado"));
    p.FinalizaRomaneo();
}

} // namespace
