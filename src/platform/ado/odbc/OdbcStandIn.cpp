// The SQLite stand-in: batches in the SQL Server dialect go through the embedded
// engine's translator and run step by step through the driver, with the engine's
// transactions (the write lock taken at BEGIN) and session values.
#include "OdbcBackend.h"
#include "platform/ado/sqlite/DateLiterals.h"
#include "platform/ado/sqlite/Authorizer.h"
#include "platform/ado/sqlite/ErrorMap.h"
#include "platform/ado/sqlite/SqlText.h"
#include "platform/ado/sqlite/Tokenizer.h"
#include "platform/ado/sqlite/Translator.h"
#include "platform/ado/sqlite/WrittenNames.h"

namespace ado::odbc {

using detail::ProviderFailure;
using sqlite::BatchStep;
using sqlite::Tok;
using sqlite::Token;
using sqlite::Verb;

struct OdbcBackend::Run {
    std::vector<const Token*> literals;
    // Where the literals and assigned values stand, for a batch that needs it
    // (`batch` and its `tokens` given): read for each statement with parameters.
    sqlite::CompiledBatch* batch = nullptr;
    const std::vector<Token>* tokens = nullptr;
    detail::ExecResult result;
};

namespace {

// A parameter of the batch as engine SQL: a literal as quoted text (a date text
// in the engine's form where a date is read, as the engine binds it, a number
// compared with a date too) or the number as written; an assigned value's date
// type as quoted text or NULL.
QString parameterSql(int param, const std::vector<const Token*>& literals, const sqlite::DatePlaces* dates)
{
    if (param < 0) {
        const QLatin1StringView type = dates ? dates->valueType(sqlite::assignedTypeToken(param)) : QLatin1StringView();
        return type.isEmpty() ? QStringLiteral("NULL") : sqlite::quoteText(QString(type));
    }
    const Token& t = *literals[size_t(param)];
    const sqlite::LiteralPlace place = dates ? dates->literals[size_t(param)] : sqlite::LiteralPlace();
    sqlite::DateColumnValue failure;
    const QString value = sqlite::literalValue(t, place, &failure);
    if (failure.error)
        throw ProviderFailure(sqlite::serverError(failure.error, failure.message));
    // A number stays a number unless it is read as a date there.
    return t.is(Tok::String) || place.kind != sqlite::DateKind::None ? sqlite::quoteText(value) : value;
}

// The translated statement with its ?N marks replaced by the batch's parameters.
// The SQLite driver numbers "?" marks its own way, so the values go into the text,
// quoted as the translator quotes the literals it writes inline.
QString withLiterals(const QString& sql, const std::vector<int>& params, const std::vector<const Token*>& literals,
                     const sqlite::DatePlaces* dates)
{
    QString out;
    out.reserve(sql.size() + 16 * qsizetype(params.size()));
    const qsizetype n = sql.size();
    qsizetype i = 0;
    const auto copyUntil = [&](QChar close) {
        const qsizetype end = sql.indexOf(close, i + 1);
        const qsizetype stop = end < 0 ? n : end + 1;
        out += QStringView(sql).mid(i, stop - i);
        i = stop;
    };
    while (i < n) {
        const QChar c = sql[i];
        if (c == u'\'' || c == u'"' || c == u'`')
            copyUntil(c); // a doubled quote is two quoted pieces side by side
        else if (c == u'[')
            copyUntil(u']');
        else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-')
            copyUntil(u'\n');
        else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            const qsizetype end = sql.indexOf(QStringLiteral("*/"), i + 2);
            const qsizetype stop = end < 0 ? n : end + 2;
            out += QStringView(sql).mid(i, stop - i);
            i = stop;
        } else if (c == u'?' && i + 1 < n && sql[i + 1].isDigit()) {
            qsizetype j = i + 1;
            while (j < n && sql[j].isDigit())
                ++j;
            const size_t k = size_t(QStringView(sql).mid(i + 1, j - i - 1).toInt());
            out += parameterSql(params.at(k - 1), literals, dates);
            i = j;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

bool changesRows(Verb v) { return v == Verb::Insert || v == Verb::Update || v == Verb::Delete; }

} // namespace

detail::ExecResult OdbcBackend::runStandIn(const QString& sql)
{
    std::vector<Token> tokens;
    try {
        tokens = sqlite::tokenize(sql);
    } catch (const sqlite::TokenizeError& e) {
        throw ProviderFailure(sqlite::serverError(e.native, e.message));
    }
    sqlite::CompiledBatch* batch = m_batches.object(sql);
    if (!batch) {
        try {
            batch = new sqlite::CompiledBatch(sqlite::translateBatch(tokens));
        } catch (const sqlite::TranslateError& e) {
            throw ProviderFailure(sqlite::serverError(e.native, e.message));
        }
        m_batches.insert(sql, batch);
    }
    Run run;
    bool definesObjects = false;
    for (const Token& t : tokens) {
        if (t.literal >= 0) {
            if (run.literals.size() <= size_t(t.literal))
                run.literals.resize(size_t(t.literal) + 1);
            run.literals[size_t(t.literal)] = &t;
        }
        definesObjects = definesObjects || t.isWord(u"CREATE") || t.isWord(u"ALTER") || t.isWord(u"DROP");
    }
    // What the catalogue said of the tables may change with the batch.
    struct Forget {
        QHash<QString, TableFacts>& tables;
        bool when;
        ~Forget() { if (when) tables.clear(); }
    } forget{m_tables, definesObjects};
    if (sqlite::hasDateLiteral(tokens) || batch->assigns) {
        run.batch = batch;
        run.tokens = &tokens;
    }
    runSteps(batch->steps, run);
    return std::move(run.result);
}

const sqlite::DatePlaces* OdbcBackend::datePlaces(const BatchStep& step, Run& run)
{
    if (!run.batch || step.params.empty())
        return nullptr;
    // Read against the schema each statement meets: one of the batch's own may
    // have changed it.
    const qint64 key = m_keeper.schemaKey();
    // The schema changed: what the catalogue said is old.
    if (key != m_tablesKey)
        m_tables.clear();
    m_tablesKey = key;
    // The catalogue is asked here, before the statement runs: a table or view
    // the driver cannot describe (one calling a function the station refuses)
    // fails the statement as the backend's error, as running it would.
    try {
        return &m_dates.of(*run.batch, *run.tokens, key);
    } catch (const OdbcFailure& f) {
        fail(f, step.verb);
    }
}

QString OdbcBackend::stepText(const BatchStep& step, Run& run)
{
    try {
        return withLiterals(step.sql, step.params, run.literals, datePlaces(step, run));
    } catch (const ProviderFailure&) {
        // A literal that is no date where the statement reads one fails the
        // statement only once the engine could prepare it: the embedded engine
        // binds its values after preparing, so a name or a function it does not
        // know fails first there, as on the server, which fails such a statement
        // before it converts any value. The literals as typed are enough to tell.
        // The driver prepares a write only as it runs it: the write is prepared
        // under EXPLAIN, which the driver prepares at once and never runs here.
        try {
            Statement st(m_link);
            const QString text = withLiterals(step.sql, step.params, run.literals, nullptr);
            st.prepare(step.verb == Verb::Select ? text : QStringLiteral("EXPLAIN ") + text);
        } catch (const OdbcFailure& f) {
            fail(f, step.verb);
        }
        throw;
    }
}

void OdbcBackend::runSteps(std::vector<BatchStep>& steps, Run& run)
{
    walkSteps(steps, {
        [&](BatchStep& step) { runStep(step, run); },
        [&](BatchStep& step) { return runCondition(step, run); },
        [&](const BatchStep& step) { setSessionContext(step, run); },
        [&] { beginTrans(); },
        [&] { commitTrans(); },
        [&] { rollbackTrans(); },
    });
}

void OdbcBackend::runOwn(const QString& sql)
{
    try {
        runPlain(sql);
    } catch (const OdbcFailure& f) {
        fail(f);
    }
}

void OdbcBackend::rollBackOwnWrite()
{
    try {
        if (scalar(QStringLiteral("SELECT sqlsrv_autocommit()")) == 0)
            runPlain(QStringLiteral("ROLLBACK"));
    } catch (const OdbcFailure&) {
    }
    m_keeper.rolledBack();
}

qint64 OdbcBackend::standInScalar(const QString& sql)
{
    try {
        return scalar(sql);
    } catch (const OdbcFailure& f) {
        fail(f);
    }
}

void OdbcBackend::runStep(BatchStep& step, Run& run)
{
    failIfTransactionLost();
    // Whatever writes, whatever its first word, finds the guard fitted before the
    // driver prepares it (OwnWrite.h).
    const bool writes = standIn() && step.verb != Verb::Select;
    const bool ddl = step.verb == Verb::Other; // a table made or changed, maybe
    const bool alter = ddl && step.sql.startsWith(u"ALTER", Qt::CaseInsensitive);
    sqlite::OwnWrite write(m_writeSteps, writes && m_tranCount == 0,
                           !writes ? sqlite::GuardBefore::Nothing
                                   : alter ? sqlite::GuardBefore::TakenOff : sqlite::GuardBefore::Fitted);
    if (ddl)
        m_keeper.changingSchema();
    const QString sql = stepText(step, run);
    RawRows raw;
    bool wanted = false;
    long changed = -1;
    try {
        // A query whose rows are kept, described from an old schema, runs again
        // (OdbcRows.h, SchemaWatch).
        const bool query = step.verb == Verb::Select && !run.result.rows;
        for (int attempt = 1;; ++attempt) {
            if (query)
                m_schemaWatch.before();
            Statement st(m_link);
            bool cut = false;
            {
                // The program's cut may stop a query also while the engine works
                // toward its next row (CommandLimits::Reading): the driver then
                // fails the call, and the rows so far are the read.
                sqlite::CommandLimits::Reading reading(m_limits, query);
                try {
                    st.execute(sql);
                    if (!run.result.rows && st.columnCount() > 0) {
                        wanted = true;
                        readRawRows(st, raw, [this] { return m_limits.readStops(); }, &cut);
                    }
                } catch (const OdbcFailure&) {
                    if (!query || !m_limits.cutInterrupted())
                        throw;
                    cut = true;
                    if (!wanted && !run.result.rows) {
                        // Stopped before its first row: its columns, described
                        // without running it.
                        wanted = true;
                        Statement described(m_link);
                        described.prepare(sql);
                        raw = RawRows{};
                        for (int c = 1, n = described.columnCount(); c <= n; ++c)
                            raw.columns.push_back(described.describe(c));
                    }
                }
            }
            if (changesRows(step.verb))
                changed = st.rowCount();
            // Rows the program stopped reading are not read again.
            if (!query || !wanted || cut || attempt == 3 || !m_schemaWatch.moved())
                break;
        }
        // What the catalogue said of the tables, which types the rows, is as old.
        if (query && m_schemaWatch.known() != m_tablesVersion) {
            m_tables.clear();
            m_tablesVersion = m_schemaWatch.known();
        }
        if (ddl)
            m_schemaWatch.forget();
    } catch (const OdbcFailure& f) {
        fail(f, step.verb);
    }
    if (wanted) {
        try {
            run.result.rows = standInRows(raw, sql); // the catalogue is asked once the statement is done
        } catch (const OdbcFailure& f) {
            fail(f);
        }
    }
    if (changed >= 0)
        run.result.recordsAffected = std::max<long>(run.result.recordsAffected, 0) + changed;
    if (ddl && writes) // fitted again at once, in the statement's own transaction
        m_keeper.fit(m_tranCount > 0);
    write.done();
}

sqlite::GuardedConnection OdbcBackend::guardedConnection()
{
    return {
        [this](const QString& sql) {
            std::vector<QStringList> rows;
            try {
                Statement st(m_link);
                st.execute(sql);
                for (const auto& values : readRawRows(st).rows) {
                    QStringList& row = rows.emplace_back();
                    for (const auto& v : values)
                        row << (v ? QString::fromUtf8(*v) : QString());
                }
            } catch (const OdbcFailure& f) {
                fail(f);
            }
            return rows;
        },
        [this](const QString& sql) { runOwn(sql); },
    };
}

bool OdbcBackend::runCondition(BatchStep& step, Run& run)
{
    failIfTransactionLost();
    try {
        return scalar(stepText(step, run)) != 0;
    } catch (const OdbcFailure& f) {
        fail(f, Verb::Select);
    }
}

void OdbcBackend::setSessionContext(const BatchStep& step, const Run& run)
{
    failIfTransactionLost();
    const QString key = sqlite::sessionContextKey(step, run.literals);
    const Variant v = sqlite::sessionContextValue(step, run.literals);
    QString value = QStringLiteral("NULL");
    if (v.type() == Variant::Long)
        value = QString::number(v.toLong());
    else if (v.type() == Variant::Double)
        value = QString::number(v.toDouble(), 'g', 17);
    else if (!v.isNull())
        value = sqlite::quoteText(v.toString());
    try {
        runPlain(sessionContextStatement(key, value));
    } catch (const OdbcFailure& f) {
        fail(f);
    }
    m_sessionValues.insert(key, value);
}

QString OdbcBackend::sessionContextStatement(const QString& key, const QString& valueSql)
{
    return QStringLiteral("SELECT sqlsrv_set_session_context(%1, %2)").arg(sqlite::quoteText(key), valueSql);
}

// @@TRANCOUNT as the engine's functions read it.
void OdbcBackend::tellTranCount()
{
    runPlain(QStringLiteral("SELECT sqlsrv_set_trancount(%1)").arg(m_tranCount));
}

void OdbcBackend::noteTransactionLost(const QString& cause)
{
    // Some failures (a write stopped by the time-out, a full disk, an I/O error)
    // make the engine roll the whole transaction back by itself. The program's
    // transaction is then lost, not ended, as the embedded engine's is.
    if (m_tranCount == 0 || !m_transactionLost.isEmpty())
        return;
    try {
        if (scalar(QStringLiteral("SELECT sqlsrv_autocommit()")) != 0) {
            m_transactionLost = cause;
            m_keeper.rolledBack();
        }
    } catch (const OdbcFailure&) {
    }
}

void OdbcBackend::failIfTransactionLost() const
{
    if (!m_transactionLost.isEmpty())
        throw ProviderFailure(sqlite::transactionLostError(m_transactionLost));
}

long OdbcBackend::standInBegin()
{
    failIfTransactionLost();
    // IMMEDIATE takes the write lock at once (waiting up to the time-out), so a
    // transaction never fails half-way because another program started writing.
    if (m_tranCount == 0) {
        runPlain(QStringLiteral("BEGIN IMMEDIATE"));
        m_keeper.begun();
    }
    ++m_tranCount;
    tellTranCount();
    return m_tranCount;
}

void OdbcBackend::standInCommit()
{
    failIfTransactionLost();
    if (m_tranCount == 1 && m_damaged) {
        // What the transaction wrote before the damage was found is not written
        // into the damaged file either: it is rolled back, and the program told why.
        standInRollback();
        throw ProviderFailure(sqlite::mapEngineError(SQLITE_CORRUPT, sqlite::damageError(m_name), Verb::Other, m_name));
    }
    if (m_tranCount == 1) {
        runPlain(QStringLiteral("COMMIT"));
        m_keeper.committed();
    }
    --m_tranCount;
    tellTranCount();
}

void OdbcBackend::standInRollback()
{
    m_tranCount = 0;
    m_transactionLost.clear(); // the program has ended the transaction it lost
    m_keeper.rolledBack(); // what the transaction changed of the schema and the guard goes with it
    if (scalar(QStringLiteral("SELECT sqlsrv_autocommit()")) == 0)
        runPlain(QStringLiteral("ROLLBACK"));
    tellTranCount();
}

detail::RowSet OdbcBackend::standInRows(const RawRows& raw, const QString& sql)
{
    detail::RowSet rows;
    const size_t n = raw.columns.size();
    std::vector<sqlite::Reader> readers(n);
    rows.columns.resize(n);
    for (size_t c = 0; c < n; ++c) {
        const ColumnDescription& d = raw.columns[c];
        detail::ColumnInfo& col = rows.columns[c];
        col.name = d.name;
        QString declared;
        // The driver names a column by its label, not by the table's column it
        // comes from: a renamed column ("SELECT A AS B") is never written back. Its
        // values are read as its declaration says (the driver's type name is the
        // table column's declared type), as the engine reads them, never as the
        // driver typed the column from its first row.
        if (!d.baseTable.isEmpty() && !d.baseColumn.isEmpty()) {
            const TableFacts& facts = tableFacts(d.baseTable);
            declared = facts.declared.value(d.baseColumn.toLower());
            if (!declared.isEmpty()) {
                col.baseTable = d.baseTable;
                col.baseColumn = d.baseColumn;
                col.key = facts.keys.contains(d.baseColumn.toLower());
                col.autoIncrement = d.autoIncrement;
            } else {
                declared = d.typeName;
            }
        }
        const sqlite::DeclaredType dt = sqlite::declaredType(declared);
        col.type = dt.type;
        col.definedSize = dt.size;
        col.precision = dt.precision;
        col.scale = dt.scale;
        readers[c] = dt.reader;
    }
    // Names and text expressions as the embedded engine gives them.
    sqlite::applyWrittenColumns(sql, rows.columns, readers);
    for (const auto& values : raw.rows) {
        detail::Row row(n);
        for (size_t c = 0; c < n; ++c) {
            const bool guessedFromNull = !raw.rows.front()[c];
            row[c] = standInValue(values[c], readers[c], guessedFromNull ? SQLSMALLINT(0) : raw.columns[c].sqlType);
        }
        rows.rows.push_back(std::move(row));
    }
    for (size_t c = 0; c < n; ++c)
        if (sqlite::isComputed(readers[c]))
            sqlite::settleComputedType(rows.columns[c], rows.rows, int(c));
    return rows;
}

} // namespace ado::odbc
