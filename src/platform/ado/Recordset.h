#pragma once
// A recordset: the rows of a query, a current record, and (for updatable opens)
// adding, changing and deleting rows.
//
// Like ADO objects, a Recordset is a reference: copies share the same recordset,
// and a default-constructed one is a new, closed recordset (New ADODB.Recordset).
//
// The rows are read when the recordset opens; the cursor type only decides what
// may be done with them: forward-only cursors move forward only and report
// RecordCount -1 (unless the connection's CursorLocation is adUseClient, which,
// as in ADO, turns every open into a static cursor). Lock type adLockReadOnly
// refuses AddNew/Update/Delete (3251); any other lock type makes the recordset
// updatable when its columns come from one table.
//
// Failures: see Error.h (Errors filled, RuntimeError thrown).
#include "Enums.h"
#include "Field.h"
#include <QString>
#include <memory>

namespace ado {

class Connection;
namespace detail { struct RecordsetState; struct RowSet; }

class Recordset {
public:
    Recordset();

    // Opens the rows of `source` (a query, a batch whose first row-returning
    // statement gives the rows, or a table name) on the connection. cursorType and
    // lockType -1 keep the recordset's own settings (forward-only, read-only unless
    // set). A statement that returns no rows leaves the recordset closed (State 0).
    // Opening an open recordset throws 3705.
    void Open(const QString& source, const Connection& activeConnection,
              long cursorType = adOpenUnspecified, long lockType = adLockUnspecified,
              long options = adCmdUnspecified);
    // The same on a connection of its own, opened from a connection string.
    void Open(const QString& source, const QString& connectionString,
              long cursorType = adOpenUnspecified, long lockType = adLockUnspecified,
              long options = adCmdUnspecified);
    // Closing with an edit pending throws 3219 (call CancelUpdate or Update first);
    // closing a closed recordset throws 3704.
    void Close();
    long State() const; // adStateClosed / adStateOpen

    // BOF: before the first record; EOF_: after the last (the trailing underscore
    // because EOF is a C macro). Both are true on an empty recordset.
    bool BOF() const;
    bool EOF_() const;
    void MoveFirst();
    void MoveNext();     // at EOF throws 3021
    void MovePrevious(); // forward-only: throws 3219
    void MoveLast();
    void Move(long records);
    long RecordCount() const;      // -1 for forward-only server cursors
    long AbsolutePosition() const; // 1-based; -1 at BOF/EOF

    ado::Fields Fields() const;
    ado::Field Fields(int index) const;
    ado::Field Fields(const QString& name) const;
    ado::Field Fields(const char* name) const { return Fields(QString::fromUtf8(name)); }
    // The current record's value of column `index` (from 0), read in place: no
    // Field and no copy on the way, for loops that read every value of many rows.
    // The reference holds until the recordset moves, changes or closes. Fails as
    // Fields(index).Value() does.
    const Variant& ValueAt(int index) const;

    // Updatable recordsets. Moving with an edit pending saves it first, as ADO does.
    void AddNew();
    void Update();       // writes the pending edit; after an insert the row is read
                         // back, so identity and default columns hold their values
    void Delete();       // deletes the current record at once
    void CancelUpdate(); // drops the pending edit
    long EditMode() const; // EditModeEnum
    void Requery();        // runs the source again

    long CursorType() const;
    void setCursorType(long cursorType); // only while closed
    long LockType() const;
    void setLockType(long lockType);     // only while closed
    long CursorLocation() const;
    void setCursorLocation(long location);
    QString Source() const;
    Connection ActiveConnection() const;

    bool operator==(const Recordset& other) const { return m_state == other.m_state; }

private:
    friend class Connection;
    explicit Recordset(std::shared_ptr<detail::RecordsetState> state);
    void load(detail::RowSet&& rows);
    void requireUpdatable() const;
    std::shared_ptr<detail::RecordsetState> m_state;
};

} // namespace ado
