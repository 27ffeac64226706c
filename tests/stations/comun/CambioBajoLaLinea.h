#pragma once
// What another program does to the file under a station whose operator chose
// the line of row A (recorded after plant IT's copy), and the boxes the station
// then shows for the act on that line: the act reaches the row only as the line
// shows it, or the station loads its list first when it sees the restore. Both
// stations' grids are tried with the same changes.
#include "MientrasPregunta.h"
#include "TestDialogs.h"
#include <QString>
#include <functional>
#include <optional>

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
