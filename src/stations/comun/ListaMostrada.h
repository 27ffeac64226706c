#pragma once
// What a weighing station's screen shows of its run and what its acts rely on,
// to hold against the file: the recorded rows as the grid's lines show them
// (LineaMostrada), the input pieces its list shows held by the run, and whether
// the screen takes the run's header as open without reading it again. The
// screen fills it from its widgets; VigenciaLista asks the file whether it still
// holds it so once the database may have been put back.
//
// The file holds the list as shown when every line is there with the identity,
// sequence and weight it shows, every input piece listed is still held by the
// run, and a header taken as open is open. Rows the list does not show (another
// station's pieces recorded since, rows without article the grid leaves out)
// change nothing the screen shows or an act relies on: they are no difference.
#include "DescripcionEstacion.h"
#include "LineaMostrada.h"
#include "MarcasStock.h"
#include <functional>
#include <optional>
#include <vector>

class DB_Dll;

struct ListaMostrada {
    // An input piece the list shows: the row of `tabla` with identity `id`.
    struct Pieza {
        MarcasStock::Tabla tabla = MarcasStock::Tabla::Stock;
        qint64 id = 0;
    };

    qint64 preparacion = 0;            // the run on show; 0: none
    std::vector<LineaMostrada> lineas; // its recorded rows, as the grid shows them
    std::vector<Pieza> piezas;         // its input pieces, as the list shows them
    bool cabeceraAbierta = false;      // the screen takes the header as open without reading it again

    // The lines of rows 1 .. filas - 1 (row 0 is the heading), as `linea` reads
    // each; a row that shows no row (the empty last one) is left out.
    void DeFilas(int filas, const std::function<std::optional<LineaMostrada>(int fila)>& linea);

    // Whether the file holds the run as shown, read for `estacion`; nullopt when
    // a read failed (its error was handled as the data layer handles it).
    std::optional<bool> EnArchivo(DB_Dll& db, const DescripcionEstacion& estacion) const;
};
