// Another connection or another program changes the schema of the file this
// connection writes: it costs this connection nothing. The guard on date columns
// follows each change (a dropped or renamed table loses or moves its guard, a
// table or date column made elsewhere gets one), and a statement on a table that
// is gone fails with the server's error. The writes here reach their date column
// through "SELECT *", which the guard alone converts.
#include "OtherProgram.h"
#include <cstring>
#include <functional>

namespace {

class SchemaElsewhere : public SecondProgram {
protected:
    QString stored(const QString& column, const QString& from) { return storedValues(db->file(), column, from); }

    // A row of PERSONAS with its date, written as a station writes its pieces.
    void writePerson(const QString& code)
    {
        cn.Execute(QStringLiteral("INSERT INTO PERSONAS (CODIGO, FECHA) SELECT * FROM (SELECT '%1' AS C, '05/03/2025' AS F) X")
                       .arg(code));
    }
};

TEST_F(SchemaElsewhere, AChangeByAnotherConnectionOrProgramCostsThisOneNothing)
{
    struct Other {
        const char* who;
        std::function<void(const QString&)> run;
    };
    ado::Connection second = db->open();
    const Other others[] = {
        {"another connection of this program", [&](const QString& sql) { second.Execute(sql); }},
        {"another program", [&](const QString& sql) { runAsOtherProgram(db->file(), sql.toUtf8().constData()); }},
    };
    for (const Other& other : others) {
        SCOPED_TRACE(other.who);
        const QString k = QString::number(&other - others);
        const auto name = [&](const char* table) { return QString::fromLatin1(table) + k; };
        cn.Execute(QStringLiteral("CREATE TABLE %1 (P INT, DIA DATETIME)").arg(name("VIEJA")));
        cn.Execute(QStringLiteral("INSERT INTO %1 SELECT * FROM (SELECT 1 AS P, '04/03/2025' AS D) X").arg(name("VIEJA")));
        ASSERT_EQ(stored(QStringLiteral("DIA"), name("VIEJA")), "2025-03-04 00:00:00");
        const struct {
            const char* change;   // what the other one does ({} the round's number)
            const char* write;    // then this connection's write ("" none)
            const char* written;  // the date column written, in its table
            const char* dates;    // its dates as stored after the write
            const char* vanished; // a table gone, whose write fails ("" none)
        } steps[] = {
            {"DROP TABLE VIEJA{}", "", "", "", "VIEJA{}"},
            {"CREATE TABLE NUEVA{} (P INT, DIA DATETIME)", "INSERT INTO NUEVA{} SELECT * FROM (SELECT 1, '06/03/2025') X",
             "DIA FROM NUEVA{}", "2025-03-06 00:00:00", ""},
            {"ALTER TABLE NUEVA{} RENAME TO MOVIDA{}", "INSERT INTO MOVIDA{} SELECT * FROM (SELECT 2, '07/03/2025') X",
             "DIA FROM MOVIDA{}", "2025-03-06 00:00:00 | 2025-03-07 00:00:00", "NUEVA{}"},
            {"ALTER TABLE MOVIDA{} ADD HASTA DATETIME", "INSERT INTO MOVIDA{} SELECT * FROM (SELECT 3, NULL, '08/03/2025') X",
             "HASTA FROM MOVIDA{}", "2025-03-08 00:00:00 | NULL", ""},
            {"ALTER TABLE MOVIDA{} DROP COLUMN HASTA", "INSERT INTO MOVIDA{} SELECT * FROM (SELECT 4, '09/03/2025') X",
             "DIA FROM MOVIDA{}", "2025-03-06 00:00:00 | 2025-03-07 00:00:00 | 2025-03-09 00:00:00 | NULL", ""},
            // A table of a name once guarded, made anew with other columns.
            {"CREATE TABLE VIEJA{} (OTRO DATETIME, P INT)", "INSERT INTO VIEJA{} SELECT * FROM (SELECT '10/03/2025', 5) X",
             "OTRO FROM VIEJA{}", "2025-03-10 00:00:00", ""},
        };
        int person = 0;
        for (const auto& s : steps) {
            const auto named = [&](const char* text) { return QString::fromLatin1(text).replace(QStringLiteral("{}"), k); };
            SCOPED_TRACE(s.change);
            other.run(named(s.change));
            writePerson(QStringLiteral("S%1_%2").arg(k).arg(++person));
            if (*s.write) {
                cn.Execute(named(s.write));
                const QStringList written = named(s.written).split(QStringLiteral(" FROM "));
                EXPECT_EQ(stored(written[0], written[1]), s.dates);
            }
            if (*s.vanished) {
                const QString table = named(s.vanished);
                failure(QStringLiteral("INSERT INTO %1 SELECT * FROM (SELECT 9, '11/03/2025') X").arg(table));
                ASSERT_EQ(cn.Errors().Count(), 1);
                EXPECT_EQ(cn.Errors()[0].NativeError(), 208);
                EXPECT_EQ(cn.Errors()[0].Description(), QStringLiteral("Invalid object name '%1'.").arg(table));
            }
        }
        EXPECT_EQ(stored(QStringLiteral("FECHA"), QStringLiteral("PERSONAS WHERE CODIGO LIKE 'S%1\\_%%' ESCAPE '\\'").arg(k)),
                  "2025-03-05 00:00:00");
        EXPECT_EQ(stored(QStringLiteral("COUNT(*)"), QStringLiteral("PERSONAS WHERE CODIGO LIKE 'S%1\\_%%' ESCAPE '\\'").arg(k)),
                  QString::number(std::size(steps)));
    }
}

// Who changes the schema under this connection: another connection of this
// program, or another program on the file.
struct Elsewhere {
    const char* who;
    std::function<void(const QString&)> run;
};

class SchemaChanges : public SchemaElsewhere {
protected:
    void SetUp() override
    {
        SchemaElsewhere::SetUp();
        second = db->open();
        elsewhere = {
            {"another connection of this program", [this](const QString& sql) { second.Execute(sql); }},
            {"another program", [this](const QString& sql) { runAsOtherProgram(db->file(), sql.toUtf8().constData()); }},
        };
    }

    ado::Connection second;
    std::vector<Elsewhere> elsewhere;
};

// A date column renamed elsewhere: this connection writes it by its new name at
// once, and goes on writing the table.
TEST_F(SchemaChanges, ADateColumnRenamedElsewhereIsWrittenByItsNewName)
{
    for (const Elsewhere& other : elsewhere) {
        SCOPED_TRACE(other.who);
        const QString table = QStringLiteral("RENOMBRA%1").arg(&other - elsewhere.data());
        cn.Execute(QStringLiteral("CREATE TABLE %1 (P INT, FECHA DATETIME)").arg(table));
        cn.Execute(QStringLiteral("INSERT INTO %1 (P, FECHA) VALUES (1, '04/03/2025')").arg(table));
        other.run(QStringLiteral("ALTER TABLE %1 RENAME COLUMN FECHA TO F2").arg(table));
        cn.Execute(QStringLiteral("INSERT INTO %1 (P, F2) VALUES (2, '05/03/2025')").arg(table));
        cn.Execute(QStringLiteral("INSERT INTO %1 (P, F2) SELECT P + 2, '2025' FROM %1 WHERE P = 1").arg(table));
        cn.Execute(QStringLiteral("UPDATE %1 SET F2 = '250306' WHERE P = 1").arg(table));
        EXPECT_EQ(stored(QStringLiteral("F2"), table), "2025-01-01 00:00:00 | 2025-03-05 00:00:00 | 2025-03-06 00:00:00");
    }
}

// A date column dropped elsewhere, then a write that fails for its own reason (a
// NULL, a CHECK), alone or in a transaction: the next write of the same shape
// goes in.
TEST_F(SchemaChanges, AFailedWriteAfterAColumnDroppedElsewhereCostsTheNextOneNothing)
{
    int k = 0;
    for (const Elsewhere& other : elsewhere) {
        SCOPED_TRACE(other.who);
        for (const bool inTransaction : {false, true}) {
            const QString table = QStringLiteral("QUITA%1").arg(++k);
            cn.Execute(QStringLiteral("CREATE TABLE %1 (P INT, DESDE DATETIME, HASTA DATETIME, N INT NOT NULL DEFAULT 0, "
                                      "C INT CHECK (C >= 0))").arg(table));
            cn.Execute(QStringLiteral("INSERT INTO %1 (P, DESDE) VALUES (1, '04/03/2025')").arg(table));
            other.run(QStringLiteral("ALTER TABLE %1 DROP COLUMN HASTA").arg(table));
            const QString insert = QStringLiteral("INSERT INTO %1 (P, DESDE, N, C) VALUES (%2, '05/03/2025', %3, %4)").arg(table);
            if (inTransaction)
                cn.BeginTrans();
            failure(insert.arg(2).arg(QStringLiteral("NULL")).arg(0));
            EXPECT_EQ(cn.Errors()[0].NativeError(), 515);
            failure(insert.arg(2).arg(0).arg(-1));
            EXPECT_EQ(cn.Errors()[0].NativeError(), 547);
            if (inTransaction)
                cn.RollbackTrans();
            cn.Execute(insert.arg(3).arg(0).arg(0));
            EXPECT_EQ(stored(QStringLiteral("DESDE"), table), "2025-03-04 00:00:00 | 2025-03-05 00:00:00");
            EXPECT_EQ(stored(QStringLiteral("COUNT(*)"), table), "2");
        }
    }
}

// A guarded table dropped or renamed elsewhere: this connection still changes
// its other tables' columns and names.
TEST_F(SchemaChanges, ATableGoneElsewhereLeavesThisConnectionsAlterTableAlone)
{
    for (const Elsewhere& other : elsewhere) {
        SCOPED_TRACE(other.who);
        const QString k = QString::number(&other - elsewhere.data());
        for (const char* table : {"G1", "G2", "H"})
            cn.Execute(QStringLiteral("CREATE TABLE %1%2 (P INT, D DATETIME, E DATETIME)").arg(QLatin1String(table), k));
        cn.Execute(QStringLiteral("INSERT INTO H%1 (P, D) VALUES (1, '04/03/2025')").arg(k));
        other.run(QStringLiteral("DROP TABLE G1%1").arg(k));
        other.run(QStringLiteral("ALTER TABLE G2%1 RENAME TO G3%1").arg(k));
        cn.Execute(QStringLiteral("ALTER TABLE H%1 DROP COLUMN E").arg(k));
        cn.Execute(QStringLiteral("ALTER TABLE H%1 RENAME COLUMN D TO DIA").arg(k));
        cn.Execute(QStringLiteral("ALTER TABLE H%1 RENAME TO H2%1").arg(k));
        cn.Execute(QStringLiteral("INSERT INTO H2%1 (P, DIA) VALUES (2, '250305')").arg(k));
        cn.Execute(QStringLiteral("INSERT INTO G3%1 (P, D) VALUES (3, '2025')").arg(k));
        EXPECT_EQ(stored(QStringLiteral("DIA"), QStringLiteral("H2") + k), "2025-03-04 00:00:00 | 2025-03-05 00:00:00");
        EXPECT_EQ(stored(QStringLiteral("D"), QStringLiteral("G3") + k), "2025-01-01 00:00:00");
    }
}

// A guarded table dropped elsewhere, and its name taken by a view (with a trigger
// of its own or without) or by an index: this connection still changes its other
// tables' columns and names, and the view, its trigger and the index stay as they
// were.
TEST_F(SchemaChanges, ANameTakenByAViewOrAnIndexLeavesThisConnectionsAlterTableAlone)
{
    const struct {
        const char* what;
        const char* takes; // another program's statements ({} the round's number)
        const char* reads; // what then reads through the name, "" nothing
    } takers[] = {
        {"a view", "CREATE VIEW G{} AS SELECT P FROM K{}", "SELECT COUNT(*) FROM G{}"},
        {"a view with a trigger",
         "CREATE VIEW G{} AS SELECT P FROM K{}; "
         "CREATE TRIGGER G{}_ALTA INSTEAD OF INSERT ON G{} BEGIN INSERT INTO K{} (P) VALUES (NEW.P); END",
         "INSERT INTO G{} (P) VALUES (7)\r\nSELECT COUNT(*) FROM G{}"},
        {"an index", "CREATE INDEX G{} ON K{} (P)", ""},
    };
    int k = 0;
    for (const Elsewhere& other : elsewhere) {
        for (const auto& taker : takers) {
            SCOPED_TRACE(std::string(other.who) + ", " + taker.what);
            const QString n = QString::number(++k);
            const auto named = [&](const char* text) { return QString::fromUtf8(text).replace(QStringLiteral("{}"), n); };
            for (const char* table : {"G{} (P INT, D DATETIME)", "H{} (P INT, D DATETIME, E DATETIME)", "K{} (P INT)"})
                cn.Execute(QStringLiteral("CREATE TABLE ") + named(table));
            cn.Execute(named("INSERT INTO H{} (P, D) VALUES (1, '04/03/2025')\r\nINSERT INTO K{} (P) VALUES (1)"));
            other.run(named("DROP TABLE G{}"));
            runAsOtherProgram(db->file(), named(taker.takes).toUtf8().constData());
            for (const char* alter : {"ALTER TABLE H{} DROP COLUMN E", "ALTER TABLE H{} RENAME COLUMN D TO DIA",
                                      "ALTER TABLE H{} RENAME TO H2_{}"}) {
                SCOPED_TRACE(alter);
                cn.Execute(named(alter));
            }
            cn.Execute(named("INSERT INTO H2_{} (P, DIA) VALUES (2, '250305')"));
            EXPECT_EQ(stored(QStringLiteral("DIA"), named("H2_{}")), "2025-03-04 00:00:00 | 2025-03-05 00:00:00");
            if (*taker.reads) {
                EXPECT_EQ(scalar(named(taker.reads)).toLong(), std::strstr(taker.reads, "INSERT") ? 2 : 1);
            }
            EXPECT_EQ(stored(QStringLiteral("type || ' ' || name"), named("sqlite_master WHERE name LIKE 'G{}%'")),
                      named(std::strstr(taker.what, "index") ? "index G{}"
                                                              : std::strstr(taker.what, "trigger") ? "trigger G{}_ALTA | view G{}"
                                                                                                   : "view G{}"));
        }
    }
}

// This connection's own date column, added in a transaction rolled back; then
// another date column added elsewhere, which brings the schema back to the
// version number the rolled back one had: the new column's dates are read as
// dates.
TEST_F(SchemaChanges, AVersionNumberSeenInARolledBackTransactionIsNeverTrusted)
{
    for (const Elsewhere& other : elsewhere) {
        SCOPED_TRACE(other.who);
        const QString k = QString::number(&other - elsewhere.data());
        cn.Execute(QStringLiteral("CREATE TABLE PROPIA%1 (P INT)").arg(k));
        cn.Execute(QStringLiteral("CREATE TABLE AJENA%1 (P INT)").arg(k));
        const QString insert = QStringLiteral("INSERT INTO AJENA%1 (P, F) VALUES (%2, '%3')");
        cn.BeginTrans();
        cn.Execute(QStringLiteral("ALTER TABLE PROPIA%1 ADD F DATETIME").arg(k));
        cn.Execute(QStringLiteral("INSERT INTO PROPIA%1 (P, F) VALUES (1, '2025')").arg(k));
        // AJENA's columns, as they are in the transaction, read for its literals.
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AJENA%1 WHERE P = '1'").arg(k)).toLong(), 0);
        cn.RollbackTrans();
        other.run(QStringLiteral("ALTER TABLE AJENA%1 ADD F DATETIME").arg(k));
        cn.Execute(insert.arg(k).arg(2).arg(QStringLiteral("2025")));
        cn.Execute(insert.arg(k).arg(3).arg(QStringLiteral("250305")));
        EXPECT_EQ(stored(QStringLiteral("F"), QStringLiteral("AJENA") + k), "2025-01-01 00:00:00 | 2025-03-05 00:00:00");
        EXPECT_EQ(stored(QStringLiteral("COUNT(*)"), QStringLiteral("PROPIA") + k), "0");
    }
}

// Another program changes tables without pause, PERSONAS among them, while this
// connection writes, alone and in transactions: every write goes in, its date a date.
TEST_F(SchemaElsewhere, WritesGoOnWhileAnotherProgramChangesTheSchema)
{
    start("ddl", "changing");
    constexpr int kRows = 400;
    for (int i = 0; i < kRows; ++i) {
        SCOPED_TRACE(i);
        const QString code = QStringLiteral("W%1").arg(i);
        if (i % 3 == 0) {
            cn.BeginTrans();
            writePerson(code);
            cn.Execute(QStringLiteral("UPDATE PERSONAS SET NOMBRE = 'en transaccion' WHERE CODIGO = '%1'").arg(code));
            cn.CommitTrans();
        } else {
            writePerson(code);
        }
    }
    child.kill();
    child.waitForFinished(5000);
    EXPECT_EQ(stored(QStringLiteral("COUNT(*)"), QStringLiteral("PERSONAS WHERE CODIGO GLOB 'W*'")), QString::number(kRows));
    EXPECT_EQ(stored(QStringLiteral("FECHA"), QStringLiteral("PERSONAS WHERE CODIGO GLOB 'W*'")), "2025-03-05 00:00:00");
}

} // namespace
