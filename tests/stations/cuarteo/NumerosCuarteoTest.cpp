// Every path a weight is typed on at the quartering station, in both modes and
// under both regional profiles, with the one table of texts both stations answer
// alike (tests/stations/comun/TextosTecleados.h).
//
// The demo: run 2 (lot 1002) is open with output pieces id 9 to 13 and stock
// halves 41 to 43 (keys D201, I201, D202); weight limits 1 and 300 kg.
#include "EstacionEnPrueba.h"
#include "../comun/TextosTecleados.h"
#include <QTreeWidget>

namespace {

const QString kEdita = QStringLiteral("@ParametroAdicional=Edita;");

class NumerosCuarteo : public NumerosEnPantalla<EstacionEnPrueba> {
protected:
    QString kg(int id) { return texto(QStringLiteral("SELECT KG FROM V_MV_TROPA_CUARTEODESP WHERE ID = %1").arg(id)); }
};

TEST_P(NumerosCuarteo, ConfirmaPesadaReimprimirModificarYPesoDeEntrada)
{
    frmCuartDesp& p = abrir();
    for (const TextoTecleado& t : kTextosTecleados) {
        SCOPED_TRACE(t.texto);
        // "Confirma Pesada": a new piece of 12.5 kg, or nothing.
        const long antes = piezasDe(2);
        campo(3)->setText(QStringLiteral("10110"));
        escribir(campo(2), t);
        esperarRespuesta(t, kPesoMenor);
        p.CmdAgregar->click();
        EXPECT_TRUE(dialogos.allConsumed());
        EXPECT_EQ(piezasDe(2), antes + (t.numero ? 1 : 0));
        if (t.numero) {
            EXPECT_EQ(texto(QStringLiteral("SELECT KG FROM V_MV_TROPA_CUARTEODESP WHERE IDPREPARACION = 2 ORDER BY ID DESC")),
                      QStringLiteral("12.5"));
        }

        // "Reimprimir/Modificar" on a clicked row: its new weight, or nothing stored
        // (an empty field only reprints). The row's weight put back, and the run
        // loaded again to show it so.
        ejecutar(QStringLiteral("UPDATE V_MV_TROPA_CUARTEODESP SET KG = 58.2 WHERE ID = 10"));
        p.CmdIniciar->click();
        clic(2);
        escribir(campo(2), t);
        esperarRespuesta(t, QString());
        control<QPushButton>("cmdReimprimirUno")->click();
        EXPECT_TRUE(dialogos.allConsumed());
        EXPECT_EQ(kg(10), t.numero ? QStringLiteral("12.5") : QStringLiteral("58.2"));

        // The entry weight of the half on show (KilosAnimal + Enter); the run
        // holds it already, so its stamp stays as it was.
        escribir(campo(5), t);
        esperarRespuesta(t, kPesoMenor);
        QTest::keyClick(campo(5), Qt::Key_Return);
        EXPECT_TRUE(dialogos.allConsumed());
        EXPECT_EQ(p.CampoInvalido, !t.numero);

        // "Agregr/Modif" with the same entry weight: a text that is no weight
        // gets the answer Enter gave it (an empty field joins a piece without
        // a weight, as always; this one is listed already, so nothing changes).
        escribir(campo(5), t);
        esperarRespuesta(t, QString());
        p.CmdOtro->click();
        EXPECT_TRUE(dialogos.allConsumed());
    }
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM V_MV_TROPA_STOCK WHERE KgCuarteoIngreso = 12.5")), 0);
}

// "Agregr/Modif" on a free half of the run's lot on show (44), not listed yet:
// it joins with its entry weight as typed (empty: none given), or the text is
// refused as Enter refuses it and nothing is stored.
TEST_P(NumerosCuarteo, AgregrModifUneLaMediaConSuPesoDeEntrada)
{
    frmCuartDesp& p = abrir();
    auto* lista = control<QTreeWidget>("ListVTropas");
    const int lineas = lista->topLevelItemCount();
    for (const TextoTecleado& t : kTextosTecleados) {
        SCOPED_TRACE(t.texto);
        // The half free and off the list again, as "Borrar" leaves it.
        ejecutar(QStringLiteral("UPDATE V_MV_TROPA_STOCK SET NROREMITO = '', KgCuarteoIngreso = 77 WHERE ID = 44"));
        while (lista->topLevelItemCount() > lineas)
            delete lista->topLevelItem(lineas);
        control<QLabel>("lbltropa")->setText(QStringLiteral("1002"));
        control<QLabel>("lblIdSTock")->setText(QStringLiteral("44"));
        escribir(campo(5), t);
        esperarRespuesta(t, QString());
        p.CmdOtro->click();
        EXPECT_TRUE(dialogos.allConsumed());
        const bool une = t.numero || !*t.texto;
        EXPECT_EQ(lista->topLevelItemCount(), lineas + (une ? 1 : 0));
        EXPECT_EQ(texto(QStringLiteral("SELECT NROREMITO FROM V_MV_TROPA_STOCK WHERE ID = 44")),
                  une ? QStringLiteral("2") : QString());
        EXPECT_EQ(texto(QStringLiteral("SELECT KgCuarteoIngreso FROM V_MV_TROPA_STOCK WHERE ID = 44")),
                  t.numero ? QStringLiteral("12.5") : une ? QStringLiteral("0") : QStringLiteral("77"));
    }
}

TEST_P(NumerosCuarteo, EnModoEdicionLaCeldaKgYConfirmaPesada)
{
    frmCuartDesp& p = abrir(kEdita);
    QPushButton* cargar = control<QPushButton>("CmdIniciar");
    for (const TextoTecleado& t : kTextosTecleados) {
        SCOPED_TRACE(t.texto);
        // The Kg cell typed over, then "Confirmar Modificacion".
        ejecutar(QStringLiteral("UPDATE V_MV_TROPA_CUARTEODESP SET KG = 62 WHERE ID = 9"));
        cargar->click();
        corregirCeldaKg(1, t);
        EXPECT_EQ(kg(9), t.numero ? QStringLiteral("12.5") : QStringLiteral("62"));

        // "Confirma Pesada" corrects the clicked row's weight.
        ejecutar(QStringLiteral("UPDATE V_MV_TROPA_CUARTEODESP SET KG = 58.2 WHERE ID = 10"));
        cargar->click();
        clic(2);
        escribir(campo(2), t);
        esperarRespuesta(t, kPesoMenor);
        p.CmdAgregar->click();
        EXPECT_TRUE(dialogos.allConsumed());
        EXPECT_EQ(kg(10), t.numero ? QStringLiteral("12.5") : QStringLiteral("58.2"));
    }
}

INSTANTIATE_TEST_SUITE_P(Perfiles, NumerosCuarteo, ::testing::Values("es", "en"),
                         [](const auto& info) { return info.param; });

} // namespace
