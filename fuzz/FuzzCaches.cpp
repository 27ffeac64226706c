// What the embedded engine keeps of the batches it ran (their texts, the tokens a
// text shares with the one before, one translation for each shape) against an
// engine that keeps nothing: every batch gives both the same columns, rows,
// values, rows changed and errors, or the input is a finding. A wrong reuse would
// run another statement than the one sent, silently.
//
// The input is a batch, optionally followed by NUL and the values that take the
// place of its literals (one after each further NUL, written as in SQL: 'mm', 12).
// Its neighbour is the batch with those values (or, for the literals left, others
// from a fixed list): the same shape as a rule. Both engines run the batch twice
// (a text is kept from its second sending on), its neighbour, and the batch once
// more, each sending in a transaction rolled back afterwards. Both databases have
// one name, as the engine's errors name theirs; and after every sending each date
// column holds dates alone (DateColumns.h).
#include "ClockOrChance.h"
#include "DateColumns.h"
#include "platform/ado/ConnectionString.h"
#include "platform/ado/sqlite/DatabaseFile.h"
#include "platform/ado/sqlite/SqliteBackend.h"
#include "platform/ado/sqlite/Tokenizer.h"
#include <QCoreApplication>
#include <QDir>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sqlite3.h>

namespace {

using ado::detail::ExecResult;
using ado::detail::ProviderFailure;
using ado::sqlite::SqliteBackend;

int g_steps = 0;
bool g_outOfSteps = false; // the sending ran out of its budget on either engine

int onProgress(void*)
{
    if (++g_steps <= 20000) // about 20 million engine instructions
        return 0;
    g_outOfSteps = true;
    return 1;
}

int limitConnection(sqlite3* db, char**, const sqlite3_api_routines*)
{
    sqlite3_progress_handler(db, 1000, onProgress, nullptr);
    sqlite3_limit(db, SQLITE_LIMIT_LENGTH, 1000000);
    return SQLITE_OK;
}

struct Engines {
    QTemporaryDir dir;
    std::unique_ptr<SqliteBackend> kept;
    std::unique_ptr<SqliteBackend> anew;
    int runs = 0;

    Engines()
    {
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(limitConnection));
        reopen();
    }

    // Each engine's file in a folder of its own, under the one name.
    std::unique_ptr<SqliteBackend> open(const QString& folder, bool keep)
    {
        QDir(dir.path()).mkpath(folder);
        const QString file = QDir(QDir(dir.path()).filePath(folder)).filePath(QStringLiteral("motor.db"));
        ado::sqlite::createDatabaseFile(file, {QStringLiteral(STATION_SOURCE_DIR "/tests/platform/ado/engine.sql"),
                                               QStringLiteral(STATION_SOURCE_DIR "/fuzz/caches.sql")});
        ado::detail::ConnectionOptions options;
        options.kind = ado::detail::ConnectionOptions::Kind::LocalFile;
        options.database = file;
        auto backend = std::make_unique<SqliteBackend>(keep);
        backend->open(options, 15);
        return backend;
    }

    // Fresh copies now and then: what earlier inputs committed does not pile up.
    void reopen()
    {
        kept.reset();
        anew.reset();
        kept = open(QStringLiteral("kept"), true);
        anew = open(QStringLiteral("anew"), false);
    }
};

// Everything a caller can read of a sending, written out.
QString outcome(SqliteBackend& engine, const QString& sql)
{
    QString out;
    try {
        try {
            engine.beginTrans();
            const ExecResult r = engine.execute(sql);
            out += QStringLiteral("affected %1;").arg(r.recordsAffected);
            if (r.rows) {
                for (const auto& c : r.rows->columns)
                    out += QStringLiteral("%1:%2:%3 ").arg(c.name).arg(c.type).arg(c.definedSize);
                for (const auto& row : r.rows->rows) {
                    out += u'|';
                    for (const Variant& v : row)
                        out += v.isNull() ? QStringLiteral("NULL;") : QStringLiteral("%1:%2;").arg(int(v.type())).arg(v.toString());
                }
            }
        } catch (const ProviderFailure& f) {
            for (const auto& e : f.errors)
                out += QStringLiteral("error %1 %2 %3;").arg(e.Number()).arg(e.NativeError()).arg(e.Description());
        }
        // The check's own steps neither count against the batch nor hide a finding.
        const bool outOfSteps = g_outOfSteps;
        g_steps = 0;
        const QString dates = fuzzing::datesOutOfForm([&engine](const QString& query) {
            std::vector<QStringList> rows;
            const ExecResult r = engine.execute(query);
            if (r.rows)
                for (const auto& values : r.rows->rows) {
                    QStringList& row = rows.emplace_back();
                    for (const Variant& v : values)
                        row << v.toString();
                }
            return rows;
        });
        g_outOfSteps = outOfSteps;
        g_steps = 0;
        if (!dates.isEmpty()) {
            std::fprintf(stderr, "batch: %s\n%s\n", sql.toUtf8().constData(), dates.toUtf8().constData());
            std::abort();
        }
        engine.rollbackTrans(); // whatever the batch left open, and the one begun here
    } catch (const ProviderFailure&) {
    }
    return out;
}

// Values the literals left without one of their own take, by turns: date parts,
// dates in each form, texts and numbers of other lengths.
const QStringList& otherLiterals()
{
    static const QStringList values = {
        QStringLiteral("'mm'"),         QStringLiteral("2"),          QStringLiteral("'13/12/2026 01:05:15'"),
        QStringLiteral("'yy'"),         QStringLiteral("0"),          QStringLiteral("'2025-03-05'"),
        QStringLiteral("'d'"),          QStringLiteral("100"),        QStringLiteral("'20250305'"),
        QStringLiteral("''"),           QStringLiteral("1.5"),        QStringLiteral("'x'"),
        QStringLiteral("N'ñ'"),         QStringLiteral("50"),         QStringLiteral("'2025-03-05T00:00:00'"),
    };
    return values;
}

// The batch with its literals replaced: by `given` in order, then from the list.
QString neighbour(const QString& batch, const QStringList& given)
{
    std::vector<ado::sqlite::Token> tokens;
    try {
        ado::sqlite::tokenize(batch, tokens);
    } catch (const ado::sqlite::TokenizeError&) {
        return batch + QStringLiteral(" ");
    }
    QString out;
    int at = 0;
    int literal = 0;
    for (const auto& t : tokens) {
        if (t.literal < 0)
            continue;
        const int begin = int(t.text.utf16() - reinterpret_cast<const char16_t*>(batch.constData())) - (t.is(ado::sqlite::Tok::String) ? 1 : 0);
        // An N'...' literal starts one character earlier.
        const int start = t.is(ado::sqlite::Tok::String) && begin > 0 && (batch[begin - 1] == u'N' || batch[begin - 1] == u'n')
                && (begin < 2 || !batch[begin - 2].isLetterOrNumber())
            ? begin - 1
            : begin;
        out += QStringView(batch).mid(at, start - at);
        out += literal < given.size() ? given[literal]
                                      : otherLiterals()[(literal + int(t.text.size())) % otherLiterals().size()];
        at = t.end(batch);
        ++literal;
    }
    out += QStringView(batch).mid(at);
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_caches";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    static Engines engines;
    if (++engines.runs % 2000 == 0)
        engines.reopen();
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    QList<QByteArray> parts = input.split('\0');
    const QString batch = QString::fromUtf8(parts.takeFirst());
    QStringList given;
    for (const QByteArray& p : parts)
        given << QString::fromUtf8(p);
    const QString other = neighbour(batch, given);
    const bool changing = fuzzing::readsClockOrChance(batch) || fuzzing::readsClockOrChance(other);
    for (const QString& sql : {batch, batch, other, batch}) {
        g_outOfSteps = false;
        g_steps = 0;
        const QString kept = outcome(*engines.kept, sql);
        g_steps = 0;
        const QString anew = outcome(*engines.anew, sql);
        if (kept != anew && !g_outOfSteps && !changing) {
            std::fprintf(stderr, "batch: %s\nkept:  %s\nanew:  %s\n", sql.toUtf8().constData(), kept.toUtf8().constData(),
                         anew.toUtf8().constData());
            std::abort();
        }
    }
    return 0;
}
