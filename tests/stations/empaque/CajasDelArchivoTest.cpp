// The packing station's boxes against what the file holds once another program
// changed it under the station: plant IT's backup and restore with the engine's
// own tools, another station's box recorded in the place of one the restore
// took away, another station's correction of a box. An act on a box's line
// ("Borrar", "Reimprimir/Modificar", "Confirma Pesada" on the box chosen)
// reaches the box only as the line shows it, or the station loads the order
// first when it sees the restore at the press.
//
// The demo: packing order 1 is open with boxes 1 (18,4 kg) and 2, sequences 1
// and 2; the next box recorded is id 3, sequence 3.
#include "ArchivoDeBase.h"
#include "EmpaqueEnPrueba.h"
#include "../comun/CambioBajoLaLinea.h"
#include <QCheckBox>
#include <functional>
#include <optional>

namespace {

using namespace cambio_bajo_la_linea;

class CajasDelArchivo : public EmpaqueEnPrueba {
protected:
    QStringList enElArchivo() { return lineasEnElArchivo(QStringLiteral("V_MV_TROPA_EMPAQUE"), 1); }
    long etiquetas() { return long(QDir(salida()).entryList({QStringLiteral("*.pdf")}, QDir::Files).size()); }
    // A box of article 20101 with 2 pieces, "Confirma Pesada".
    void caja(const char* kilos)
    {
        campo(3)->setText(QStringLiteral("20101"));
        campo(8)->setText(QStringLiteral("2"));
        campo(2)->setText(QString::fromLatin1(kilos));
        pantalla->CmdAgregar->click();
    }
    QString copia() const { return db.file() + QStringLiteral(".copia"); }
    // The screen opened anew, printing labels, on the file put back as
    // `original` holds it; plant IT's copy of the file, then boxes A (14,4 kg)
    // and B (15,5 kg) recorded and labelled.
    void deNuevoConDosCajas(const QString& original)
    {
        pantalla.reset();
        LiberarGDB();
        ASSERT_TRUE(CopiaPorElMotor(original, db.file()));
        frmEmpaque2024& p = abrir();
        p.ChkImprimir->setChecked(true);
        ASSERT_TRUE(CopiaPorElMotor(db.file(), copia()));
        caja("14,4");
        caja("15,5");
        ASSERT_EQ(lineasEnLaGrilla(), (QStringList{QStringLiteral("1/1/18.4"), QStringLiteral("2/2/9.75"),
                                                   QStringLiteral("3/3/14.4"), QStringLiteral("4/4/15.5")}));
    }
    // Another station records box C (16,6 kg, or as much as A weighed): after a
    // restore it takes the identity and sequence A had.
    void cajaDeOtraEstacion(const QString& kg = QStringLiteral("16.6"))
    {
        ejecutar(QStringLiteral("INSERT INTO V_MV_TROPA_EMPAQUE (IDPREPARACION, SECUENCIA, IDARTICULO, KG, BULTOS) "
                                "VALUES (1, 3, '                    20101', %1, 2)").arg(kg));
        ASSERT_EQ(cuenta(QStringLiteral("SELECT ID FROM V_MV_TROPA_EMPAQUE WHERE KG = %1 AND SECUENCIA = 3").arg(kg)), 3);
    }
};

// Another program's VACUUM, index, ANALYZE or trigger before the operator's next
// press leaves every box the grid shows as it was: the press is done with no box.
// "Confirma Pesada" (the weight's Enter) records a new box and prints its label,
// the keyboard staying on the weight for the next one; "Reimprimir/Modificar"
// on A's box prints its label again. A restore that changed what the screen
// shows (the copy taken before A and B; a copy whose order no longer holds the
// input piece 2 it lists) has the press load the order as the file holds it,
// say so, and do nothing else.
TEST_F(CajasDelArchivo, SoloUnaListaQueElArchivoYaNoTieneDejaElActoSinHacer)
{
    const QString original = db.file() + QStringLiteral(".original");
    ASSERT_TRUE(CopiaPorElMotor(db.file(), original));
    std::vector<ObraAjena> obras = ObrasSinCambioDeFilas(db.file(), QStringLiteral("V_MV_TROPA_EMPAQUE"));
    obras.push_back({"a restore of the older copy", [&] { ASSERT_TRUE(CopiaPorElMotor(copia(), db.file())); }, 2});
    obras.push_back({"a restore of a copy without input piece 2",
                     [&] {
                         RestaurarCopiaCon(db.file(),
                                           "UPDATE V_MV_TROPA_CUARTEODESP SET IDCOMPROBANTE = NULL, TC = NULL WHERE ID = 2");
                     },
                     4});
    const struct {
        const char* nombre;
        std::function<void()> elegir; // before the other program's work
        std::function<void()> hacer;
        QString ultima; // the last box in the file once done
        bool enKilos;   // once done, the keyboard is on the weight
    } actos[] = {
        {"Confirma Pesada, a new box", [] {},
         [&] {
             campo(3)->setText(QStringLiteral("20101"));
             campo(8)->setText(QStringLiteral("2"));
             confirmar(2, QStringLiteral("17"));
         },
         QStringLiteral("5/5/17"), true},
        {"Reimprimir/Modificar on A's box", [&] { clic(filaDe(3)); }, [&] { pantalla->cmdReimprimirUno->click(); },
         QStringLiteral("4/4/15.5"), false},
    };
    for (const ObraAjena& obra : obras) {
        for (const auto& acto : actos) {
            SCOPED_TRACE(obra.nombre + ": " + acto.nombre);
            deNuevoConDosCajas(original);
            const long impresas = etiquetas();
            acto.elegir();
            obra.hacer();
            if (obra.recargada)
                dialogos.expectMessage(ui::vbOK, kRecargada);
            acto.hacer();
            ComprobarTrasLaObra(obra, dialogos, lineasEnLaGrilla(), enElArchivo(), etiquetas() - impresas);
            if (!obra.recargada) {
                EXPECT_EQ(enElArchivo().last(), acto.ultima);
                if (acto.enKilos) {
                    EXPECT_TRUE(campo(2)->hasFocus());
                }
            }
            dialogos.clear();
        }
    }
}

// Plant IT's copy, boxes A (14,4 kg) and B (15,5 kg) labelled, then the file
// holds box C in A's place: a restore and another station's box (seen at the
// press: the order is loaded first), another station's correction of A's
// weight (the act's statement finds A is not as shown), or a restore while the
// operator reads the delete question, C weighing what A weighed too (the station
// looks again after the answer and loads the order first). C stays as weighed,
// no label prints, the
// operator is told, and the grid shows the file.
TEST_F(CajasDelArchivo, UnActoSobreUnaCajaQueElArchivoYaNoTieneNoTocaLaCajaNueva)
{
    const Acto actos[] = {
        {"Borrar", [&] { pantalla->CmdBorrarCuarteo->click(); }, true},
        {"Reimprimir/Modificar with the box's weight", [&] { pantalla->cmdReimprimirUno->click(); }, false},
        {"Confirma Pesada on the box chosen", [&] { caja("17"); }, false},
    };
    const QString original = db.file() + QStringLiteral(".original");
    ASSERT_TRUE(CopiaPorElMotor(db.file(), original));
    const LaOtraParte otra{
        [&] { ASSERT_TRUE(CopiaPorElMotor(copia(), db.file())); },
        [&](const QString& kg) { cajaDeOtraEstacion(kg); },
        [&] { ejecutar(QStringLiteral("UPDATE V_MV_TROPA_EMPAQUE SET KG = 16.6 WHERE ID = 3")); },
    };
    for (const auto& [cambio, como] : kCambios) {
        for (const Acto& a : actos) {
            if (enLaPregunta(cambio) && !a.pregunta)
                continue;
            const QString pesoC = cambio == Cambio::RestoreEnLaPreguntaMismoPeso ? QStringLiteral("14.4") : QStringLiteral("16.6");
            SCOPED_TRACE(std::string(como) + ": " + a.nombre);
            deNuevoConDosCajas(original);
            const long impresas = etiquetas();
            ASSERT_GT(impresas, 0) << "A's and B's labels";
            // The operator chooses A's line; then the file changes under the station.
            clic(filaDe(3));
            std::optional<MientrasPregunta> entretanto;
            cambiar(cambio, a.pregunta, otra, pesoC, dialogos, entretanto);
            a.hacer();
            EXPECT_TRUE(dialogos.allConsumed());
            EXPECT_EQ(fila(QStringLiteral("SELECT ID, SECUENCIA, KG FROM V_MV_TROPA_EMPAQUE WHERE ID = 3")),
                      QStringLiteral("3/3/") + pesoC)
                << "C as weighed";
            EXPECT_EQ(etiquetas(), impresas) << "no label";
            EXPECT_EQ(lineasEnLaGrilla(), enElArchivo());
            dialogos.clear();
        }
    }
}

} // namespace
