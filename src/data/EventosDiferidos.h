#pragma once
// While one of these lives, only the first recordset opened through DB_Dll pumps
// window events (what was already waiting, such as a click or a timer, runs at the
// same point as before); later ones leave them for later, and the outermost scope
// pumps them once when it ends. An operation made of many queries (a confirmation,
// a field's validation) then repaints once instead of once per query, and events
// still run before it returns.
class DB_Dll;

class EventosDiferidos {
public:
    explicit EventosDiferidos(DB_Dll& db);
    ~EventosDiferidos();
    // The step after a query: pumps window events unless a scope's first query
    // did already, in which case the scope's end pumps them.
    static void TrasConsulta(DB_Dll& db);
    EventosDiferidos(const EventosDiferidos&) = delete;
    EventosDiferidos& operator=(const EventosDiferidos&) = delete;

private:
    DB_Dll& m_db;
};
