#pragma once
// Engine functions and the collation are called from the engine's C frames, which
// no C++ exception may cross: each one the connection registers runs inside this
// guard, which reports any exception as the function's error.
#include <exception>
#include <new>
#include <sqlite3.h>

namespace ado::sqlite {

using EngineFunction = void (*)(sqlite3_context*, int, sqlite3_value**);

template<EngineFunction F>
void guarded(sqlite3_context* ctx, int argc, sqlite3_value** argv) noexcept
{
    try {
        F(ctx, argc, argv);
    } catch (const std::bad_alloc&) {
        sqlite3_result_error_nomem(ctx);
    } catch (const std::exception& e) {
        sqlite3_result_error(ctx, e.what(), -1);
    } catch (...) {
        sqlite3_result_error(ctx, "The function failed.", -1);
    }
}

} // namespace ado::sqlite
