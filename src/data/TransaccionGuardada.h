#pragma once
// A transaction on a connection object, held so that every way out of the code
// that opened it ends it: Confirmar sends "COMMIT TRANSACTION"; leaving without it
// (an early return, an error, the operator's Abort) sends "ROLLBACK TRANSACTION".
//
//   TransaccionGuardada t(gDB());
//   if (!t.Iniciar())                  // "BEGIN TRANSACTION"
//       return RechazoDe(gDB(), &t);   // nothing written: the operation ends here
//   gDB().EjecutaConsultaSQL(insert);  // ... test gDB().gCnn.Errors() ...
//   t.Confirmar();
//
// A transaction that cannot begin writes nothing: when the BEGIN fails (another
// program holds the write lock past the command time-out, the link is lost), the
// guard holds a transaction that never began, and every statement sent on the
// connection object until the guard ends is refused unsent with the BEGIN's
// error; Confirmar commits nothing. The operation stops on Iniciar's answer, so
// the operator reads why the database did not begin it.
//
// A batch that opens the transaction itself ("BEGIN TRANSACTION " + lines) calls
// MarcarAbierta() before it is sent; when that batch fails, the transaction is
// refused the same way (the connection object knows it opened none).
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

    // Begins the transaction, or joins the one open on the object. False when it
    // did not begin (or the transaction joined can write nothing more): the
    // connection's errors say why, and the operation must end without writing.
    [[nodiscard]] bool Iniciar();
    void MarcarAbierta();
    // Commits (a joined guard leaves that to the outer one). False when there was
    // nothing open to commit (the transaction was already rolled back, lost with
    // the link, or never began), or when the commit was refused: then it is
    // rolled back, and the connection's errors say why, the first in the
    // program's own words (kConfirmacionRechazada when the engine gave only its
    // own text).
    bool Confirmar();
    // Rolls back. What the caller reads in the error collection is left as it was,
    // so a rollback that finds nothing to undo does not look like a new failure.
    void Deshacer();
    // The guard holds a transaction (one that never began is none).
    bool Abierta() const;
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
