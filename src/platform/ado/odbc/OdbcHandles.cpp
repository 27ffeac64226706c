/*
 * Wraps the unixODBC C API in two owning classes, Link for a connection and Statement for a
 * statement on it, over one environment handle shared by the whole program. A Link must be
 * connected before a Statement is made on it, and a Statement's handle is allocated from the
 * Link's. A statement is run with execute (or prepare), then read with columnCount, describe,
 * fetch and the typed getters, with moreResults stepping through a batch. Every failing call
 * throws OdbcFailure carrying the driver's diagnostic records, which diagnostics collects.
 */
#include "OdbcHandles.h"
#include <QDateTime>

namespace ado::odbc {

namespace {

// One environment for the program: ODBC 3 behaviour, created on first use.
SQLHENV environment()
{
    // A function-local static is initialised once, so the handle is allocated on the first call
    // only; if that allocation fails the null handle stays for the rest of the program and every
    // later Link is left without a handle.
    static SQLHENV env = [] {
        SQLHENV h = SQL_NULL_HENV;
        if (SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &h) == SQL_ERROR)
            return SQLHENV(SQL_NULL_HENV);
        // The ODBC version must be set on the environment before any connection handle is
        // allocated from it.
        SQLSetEnvAttr(h, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
        return h;
    }();
    return env;
}

// SQL_SUCCESS_WITH_INFO counts as success; its warnings are not read.
bool ok(SQLRETURN rc) { return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO; }

OdbcFailure noHandle(const char* what)
{
    return OdbcFailure{{DiagRecord{QStringLiteral("HY001"), 0,
                                   QStringLiteral("[ODBC] The driver manager could not allocate a %1 handle.").arg(QLatin1String(what))}}};
}

} // namespace

// Never returns an empty list: a failure the driver left without a record still gets one HY000
// record, so callers can always take the first.
std::vector<DiagRecord> diagnostics(SQLSMALLINT handleType, SQLHANDLE handle)
{
    std::vector<DiagRecord> out;
    // Record numbers start at 1; SQLGetDiagRec stops succeeding (SQL_NO_DATA) after the last one,
    // which ends the loop.
    for (SQLSMALLINT i = 1;; ++i) {
        // Five SQLSTATE characters and the terminating zero.
        SQLCHAR state[6] = {};
        SQLINTEGER native = 0;
        SQLCHAR message[2048] = {};
        SQLSMALLINT length = 0;
        const SQLRETURN rc = SQLGetDiagRec(handleType, handle, i, state, &native, message, sizeof message, &length);
        if (!ok(rc))
            break;
        out.push_back({QString::fromLatin1(reinterpret_cast<const char*>(state)), long(native),
                       QString::fromUtf8(reinterpret_cast<const char*>(message)).trimmed()});
    }
    if (out.empty())
        out.push_back({QStringLiteral("HY000"), 0, QStringLiteral("[ODBC] The driver reported a failure without a message.")});
    return out;
}

// --- Link ----------------------------------------------------------------------------

Link::Link()
{
    // A failed allocation leaves m_dbc null; connect then throws the HY001 failure instead of
    // calling into the driver.
    if (!environment() || SQLAllocHandle(SQL_HANDLE_DBC, environment(), &m_dbc) == SQL_ERROR) {
        m_dbc = SQL_NULL_HDBC;
    }
}

Link::~Link()
{
    // Disconnecting first is required: a connected handle cannot be freed.
    disconnect();
    if (m_dbc)
        SQLFreeHandle(SQL_HANDLE_DBC, m_dbc);
}

void Link::fail() const { throw OdbcFailure{diagnostics(SQL_HANDLE_DBC, m_dbc)}; }

void Link::connect(const QString& connectionString, int loginTimeoutSeconds)
{
    if (!m_dbc)
        throw noHandle("connection");
    // Connecting again drops the previous connection first.
    disconnect();
    // A negative time-out is clamped to 0, which ODBC reads as no time-out; the same value limits
    // both the login and later requests on the connection.
    const SQLULEN timeout = SQLULEN(std::max(loginTimeoutSeconds, 0));
    SQLSetConnectAttr(m_dbc, SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(timeout), 0);
    SQLSetConnectAttr(m_dbc, SQL_ATTR_CONNECTION_TIMEOUT, reinterpret_cast<SQLPOINTER>(timeout), 0);
    QByteArray text = connectionString.toUtf8();
    // Receives the completed connection string, which is not used afterwards.
    SQLCHAR out[2048];
    SQLSMALLINT outLength = 0;
    const SQLRETURN rc = SQLDriverConnect(m_dbc, nullptr, reinterpret_cast<SQLCHAR*>(text.data()), SQLSMALLINT(text.size()),
                                          out, sizeof out, &outLength, SQL_DRIVER_NOPROMPT);
    // Overwritten before fail() can throw, so the UTF-8 copy with the password is cleared on both
    // paths.
    text.fill('\0'); // the string holds the password
    if (!ok(rc))
        fail();
    m_connected = true;
}

void Link::disconnect()
{
    if (m_connected) {
        SQLDisconnect(m_dbc);
        m_connected = false;
    }
}

QString Link::info(SQLUSMALLINT infoType) const
{
    SQLCHAR buffer[256] = {};
    SQLSMALLINT length = 0;
    // Unlike the setters, a failing read gives an empty string instead of throwing.
    if (!ok(SQLGetInfo(m_dbc, infoType, buffer, sizeof buffer, &length)))
        return QString();
    return QString::fromUtf8(reinterpret_cast<const char*>(buffer));
}

void Link::setAttribute(SQLINTEGER attribute, SQLULEN value)
{
    if (!ok(SQLSetConnectAttr(m_dbc, attribute, reinterpret_cast<SQLPOINTER>(value), 0)))
        fail();
}

void Link::setTextAttribute(SQLINTEGER attribute, const QString& value)
{
    QByteArray v = value.toUtf8();
    if (!ok(SQLSetConnectAttr(m_dbc, attribute, v.data(), SQLINTEGER(v.size()))))
        fail();
}

QString Link::textAttribute(SQLINTEGER attribute) const
{
    SQLCHAR buffer[512] = {};
    SQLINTEGER length = 0;
    if (!ok(SQLGetConnectAttr(m_dbc, attribute, buffer, sizeof buffer, &length)))
        return QString();
    return QString::fromUtf8(reinterpret_cast<const char*>(buffer));
}

void Link::endTransaction(bool commit)
{
    if (!ok(SQLEndTran(SQL_HANDLE_DBC, m_dbc, commit ? SQL_COMMIT : SQL_ROLLBACK)))
        fail();
}

// --- Statement -----------------------------------------------------------------------

Statement::Statement(Link& link, int queryTimeoutSeconds)
{
    if (SQLAllocHandle(SQL_HANDLE_STMT, link.handle(), &m_stmt) == SQL_ERROR) {
        // The statement handle does not exist, so the reasons are read from the connection handle.
        const auto records = diagnostics(SQL_HANDLE_DBC, link.handle());
        m_stmt = SQL_NULL_HSTMT;
        throw OdbcFailure{records};
    }
    // A negative time-out leaves the driver's default; 0 would mean no limit.
    if (queryTimeoutSeconds >= 0)
        SQLSetStmtAttr(m_stmt, SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<SQLPOINTER>(SQLULEN(queryTimeoutSeconds)), 0);
}

Statement::~Statement()
{
    if (m_stmt)
        SQLFreeHandle(SQL_HANDLE_STMT, m_stmt);
}

void Statement::fail() const { throw OdbcFailure{diagnostics(SQL_HANDLE_STMT, m_stmt)}; }

void Statement::check(SQLRETURN rc) const
{
    // SQL_NO_DATA is not a failure: an UPDATE or DELETE that matches no row returns it, and its
    // caller then reads a row count of 0.
    if (!ok(rc) && rc != SQL_NO_DATA)
        fail();
}

void Statement::bind(const std::vector<Variant>& parameters)
{
    // Clears the previous execution's bindings, so a shorter parameter list leaves none of the old
    // ones bound.
    SQLFreeStmt(m_stmt, SQL_RESET_PARAMS);
    // The driver reads bound buffers and lengths when the statement runs, not when they are bound,
    // so they are kept in members sized once here; neither vector grows inside the loop, so the
    // addresses passed to SQLBindParameter stay valid.
    m_buffers.assign(parameters.size(), QByteArray());
    m_lengths.assign(parameters.size(), 0);
    for (size_t i = 0; i < parameters.size(); ++i) {
        const Variant& v = parameters[i];
        QByteArray& b = m_buffers[i];
        SQLLEN& length = m_lengths[i];
        // Defaults used by Empty and Null: a VARCHAR of size 1 with no data and SQL_NULL_DATA as
        // its length.
        SQLSMALLINT cType = SQL_C_CHAR, sqlType = SQL_VARCHAR, digits = 0;
        SQLULEN size = 1;
        switch (v.type()) {
        case Variant::Empty:
        case Variant::Null:
            length = SQL_NULL_DATA;
            break;
        case Variant::Boolean:
            b = QByteArray(1, v.toBool() ? 1 : 0);
            cType = SQL_C_BIT; sqlType = SQL_BIT; length = 1;
            break;
        case Variant::Integer:
        // Both integer kinds travel as a 64-bit BIGINT; 19 is the digit count of the largest
        // qint64.
        case Variant::Long: {
            const qint64 n = v.toLong();
            b = QByteArray(reinterpret_cast<const char*>(&n), sizeof n);
            cType = SQL_C_SBIGINT; sqlType = SQL_BIGINT; size = 19; length = sizeof n;
            break;
        }
        case Variant::Single:
        case Variant::Double: {
            const double d = v.toDouble();
            b = QByteArray(reinterpret_cast<const char*>(&d), sizeof d);
            // 15 is the decimal precision of a double.
            cType = SQL_C_DOUBLE; sqlType = SQL_DOUBLE; size = 15; length = sizeof d;
            break;
        }
        case Variant::Currency:
            // Money goes as its plain decimal text, with cType left at SQL_C_CHAR, into
            // DECIMAL(19,4), so the driver converts it without passing through floating point.
            b = v.toMoney().toPlainString().toLatin1();
            sqlType = SQL_DECIMAL; size = 19; digits = 4; length = b.size();
            break;
        case Variant::Date: {
            const QDateTime when = v.toDateTime();
            SQL_TIMESTAMP_STRUCT ts{};
            ts.year = SQLSMALLINT(when.date().year());
            ts.month = SQLUSMALLINT(when.date().month());
            ts.day = SQLUSMALLINT(when.date().day());
            ts.hour = SQLUSMALLINT(when.time().hour());
            ts.minute = SQLUSMALLINT(when.time().minute());
            ts.second = SQLUSMALLINT(when.time().second());
            // ODBC's fraction is in nanoseconds: 250 ms becomes 250000000. Precision 3 keeps
            // milliseconds.
            ts.fraction = SQLUINTEGER(when.time().msec()) * 1000000u;
            b = QByteArray(reinterpret_cast<const char*>(&ts), sizeof ts);
            cType = SQL_C_TYPE_TIMESTAMP; sqlType = SQL_TYPE_TIMESTAMP; size = 23; digits = 3; length = sizeof ts;
            break;
        }
        case Variant::String:
            b = v.toString().toUtf8();
            length = b.size();
            // The size is counted in UTF-8 bytes, and at least 1 so an empty string still binds
            // with size 1 and length 0; more than 8000 bytes, the longest SQL Server varchar, goes
            // as long text.
            size = SQLULEN(std::max<qsizetype>(b.size(), 1));
            if (size > 8000)
                sqlType = SQL_LONGVARCHAR;
            break;
        }
        const SQLRETURN rc = SQLBindParameter(m_stmt, SQLUSMALLINT(i + 1), SQL_PARAM_INPUT, cType, sqlType, size, digits,
                                              const_cast<char*>(b.constData()), b.size(), &length);
        check(rc);
    }
}

void Statement::execute(const QString& sql, const std::vector<Variant>& parameters)
{
    // With no parameters no binding is made and SQL_RESET_PARAMS is not called.
    if (!parameters.empty())
        bind(parameters);
    // The UTF-8 copy lives until SQLExecDirect returns.
    QByteArray text = sql.toUtf8();
    check(SQLExecDirect(m_stmt, reinterpret_cast<SQLCHAR*>(text.data()), SQLINTEGER(text.size())));
}

void Statement::prepare(const QString& sql)
{
    QByteArray text = sql.toUtf8();
    check(SQLPrepare(m_stmt, reinterpret_cast<SQLCHAR*>(text.data()), SQLINTEGER(text.size())));
}

bool Statement::moreResults()
{
    const SQLRETURN rc = SQLMoreResults(m_stmt);
    // SQL_NO_DATA means the batch has no further result; any other failure throws.
    if (rc == SQL_NO_DATA)
        return false;
    check(rc);
    return true;
}

int Statement::columnCount()
{
    SQLSMALLINT n = 0;
    check(SQLNumResultCols(m_stmt, &n));
    return n;
}

long Statement::rowCount()
{
    SQLLEN n = -1;
    // A failing call gives -1, the same as a driver that does not know the count, instead of
    // throwing.
    if (!ok(SQLRowCount(m_stmt, &n)))
        return -1;
    return long(n);
}

ColumnDescription Statement::describe(int column)
{
    ColumnDescription d;
    SQLCHAR name[512] = {};
    SQLSMALLINT nameLength = 0, nullable = 0;
    check(SQLDescribeCol(m_stmt, SQLUSMALLINT(column), name, sizeof name, &nameLength, &d.sqlType, &d.size, &d.decimals, &nullable));
    d.name = QString::fromUtf8(reinterpret_cast<const char*>(name));
    // Each attribute the driver cannot give is left empty rather than failing the description.
    const auto textAttribute = [&](SQLUSMALLINT field) {
        SQLCHAR buffer[512] = {};
        SQLSMALLINT length = 0;
        if (!ok(SQLColAttribute(m_stmt, SQLUSMALLINT(column), field, buffer, sizeof buffer, &length, nullptr)))
            return QString();
        return QString::fromUtf8(reinterpret_cast<const char*>(buffer));
    };
    d.typeName = textAttribute(SQL_DESC_TYPE_NAME);
    d.baseTable = textAttribute(SQL_DESC_BASE_TABLE_NAME);
    d.baseColumn = textAttribute(SQL_DESC_BASE_COLUMN_NAME);
    SQLLEN autoUnique = 0;
    // When the driver cannot tell, autoIncrement stays false.
    if (ok(SQLColAttribute(m_stmt, SQLUSMALLINT(column), SQL_DESC_AUTO_UNIQUE_VALUE, nullptr, 0, nullptr, &autoUnique)))
        d.autoIncrement = autoUnique == SQL_TRUE;
    return d;
}

bool Statement::fetch()
{
    const SQLRETURN rc = SQLFetch(m_stmt);
    // False at the end of the rows; an error throws.
    if (rc == SQL_NO_DATA)
        return false;
    check(rc);
    return true;
}

std::optional<QByteArray> Statement::text(int column)
{
    QByteArray out;
    char buffer[4096];
    for (;;) {
        SQLLEN indicator = 0;
        const SQLRETURN rc = SQLGetData(m_stmt, SQLUSMALLINT(column), SQL_C_CHAR, buffer, sizeof buffer, &indicator);
        // A call after the last piece reports SQL_NO_DATA.
        if (rc == SQL_NO_DATA)
            break;
        check(rc);
        if (indicator == SQL_NULL_DATA)
            return std::nullopt;
        // A truncated piece fills the buffer less its terminating zero.
        const bool more = rc == SQL_SUCCESS_WITH_INFO && (indicator == SQL_NO_TOTAL || indicator >= SQLLEN(sizeof buffer));
        out.append(buffer, more ? qsizetype(sizeof buffer - 1) : qsizetype(std::min<SQLLEN>(indicator, sizeof buffer - 1)));
        if (!more)
            break;
    }
    return out;
}

std::optional<qint64> Statement::integer(int column)
{
    SQLBIGINT v = 0;
    SQLLEN indicator = 0;
    check(SQLGetData(m_stmt, SQLUSMALLINT(column), SQL_C_SBIGINT, &v, sizeof v, &indicator));
    if (indicator == SQL_NULL_DATA)
        return std::nullopt;
    return qint64(v);
}

std::optional<double> Statement::real(int column)
{
    double v = 0;
    SQLLEN indicator = 0;
    check(SQLGetData(m_stmt, SQLUSMALLINT(column), SQL_C_DOUBLE, &v, sizeof v, &indicator));
    if (indicator == SQL_NULL_DATA)
        return std::nullopt;
    return v;
}

std::optional<QDateTime> Statement::timestamp(int column)
{
    SQL_TIMESTAMP_STRUCT ts{};
    SQLLEN indicator = 0;
    check(SQLGetData(m_stmt, SQLUSMALLINT(column), SQL_C_TYPE_TIMESTAMP, &ts, sizeof ts, &indicator));
    if (indicator == SQL_NULL_DATA)
        return std::nullopt;
    // Nanoseconds back to milliseconds; anything finer than a millisecond is dropped.
    return QDateTime(QDate(ts.year, ts.month, ts.day), QTime(ts.hour, ts.minute, ts.second, int(ts.fraction / 1000000u)));
}

namespace {

// A catalogue argument: NULL for "no restriction".
struct Arg {
    // An empty string becomes a null pointer with length 0, which the catalogue functions read as
    // no restriction instead of matching an empty name.
    explicit Arg(const QString& s) : bytes(s.toUtf8()), empty(s.isEmpty()) {}
    SQLCHAR* data() { return empty ? nullptr : reinterpret_cast<SQLCHAR*>(bytes.data()); }
    SQLSMALLINT size() const { return empty ? 0 : SQLSMALLINT(bytes.size()); }
    QByteArray bytes;
    bool empty;
};

} // namespace

void Statement::tables(const QString& catalog, const QString& tablePattern)
{
    Arg c(catalog), t(tablePattern);
    // The schema is always passed as null, so every schema is searched.
    check(SQLTables(m_stmt, c.data(), c.size(), nullptr, 0, t.data(), t.size(), nullptr, 0));
}

void Statement::columns(const QString& catalog, const QString& tablePattern)
{
    Arg c(catalog), t(tablePattern);
    check(SQLColumns(m_stmt, c.data(), c.size(), nullptr, 0, t.data(), t.size(), nullptr, 0));
}

void Statement::primaryKeys(const QString& catalog, const QString& table)
{
    Arg c(catalog), t(table);
    check(SQLPrimaryKeys(m_stmt, c.data(), c.size(), nullptr, 0, t.data(), t.size()));
}

} // namespace ado::odbc
