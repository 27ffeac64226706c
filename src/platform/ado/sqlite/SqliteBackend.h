#pragma once
// The embedded engine: one SQLite database file per database, opened in WAL mode
// with synchronous FULL (a committed row survives a crash), the SQLSRV collation
// and the dialect's functions registered, and batches in the SQL Server dialect
// translated and kept prepared. Every write is checked before it commits: a file
// that was deleted, replaced, emptied or written over under the open connection
// takes no change (WatchedFile.h).
#include "CommandLimits.h"
#include "CompiledBatch.h"
#include "DateLiterals.h"
#include "Functions.h"
#include "GuardKeeper.h"
#include "OwnWrite.h"
#include "Tokenizer.h"
#include "WatchedFile.h"
#include "platform/ado/Backend.h"
#include <QCache>
#include <QElapsedTimer>
#include <QString>
#include <array>
#include <memory>
#include <sqlite3.h>

namespace ado::sqlite {

class SqliteBackend : public detail::Backend {
public:
    // A backend that keeps nothing of a batch (keepStatements false) reads and
    // translates every batch anew, and prepares its statements for that run alone:
    // the statement caches are checked against it.
    explicit SqliteBackend(bool keepStatements = true) : m_keepStatements(keepStatements) {}
    ~SqliteBackend() override;
    bool embedded() const override { return true; }
    bool readOnly() const override { return m_db && sqlite3_db_readonly(m_db, "main") == 1; }
    bool damaged() const override { return !m_session.refused.damage.isEmpty(); }

    void open(const detail::ConnectionOptions& options, int connectionTimeoutSeconds) override;
    void close() override;
    QString databaseName() const override { return m_name; }
    void useDatabase(const QString& name) override;
    void setCommandTimeout(int seconds) override;
    void commandStarts() override
    {
        failIfWaiting();
        m_limits.commandStarts();
    }
    void commandEnds() override { m_limits.commandEnds(); }

    detail::ExecResult execute(const QString& sql) override;
    long beginTrans() override;
    void commitTrans() override;
    void rollbackTrans() override;
    long transactionLevel() const override { return m_session.tranCount; }
    // The query reads m_session.tranCount; it fails where every statement does for
    // want of the file. A lost transaction counts as open: it is open until the
    // program's ROLLBACK.
    std::optional<long> knownTranCount() const override
    {
        return (!m_db || m_watch.wasLost() || m_limits.telling()) ? 0 : m_session.tranCount;
    }

    detail::RowSet schema(long schema, const std::vector<Variant>& restrictions) override;

    detail::Row insertRow(const detail::RowChange& change) override;
    void updateRow(const detail::RowChange& change) override;
    void deleteRow(const detail::RowChange& change) override;

private:
    struct Run; // one execution of a batch
    // A batch text run before, kept whole: its tokens point into `text`, and
    // `batchKey` names its translation in m_batches. A station repeats many
    // texts exactly (BEGIN and COMMIT, the same run's highest sequence, the same
    // product's read): those skip tokenizing and working out their shape.
    struct SeenText {
        QString text;
        std::vector<Token> tokens;
        std::vector<const Token*> literals; // by Token::literal
        QString batchKey;
        bool dates = false; // hasDateLiteral(tokens)
        // The translation found last time, good while m_batches has taken nothing
        // in since (only taking one in can drop another).
        CompiledBatch* batch = nullptr;
        quint64 batchAt = 0;
    };
    // Texts longer than this are seldom sent twice (scripts, long lists): not kept.
    static constexpr qsizetype kSeenTextMax = 2048;
    // How many texts sent once are remembered (by their hash) to be kept when sent again.
    static constexpr size_t kSentOnce = 32;

    // The text's tokens, and its translation when that is already at hand.
    SeenText* seenText(const QString& sql, CompiledBatch** batch);
    // A text sent once, into a scratch entry: what it shares with the one before
    // is read again only where it differs.
    SeenText* readOnce(const QString& text, CompiledBatch** batch);
    // Reads the tokens (through `read`), then the literals and date flag.
    template<class Read> void readTokens(SeenText& seen, Read read);
    // The key of the text's translation from its shape.
    void settleBatchKey(SeenText& seen, CompiledBatch** batch);
    CompiledBatch* compiledBatch(SeenText& seen);
    detail::ExecResult executeAnew(const QString& sql);
    // The batch's translation; a failure is thrown as the server's error.
    static CompiledBatch translated(const std::vector<Token>& tokens);

    void openFile(const QString& file, bool localFile, int timeoutSeconds);
    bool soundFile(); // the engine's quick check of the whole file finds nothing wrong
    void runSteps(std::vector<BatchStep>& steps, Run& run);
    void runSql(BatchStep& step, Run& run);
    bool runCondition(BatchStep& step, Run& run);
    sqlite3_stmt* prepared(BatchStep& step);
    // Where the run's literals and assigned values stand; nullptr for a batch that needs none.
    const DatePlaces* datePlaces(Run& run);
    void bindLiterals(sqlite3_stmt* stmt, const BatchStep& step, Run& run);
    void readRows(BatchStep& step, detail::RowSet* rows);
    void execKept(sqlite3_stmt*& kept, const char* sql);
    qint64 schemaVersion();
    std::optional<unsigned> dataVersion();
    DateContexts::StoredTable tableColumns(const QString& table);
    // A statement that writes outside any transaction gets one of its own (OwnWrite.h).
    bool ownsWrite() const { return m_session.tranCount == 0 && sqlite3_get_autocommit(m_db); }
    void rollBackOwnWrite();
    GuardedConnection guardedConnection();
    [[noreturn]] void failStep(sqlite3_stmt* stmt, Verb verb);
    [[noreturn]] void failDb(int rc, Verb verb);
    QString engineMessage(); // the engine's message for its last failure
    Error failureError(int code, const QString& message, Verb verb) const;
    // The engine rolled the program's transaction back by itself after `cause`.
    void noteTransactionLost(const Error& cause);
    // Every statement of a lost transaction is refused until the program's ROLLBACK.
    void failIfTransactionLost() const;
    static int beforeCommit(void* backend);
    bool fileMoved();
    // A statement failed with `code`: damage the engine met is noted (Authorizer.h)
    // unless the file is lost (fileMoved), which every call then fails as.
    void noteFailure(int code);
    void failIfUnusable() const; // the file moved, or a wait is being told
    void releaseLostTransaction(); // the engine's transaction on a lost file
    void failIfWaiting() const;

    detail::RowSet tableList(const std::vector<Variant>& restrictions);
    detail::RowSet columnList(const std::vector<Variant>& restrictions);
    detail::RowSet keyList(const std::vector<Variant>& restrictions);
    QStringList objectNames(const Variant& nameRestriction, const Variant& typeRestriction, QStringList* types);

    sqlite3* m_db = nullptr;
    const bool m_keepStatements = true;
    QString m_name;     // the database name as the connection string gave it
    QString m_file;
    bool m_localFile = false;
    int m_commandTimeout = 30;
    // Once the open file is no longer the file at its path (deleted, moved or
    // replaced), or no longer a database (emptied or written over), nothing more is
    // written: every call fails as a lost connection until reopened.
    WatchedFile m_watch;
    // The engine rolled back the program's transaction by itself (why, as its
    // error said): until the program's ROLLBACK, every statement is refused.
    QString m_transactionLost;
    CommandLimits m_limits; // time-out, lock wait and value size of every command
    SessionState m_session;
    QCache<QString, CompiledBatch> m_batches{256};
    quint64 m_batchesChanged = 1; // counts what m_batches took in or dropped
    QCache<QString, SeenText> m_seenTexts{64};
    // A text is kept from its second sending on: one sent once (an insert with its
    // values, a long script) runs from a scratch entry, which keeps its room. The
    // two take turns, so the one before stays readable (see readOnce).
    std::array<SeenText, 2> m_scratch;
    size_t m_scratchLast = 0;
    std::array<size_t, kSentOnce> m_sentOnce{};
    size_t m_sentOnceNext = 0;
    DateContexts m_dates{[this](const QString& table) { return tableColumns(table); }};
    // The guard on date columns and the key of what is known of the schema.
    GuardKeeper m_keeper{{[this] { return schemaVersion(); }, [this] { return dataVersion(); }, guardedConnection()}};
    // The transaction statements, prepared once per open database.
    sqlite3_stmt* m_begin = nullptr;
    sqlite3_stmt* m_commit = nullptr;
    sqlite3_stmt* m_rollback = nullptr;
    sqlite3_stmt* m_schemaVersion = nullptr;
    const WriteSteps m_writeSteps{
        [this] {
            execKept(m_begin, "BEGIN IMMEDIATE");
            m_keeper.begun();
        },
        [this] {
            execKept(m_commit, "COMMIT");
            m_keeper.committed();
        },
        [this] { rollBackOwnWrite(); },
        [this] { return m_keeper.fit(m_session.tranCount > 0); },
        [this] { m_keeper.takeOff(); },
    };
};

} // namespace ado::sqlite
