#pragma once
// The controls a station screen shows the piece just read with: its lot, sheet,
// side, sequence, weight, category, species, description, slaughter date and
// stock identity. The screen owns and lays them out; `mostrar` fills them the
// same way on both station screens.
#include "stations/comun/ValidacionPieza.h"

class QLabel;
class QLineEdit;

struct ControlesPieza {
    QLabel* tropa = nullptr;
    QLabel* planilla = nullptr;
    QLabel* lado = nullptr;
    QLabel* secuencia = nullptr;
    QLabel* kg = nullptr;
    QLabel* kgTotal = nullptr; // the first of the run's weight totals
    QLabel* categoria = nullptr;
    QLabel* especie = nullptr;
    QLabel* descripcion = nullptr;
    QLabel* fechaFaena = nullptr;
    QLabel* idStock = nullptr;
    QLineEdit* lote = nullptr;  // the run's lot field: takes the piece's lot while empty
    QLineEdit* kilos = nullptr; // the piece's weight field

    // A detail read before the stock row leaves the date and identity shown;
    // `kilos` takes the piece's weight (Detalle::pesoPieza).
    void mostrar(const ValidacionPieza::Detalle& d) const;
};
