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
class DB_Dll;

class TransaccionGuardada {
public:
    explicit TransaccionGuardada(DB_Dll& db);
    ~TransaccionGuardada();
    TransaccionGuardada(const TransaccionGuardada&) = delete;
    TransaccionGuardada& operator=(const TransaccionGuardada&) = delete;

    void Iniciar();
    void MarcarAbierta() { m_abierta = true; }
    void Confirmar();
    // Rolls back. What the caller reads in the error collection is left as it was,
    // so a rollback that finds nothing to undo does not look like a new failure.
    void Deshacer();
    bool Abierta() const { return m_abierta; }

private:
    DB_Dll& m_db;
    bool m_abierta = false;
};
