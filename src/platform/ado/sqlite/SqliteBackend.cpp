#include "SqliteBackend.h"
#include "Authorizer.h"
#include "ColumnTypes.h"
#include "DatabaseFile.h"
#include "ErrorMap.h"
#include "JournalLinks.h"
#include "OtherNames.h"
#include "SqlText.h"
#include "TextFold.h"
#include "Translator.h"
#include "WholeFile.h"
#include "platform/ado/DataFolder.h"
#include "platform/ado/Enums.h"
#include "platform/ado/LockWait.h"
#include "platform/ado/SchemaLists.h"
#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <QVarLengthArray>
#include <cstring>

namespace ado::sqlite {

using detail::ColumnInfo;
using detail::ProviderFailure;
using detail::Row;
using detail::RowSet;

CompiledBatch::~CompiledBatch()
{
    std::vector<BatchStep*> pending;
    for (BatchStep& s : steps)
        pending.push_back(&s);
    while (!pending.empty()) {
        BatchStep* s = pending.back();
        pending.pop_back();
        if (s->stmt)
            sqlite3_finalize(s->stmt);
        for (BatchStep& c : s->thenSteps) pending.push_back(&c);
        for (BatchStep& c : s->elseSteps) pending.push_back(&c);
    }
}

namespace {

// Statements prepared for one call and finalized on every way out.
struct Statement {
    sqlite3_stmt* stmt = nullptr;
    ~Statement() { sqlite3_finalize(stmt); }
};

// Writes text as UTF-8 into `out` (room for 3 bytes a UTF-16 unit); returns the
// length. Most literals are ASCII: those are narrowed in place.
int writeUtf8(char* out, QStringView text)
{
    const qsizetype n = text.size();
    const char16_t* in = text.utf16();
    qsizetype i = 0;
    for (; i < n && in[i] < 0x80; ++i)
        out[i] = char(in[i]);
    if (i == n)
        return int(n);
    const QByteArray u = text.toUtf8();
    std::memcpy(out, u.constData(), size_t(u.size()));
    return int(u.size());
}

// Plain digits that fit a whole number for certain (up to 18 of them), read
// without the general number parser.
bool smallWholeNumber(QStringView text, qint64* value)
{
    if (text.isEmpty() || text.size() > 18)
        return false;
    qint64 v = 0;
    for (const QChar c : text) {
        if (c.unicode() < u'0' || c.unicode() > u'9')
            return false;
        v = v * 10 + (c.unicode() - u'0');
    }
    *value = v;
    return true;
}

// A decimal with a point (digits, a point, digits) of at most 15 digits, read without the
// general number parser. Both the digits as a whole number and the power of ten
// are exact doubles, and one division rounds correctly: the value is the one the
// general parser gives.
bool shortDecimal(QStringView text, double* value)
{
    static constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    if (text.size() > 16)
        return false;
    qint64 digits = 0;
    int count = 0;
    int decimals = -1; // digits after the point, -1 before it
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'.' && decimals < 0) {
            decimals = 0;
            continue;
        }
        if (u < u'0' || u > u'9')
            return false;
        digits = digits * 10 + (u - u'0');
        ++count;
        if (decimals >= 0)
            ++decimals;
    }
    if (count == 0 || count > 15 || decimals < 0)
        return false;
    *value = double(digits) / kPowers[decimals];
    return true;
}

bool matches(const Variant& restriction, const QString& value)
{
    if (restriction.isEmpty() || restriction.isNull())
        return true;
    return compareText(restriction.toString().trimmed(), value) == 0;
}

} // namespace

struct SqliteBackend::Run {
    explicit Run(const std::vector<const Token*>& batchLiterals) : literals(batchLiterals) {}
    const std::vector<const Token*>& literals;
    QVarLengthArray<char, 1024> texts; // the bound texts of the statement being run
    // Where the literals and assigned values stand, for a batch that needs it
    // (`batch` and its `tokens` given): read when a statement binds them.
    CompiledBatch* batch = nullptr;
    const std::vector<Token>* tokens = nullptr;
    detail::ExecResult result;
    bool changed = false;
};

SqliteBackend::~SqliteBackend() { close(); }

void SqliteBackend::open(const detail::ConnectionOptions& options, int connectionTimeoutSeconds)
{
    close();
    if (options.kind == detail::ConnectionOptions::Kind::LocalFile) {
        const QString path = options.database.trimmed();
        const QFileInfo fi(path);
        if (path.isEmpty() || !fi.absoluteDir().exists())
            throw ProviderFailure(databaseOpenError(path, QStringLiteral("'%1' is not a valid path.").arg(path), true, QStringLiteral("3044")));
        if (!fi.isFile())
            throw ProviderFailure(databaseOpenError(path, QStringLiteral("Could not find file '%1'.").arg(path), true, QStringLiteral("3024")));
        m_name = fi.completeBaseName();
        openFile(fi.absoluteFilePath(), true, connectionTimeoutSeconds);
        return;
    }
    const QString file = existingDatabaseFile(options.database);
    m_name = options.database.trimmed();
    openFile(file, false, connectionTimeoutSeconds);
}

void SqliteBackend::openFile(const QString& file, bool localFile, int timeoutSeconds)
{
    m_file = file;
    m_localFile = localFile;
    // A journal beside the file that is a link, or another file's (JournalLinks.h).
    for (const QString& refusal : {journalLinkRefusal(file), journalOfAnotherFileRefusal(file)})
        if (!refusal.isEmpty())
            throw ProviderFailure(databaseOpenError(localFile ? file : m_name, refusal, localFile, QStringLiteral("3051")));
    // A file that holds no whole database yet (another program writing it anew)
    // is not opened: the engine would make an empty one of it, or write its
    // journal mode into it, and would remove the journal beside an empty file
    // at its first read.
    if (const QString refusal = unfinishedFileRefusal(file); !refusal.isEmpty())
        throw ProviderFailure(databaseOpenError(localFile ? file : m_name, refusal, localFile, QStringLiteral("3051")));
    // A file marked read-only (DatabaseFile.h) is only read, its journal mode
    // left as it is.
    const bool readOnly = readOnlyFile(file);
    // A file reached under a second name would have a second journal beside
    // that name (OtherNames.h): what one station records there, the other's
    // checkpoint writes over. Only read, the file keeps no journal.
    if (!readOnly)
        if (const QString refusal = secondNameRefusal(file); !refusal.isEmpty())
            throw ProviderFailure(databaseOpenError(localFile ? file : m_name, refusal, localFile, QStringLiteral("3051")));
    int rc = sqlite3_open_v2(QFile::encodeName(file).constData(), &m_db,
                             (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX, nullptr);
    // A connection refused as it opens writes nothing into the file and removes
    // nothing beside it as it closes (the engine's last connection would copy the
    // journal into the file, which may be in the middle of another program's
    // write, and remove the journal).
    const auto closeUnwritten = [&] {
        if (!m_db)
            return;
        sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        int persist = 1;
        sqlite3_file_control(m_db, "main", SQLITE_FCNTL_PERSIST_WAL, &persist);
    };
    auto failOpen = [&](const QString& reason, const QString& jetState) {
        closeUnwritten();
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        throw ProviderFailure(databaseOpenError(localFile ? file : m_name, reason, localFile, jetState));
    };
    // A file the station used is in WAL mode: reading it needs the shared-memory
    // file beside it, which a read-only folder (a share, a stick, a backup) cannot
    // take. Nobody writes there, so it is read as a file that does not change.
    if (rc == SQLITE_OK && readOnly
        && sqlite3_exec(m_db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK) {
        const int primary = sqlite3_extended_errcode(m_db) & 0xff;
        if (primary == SQLITE_CANTOPEN || primary == SQLITE_READONLY) {
            sqlite3_close_v2(m_db);
            m_db = nullptr;
            const QByteArray uri = QUrl::fromLocalFile(file).toEncoded() + "?immutable=1";
            rc = sqlite3_open_v2(uri.constData(), &m_db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
        }
    }
    if (rc != SQLITE_OK)
        failOpen(QStringLiteral("the file %1 cannot be opened: %2").arg(file, QString::fromUtf8(sqlite3_errstr(rc))),
                 QStringLiteral("3051"));
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_commit_hook(m_db, &SqliteBackend::beforeCommit, this);
    // Opening waits for a lock up to the connection time-out, then commands up to theirs.
    m_limits.attach(m_db);
    m_limits.setTimeout(timeoutSeconds);
    registerCollation(m_db);
    registerFunctions(m_db, &m_session);
    // The first read tells a damaged or foreign file; WAL and FULL make every
    // commit durable while readers never wait for the writer. The opening waits for
    // another program's lock up to the connection time-out in all (the switch to WAL
    // too, which the engine does not wait for by itself).
    {
        const CommandLimits::Opening opening(m_limits);
        for (const char* pragma : {"SELECT count(*) FROM sqlite_master", readOnly ? "" : "PRAGMA journal_mode=WAL",
                                   "PRAGMA synchronous=FULL", "PRAGMA foreign_keys=ON"}) {
            char* message = nullptr;
            const int prc = m_limits.runOpening(pragma, &message);
            const QString text = QString::fromUtf8(message ? message : sqlite3_errstr(prc));
            sqlite3_free(message);
            if (prc == SQLITE_OK)
                continue;
            const int primary = sqlite3_extended_errcode(m_db) & 0xff;
            // A file whose pages are still being written reads damaged: what it is
            // is told once it is whole.
            if ((primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT)
                && (unfinishedFile(m_db, PagesRule::Always) || lastPageUnwritten(m_db)))
                failOpen(unfinishedFileReason(file), QStringLiteral("3051"));
            if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT)
                failOpen(localFile ? QStringLiteral("Unrecognized database format '%1'.").arg(file)
                                   : QStringLiteral("the file %1 is not a database").arg(file),
                         QStringLiteral("3343"));
            if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) {
                closeUnwritten();
                sqlite3_close_v2(m_db);
                m_db = nullptr;
                throw ProviderFailure(databaseLockedError(localFile ? file : m_name, timeoutSeconds));
            }
            failOpen(QStringLiteral("the file %1 cannot be used: %2").arg(file, text), QStringLiteral("3051"));
        }
    }
    m_watch.watch(m_db, QFile::encodeName(QFileInfo(file).absoluteFilePath()).toStdString());
    // Short of its own header's pages with no checkpoint under way: another
    // program is writing it. Its journal stays with it (WatchedFile::closing).
    if (m_watch.unfinished()) {
        m_watch.closing();
        failOpen(unfinishedFileReason(file), QStringLiteral("3051"));
    }
    // The file met unfinished came back with other bytes than the ones the
    // journal was kept on: the journal goes aside as this connection closes, and
    // the file is opened again with a journal of its own. So is a file whose
    // journal another station set aside while this connection read it.
    if (m_watch.overwritten() || m_watch.journalReplaced()) {
        close();
        openFile(file, localFile, timeoutSeconds);
        return;
    }
    // From here on every statement, the program's own included, passes the authorizer.
    if (!restrictStatements(m_db, &m_session.refused))
        failOpen(QStringLiteral("the engine did not take the limits of what a statement may do on %1").arg(file),
                 QStringLiteral("3051"));
    // A file found damaged before (through this name or another) is asked again:
    // repaired or replaced by a sound one, it is written again.
    if (damagedFileKnown(file)) {
        if (soundFile())
            forgetDamagedFile(file);
        else
            noteDamage(m_db, &m_session.refused, SQLITE_CORRUPT, m_name);
    }
    setCommandTimeout(m_commandTimeout);
    // The guard on date columns, outside any transaction; should it fail here, the
    // first write tries again and reports it.
    try {
        m_keeper.fit(false);
    } catch (const ProviderFailure&) {
        m_keeper.reset();
    }
}

bool SqliteBackend::soundFile()
{
    Statement s;
    if (sqlite3_prepare_v2(m_db, kSoundQuery, -1, &s.stmt, nullptr) != SQLITE_OK || sqlite3_step(s.stmt) != SQLITE_ROW)
        return false;
    const auto* answer = reinterpret_cast<const char*>(sqlite3_column_text(s.stmt, 0));
    return answer && std::strcmp(answer, "ok") == 0;
}

void SqliteBackend::close()
{
    m_transactionLost.clear();
    m_batches.clear();
    ++m_batchesChanged;
    m_seenTexts.clear();
    m_scratch = {};
    m_sentOnce.fill(0);
    m_dates.clear();
    m_keeper.reset();
    for (sqlite3_stmt** kept : {&m_begin, &m_commit, &m_rollback, &m_schemaVersion}) {
        sqlite3_finalize(*kept);
        *kept = nullptr;
    }
    if (m_db) {
        m_limits.detach();
        m_watch.closing();
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
    m_session = SessionState();
}

void SqliteBackend::useDatabase(const QString& name)
{
    if (m_localFile || name.trimmed().compare(m_name, Qt::CaseInsensitive) == 0)
        return;
    const QString file = databaseFile(name.trimmed());
    if (file.isEmpty() || !QFileInfo(file).isFile())
        throw ProviderFailure(serverError(911, QStringLiteral("Database '%1' does not exist. Make sure that the name is entered correctly.").arg(name)));
    close();
    m_name = name.trimmed();
    openFile(file, false, m_commandTimeout);
}

void SqliteBackend::setCommandTimeout(int seconds)
{
    m_commandTimeout = seconds;
    m_limits.setTimeout(seconds);
}

// --- Running batches ---------------------------------------------------------------

detail::ExecResult SqliteBackend::execute(const QString& sql)
{
    failIfUnusable();
    if (!m_keepStatements)
        return executeAnew(sql);
    CompiledBatch* batch = nullptr;
    SeenText* seen = seenText(sql, &batch);
    if (!batch)
        batch = seen->batch && seen->batchAt == m_batchesChanged ? seen->batch : compiledBatch(*seen);
    seen->batch = batch;
    seen->batchAt = m_batchesChanged;
    Run run(seen->literals);
    if (seen->dates || batch->assigns) {
        run.batch = batch;
        run.tokens = &seen->tokens;
    }
    runSteps(batch->steps, run);
    return std::move(run.result);
}

detail::ExecResult SqliteBackend::executeAnew(const QString& sql)
{
    SeenText seen;
    seen.text = QString(sql.constData(), sql.size());
    readTokens(seen, [&] { tokenize(seen.text, seen.tokens); });
    CompiledBatch batch = translated(seen.tokens);
    Run run(seen.literals);
    if (seen.dates || batch.assigns) {
        m_dates.clear();
        run.batch = &batch;
        run.tokens = &seen.tokens;
    }
    runSteps(batch.steps, run);
    return std::move(run.result);
}

SqliteBackend::SeenText* SqliteBackend::seenText(const QString& sql, CompiledBatch** batch)
{
    if (SeenText* seen = m_seenTexts.object(sql))
        return seen;
    const size_t hash = qHash(sql);
    const bool again = sql.size() <= kSeenTextMax && std::find(m_sentOnce.begin(), m_sentOnce.end(), hash) != m_sentOnce.end();
    // The text must own its characters, as the tokens point into it: a literal's
    // or raw data (no block of its own: capacity 0) is copied.
    const QString text = sql.capacity() > 0 || sql.isEmpty() ? sql : QString(sql.constData(), sql.size());
    if (!again) {
        m_sentOnce[m_sentOnceNext++ % kSentOnce] = hash;
        return readOnce(text, batch);
    }
    auto kept = std::make_unique<SeenText>();
    kept->text = text;
    readTokens(*kept, [&] { tokenize(kept->text, kept->tokens); });
    settleBatchKey(*kept, batch);
    SeenText* seen = kept.get();
    m_seenTexts.insert(text, kept.release());
    return seen;
}

SqliteBackend::SeenText* SqliteBackend::readOnce(const QString& text, CompiledBatch** batch)
{
    const SeenText& before = m_scratch[m_scratchLast];
    m_scratchLast ^= 1;
    SeenText& seen = m_scratch[m_scratchLast];
    seen.batchKey.clear(); // until this text's tokens are read
    seen.batch = nullptr;
    size_t same = 0;
    readTokens(seen, [&] { same = tokenizeAfter(before.text, before.tokens, text, seen.tokens); });
    seen.text = text;
    // A text that differs from the one before in literal values alone (the next
    // piece's insert) has its shape.
    if (!before.batchKey.isEmpty() && sameShape(before.tokens, seen.tokens, same)) {
        if (before.batchKey.startsWith(u'\x02')) {
            seen.batchKey = u'\x02' + seen.text;
        } else {
            seen.batchKey = before.batchKey;
            seen.batch = before.batch;
            seen.batchAt = before.batchAt;
        }
        return &seen;
    }
    settleBatchKey(seen, batch);
    return &seen;
}

template<class Read>
void SqliteBackend::readTokens(SeenText& seen, Read read)
{
    try {
        read();
    } catch (const TokenizeError& e) {
        seen.tokens.clear();
        throw ProviderFailure(serverError(e.native, e.message));
    }
    int literalCount = 0;
    for (const Token& t : seen.tokens)
        if (t.literal >= 0)
            ++literalCount;
    seen.literals.resize(size_t(literalCount));
    for (const Token& t : seen.tokens)
        if (t.literal >= 0)
            seen.literals[size_t(t.literal)] = &t;
    seen.dates = hasDateLiteral(seen.tokens);
}

void SqliteBackend::settleBatchKey(SeenText& seen, CompiledBatch** batch)
{
    const QString shape = shapeKey(seen.tokens);
    CompiledBatch* shared = m_batches.object(shape);
    // A translation that depends on literal values is kept under the full text.
    seen.batchKey = shared && shared->valueDependent ? u'\x02' + seen.text : shape;
    if (shared && !shared->valueDependent)
        *batch = shared;
}

CompiledBatch* SqliteBackend::compiledBatch(SeenText& seen)
{
    if (CompiledBatch* batch = m_batches.object(seen.batchKey)) {
        if (!batch->marker)
            return batch;
        // The shape became literal-dependent after this text took its key (a text
        // whose translation failed keeps the shape's key): the marker is no batch.
        seen.batchKey = u'\x02' + seen.text;
        if (CompiledBatch* own = m_batches.object(seen.batchKey))
            return own;
    }
    auto compiled = std::make_unique<CompiledBatch>(translated(seen.tokens));
    CompiledBatch* batch = compiled.get();
    if (compiled->valueDependent && !seen.batchKey.startsWith(u'\x02')) {
        // Every batch of this shape is then kept under its full text.
        auto marker = new CompiledBatch;
        marker->valueDependent = true;
        marker->marker = true;
        m_batches.insert(seen.batchKey, marker);
        ++m_batchesChanged;
        seen.batchKey = u'\x02' + seen.text;
    }
    m_batches.insert(seen.batchKey, compiled.release());
    ++m_batchesChanged;
    return batch;
}

CompiledBatch SqliteBackend::translated(const std::vector<Token>& tokens)
{
    try {
        return translateBatch(tokens);
    } catch (const TranslateError& e) {
        throw ProviderFailure(serverError(e.native, e.message));
    }
}

void SqliteBackend::runSteps(std::vector<BatchStep>& steps, Run& run)
{
    walkSteps(steps, {
        [&](BatchStep& step) { runSql(step, run); },
        [&](BatchStep& step) { return runCondition(step, run); },
        [&](const BatchStep& step) {
            failIfTransactionLost();
            m_session.context.insert(sessionContextKey(step, run.literals), sessionContextValue(step, run.literals));
        },
        [&] { beginTrans(); },
        [&] { commitTrans(); },
        [&] { rollbackTrans(); },
    });
}

sqlite3_stmt* SqliteBackend::prepared(BatchStep& step)
{
    if (!step.stmt) {
        const QByteArray sql = step.sql.toUtf8();
        const int rc = sqlite3_prepare_v3(m_db, sql.constData(), int(sql.size()), SQLITE_PREPARE_PERSISTENT,
                                          &step.stmt, nullptr);
        if (rc != SQLITE_OK) {
            sqlite3_finalize(step.stmt);
            step.stmt = nullptr;
            failDb(rc, step.verb);
        }
    }
    return step.stmt;
}

const DatePlaces* SqliteBackend::datePlaces(Run& run)
{
    if (!run.batch)
        return nullptr;
    // Read against the schema each statement meets: one of the batch's own may
    // have changed it.
    return &m_dates.of(*run.batch, *run.tokens, m_keeper.schemaKey());
}

void SqliteBackend::bindLiterals(sqlite3_stmt* stmt, const BatchStep& step, Run& run)
{
    // Texts are bound from the run's buffer, without the engine's own copy: every
    // run of a statement clears its bindings before it ends (ResetAfterRun), so
    // the buffer is free again for the next statement. Room is made first, so
    // nothing moves while texts are bound.
    qsizetype room = 0;
    for (const int p : step.params)
        if (p >= 0) // UTF-8 takes at most 3 bytes a unit; a number may become a date
            room += std::max<qsizetype>(run.literals[p]->is(Tok::String) ? run.literals[p]->text.size() * 3 : 0, kIsoLength);
    run.texts.resize(room);
    char* out = run.texts.data();
    const DatePlaces* places = step.params.empty() ? nullptr : datePlaces(run);
    for (size_t k = 0; k < step.params.size(); ++k) {
        const int p = step.params[k];
        const int index = int(k) + 1;
        if (p < 0) { // the date type of an assigned value's column
            const QLatin1StringView type = places ? places->valueType(assignedTypeToken(p)) : QLatin1StringView();
            if (type.isEmpty())
                sqlite3_bind_null(stmt, index);
            else
                sqlite3_bind_text(stmt, index, type.data(), int(type.size()), SQLITE_STATIC);
            continue;
        }
        const Token& t = *run.literals[p];
        DateColumnValue failure;
        int n = places ? isoLiteral(t, places->literals[size_t(p)], out, &failure) : 0;
        if (n < 0)
            throw ProviderFailure(serverError(failure.error, failure.message));
        if (n == 0 && t.is(Tok::String))
            n = t.doubled ? writeUtf8(out, t.content()) : writeUtf8(out, t.text);
        if (n > 0 || t.is(Tok::String)) {
            sqlite3_bind_text(stmt, index, out, n, SQLITE_STATIC);
            out += n;
            continue;
        }
        qint64 i = 0;
        if (smallWholeNumber(t.text, &i)) {
            sqlite3_bind_int64(stmt, index, i);
            continue;
        }
        double d = 0;
        if (shortDecimal(t.text, &d)) {
            sqlite3_bind_double(stmt, index, d);
            continue;
        }
        bool ok = false;
        i = t.text.toLongLong(&ok);
        if (ok)
            sqlite3_bind_int64(stmt, index, i);
        else
            sqlite3_bind_double(stmt, index, t.text.toDouble());
    }
}

namespace {

// Leaves a kept statement ready for its next run on every way out, a value that
// cannot be read half-way through its rows included: a statement left half-way
// would go on from there the next time, with its old values.
struct ResetAfterRun {
    sqlite3_stmt* stmt;
    ~ResetAfterRun()
    {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
};

} // namespace

void SqliteBackend::rollBackOwnWrite()
{
    if (!sqlite3_get_autocommit(m_db)
        && (m_rollback || sqlite3_prepare_v3(m_db, "ROLLBACK", -1, SQLITE_PREPARE_PERSISTENT, &m_rollback, nullptr) == SQLITE_OK)) {
        sqlite3_step(m_rollback);
        sqlite3_reset(m_rollback);
    }
    m_keeper.rolledBack();
}

void SqliteBackend::runSql(BatchStep& step, Run& run)
{
    failIfTransactionLost();
    // Whatever writes, whatever its first word, finds the guard fitted before it
    // is prepared (OwnWrite.h). Before its first preparing, a statement that is
    // no query is taken to write.
    const bool writes = step.stmt ? !sqlite3_stmt_readonly(step.stmt) : step.verb != Verb::Select;
    const bool ddl = step.verb == Verb::Other; // a table made or changed, maybe
    const bool alter = ddl && step.sql.startsWith(u"ALTER", Qt::CaseInsensitive);
    OwnWrite write(m_writeSteps, writes && ownsWrite(),
                   !writes ? GuardBefore::Nothing : alter ? GuardBefore::TakenOff : GuardBefore::Fitted);
    if (ddl)
        m_keeper.changingSchema();
    if (sqlite3_stmt* stmt = prepared(step)) { // none for text without a statement (a comment)
        const ResetAfterRun reset{stmt};
        bindLiterals(stmt, step, run);
        const bool wantRows = !run.result.rows && sqlite3_column_count(stmt) > 0;
        if (wantRows) {
            RowSet rows;
            readRows(step, &rows);
            run.result.rows = std::move(rows);
        } else {
            int rc;
            while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {}
            if (rc != SQLITE_DONE)
                failStep(stmt, step.verb);
        }
        if (step.verb == Verb::Insert || step.verb == Verb::Update || step.verb == Verb::Delete)
            run.result.recordsAffected = std::max<long>(run.result.recordsAffected, 0) + sqlite3_changes(m_db);
    }
    if (ddl) // fitted again at once, in the statement's own transaction
        m_keeper.fit(m_session.tranCount > 0);
    write.done();
}

bool SqliteBackend::runCondition(BatchStep& step, Run& run)
{
    failIfTransactionLost();
    sqlite3_stmt* stmt = prepared(step);
    if (!stmt)
        return false;
    const ResetAfterRun reset{stmt};
    bindLiterals(stmt, step, run);
    const int rc = sqlite3_step(stmt);
    if (rc != SQLITE_ROW)
        failStep(stmt, Verb::Select);
    return sqlite3_column_int(stmt, 0) != 0;
}

void SqliteBackend::readRows(BatchStep& step, RowSet* rows)
{
    sqlite3_stmt* stmt = step.stmt;
    // A read the program's cut stops before its first row (or between two rows
    // far apart) ends there as one stopped between rows: the rows so far.
    CommandLimits::Reading reading(m_limits, sqlite3_stmt_readonly(stmt) != 0);
    const auto stoppedByCut = [&](int rc) { return rc == SQLITE_INTERRUPT && m_limits.cutInterrupted(); };
    int rc = sqlite3_step(stmt);
    if (stoppedByCut(rc))
        rc = SQLITE_DONE;
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        failStep(stmt, Verb::Select);
    const ResultColumns& described = resultColumns(stmt, step.columns);
    rows->columns = described.columns;
    rows->names = described.names;
    rows->rows.reserve(std::min<size_t>(step.columns.lastRows, 1 << 16));
    const int n = int(described.readers.size());
    std::vector<ColumnReader> values(described.readers.begin(), described.readers.end());
    for (; rc == SQLITE_ROW; rc = sqlite3_step(stmt)) {
        Row& row = rows->rows.emplace_back();
        row.reserve(size_t(n));
        for (int c = 0; c < n; ++c)
            row.push_back(values[c].read(stmt, c));
        if (m_limits.readStops()) { // the program stopped the read: its rows so far
            rc = SQLITE_DONE;
            break;
        }
    }
    if (stoppedByCut(rc))
        rc = SQLITE_DONE;
    if (rc != SQLITE_DONE)
        failStep(stmt, Verb::Select);
    step.columns.lastRows = rows->rows.size();
    for (int c = 0; c < n; ++c)
        if (isComputed(described.readers[c]))
            settleComputedType(rows->columns[c], rows->rows, c);
}

void SqliteBackend::noteTransactionLost(const Error& cause)
{
    // Some failures (a write stopped by the time-out, a full disk, an I/O error)
    // make the engine roll the whole transaction back by itself. The program's
    // transaction is then lost, not ended: its later statements would otherwise
    // write on their own, outside it.
    if (m_db && m_session.tranCount > 0 && sqlite3_get_autocommit(m_db) && m_transactionLost.isEmpty()) {
        m_transactionLost = cause.Description();
        m_keeper.rolledBack();
    }
}

void SqliteBackend::failIfTransactionLost() const
{
    if (!m_transactionLost.isEmpty())
        throw ProviderFailure(transactionLostError(m_transactionLost));
}

int SqliteBackend::beforeCommit(void* backend)
{
    // Non-zero turns the commit into a rollback: nothing goes into a file that
    // was replaced or found damaged.
    auto* self = static_cast<SqliteBackend*>(backend);
    // Before the file is watched (its journal mode set as the connection
    // opens), nothing goes into a file that holds no whole database.
    if (!self->m_watch.watching())
        return unfinishedFile(self->m_db) ? 1 : 0;
    return self->fileMoved() || !self->m_session.refused.damage.isEmpty() ? 1 : 0;
}

bool SqliteBackend::fileMoved()
{
    // A deleted data folder, a file put in its place, or the file emptied or
    // written over would otherwise take the change into a journal nobody reads
    // again: the piece would be lost unseen (WatchedFile.h).
    return m_watch.lost();
}

void SqliteBackend::noteFailure(int code)
{
    // An emptied file, or one written over or replaced by something that is no
    // database, reads as damaged to the engine. The damage is not in the file
    // the connection opened, which the other program may put back whole (the
    // same file): told as the lost connection (failIfUnusable), and nothing is
    // remembered against the file.
    if (fileMoved() || (isDamage(code) && m_watch.unfinishedRead()))
        return;
    if (noteDamage(m_db, &m_session.refused, code, m_name))
        rememberDamagedFile(m_file);
}

void SqliteBackend::releaseLostTransaction()
{
    // A connection that lost its file inside a transaction would keep the file's
    // write lock while the program tells the operator, and every other station's
    // write would wait for it: the engine's transaction goes at once; the
    // program's stays lost until its ROLLBACK (noteTransactionLost).
    if (m_db && m_watch.wasLost() && !sqlite3_get_autocommit(m_db))
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    if (m_db && m_watch.wasLost())
        m_watch.keepWhatWent();
}

void SqliteBackend::failIfUnusable() const
{
    if (m_watch.wasLost())
        throw ProviderFailure(m_watch.undecided() ? databaseUncheckedError(m_file) : databaseMovedError(m_file));
    failIfWaiting();
}

void SqliteBackend::failIfWaiting() const { m_limits.refuseWhileTelling(m_name); }

void SqliteBackend::failStep(sqlite3_stmt* stmt, Verb verb)
{
    const int code = sqlite3_extended_errcode(m_db);
    const QString message = engineMessage();
    noteFailure(code);
    releaseLostTransaction();
    if (stmt) {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
    const Error error = failureError(code, message, verb);
    noteTransactionLost(error);
    failIfUnusable();
    throw ProviderFailure(error);
}

void SqliteBackend::failDb(int rc, Verb verb)
{
    Q_UNUSED(rc);
    const int code = sqlite3_extended_errcode(m_db);
    const QString message = engineMessage();
    noteFailure(code);
    releaseLostTransaction();
    const Error error = failureError(code, message, verb);
    noteTransactionLost(error);
    failIfUnusable();
    throw ProviderFailure(error);
}

Error SqliteBackend::failureError(int code, const QString& message, Verb verb) const
{
    // A commit the hook turned back (beforeCommit) for a damaged file is told as
    // the damage; one for a moved file as the lost link (failIfUnusable).
    if (code == SQLITE_CONSTRAINT_COMMITHOOK && !m_session.refused.damage.isEmpty())
        return mapEngineError(SQLITE_CORRUPT, m_session.refused.damage, verb, m_name);
    return mapEngineError(code, message, verb, m_name);
}

QString SqliteBackend::engineMessage()
{
    // The engine tells a refusal of its authorizer in its own words; the
    // server's error for what was refused is in the note.
    QString message = QString::fromUtf8(sqlite3_errmsg(m_db));
    if (toldAsRefusal(message) && !m_session.refused.error.isEmpty())
        message = m_session.refused.error;
    m_session.refused.error.clear();
    return message;
}

void SqliteBackend::execKept(sqlite3_stmt*& kept, const char* sql)
{
    if (!kept && sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &kept, nullptr) != SQLITE_OK)
        failDb(0, Verb::Other);
    if (sqlite3_step(kept) != SQLITE_DONE)
        failStep(kept, Verb::Other);
    sqlite3_reset(kept);
}

qint64 SqliteBackend::schemaVersion()
{
    if (!m_schemaVersion && sqlite3_prepare_v3(m_db, "PRAGMA schema_version", -1, SQLITE_PREPARE_PERSISTENT,
                                               &m_schemaVersion, nullptr) != SQLITE_OK)
        failDb(0, Verb::Other);
    if (sqlite3_step(m_schemaVersion) != SQLITE_ROW)
        failStep(m_schemaVersion, Verb::Other);
    const qint64 version = sqlite3_column_int64(m_schemaVersion, 0);
    sqlite3_reset(m_schemaVersion);
    return version;
}

std::optional<unsigned> SqliteBackend::dataVersion()
{
    unsigned version = 0;
    if (sqlite3_file_control(m_db, "main", SQLITE_FCNTL_DATA_VERSION, &version) != SQLITE_OK)
        return std::nullopt;
    return version;
}

DateContexts::StoredTable SqliteBackend::tableColumns(const QString& table)
{
    DateContexts::StoredTable stored;
    const QByteArray t = table.toUtf8();
    {
        Statement s;
        sqlite3_prepare_v2(m_db, "SELECT name, type FROM pragma_table_info(?1)", -1, &s.stmt, nullptr);
        sqlite3_bind_text(s.stmt, 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        while (sqlite3_step(s.stmt) == SQLITE_ROW)
            stored.columns.emplace_back(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s.stmt, 0))),
                                        QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s.stmt, 1))));
    }
    Statement s;
    sqlite3_prepare_v2(m_db, "SELECT sql FROM sqlite_master WHERE type = 'view' AND name = ?1 COLLATE NOCASE", -1, &s.stmt,
                       nullptr);
    sqlite3_bind_text(s.stmt, 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(s.stmt) == SQLITE_ROW)
        stored.view = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s.stmt, 0)));
    return stored;
}

GuardedConnection SqliteBackend::guardedConnection()
{
    return {
        [this](const QString& sql) {
            std::vector<QStringList> rows;
            Statement s;
            const QByteArray u = sql.toUtf8();
            if (sqlite3_prepare_v2(m_db, u.constData(), int(u.size()), &s.stmt, nullptr) != SQLITE_OK)
                failDb(0, Verb::Other);
            int rc;
            while ((rc = sqlite3_step(s.stmt)) == SQLITE_ROW) {
                QStringList& row = rows.emplace_back();
                for (int c = 0; c < sqlite3_column_count(s.stmt); ++c)
                    row << (sqlite3_column_type(s.stmt, c) == SQLITE_NULL
                                ? QString()
                                : QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s.stmt, c))));
            }
            if (rc != SQLITE_DONE)
                failStep(s.stmt, Verb::Other);
            return rows;
        },
        [this](const QString& sql) {
            if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
                failDb(0, Verb::Other);
        },
    };
}

// --- Transactions --------------------------------------------------------------------

long SqliteBackend::beginTrans()
{
    failIfUnusable();
    failIfTransactionLost();
    // IMMEDIATE takes the write lock at once (waiting up to the time-out), so a
    // transaction never fails half-way because another program started writing.
    if (m_session.tranCount == 0) {
        execKept(m_begin, "BEGIN IMMEDIATE");
        m_keeper.begun();
    }
    return ++m_session.tranCount;
}

void SqliteBackend::commitTrans()
{
    failIfUnusable();
    if (m_session.tranCount == 0)
        throw ProviderFailure(serverError(3902, QStringLiteral("The COMMIT TRANSACTION request has no corresponding BEGIN TRANSACTION.")));
    failIfTransactionLost();
    if (m_session.tranCount == 1 && !m_session.refused.damage.isEmpty()) {
        // What the transaction wrote before the damage was found is not written
        // into the damaged file either: it is rolled back, and the program told why.
        m_session.tranCount = 0;
        m_keeper.rolledBack();
        if (!sqlite3_get_autocommit(m_db))
            execKept(m_rollback, "ROLLBACK");
        throw ProviderFailure(mapEngineError(SQLITE_CORRUPT, m_session.refused.damage, Verb::Other, m_name));
    }
    if (m_session.tranCount == 1) {
        execKept(m_commit, "COMMIT");
        m_keeper.committed();
    }
    --m_session.tranCount;
}

void SqliteBackend::rollbackTrans()
{
    if (m_session.tranCount == 0)
        throw ProviderFailure(serverError(3903, QStringLiteral("The ROLLBACK TRANSACTION request has no corresponding BEGIN TRANSACTION.")));
    failIfWaiting();
    m_session.tranCount = 0;
    m_transactionLost.clear(); // the program has ended the transaction it lost
    m_keeper.rolledBack(); // what the transaction changed of the schema and the guard goes with it
    if (!sqlite3_get_autocommit(m_db))
        execKept(m_rollback, "ROLLBACK");
    failIfUnusable();
}

// --- Schema lists ----------------------------------------------------------------------

QStringList SqliteBackend::objectNames(const Variant& nameRestriction, const Variant& typeRestriction, QStringList* types)
{
    Statement s;
    sqlite3_prepare_v2(m_db, "SELECT name, type FROM sqlite_master WHERE type IN ('table','view') "
                             "AND substr(name, 1, 7) <> 'sqlite_' ORDER BY name COLLATE SQLSRV",
                       -1, &s.stmt, nullptr);
    QStringList names;
    int rc;
    while ((rc = sqlite3_step(s.stmt)) == SQLITE_ROW) {
        const QString name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s.stmt, 0)));
        const QString type = qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(s.stmt, 1)), "view") == 0
            ? QStringLiteral("VIEW") : QStringLiteral("TABLE");
        if (!matches(nameRestriction, name) || !matches(typeRestriction, type))
            continue;
        names << name;
        if (types)
            *types << type;
    }
    if (rc != SQLITE_DONE)
        failStep(s.stmt, Verb::Select);
    return names;
}

RowSet SqliteBackend::schema(long schema, const std::vector<Variant>& r)
{
    failIfUnusable();
    failIfTransactionLost();
    const Variant none;
    const auto restriction = [&](size_t i) -> const Variant& { return i < r.size() ? r[i] : none; };
    // A catalog or schema restriction other than this database or "dbo" matches nothing.
    const bool here = matches(restriction(0), m_name) && matches(restriction(1), QStringLiteral("dbo"));
    RowSet rows;
    switch (schema) {
    case adSchemaTables: rows = tableList(r); break;
    case adSchemaColumns: rows = columnList(r); break;
    case adSchemaPrimaryKeys: rows = keyList(r); break;
    default:
        throw ProviderFailure(Error(adErrFeatureNotAvailable, 0, QStringLiteral("HYC00"),
                                    QStringLiteral("Object or provider is not capable of performing requested operation."),
                                    engineSource()));
    }
    if (!here)
        rows.rows.clear();
    return rows;
}

RowSet SqliteBackend::tableList(const std::vector<Variant>& r)
{
    RowSet rows;
    rows.columns = detail::tableListColumns();
    QStringList types;
    const QStringList names = objectNames(r.size() > 2 ? r[2] : Variant(), r.size() > 3 ? r[3] : Variant(), &types);
    for (qsizetype i = 0; i < names.size(); ++i)
        rows.rows.push_back({Variant(m_name), Variant("dbo"), Variant(names[i]), Variant(types[i]), Variant::null(),
                             Variant::null(), Variant::null(), Variant::null(), Variant::null()});
    return rows;
}

RowSet SqliteBackend::columnList(const std::vector<Variant>& r)
{
    RowSet rows;
    rows.columns = detail::columnListColumns();
    const Variant column = r.size() > 3 ? r[3] : Variant();
    for (const QString& table : objectNames(r.size() > 2 ? r[2] : Variant(), Variant(), nullptr)) {
        Statement s;
        sqlite3_prepare_v2(m_db, "SELECT cid, name, type, \"notnull\", dflt_value FROM pragma_table_info(?1)", -1, &s.stmt, nullptr);
        const QByteArray t = table.toUtf8();
        sqlite3_bind_text(s.stmt, 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        int rc;
        while ((rc = sqlite3_step(s.stmt)) == SQLITE_ROW) {
            const QString name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s.stmt, 1)));
            if (!matches(column, name))
                continue;
            const DeclaredType dt = declaredType(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s.stmt, 2))));
            const bool text = readerOf(dt.type) == Reader::Text;
            const bool hasDefault = sqlite3_column_type(s.stmt, 4) != SQLITE_NULL;
            rows.rows.push_back({
                Variant(m_name), Variant("dbo"), Variant(table), Variant(name),
                Variant(qint64(sqlite3_column_int64(s.stmt, 0) + 1)), Variant(hasDefault),
                hasDefault ? Variant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s.stmt, 4)))) : Variant::null(),
                Variant(sqlite3_column_int(s.stmt, 3) == 0),
                Variant(qint64(schemaDataType(dt.type ? dt.type : adVarChar))),
                text ? Variant(qint64(dt.size)) : Variant::null(),
                text ? Variant(qint64(dt.type == adVarWChar || dt.type == adWChar ? dt.size * 2 : dt.size)) : Variant::null(),
                text ? Variant::null() : Variant(qint64(dt.precision)),
                text || dt.type == adDBTimeStamp ? Variant::null() : Variant(qint64(dt.scale)),
                text ? Variant("SQLSRV") : Variant::null()});
        }
        if (rc != SQLITE_DONE)
            failStep(s.stmt, Verb::Select);
    }
    return rows;
}

RowSet SqliteBackend::keyList(const std::vector<Variant>& r)
{
    RowSet rows;
    rows.columns = detail::keyListColumns();
    QStringList types;
    const QStringList names = objectNames(r.size() > 2 ? r[2] : Variant(), QStringLiteral("TABLE"), &types);
    for (const QString& table : names) {
        Statement s;
        sqlite3_prepare_v2(m_db, "SELECT name, pk FROM pragma_table_info(?1) WHERE pk > 0 ORDER BY pk", -1, &s.stmt, nullptr);
        const QByteArray t = table.toUtf8();
        sqlite3_bind_text(s.stmt, 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        while (sqlite3_step(s.stmt) == SQLITE_ROW)
            rows.rows.push_back({Variant(m_name), Variant("dbo"), Variant(table),
                                 Variant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s.stmt, 0)))),
                                 Variant(qint64(sqlite3_column_int64(s.stmt, 1))), Variant(QStringLiteral("PK_") + table)});
    }
    return rows;
}

// --- Updatable recordsets ----------------------------------------------------------------

namespace {

Error rowNotFound()
{
    return Error(hresult::RowNotFound, 0, QStringLiteral("HY000"),
                 QStringLiteral("Row cannot be located for updating. Some values may have been changed since it was last read."),
                 engineSource());
}

// The condition finding the recordset's row again: its key columns when the
// recordset holds them all, else every column of the row as it was read.
QString rowCondition(const detail::RowChange& c, std::vector<int>* bound)
{
    std::vector<int> keys;
    for (int i : c.baseColumns(false))
        if ((*c.columns)[i].key)
            keys.push_back(i);
    QStringList parts;
    if (!keys.empty()) {
        for (int i : keys) {
            parts << quoteName((*c.columns)[i].baseColumn) + QStringLiteral(" = ?");
            bound->push_back(i);
        }
        return parts.join(QStringLiteral(" AND "));
    }
    for (int i : c.baseColumns(false)) {
        parts << quoteName((*c.columns)[i].baseColumn) + QStringLiteral(" IS ?");
        bound->push_back(i);
    }
    return QStringLiteral("rowid = (SELECT rowid FROM %1 WHERE %2 LIMIT 1)")
        .arg(quoteName(c.table), parts.join(QStringLiteral(" AND ")));
}

} // namespace

Row SqliteBackend::insertRow(const detail::RowChange& c)
{
    failIfUnusable();
    failIfTransactionLost();
    OwnWrite write(m_writeSteps, ownsWrite(), GuardBefore::Fitted);
    const std::vector<int> cols = c.baseColumns(true);
    QString sql = QStringLiteral("INSERT INTO ") + quoteName(c.table);
    if (cols.empty()) {
        sql += QStringLiteral(" DEFAULT VALUES");
    } else {
        QStringList names, marks;
        for (int i : cols) {
            names << quoteName((*c.columns)[i].baseColumn);
            marks << QStringLiteral("?");
        }
        sql += QStringLiteral(" (") + names.join(u',') + QStringLiteral(") VALUES (") + marks.join(u',') + u')';
    }
    Statement s;
    const QByteArray u = sql.toUtf8();
    if (sqlite3_prepare_v2(m_db, u.constData(), int(u.size()), &s.stmt, nullptr) != SQLITE_OK)
        failDb(0, Verb::Insert);
    int k = 1;
    for (int i : cols)
        bindVariant(s.stmt, k++, (*c.values)[i]);
    if (sqlite3_step(s.stmt) != SQLITE_DONE)
        failStep(s.stmt, Verb::Insert);

    // Read the row back: identity and defaults as stored.
    Row row = *c.values;
    const std::vector<int> all = c.baseColumns(false);
    if (all.empty()) {
        write.done();
        return row;
    }
    QStringList names;
    for (int i : all)
        names << quoteName((*c.columns)[i].baseColumn);
    Statement back;
    const QByteArray q = (QStringLiteral("SELECT ") + names.join(u',') + QStringLiteral(" FROM ") + quoteName(c.table)
                          + QStringLiteral(" WHERE rowid = ?")).toUtf8();
    if (sqlite3_prepare_v2(m_db, q.constData(), int(q.size()), &back.stmt, nullptr) != SQLITE_OK) {
        write.done();
        return row; // a table without rowid: the edited values stand
    }
    sqlite3_bind_int64(back.stmt, 1, sqlite3_last_insert_rowid(m_db));
    if (sqlite3_step(back.stmt) == SQLITE_ROW) {
        for (size_t j = 0; j < all.size(); ++j) {
            const ColumnInfo& col = (*c.columns)[all[j]];
            row[all[j]] = readValue(back.stmt, int(j), readerOf(col.type));
        }
    }
    write.done();
    return row;
}

void SqliteBackend::updateRow(const detail::RowChange& c)
{
    failIfUnusable();
    failIfTransactionLost();
    const std::vector<int> cols = c.baseColumns(true);
    if (cols.empty())
        return;
    OwnWrite write(m_writeSteps, ownsWrite(), GuardBefore::Fitted);
    QStringList sets;
    for (int i : cols)
        sets << quoteName((*c.columns)[i].baseColumn) + QStringLiteral(" = ?");
    std::vector<int> bound;
    const QString where = rowCondition(c, &bound);
    Statement s;
    const QByteArray u = (QStringLiteral("UPDATE ") + quoteName(c.table) + QStringLiteral(" SET ") + sets.join(u',')
                          + QStringLiteral(" WHERE ") + where).toUtf8();
    if (sqlite3_prepare_v2(m_db, u.constData(), int(u.size()), &s.stmt, nullptr) != SQLITE_OK)
        failDb(0, Verb::Update);
    int k = 1;
    for (int i : cols)
        bindVariant(s.stmt, k++, (*c.values)[i]);
    for (int i : bound)
        bindVariant(s.stmt, k++, (*c.original)[i]);
    if (sqlite3_step(s.stmt) != SQLITE_DONE)
        failStep(s.stmt, Verb::Update);
    if (sqlite3_changes(m_db) == 0)
        throw ProviderFailure(rowNotFound());
    write.done();
}

void SqliteBackend::deleteRow(const detail::RowChange& c)
{
    failIfUnusable();
    failIfTransactionLost();
    OwnWrite write(m_writeSteps, ownsWrite(), GuardBefore::Fitted); // the table's triggers may write dates
    std::vector<int> bound;
    const QString where = rowCondition(c, &bound);
    Statement s;
    const QByteArray u = (QStringLiteral("DELETE FROM ") + quoteName(c.table) + QStringLiteral(" WHERE ") + where).toUtf8();
    if (sqlite3_prepare_v2(m_db, u.constData(), int(u.size()), &s.stmt, nullptr) != SQLITE_OK)
        failDb(0, Verb::Delete);
    int k = 1;
    for (int i : bound)
        bindVariant(s.stmt, k++, (*c.original)[i]);
    if (sqlite3_step(s.stmt) != SQLITE_DONE)
        failStep(s.stmt, Verb::Delete);
    if (sqlite3_changes(m_db) == 0)
        throw ProviderFailure(rowNotFound());
    write.done();
}

} // namespace ado::sqlite
