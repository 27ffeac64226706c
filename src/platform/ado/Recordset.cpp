#include "Recordset.h"
#include "Connection.h"
#include "RecordsetState.h"
#include "sqlite/Tokenizer.h"

namespace ado {

using detail::raise;
using detail::RecordsetState;

namespace {


// Whether the source is surely a statement: a word followed by something that
// can neither be a dot nor start a comment, so no tokenizing is needed. Every
// query opened passes here.
bool surelyStatement(const QString& source)
{
    const qsizetype n = source.size();
    qsizetype i = 0;
    while (i < n && source[i].isSpace())
        ++i;
    if (i == n || !(source[i].isLetter() || source[i] == u'_'))
        return false;
    while (i < n && (source[i].isLetterOrNumber() || source[i] == u'_' || source[i] == u'#' || source[i] == u'$'))
        ++i;
    if (i == n || !source[i].isSpace())
        return false;
    while (i < n && source[i].isSpace())
        ++i;
    return i < n && (source[i].isLetterOrNumber() || source[i] == u'*' || source[i] == u'(' || source[i] == u',');
}

// A source that is only a (qualified) name opens the whole table.
bool isTableName(const QString& source)
{
    if (surelyStatement(source))
        return false;
    try {
        const auto tokens = sqlite::tokenize(source);
        if (tokens.empty())
            return false;
        for (size_t i = 0; i < tokens.size(); ++i) {
            const bool name = tokens[i].is(sqlite::Tok::Word) || tokens[i].is(sqlite::Tok::QuotedName);
            if ((i % 2 == 0 && !name) || (i % 2 == 1 && !tokens[i].is(sqlite::Tok::Dot)))
                return false;
        }
        return tokens.size() % 2 == 1 && !tokens[0].isWord(u"SELECT") && !tokens[0].isWord(u"EXEC");
    } catch (...) {
        return false;
    }
}

long firstLive(const RecordsetState& s, long from)
{
    long i = std::max<long>(from, 0);
    while (i < s.rowCount() && s.deleted[size_t(i)]) ++i;
    return i;
}

long lastLive(const RecordsetState& s, long from)
{
    long i = std::min<long>(from, s.rowCount() - 1);
    while (i >= 0 && s.deleted[size_t(i)]) --i;
    return i;
}

} // namespace

Recordset::Recordset() : m_state(std::make_shared<RecordsetState>()) {}
Recordset::Recordset(std::shared_ptr<RecordsetState> state) : m_state(std::move(state)) {}

void Recordset::load(detail::RowSet&& rows)
{
    RecordsetState& s = *m_state;
    s.data = std::move(rows);
    s.deleted.assign(s.data.rows.size(), false);
    s.names = s.data.names ? s.data.names : std::make_shared<const detail::ColumnNames>(s.data.columns);
    s.baseTable.clear();
    for (const auto& c : s.data.columns) {
        if (!c.baseTable.isEmpty()) {
            s.baseTable = c.baseTable;
            break;
        }
    }
    s.editMode = adEditNone;
    s.cur = 0;
    s.open = true;
}

void Recordset::Open(const QString& source, const Connection& activeConnection, long cursorType, long lockType, long options)
{
    RecordsetState& s = *m_state;
    if (s.open)
        raise(adErrObjectOpen, detail::kRecordsetSource);
    s.openFailed = true; // until the rows are here
    if (cursorType != adOpenUnspecified)
        s.cursorType = cursorType;
    if (lockType != adLockUnspecified)
        s.lockType = lockType;
    s.options = options;
    s.conn = activeConnection.m_state;
    s.source = source;
    const long location = s.cursorLocationSet ? s.cursorLocation : s.conn->cursorLocation;
    s.cursorLocation = location;
    if (location == adUseClient)
        s.cursorType = adOpenStatic; // client cursors are static, as in ADO
    const bool table = (options >= 0 && (options & adCmdTable)) || isTableName(source);
    const QString sql = table ? QStringLiteral("SELECT * FROM ") + source : source;
    detail::ExecResult result = s.conn->call([&](detail::Backend& b) { return b.execute(sql); });
    if (result.rows)
        load(std::move(*result.rows));
    s.openFailed = false;
}

void Recordset::Open(const QString& source, const QString& connectionString, long cursorType, long lockType, long options)
{
    Connection own;
    m_state->openFailed = !m_state->open; // a connection that does not open fails the open too
    own.Open(connectionString);
    Open(source, own, cursorType, lockType, options);
}

void Recordset::Close()
{
    RecordsetState& s = *m_state;
    if (!s.open)
        detail::raiseClosed(s.openFailed, detail::kRecordsetSource);
    if (s.editMode != adEditNone)
        raise(adErrIllegalOperation, detail::kRecordsetSource);
    s.open = false;
    s.data = detail::RowSet();
    s.deleted.clear();
    s.names.reset();
}

long Recordset::State() const { return m_state->open ? adStateOpen : adStateClosed; }

bool Recordset::BOF() const
{
    const RecordsetState& s = *m_state;
    if (!s.open)
        detail::raiseClosed(s.openFailed, detail::kRecordsetSource);
    if (s.editMode == adEditAdd)
        return false;
    return s.cur < 0 || firstLive(s, 0) >= s.rowCount();
}

bool Recordset::EOF_() const
{
    const RecordsetState& s = *m_state;
    if (!s.open)
        detail::raiseClosed(s.openFailed, detail::kRecordsetSource);
    if (s.editMode == adEditAdd)
        return false;
    return s.cur >= s.rowCount() || firstLive(s, 0) >= s.rowCount();
}

void Recordset::MoveFirst()
{
    RecordsetState& s = *m_state;
    if (!s.open)
        detail::raiseClosed(s.openFailed, detail::kRecordsetSource);
    Update();
    s.cur = firstLive(s, 0);
}

void Recordset::MoveNext()
{
    RecordsetState& s = *m_state;
    if (!s.open)
        detail::raiseClosed(s.openFailed, detail::kRecordsetSource);
    Update();
    if (s.cur >= s.rowCount())
        raise(adErrNoCurrentRecord, detail::kRecordsetSource);
    s.cur = firstLive(s, s.cur + 1);
}

void Recordset::MovePrevious()
{
    RecordsetState& s = *m_state;
    if (!s.open)
        detail::raiseClosed(s.openFailed, detail::kRecordsetSource);
    if (s.forwardOnly())
        raise(hresult::CantFetchBackward, detail::kRecordsetSource);
    Update();
    if (s.cur < 0)
        raise(adErrNoCurrentRecord, detail::kRecordsetSource);
    s.cur = lastLive(s, s.cur - 1);
}

void Recordset::MoveLast()
{
    RecordsetState& s = *m_state;
    if (!s.open)
        detail::raiseClosed(s.openFailed, detail::kRecordsetSource);
    Update();
    const long last = lastLive(s, s.rowCount() - 1);
    s.cur = last < 0 ? s.rowCount() : last;
}

void Recordset::Move(long records)
{
    RecordsetState& s = *m_state;
    if (!s.open)
        detail::raiseClosed(s.openFailed, detail::kRecordsetSource);
    if (records < 0 && s.forwardOnly())
        raise(hresult::CantFetchBackward, detail::kRecordsetSource);
    Update();
    for (long n = records; n > 0; --n) {
        if (s.cur >= s.rowCount())
            raise(adErrNoCurrentRecord, detail::kRecordsetSource);
        s.cur = firstLive(s, s.cur + 1);
    }
    for (long n = records; n < 0; ++n) {
        if (s.cur < 0)
            raise(adErrNoCurrentRecord, detail::kRecordsetSource);
        s.cur = lastLive(s, s.cur - 1);
    }
}

long Recordset::RecordCount() const
{
    const RecordsetState& s = *m_state;
    if (!s.open)
        detail::raiseClosed(s.openFailed, detail::kRecordsetSource);
    if (s.forwardOnly() && s.cursorLocation != adUseClient)
        return -1;
    return long(std::count(s.deleted.begin(), s.deleted.end(), false));
}

long Recordset::AbsolutePosition() const
{
    const RecordsetState& s = *m_state;
    if (!s.open)
        detail::raiseClosed(s.openFailed, detail::kRecordsetSource);
    if (s.cur < 0)
        return -2; // adPosBOF
    if (s.cur >= s.rowCount())
        return -3; // adPosEOF
    return long(std::count(s.deleted.begin(), s.deleted.begin() + s.cur, false)) + 1;
}

ado::Fields Recordset::Fields() const
{
    if (!m_state->open)
        detail::raiseClosed(m_state->openFailed, detail::kRecordsetSource);
    return ado::Fields(m_state);
}

// Straight to the field, without a Fields collection on the way: rows are read
// value by value through these.
ado::Field Recordset::Fields(int index) const
{
    const RecordsetState& s = *m_state;
    if (!s.open)
        detail::raiseClosed(s.openFailed, detail::kRecordsetSource);
    if (index < 0 || index >= long(s.data.columns.size()))
        raise(adErrItemNotFound, detail::kFieldsSource);
    return ado::Field(m_state, index);
}

const Variant& Recordset::ValueAt(int index) const
{
    const RecordsetState& s = *m_state;
    if (!s.open)
        detail::raiseClosed(s.openFailed, detail::kRecordsetSource);
    if (index < 0 || index >= long(s.data.columns.size()))
        raise(adErrItemNotFound, detail::kFieldsSource);
    return s.currentRow()[size_t(index)];
}

ado::Field Recordset::Fields(const QString& name) const
{
    const RecordsetState& s = *m_state;
    if (!s.open)
        detail::raiseClosed(s.openFailed, detail::kRecordsetSource);
    const int index = s.indexOf(name);
    if (index < 0)
        raise(adErrItemNotFound, detail::kFieldsSource);
    return ado::Field(m_state, index);
}

void Recordset::requireUpdatable() const
{
    const RecordsetState& s = *m_state;
    if (!s.open)
        detail::raiseClosed(s.openFailed, detail::kRecordsetSource);
    if (s.lockType == adLockReadOnly || s.baseTable.isEmpty())
        raise(adErrFeatureNotAvailable, detail::kRecordsetSource);
}

void Recordset::AddNew()
{
    requireUpdatable();
    RecordsetState& s = *m_state;
    Update();
    s.beforeAdd = s.cur;
    s.edit.assign(s.data.columns.size(), Variant::null());
    s.assigned.assign(s.data.columns.size(), false);
    s.editMode = adEditAdd;
}

void Recordset::Update()
{
    RecordsetState& s = *m_state;
    if (s.editMode == adEditNone)
        return;
    requireUpdatable();
    detail::RowChange change;
    change.table = s.baseTable;
    change.columns = &s.data.columns;
    change.values = &s.edit;
    change.assigned = &s.assigned;
    if (s.editMode == adEditAdd) {
        detail::Row row = s.conn->call([&](detail::Backend& b) { return b.insertRow(change); });
        s.data.rows.push_back(std::move(row));
        s.deleted.push_back(false);
        s.cur = s.rowCount() - 1;
    } else {
        change.original = &s.data.rows[size_t(s.cur)];
        s.conn->call([&](detail::Backend& b) { b.updateRow(change); });
        s.data.rows[size_t(s.cur)] = s.edit;
    }
    s.editMode = adEditNone;
    s.edit.clear();
}

void Recordset::Delete()
{
    requireUpdatable();
    RecordsetState& s = *m_state;
    if (s.editMode == adEditAdd) {
        CancelUpdate();
        return;
    }
    if (!s.liveAt(s.cur))
        raise(adErrNoCurrentRecord, detail::kRecordsetSource);
    detail::RowChange change;
    change.table = s.baseTable;
    change.columns = &s.data.columns;
    change.original = &s.data.rows[size_t(s.cur)];
    s.conn->call([&](detail::Backend& b) { b.deleteRow(change); });
    s.deleted[size_t(s.cur)] = true;
    s.editMode = adEditNone;
    s.edit.clear();
}

void Recordset::CancelUpdate()
{
    RecordsetState& s = *m_state;
    if (!s.open)
        detail::raiseClosed(s.openFailed, detail::kRecordsetSource);
    if (s.editMode == adEditAdd)
        s.cur = s.beforeAdd;
    s.editMode = adEditNone;
    s.edit.clear();
}

long Recordset::EditMode() const { return m_state->editMode; }

void Recordset::Requery()
{
    RecordsetState& s = *m_state;
    if (!s.open)
        detail::raiseClosed(s.openFailed, detail::kRecordsetSource);
    if (s.editMode != adEditNone)
        raise(adErrIllegalOperation, detail::kRecordsetSource);
    Connection conn(s.conn);
    const QString source = s.source;
    Close();
    Open(source, conn, adOpenUnspecified, adLockUnspecified, s.options);
}

long Recordset::CursorType() const { return m_state->cursorType; }

void Recordset::setCursorType(long cursorType)
{
    if (m_state->open)
        raise(adErrObjectOpen, detail::kRecordsetSource);
    m_state->cursorType = cursorType;
}

long Recordset::LockType() const { return m_state->lockType; }

void Recordset::setLockType(long lockType)
{
    if (m_state->open)
        raise(adErrObjectOpen, detail::kRecordsetSource);
    m_state->lockType = lockType;
}

long Recordset::CursorLocation() const { return m_state->cursorLocation; }

void Recordset::setCursorLocation(long location)
{
    if (m_state->open)
        raise(adErrObjectOpen, detail::kRecordsetSource);
    m_state->cursorLocation = location;
    m_state->cursorLocationSet = true;
}

QString Recordset::Source() const { return m_state->source; }

Connection Recordset::ActiveConnection() const
{
    return m_state->conn ? Connection(m_state->conn) : Connection();
}

} // namespace ado
