#pragma once
// Another program on the engine's test database: statements run on the file in
// plain SQLite (as any program that opens it would, with the collation the
// schema names), what the file holds read raw, so that a date stored as typed
// text cannot pass for one, and a second process (ado_test_child) working on it
// while the test does.
#include "EngineFixture.h"
#include "platform/ado/sqlite/TextFold.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <sqlite3.h>

// Runs statements on the file as another program would.
inline void runAsOtherProgram(const QString& file, const char* sql)
{
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(file).constData(), &raw, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    ado::sqlite::registerCollation(raw);
    EXPECT_EQ(sqlite3_exec(raw, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(raw) << " in " << sql;
    sqlite3_close(raw);
}

// The values a column holds in the rows chosen, as the file holds them: each
// value once, in order, joined by " | ".
inline QString storedValues(const QString& file, const QString& column, const QString& from)
{
    sqlite3* raw = nullptr;
    EXPECT_EQ(sqlite3_open_v2(QFile::encodeName(file).constData(), &raw, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    ado::sqlite::registerCollation(raw);
    const QByteArray sql = QStringLiteral("SELECT DISTINCT ifnull(%1, 'NULL') FROM %2 ORDER BY 1").arg(column, from).toUtf8();
    sqlite3_stmt* stmt = nullptr;
    QStringList values;
    EXPECT_EQ(sqlite3_prepare_v2(raw, sql.constData(), -1, &stmt, nullptr), SQLITE_OK) << sqlite3_errmsg(raw);
    while (sqlite3_step(stmt) == SQLITE_ROW)
        values << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    sqlite3_finalize(stmt);
    sqlite3_close(raw);
    return values.join(QStringLiteral(" | "));
}

// A second program (ado_test_child) started on the test's database; killed with
// SIGKILL when the test ends.
class SecondProgram : public EngineTest {
protected:
    void TearDown() override
    {
        if (child.state() != QProcess::NotRunning) {
            child.kill(); // SIGKILL
            child.waitForFinished(5000);
        }
    }

    // Starts the child in `mode` and waits until it says `expected`; the test's
    // connection is closed meanwhile, so the child alone has the database while
    // it starts, and opened again after.
    void start(const char* mode, const char* expected)
    {
        const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/ado_test_child");
        cn.Close();
        child.start(program, {QString::fromLatin1(mode), db->folder(), QStringLiteral("motor")});
        ASSERT_TRUE(child.waitForStarted(5000)) << qPrintable(program);
        QByteArray said;
        QElapsedTimer t;
        t.start();
        while (!said.contains('\n') && t.elapsed() < 15000 && child.waitForReadyRead(15000))
            said += child.readAllStandardOutput();
        ASSERT_EQ(said.trimmed(), QByteArray(expected));
        cn.Open();
    }

    QProcess child;
};
