#pragma once
// Databases reached through unixODBC: the plant's SQL Server through FreeTDS, an
// Oracle source through its driver, or any string naming an ODBC driver or data
// source. SQL Server gets the statement text as it is, with day-first date
// literals (SET DATEFORMAT dmy) and SCOPE_IDENTITY() answered across batches (see
// ServerBatch.h). A database the driver reports as SQLite is a stand-in for the
// server (tests): statements go through the embedded engine's translator and its
// functions and collation, loaded into the driver's connection as an extension.
//
// The class is one backend; its parts live in files named after them:
// OdbcBackend.cpp (opening, transactions), OdbcStandIn.cpp (translated batches),
// OdbcServerBatch.cpp (batches sent as written), OdbcCatalogue.cpp (schema lists
// and what recordsets learn of their tables), OdbcRowChanges.cpp (updatable
// recordsets).
#include "OdbcErrors.h"
#include "OdbcHandles.h"
#include "OdbcRows.h"
#include "ServerBatch.h"
#include "platform/ado/Backend.h"
#include "platform/ado/sqlite/CommandLimits.h"
#include "platform/ado/sqlite/CompiledBatch.h"
#include "platform/ado/sqlite/DateLiterals.h"
#include "platform/ado/sqlite/GuardKeeper.h"
#include "platform/ado/sqlite/OwnWrite.h"
#include "platform/ado/sqlite/WatchedFile.h"
#include <QCache>
#include <QHash>
#include <QSet>

namespace ado::odbc {

class OdbcBackend : public detail::Backend {
public:
    OdbcBackend() = default;
    ~OdbcBackend() override;

    void open(const detail::ConnectionOptions& options, int connectionTimeoutSeconds) override;
    void close() override;
    QString databaseName() const override { return m_name; }
    void useDatabase(const QString& name) override;
    void setCommandTimeout(int seconds) override;
    void commandStarts() override;
    void commandEnds() override { m_limits.commandEnds(); }
    bool readOnly() const override { return m_readOnly; }
    bool damaged() const override { return m_damaged; }

    detail::ExecResult execute(const QString& sql) override;
    long beginTrans() override;
    void commitTrans() override;
    void rollbackTrans() override;
    long transactionLevel() const override { return m_tranCount; }

    detail::RowSet schema(long schema, const std::vector<Variant>& restrictions) override;

    detail::Row insertRow(const detail::RowChange& change) override;
    void updateRow(const detail::RowChange& change) override;
    void deleteRow(const detail::RowChange& change) override;

private:
    enum class Dialect { SqlServer, StandIn, Other };

    // What the catalogue tells of a table: declared types (the stand-in) and key
    // columns, names in lower case.
    struct TableFacts {
        QHash<QString, QString> declared;
        QStringList order; // the declared columns in the table's order
        QSet<QString> keys;
        QString view;      // the stand-in's text of a view (CREATE VIEW ...); empty for a table
    };

    // --- OdbcBackend.cpp
    // Connects the link, noting the engine connection the SQLite driver opens for it.
    void connectLink(const QString& odbcString, int timeoutSeconds);
    void disconnectLink();
    void prepareStandIn(const QString& odbcString, int timeoutSeconds, bool extensionInString);
    // The driver's connection in the write-ahead journal, another program's lock
    // waited for up to the connection time-out (sqlite::CommandLimits::runOpening).
    void useWriteAheadJournal(int timeoutSeconds);
    [[noreturn]] void fail(const OdbcFailure& f, sqlite::Verb verb = sqlite::Verb::Other);
    std::vector<DiagRecord> withRefusal(std::vector<DiagRecord> records); // the stand-in's refusals told as the server's
    void noteDamage(const std::vector<DiagRecord>& records); // the stand-in found its file damaged
    void refuseWrites();  // the driver's connection takes no more writes (damage)
    // The engine's commit hook on the driver's connection: a commit into a file
    // lost under the connection (sqlite/WatchedFile.h) becomes a rollback.
    static int beforeCommit(void* backend);
    bool fileLost(); // the stand-in's file was lost under the connection (from now on, until reconnected)
    void failIfUnusable() const; // the file was lost: every call fails as a lost connection
    QString standInFile() const;
    // A file with a journal beside it that is a link (sqlite/JournalLinks.h), or
    // one that may be written reached under a second name (sqlite/OtherNames.h;
    // one only read keeps no journal), is refused at opening, as the embedded
    // engine refuses it, before the driver's engine touches its journal files.
    void refuseUnusableFile(const QString& file) const;
    bool soundFile(); // the engine's quick check of the stand-in's whole file finds nothing wrong
    int queryTimeout() const;
    void runPlain(const QString& sql); // a statement of the backend's own, no rows wanted
    qint64 scalar(const QString& sql);
    QString source() const;

    // --- OdbcStandIn.cpp
    struct Run;
    detail::ExecResult runStandIn(const QString& sql);
    void runSteps(std::vector<sqlite::BatchStep>& steps, Run& run);
    void runStep(sqlite::BatchStep& step, Run& run);
    bool runCondition(sqlite::BatchStep& step, Run& run);
    // Where the run's literals and assigned values stand for the step; nullptr when none needs it.
    const sqlite::DatePlaces* datePlaces(const sqlite::BatchStep& step, Run& run);
    // The step's statement with the run's literals written in, as the driver runs it.
    QString stepText(const sqlite::BatchStep& step, Run& run);
    void setSessionContext(const sqlite::BatchStep& step, const Run& run);
    static QString sessionContextStatement(const QString& key, const QString& valueSql);
    void tellTranCount();
    // The engine rolled the program's transaction back by itself after a failure
    // told as `cause`; until the program's ROLLBACK every statement is refused.
    void noteTransactionLost(const QString& cause);
    void failIfTransactionLost() const;
    long standInBegin();
    void standInCommit();
    void standInRollback();
    detail::RowSet standInRows(const RawRows& raw, const QString& sql);
    // The stand-in's statement that writes, as the engine runs one (OwnWrite.h),
    // with the engine's guard on date columns (sqlite/GuardKeeper.h); nothing for
    // another dialect.
    bool standIn() const { return m_dialect == Dialect::StandIn; }
    void rollBackOwnWrite();
    sqlite::GuardedConnection guardedConnection();
    qint64 standInScalar(const QString& sql); // scalar(), its failure as the backend's

    // --- OdbcServerBatch.cpp
    detail::ExecResult runServer(const QString& sql);
    void resyncTranCount();

    // --- OdbcCatalogue.cpp
    const TableFacts& tableFacts(const QString& table);
    void learnKeys(detail::RowSet& rows);
    detail::RowSet tableList(const std::vector<Variant>& restrictions);
    detail::RowSet columnList(const std::vector<Variant>& restrictions);
    detail::RowSet keyList(const std::vector<Variant>& restrictions);
    QString catalogOf(const QString& driverCatalog) const;
    QString schemaOf(const QString& driverSchema) const;

    // --- OdbcRowChanges.cpp
    QString quoteName(const QString& name) const;
    Variant parameter(const Variant& value) const;
    QString rowCondition(const detail::RowChange& change, std::vector<Variant>* values) const;
    detail::Row readBack(const detail::RowChange& change, const QString& condition, const std::vector<Variant>& values);
    Error rowNotFound() const;

    Link m_link;
    Dialect m_dialect = Dialect::Other;
    QString m_name;         // the database: the name the string gave (stand-in) or the current catalogue
    QString m_driver;       // the driver's name, for error sources
    bool m_fileNamed = false; // the stand-in's file came from an explicit ODBC string
    QString m_standInFile;    // the stand-in's file when the backend wrote its string
    QHash<QString, QString> m_sessionValues; // the stand-in's session context: key -> SQL literal
    int m_commandTimeout = 30;
    // The SQLite driver's engine connection (nullptr for another driver), and the
    // time-out, lock wait and value size the backend keeps on it.
    sqlite3* m_driverDb = nullptr;
    sqlite::CommandLimits m_limits;
    long m_tranCount = 0;
    QString m_transactionLost; // why the engine rolled back the program's transaction; empty: it did not
    bool m_damaged = false;    // the stand-in's file was found damaged: no commit writes into it
    // The file of the driver's connection, when the backend reaches it. Once it was
    // deleted, moved, replaced, emptied or written over under the connection,
    // nothing more is written: every call fails as a lost connection until
    // reopened, as on the embedded engine.
    sqlite::WatchedFile m_watch;
    bool m_readOnly = false;   // the stand-in's file is only read (sqlite/DatabaseFile.h)
    IdentityMemo m_identity; // SQL Server: the last insert batch's SCOPE_IDENTITY()
    SchemaWatch m_schemaWatch{m_link}; // the stand-in's queries described from the schema as it is
    qint64 m_tablesVersion = -1;       // the schema version m_tables was last checked against by a query
    QCache<QString, sqlite::CompiledBatch> m_batches{256};
    QHash<QString, TableFacts> m_tables;
    qint64 m_tablesKey = -1; // the stand-in's schema key m_tables was last checked against
    // The stand-in's guard on date columns and the key of what is known of the schema.
    sqlite::GuardKeeper m_keeper{{[this] { return standInScalar(QStringLiteral("PRAGMA schema_version")); }, {}, guardedConnection()}};
    const sqlite::WriteSteps m_writeSteps{
        [this] {
            runOwn(QStringLiteral("BEGIN IMMEDIATE"));
            m_keeper.begun();
        },
        [this] {
            runOwn(QStringLiteral("COMMIT"));
            m_keeper.committed();
        },
        [this] { rollBackOwnWrite(); },
        [this] { return m_keeper.fit(m_tranCount > 0); },
        [this] { m_keeper.takeOff(); },
    };
    void runOwn(const QString& sql); // runPlain, its failure as the backend's
    // The stand-in's literals that stand where a date is read.
    sqlite::DateContexts m_dates{[this](const QString& table) {
        sqlite::DateContexts::StoredTable stored;
        const TableFacts& facts = tableFacts(table);
        for (const QString& c : facts.order)
            stored.columns.emplace_back(c, facts.declared.value(c));
        stored.view = facts.view;
        return stored;
    }};
};

} // namespace ado::odbc
