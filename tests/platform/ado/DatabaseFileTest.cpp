// What the database file takes: a file marked read-only is read and takes no
// change, a file the engine found damaged takes no more changes, and the engine's
// table of identities is written by the engine and TRUNCATE TABLE alone. What
// lands in the file is read raw (OtherProgram.h).
#include "OtherProgram.h"
#include "platform/ado/sqlite/DatabaseFile.h"
#include <QDir>
#include <QFile>
#include <cstring>
#include <unistd.h>

namespace {

// The error a statement on `c` raised; a failure of the test when it raised none.
ado::Error failureOn(ado::Connection& c, const QString& sql)
{
    try {
        c.Execute(sql);
    } catch (const RuntimeError&) {
        if (c.Errors().Count() > 0)
            return c.Errors()[0];
    }
    ADD_FAILURE() << "no error from: " << qPrintable(sql);
    return ado::Error();
}

// A database file marked read-only (as a copy kept for looking at is): opened,
// read, and every change refused with the server's read-only error; the file
// keeps its rows.
TEST_F(EngineTest, AFileMarkedReadOnlyIsReadAndTakesNoChange)
{
    const QString file = QDir(db->folder()).filePath(QStringLiteral("lectura.db"));
    ado::sqlite::createDatabaseFile(file, {schemaFile()});
    ASSERT_TRUE(QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    struct Writable {
        QString file;
        ~Writable() { QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner); }
    } writable{file};
    ado::Connection lectura;
    lectura.Open(QStringLiteral("PROVIDER=SQLOLEDB;Server=(local);Database =Lectura;UId=Lectura;Pwd=Lectura;"));
    const QString count = QStringLiteral("SELECT COUNT(*) FROM PERSONAS WHERE FECHA < '06/03/2026'");
    EXPECT_EQ(lectura.Execute(count).Fields(0).Value().toLong(), 1);
    for (const char* sql : {"INSERT INTO PERSONAS (CODIGO) VALUES ('Z9')", "UPDATE PERSONAS SET NOMBRE = 'x'",
                            "DELETE FROM PIEZAS", "TRUNCATE TABLE PIEZAS", "CREATE TABLE NUEVA (P INT)",
                            "ALTER TABLE PERSONAS ADD OTRA INT", "DROP VIEW VT_PERSONAS",
                            "BEGIN TRANSACTION\r\nUPDATE PERSONAS SET CANT = 0\r\nCOMMIT TRANSACTION"}) {
        SCOPED_TRACE(sql);
        const ado::Error e = failureOn(lectura, QString::fromUtf8(sql));
        EXPECT_EQ(e.NativeError(), 3906) << qPrintable(e.Description());
        EXPECT_TRUE(e.Description().contains(QStringLiteral("read-only"))) << qPrintable(e.Description());
        EXPECT_EQ(lectura.Execute(count).Fields(0).Value().toLong(), 1);
    }
    EXPECT_EQ(storedValues(file, QStringLiteral("COUNT(*) || ' ' || group_concat(CODIGO || NOMBRE)"), QStringLiteral("PERSONAS")),
              "3 A1Juan,B2Peña,C3José");
    EXPECT_EQ(storedValues(file, QStringLiteral("COUNT(*)"), QStringLiteral("sqlite_master WHERE name IN ('NUEVA', 'VT_PERSONAS')")),
              "1");
}

// Pages of a table overwritten on the disk: reading the table fails with the
// server's 824, and from then on the connection writes nothing to the file,
// whatever table (writing into a damaged tree spreads the damage), and commits
// nothing its transaction wrote before; what is intact is still read. The damage
// is the file's: no connection opened on it later, by its name or a symbolic
// link, writes (a hard link is refused at opening: OtherNames.h); a sound file
// put in its place is written again.
TEST_F(EngineTest, AFileFoundDamagedTakesNoMoreChanges)
{
    runAsOtherProgram(db->file(), "CREATE TABLE DANADA (ID INTEGER PRIMARY KEY, T VARCHAR(200)); "
                                  "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
                                  "INSERT INTO DANADA SELECT i, replace(hex(zeroblob(100)), '0', 'x') FROM n");
    cn.Close(); // the last connection: its pages are written into the file itself
    {
        // The table's first leaf page, zeroed: the engine cannot read it.
        const QString page = storedValues(db->file(), QStringLiteral("pageno"),
                                          QStringLiteral("dbstat WHERE name = 'DANADA' AND pagetype = 'leaf' "
                                                         "AND pageno = (SELECT MIN(pageno) FROM dbstat WHERE name = 'DANADA' "
                                                         "AND pagetype = 'leaf')"));
        const long size = storedValues(db->file(), QStringLiteral("page_size"), QStringLiteral("pragma_page_size")).toLong();
        ASSERT_GT(page.toLong(), 1);
        QFile f(db->file());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek((page.toLong() - 1) * size));
        ASSERT_EQ(f.write(QByteArray(int(size), '\0')), size);
    }
    cn = db->open();
    // Writes the engine would take before it met the damage.
    const char* writes[] = {"INSERT INTO DANADA (ID, T) VALUES (1000, 'nueva')", "INSERT INTO PERSONAS (CODIGO) VALUES ('Z9')",
                            "UPDATE PERSONAS SET NOMBRE = 'x' WHERE ID = 1", "DELETE FROM PIEZAS", "CREATE TABLE NUEVA (P INT)"};
    // A write the connection ran (and keeps compiled) before it met the damage.
    const QString kept = QStringLiteral("UPDATE PERSONAS SET NOMBRE = NOMBRE WHERE ID = 2");
    cn.Execute(kept);
    cn.Execute(kept);
    // A transaction that wrote before the damage was met: its commit is refused too.
    cn.BeginTrans();
    cn.Execute(QStringLiteral("INSERT INTO PERSONAS (CODIGO) VALUES ('Y8')"));
    failure(QStringLiteral("SELECT ID, T FROM DANADA"));
    ASSERT_GE(cn.Errors().Count(), 1);
    EXPECT_EQ(cn.Errors()[0].NativeError(), 824) << qPrintable(cn.Errors()[0].Description());
    EXPECT_EQ(cn.Errors()[0].Number(), ado::hresult::ErrorsInCommand);
    try {
        cn.CommitTrans();
        ADD_FAILURE() << "the commit into the damaged file was taken";
    } catch (const RuntimeError&) {
        EXPECT_EQ(cn.Errors()[0].NativeError(), 824) << qPrintable(cn.Errors()[0].Description());
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT @@TRANCOUNT")).toLong(), 0);
    auto refusesEveryWrite = [&](ado::Connection& c) {
        QStringList all{kept};
        for (const char* sql : writes)
            all << QString::fromUtf8(sql);
        for (const QString& sql : all) {
            SCOPED_TRACE(qPrintable(sql));
            const ado::Error e = failureOn(c, sql);
            EXPECT_EQ(e.NativeError(), 824);
            EXPECT_TRUE(e.Description().contains(QStringLiteral("Nothing more is written"))) << qPrintable(e.Description());
        }
    };
    refusesEveryWrite(cn);
    // Connections that have not met the damage themselves: another one held
    // besides, the connection opened again, and one on a symbolic link to the
    // file under another database's name.
    const QString enlace = QDir(db->folder()).filePath(QStringLiteral("enlace.db"));
    ASSERT_TRUE(QFile::link(db->file(), enlace));
    {
        SCOPED_TRACE("another connection");
        ado::Connection otra = db->open();
        refusesEveryWrite(otra);
    }
    cn.Close();
    cn = db->open();
    {
        SCOPED_TRACE("opened again");
        refusesEveryWrite(cn);
    }
    {
        SCOPED_TRACE("through a symbolic link");
        ado::Connection porEnlace;
        porEnlace.Open(QStringLiteral("PROVIDER=SQLOLEDB;Server=(local);Database =enlace;UId=enlace;Pwd=enlace;"));
        refusesEveryWrite(porEnlace);
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM PERSONAS WHERE NOMBRE <> 'x'")).toLong(), 3);
    EXPECT_EQ(storedValues(db->file(), QStringLiteral("COUNT(*)"), QStringLiteral("PERSONAS")), "3");
    EXPECT_EQ(storedValues(db->file(), QStringLiteral("COUNT(*)"), QStringLiteral("sqlite_master WHERE name = 'NUEVA'")), "0");
    cn.Close();

    // A sound file put in the damaged one's place, as a new file or written over
    // it (the same file on the disk): written again.
    const QString sana = QDir(db->folder()).filePath(QStringLiteral("sana.db"));
    ado::sqlite::createDatabaseFile(sana, {schemaFile()});
    QFile::remove(db->file() + QStringLiteral("-wal"));
    QFile::remove(db->file() + QStringLiteral("-shm"));
    QFile sano(sana);
    ASSERT_TRUE(sano.open(QIODevice::ReadOnly));
    const QByteArray contenido = sano.readAll();
    {
        QFile encima(enlace); // the damaged file's own inode
        ASSERT_TRUE(encima.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(encima.write(contenido), contenido.size());
    }
    for (const char* como : {"written over", "replaced"}) {
        SCOPED_TRACE(como);
        if (std::strcmp(como, "replaced") == 0) {
            ASSERT_TRUE(QFile::remove(db->file()));
            ASSERT_TRUE(QFile::copy(sana, db->file()));
        }
        cn = db->open();
        cn.Execute(QStringLiteral("INSERT INTO PERSONAS (CODIGO) VALUES ('Z9')"));
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM PERSONAS WHERE CODIGO = 'Z9'")).toLong(), 1);
        cn.Close();
    }
    cn = db->open();
}

// The engine's table of identities: no statement of the dialect names it (the
// server has none), no trigger writes it, so an identity is never handed out
// twice; the engine keeps it as tables are dropped or renamed, and TRUNCATE TABLE
// restarts its table's.
TEST_F(EngineTest, IdentitiesAreHandedOutOnceWhateverAStatementAsks)
{
    for (const char* sql : {"DELETE FROM sqlite_sequence", "DELETE sqlite_sequence", "UPDATE sqlite_sequence SET seq = 0",
                            "INSERT INTO sqlite_sequence (name, seq) VALUES ('PIEZAS', 0)", "DELETE FROM [sqlite_sequence]",
                            "DELETE FROM main.SQLITE_SEQUENCE", "DELETE FROM \"sqlite_sequence\" WHERE name = 'PERSONAS'",
                            "TRUNCATE TABLE sqlite_sequence", "WITH x AS (SELECT 1 AS a) DELETE FROM sqlite_sequence",
                            "SELECT seq FROM sqlite_sequence"}) {
        SCOPED_TRACE(sql);
        failure(QString::fromUtf8(sql));
        ASSERT_GE(cn.Errors().Count(), 1);
        EXPECT_EQ(cn.Errors()[0].NativeError(), 208);
        EXPECT_EQ(cn.Errors()[0].Description(), QStringLiteral("Invalid object name '%1'.")
                                                    .arg(QString::fromUtf8(std::strstr(sql, "SQLITE") ? "SQLITE_SEQUENCE" : "sqlite_sequence")));
    }
    cn.Execute(QStringLiteral("INSERT INTO PERSONAS (CODIGO) VALUES ('D4')"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT IDENT_CURRENT('PERSONAS')")).toLong(), 4);

    // A trigger another program wrote into the schema.
    runAsOtherProgram(db->file(), "CREATE TRIGGER VACIA AFTER INSERT ON PIEZAS BEGIN DELETE FROM sqlite_sequence; END");
    failure(QStringLiteral("INSERT INTO PIEZAS (PERSONA, KG) VALUES (1, 2.5)"));
    ASSERT_GE(cn.Errors().Count(), 1);
    EXPECT_EQ(cn.Errors()[0].NativeError(), 229) << qPrintable(cn.Errors()[0].Description());
    EXPECT_EQ(storedValues(db->file(), QStringLiteral("COUNT(*)"), QStringLiteral("PIEZAS")), "0");
    runAsOtherProgram(db->file(), "DROP TRIGGER VACIA");

    cn.Execute(QStringLiteral("INSERT INTO PIEZAS (PERSONA, KG) VALUES (1, 2.5)\r\nINSERT INTO PIEZAS (PERSONA, KG) VALUES (1, 3)"));
    cn.Execute(QStringLiteral("ALTER TABLE PIEZAS RENAME TO PIEZAS2"));
    cn.Execute(QStringLiteral("INSERT INTO PIEZAS2 (PERSONA, KG) VALUES (1, 4)"));
    EXPECT_EQ(storedValues(db->file(), QStringLiteral("name || ' ' || seq"), QStringLiteral("sqlite_sequence")),
              "PERSONAS 4 | PIEZAS2 3");
    cn.Execute(QStringLiteral("TRUNCATE TABLE PIEZAS2\r\nINSERT INTO PIEZAS2 (PERSONA, KG) VALUES (1, 5)"));
    EXPECT_EQ(storedValues(db->file(), QStringLiteral("ID"), QStringLiteral("PIEZAS2")), "1");
    cn.Execute(QStringLiteral("DROP TABLE PIEZAS2"));
    EXPECT_EQ(storedValues(db->file(), QStringLiteral("name || ' ' || seq"), QStringLiteral("sqlite_sequence")), "PERSONAS 4");
}

} // namespace
