#include "FormatFunctions.h"
#include "FunctionGuard.h"
#include <QByteArray>
#include <map>

namespace ado::sqlite {

namespace {

// The engine's printf of one connection: its database in memory and the
// statement "SELECT printf(?1, ..., ?n)" prepared there for each count of
// arguments called so far.
class EnginePrintf {
public:
    ~EnginePrintf()
    {
        for (auto& [count, stmt] : m_statements)
            sqlite3_finalize(stmt);
        sqlite3_close_v2(m_db);
    }

    // NULL when it could not be prepared.
    sqlite3_stmt* statement(int count, int maxLength)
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
        sqlite3_stmt*& stmt = m_statements[count];
        if (!stmt) {
            QByteArray sql = "SELECT printf(?1";
            for (int i = 2; i <= count; ++i)
                sql += ",?" + QByteArray::number(i);
            sql += ')';
            if (sqlite3_prepare_v2(m_db, sql.constData(), int(sql.size()), &stmt, nullptr) != SQLITE_OK) {
                sqlite3_finalize(stmt);
                stmt = nullptr;
                m_statements.erase(count);
                return nullptr;
            }
        }
        return stmt;
    }

private:
    sqlite3* m_db = nullptr;
    std::map<int, sqlite3_stmt*> m_statements;
};

void fnPrintf(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    // Without a format the engine's printf gives NULL, and so does this.
    if (argc < 1 || sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    auto* engine = static_cast<EnginePrintf*>(sqlite3_user_data(ctx));
    const int maxLength = sqlite3_limit(sqlite3_context_db_handle(ctx), SQLITE_LIMIT_LENGTH, -1);
    sqlite3_stmt* stmt = engine->statement(argc, maxLength);
    if (!stmt)
        return sqlite3_result_error_nomem(ctx);
    for (int i = 0; i < argc; ++i)
        sqlite3_bind_value(stmt, i + 1, argv[i]);
    const int step = sqlite3_step(stmt);
    if (step != SQLITE_ROW) {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        return sqlite3_result_error_code(ctx, step == SQLITE_TOOBIG ? SQLITE_TOOBIG : SQLITE_NOMEM);
    }
    // With a format, NULL only when the text outgrew the longest value (or the
    // memory ran out on the way).
    if (sqlite3_column_type(stmt, 0) == SQLITE_NULL)
        sqlite3_result_error_toobig(ctx);
    else
        sqlite3_result_value(ctx, sqlite3_column_value(stmt, 0));
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
}

void dropEnginePrintf(void* engine) { delete static_cast<EnginePrintf*>(engine); }

} // namespace

void registerFormatFunctions(sqlite3* db)
{
    // Computed from the arguments alone, as the engine's own: a schema may call them.
    for (const char* name : {"printf", "format"})
        sqlite3_create_function_v2(db, name, -1, SQLITE_UTF8 | SQLITE_INNOCUOUS | SQLITE_DETERMINISTIC, new EnginePrintf,
                                   guarded<fnPrintf>, nullptr, nullptr, dropEnginePrintf);
}

} // namespace ado::sqlite
