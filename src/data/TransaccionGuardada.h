#pragma once
// A transaction on a connection object, held so that every way out of the code
// that opened it ends it: Confirmar sends "COMMIT TRANSACTION"; leaving without it
// (an early return, an error, the operator's Abort) sends "ROLLBACK TRANSACTION".
//
//   TransaccionGuardada t(gDB());
//   t.Iniciar();                       // "BEGIN TRANSACTION"
//   gDB().EjecutaConsultaSQL(insert);  // ... test gDB().gCnn.Errors() ...
//   t.Confirmar();
//
// A batch that opens the transaction itself ("BEGIN TRANSACTION " + lines) calls
// MarcarAbierta() before it is sent.
//
// Joining: a guard begun while another guard holds a transaction open on the same
// connection object joins it instead of nesting. Its Confirmar sends nothing (the
// outer guard commits); its Deshacer rolls the whole outer transaction back at
// once, so a save made of several parts never keeps half of itself. The outer
// guard then reads Abierta() false and its Confirmar commits nothing.
class DB_Dll;

class TransaccionGuardada {
public:
    explicit TransaccionGuardada(DB_Dll& db);
    ~TransaccionGuardada();
    TransaccionGuardada(const TransaccionGuardada&) = delete;
    TransaccionGuardada& operator=(const TransaccionGuardada&) = delete;

    void Iniciar();
    void MarcarAbierta();
    // Commits (a joined guard leaves that to the outer one). False when there was
    // nothing open to commit (the transaction was already rolled back, or lost with
    // the link), or when the commit was refused: then it is rolled back, and the
    // connection's errors say why.
    bool Confirmar();
    // Rolls back. What the caller reads in the error collection is left as it was,
    // so a rollback that finds nothing to undo does not look like a new failure.
    void Deshacer();
    bool Abierta() const { return m_abierta; }
    // This guard joined a transaction another guard holds.
    bool Unida() const { return m_exterior != nullptr; }

    // A guard holds a transaction open on the connection object.
    static bool HayAbierta(const DB_Dll& db);

private:
    // Joins the transaction open on the object, if any; true when it did.
    bool Unirse();

    DB_Dll& m_db;
    bool m_abierta = false;
    TransaccionGuardada* m_exterior = nullptr; // the guard this one joined
};
