// Every path a weight is typed on at the packing station, in its three modes and
// under both regional profiles, with the one table of texts both stations answer
// alike (tests/stations/comun/TextosTecleados.h).
//
// The demo: packing order 1 is open and bovine, holds quartering output rows 2
// (59,9 kg) and 4 and boxes 1 (18,4 kg) and 2; weight limits 1 and 300 kg.
#include "EmpaqueEnPrueba.h"
#include "../comun/TextosTecleados.h"
#include <QCheckBox>

namespace {

class NumerosEmpaque : public NumerosEnPantalla<EmpaqueEnPrueba> {
protected:
    QString kgCaja(int id) { return texto(QStringLiteral("SELECT KG FROM V_MV_TROPA_EMPAQUE WHERE ID = %1").arg(id)); }
    long cajas() { return cuenta(QStringLiteral("SELECT COUNT(*) FROM V_MV_TROPA_EMPAQUE WHERE IDPREPARACION = 1")); }
    // "Confirma Pesada" of a box of article 20101 with 2 pieces and the weight `t`.
    void pesarCaja(const TextoTecleado& t)
    {
        campo(3)->setText(QStringLiteral("20101"));
        campo(8)->setText(QStringLiteral("2"));
        escribir(campo(2), t);
        esperarRespuesta(t, kPesoMenor);
        pantalla->CmdAgregar->click();
        EXPECT_TRUE(dialogos.allConsumed());
    }
};

TEST_P(NumerosEmpaque, CajasReimprimirModificarYPesoDeLaPieza)
{
    for (const char* modo : {"", "S"}) {
        SCOPED_TRACE(modo);
        frmEmpaque2024& p = abrir(QString::fromLatin1(modo));
        cargarOrden(QStringLiteral("1"));
        p.ChkImprimir->setChecked(false);
        for (const TextoTecleado& t : kTextosTecleados) {
            SCOPED_TRACE(t.texto);
            // "Confirma Pesada": a new box of 12.5 kg, or nothing.
            const long antes = cajas();
            pesarCaja(t);
            EXPECT_EQ(cajas(), antes + (t.numero ? 1 : 0));
            if (t.numero) {
                EXPECT_EQ(texto(QStringLiteral("SELECT KG FROM V_MV_TROPA_EMPAQUE ORDER BY ID DESC")), QStringLiteral("12.5"));
            }
            if (*modo)
                continue;

            // "Confirma Pesada" after a click on box 1 changes that box. The box's
            // weight put back, and the order loaded again to show it so.
            ejecutar(QStringLiteral("UPDATE V_MV_TROPA_EMPAQUE SET KG = 18.4 WHERE ID = 1"));
            cargarOrden(QStringLiteral("1"));
            clic(1);
            pesarCaja(t);
            EXPECT_EQ(kgCaja(1), t.numero ? QStringLiteral("12.5") : QStringLiteral("18.4"));

            // "Reimprimir/Modificar" on a clicked box (an empty field only reprints).
            ejecutar(QStringLiteral("UPDATE V_MV_TROPA_EMPAQUE SET KG = 18.4 WHERE ID = 1"));
            cargarOrden(QStringLiteral("1"));
            clic(1);
            escribir(campo(2), t);
            esperarRespuesta(t, QString());
            p.cmdReimprimirUno->click();
            EXPECT_TRUE(dialogos.allConsumed());
            EXPECT_EQ(kgCaja(1), t.numero ? QStringLiteral("12.5") : QStringLiteral("18.4"));

            // The weight of the piece on show (KilosAnimal + Enter) is stamped on it.
            ejecutar(QStringLiteral("UPDATE V_MV_TROPA_CUARTEODESP SET KG = 59.9 WHERE ID = 2"));
            confirmar(0, QStringLiteral("C2"));
            escribir(campo(5), t);
            esperarRespuesta(t, kPesoMenor);
            QTest::keyClick(campo(5), Qt::Key_Return);
            EXPECT_TRUE(dialogos.allConsumed());
            EXPECT_EQ(texto(QStringLiteral("SELECT KG FROM V_MV_TROPA_CUARTEODESP WHERE ID = 2")),
                      t.numero ? QStringLiteral("12.5") : QStringLiteral("59.9"));
        }
        pantalla.reset();
        LiberarGDB();
    }
}

TEST_P(NumerosEmpaque, EnModoEdicionLaCeldaKg)
{
    abrir(QStringLiteral("Edita"));
    for (const TextoTecleado& t : kTextosTecleados) {
        SCOPED_TRACE(t.texto);
        ejecutar(QStringLiteral("UPDATE V_MV_TROPA_EMPAQUE SET KG = 18.4 WHERE ID = 1"));
        cargarOrden(QStringLiteral("1"));
        corregirCeldaKg(1, t);
        EXPECT_EQ(kgCaja(1), t.numero ? QStringLiteral("12.5") : QStringLiteral("18.4"));
    }
}

INSTANTIATE_TEST_SUITE_P(Perfiles, NumerosEmpaque, ::testing::Values("es", "en"),
                         [](const auto& info) { return info.param; });

} // namespace
