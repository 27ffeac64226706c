#pragma once
// The shared state behind a Recordset handle and the Field views on it.
#include "Backend.h"
#include "ConnectionState.h"
#include "Enums.h"
#include <memory>

namespace ado::detail {

struct RecordsetState {
    std::shared_ptr<ConnectionState> conn;
    QString source;
    long cursorType = adOpenForwardOnly;
    long lockType = adLockReadOnly;
    long cursorLocation = adUseServer;
    bool cursorLocationSet = false;
    long options = adCmdUnspecified;
    bool open = false;
    bool openFailed = false; // the last Open failed (its failure went to its caller)

    RowSet data;
    std::vector<bool> deleted;
    std::shared_ptr<const ColumnNames> names; // set while open
    QString baseTable;         // the table updates go to; empty when not updatable
    long cur = 0;              // row index; -1 before the first, rows.size() after the last

    long editMode = adEditNone;
    Row edit;
    std::vector<bool> assigned;
    long beforeAdd = -1;

    long rowCount() const { return long(data.rows.size()); }
    bool liveAt(long i) const { return i >= 0 && i < rowCount() && !deleted[size_t(i)]; }
    bool forwardOnly() const { return cursorType == adOpenForwardOnly; }

    // The row fields read: the edit buffer while editing, else the current row.
    const Row& currentRow() const
    {
        if (editMode != adEditNone)
            return edit;
        if (!open)
            raise(adErrObjectClosed, kRecordsetSource);
        if (!liveAt(cur))
            raise(adErrNoCurrentRecord, kRecordsetSource);
        return data.rows[size_t(cur)];
    }

    int indexOf(const QString& name) const { return names ? names->indexOf(name) : -1; }
};

} // namespace ado::detail
