#pragma once
// What tells the two weighing stations apart where they share an operation: the
// tables a station records into, the mark its run headers carry, and the
// station that holds the pieces it takes (MarcasStock).
#include "MarcasStock.h"
#include <QString>

struct TablasEstacion {
    QString piezas;        // the weighed rows
    QString cabecera;      // the run headers
    QString fuente;        // the source named by a run-time error
    QString controladoPor; // CONTROLADOPOR of a header just created
    MarcasStock::Estacion estacion = MarcasStock::Estacion::Cuarteo;

    static TablasEstacion Cuarteo();
    static TablasEstacion Empaque();
};
