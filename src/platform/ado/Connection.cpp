#include "Connection.h"
#include "ConnectionState.h"
#include "RecordsetState.h"

namespace ado {

using detail::ConnectionState;

namespace {

Error unreachableError(const QString& server)
{
    return Error(hresult::Fail, 17, QStringLiteral("08001"),
                 QStringLiteral("[DBNETLIB][ConnectionOpen (Connect()).]SQL Server does not exist or access denied. (%1)").arg(server),
                 QString::fromLatin1(detail::kConnectionSource));
}

} // namespace

Connection::Connection() : m_state(std::make_shared<ConnectionState>()) {}
Connection::Connection(std::shared_ptr<ConnectionState> state) : m_state(std::move(state)) {}

void Connection::Open(const QString& connectionString, const QString& userId, const QString& password, long options)
{
    Q_UNUSED(options);
    ConnectionState& s = *m_state;
    if (s.open)
        detail::raise(adErrObjectOpen, detail::kConnectionSource);
    if (!connectionString.trimmed().isEmpty())
        s.connectionString = connectionString;
    s.errors.Clear();
    detail::ConnectionOptions o = detail::parseConnectionString(s.connectionString);
    // As in ADO, the user and password given to Open stand before the string's own.
    if (!userId.isEmpty())
        o.user = userId;
    if (!password.isEmpty())
        o.password = password;
    s.provider = o.provider.isEmpty() ? QStringLiteral("SQLOLEDB") : o.provider;
    if (s.failingOpens > 0) {
        --s.failingOpens;
        s.fail({unreachableError(o.server)});
    }
    struct EndWait {
        ~EndWait() { detail::endLockWait(); }
    } endWait; // opening may wait for a lock too
    try {
        std::unique_ptr<detail::Backend> backend = detail::makeBackend(o);
        const long timeout = o.connectTimeout >= 0 ? o.connectTimeout : s.connectionTimeout;
        backend->setCommandTimeout(int(s.commandTimeout));
        backend->open(o, int(timeout));
        if (!s.pendingDatabase.isEmpty())
            backend->useDatabase(s.pendingDatabase);
        s.backend = std::move(backend);
    } catch (const detail::ProviderFailure& p) {
        s.fail(p.errors);
    }
    s.pendingDatabase.clear();
    s.embedded = s.backend->embedded();
    // A local file and server "(local)" are the engine's files on either route.
    s.engine = o.kind != detail::ConnectionOptions::Kind::Odbc;
    s.open = true;
    s.lostLink = false;
}

void Connection::Close()
{
    ConnectionState& s = *m_state;
    if (!s.open)
        detail::raise(adErrObjectClosed, detail::kConnectionSource);
    if (s.backend) {
        // Whatever was not committed is undone, as when the server drops a session.
        if (!s.lostLink && s.backend->transactionLevel() > 0) {
            try {
                s.backend->rollbackTrans();
            } catch (const detail::ProviderFailure&) {
            }
        }
        s.backend->close();
        s.backend.reset();
    }
    s.open = false;
    s.lostLink = false;
}

long Connection::requestsSent() const { return m_state->requests; }

long Connection::State() const { return m_state->open ? adStateOpen : adStateClosed; }

Recordset Connection::Execute(const QString& commandText, long* recordsAffected, long options)
{
    std::shared_ptr<ConnectionState> conn = m_state;
    detail::ExecResult result = conn->call([&](detail::Backend& b) { return b.execute(commandText); });
    if (recordsAffected)
        *recordsAffected = result.recordsAffected;
    auto rs = std::make_shared<detail::RecordsetState>();
    rs->conn = conn;
    rs->source = commandText;
    if (result.rows && !(options >= 0 && (options & adExecuteNoRecords))) {
        rs->cursorLocation = conn->cursorLocation;
        rs->cursorType = conn->cursorLocation == adUseClient ? adOpenStatic : adOpenForwardOnly;
        Recordset r(rs);
        r.load(std::move(*result.rows));
        return r;
    }
    return Recordset(rs);
}

long Connection::BeginTrans()
{
    return m_state->call([](detail::Backend& b) { return b.beginTrans(); });
}

void Connection::CommitTrans()
{
    m_state->call([](detail::Backend& b) { b.commitTrans(); });
}

void Connection::RollbackTrans()
{
    m_state->call([](detail::Backend& b) { b.rollbackTrans(); });
}

ado::Errors& Connection::Errors() { return m_state->errors; }
const ado::Errors& Connection::Errors() const { return m_state->errors; }

Recordset Connection::OpenSchema(long schema, const std::vector<Variant>& restrictions)
{
    detail::RowSet rows = m_state->call([&](detail::Backend& b) { return b.schema(schema, restrictions); });
    auto rs = std::make_shared<detail::RecordsetState>();
    rs->conn = m_state;
    rs->cursorLocation = m_state->cursorLocation;
    rs->cursorType = m_state->cursorLocation == adUseClient ? adOpenStatic : adOpenForwardOnly;
    Recordset r(rs);
    r.load(std::move(rows));
    return r;
}

QString Connection::ConnectionString() const { return m_state->connectionString; }

void Connection::setConnectionString(const QString& connectionString)
{
    if (m_state->open)
        detail::raise(adErrObjectOpen, detail::kConnectionSource);
    m_state->connectionString = connectionString;
}

QString Connection::Provider() const
{
    if (!m_state->provider.isEmpty())
        return m_state->provider;
    const QString p = detail::parseConnectionString(m_state->connectionString).provider;
    return p.isEmpty() ? QStringLiteral("SQLOLEDB") : p;
}

QString Connection::DefaultDatabase() const
{
    if (m_state->open && m_state->backend)
        return m_state->backend->databaseName();
    return m_state->pendingDatabase;
}

void Connection::setDefaultDatabase(const QString& name)
{
    if (!m_state->open) {
        m_state->pendingDatabase = name;
        return;
    }
    m_state->call([&](detail::Backend& b) { b.useDatabase(name); });
}

long Connection::CommandTimeout() const { return m_state->commandTimeout; }

void Connection::setCommandTimeout(long seconds)
{
    if (seconds < 0)
        detail::raise(adErrInvalidArgument, detail::kConnectionSource);
    m_state->commandTimeout = seconds;
    if (m_state->backend)
        m_state->backend->setCommandTimeout(int(seconds));
}

long Connection::ConnectionTimeout() const { return m_state->connectionTimeout; }

void Connection::setConnectionTimeout(long seconds)
{
    if (seconds < 0)
        detail::raise(adErrInvalidArgument, detail::kConnectionSource);
    if (m_state->open)
        detail::raise(adErrObjectOpen, detail::kConnectionSource);
    m_state->connectionTimeout = seconds;
}

long Connection::CursorLocation() const { return m_state->cursorLocation; }

void Connection::setCursorLocation(long location)
{
    if (location != adUseServer && location != adUseClient && location != adUseNone)
        detail::raise(adErrInvalidArgument, detail::kConnectionSource);
    m_state->cursorLocation = location == adUseNone ? adUseServer : location;
}

long Connection::IsolationLevel() const { return m_state->isolationLevel; }
void Connection::setIsolationLevel(long level) { m_state->isolationLevel = level; }

bool Connection::isEmbedded() const { return m_state->open && m_state->embedded; }

bool Connection::onEngine() const { return m_state->open && m_state->engine; }

bool Connection::isReadOnly() const { return m_state->open && m_state->backend && m_state->backend->readOnly(); }

bool Connection::isDamaged() const { return m_state->open && m_state->backend && m_state->backend->damaged(); }

std::optional<long> Connection::knownTranCount() const
{
    const ConnectionState& s = *m_state;
    if (!s.open || !s.backend || s.lostLink)
        return 0L;
    return s.backend->knownTranCount();
}

void Connection::simulateLostConnection(bool lost)
{
    ConnectionState& s = *m_state;
    if (lost && s.open && s.backend && s.backend->transactionLevel() > 0) {
        try {
            s.backend->rollbackTrans(); // the server drops the session's transaction
        } catch (const detail::ProviderFailure&) {
        }
    }
    s.lostLink = lost && s.open;
}

void Connection::simulateUnreachableServer(int opens) { m_state->failingOpens = std::max(opens, 0); }

} // namespace ado
