#pragma once
// What a weighing station's screen shows of its run (the grid of recorded rows,
// the list of input pieces, the run's state) was read from the database at one
// moment. When the database is put back under the screen (another program's
// `.restore`, or the connection opened again on a file that holds other rows),
// what it shows may no longer be so, and an act chosen on it would reach other
// rows than the operator saw. Each station screen keeps one of these, noting the
// connection's count of such events (DB_Dll::Reemplazos) as it loads its run;
// before each operator's act it looks again. The count moves on more than a
// restore: another program's VACUUM, index, ANALYZE or trigger moves the
// engine's schema version as a `.restore` does, and leaves every row as it was.
// So when the count moved, what the screen shows (ListaMostrada) is held against
// the file: still so, the new count is noted and the act goes on; otherwise the
// run is loaded again before the operator acts.
#include "DescripcionEstacion.h"
#include "ListaMostrada.h"
#include "data/Rechazo.h"
#include <functional>
#include <vector>

class DB_Dll;

class VigenciaLista {
public:
    // The screen of `estacion`'s runs.
    explicit VigenciaLista(const DescripcionEstacion& estacion) : m_estacion(estacion) {}

    // The run is being loaded now, as the file holds it.
    void Cargada(DB_Dll& db);
    // Before an operator's act (FormularioKit::pantallaAlDia): true when the
    // database was not put back since the run was loaded or last found as shown,
    // or when the file still holds what the screen shows (`mostrada`, asked only
    // then). Otherwise the run is loaded again (`recargar`, which notes it
    // loaded), the operator is told so (AvisoRecargada), and false: the act,
    // chosen on the list as it was, is not done. A look at the file that fails
    // tells nothing of it: the run is loaded again.
    bool AlDia(DB_Dll& db, const std::function<ListaMostrada()>& mostrada, const std::function<void()>& recargar);
    // After an act: its statements met a lost link and the connection was
    // opened again since the run was loaded (the lost-link box told the
    // operator). Asks the database nothing.
    bool Reconectada(const DB_Dll& db) const;

    // Shows the refusal of an act on a grid line; after one that says the list
    // changed (LineaMostrada::ListaCambiada) the run is loaded again.
    static void MostrarRechazo(const Rechazo& aviso, const std::function<void()>& recargar);
    // Whether the refusals an act gave include the list having changed.
    static bool ListaCambiada(const std::vector<Rechazo>& avisos);

    // "Otro programa cambio la base de datos ...": the list was loaded again
    // instead of doing what was asked.
    static Rechazo AvisoRecargada();

private:
    DescripcionEstacion m_estacion;
    long m_reemplazos = 0;
    long m_reconexiones = 0;
};
