#include "OdbcBackend.h"
#include "platform/ado/sqlite/Authorizer.h"
#include "OdbcConnectionString.h"
#include "platform/ado/DataFolder.h"
#include "platform/ado/Enums.h"
#include "platform/ado/sqlite/DatabaseFile.h"
#include "platform/ado/sqlite/ErrorMap.h"
#include "platform/ado/sqlite/JournalLinks.h"
#include "platform/ado/sqlite/OtherNames.h"
#include "platform/ado/sqlite/SqlText.h"
#include "platform/ado/sqlite/WholeFile.h"
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <climits>
#include <sqlite3.h>

namespace ado::odbc {

using detail::ProviderFailure;

namespace {

bool isOracle(const detail::ConnectionOptions& o)
{
    const QString p = o.provider.toLower();
    return p.contains(u"oracle") || p.contains(u"msdaora");
}

// The SQLite driver's own lock wait. The backend puts its own on the driver's
// connection, and the driver, once the engine gives up, tries the statement again
// until its Timeout has passed too: it is given a token one. Only where the
// backend could not reach the driver's connection does the driver wait itself,
// and as it waits its Timeout twice over for one statement, it gets half the
// command time-out.
const int kDriverTokenWaitMs = 1;
int busyTimeoutMs(int seconds) { return seconds > 0 ? seconds * 500 : INT_MAX; }

// The SQLite driver opens its connection with the engine this program links (one
// library in the process). While the backend connects, each connection the engine
// opens is noted here, so that the backend can set on the driver's connection the
// limits it sets on its own (sqlite/CommandLimits.h).
thread_local sqlite3** t_opened = nullptr;

// Until the backend watches the driver's connection, a commit into a file that
// holds no whole database is refused: the journal mode the driver sets as it
// connects would make an empty database of an empty file (sqlite/WholeFile.h).
int refuseIntoUnfinishedFile(void* db) { return sqlite::unfinishedFile(static_cast<sqlite3*>(db)) ? 1 : 0; }

int noteOpenedConnection(sqlite3* db, const char**, const sqlite3_api_routines*)
{
    if (t_opened) {
        *t_opened = db;
        sqlite3_commit_hook(db, &refuseIntoUnfinishedFile, db);
    }
    return SQLITE_OK;
}

void watchOpenedConnections()
{
    static const bool installed = [] {
        return sqlite3_auto_extension(reinterpret_cast<void (*)()>(&noteOpenedConnection)) == SQLITE_OK;
    }();
    Q_UNUSED(installed);
}

// What the operator needs to see in a failed opening: which server could not be
// reached, and that a driver is not installed.
std::vector<DiagRecord> withHints(std::vector<DiagRecord> records, const QString& server)
{
    for (DiagRecord& r : records) {
        if (r.state == u"IM002" || r.state == u"IM003" || r.message.contains(QStringLiteral("Can't open lib")))
            r.message += QStringLiteral(" (the ODBC driver the connection names is not installed or cannot be loaded; "
                                        "\"odbcinst -q -d\" lists the installed ones)");
        else if (isLinkFailure(r.state) && !server.trimmed().isEmpty())
            r.message += QStringLiteral(" (server \"%1\")").arg(server.trimmed());
    }
    return records;
}

const long kSqliteNotADatabase = 26;
const long kSqliteCorrupt = 11;
const long kSqliteCantOpen = 14;

} // namespace

OdbcBackend::~OdbcBackend() { close(); }

QString OdbcBackend::source() const
{
    return m_driver.isEmpty() ? QStringLiteral("ODBC") : QStringLiteral("ODBC (%1)").arg(m_driver);
}

void OdbcBackend::open(const detail::ConnectionOptions& o, int timeoutSeconds)
{
    close();
    try {
        if (o.kind == detail::ConnectionOptions::Kind::EmbeddedServer) {
            // Server "(local)" through the SQLite driver: the same file the embedded
            // engine would open, checked the same way.
            m_standInFile = sqlite::existingDatabaseFile(o.database);
            m_name = o.database.trimmed();
            refuseUnusableFile(m_standInFile);
            prepareStandIn(standInString(m_standInFile, kDriverTokenWaitMs), timeoutSeconds, true);
            return;
        }
        QString text;
        if (namesDriverOrDsn(o.text))
            text = driverString(o.text);
        else if (isOracle(o))
            text = oracleString(o);
        else
            text = sqlServerString(o);
        connectLink(text, timeoutSeconds);
        m_driver = m_link.info(SQL_DRIVER_NAME);
        const QString dbms = m_link.info(SQL_DBMS_NAME);
        if (dbms.compare(u"SQLite", Qt::CaseInsensitive) == 0) {
            m_fileNamed = true;
            m_name = QFileInfo(o.database.trimmed()).completeBaseName();
            refuseUnusableFile(standInFile());
            prepareStandIn(text, timeoutSeconds, namesSqliteDriver(o.text));
        } else if (dbms.contains(QStringLiteral("SQL Server"), Qt::CaseInsensitive)) {
            m_dialect = Dialect::SqlServer;
            // The station writes its date literals day first.
            runPlain(QStringLiteral("SET DATEFORMAT dmy"));
            m_name = m_link.textAttribute(SQL_ATTR_CURRENT_CATALOG);
        } else {
            m_dialect = Dialect::Other;
            m_name = m_link.textAttribute(SQL_ATTR_CURRENT_CATALOG);
            if (m_name.isEmpty())
                m_name = o.database.isEmpty() ? o.server : o.database;
        }
    } catch (const OdbcFailure& f) {
        disconnectLink();
        // The station's own file that the driver cannot open (a journal beside it
        // that cannot be used): what is wrong with the file, as the embedded
        // engine says it, never a failed login.
        if (!m_standInFile.isEmpty() && !f.records.empty() && (f.records.front().native & 0xff) == kSqliteCantOpen)
            throw ProviderFailure(sqlite::databaseOpenError(
                m_name, QStringLiteral("the file %1 cannot be used: %2").arg(m_standInFile, f.records.front().message),
                false, {}));
        throw ProviderFailure(toErrors(withHints(f.records, o.server), When::Opening, source()));
    } catch (const ProviderFailure&) {
        disconnectLink();
        throw;
    }
}

void OdbcBackend::connectLink(const QString& odbcString, int timeoutSeconds)
{
    m_limits.detach();
    m_driverDb = nullptr;
    watchOpenedConnections();
    sqlite3* opened = nullptr;
    struct Watch {
        explicit Watch(sqlite3** slot) { t_opened = slot; }
        ~Watch() { t_opened = nullptr; }
    } watch(&opened);
    m_link.connect(odbcString, timeoutSeconds);
    m_driverDb = opened;
    // The station's own file in the write-ahead journal before it is watched, as
    // the embedded engine has it. The driver set that journal as it connected, but
    // went on in the rollback journal where the engine answered the switch busy (as
    // it does at once while another connection switches the file): asked again
    // here within the connection time-out. A data source given whole keeps the
    // journal its string sets.
    if (m_driverDb && !m_standInFile.isEmpty() && !sqlite::readOnlyFile(m_standInFile))
        useWriteAheadJournal(timeoutSeconds);
    // The file as the program named it (a link in its path followed at every
    // look); a file named in a data source's own string as the driver opened it.
    m_watch.watch(m_driverDb, m_standInFile.isEmpty() ? std::string()
                                                      : QFile::encodeName(QFileInfo(m_standInFile).absoluteFilePath()).toStdString());
    if (m_driverDb)
        sqlite3_commit_hook(m_driverDb, &OdbcBackend::beforeCommit, this);
    // Short of its own header's pages with no checkpoint under way: another
    // program is writing it (its journal stays with it as the link closes).
    if (m_watch.unfinished()) {
        const QString file = m_standInFile.isEmpty() ? standInFile() : m_standInFile;
        disconnectLink();
        throw ProviderFailure(sqlite::databaseOpenError(m_name.isEmpty() ? QFileInfo(file).completeBaseName() : m_name,
                                                        sqlite::unfinishedFileReason(file), false, {}));
    }
    // The file met unfinished came back with other bytes than the ones the
    // journal was kept on: the journal goes aside as this link closes, and the
    // file is connected to again with a journal of its own. So is a file whose
    // journal another station set aside while the driver read it.
    if (m_watch.overwritten() || m_watch.journalReplaced()) {
        disconnectLink();
        connectLink(odbcString, timeoutSeconds);
    }
}

void OdbcBackend::disconnectLink()
{
    m_limits.detach();
    if (m_driverDb)
        m_watch.closing();
    m_driverDb = nullptr;
    m_link.disconnect();
}

int OdbcBackend::beforeCommit(void* backend)
{
    return static_cast<OdbcBackend*>(backend)->fileLost() ? 1 : 0;
}

bool OdbcBackend::fileLost()
{
    return m_watch.lost();
}

void OdbcBackend::failIfUnusable() const
{
    if (!m_watch.wasLost())
        return;
    const QString file = m_standInFile.isEmpty() ? standInFile() : m_standInFile;
    throw ProviderFailure(m_watch.undecided() ? sqlite::databaseUncheckedError(file) : sqlite::databaseMovedError(file));
}

void OdbcBackend::prepareStandIn(const QString& odbcString, int timeoutSeconds, bool extensionInString)
{
    if (!m_link.connected())
        connectLink(odbcString, timeoutSeconds);
    m_dialect = Dialect::StandIn;
    m_driver = m_link.info(SQL_DRIVER_NAME);
    const auto extensionLoaded = [&] {
        try {
            scalar(QStringLiteral("SELECT sqlsrv_autocommit()"));
            return true;
        } catch (const OdbcFailure&) {
            return false;
        }
    };
    // A data source that names the SQLite driver itself: connect again, loading the extension.
    if (!extensionInString && !extensionLoaded())
        connectLink(withDialectExtension(odbcString), timeoutSeconds);
    if (!extensionLoaded())
        throw OdbcFailure{{DiagRecord{QStringLiteral("HY000"), 0,
                                      QStringLiteral("[ODBC] The SQLite ODBC driver did not load the dialect extension %1 "
                                                     "(the driver writes why on the error output).")
                                          .arg(dialectExtensionFile())}}};
    // A driver whose engine connection the backend cannot reach waits itself.
    if (!m_driverDb && !m_standInFile.isEmpty() && !m_fileNamed) {
        connectLink(standInString(m_standInFile, busyTimeoutMs(m_commandTimeout)), timeoutSeconds);
        if (!extensionLoaded())
            throw OdbcFailure{{DiagRecord{QStringLiteral("HY000"), 0,
                                          QStringLiteral("[ODBC] The SQLite ODBC driver did not load the dialect extension %1.")
                                              .arg(dialectExtensionFile())}}};
        m_driverDb = nullptr;
    }
    // The driver's connection waits for locks, runs and grows values as the
    // embedded engine's does, the driver's own wait set aside; a data source
    // given whole keeps the wait its string sets.
    m_limits.attach(m_driverDb, !m_fileNamed);
    m_limits.setTimeout(m_commandTimeout);
    // A file marked read-only is only read, as the embedded engine reads it
    // (sqlite/DatabaseFile.h): the driver opens it for writing wherever the
    // account may write anything.
    m_readOnly = !m_standInFile.isEmpty() && sqlite::readOnlyFile(m_standInFile);
    if (m_readOnly)
        runPlain(QStringLiteral("PRAGMA query_only = 1"));
    // A file found damaged before (through this name or another, by either route)
    // is asked again: repaired or replaced by a sound one, it is written again.
    if (const QString file = standInFile(); sqlite::damagedFileKnown(file)) {
        if (soundFile())
            sqlite::forgetDamagedFile(file);
        else
            refuseWrites();
    }
    m_schemaWatch.forget();
    // A file that is no database shows at the first read.
    try {
        scalar(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    } catch (const OdbcFailure& f) {
        const long code = f.records.front().native & 0xff;
        // A file whose pages are still being written reads damaged: what it is
        // is told once it is whole.
        if ((code == kSqliteNotADatabase || code == kSqliteCorrupt) && m_watch.unfinishedRead()) {
            const QString file = standInFile();
            throw ProviderFailure(sqlite::databaseOpenError(m_name.isEmpty() ? QFileInfo(file).completeBaseName() : m_name,
                                                            sqlite::unfinishedFileReason(file), false, {}));
        }
        // Named as the embedded engine names it.
        if (code == kSqliteNotADatabase || code == kSqliteCorrupt) {
            const QString file = standInFile();
            throw ProviderFailure(sqlite::databaseOpenError(
                m_name, file.isEmpty() ? QStringLiteral("the file is not a database") : QStringLiteral("the file %1 is not a database").arg(file),
                false, {}));
        }
        throw;
    }
    // The engine's guard on date columns, on this driver connection, outside any
    // transaction; should it fail here, the first write tries again and reports it.
    m_keeper.reset();
    try {
        m_keeper.fit(false);
    } catch (const ProviderFailure&) {
        m_keeper.reset();
    }
}

void OdbcBackend::useWriteAheadJournal(int timeoutSeconds)
{
    m_limits.attach(m_driverDb);
    m_limits.setTimeout(timeoutSeconds);
    char* message = nullptr;
    int rc = SQLITE_OK;
    {
        const sqlite::CommandLimits::Opening opening(m_limits);
        rc = m_limits.runOpening("PRAGMA journal_mode=WAL", &message);
    }
    sqlite3_free(message);
    m_limits.detach();
    // Any other failure (a file that is no database, or holds no whole one) is
    // told by the checks that follow, as the driver's own switch leaves it.
    if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED) {
        m_watch.watch(nullptr, std::string()); // this connection is not watched yet
        disconnectLink();
        throw ProviderFailure(sqlite::databaseLockedError(m_name.isEmpty() ? QFileInfo(m_standInFile).completeBaseName() : m_name,
                                                          timeoutSeconds));
    }
}

void OdbcBackend::close()
{
    disconnectLink();
    m_batches.clear();
    m_tables.clear();
    m_dates.clear();
    m_tablesKey = -1;
    m_keeper.reset();
    m_identity = IdentityMemo();
    m_tranCount = 0;
    m_transactionLost.clear();
    m_damaged = false;
    m_readOnly = false;
    m_dialect = Dialect::Other;
    m_name.clear();
    m_driver.clear();
    m_fileNamed = false;
    m_standInFile.clear();
    m_sessionValues.clear();
}

void OdbcBackend::useDatabase(const QString& name)
{
    if (name.trimmed().compare(m_name, Qt::CaseInsensitive) == 0)
        return;
    try {
        if (m_dialect == Dialect::StandIn) {
            if (m_fileNamed)
                return;
            const QString file = databaseFile(name.trimmed());
            if (file.isEmpty() || !QFileInfo(file).isFile())
                throw ProviderFailure(sqlite::serverError(
                    911, QStringLiteral("Database '%1' does not exist. Make sure that the name is entered correctly.").arg(name)));
            close();
            m_name = name.trimmed();
            m_standInFile = file;
            refuseUnusableFile(file);
            prepareStandIn(standInString(file, kDriverTokenWaitMs), m_commandTimeout, true);
            return;
        }
        m_link.setTextAttribute(SQL_ATTR_CURRENT_CATALOG, name.trimmed());
        m_name = m_link.textAttribute(SQL_ATTR_CURRENT_CATALOG);
        m_tables.clear();
    } catch (const OdbcFailure& f) {
        fail(f);
    }
}

void OdbcBackend::setCommandTimeout(int seconds)
{
    const bool changed = seconds != m_commandTimeout;
    m_commandTimeout = seconds;
    m_limits.setTimeout(seconds);
    // Without the backend's own wait on the driver's connection, the SQLite driver
    // takes its lock wait from the connection string only, so a stand-in opened here
    // is opened again with the new wait, between transactions, its session values
    // sent again.
    if (!changed || m_driverDb || m_dialect != Dialect::StandIn || m_standInFile.isEmpty() || m_tranCount > 0)
        return;
    try {
        disconnectLink();
        prepareStandIn(standInString(m_standInFile, busyTimeoutMs(seconds)), seconds, true);
        for (auto it = m_sessionValues.cbegin(); it != m_sessionValues.cend(); ++it)
            runPlain(sessionContextStatement(it.key(), it.value()));
    } catch (const OdbcFailure& f) {
        fail(f);
    }
}

void OdbcBackend::commandStarts()
{
    failIfUnusable();
    m_limits.refuseWhileTelling(m_name);
    m_limits.commandStarts();
}

detail::ExecResult OdbcBackend::execute(const QString& sql)
{
    return m_dialect == Dialect::StandIn ? runStandIn(sql) : runServer(sql);
}

// --- Transactions ----------------------------------------------------------------------
// The stand-in takes the engine's write lock at BEGIN; SQL Server keeps its own
// count (BEGIN/COMMIT statements); other servers use the driver's transactions.

long OdbcBackend::beginTrans()
{
    try {
        if (m_dialect == Dialect::StandIn)
            return standInBegin();
        if (m_dialect == Dialect::SqlServer)
            runPlain(QStringLiteral("BEGIN TRANSACTION"));
        else if (m_tranCount == 0)
            m_link.setAttribute(SQL_ATTR_AUTOCOMMIT, SQL_AUTOCOMMIT_OFF);
        return ++m_tranCount;
    } catch (const OdbcFailure& f) {
        fail(f);
    }
}

void OdbcBackend::commitTrans()
{
    if (m_tranCount == 0)
        throw ProviderFailure(sqlite::serverError(3902, QStringLiteral("The COMMIT TRANSACTION request has no corresponding BEGIN TRANSACTION.")));
    try {
        if (m_dialect == Dialect::StandIn)
            return standInCommit();
        if (m_dialect == Dialect::SqlServer) {
            runPlain(QStringLiteral("COMMIT TRANSACTION"));
        } else if (m_tranCount == 1) {
            m_link.endTransaction(true);
            m_link.setAttribute(SQL_ATTR_AUTOCOMMIT, SQL_AUTOCOMMIT_ON);
        }
        --m_tranCount;
    } catch (const OdbcFailure& f) {
        fail(f);
    }
}

void OdbcBackend::rollbackTrans()
{
    if (m_tranCount == 0)
        throw ProviderFailure(sqlite::serverError(3903, QStringLiteral("The ROLLBACK TRANSACTION request has no corresponding BEGIN TRANSACTION.")));
    try {
        if (m_dialect == Dialect::StandIn)
            return standInRollback();
        m_tranCount = 0;
        if (m_dialect == Dialect::SqlServer) {
            runPlain(QStringLiteral("IF @@TRANCOUNT > 0 ROLLBACK TRANSACTION"));
        } else {
            m_link.endTransaction(false);
            m_link.setAttribute(SQL_ATTR_AUTOCOMMIT, SQL_AUTOCOMMIT_ON);
        }
    } catch (const OdbcFailure& f) {
        fail(f);
    }
}

// --- Shared helpers --------------------------------------------------------------------

void OdbcBackend::fail(const OdbcFailure& f, sqlite::Verb verb)
{
    // A lost link takes the server's transaction and session with it.
    if (anyLinkFailure(f.records)) {
        m_tranCount = 0;
        m_identity = IdentityMemo();
    }
    if (m_dialect == Dialect::StandIn) {
        // A file emptied, written over or replaced under the connection reads as
        // damaged to the engine: the damage is not in the file the connection
        // opened, which may come back whole. Told as the lost connection, and
        // nothing is remembered against the file.
        const bool damage = std::any_of(f.records.begin(), f.records.end(), [](const DiagRecord& r) {
            return r.message.startsWith(QStringLiteral("[SQLite]")) && sqlite::isDamage(int(r.native));
        });
        if (!fileLost() && !(damage && m_watch.unfinishedRead()))
            noteDamage(f.records);
        // A connection that lost its file inside a transaction would keep the
        // file's write lock while the program tells the operator: the engine's
        // transaction goes at once, the program's stays lost until its ROLLBACK.
        if (m_watch.wasLost() && m_driverDb && !sqlite3_get_autocommit(m_driverDb))
            sqlite3_exec(m_driverDb, "ROLLBACK", nullptr, nullptr, nullptr);
        // What went from the path is kept at once (WatchedFile::keepWhatWent).
        if (m_watch.wasLost() && m_driverDb)
            m_watch.keepWhatWent();
        std::vector<Error> errors = standInErrors(withRefusal(f.records), verb, m_name, When::Working, source());
        noteTransactionLost(errors.front().Description());
        failIfUnusable(); // a commit the hook turned back is told as the lost link
        throw ProviderFailure(std::move(errors));
    }
    throw ProviderFailure(toErrors(f.records, When::Working, source()));
}

std::vector<DiagRecord> OdbcBackend::withRefusal(std::vector<DiagRecord> records)
{
    // The driver tells a refusal of the engine's authorizer in the engine's words;
    // the dialect extension keeps the server's error for what was refused.
    for (DiagRecord& r : records) {
        if (!sqlite::toldAsRefusal(r.message))
            continue;
        try {
            Statement st(m_link, queryTimeout());
            st.execute(QStringLiteral("SELECT sqlsrv_refusal()"));
            if (st.fetch())
                if (const auto error = st.text(1))
                    r.message = QStringLiteral("[SQLite]") + QString::fromUtf8(*error);
        } catch (const OdbcFailure&) {
        }
    }
    return records;
}

void OdbcBackend::noteDamage(const std::vector<DiagRecord>& records)
{
    // The engine found the file damaged: its connection takes no more writes
    // (sqlite/Authorizer.h), as the embedded engine's does, and neither does any
    // connection the program opens on the file later.
    for (const DiagRecord& r : records) {
        if (!r.message.startsWith(QStringLiteral("[SQLite]")) || !sqlite::isDamage(int(r.native)))
            continue;
        refuseWrites();
        sqlite::rememberDamagedFile(standInFile());
        return;
    }
}

void OdbcBackend::refuseWrites()
{
    if (m_damaged)
        return;
    m_damaged = true;
    try {
        runPlain(QString::fromLatin1(sqlite::kDamageCall) + sqlite::quoteText(m_name) + QLatin1Char(')'));
    } catch (const OdbcFailure&) {
    }
}

void OdbcBackend::refuseUnusableFile(const QString& file) const
{
    if (file.isEmpty())
        return;
    const auto refuse = [&](const QString& refusal) {
        if (!refusal.isEmpty())
            throw ProviderFailure(sqlite::databaseOpenError(m_name.isEmpty() ? QFileInfo(file).completeBaseName() : m_name,
                                                            refusal, false, {}));
    };
    refuse(sqlite::journalLinkRefusal(file));
    refuse(sqlite::journalOfAnotherFileRefusal(file));
    refuse(sqlite::unfinishedFileRefusal(file));
    if (!sqlite::readOnlyFile(file))
        refuse(sqlite::secondNameRefusal(file));
}

QString OdbcBackend::standInFile() const
{
    if (m_driverDb)
        if (const char* file = sqlite3_db_filename(m_driverDb, "main"); file && *file)
            return QString::fromUtf8(file);
    return m_standInFile;
}

bool OdbcBackend::soundFile()
{
    try {
        Statement st(m_link, queryTimeout());
        st.execute(QString::fromLatin1(sqlite::kSoundQuery));
        const auto answer = st.fetch() ? st.text(1) : std::nullopt;
        return answer && *answer == "ok";
    } catch (const OdbcFailure&) {
        return false;
    }
}

int OdbcBackend::queryTimeout() const { return m_dialect == Dialect::StandIn ? -1 : m_commandTimeout; }

void OdbcBackend::runPlain(const QString& sql)
{
    Statement st(m_link, queryTimeout());
    st.execute(sql);
    while (st.moreResults()) {
    }
}

qint64 OdbcBackend::scalar(const QString& sql)
{
    Statement st(m_link, queryTimeout());
    st.execute(sql);
    if (!st.fetch())
        return 0;
    return st.integer(1).value_or(0);
}

} // namespace ado::odbc
