#include "FormatFunctions.h"
#include "FormatPatterns.h"
#include "FunctionGuard.h"
#include <QByteArray>
#include <map>
#include <utility>

namespace ado::sqlite {

namespace {

// The engine's printf of one connection: its database in memory and the
// statement "SELECT printf(?1, ..., ?n)" prepared there for each count of
// arguments called so far (and "SELECT printf('x' || ?1, ..., ?n)", see
// fnPrintf).
class EnginePrintf {
public:
    ~EnginePrintf()
    {
        for (auto& [count, stmt] : m_statements)
            sqlite3_finalize(stmt);
        sqlite3_close_v2(m_db);
    }

    // NULL when it could not be prepared. `marked`: the format after one character.
    sqlite3_stmt* statement(int count, int maxLength, bool marked)
    {
        if (!m_db) {
            if (sqlite3_open_v2(":memory:", &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY, nullptr) != SQLITE_OK) {
                sqlite3_close_v2(m_db);
                m_db = nullptr;
                return nullptr;
            }
        }
        // The same longest value as the connection that calls it.
        sqlite3_limit(m_db, SQLITE_LIMIT_LENGTH, maxLength);
        const std::pair<int, bool> key(count, marked);
        sqlite3_stmt*& stmt = m_statements[key];
        if (!stmt) {
            QByteArray sql = marked ? "SELECT printf('x'||?1" : "SELECT printf(?1";
            for (int i = 2; i <= count; ++i)
                sql += ",?" + QByteArray::number(i);
            sql += ')';
            if (sqlite3_prepare_v2(m_db, sql.constData(), int(sql.size()), &stmt, nullptr) != SQLITE_OK) {
                sqlite3_finalize(stmt);
                stmt = nullptr;
                m_statements.erase(key);
                return nullptr;
            }
        }
        return stmt;
    }

private:
    sqlite3* m_db = nullptr;
    std::map<std::pair<int, bool>, sqlite3_stmt*> m_statements;
};

// Runs the engine's printf on the call's arguments; `marked` puts one character
// before the format. False when it failed: the call's error is set.
template <typename Done>
bool runEnginePrintf(sqlite3_context* ctx, int argc, sqlite3_value** argv, bool marked, const Done& done)
{
    auto* engine = static_cast<EnginePrintf*>(sqlite3_user_data(ctx));
    const int maxLength = sqlite3_limit(sqlite3_context_db_handle(ctx), SQLITE_LIMIT_LENGTH, -1);
    sqlite3_stmt* stmt = engine->statement(argc, maxLength, marked);
    if (!stmt) {
        sqlite3_result_error_nomem(ctx);
        return false;
    }
    for (int i = 0; i < argc; ++i)
        sqlite3_bind_value(stmt, i + 1, argv[i]);
    const int step = sqlite3_step(stmt);
    if (step == SQLITE_ROW)
        done(stmt);
    else
        sqlite3_result_error_code(ctx, step == SQLITE_TOOBIG ? SQLITE_TOOBIG : SQLITE_NOMEM);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return step == SQLITE_ROW;
}

void fnPrintf(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    // Without a format the engine's printf gives NULL, and so does this.
    if (argc < 1 || sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    bool empty = false;
    const bool ran = runEnginePrintf(ctx, argc, argv, false, [&](sqlite3_stmt* stmt) {
        if (sqlite3_column_type(stmt, 0) == SQLITE_NULL)
            empty = true; // or too long: told apart below
        else
            sqlite3_result_value(ctx, sqlite3_column_value(stmt, 0));
    });
    if (!ran || !empty)
        return;
    // With a format the engine's printf gives NULL for a text that outgrew the
    // longest value (or the memory that ran out on the way), and also for one
    // that is empty (an empty format). After one character the empty text is
    // that character alone, and a text too long is longer still.
    runEnginePrintf(ctx, argc, argv, true, [&](sqlite3_stmt* stmt) {
        if (sqlite3_column_type(stmt, 0) == SQLITE_NULL)
            sqlite3_result_error_toobig(ctx);
        else
            sqlite3_result_text(ctx, reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)) + 1,
                                sqlite3_column_bytes(stmt, 0) - 1, SQLITE_TRANSIENT);
    });
}

void dropEnginePrintf(void* engine) { delete static_cast<EnginePrintf*>(engine); }

} // namespace

void registerFormatFunctions(sqlite3* db)
{
    // Computed from the arguments alone, as the engine's own: a schema may call it.
    sqlite3_create_function_v2(db, "printf", -1, SQLITE_UTF8 | SQLITE_INNOCUOUS | SQLITE_DETERMINISTIC, new EnginePrintf,
                               guarded<fnPrintf>, nullptr, nullptr, dropEnginePrintf);
    registerServerFormat(db);
}

} // namespace ado::sqlite
