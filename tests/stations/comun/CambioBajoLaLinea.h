#pragma once
// What another program does to the file under a station whose operator chose
// the line of row A (recorded after plant IT's copy), and the boxes the station
// then shows for the act on that line: the act reaches the row only as the line
// shows it, or the station loads its list first when it sees the restore. Both
// stations' grids are tried with the same changes, and with another program's
// work before the operator's press (ObraAjena): only what changed the list the
// screen shows has it loaded again.
#include "ManosAjenas.h"
#include "MientrasPregunta.h"
#include "TestDialogs.h"
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace cambio_bajo_la_linea {

inline const QString kPregunta = QStringLiteral("Esta seguro de borrar el registro seleccionado?");
// What the operator is told when the station loaded its list again at a press,
// and when an act found its line no longer in the file as shown.
inline const QString kRecargada = QStringLiteral("Otro programa cambio la base de datos: se cargo la lista de nuevo.");
inline const QString kCambiada = QStringLiteral("La lista cambio: la linea elegida ya no esta en la base de datos como se muestra.");

enum class Cambio {
    Restore,                     // a restore of the copy, then another station's row C in A's place
    Correccion,                  // another station corrected A's weight
    RestoreEnLaPregunta,         // the restore and C while the operator reads the delete question
    RestoreEnLaPreguntaMismoPeso // the same, C weighing what A weighed
};
struct UnCambio {
    Cambio cambio;
    const char* como;
};
inline constexpr UnCambio kCambios[] = {
    {Cambio::Restore, "a restore, then another station's row"},
    {Cambio::Correccion, "another station corrected the row"},
    {Cambio::RestoreEnLaPregunta, "a restore while the question is up"},
    {Cambio::RestoreEnLaPreguntaMismoPeso, "a restore while the question is up, C of A's weight"},
};

// Another program's work on the file before the operator's next press, which
// moves the engine's schema version as plant IT's restore does, and what the
// press does then: loads the run again and does nothing else, when the file no
// longer holds the run as the screen shows it; otherwise it is done, no box.
struct ObraAjena {
    std::string nombre;
    std::function<void()> hacer;
    int recargada; // the rows of the run in the file once loaded again; 0: the act is done
};
// The works that leave every row as it was, on `archivo`, whose station records
// into `tabla`: they cost the operator nothing.
inline std::vector<ObraAjena> ObrasSinCambioDeFilas(const QString& archivo, const QString& tabla)
{
    const struct {
        const char* nombre;
        const char* sql; // %1: the station's table
    } obras[] = {
        {"VACUUM", "VACUUM"},
        {"CREATE INDEX", "CREATE INDEX IX_OTRO_PROGRAMA ON %1 (KG)"},
        {"ANALYZE", "ANALYZE"},
        {"CREATE TRIGGER", "CREATE TRIGGER TR_OTRO_PROGRAMA AFTER UPDATE ON %1 BEGIN SELECT 1; END"},
    };
    std::vector<ObraAjena> lista;
    for (const auto& o : obras) {
        const QByteArray sql = QString::fromLatin1(o.sql).arg(tabla).toUtf8();
        lista.push_back({o.nombre, [archivo, sql] { ASSERT_TRUE(OtroProgramaEjecuta(archivo, sql.constData())); }, 0});
    }
    return lista;
}
// Plant IT's restore of a copy of `archivo` as it is now, changed by another
// program's `sql` first.
inline void RestaurarCopiaCon(const QString& archivo, const char* sql)
{
    const QString otra = archivo + QStringLiteral(".otra");
    ASSERT_TRUE(CopiaPorElMotor(archivo, otra));
    ASSERT_TRUE(OtroProgramaEjecuta(otra, sql));
    ASSERT_TRUE(CopiaPorElMotor(otra, archivo));
}
// What the press after `obra` left: the boxes expected all shown, the grid as
// the file holds it, and either the run loaded again (no label: `impresas`
// labels since the press) or the act done with no box and a label.
inline void ComprobarTrasLaObra(const ObraAjena& obra, const TestDialogs& dialogos, const QStringList& enLaGrilla,
                                const QStringList& enElArchivo, long impresas)
{
    EXPECT_TRUE(dialogos.allConsumed());
    EXPECT_EQ(enLaGrilla, enElArchivo);
    if (obra.recargada) {
        EXPECT_EQ(enElArchivo.size(), obra.recargada);
        EXPECT_EQ(impresas, 0) << "no label";
        return;
    }
    EXPECT_GT(impresas, 0);
    EXPECT_TRUE(dialogos.shown().empty()) << qPrintable(dialogos.shown().front().text);
}

// The operator's act on A's line.
struct Acto {
    const char* nombre;
    std::function<void()> hacer;
    bool pregunta; // asks the delete question before it writes
};

inline bool enLaPregunta(Cambio cambio)
{
    return cambio == Cambio::RestoreEnLaPregunta || cambio == Cambio::RestoreEnLaPreguntaMismoPeso;
}

// The other program's part, done now or armed for the delete question in
// `entretanto`, and the boxes the act on A's line shows, scripted in `dialogos`.
// `pregunta`: the act asks the delete question before it writes. `pesoC`: what
// C weighs.
struct LaOtraParte {
    std::function<void()> restaurar;                    // plant IT's restore of the copy
    std::function<void(const QString& kg)> otraEstacion; // another station records C in A's place
    std::function<void()> corregir;                     // another station corrects A's weight
};
inline void cambiar(Cambio cambio, bool pregunta, const LaOtraParte& otra, const QString& pesoC, TestDialogs& dialogos,
                    std::optional<MientrasPregunta>& entretanto)
{
    switch (cambio) {
    case Cambio::Restore:
        otra.restaurar();
        otra.otraEstacion(pesoC);
        // The station sees the restore at the press: nothing of the act is done.
        dialogos.expectMessage(ui::vbOK, kRecargada);
        return;
    case Cambio::Correccion:
        otra.corregir();
        if (pregunta)
            dialogos.expectMessage(ui::vbYes, kPregunta);
        dialogos.expectMessage(ui::vbOK, kCambiada);
        return;
    case Cambio::RestoreEnLaPregunta:
    case Cambio::RestoreEnLaPreguntaMismoPeso:
        entretanto.emplace(kPregunta, [&otra, pesoC] {
            otra.restaurar();
            otra.otraEstacion(pesoC);
        });
        dialogos.expectMessage(ui::vbYes, kPregunta);
        dialogos.expectMessage(ui::vbOK, kRecargada);
        return;
    }
}

} // namespace cambio_bajo_la_linea
