// The engine's own functions, LIKE and the SQLSRV collation, called straight with
// values of every storage type. The input is one byte choosing the call and then
// its arguments, each a type byte (null, whole number, real, text) and its bytes.
#include "platform/ado/sqlite/Functions.h"
#include "platform/ado/sqlite/TextFold.h"
#include <cstdint>
#include <cstring>
#include <memory>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {

struct Call {
    const char* sql;
    int args;
};

const Call calls[] = {
    {"SELECT len(?1)", 1}, {"SELECT datalength(?1)", 1}, {"SELECT charindex(?1, ?2)", 2},
    {"SELECT charindex(?1, ?2, ?3)", 3}, {"SELECT substring(?1, ?2)", 2}, {"SELECT substring(?1, ?2, ?3)", 3},
    {"SELECT sqlsrv_left(?1, ?2)", 2}, {"SELECT sqlsrv_right(?1, ?2)", 2}, {"SELECT replicate(?1, ?2)", 2},
    {"SELECT space(?1)", 1}, {"SELECT upper(?1)", 1}, {"SELECT lower(?1)", 1}, {"SELECT replace(?1, ?2, ?3)", 3},
    {"SELECT reverse(?1)", 1}, {"SELECT str(?1)", 1}, {"SELECT str(?1, ?2)", 2}, {"SELECT str(?1, ?2, ?3)", 3},
    {"SELECT isnumeric(?1)", 1}, {"SELECT val(?1)", 1}, {"SELECT round(?1)", 1}, {"SELECT round(?1, ?2)", 2},
    {"SELECT round(?1, ?2, ?3)", 3}, {"SELECT ceiling(?1)", 1}, {"SELECT floor(?1)", 1},
    {"SELECT sqlsrv_add(?1, ?2)", 2}, {"SELECT year(?1)", 1}, {"SELECT month(?1)", 1}, {"SELECT day(?1)", 1},
    {"SELECT sqlsrv_datepart(?1, ?2)", 2}, {"SELECT sqlsrv_datename(?1, ?2)", 2},
    {"SELECT sqlsrv_dateadd(?1, ?2, ?3)", 3}, {"SELECT sqlsrv_datediff(?1, ?2, ?3)", 3},
    {"SELECT sqlsrv_convert(?1, ?2, ?3, ?4, ?5, ?6)", 6}, {"SELECT session_context(?1)", 1},
    {"SELECT ?1 LIKE ?2", 2}, {"SELECT ?1 LIKE ?2 ESCAPE ?3", 3},
    {"SELECT ?1 = ?2 COLLATE SQLSRV, ?1 < ?2 COLLATE SQLSRV", 2},
    {"SELECT max(x COLLATE SQLSRV) FROM (SELECT ?1 AS x UNION ALL SELECT ?2 UNION ALL SELECT ?3)", 3},
    // Appended: the calls before keep their numbers, which the corpus's first bytes choose.
    {"SELECT sqlsrv_date_value(?1, ?2)", 2}, {"SELECT sqlsrv_date_stored(?1, ?2)", 2},
    {"SELECT replicate(?1, ?2, ?3)", 3}, {"SELECT format(?1, ?2)", 2}, {"SELECT format(?1, ?2, ?3)", 3},
};

struct Reader {
    const std::uint8_t* p;
    std::size_t n;
    bool take(void* out, std::size_t k)
    {
        if (n < k)
            return false;
        std::memcpy(out, p, k);
        p += k;
        n -= k;
        return true;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static ado::sqlite::SessionState session;
    static sqlite3* db = [] {
        sqlite3* h = nullptr;
        sqlite3_open(":memory:", &h);
        ado::sqlite::registerCollation(h);
        ado::sqlite::registerFunctions(h, &session);
        sqlite3_limit(h, SQLITE_LIMIT_LENGTH, 1000000);
        return h;
    }();
    Reader in{data, size};
    std::uint8_t which = 0;
    if (!in.take(&which, 1))
        return 0;
    const Call& call = calls[which % (sizeof calls / sizeof calls[0])];
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, call.sql, -1, &stmt, nullptr) != SQLITE_OK)
        __builtin_trap(); // our own calls must prepare
    std::vector<std::string> texts;
    for (int i = 1; i <= call.args; ++i) {
        std::uint8_t type = 0;
        if (!in.take(&type, 1))
            break;
        switch (type % 4) {
        case 0: sqlite3_bind_null(stmt, i); break;
        case 1: {
            std::int64_t v = 0;
            in.take(&v, sizeof v);
            sqlite3_bind_int64(stmt, i, v);
            break;
        }
        case 2: {
            double v = 0;
            in.take(&v, sizeof v);
            sqlite3_bind_double(stmt, i, v); // NaN binds as NULL
            break;
        }
        default: {
            std::uint8_t length = 0;
            in.take(&length, 1);
            const std::size_t k = std::min<std::size_t>(length, in.n);
            sqlite3_bind_text(stmt, i, reinterpret_cast<const char*>(in.p), int(k), SQLITE_TRANSIENT);
            texts.emplace_back(reinterpret_cast<const char*>(in.p), k);
            in.p += k;
            in.n -= k;
            break;
        }
        }
    }
    while (sqlite3_step(stmt) == SQLITE_ROW) {}
    sqlite3_finalize(stmt);
    // The collation once more on buffers of exactly the texts' size (the engine's
    // copies have room past the end), so a read beyond a text is caught.
    if (texts.size() >= 2) {
        const auto copy = [](const std::string& t) {
            auto b = std::make_unique<char[]>(t.size());
            std::memcpy(b.get(), t.data(), t.size());
            return b;
        };
        const auto a = copy(texts[0]), b = copy(texts[1]);
        ado::sqlite::compareUtf8(int(texts[0].size()), a.get(), int(texts[1].size()), b.get());
    }
    return 0;
}
