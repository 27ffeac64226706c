#pragma once
// What a weighing station's screen shows of its run (the grid of recorded rows,
// the list of input pieces, the run's state) was read from the database at one
// moment. When the database is put back under the screen (another program's
// `.restore`, or the connection opened again on a file that holds other rows),
// what it shows is no longer so, and an act chosen on it would reach other rows
// than the operator saw. Each station screen keeps one of these, noting the
// connection's count of such events (DB_Dll::Reemplazos) as it loads its run;
// before each operator's act it looks again, and when the count moved the run
// is loaded again before the operator acts.
#include "data/Rechazo.h"
#include <functional>
#include <vector>

class DB_Dll;

class VigenciaLista {
public:
    // The run is being loaded now, as the file holds it.
    void Cargada(DB_Dll& db);
    // Before an operator's act (FormularioKit::pantallaAlDia): true when the
    // database was not put back since the run was loaded. Otherwise the run is
    // loaded again (`recargar`, which notes it loaded), the operator is told so
    // (AvisoRecargada), and false: the act, chosen on the list as it was, is
    // not done.
    bool AlDia(DB_Dll& db, const std::function<void()>& recargar);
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
    long m_reemplazos = 0;
    long m_reconexiones = 0;
};
