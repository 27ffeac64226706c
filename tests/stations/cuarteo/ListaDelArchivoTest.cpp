// The station's grid against what the file holds once another program changed
// it under the station: plant IT's backup and restore with the engine's own
// tools (the README's way), another station's piece recorded in the place of
// one the restore took away, another station's correction of a piece. The
// station shows what the file holds before the operator's next act, and an act
// on a line reaches the piece only as the line shows it: never the piece
// recorded in its place, and no label for a weight the piece does not have.
//
// The demo: run 2 (lot 1002) is open with output pieces id 9 to 13, sequences
// 1 to 5; the next piece recorded is id 14, sequence 6.
#include "ArchivoDeBase.h"
#include "EstacionEnPrueba.h"
#include "../comun/CambioBajoLaLinea.h"
#include <QPushButton>
#include <functional>

namespace {

using namespace cambio_bajo_la_linea;

class ListaDelArchivo : public EstacionEnPrueba {
protected:
    QStringList enLaGrilla() const { return lineasEnLaGrilla(); }
    QStringList enElArchivo() { return lineasEnElArchivo(QStringLiteral("V_MV_TROPA_CUARTEODESP"), 2); }
    // Plant IT's copy of the file with the engine's backup, then pieces A
    // (44,4 kg) and B (45,5 kg) recorded, their labels printed.
    void copiaYDosPiezas()
    {
        ASSERT_TRUE(CopiaPorElMotor(db.file(), copia()));
        confirmar(QStringLiteral("10110"), QStringLiteral("44,4"));
        confirmar(QStringLiteral("10110"), QStringLiteral("45,5"));
        ASSERT_EQ(enLaGrilla().mid(5), (QStringList{QStringLiteral("14/6/44.4"), QStringLiteral("15/7/45.5")}));
        ASSERT_EQ(etiquetas.size(), 2u);
    }
    // The screen opened anew on the file put back as `original` holds it, then
    // copiaYDosPiezas.
    void deNuevoConDosPiezas(const QString& original)
    {
        pantalla.reset();
        LiberarGDB();
        ASSERT_TRUE(CopiaPorElMotor(original, db.file()));
        etiquetas.clear();
        abrir();
        copiaYDosPiezas();
    }
    // Plant IT's restore of that copy with the engine's own restore.
    void restaurar() { ASSERT_TRUE(CopiaPorElMotor(copia(), db.file())); }
    // Another station records piece C (46,6 kg, or as much as A weighed): after
    // the restore it takes the identity and sequence A had.
    void piezaDeOtraEstacion(const QString& kg = QStringLiteral("46.6"))
    {
        ejecutar(QStringLiteral("INSERT INTO V_MV_TROPA_CUARTEODESP (IDPREPARACION, IDTROPA, IDPLANILLA, SECUENCIA, IDARTICULO, KG) "
                                "VALUES (2, 1002, 502, 6, '                    10110', %1)").arg(kg));
        ASSERT_EQ(cuenta(QStringLiteral("SELECT ID FROM V_MV_TROPA_CUARTEODESP WHERE KG = %1 AND SECUENCIA = 6").arg(kg)), 14);
    }
    QString copia() const { return db.file() + QStringLiteral(".copia"); }
};

// The README's restore with the station open, on the station's own next piece:
// the press after the restore loads the run as the file holds it (A and B are
// gone from the grid), says so and records nothing; pressed again, C is recorded
// with the identity and sequence A had, its label prints, and the grid shows
// the file.
TEST_F(ListaDelArchivo, TrasUnRestoreLaSiguientePesadaCargaPrimeroLaLista)
{
    abrir();
    copiaYDosPiezas();
    restaurar();
    dialogos.expectMessage(ui::vbOK, kRecargada);
    confirmar(QStringLiteral("10110"), QStringLiteral("46,6"));
    EXPECT_TRUE(dialogos.allConsumed());
    EXPECT_EQ(piezasDe(2), 5);
    EXPECT_EQ(etiquetas.size(), 2u);
    EXPECT_EQ(enLaGrilla(), enElArchivo());
    EXPECT_EQ(enLaGrilla().size(), 5);

    confirmar(QStringLiteral("10110"), QStringLiteral("46,6"));
    EXPECT_EQ(etiquetas.size(), 3u);
    EXPECT_EQ(pantalla->etiquetasPedidas.back(), 14);
    EXPECT_EQ(enElArchivo().last(), QStringLiteral("14/6/46.6"));
    EXPECT_EQ(enLaGrilla(), enElArchivo());
}

// Another program's VACUUM, index, ANALYZE or trigger before the operator's next
// press moves the engine's schema version as plant IT's restore does, but leaves
// the run as the screen shows it: the press is done as if nothing had happened,
// with no box. "Confirma Pesada" (the weight's Enter) records the piece and
// prints its label, and the keyboard stays on the weight for the next one (a
// load would have put it in the piece field, where the next weight typed was
// read as a piece key: a second box); "Reimprimir" prints A's label again. A
// restore that changed what the screen shows or the recording relies on (the
// older copy without A and B; a copy whose run no longer holds input piece 43;
// a copy without the run's header, which the recording took as open once)
// has the press load the run as the file holds it, say so, and do nothing else.
TEST_F(ListaDelArchivo, SoloUnaListaQueElArchivoYaNoTieneDejaElActoSinHacer)
{
    std::vector<ObraAjena> obras = ObrasSinCambioDeFilas(db.file(), QStringLiteral("V_MV_TROPA_CUARTEODESP"));
    obras.push_back({"a restore of the older copy", [&] { restaurar(); }, 5});
    obras.push_back({"a restore of a copy without input piece 43",
                     [&] { RestaurarCopiaCon(db.file(), "UPDATE V_MV_TROPA_STOCK SET NROREMITO = NULL WHERE ID = 43"); }, 7});
    obras.push_back({"a restore of a copy without the run's header",
                     [&] { RestaurarCopiaCon(db.file(), "DELETE FROM V_MV_TROPA_CUARTEO_CAB WHERE IDPREPARACION = 2"); }, 7});
    const struct {
        const char* nombre;
        std::function<void()> hacer;
        QString hecho; // the last piece in the file, and the identity of the last label, once done
        bool enKilos;  // once done, the keyboard is on the weight
    } actos[] = {
        {"Confirma Pesada",
         [&] {
             campo(3)->setText(QStringLiteral("10110"));
             campo(2)->setText(QStringLiteral("46,6"));
             campo(2)->setFocus();
             QTest::keyClick(campo(2), Qt::Key_Return);
         },
         QStringLiteral("16/8/46.6 16"), true},
        {"Reimprimir on A's line", [&] { pantalla->cmdreimprimirsolo->click(); }, QStringLiteral("15/7/45.5 14"), false},
    };
    const QString original = db.file() + QStringLiteral(".original");
    ASSERT_TRUE(CopiaPorElMotor(db.file(), original));
    for (const ObraAjena& obra : obras) {
        for (const auto& acto : actos) {
            SCOPED_TRACE(obra.nombre + ": " + acto.nombre);
            deNuevoConDosPiezas(original);
            clic(filaDe(14));
            obra.hacer();
            if (obra.recargada)
                dialogos.expectMessage(ui::vbOK, kRecargada);
            acto.hacer();
            ComprobarTrasLaObra(obra, dialogos, enLaGrilla(), enElArchivo(), long(etiquetas.size()) - 2);
            if (!obra.recargada) {
                EXPECT_EQ(enElArchivo().last() + QStringLiteral(" ") + QString::number(pantalla->etiquetasPedidas.back()), acto.hecho);
                if (acto.enKilos) {
                    EXPECT_TRUE(campo(2)->hasFocus());
                }
            }
            dialogos.clear();
        }
    }
}

// Each act on A's line once the file holds C in A's place: through a restore
// and another station's piece (the station sees the restore at the press and
// loads the run first), another station's correction of A's weight (the act's
// own statement finds the piece is not as the line shows), or a restore while
// the operator reads the delete question, C weighing what A weighed too (the
// answer holds only for what the screen still shows: the station looks again
// after it and loads the run first). C stays as weighed, no
// label prints for a weight the piece does not have, the operator is told, and
// the grid shows the file.
TEST_F(ListaDelArchivo, UnActoSobreUnaLineaQueElArchivoYaNoTieneNoTocaLaPiezaNueva)
{
    const Acto actos[] = {
        {"Borrar", [&] { pantalla->CmdBorrarCuarteo->click(); }, true},
        {"Reimprimir/Modificar with the line's weight", [&] { pantalla->cmdReimprimirUno->click(); }, false},
        {"Reimprimir/Modificar with 0",
         [&] {
             campo(2)->setText(QStringLiteral("0"));
             pantalla->cmdReimprimirUno->click();
         },
         true},
        {"Reimprimir", [&] { pantalla->cmdreimprimirsolo->click(); }, false},
    };
    const LaOtraParte otra{
        [&] { restaurar(); },
        [&](const QString& kg) { piezaDeOtraEstacion(kg); },
        [&] { ejecutar(QStringLiteral("UPDATE V_MV_TROPA_CUARTEODESP SET KG = 46.6 WHERE ID = 14")); },
    };
    const QString original = db.file() + QStringLiteral(".original");
    ASSERT_TRUE(CopiaPorElMotor(db.file(), original));
    for (const auto& [cambio, como] : kCambios) {
        for (const Acto& a : actos) {
            if (enLaPregunta(cambio) && !a.pregunta)
                continue;
            const QString pesoC = cambio == Cambio::RestoreEnLaPreguntaMismoPeso ? QStringLiteral("44.4") : QStringLiteral("46.6");
            SCOPED_TRACE(std::string(como) + ": " + a.nombre);
            deNuevoConDosPiezas(original);
            // The operator chooses A's line (its weight goes into the field);
            // then the file changes under the station.
            clic(filaDe(14));
            std::optional<MientrasPregunta> entretanto;
            cambiar(cambio, a.pregunta, otra, pesoC, dialogos, entretanto);
            a.hacer();
            EXPECT_TRUE(dialogos.allConsumed());
            EXPECT_EQ(fila(QStringLiteral("SELECT ID, SECUENCIA, KG FROM V_MV_TROPA_CUARTEODESP WHERE ID = 14")),
                      QStringLiteral("14/6/") + pesoC)
                << "C as weighed";
            EXPECT_EQ(etiquetas.size(), 2u) << "no label";
            EXPECT_EQ(enLaGrilla(), enElArchivo());
            dialogos.clear();
        }
    }
}

} // namespace
