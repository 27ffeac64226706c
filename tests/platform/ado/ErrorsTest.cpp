// What a failure leaves in the connection's Errors collection, and what it throws.
#include "ArchivoDeBase.h"
#include "EngineFixture.h"
#include "HijoConOrdenes.h"
#include "OtherProgram.h"
#include "platform/ado/sqlite/Authorizer.h"
#include <QDir>
#include <QFile>
#include <sqlite3.h>

namespace {

struct ErrorCase {
    const char* sql;
    long number;
    long native;
    const char* state;
    const char* description; // a part of it
};

class ServerErrors : public EngineTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(ServerErrors, FillTheCollectionAndRaiseTheFirst)
{
    const ErrorCase& c = GetParam();
    const RuntimeError e = failure(QString::fromUtf8(c.sql));
    ASSERT_EQ(cn.Errors().Count(), 1) << c.sql;
    const ado::Error& first = cn.Errors()[0];
    EXPECT_EQ(first.Number(), c.number) << c.sql;
    EXPECT_EQ(first.NativeError(), c.native) << c.sql;
    EXPECT_EQ(first.SQLState(), QString::fromLatin1(c.state)) << c.sql;
    EXPECT_TRUE(first.Description().contains(QString::fromUtf8(c.description))) << qPrintable(first.Description());
    EXPECT_FALSE(first.Source().isEmpty());
    // The embedded engine names itself in the operator's language (an error box's
    // title begins with it); through a driver the driver names itself.
    if (qEnvironmentVariable("STATION_ODBC_SQLITE") != QLatin1String("1")) {
        EXPECT_EQ(first.Source().toStdString(), "Motor SQL integrado");
    }
    EXPECT_EQ(e.Number(), first.Number());
    EXPECT_EQ(e.Description(), first.Description());

    // The next call that reaches the database starts with an empty collection.
    cn.Execute(QStringLiteral("SELECT 1"));
    EXPECT_EQ(cn.Errors().Count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, ServerErrors, ::testing::Values(
    ErrorCase{"INSERT INTO PERSONAS (CODIGO) VALUES ('a1 ')", -2147217873, 2627, "23000", "Cannot insert duplicate key in object 'dbo.PERSONAS'"},
    ErrorCase{"SELECT * FROM NOEXISTE", -2147217865, 208, "42S02", "Invalid object name 'NOEXISTE'."},
    ErrorCase{"SELECT NOEXISTE FROM PERSONAS", -2147217900, 207, "42S22", "Invalid column name 'NOEXISTE'."},
    ErrorCase{"INSERT INTO PERSONAS (CODIGO, NOEXISTE) VALUES ('Z', 1)", -2147217900, 207, "42S22", "Invalid column name 'NOEXISTE'."},
    ErrorCase{"UPDATE PERSONAS SET NOMBRE = 'un nombre de mas de veinte' WHERE ID = 1", -2147217833, 8152, "22001", "would be truncated"},
    ErrorCase{"INSERT INTO PERSONAS (NOMBRE) VALUES ('x')", -2147217873, 515, "23000", "Cannot insert the value NULL into column 'CODIGO'"},
    ErrorCase{"UPDATE PERSONAS SET CANT = -1 WHERE ID = 1", -2147217873, 547, "23000", "CHECK constraint \"CK_PERSONAS_CANT\""},
    ErrorCase{"INSERT INTO PIEZAS (PERSONA, KG) VALUES (99, 1)", -2147217873, 547, "23000", "FOREIGN KEY"},
    ErrorCase{"INSERT INTO PIEZAS (PERSONA, KG) VALUES (1, 2); DELETE PERSONAS WHERE ID = 1", -2147217873, 547, "23000", "REFERENCE constraint"},
    ErrorCase{"SELECT * FORM PERSONAS", -2147217900, 102, "42000", "Incorrect syntax near"},
    ErrorCase{"SELECT 'sin cerrar", -2147217900, 105, "42000", "Unclosed quotation mark"},
    ErrorCase{"SELECT 'a' + 1", -2147217913, 245, "22018", "Conversion failed when converting the varchar value 'a'"},
    ErrorCase{"SELECT CONVERT(datetime, 'x31/02/2026')", -2147217913, 241, "22007", "Conversion failed"},
    ErrorCase{"SELECT CONVERT(datetime, '31/02/2026')", -2147217913, 242, "22007", "resulted in an out-of-range value"},
    ErrorCase{"COMMIT TRANSACTION", -2147217900, 3902, "25000", "no corresponding BEGIN TRANSACTION"},
    ErrorCase{"EXEC sp_otro 1", -2147217900, 2812, "42000", "Could not find stored procedure 'sp_otro'"},
    // Errors the engine raises itself end their statement as the server's do: an
    // error in the command, never the general failure a lost link carries.
    ErrorCase{"WITH c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT COUNT(*) FROM c", -2147217900, 530, "42000",
              "The maximum recursion 100 has been exhausted"},
    ErrorCase{"SELECT LEN(zeroblob(200000000))", -2147217900, 7119, "42000", "Attempting to grow LOB beyond"},
    ErrorCase{"UPDATE VT_PERSONAS SET NOMBRE = 'x'", -2147217900, 4406, "42000", "'VT_PERSONAS' failed: it is a view"}));

TEST_F(EngineTest, ABatchStopsAtItsFirstFailureAndKeepsItsTransactionOpen)
{
    failure(QStringLiteral("BEGIN TRANSACTION\r\nINSERT INTO PERSONAS (CODIGO) VALUES ('N1')\r\n"
                           "INSERT INTO PERSONAS (CODIGO) VALUES ('A1')\r\nINSERT INTO PERSONAS (CODIGO) VALUES ('N2')"));
    EXPECT_EQ(cn.Errors()[0].NativeError(), 2627);
    cn.Errors().Clear();
    EXPECT_EQ(cn.Errors().Count(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT @@TRANCOUNT")).toLong(), 1);
    cn.Execute(QStringLiteral("ROLLBACK TRANSACTION"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM PERSONAS WHERE CODIGO LIKE 'N%'")).toLong(), 0);
}

TEST_F(EngineTest, AdoOwnErrorsLeaveTheCollectionAlone)
{
    auto number = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const RuntimeError& e) {
            return e.Number();
        }
        return 0L;
    };
    EXPECT_EQ(number([&] { cn.Open(db->connectionString()); }), ado::adErrObjectOpen);
    ado::Recordset rs = cn.Execute(QStringLiteral("SELECT * FROM PERSONAS WHERE ID = 1"));
    EXPECT_EQ(number([&] { rs.Fields("NOEXISTE"); }), ado::adErrItemNotFound);
    rs.MoveNext();
    EXPECT_EQ(number([&] { rs.Fields("ID").Value(); }), ado::adErrNoCurrentRecord);
    EXPECT_EQ(number([&] { rs.MoveNext(); }), ado::adErrNoCurrentRecord);
    EXPECT_EQ(number([&] { rs.MovePrevious(); }), -2147217884);
    EXPECT_EQ(number([&] { rs.AddNew(); }), ado::adErrFeatureNotAvailable);
    cn.Close();
    EXPECT_EQ(number([&] { cn.Execute(QStringLiteral("SELECT 1")); }), ado::adErrInvalidConnection);
    EXPECT_EQ(number([&] { cn.Close(); }), ado::adErrObjectClosed);
    EXPECT_EQ(cn.Errors().Count(), 0);
}

TEST_F(EngineTest, ALostLinkFailsEveryCallUntilReopened)
{
    cn.Execute(QStringLiteral("BEGIN TRANSACTION\r\nINSERT INTO PERSONAS (CODIGO) VALUES ('L1')"));
    cn.simulateLostConnection(true);
    const RuntimeError action = failure(QStringLiteral("UPDATE PERSONAS SET NOMBRE = 'x' WHERE ID = 1"));
    EXPECT_EQ(action.Number(), -2147467259);
    ASSERT_EQ(cn.Errors().Count(), 1);
    EXPECT_EQ(cn.Errors()[0].NativeError(), 11);
    EXPECT_EQ(cn.Errors()[0].SQLState(), "08S01");

    ado::Recordset rs;
    EXPECT_THROW(rs.Open(QStringLiteral("SELECT * FROM PERSONAS"), cn), RuntimeError);
    EXPECT_EQ(cn.Errors()[0].Number(), -2147467259);
    EXPECT_EQ(cn.State(), ado::adStateOpen);

    cn.Close();
    cn.Open();
    EXPECT_EQ(cn.Errors().Count(), 0);
    // The transaction of the lost session is gone.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM PERSONAS WHERE CODIGO = 'L1'")).toLong(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT @@TRANCOUNT")).toLong(), 0);
}

TEST_F(EngineTest, AWriteIntoAFileThatVanishedOrWasReplacedIsALostConnection)
{
    const QString file = db->file();
    const QString copia = file + QStringLiteral(".copia");
    const QString otra = file + QStringLiteral(".otra");
    const auto contenido = [](const QString& f) {
        QFile q(f);
        return q.open(QIODevice::ReadOnly) ? q.readAll() : QByteArray("(no se lee)");
    };
    // What the next program that opens the file finds: the engine's check of the
    // whole file and the rows of the other database's table.
    const auto loQueVeOtroPrograma = [](const QString& f) {
        sqlite3* raw = nullptr;
        QString visto;
        if (sqlite3_open_v2(QFile::encodeName(f).constData(), &raw, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
            for (const char* sql : {"PRAGMA quick_check", "SELECT COUNT(*) FROM OTRA"}) {
                sqlite3_stmt* stmt = nullptr;
                if (sqlite3_prepare_v2(raw, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
                    visto += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))) + u' ';
                else
                    visto += QString::fromUtf8(sqlite3_errmsg(raw)) + u' ';
                sqlite3_finalize(stmt);
            }
        }
        sqlite3_close(raw);
        return visto.trimmed().toStdString();
    };
    // Another database, in WAL mode as a station leaves its files.
    {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(otra).constData(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(raw, "PRAGMA journal_mode=WAL; CREATE TABLE OTRA (N INTEGER PRIMARY KEY, T TEXT);"
                                    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                                    "INSERT INTO OTRA SELECT i, printf('fila %05d de la otra base', i) FROM n",
                               nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(raw);
        sqlite3_close(raw);
    }
    // What another program does to the open file.
    enum class Otro { Reemplaza, ReemplazaConOtraBase, ReemplazaYEscribe, Borra, Vacia, Sobrescribe, BorraCarpeta };
    const char* const escribe = "INSERT INTO PERSONAS (CODIGO) VALUES ('V1')";
    const char* const enTransaccion = "BEGIN TRANSACTION\r\nINSERT INTO PERSONAS (CODIGO) VALUES ('V1')\r\nCOMMIT TRANSACTION";
    const struct {
        const char* caso;
        const char* sentencia;
        Otro otro;
        bool escritoAntes; // a piece recorded before in the session: in the journal beside the file, not yet in it
    } casos[] = {
        {"read, nothing written in the session, file emptied", "SELECT COUNT(*) FROM PERSONAS", Otro::Vacia, false},
        {"write, nothing written in the session, file written over", escribe, Otro::Sobrescribe, false},
        {"single statement, file replaced", escribe, Otro::Reemplaza, true},
        {"transaction, file replaced", enTransaccion, Otro::Reemplaza, true},
        {"single statement, file replaced by another database", escribe, Otro::ReemplazaConOtraBase, true},
        {"single statement, file and journal deleted, another database put in its place and written", escribe,
         Otro::ReemplazaYEscribe, true},
        {"single statement, file deleted, a copy put in its place later", escribe, Otro::Borra, true},
        {"single statement, file emptied", escribe, Otro::Vacia, true},
        {"transaction, file written over", enTransaccion, Otro::Sobrescribe, true},
        {"transaction, data folder removed", enTransaccion, Otro::BorraCarpeta, true},
    };
    int n = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ++n;
        // The station starts a session.
        cn.Close();
        cn.Open();
        const QString pieza = QStringLiteral("W%1").arg(n);
        if (c.escritoAntes)
            cn.Execute(QStringLiteral("INSERT INTO PERSONAS (CODIGO) VALUES ('%1')").arg(pieza));
        QFile::remove(copia);
        ASSERT_TRUE(QFile::copy(file, copia));
        // The other program's connection on the file it put in place, open while the station closes.
        sqlite3* suyo = nullptr;
        switch (c.otro) {
        case Otro::Reemplaza:
        case Otro::ReemplazaConOtraBase:
            ASSERT_TRUE(QFile::remove(file));
            ASSERT_TRUE(QFile::copy(c.otro == Otro::Reemplaza ? copia : otra, file));
            break;
        case Otro::ReemplazaYEscribe:
            for (const char* suffix : {"", "-wal", "-shm"})
                ASSERT_TRUE(QFile::remove(file + QLatin1StringView(suffix)));
            ASSERT_TRUE(QFile::copy(otra, file));
            ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(file).constData(), &suyo, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
            ASSERT_EQ(sqlite3_exec(suyo, "INSERT INTO OTRA (T) VALUES ('suya')", nullptr, nullptr, nullptr), SQLITE_OK);
            break;
        case Otro::Borra:
            ASSERT_TRUE(QFile::remove(file));
            break;
        case Otro::Vacia:
            ASSERT_TRUE(QFile::resize(file, 0));
            break;
        case Otro::Sobrescribe: {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(QByteArray("otro programa\n").repeated(1000));
            break;
        }
        case Otro::BorraCarpeta:
            ASSERT_TRUE(QDir(db->folder()).removeRecursively());
            break;
        }
        const QByteArray dejado = contenido(file);
        const RuntimeError e = failure(QString::fromUtf8(c.sentencia));
        EXPECT_EQ(e.Number(), -2147467259);
        ASSERT_EQ(cn.Errors().Count(), 1);
        EXPECT_EQ(cn.Errors()[0].NativeError(), 11) << qPrintable(cn.Errors()[0].Description());
        EXPECT_EQ(cn.Errors()[0].SQLState(), "08S01");
        EXPECT_TRUE(cn.Errors()[0].Description().contains(file)) << qPrintable(cn.Errors()[0].Description());
        // Nothing more goes through this connection, reads included.
        failure(QStringLiteral("SELECT COUNT(*) FROM PERSONAS"));
        EXPECT_EQ(cn.Errors()[0].NativeError(), 11);
        // Not damage: nothing holds the file at the path for damaged.
        EXPECT_FALSE(ado::sqlite::damagedFileKnown(file));
        cn.Close();
        switch (c.otro) {
        case Otro::BorraCarpeta:
            EXPECT_THROW(cn.Open(), RuntimeError);
            EXPECT_EQ(cn.Errors()[0].NativeError(), 4060);
            return;
        case Otro::ReemplazaConOtraBase:
            // The journal of the replaced file is not applied to the other database.
            EXPECT_EQ(loQueVeOtroPrograma(file), "ok 3000");
            ASSERT_TRUE(QFile::remove(file));
            ASSERT_TRUE(QFile::rename(copia, file));
            break;
        case Otro::ReemplazaYEscribe:
            // The journal beside the new file is its own users': its row is still there.
            EXPECT_EQ(loQueVeOtroPrograma(file), "ok 3001");
            sqlite3_close(suyo);
            ASSERT_TRUE(QFile::remove(file));
            ASSERT_TRUE(QFile::rename(copia, file));
            break;
        case Otro::Borra:
            ASSERT_TRUE(QFile::rename(copia, file));
            break;
        case Otro::Vacia:
        case Otro::Sobrescribe: {
            // The file stays as the other program left it; its content is put back
            // in place (the same file) for the next case.
            EXPECT_EQ(contenido(file), dejado);
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(contenido(copia));
            f.close();
            break;
        }
        case Otro::Reemplaza:
            break;
        }
        cn.Open();
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM PERSONAS WHERE CODIGO = 'V1'")).toLong(), 0);
        EXPECT_EQ(scalar(QStringLiteral("SELECT @@TRANCOUNT")).toLong(), 0);
        // A piece recorded into the file that went was in that file's journal: a
        // file put in its place with the file's own bytes takes it with the
        // journal, which fits it; another database, or a copy put back after the
        // journal went aside with the file deleted, does not.
        if (c.otro == Otro::Reemplaza || c.otro == Otro::ReemplazaConOtraBase || c.otro == Otro::ReemplazaYEscribe
            || c.otro == Otro::Borra) {
            EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM PERSONAS WHERE CODIGO = '%1'").arg(pieza)).toLong(),
                      c.otro == Otro::Reemplaza ? 1 : 0);
        }
        // The file is written again: nothing took it for damaged.
        cn.Execute(QStringLiteral("INSERT INTO PERSONAS (CODIGO) VALUES ('X%1')").arg(n));
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM PERSONAS WHERE CODIGO = 'X%1'").arg(n)).toLong(), 1);
    }
}

// A copy of the database written over the open file in place (as "cp copy.db
// demo.db" does: the same file, other bytes) while the station wrote on since the
// copy was taken: the next write is refused as the lost file, nothing goes into the
// file, and the journal the station kept on the older bytes is not applied to the
// copy once it closes: the file is the copy, whole, and is written again. A copy
// whose bytes are the file's own (every row since it was taken still only in the
// journal) is no other file: nothing is refused, and those rows stay.
TEST_F(EngineTest, AWriteIntoACopyWrittenOverTheOpenFileIsALostConnection)
{
    const QString file = db->file();
    const QString copy = file + QStringLiteral(".respaldo");
    const auto contents = [](const QString& f) {
        QFile q(f);
        return q.open(QIODevice::ReadOnly) ? q.readAll() : QByteArray("(no se lee)");
    };
    int n = 0;
    int row = 0;
    const auto record = [&](int rows) {
        for (int i = 1; i <= rows; ++i)
            cn.Execute(QStringLiteral("BEGIN TRANSACTION\r\nINSERT INTO PERSONAS (CODIGO) VALUES ('P%1')\r\nCOMMIT TRANSACTION")
                           .arg(++row, 5, 10, QLatin1Char('0')));
    };
    const auto change = [&](int times) {
        for (int i = 1; i <= times; ++i)
            cn.Execute(QStringLiteral("UPDATE PERSONAS SET CANT = %1 WHERE ID = 1").arg(i));
    };
    const struct {
        const char* caso;
        bool byTheEngine; // the copy made by the engine (the shell's ".backup"), else the file's bytes as they were
        std::function<void()> since;
        int kept; // rows recorded since the copy that stay (the copy is the file's own bytes); -1: the copy is another file
    } casos[] = {
        {"a copy made by the engine; 300 rows, a restart, 20 rows", true,
         [&] {
             record(300);
             cn.Close();
             cn.Open();
             record(20);
         },
         -1},
        {"the file's bytes; 300 rows, a restart, 20 rows", false,
         [&] {
             record(300);
             cn.Close();
             cn.Open();
             record(20);
         },
         -1},
        {"the file's bytes; a row changed again and again, copied into the file by another program's checkpoint, "
         "and again",
         false,
         [&] {
             change(300);
             runAsOtherProgram(file, "PRAGMA wal_checkpoint(PASSIVE)");
             change(5);
         },
         -1},
        // The 20 rows are only in the journal: the bytes written back are the
        // ones the file holds, the same as a byte rewritten with its own value.
        {"the file's bytes; 20 rows, none of them in the file yet", false, [&] { record(20); }, 20},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ++n;
        cn.Close();
        cn.Open();
        QFile::remove(copy);
        ASSERT_TRUE(c.byTheEngine ? CopiaPorElMotor(file, copy) : QFile::copy(file, copy));
        const QString inCopy = ConsultaDeOtroPrograma(copy, "SELECT COUNT(*) || ' ' || SUM(CANT) FROM PERSONAS");
        c.since();
        {
            QFile over(file);
            ASSERT_TRUE(over.open(QIODevice::WriteOnly)); // truncated and written: the same file
            over.write(contents(copy));
        }
        const QByteArray restored = contents(file);
        if (c.kept >= 0) {
            const long before = ConsultaDeOtroPrograma(copy, "SELECT COUNT(*) FROM PERSONAS").toLong();
            cn.Execute(QStringLiteral("INSERT INTO PERSONAS (CODIGO) VALUES ('R%1')").arg(n));
            cn.Close();
            EXPECT_EQ(ConsultaDeOtroPrograma(file, "PRAGMA integrity_check"), "ok");
            EXPECT_EQ(ConsultaDeOtroPrograma(file, "SELECT COUNT(*) FROM PERSONAS").toLong(), before + c.kept + 1);
            cn.Open();
            continue;
        }
        failure(QStringLiteral("INSERT INTO PERSONAS (CODIGO) VALUES ('R%1')").arg(n));
        ASSERT_EQ(cn.Errors().Count(), 1);
        EXPECT_EQ(cn.Errors()[0].NativeError(), 11) << qPrintable(cn.Errors()[0].Description());
        EXPECT_TRUE(cn.Errors()[0].Description().contains(file)) << qPrintable(cn.Errors()[0].Description());
        EXPECT_EQ(contents(file), restored);
        cn.Close();
        EXPECT_EQ(contents(file), restored);
        EXPECT_EQ(ConsultaDeOtroPrograma(file, "PRAGMA integrity_check"), "ok");
        EXPECT_EQ(ConsultaDeOtroPrograma(file, "SELECT COUNT(*) || ' ' || SUM(CANT) FROM PERSONAS").toStdString(), inCopy.toStdString());
        // The copy is written again: nothing took it for damaged.
        cn.Open();
        cn.Execute(QStringLiteral("INSERT INTO PERSONAS (CODIGO) VALUES ('S%1')").arg(n));
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM PERSONAS WHERE CODIGO = 'S%1'").arg(n)).toLong(), 1);
    }
}

// What the engine itself does to the file while the station has it open is never
// taken for a file changed under it: the file grown by another program's rows and
// its journal copied in, cut back by deletions, rebuilt by VACUUM, or restored
// from a copy through the engine (the shell's ".restore").
TEST_F(EngineTest, TheEnginesOwnWorkOnTheOpenFileIsNoLoss)
{
    const QString file = db->file();
    const QString copy = file + QStringLiteral(".respaldo");
    ASSERT_TRUE(CopiaPorElMotor(file, copy));
    const struct {
        const char* caso;
        std::function<void()> otro;
    } casos[] = {
        {"another program's rows, its journal copied into the file",
         [&] {
             runAsOtherProgram(file, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                                     "INSERT INTO PERSONAS (CODIGO, NOMBRE) SELECT printf('O%05d', i), 'otro' FROM n;"
                                     "PRAGMA wal_checkpoint(TRUNCATE)");
         }},
        {"another program's deletions, copied into the file",
         [&] { runAsOtherProgram(file, "DELETE FROM PERSONAS WHERE CODIGO GLOB 'O*'; PRAGMA wal_checkpoint(FULL)"); }},
        {"VACUUM", [&] { runAsOtherProgram(file, "VACUUM; PRAGMA wal_checkpoint(TRUNCATE)"); }},
        {"a copy restored through the engine", [&] { ASSERT_TRUE(CopiaPorElMotor(copy, file)); }},
        {"another program's checkpoint after the restore", [&] { runAsOtherProgram(file, "PRAGMA wal_checkpoint(TRUNCATE)"); }},
    };
    int n = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ++n;
        cn.Execute(QStringLiteral("INSERT INTO PERSONAS (CODIGO) VALUES ('E%1')").arg(n));
        c.otro();
        cn.Execute(QStringLiteral("BEGIN TRANSACTION\r\nINSERT INTO PERSONAS (CODIGO) VALUES ('F%1')\r\nCOMMIT TRANSACTION").arg(n));
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM PERSONAS WHERE CODIGO = 'F%1'").arg(n)).toLong(), 1);
    }
    cn.Close();
    EXPECT_EQ(ConsultaDeOtroPrograma(file, "PRAGMA integrity_check"), "ok");
}

// A checkpoint that stops short of the log's end (another program reading an
// older state) copies page 1, which already counts a page added to the file, but
// not that page when it was written again later in the log: the file is shorter
// than its header says, as the engine leaves it, not because another program is
// writing it. The station records on and a station connects.
TEST_F(EngineTest, ACheckpointStoppedShortByAReaderIsNoFileBeingWritten)
{
    const QString file = db->file();
    runAsOtherProgram(file, "CREATE TABLE RELLENO (V TEXT); PRAGMA wal_checkpoint(TRUNCATE)");
    runAsOtherProgram(file, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
                            "INSERT INTO RELLENO (V) SELECT printf('%0200d', i) FROM n");
    sqlite3* lector = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(file).constData(), &lector, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(lector, "BEGIN; SELECT COUNT(*) FROM RELLENO", nullptr, nullptr, nullptr), SQLITE_OK);
    runAsOtherProgram(file, "UPDATE RELLENO SET V = V || 'x' WHERE rowid = (SELECT MAX(rowid) FROM RELLENO);"
                            "PRAGMA wal_checkpoint(PASSIVE)");
    // The state this is about, as the file's own header tells it.
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray cabecera = f.read(100);
    ASSERT_EQ(cabecera.size(), 100);
    const auto palabra = [&](int en) {
        return quint32(quint8(cabecera[en])) << 24 | quint32(quint8(cabecera[en + 1])) << 16
               | quint32(quint8(cabecera[en + 2])) << 8 | quint8(cabecera[en + 3]);
    };
    const qint64 tamPagina = quint8(cabecera[16]) << 8 | quint8(cabecera[17]);
    ASSERT_LT(f.size(), qint64(palabra(28)) * tamPagina) << "the checkpoint copied the page: nothing is shown";

    cn.Execute(QStringLiteral("BEGIN TRANSACTION\r\nINSERT INTO PERSONAS (CODIGO) VALUES ('C1')\r\nCOMMIT TRANSACTION"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM PERSONAS WHERE CODIGO = 'C1'")).toLong(), 1);
    ado::Connection otra = db->open();
    otra.Execute(QStringLiteral("INSERT INTO PERSONAS (CODIGO) VALUES ('C2')"));
    otra.Close();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM PERSONAS WHERE CODIGO = 'C2'")).toLong(), 1);
    sqlite3_exec(lector, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(lector);
    cn.Close();
    EXPECT_EQ(ConsultaDeOtroPrograma(file, "PRAGMA integrity_check"), "ok");
}

// The file's bytes changed under a checkpoints' record that no checkpoint
// finished (the shared index rebuilt from the journal of a station that was
// killed): a checkpoint ending half-way would leave such bytes too, so the station
// cannot tell who wrote them. The write is refused as a lost connection with its
// own text, nothing is set aside, and the journal stays with the file: every row
// recorded before is there when the file is opened again.
TEST_F(EngineTest, BytesChangedWhenNothingTellsWhoWroteThemKeepTheJournalWithTheFile)
{
    const QString file = db->file();
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/ado_test_child");
    cn.Close();
    HijoConOrdenes killed;
    ASSERT_EQ(killed.iniciar(program, {QStringLiteral("station"), db->folder(), db->name()}), "abierta");
    EXPECT_EQ(killed.pedir(QStringLiteral("graba K 20")), "grabadas 20");
    killed.matar(); // its 20 rows only in the journal
    cn.Open();
    cn.Execute(QStringLiteral("INSERT INTO PERSONAS (CODIGO) VALUES ('U1')"));
    {
        QFile grown(file); // a page of zeros after the end: no byte the engine reads changes
        ASSERT_TRUE(grown.open(QIODevice::Append));
        ASSERT_EQ(grown.write(QByteArray(4096, '\0')), 4096);
    }
    failure(QStringLiteral("INSERT INTO PERSONAS (CODIGO) VALUES ('U2')"));
    ASSERT_EQ(cn.Errors().Count(), 1);
    EXPECT_EQ(cn.Errors()[0].NativeError(), 11);
    EXPECT_TRUE(cn.Errors()[0].Description().contains(QStringLiteral("could not be told"))) << qPrintable(cn.Errors()[0].Description());
    cn.Close();
    EXPECT_FALSE(QFile::exists(file + QStringLiteral("-wal.apartado")));
    EXPECT_TRUE(QFile::exists(file + QStringLiteral("-wal")));
    EXPECT_EQ(ConsultaDeOtroPrograma(file, "SELECT COUNT(*) FROM PERSONAS WHERE CODIGO GLOB 'K[0-9]*' OR CODIGO GLOB 'U*'"), "21");
    EXPECT_EQ(ConsultaDeOtroPrograma(file, "PRAGMA integrity_check"), "ok");
}

// The database reached through a link: the link re-pointed at another file (a
// restored copy) is the file replaced, though the file the station opened is
// still at its own path. The station's next write is refused; what it wrote
// before stays in the file it opened.
TEST_F(EngineTest, AWriteThroughALinkRepointedElsewhereIsALostConnection)
{
    const QString link = db->file();
    const QString first = QDir(db->folder()).filePath(QStringLiteral("primera.db"));
    const QString second = QDir(db->folder()).filePath(QStringLiteral("segunda.db"));
    cn.Close();
    ASSERT_TRUE(QFile::rename(link, first));
    ASSERT_TRUE(QFile::link(first, link));
    cn.Open();
    cn.Execute(QStringLiteral("INSERT INTO PERSONAS (CODIGO) VALUES ('L1')"));
    ASSERT_TRUE(CopiaPorElMotor(first, second));
    ASSERT_TRUE(QFile::remove(link));
    ASSERT_TRUE(QFile::link(second, link));
    failure(QStringLiteral("INSERT INTO PERSONAS (CODIGO) VALUES ('L2')"));
    ASSERT_EQ(cn.Errors().Count(), 1);
    EXPECT_EQ(cn.Errors()[0].NativeError(), 11) << qPrintable(cn.Errors()[0].Description());
    cn.Close();
    EXPECT_EQ(ConsultaDeOtroPrograma(first, "SELECT group_concat(CODIGO) FROM PERSONAS WHERE CODIGO GLOB 'L*'"), "L1");
    cn.Open();
    cn.Execute(QStringLiteral("INSERT INTO PERSONAS (CODIGO) VALUES ('L3')"));
    cn.Close();
    EXPECT_EQ(ConsultaDeOtroPrograma(second, "SELECT group_concat(CODIGO) FROM PERSONAS WHERE CODIGO GLOB 'L*'"), "L1,L3");
}

TEST_F(EngineTest, AnUnreachableServerRefusesTheNextOpens)
{
    cn.Close();
    cn.simulateUnreachableServer(2);
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_THROW(cn.Open(), RuntimeError);
        ASSERT_EQ(cn.Errors().Count(), 1);
        EXPECT_EQ(cn.Errors()[0].Number(), -2147467259);
        EXPECT_EQ(cn.Errors()[0].NativeError(), 17);
        EXPECT_EQ(cn.State(), ado::adStateClosed);
    }
    cn.Open();
    EXPECT_EQ(cn.State(), ado::adStateOpen);
}

} // namespace
